// The board's show effects: the intro in which the cells appear, the outro in
// which they go away, the idle blink of one random inner cell and the glow of
// the plates every six seconds (or held on for the tutorial).
#include "match3/flying_tile.h"
#include "match3/level.h"
#include "match3/level_show.h"

#include "core/frame_timer.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int BLINK_MIN_MS = 2000;
constexpr int BLINK_MAX_MS = 3000;
constexpr float BLINK_FRAMES = 6.f;
constexpr float BLINK_SPEED = 0.2f;
constexpr int GLOW_EVERY_MS = 6000;
constexpr int LONG_GLOW_MS = 1500000;

} // namespace

int introDelay(int pattern, int row, int col, int rows, int cols)
{
    switch (pattern) {
    case 1:
        return (row + 1) * 50; // row by row from the top
    case 2:
        return (row + 1) * (col + 1) * 7; // diagonally from the upper left
    case 3:
        return (rows - row - 2) * 50; // row by row from the bottom
    case 4:
        return (col + 1) * 50; // column by column from the left
    case 5:
        return (cols - col - 2) * 50; // column by column from the right
    default:
        return 0;
    }
}

int outroDelay(int pattern, int row, int col)
{
    return pattern == 2 ? row * 50 : col * 50;
}

void TLevel::hideMe()
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* cell = at(r, c))
                cell->hide = 1;
}

void TLevel::_startDrawing()
{
    const int p = plat::rand(1, 5);
    const int v = plat::rand(0, 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* cell = at(r, c);
            if (!cell)
                continue;
            const int delay = introDelay(p, r, c, rows, cols);
            if (v == 1)
                cell->startDrawing1(delay);
            else
                cell->startDrawing2(delay);
        }
}

void TLevel::_startDrawingBack()
{
    // Every tile in mid-air lands first, so none is lost when the cells go away.
    const std::vector<FlightPtr> running(flyingTiles.begin(), flyingTiles.end());
    for (const FlightPtr& flight : running)
        flight->endFly();
    flyingTiles = {};
    const int p = plat::rand(2, 3);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* cell = at(r, c))
                cell->startDrawingBack(outroDelay(p, r, c));
}

void TLevel::_startBlink()
{
    _blink = 1;
    startTile = nullptr;
    // Only a board with an inner cell has one to blink.
    if (rows >= 3 && cols >= 3) {
        const int r = plat::rand(1, rows - 2);
        const int c = plat::rand(1, cols - 2);
        startTile = cellPtr(r, c);
    }
    if (!startTile)
        _blink = 0;
    bFrame = 0.f;
    blinkTime = plat::millisecs() + plat::rand(BLINK_MIN_MS, BLINK_MAX_MS);
}

void TLevel::_updateBlink()
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* cell = at(r, c)) {
                cell->_blink = 0;
                cell->blinkFrame = 0.f;
            }
    if (startTile && _blink != 0) {
        bFrame = std::min(bFrame + BLINK_SPEED * frameDelta, BLINK_FRAMES);
        startTile->blinkFrame = bFrame;
        startTile->_blink = 1;
        if (bFrame >= BLINK_FRAMES) {
            bFrame = 0.f;
            startTile = nullptr;
            _blink = 0;
        }
    }
    const int now = plat::millisecs();
    if (now > blinkTime) {
        if (_blink != 0)
            blinkTime = now + plat::rand(BLINK_MIN_MS, BLINK_MAX_MS);
        else
            _startBlink();
    }
}

void TLevel::_resetRozjasnienie()
{
    rozjasnTime = plat::millisecs() + GLOW_EVERY_MS;
}

void TLevel::_updateRozjasnienie()
{
    if (plat::millisecs() <= rozjasnTime)
        return;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* cell = at(r, c); cell && cell->backId() > 1) {
                cell->_rozjasnienie = 1;
                cell->drozA = 0.5f;
                cell->rozA = 0.f;
            }
    _resetRozjasnienie();
}

void TLevel::_lightUpAll()
{
    const int now = plat::millisecs();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* cell = at(r, c); cell && cell->backId() > 1) {
                cell->_rozjasnienie = 1;
                cell->drozA = 0.7f;
                cell->rozA = 0.f;
                cell->_rozjasnTime = now + LONG_GLOW_MS;
            }
    rozjasnTime = now + LONG_GLOW_MS;
}

void TLevel::_lightDownAll()
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* cell = at(r, c); cell && cell->backId() > 1) {
                cell->drozA = 0.f;
                cell->_rozjasnTime = 0;
            }
    _resetRozjasnienie();
}
