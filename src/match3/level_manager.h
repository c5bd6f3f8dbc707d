// The quest's level sets, read once during loading from "data/zestawy-quest.dat"
// and the set files it names. Sets keep file order; lookups by set id find the
// first set with that id. A level that cannot be played (a missing or empty
// file, no rows, no cells) is reported and never handed out as a board.
#pragma once

#include "match3/level.h"

#include <array>
#include <memory>
#include <vector>

using LevelDataPtr = std::shared_ptr<TLevelData>;

// A level set: the path of its set file, its levels in file order and its id.
class TZestaw {
public:
    String url;
    std::vector<LevelDataPtr> levels;
    int id = 0;

    virtual ~TZestaw() = default;
};

using ZestawPtr = std::shared_ptr<TZestaw>;

constexpr int FREE_SET_LISTS = 3;

class TLevelManager {
public:
    std::vector<ZestawPtr> zestawyQuest;
    // Set lists of a free-play mode: made empty and never filled.
    std::array<std::vector<ZestawPtr>, FREE_SET_LISTS> zestawyFree;

    virtual ~TLevelManager() = default;

    // Reads the levels of one set from its set file into a new list.
    virtual void _setupSetLevels(TZestaw& set);
    // Reads the quest-set file into a new zestawyQuest.
    virtual void _setupQuestSets();
    // The board centre and the nominal tile size of every board.
    virtual void _setupLevelsData();
    virtual void _setupFreeSets();
    // Once, from the loading screen, after the graphics mode is open.
    virtual void setup();
    // A new board from the file of the n-th level (from 1) of quest set id; null,
    // with a notice, when there is no such level or its file cannot be played.
    virtual LevelPtr QUEST_loadLevel(int id, int n);
    // The n-th level (from 1) of the set findZestaw(index, id); null when none.
    virtual LevelDataPtr getLevelDataFromSet(int index, int id, int n);
};

extern std::shared_ptr<TLevelManager> levelManager;

// index -1: the first quest set with that id; 0..2: the first such set of that
// free list; null when none (or when levelManager is null).
ZestawPtr findZestaw(int index, int id);

// Why a board read from path cannot be played, or "" when it can: a missing
// file, no rows or columns, or not one available cell.
String unplayableReason(const String& path, const TLevel& level);
