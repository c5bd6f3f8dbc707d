// level_validator GAME_DIR [LEVEL...]: loads the board catalogues from the game
// data folder as the game does, then checks every level of the quest (or only
// the level files given, relative to GAME_DIR) and prints each problem found.
// Exit code 0 when every level is sound, 1 when any is not, 2 on bad usage.
#include "match3/catalogs.h"
#include "match3/level_check.h"
#include "platform/platform.h"

#include <cstdio>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: level_validator GAME_DIR [LEVEL...]" << std::endl;
        return 2;
    }
    plat::init(plat::Backend::Headless);
    if (!plat::changeDir(fromUtf8(argv[1]))) {
        std::cerr << "level_validator: no folder " << argv[1] << std::endl;
        return 2;
    }
    // The loaders' and the reader's own diagnostic lines are not the validator's report.
    std::fflush(stdout);
    const int report = ::dup(1);
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (report >= 0 && quiet >= 0)
        ::dup2(quiet, 1);
    loadTilesCatalog();
    loadTileBacksCatalog();
    loadBackgroundsCatalog();
    loadBonusyCatalog();
    std::vector<String> problems;
    if (argc == 2) {
        problems = checkQuest();
    } else {
        for (int k = 2; k < argc; ++k)
            for (const String& problem : checkLevelFile(fromUtf8(argv[k])))
                problems.push_back(fromUtf8(argv[k]) + u" : " + problem);
    }
    std::fflush(stdout);
    if (report >= 0 && quiet >= 0)
        ::dup2(report, 1);
    for (const String& problem : problems)
        std::cout << toUtf8(problem) << "\n";
    std::cout << (problems.empty() ? "all levels sound" : std::to_string(problems.size()) + " problems") << std::endl;
    plat::shutdown();
    return problems.empty() ? 0 : 1;
}
