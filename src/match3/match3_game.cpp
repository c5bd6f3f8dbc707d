/*
 * Runs the board's frame first, then reads the mouse against the cell the board reports under the
 * pointer. A press acts at once through clickTile, while a drag is measured on later frames from
 * the stored press point; both end in setChange, so they share its refusals. The selection is held
 * here and in the level, and whatever changes it must write both. Until setLevel has supplied a
 * board, update does nothing with the mouse.
 */
#include "match3/match3_game.h"

#include "gui/mouse.h"
#include "match3/flying_tile.h"

#include <cstdlib>

namespace {

constexpr int DRAG_THRESHOLD = 7; // a drag needs 8 whole pixels

} // namespace

void TMatch3Game::setLevel(const LevelPtr& board)
{
    level = board;
}

void TMatch3Game::update()
{
    _updateLevel();
    _updateState();
}

void TMatch3Game::_updateLevel()
{
    over = nullptr;
    if (!level)
        return;
    level->update();
    over = level->over;
    if (mouse->leftPressed != 0 && over) {
        clickTile(over);
        mx = static_cast<float>(mouse->x);
        my = static_cast<float>(mouse->y);
        _over = over;
    }
    // Releasing the button forgets the pressed cell too, so a later drag cannot continue from an
    // old press.
    if (!plat::mouseDown(1)) {
        over = nullptr;
        _over = nullptr;
    }
    if (mouse->leftHolded != 0 && over &&
        (static_cast<float>(mouse->x) != mx || static_cast<float>(mouse->y) != my)) {
        // The pointer may already be over a neighbour, so the drag is measured from the pressed
        // cell. If the press began off the cells, this is null and checkMove2 returns at once.
        over = _over;
        checkMove2();
    }
    lastOver = over;
}

void TMatch3Game::_updateState()
{
    if (upper(state) == u"PLAY")
        __update_PLAY();
}

void TMatch3Game::__update_PLAY()
{
    _updateLevel();
}

void TMatch3Game::setClicked(const TilePtr& t)
{
    clicked = t;
    level->clicked = t;
    if (t)
        t->clickMe();
}

void TMatch3Game::odznacz()
{
    if (!clicked)
        return;
    checkIfBonus(clicked);
    level->clicked = nullptr;
    clicked = nullptr;
}

int TMatch3Game::checkIfBonus(const TilePtr& t)
{
    if (t && t->td && t->td->id > 100) {
        t->destroy(0);
        return 1;
    }
    return 0;
}

void TMatch3Game::setChange(const TilePtr& a, const TilePtr& b)
{
    if (!a || !b || !a->td || !b->td) {
        level->clicked = nullptr;
        clicked = nullptr;
        return;
    }
    if (a->_lancuch != 0 || b->_lancuch != 0)
        return; // the selection stays
    createSwapPair(a, b);
    level->clicked = nullptr;
    clicked = nullptr;
}

void TMatch3Game::clickTile(const TilePtr& t)
{
    if (t == clicked)
        odznacz();
    else if (clicked && checkClickedTilePosition(t))
        setChange(clicked, t);
    else
        setClicked(t);
}

int TMatch3Game::checkClickedTilePosition(const TilePtr& t) const
{
    return checkTilesPositionRange(clicked, t);
}

// Cells (2,3) and (2,4) give 1; the diagonal pair (2,3) and (3,4) gives 0, and so does a cell with
// itself.
int TMatch3Game::checkTilesPositionRange(const TilePtr& a, const TilePtr& b) const
{
    if (!a || !b)
        return 0;
    const bool sameCol = a->c == b->c && std::abs(a->r - b->r) == 1.f;
    const bool sameRow = a->r == b->r && std::abs(a->c - b->c) == 1.f;
    return sameCol || sameRow ? 1 : 0;
}

void TMatch3Game::move()
{
    if (checkTilesPositionRange(over, lastOver))
        setChange(over, lastOver);
}

void TMatch3Game::checkMove2()
{
    if (!over)
        return;
    const int dx = static_cast<int>(static_cast<float>(mouse->x) - mx);
    const int dy = static_cast<int>(static_cast<float>(mouse->y) - my);
    const int r = static_cast<int>(over->r);
    const int c = static_cast<int>(over->c);
    TilePtr target;
    // The longer axis picks the direction and a tie counts as vertical: dx = 9, dy = 9 tries the
    // row below. The limits keep the outer ring from being a target; with 10 columns only columns
    // 1 to 8 can be.
    if (std::abs(dx) > std::abs(dy)) {
        if (dx < -DRAG_THRESHOLD && c > 1)
            target = level->cellPtr(r, c - 1);
        else if (dx > DRAG_THRESHOLD && c < level->cols - 2)
            target = level->cellPtr(r, c + 1);
    } else {
        if (dy < -DRAG_THRESHOLD && r > 1)
            target = level->cellPtr(r - 1, c);
        else if (dy > DRAG_THRESHOLD && r < level->rows - 2)
            target = level->cellPtr(r + 1, c);
    }
    if (!target)
        return;
    lastOver = target;
    move();
    over = nullptr;
    lastOver = nullptr;
    mx = 0.f;
    my = 0.f;
    plat::flushMouse(); // one drag makes at most one swap
}
