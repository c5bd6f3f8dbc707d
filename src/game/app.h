// The process entry: picks the backend, makes the executable's folder the
// working folder and runs the game (the level editor with --editor). Returns
// only if the game never quits through its own exit path (which ends the
// process with code 0).
#pragma once

int velmoraMain(int argc, char** argv);
