// The level reader, the board built from it, its writer, and the level
// checker, with the game's own catalogues loaded.
#include "fuzz_support.h"
#include "match3/catalogs.h"
#include "match3/level.h"
#include "match3/level_check.h"
#include "match3/level_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUp();
    loadTilesCatalog();
    loadTileBacksCatalog();
    loadBackgroundsCatalog();
    loadRamkiCatalog();
    loadBonusyCatalog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const String path = fuzz::writeInput(data, size, "input.lvl");
    const LevelPtr level = loadLevel(path);
    if (level && unplayableReason(path, *level).empty())
        level->save(fromUtf8(fuzz::workFolder() + "/saved.lvl"));
    checkLevelFile(path);
    return 0;
}
