// Checks of quest levels against the level reader and what the board relies
// on: the ring of unavailable cells, "MATCH-3" as the type, ids the catalogues
// hold, a plate that falling or sliding tiles can reach, no starting run, a
// move, a size that fits the 800x600 screen, and set ids 1, 2, 3 ... in file
// order. The catalogues (tiles, backs, bonuses, backgrounds) must be loaded;
// boards are laid out as on the 800x600 screen (the layout globals are set so).
#pragma once

#include "platform/ustring.h"

#include <vector>

constexpr int MAX_SCREEN_ROWS = 12;
constexpr int MAX_SCREEN_COLS = 18;
constexpr int MIN_TILE_KINDS = 4;
constexpr int MAX_TILE_KINDS = 6;

// Every problem of one level file, each a short text; empty when it is sound.
std::vector<String> checkLevelFile(const String& path);

// The quest-set file, its set files and every level they name; each problem
// as "path : text". Levels must also differ in their shape, and no shape may
// be a plain rectangle.
std::vector<String> checkQuest(const String& questFile = u"data/zestawy-quest.dat");

// The level files of the k-th set (from 1) of the quest-set file, in order.
std::vector<String> questSetLevelFiles(int k, const String& questFile = u"data/zestawy-quest.dat");
