/*
 * Checks level files and whole quests and returns the findings as lines of text, an empty list
 * meaning that nothing was found. checkLevelFile works on the raw values of the file first, the
 * size before the grids that depend on it, and loads a real board through checkBoard only when
 * those values gave no finding. checkQuest walks the sets of a quest, runs checkLevelFile on the
 * levels they name and compares board shapes across the sets. Backgrounds are searched in
 * backgroundsCatalog, so it must be filled beforehand.
 */
#include "match3/level_check.h"

#include "core/config.h"
#include "core/num_util.h"
#include "core/strings.h"
#include "match3/level.h"

#include <algorithm>
#include <deque>
#include <set>
#include <utility>

namespace {

constexpr int SCREEN_W = 800;
constexpr int SCREEN_H = 600;
constexpr int MAX_CHAIN_LAYERS = 2; // the chain overlays show one or two layers

using Mask = std::vector<std::vector<bool>>;

// Findings in the order they were made. The helpers take it by reference and carry on after adding
// one, so a single run can list several defects.
struct Problems {
    std::vector<String> list;
    void add(const String& text) { list.push_back(text); }
};

// Positions count from 0, while the row records of the file count from 1: a bad value in row1 is
// reported at row 0.
String at(int r, int c)
{
    return u" at " + toStr(r) + u", " + toStr(c);
}

// Blank text is refused here before isNumber is asked.
bool integral(const String& text)
{
    const String t = trim(text);
    return !t.empty() && isNumber(t) != 0;
}

// The kind ids of a list text: pieces at single blanks, each a decimal id.
std::vector<int> listIds(const String& text, const String& name, Problems& out)
{
    std::vector<int> ids;
    // An empty text is no finding by itself: a level may list no bonuses, and for tile kinds the
    // caller's count check reports it.
    if (text.empty())
        return ids;
    for (const String& piece : splitString(text, u" ")) {
        if (!integral(piece)) {
            // A bad piece is reported and left out, so the caller's count covers only the ids that
            // could be read.
            out.add(name + u" holds \"" + piece + u"\", not an id");
            continue;
        }
        ids.push_back(toInt(piece));
    }
    return ids;
}

// One grid of the file: rows entries of cols integral values each.
std::vector<std::vector<int>> readGrid(const TKDFFile& file, const String& group, int rows, int cols,
                                       Problems& out)
{
    // Starts as zeros, so a missing or wrongly sized row stays zero and the caller can still index
    // the full grid. rows and cols must already be checked, since a negative count would turn into
    // a huge size here.
    std::vector<std::vector<int>> grid(static_cast<std::size_t>(rows), std::vector<int>(static_cast<std::size_t>(cols)));
    for (int r = 0; r < rows; ++r) {
        // The row name occurs twice: the group level::field::row1 holds an entry that is again
        // called row1.
        const String path = u"level::" + group + u"::row" + toStr(r + 1);
        const auto g = file.getGroup(splitString(path, u"::"));
        const auto entry = g ? g->getEntry(u"row" + toStr(r + 1)) : nullptr;
        // The exact length test also keeps the index into _value below within bounds.
        if (!entry || static_cast<int>(entry->_value.size()) != cols) {
            out.add(group + u" row " + toStr(r + 1) + u" does not hold " + toStr(cols) + u" values");
            continue;
        }
        for (int c = 0; c < cols; ++c) {
            const String& value = entry->_value[static_cast<std::size_t>(c)];
            if (!integral(value))
                out.add(group + u" value \"" + trim(value) + u"\" is not a whole number" + at(r, c));
            grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = toInt(trim(value));
        }
    }
    return grid;
}

// Ids match without regard to case, and url is written only when the music is found.
bool musicDeclared(const String& id, String& url)
{
    const auto file = loadConfigFile(u"data/globalSnd.dat");
    const int n = truncToInt(file->getFloat(u"globalSnd::musics"));
    for (const int k : file->recordNumbers(u"globalSnd", u"music", 1, n)) {
        const String key = u"globalSnd::music" + toStr(k);
        if (equalsNoCase(file->getString(key + u"::id"), id)) {
            url = file->getString(key + u"::url");
            return true;
        }
    }
    return false;
}

BackGroundPtr background(int id)
{
    for (const BackGroundPtr& back : backgroundsCatalog)
        if (back && back->id == id)
            return back;
    return nullptr;
}

// Cells that tiles from the generators can reach by falling straight down or
// sliding down a diagonal; chains are passed, since they break.
Mask reachable(const Mask& available, const std::vector<std::pair<int, int>>& generators)
{
    const int rows = static_cast<int>(available.size());
    const int cols = rows > 0 ? static_cast<int>(available[0].size()) : 0;
    // Flood fill from the generators. Positions are queued unchecked and filtered when taken out,
    // so generators off the board or on no cell are simply dropped.
    Mask seen(static_cast<std::size_t>(rows), std::vector<bool>(static_cast<std::size_t>(cols)));
    std::deque<std::pair<int, int>> todo(generators.begin(), generators.end());
    while (!todo.empty()) {
        const auto [r, c] = todo.front();
        todo.pop_front();
        if (r < 0 || c < 0 || r >= rows || c >= cols)
            continue;
        const auto ur = static_cast<std::size_t>(r);
        const auto uc = static_cast<std::size_t>(c);
        // Neighbouring paths overlap, so without the seen test the queue could triple with each
        // row.
        if (!available[ur][uc] || seen[ur][uc])
            continue;
        seen[ur][uc] = true;
        // From (2, 3) the walk goes on to (3, 3), (3, 2) and (3, 4). It never moves sideways or
        // up, so a cell level with a generator or above it needs another generator higher up.
        for (const int dc : {0, -1, 1})
            todo.emplace_back(r + 1, c + dc);
    }
    return seen;
}

// Checks that need the board as the game reads it.
void checkBoard(const String& path, Problems& out)
{
    // The cell rectangles tested below depend on these layout globals, so they are set before the
    // load. The centre becomes 400, 340, and the values stay in force after the check.
    boardCenterX = static_cast<float>(SCREEN_W / 2);
    boardCenterY = static_cast<float>((SCREEN_H + 80) / 2);
    tileW = tileH = 64.f;
    const LevelPtr level = loadLevel(path);
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c) {
            TTile* cell = level->at(r, c);
            if (!cell || !cell->available)
                continue;
            // The edges are tested, not the centre; a cell that ends exactly at 800 or 600 still
            // fits.
            if (cell->x1 < 0.f || cell->y1 < 0.f || cell->x2 > SCREEN_W || cell->y2 > SCREEN_H)
                out.add(u"the cell" + at(r, c) + u" lies off the 800x600 screen");
            // Only kinds with ids below 100 are tested, so bonuses and empty cells are passed
            // over.
            if (cell->td && cell->td->id < 100 &&
                (!level->_checkVerticalMatch(*cell).empty() || !level->_checkHorizontalMatch(*cell).empty()))
                out.add(u"a run of three starts" + at(r, c));
        }
    // findMoves gives nullopt for a board that is not at rest, and that is reported the same way
    // as an empty list of moves.
    const auto moves = level->findMoves();
    if (!moves || moves->empty())
        out.add(u"no move at the start");
}

} // namespace

// Returns early only where the later steps have nothing to work on: no file, or a size outside the
// limits. Other findings accumulate.
std::vector<String> checkLevelFile(const String& path)
{
    Problems out;
    if (plat::fileType(path) != 1) {
        out.add(u"no such file");
        return out.list;
    }
    const auto file = loadConfigFile(path);
    if (upper(file->getString(u"level::typ")) != u"MATCH-3")
        out.add(u"typ is \"" + file->getString(u"level::typ") + u"\", not MATCH-3");

    const int rows = truncToInt(file->getFloat(u"level::rows"));
    const int cols = truncToInt(file->getFloat(u"level::cols"));
    // The grids below are allocated and indexed by these counts, so a bad size ends the check. The
    // minimum of 3 leaves one inner cell inside the outer ring.
    if (rows < 3 || cols < 3 || rows > MAX_SCREEN_ROWS || cols > MAX_SCREEN_COLS) {
        out.add(u"size " + toStr(rows) + u" x " + toStr(cols) + u" is outside 3 x 3 .. " +
                toStr(MAX_SCREEN_ROWS) + u" x " + toStr(MAX_SCREEN_COLS));
        return out.list;
    }

    // Kinds, bonuses, background, music and clock.
    const std::vector<int> kinds = listIds(file->getString(u"level::availableTiles"), u"availableTiles", out);
    if (static_cast<int>(kinds.size()) < MIN_TILE_KINDS || static_cast<int>(kinds.size()) > MAX_TILE_KINDS)
        out.add(toStr(static_cast<int>(kinds.size())) + u" tile kinds, not " + toStr(MIN_TILE_KINDS) + u" to " +
                toStr(MAX_TILE_KINDS));
    // A set drops repeats: the ids 2 5 2 leave two entries against three in the list.
    if (std::set<int>(kinds.begin(), kinds.end()).size() != kinds.size())
        out.add(u"availableTiles names a kind twice");
    // Ids 1 to 99 are tile kinds and ids above 100 are bonuses; 100 itself is refused in both
    // lists.
    for (const int id : kinds)
        if (id <= 0 || id >= 100 || !findTileData(id))
            out.add(u"tile kind " + toStr(id) + u" is not in the catalogue");
    for (const int id : listIds(file->getString(u"level::availableBonuses"), u"availableBonuses", out))
        if (id <= 100 || !findBonusData(id))
            out.add(u"bonus kind " + toStr(id) + u" is not in the catalogue");
    const int backgroundId = truncToInt(file->getFloat(u"level::background"));
    const BackGroundPtr back = background(backgroundId);
    if (!back)
        out.add(u"background " + toStr(backgroundId) + u" is not in the catalogue");
    else if (plat::fileType(back->url) != 1)
        out.add(u"the picture of background " + toStr(backgroundId) + u" is missing: " + back->url);
    // musicUrl is filled only when the music is declared, so the file test has to come second.
    const String music = file->getString(u"level::music");
    String musicUrl;
    if (!musicDeclared(music, musicUrl))
        out.add(u"music \"" + music + u"\" is not in data/globalSnd.dat");
    else if (plat::fileType(musicUrl) != 1)
        out.add(u"the file of music \"" + music + u"\" is missing: " + musicUrl);
    const int actTime = truncToInt(file->getFloat(u"level::actTime"));
    const int maxTime = truncToInt(file->getFloat(u"level::maxTime"));
    // The clock has to start full: 90 of 90 seconds passes, 60 of 90 does not.
    if (maxTime <= 0 || actTime != maxTime)
        out.add(u"the clock starts at " + toStr(actTime) + u" of " + toStr(maxTime) + u" seconds");

    // The grids: ring, ids, chains, plates.
    const auto field = readGrid(*file, u"field", rows, cols, out);
    const auto tiles = readGrid(*file, u"tiles", rows, cols, out);
    const auto chains = readGrid(*file, u"chaines", rows, cols, out);
    Mask available(static_cast<std::size_t>(rows), std::vector<bool>(static_cast<std::size_t>(cols)));
    int plates = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const auto ur = static_cast<std::size_t>(r);
            const auto uc = static_cast<std::size_t>(c);
            const int backId = field[ur][uc], tile = tiles[ur][uc], chain = chains[ur][uc];
            if (!findTileBack(backId))
                out.add(u"back " + toStr(backId) + u" is not in the catalogue" + at(r, c));
            // Only back 0 means no cell. An unknown id still counts as a cell, so the later checks
            // treat its position as part of the board.
            available[ur][uc] = backId != 0;
            const bool ring = r == 0 || c == 0 || r == rows - 1 || c == cols - 1;
            // The outermost rows and columns must stay empty, the same ring of unavailable cells
            // that the level editor keeps around a painting.
            if (ring && backId != 0)
                out.add(u"the outer ring holds a cell" + at(r, c));
            if (backId == 0 && (tile != 0 || chain != 0))
                out.add(u"a tile or chain stands on no cell" + at(r, c));
            if (tile != 0 && !findTileData(tile))
                out.add(u"tile " + toStr(tile) + u" is not in the catalogues" + at(r, c));
            if (chain < 0 || chain > MAX_CHAIN_LAYERS)
                out.add(toStr(chain) + u" chain layers" + at(r, c));
            // A back above 1 is what the board's win test waits for, so a level with none would be
            // won without clearing anything. Unknown ids are not counted: if the only plate has a
            // bad id, the level is also reported as having no plate.
            if (backId > 1 && findTileBack(backId))
                ++plates;
        }
    if (plates == 0)
        out.add(u"no plate to clear");

    // Generators, and plates that their tiles can reach.
    std::vector<std::pair<int, int>> generators;
    const int count = truncToInt(file->getFloat(u"level::tileCreators"));
    const std::vector<int> records = file->recordNumbers(u"level", u"tileC", 1, count);
    if (static_cast<int>(records.size()) != count)
        out.add(u"tileCreators is " + toStr(count) + u" but " + toStr(static_cast<int>(records.size())) +
                u" generators are given");
    for (const int k : records) {
        const String key = u"level::tileC" + toStr(k);
        // The first value of the record is the row and the second the column, both counted from 0.
        const int r = truncToInt(file->getFloat(key, 0));
        const int c = truncToInt(file->getFloat(key, 1));
        // The range tests come first because the mask lookup after them needs a valid index.
        if (r < 0 || c < 0 || r >= rows || c >= cols || !available[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
            out.add(u"generator " + toStr(k) + u" is not on a cell" + at(r, c));
        else if (std::find(generators.begin(), generators.end(), std::pair{r, c}) != generators.end())
            out.add(u"generator " + toStr(k) + u" repeats" + at(r, c));
        // A generator is kept even after a finding: reachable drops positions that are not cells,
        // and the test for no generator then fires only when no record was read at all.
        generators.emplace_back(r, c);
    }
    if (generators.empty())
        out.add(u"no generator");
    // Uses the positions gathered above, so a plate served only by a misplaced generator is
    // reported as well.
    const Mask reached = reachable(available, generators);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (field[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] > 1 &&
                !reached[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                out.add(u"no tile from a generator can reach the plate" + at(r, c));

    // The board is loaded only from a file with no finding so far. Runs, missing moves and cells
    // off the screen therefore show up only once the earlier findings are gone.
    if (out.list.empty())
        checkBoard(path, out);
    return out.list;
}

// Lists the level files of set k in record order. The urls are passed on as read, without the
// tests for empty names and absent files that checkQuest makes.
std::vector<String> questSetLevelFiles(int k, const String& questFile)
{
    std::vector<String> levels;
    const auto quest = loadConfigFile(questFile);
    const auto set = loadConfigFile(quest->getString(u"zestawy::zestaw" + toStr(k) + u"::url"));
    const int m = truncToInt(set->getFloat(u"levels::i"));
    for (const int j : set->recordNumbers(u"levels", u"lvl", 1, m))
        levels.push_back(set->getString(u"levels::lvl" + toStr(j) + u"::url"));
    return levels;
}

namespace {

// The available cells of a level file, as rows of '#' and '.'.
std::vector<String> shapeOf(const String& path)
{
    const auto file = loadConfigFile(path);
    // checkQuest asks for the shape even when the level failed its checks, so the size can still
    // be out of range here; the clamp bounds the loops.
    const int rows = std::clamp(truncToInt(file->getFloat(u"level::rows")), 0, MAX_SCREEN_ROWS);
    const int cols = std::clamp(truncToInt(file->getFloat(u"level::cols")), 0, MAX_SCREEN_COLS);
    std::vector<String> shape;
    for (int r = 0; r < rows; ++r) {
        String row;
        // A '.' is a cell and a '#' a gap. The kind of back is lost, so two levels that differ
        // only in their plates have equal shapes.
        for (int c = 0; c < cols; ++c)
            row += file->getFloat(u"level::field::row" + toStr(r + 1), c) != 0.f ? u'.' : u'#';
        shape.push_back(row);
    }
    return shape;
}

// Compares the number of cells with the area of the box around them. Cells filling rows 1 to 3 and
// columns 1 to 4 give 12 of 12, a plain rectangle; one hole gives 11 of 12. A board without cells
// is not a rectangle.
bool rectangular(const std::vector<String>& shape)
{
    int top = -1, bottom = -1, left = 1 << 20, right = -1, cells = 0;
    for (int r = 0; r < static_cast<int>(shape.size()); ++r)
        for (int c = 0; c < static_cast<int>(shape[static_cast<std::size_t>(r)].size()); ++c)
            if (shape[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == u'.') {
                // Rows are scanned downwards, so the first hit fixes top and the latest one is
                // bottom; columns start afresh in each row and need min and max.
                top = top < 0 ? r : top;
                bottom = r;
                left = std::min(left, c);
                right = std::max(right, c);
                ++cells;
            }
    return cells > 0 && cells == (bottom - top + 1) * (right - left + 1);
}

} // namespace

std::vector<String> checkQuest(const String& questFile)
{
    std::vector<String> out;
    // Each line starts with the file it concerns, since findings from the quest, its sets and its
    // levels share one list.
    const auto note = [&out](const String& where, const String& text) { out.push_back(where + u" : " + text); };
    if (plat::fileType(questFile) != 1) {
        note(questFile, u"no such file");
        return out;
    }
    const auto quest = loadConfigFile(questFile);
    const int n = truncToInt(quest->getFloat(u"zestawy::I"));
    if (n < 1)
        note(questFile, u"no level set");
    // Lives outside the loop over the sets, so a level is compared with those of earlier sets too.
    // Each entry pairs a shape with the file it came from.
    std::vector<std::pair<std::vector<String>, String>> shapes;
    const std::vector<int> sets = quest->recordNumbers(u"zestawy", u"zestaw", 1, n);
    if (static_cast<int>(sets.size()) != n)
        note(questFile, u"declares " + toStr(n) + u" level sets, holds " + toStr(static_cast<int>(sets.size())));
    for (const int k : sets) {
        const String key = u"zestawy::zestaw" + toStr(k);
        const String url = quest->getString(key + u"::url");
        // A set's id must equal its record number: zestaw3 has to carry the id 3.
        if (const int id = truncToInt(quest->getFloat(key + u"::id")); id != k)
            note(questFile, u"set " + toStr(k) + u" has the id " + toStr(id) + u", not " + toStr(k));
        if (plat::fileType(url) != 1) {
            note(url, u"no such set file (set " + toStr(k) + u")");
            // Without the set file there are no levels to walk, so the check goes on with the next
            // set.
            continue;
        }
        const auto set = loadConfigFile(url);
        const int m = truncToInt(set->getFloat(u"levels::i"));
        if (m < 1)
            note(url, u"no levels");
        const std::vector<int> levels = set->recordNumbers(u"levels", u"lvl", 1, m);
        if (static_cast<int>(levels.size()) != m)
            note(url, u"declares " + toStr(m) + u" levels, holds " + toStr(static_cast<int>(levels.size())));
        for (const int j : levels) {
            const String level = set->getString(u"levels::lvl" + toStr(j) + u"::url");
            // An empty name is reported against the set file, because there is no level file to
            // blame.
            if (level.empty()) {
                note(url, u"level " + toStr(j) + u" names no file");
                continue;
            }
            for (const String& problem : checkLevelFile(level))
                note(level, problem);
            const std::vector<String> shape = shapeOf(level);
            if (rectangular(shape))
                note(level, u"the board is a plain rectangle");
            // Runs before the level's own shape is stored, or it would match itself. A repeat is
            // reported on the later level, once for each earlier level of the same shape.
            for (const auto& [other, otherUrl] : shapes)
                if (other == shape)
                    note(level, u"the board has the shape of " + otherUrl);
            shapes.emplace_back(shape, level);
        }
    }
    return out;
}
