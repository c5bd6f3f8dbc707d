// Each frame: the cell pass, then tiles fall into empty cells below them, slide
// diagonally into empty cells nothing above can fill, and generator cells
// refill. A target is reserved the moment a flight starts, so no two flights
// ever head for one cell; the scan order (bottom row up, left to right, fall
// before slide, down-right before down-left) decides contested cells.
#include "match3/board_links.h"
#include "match3/flying_tile.h"
#include "match3/level.h"

#include <algorithm>
#include <vector>

namespace {

// The source of a fall or slide: a resting, idle, unchained tile.
bool canLeave(const TTile& cell)
{
    return !cell.hasFlight() && cell.td && cell._zajete != 0 && cell.canBeMoved();
}

bool freeTarget(const TTile* cell)
{
    return cell && !cell->td && cell->available && cell->_zajete == 0;
}

bool inDrawingState(const TTile& cell)
{
    return cell.state == u"DRAW" || cell.state == u"DRAW-BACK" || cell.state == u"DRAW-BACK-END";
}

} // namespace

void TLevel::_updateTiles()
{
    drawing = 0;
    _updateTilesOver();
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < cols; ++c) {
            TTile* cell = at(r, c);
            if (!cell)
                continue;
            cell->_updateRozjasnienie();
            cell->_updateScale();
            cell->_updateClicked();
            cell->_updateState();
            if (inDrawingState(*cell))
                drawing = 1;
            if (!cell->hasFlight() && cell->td)
                cell->_zajete = 1;
        }
    // A tutorial hint on screen holds the board still and ignores the mouse.
    if (callLink(boardLinks.hintHoldsBoard)) {
        over = nullptr;
        clicked = nullptr;
        return;
    }
    if (drawing != 0)
        return;
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < cols; ++c) {
            TTile* cell = at(r, c);
            if (!cell)
                continue;
            if (win == 0)
                cell->_updateExist();
            if (win == 0) {
                _updateTilePosition1(r, c);
                _updateTilePosition2(r, c);
            }
        }
}

int TLevel::_updateTilePosition1(int row, int col)
{
    if (row + 1 > rows - 1)
        return 0;
    const TilePtr& cell = cellPtr(row, col);
    const TilePtr& below = cellPtr(row + 1, col);
    if (!cell || !freeTarget(below.get()) || cell->hasFlight())
        return 0;
    if (!canLeave(*cell) || cell->_lancuch != 0)
        return 0;
    moveTile(cell, below, 0);
    below->_zajete = 1;
    cell->_zajete = 0;
    return 1;
}

int TLevel::_updateTilePosition2(int row, int col)
{
    if (row + 1 > rows - 1)
        return 0;
    const TilePtr& cell = cellPtr(row, col);
    if (!cell)
        return 0;
    const auto open = [&](int tc) {
        return czyMoznaSieWpierdolicBokiem(row + 1, tc, 0) && freeTarget(at(row + 1, tc)) && canLeave(*cell);
    };
    int tc = col + 1; // down-right wins when both diagonals are open
    if (col + 1 > cols - 1 || !open(tc)) {
        tc = col - 1;
        if (col - 1 < 0 || !open(tc))
            return 0;
    }
    if (cell->_lancuch != 0)
        return 0;
    const TilePtr& target = cellPtr(row + 1, tc);
    moveTile(cell, target, 0);
    target->_zajete = 1;
    cell->_zajete = 0;
    return 1;
}

int TLevel::czyMoznaSieWpierdolicBokiem(int row, int col, int) const
{
    for (int r = row; r >= 0; --r) {
        const TTile* cell = at(r, col);
        const bool chained = cell && cell->_lancuch != 0;
        if (cell && !chained && (cell->td || cell->hasFlight() || cell->_zajete != 0))
            return 0; // that tile will come down here
        const bool blocker = !cell || !cell->available || chained;
        if (blocker && r != row)
            return 1;
    }
    return 1;
}

std::shared_ptr<TFlyingTile> TLevel::moveTile(const TilePtr& from, const TilePtr& to, int check)
{
    if (!from || !to)
        return nullptr;
    from->moveMe();
    to->moveMe();
    return createFlyingTile(from, to, 0, check);
}

TileDataPtr TLevel::getRandomTile() const
{
    const int n = static_cast<int>(availableTiles.size());
    if (n == 0)
        return nullptr;
    const int k = plat::rand(1, n);
    int seen = 0;
    for (const TileDataPtr& kind : availableTiles)
        if (kind && ++seen == k)
            return kind;
    return nullptr; // fewer real kinds than k: the cell rises empty this time
}

void TLevel::_updateTilesOver()
{
    over = nullptr;
    if (hold != 0 || callLink(boardLinks.hintHoldsBoard))
        return;
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < cols; ++c) {
            const TilePtr& cell = cellPtr(r, c);
            if (cell && cell->_updateOver())
                over = cell;
        }
}

void TLevel::_updateFlyingTiles()
{
    // Flights remove themselves and start new ones while they are advanced; a
    // flight started during the walk moves from the next frame on.
    const std::vector<FlightPtr> walk(flyingTiles.begin(), flyingTiles.end());
    for (const FlightPtr& flight : walk)
        if (std::find(flyingTiles.begin(), flyingTiles.end(), flight) != flyingTiles.end())
            flight->update();
}
