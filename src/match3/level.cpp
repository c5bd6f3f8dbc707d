/*
 * Lays the board out on the screen, looks cells up and runs the frame. countMaths turns the row
 * and column counts into a cell pitch, an origin and a rectangle per cell. update is the per-frame
 * sequence; its win test sets win afresh, and that flag decides whether flights advance or are
 * dropped in the same frame.
 */
#include "match3/level.h"

#include "match3/flying_tile.h"

float boardCenterX = 400.f;
float boardCenterY = 340.f;
float tileW = 64.f;
float tileH = 64.f;
float cellW = 0.f;
float cellH = 0.f;
float cellScale = 1.f;

namespace {

// The pitch of a board whose tile kind 1 or its picture is missing.
constexpr float FALLBACK_CELL = 42.f;

// cellPtr returns a reference, so a miss needs a null pointer that outlives the call.
const TilePtr noCell;

} // namespace

TLevel::TLevel() : gameField(MAX_GRID)
{
    const int now = plat::millisecs();
    blinkTime = now + plat::rand(5000, 8000);
    rozjasnTime = now + 10000;
}

TLevel::~TLevel() = default;

TTile* TLevel::at(int row, int col) const
{
    return cellPtr(row, col).get();
}

const TilePtr& TLevel::cellPtr(int row, int col) const
{
    // MAX_GRID is tested besides the counts because the storage has that fixed size whatever rows
    // and cols say.
    if (row < 0 || col < 0 || row >= rows || col >= cols || row >= MAX_GRID || col >= MAX_GRID)
        return noCell;
    return gameField[row][col];
}

void TLevel::update()
{
    if (hold != 0)
        return;
    // A reshuffle keeps flights and cells moving but skips the win test, so win holds its last
    // value meanwhile.
    if (shuffle != 0) {
        _updateFlyingTiles();
        _updateShuffle();
        _updateTiles();
        _updateBlink();
        return;
    }
    _updateBlink();
    _updateTiles();
    _updateTilesWin();
    _updateTilesMatches();
    _updateRozjasnienie();
    if (win != 0)
        flyingTiles.clear(); // dropped without landing
    else
        _updateFlyingTiles();
}

// The order matters: size picks the picture that _countLevelDIMS measures, and _countTilesPosition
// reads the pitch and origin stored there.
void TLevel::countMaths(int mx, int my)
{
    WWW = static_cast<int>(static_cast<float>(cols) * tileW);
    HHH = static_cast<int>(static_cast<float>(rows) * tileH);
    screenW = 768;
    screenH = 704;
    _countSizes();
    setTilesSize();
    cellScale = 1.f;
    mX = static_cast<float>(mx);
    mY = static_cast<float>(my);
    _countLevelDIMS();
    _countTilesPosition();
}

void TLevel::setTilesSize()
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* cell = at(r, c))
                cell->size = size;
}

void TLevel::_countSizes()
{
    size = 2;
}

void TLevel::_countLevelDIMS()
{
    cellW = FALLBACK_CELL;
    cellH = FALLBACK_CELL;
    if (const TileDataPtr first = findTileData(1)) {
        const plat::Image& img = first->img[size];
        if (img) {
            cellW = static_cast<float>(plat::imageWidth(img));
            cellH = static_cast<float>(plat::imageHeight(img));
        }
    }
    // levelX is the centre of column 0, so the width spans only the gaps between centres: 9
    // columns at a pitch of 64 give 512, and levelX = 400 - 256 = 144.
    levelW = static_cast<float>(cols - 1) * cellW;
    levelH = static_cast<float>(rows) * cellH;
    levelX = boardCenterX - levelW / 2.f;
    levelY = boardCenterY - levelH / 2.f;
}

void TLevel::_countTilesPosition()
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* cell = at(r, c);
            if (!cell)
                continue;
            cell->r = static_cast<float>(r);
            cell->c = static_cast<float>(c);
            _countSingleTilePosition(*cell);
            // Laying out also reloads matches from the cell's back, so a later call overwrites the
            // current count.
            if (cell->tileBack)
                cell->matches = cell->tileBack->matches;
        }
}

void TLevel::_countSingleTilePosition(TTile& cell) const
{
    const float W = cellW;
    const float H = cellH;
    cell.x = levelX + cell.c * W;
    cell.y = levelY + cell.r * H;
    cell.constX = cell.x;
    cell.constY = cell.y;
    cell.x1 = cell.x - W / 2.f;
    cell.y1 = cell.y - H / 2.f;
    cell.x2 = cell.x + W / 2.f;
    cell.y2 = cell.y + H / 2.f;
    cell.w = W;
    cell.h = H;
    cell.constS = cellScale;
}

int TLevel::isBonus(int tileId) const
{
    return getTileWithBonus(tileId) ? 1 : 0;
}

TilePtr TLevel::getTileWithBonus(int tileId) const
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const TilePtr& cell = cellPtr(r, c);
            if (cell && cell->td && cell->td->id == tileId)
                return cell;
        }
    return nullptr;
}

// Compares the data object itself, so another object with the same id does not match.
TilePtr TLevel::findTileByTileData(const TTileData* tileData) const
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const TilePtr& cell = cellPtr(r, c);
            if (cell && cell->td && cell->td.get() == tileData)
                return cell;
        }
    return nullptr;
}

// Starts from won and lets a single cell veto it; missing cells have no say, so a grid without
// cells counts as won.
void TLevel::_updateTilesWin()
{
    win = 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const TTile* cell = at(r, c);
            if (!cell)
                continue;
            if (cell->finished() == 0 || cell->backId() > 1)
                win = 0;
        }
}
