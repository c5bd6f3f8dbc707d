/*
 * Loads the quest's sets and levels from data files and builds boards from them on request.
 * setup() reads the quest-set file and, through it, the file of each set, so a set has its levels
 * before it joins zestawyQuest. Lookups go through findZestaw, which searches the lists of the
 * global levelManager, so that pointer must be set before a level is asked for. QUEST_loadLevel
 * returns a board once unplayableReason finds nothing against it.
 */
#include "match3/level_manager.h"

#include "core/config.h"
#include "core/num_util.h"
#include "core/strings.h"

std::shared_ptr<TLevelManager> levelManager;

namespace {

const String QUEST_SETS_FILE = u"data/zestawy-quest.dat";
constexpr int NOMINAL_TILE = 64;

// "zestawy::zestaw" k "::url": the k is written right after the name.
String numbered(StringView head, int k, StringView tail)
{
    return String(head) + toStr(k) + String(tail);
}

int readInt(const TKDFFile& file, StringView path)
{
    return truncToInt(file.getFloat(path));
}

bool hasAvailableCell(const TLevel& level)
{
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.cols; ++c)
            if (const TTile* cell = level.at(r, c); cell && cell->available)
                return true;
    return false;
}

} // namespace

void TLevelManager::_setupSetLevels(TZestaw& set)
{
    const auto file = loadConfigFile(set.url);
    set.levels.clear();
    const int m = readInt(*file, u"levels::i");
    // Entries are stored in the order of these numbers and later found by position: if the numbers
    // were 1, 2 and 4, lvl4 would be asked for as level 3.
    for (const int k : file->recordNumbers(u"levels", u"lvl", 1, m)) {
        auto entry = std::make_shared<TLevelData>();
        entry->url = file->getString(numbered(u"levels::lvl", k, u"::url"));
        entry->id = file->getString(numbered(u"levels::lvl", k, u"::id"));
        set.levels.push_back(entry);
    }
    // An empty set is reported but stays in the quest list; getLevelDataFromSet then returns null
    // for every n.
    if (set.levels.empty())
        plat::printLine(u"Level set without levels : " + set.url);
}

void TLevelManager::_setupQuestSets()
{
    const auto file = loadConfigFile(QUEST_SETS_FILE);
    zestawyQuest.clear();
    const int n = readInt(*file, u"zestawy::I");
    for (const int k : file->recordNumbers(u"zestawy", u"zestaw", 1, n)) {
        auto set = std::make_shared<TZestaw>();
        set->url = file->getString(numbered(u"zestawy::zestaw", k, u"::url"));
        set->id = readInt(*file, numbered(u"zestawy::zestaw", k, u"::id"));
        _setupSetLevels(*set);
        zestawyQuest.push_back(set);
    }
}

void TLevelManager::_setupLevelsData()
{
    // The division is done on ints, so an odd size loses its half pixel. At 800 by 600 the centre
    // is (400, 340), 40 pixels below the middle of the screen.
    boardCenterX = static_cast<float>(plat::graphicsWidth() / 2);
    boardCenterY = static_cast<float>((plat::graphicsHeight() + 80) / 2);
    tileW = static_cast<float>(NOMINAL_TILE);
    tileH = static_cast<float>(NOMINAL_TILE);
}

void TLevelManager::_setupFreeSets()
{
    for (auto& list : zestawyFree)
        list.clear();
}

void TLevelManager::setup()
{
    _setupQuestSets();
    _setupFreeSets();
    _setupLevelsData();
}

LevelDataPtr TLevelManager::getLevelDataFromSet(int index, int id, int n)
{
    const ZestawPtr set = findZestaw(index, id);
    // n counts from 1, so it is checked here before n - 1 becomes an unsigned index.
    if (!set || n < 1 || n > static_cast<int>(set->levels.size()))
        return nullptr;
    return set->levels[static_cast<std::size_t>(n - 1)];
}

LevelPtr TLevelManager::QUEST_loadLevel(int id, int n)
{
    const LevelDataPtr entry = getLevelDataFromSet(-1, id, n);
    if (!entry) {
        showError(u"No level " + toStr(n) + u" in quest set " + toStr(id));
        return nullptr;
    }
    // The board is used before it is checked, so loadLevel has to return an object even for a file
    // it cannot read.
    LevelPtr level = loadLevel(entry->url);
    level->TLevelData::url = entry->url;
    // A board that cannot be read would be won in its first frame: never hand it out.
    if (const String why = unplayableReason(entry->url, *level); !why.empty()) {
        showError(u"Level " + toStr(n) + u" of quest set " + toStr(id) + u" cannot be played (" + why +
                  u") : " + entry->url);
        return nullptr;
    }
    return level;
}

ZestawPtr findZestaw(int index, int id)
{
    if (!levelManager)
        return nullptr;
    const std::vector<ZestawPtr>* list = nullptr;
    if (index == -1)
        list = &levelManager->zestawyQuest;
    else if (index >= 0 && index < FREE_SET_LISTS)
        list = &levelManager->zestawyFree[static_cast<std::size_t>(index)];
    if (!list)
        return nullptr;
    for (const ZestawPtr& set : *list)
        if (set && set->id == id)
            return set;
    return nullptr;
}

String unplayableReason(const String& path, const TLevel& level)
{
    // The first failing test gives the reason, so a missing file is named even when the board also
    // has no rows.
    if (path.empty() || plat::fileType(path) != 1)
        return u"no such file";
    if (level.rows <= 0 || level.cols <= 0)
        return u"no rows";
    if (!hasAvailableCell(level))
        return u"no cells";
    return u"";
}
