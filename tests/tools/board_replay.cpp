// board-replay LEVEL SEED MOVES: plays a file of moves on a level headless,
// from the game data folder, and prints what the board did (see replayBoard).
#include "match3/board_harness.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: board-replay LEVEL SEED MOVES   (run from the game data folder)" << std::endl;
        return 2;
    }
    plat::init(plat::Backend::Headless);
    bool ok = false;
    const String moves = plat::loadText(fromUtf8(argv[3]), &ok);
    if (!ok) {
        std::cerr << "board-replay: cannot read " << argv[3] << std::endl;
        return 2;
    }
    const int code = boardtest::replayBoard(fromUtf8(argv[1]), std::atoi(argv[2]), moves);
    plat::shutdown();
    return code;
}
