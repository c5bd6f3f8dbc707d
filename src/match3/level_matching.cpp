// The match rule: which cells form a run after a swap, a landing or a refill,
// and the erase of a run. Run lists keep the walk order (the cell, then
// below-1, above-1, below-2, ...; vertical before horizontal) and duplicates.
#include "match3/level.h"

#include "core/global_snd.h"
#include "match3/main_game.h"
#include "match3/tile_match.h"

namespace {

int rowOf(const TTile& cell)
{
    return static_cast<int>(cell.r);
}

int colOf(const TTile& cell)
{
    return static_cast<int>(cell.c);
}

bool isBonusKind(const TTile& cell)
{
    return cell.td && cell.td->id > 100;
}

void append(TileRun& to, const TileRun& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

// A missing, unavailable or empty cell ends a run. A chain does not: a chained tile can be a
// member, and eraseTiles reports it through EVENT_CHAIN_MATCH.
int TLevel::_checkTileMatch(const TTile* cell, int tileId) const
{
    return cell && cell->available && cell->td && cell->td->id == tileId ? 1 : 0;
}

// Both directions grow together by distance k, and each stops for good at its first mismatch. With
// the cell in row 3 and equal tiles in rows 2, 4 and 5 the list is rows 3, 4, 2, 5.
TileRun TLevel::_checkVerticalMatch(TTile& cell) const
{
    TileRun list{&cell};
    // The 0 is a filler: without a tile the cell.td tests stop both directions, and the list of
    // one gives no run.
    const int id = cell.td ? cell.td->id : 0;
    const int r = rowOf(cell);
    const int c = colOf(cell);
    bool down = true;
    bool up = true;
    for (int k = 1; down || up; ++k) {
        if (down) {
            if (r + k > rows - 1)
                down = false;
            else if (cell.td && _checkTileMatch(at(r + k, c), id))
                list.push_back(at(r + k, c));
            else
                down = false;
        }
        if (up) {
            if (r - k < 0)
                up = false;
            else if (cell.td && _checkTileMatch(at(r - k, c), id))
                list.push_back(at(r - k, c));
            else
                up = false;
        }
    }
    return list.size() >= 3 ? list : TileRun{};
}

TileRun TLevel::_checkHorizontalMatch(TTile& cell) const
{
    TileRun list{&cell};
    const int id = cell.td ? cell.td->id : 0;
    const int r = rowOf(cell);
    const int c = colOf(cell);
    bool right = true;
    bool left = true;
    for (int k = 1; right || left; ++k) {
        if (right) {
            if (c + k > cols - 1)
                right = false;
            else if (cell.td && _checkTileMatch(at(r, c + k), id))
                list.push_back(at(r, c + k));
            else
                right = false;
        }
        if (left) {
            if (c - k < 0)
                left = false;
            else if (cell.td && _checkTileMatch(at(r, c - k), id))
                list.push_back(at(r, c - k));
            else
                left = false;
        }
    }
    return list.size() >= 3 ? list : TileRun{};
}

// Besides finding runs it resets the tile match, even when no run is found; the early returns skip
// that.
TileRun TLevel::checkMatch(TTile& cell)
{
    const int r = rowOf(cell);
    const int c = colOf(cell);
    // A tile still on its way into place is tested again when it lands.
    if (czyMoznaSieSpierdolicNizej(r, c) || czyMoznaSieWpierdolicBokiem1(r + 1, c + 1) ||
        czyMoznaSieWpierdolicBokiem1(r + 1, c - 1))
        return {};
    if (isBonusKind(cell))
        return {};
    TileRun result = _checkVerticalMatch(cell);
    // A cell in both a vertical and a horizontal run is listed twice: three and three through one
    // cell give six entries for five cells.
    append(result, _checkHorizontalMatch(cell));
    if (mainGame->tileMatch)
        mainGame->tileMatch->resetFull();
    return result.size() > 2 ? result : TileRun{};
}

// Serves the trial exchanges of findMoves: it leaves the tile match alone, does not ask whether
// the tile could still fall, and rejects a chained cell, which checkMatch does not.
TileRun TLevel::checkSimpleMatch(TTile& cell) const
{
    if (isBonusKind(cell) || cell._lancuch != 0 || !cell.td)
        return {};
    TileRun result = _checkVerticalMatch(cell);
    append(result, _checkHorizontalMatch(cell));
    return result.size() >= 3 ? result : TileRun{};
}

// An empty cell at any depth counts, since the tiles between will drop too: with tiles in rows 4
// and 5 and row 6 free, row 4 gives 1. A missing, unavailable or chained cell on the way ends the
// search with 0.
int TLevel::czyMoznaSieSpierdolicNizej(int row, int col) const
{
    for (int r = row; r <= rows - 1; ++r) {
        const TTile* cell = at(r, col);
        if (!cell)
            return 0;
        if (!cell->td && !cell->hasFlight() && cell->_zajete == 0 && cell->available && cell->_lancuch == 0)
            return 1;
        if (!cell->available || cell->_lancuch != 0)
            return 0;
    }
    return 0;
}

// Every cell from row up to the top must be available, empty and unreserved. This is stricter than
// czyMoznaSieWpierdolicBokiem, which also accepts a blocker above the target.
int TLevel::czyMoznaSieWpierdolicBokiem1(int row, int col) const
{
    for (int r = row; r >= 0; --r) {
        const TTile* cell = at(r, col);
        if (!cell || !cell->available || cell->td || cell->hasFlight() || cell->_zajete != 0)
            return 0;
    }
    return 1;
}

void TLevel::eraseTiles(const TileRun& list)
{
    const std::size_t n = list.size();
    if (n == 4)
        globalSnd->playMySound(u"particle4");
    else if (n == 5)
        globalSnd->playMySound(u"particle5");
    else if (n != 0)
        globalSnd->playMySound(u"particle" + toStr(plat::rand(1, 3)));
    for (const TTile* entry : list) {
        TTile* cell = at(rowOf(*entry), colOf(*entry));
        if (!cell)
            continue;
        // Both tests come before destroy(), so the flags tell what the cell was when it was hit.
        if (cell->backId() > 1)
            mainGame->EVENT_SPEC_TILE_MATCH = 1;
        if (cell->_lancuch != 0)
            mainGame->EVENT_CHAIN_MATCH = 1;
        cell->setDestroyType(0);
        cell->destroy(0);
    }
    mainGame->EVENT_MATCH = 1;
}
