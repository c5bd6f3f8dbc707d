// Fills in the links through which the floors below call up into the game
// layer (core/game_links.h, boardLinks, treeLinks and particleLinks). Called
// first thing at start-up; calling it again changes nothing.
#pragma once

void installGameLinks();
