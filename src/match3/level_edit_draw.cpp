// The editor's drawing of the board and its cell overlays.
#include "match3/level.h"

#include "platform/platform.h"

#include <algorithm>

// Draws the board for editing: background, cell backs with their frame, tiles, and the cell marks
// on top, without the blink and flights of the normal draw. Rotation is cleared before the tiles
// and again before the marks, so neither inherits a turn.
void TLevel::draw_editor()
{
    _drawBack();
    _drawTilesBack();
    plat::setRotation(0.f);
    _drawTiles();
    plat::setRotation(0.f);
    _drawTilesEditorInfo();
}

void TLevel::_drawTilesEditorInfo()
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TTile* cell = at(r, c))
                cell->_drawEditorInfo();
}

void TTile::_drawEditorInfo()
{
    if (!_parent) {
        plat::setColor(255, 0, 0);
        plat::setAlpha(0.5f);
        plat::drawRect(x - 21.f, y - 21.f, 42.f, 42.f);
    } else if (_parent) {
        const auto& creators = _parent->tileCreators;
        const bool creator =
            std::any_of(creators.begin(), creators.end(), [this](const TilePtr& cell) { return cell.get() == this; });
        if (creator) {
            plat::setAlpha(1.f);
            plat::setColor(0, 0, 0);
            // Four black copies, each one unit off diagonally, form an outline that keeps the red
            // letter readable on any tile.
            for (const auto& [dx, dy] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
                plat::drawText(u"C", x + dx, y + dy);
            plat::setColor(255, 0, 0);
            plat::drawText(u"C", x, y);
        }
    }
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
}

void TTile::_EDITOR_drawMatched()
{
    plat::setColor(0, 255, 0);
    plat::setAlpha(0.5f);
    // Centred on constX and constY, not on x and y as the other marks are: constX 100 covers 80 to
    // 120.
    plat::drawRect(constX - 20.f, constY - 20.f, 40.f, 40.f);
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
}
