/*
 * Moves tiles between cells along curves and settles swaps when they land. A single flight carries
 * one tile and erases the run it completes. A swap is a pair object with two halves: only the pair
 * stays in flyingTiles, and it updates and draws both. Once both have ended it tests the two
 * cells, and sends the tiles back if there was neither a match nor a bonus.
 */
#include "match3/flying_tile.h"

#include "core/frame_timer.h"
#include "core/global_snd.h"
#include "fx/particles.h"
#include "match3/main_game.h"

#include <algorithm>
#include <vector>

std::list<FlightPtr> flyingTiles;

namespace {

// Share of the path per unit of frameDelta: at a frameDelta of 1 a half arrives on its seventh
// update, since 6 * 0.15 is only 0.9.
constexpr float SWAP_SPEED = 0.15f;

void removeFromFlights(const TFlyingTile* flight)
{
    flyingTiles.remove_if([flight](const FlightPtr& f) { return f.get() == flight; });
}

bool swappable(const TilePtr& cell)
{
    return cell && cell->td && cell->isIdle() && !cell->hasFlight();
}

} // namespace

void TFlyingTile::countStart()
{
    if (mType == 0) {
        x1 = tile->x;
        y1 = tile->y;
        x2 = dTile->x;
        y2 = dTile->y;
        // Midpoint with the half distance cut to a whole number: from 100 to 145, 45 / 2 gives 22,
        // so mx is 122.
        mx = x1 + static_cast<float>(static_cast<int>(x2 - x1) / 2);
        my = y1 + static_cast<float>(static_cast<int>(y2 - y1) / 2);
    }
    per = 0.f;
    countPosition();
}

void TFlyingTile::countPosition()
{
    const float t = per;
    // Quadratic curve: t = 0 gives x1, t = 1 gives x2, and mx bends the path between them.
    x = (x2 - 2.f * mx + x1) * t * t + (mx - x1) * 2.f * t + x1;
    y = (y2 - 2.f * my + y1) * t * t + (my - y1) * 2.f * t + y1;
}

int TFlyingTile::isBonus(TTile* cell) const
{
    if (!cell || !cell->td || cell->td->id < 101)
        return 0;
    // More than a test: the bonus is set off here, so a landing must ask only once per cell.
    cell->destroy(0);
    return 1;
}

int TFlyingTile::getX() const
{
    for (const TTile* cell : {fly1 ? fly1->tile.get() : nullptr, fly2 ? fly2->tile.get() : nullptr,
                              fly1 ? fly1->dTile.get() : nullptr, fly2 ? fly2->dTile.get() : nullptr})
        if (cell)
            return static_cast<int>(cell->x);
    return 0;
}

int TFlyingTile::getY() const
{
    for (const TTile* cell : {fly1 ? fly1->tile.get() : nullptr, fly2 ? fly2->tile.get() : nullptr,
                              fly1 ? fly1->dTile.get() : nullptr, fly2 ? fly2->dTile.get() : nullptr})
        if (cell)
            return static_cast<int>(cell->y);
    return 0;
}

void TFlyingTile::update()
{
    // The list may hold the last reference, so this one keeps the object alive until the method
    // returns.
    const auto self = shared_from_this(); // landing removes this flight from the list
    if (fly1 && fly2) {
        _update();
        return;
    }
    per = std::min(per + speed * frameDelta, 1.f);
    countPosition();
    // The clamp above makes this exact comparison work. While ok is 0, arrival takes one more
    // update before endFly.
    if (per == 1.f) {
        if (ok == 0)
            ok = 1;
        else
            endFly();
    }
}

void TFlyingTile::endFly()
{
    const auto self = shared_from_this();
    if (!tile || !dTile) {
        // A pair ended by the outro: nothing is written, the cells keep their tiles.
        destroy();
        return;
    }
    // A half only reports its end; the pair does the matching and frees the cells.
    if (check == 1) {
        state = u"END";
        dTile->td = tileData;
        tile->td = nullptr;
        return;
    }
    destroy();
    dTile->td = tileData;
    tile->td = nullptr;
    const TileRun found = level->checkMatch(*dTile);
    if (found.size() > 2)
        erase(found);
}

void TFlyingTile::_update()
{
    fly1->update();
    fly2->update();
    if (fly1->state != u"END" || fly2->state != u"END")
        return;
    // Each half empties its source, which is the other's target, so the second landing wiped the
    // first tile. Both are written again.
    fly1->dTile->td = fly1->tileData;
    fly2->dTile->td = fly2->tileData;
    const int b1 = isBonus(fly1->dTile.get());
    const int b2 = isBonus(fly2->dTile.get());
    // A returning pair is not matched, or a failed swap would fly back and forth without end.
    if (reverse == 1) {
        destroy();
        fly1->tile->_flyingTile.reset();
        fly2->tile->_flyingTile.reset();
        return;
    }
    const TileRun m1 = b1 ? TileRun{} : level->checkMatch(*fly1->dTile);
    const TileRun m2 = b2 ? TileRun{} : level->checkMatch(*fly2->dTile);
    const std::size_t n = m1.size() + m2.size();
    plat::printLine(u"SPASOWANYCH : " + toStr(static_cast<int>(n)));
    // A single run of three earns nothing extra; a run of four, or two runs of three making 6,
    // does.
    if (n > 3) {
        // Before the runs are erased, so the new bonus may take one of their tiles.
        if (mainGame)
            mainGame->spawnComboBanner(getX(), getY());
        level->createRandomBonus();
    }
    if (!m1.empty() || !m2.empty() || b1 || b2) {
        if (!m1.empty())
            erase(m1);
        if (!m2.empty())
            erase(m2);
        destroy();
        fly1->tile->_flyingTile.reset();
        fly2->tile->_flyingTile.reset();
    } else {
        reverseTwo();
    }
}

void TFlyingTile::reverseTwo()
{
    destroy();
    // The halves are done: the cells are free to fly back.
    fly1->tile->_flyingTile.reset();
    fly2->tile->_flyingTile.reset();
    // The tiles have already changed cells, so swapping the same cells returns them.
    // createSwapPair refuses cells with a flight, hence the resets above.
    if (const FlightPtr back = createSwapPair(fly1->tile, fly2->tile))
        back->reverse = 1;
}

void TFlyingTile::destroy()
{
    const auto self = shared_from_this();
    if (tile)
        tile->_flyingTile.reset();
    // A pair has no tile or dTile of its own, so this removal is all that destroy does for it.
    removeFromFlights(this);
    if (dTile) {
        const int row = static_cast<int>(dTile->r);
        const int col = static_cast<int>(dTile->c);
        level->_updateTilePosition1(row, col);
        level->_updateTilePosition2(row, col);
    }
}

void TFlyingTile::erase(const TileRun& list) const
{
    level->eraseTiles(list);
}

void TFlyingTile::draw() const
{
    if (fly1 && fly2) {
        fly1->_draw();
        fly2->_draw();
        return;
    }
    _draw();
}

void TFlyingTile::_draw() const
{
    if (!tileData || !tile)
        return;
    tileData->drawShadow(x + 3.f, y + 2.f, tile->size, 0, 1.f);
    // drawShadow leaves black and its reduced alpha set.
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    tileData->draw(x, y, tile->size, 0);
}

FlightPtr createFlyingTile(const TilePtr& from, const TilePtr& to, int mType, int check)
{
    if (!from || !to || !from->_parent)
        return nullptr;
    auto f = std::make_shared<TFlyingTile>();
    f->level = from->_parent->shared_from_this();
    f->tile = from;
    f->tileData = from->td;
    f->dTile = to;
    f->check = check;
    f->mType = mType;
    f->countStart();
    from->_flyingTile = f;
    flyingTiles.push_back(f);
    globalSnd->playMySound(u"fly" + toStr(plat::rand(2, 4)));
    return f;
}

FlightPtr createSwapPair(const TilePtr& a, const TilePtr& b)
{
    if (a == b || !swappable(a) || !swappable(b) || !a->_parent)
        return nullptr;
    const FlightPtr h1 = createFlyingTile(a, b, 0, 1);
    const FlightPtr h2 = createFlyingTile(b, a, 0, 1);
    auto p = std::make_shared<TFlyingTile>();
    p->level = a->_parent->shared_from_this();
    p->fly1 = h1;
    p->fly2 = h2;
    h1->speed = SWAP_SPEED;
    h2->speed = SWAP_SPEED;
    // The pair updates its halves, so they must not also be listed as flights of their own.
    removeFromFlights(h1.get());
    removeFromFlights(h2.get());
    flyingTiles.push_back(p);
    globalSnd->playMySound(u"fly1");
    return p;
}
