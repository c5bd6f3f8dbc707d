// Fills in the links through which the floors below call up into the game
// layer (core/game_links.h and the board's and tree's tutorial links). Called
// first thing at start-up; calling it again changes nothing.
#pragma once

void installGameLinks();
