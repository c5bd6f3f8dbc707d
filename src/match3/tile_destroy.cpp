// What happens to one cell when its tile is destroyed: the optional delay,
// points or a star, a plate broken one step or a chain layer removed, the
// plate and chain sounds, the particles of the fade, and the firing of a bonus.
#include "match3/tile.h"

#include "core/frame_timer.h"
#include "core/global_snd.h"
#include "fx/particles.h"
#include "gui/gui_object.h"
#include "match3/level.h"
#include "match3/main_game.h"

namespace {

constexpr int DESTROY_MATCH = 0;
constexpr int DESTROY_COLUMN = 1;
constexpr int DESTROY_ROW = 2;
constexpr int DESTROY_BOMB = 4;
constexpr int DESTROY_VANISH = -1;

constexpr int PLATE_SHARDS_FIRST = 22;  // nine shards of the ordinary plate
constexpr int GOLDEN_SHARDS_FIRST = 31; // nine shards of the golden plate
constexpr int ORDINARY_PLATE = 2;
constexpr int GOLDEN_PLATE = 3;
constexpr int VANISH_RING_IMAGE = 20;
constexpr int VANISH_DELAY_MS = 1000;
constexpr int CROSS_HOLD_MS = 100;

bool isBomb(int id)
{
    return id == 101 || id == 105 || id == 111;
}
bool isCross(int id)
{
    return id == 102 || id == 106 || id == 112;
}
bool isColumn(int id)
{
    return id == 103 || id == 109;
}
bool isRow(int id)
{
    return id == 104 || id == 110;
}
bool isVanish(int id)
{
    return id == 107 || id == 108;
}

} // namespace

void TTile::setDestroyType(int t)
{
    destroyType = t;
}

void TTile::destroy(int delay)
{
    if (_usingBonus() == 1)
        return;
    // The fade itself runs in _update_STATE_Destroy once the delay is over. Points, stars and the
    // new plate picture are settled here at once, while matches, the chain count and td change
    // only when the fade ends.
    state = u"DESTROY";
    alpha = 1.f;
    time = plat::millisecs() + delay;
    frame = 0.f;
    const bool chained = _lancuch != 0;
    // Ids from 100 up, the bonuses among them, earn nothing here. A plate without a chain gives a
    // star in place of points; under a chain the plate is not touched, so the tile pays its
    // points.
    if (td && td->id < 100) {
        const int px = static_cast<int>(x);
        const int py = static_cast<int>(y);
        if (backId() > 1 && !chained) {
            spawnCashStar(px, py, mainGame->pointsParticles, delay);
        } else {
            spawnPointsPopup(td->partN, px, py, mainGame->pointsParticles, delay);
            mainGame->punktyZebrane += td->punkty;
        }
    }
    // matchMe comes after the reward because it replaces tileBack, and backId() above must still
    // see the old plate. A chained cell skips it, so the chain shields the plate from this hit.
    if (!chained) {
        matchMe(delay);
        return;
    }
    for (int i = 0; i < 5; ++i) {
        const int r1 = plat::rand(-20, 20);
        const int r2 = plat::rand(-20, 20);
        spawnChainSpark(static_cast<int>(x + static_cast<float>(r1)), static_cast<int>(y + static_cast<float>(r2)),
                        delay);
    }
}

void TTile::matchMe(int delay)
{
    if (matches == 0)
        return;
    mainGame->gwiazdkiZebrane += 1;
    const int plate = backId();
    if (plate == ORDINARY_PLATE || plate == GOLDEN_PLATE) {
        const auto positions = plate == ORDINARY_PLATE ? get3on3dimsTab() : get3on3golddimsTab();
        const int first = plate == ORDINARY_PLATE ? PLATE_SHARDS_FIRST : GOLDEN_SHARDS_FIRST;
        for (int k = 0; k < 9; ++k)
            spawnPlateShard(first + k, positions[k].x, positions[k].y, delay);
    }
    // The picture moves on now but the count does not: with matches at 2 the cell takes the back
    // for 1 here and keeps counting 2 until matchMeDown at the end of the fade. In between,
    // _lastTileBack lets the drawing show the old plate over the new one.
    _lastTileBack = tileBack;
    // A catalogue without a back for the lower count leaves the cell on a plain back.
    TileBackPtr lower = findTileBackByMatches(matches - 1);
    if (!lower)
        lower = findTileBack(1);
    if (lower)
        tileBack = lower;
}

void TTile::matchMeDown()
{
    if (matches != 0) {
        matches = std::max(matches - 1, 0);
        _lastTileBack = nullptr;
    }
}

void TTile::chainMeDown()
{
    if (_lancuch > 0)
        _lancuch -= 1;
}

int TTile::_usingBonus() const
{
    return (state == u"BOMBING" || state == u"CROSS-FIRE" || state == u"VANISH") && td ? 1 : 0;
}

// Positions run row by row, so index 5 is row 2, column 3, and takes image 22 + 5 = 27. With a
// tile 42 wide at x = 100, half is 21 and the columns fall at 87, 95 and 103.
std::array<TTile::ShardPos, 9> TTile::get3on3dimsTab() const
{
    const float half = getTileWidth() / 2.f;
    std::array<ShardPos, 9> tab;
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 3; ++col)
            tab[3 * (row - 1) + (col - 1)] = {static_cast<int>(x - half + 8.f * static_cast<float>(col)),
                                              static_cast<int>(y - half + 8.f * static_cast<float>(row))};
    return tab;
}

std::array<TTile::ShardPos, 9> TTile::get3on3golddimsTab() const
{
    static constexpr std::array<std::array<int, 2>, 9> moves = {
        {{6, 6}, {18, 6}, {29, 6}, {6, 17}, {17, 17}, {28, 17}, {6, 28}, {17, 28}, {28, 28}}};
    const float half = getTileWidth() / 2.f;
    const int sx = static_cast<int>(x + 4.f - half);
    const int sy = static_cast<int>(y + 4.f - half);
    std::array<ShardPos, 9> tab;
    for (int k = 0; k < 9; ++k)
        tab[k] = {sx + moves[k][0], sy + moves[k][1]};
    return tab;
}

void TTile::_update_STATE_Destroy()
{
    // While the delay lasts nothing fades and the flag is held at 0, which marks the first call
    // after it as the one that plays the sound. When a bomb restarts the destruction with no
    // delay, this branch is skipped, the flag stays 1 and the sound is not repeated.
    if (plat::millisecs() < time) {
        _byloRozpoczecie = 0;
        return;
    }
    const int wasStarted = _byloRozpoczecie;
    _byloRozpoczecie = 1;
    const bool chained = _lancuch != 0;
    if (wasStarted == 0) {
        if (chained)
            globalSnd->playChain();
        else if (_lastTileBack && _lastTileBack->id > 1)
            globalSnd->playPlates();
    }
    alpha -= 0.05f * frameDelta;
    if (!chained)
        generateDestroyParticles();
    // A tile flying away from this cell is not here to fire: it fires where it
    // lands (a swap) or lands intact, so no bonus fires twice.
    if (td && !hasFlight()) {
        // This call may change the state. Lines and vanish leave DESTROY, so the fade stops with
        // td kept; a bomb clears td and enters DESTROY again with alpha back at 1, so its fade
        // starts over.
        _fireBonus();
        if (state != u"DESTROY")
            return; // a line or vanish bonus holds the cell now
    }
    // At frameDelta 1 alpha drops 0.05 a call, so the fade takes about twenty calls. The tile goes
    // whether or not the cell was chained; the chain decides only which count loses one.
    if (alpha < 0.f) {
        alpha = 1.f;
        if (!chained)
            matchMeDown();
        else
            chainMeDown();
        td = nullptr;
        state.clear();
        usesBonus = 0;
        // A tile already on its way here keeps the cell reserved, or a second
        // flight could pick it and one of the two tiles would be lost.
        if (onFly() == 0)
            _zajete = 0;
    }
}

void TTile::_fireBonus()
{
    const int id = td->id;
    if (isBomb(id))
        useBomb();
    else if (isCross(id))
        useCrossFire();
    else if (isColumn(id))
        useCrossFireVertical();
    else if (isRow(id))
        useCrossFireHorizontal();
    else if (isVanish(id))
        useVanish();
}

void TTile::bombMe()
{
    // Clearing td comes first: the cell stays in DESTROY, and with the bomb still in place the
    // next frame would fire it again. An empty cell also passes the _usingBonus test in destroy().
    td = nullptr;
    frame = 0.f;
    setDestroyType(DESTROY_BOMB);
    destroy(0);
}

void TTile::crossMe()
{
    // td stays in place, so _usingBonus reports 1 and destroy() does nothing to this cell while
    // CROSS-FIRE lasts.
    state = u"CROSS-FIRE";
    frame = 0.f;
    time = plat::millisecs() + CROSS_HOLD_MS;
}

void TTile::vanishMe()
{
    // A destruction already running keeps its own timing and particles. Otherwise the tile stays
    // at full alpha for 1000 ms after the ring starts, then fades without particles.
    if (state == u"DESTROY")
        return;
    destroy(VANISH_DELAY_MS);
    setDestroyType(DESTROY_VANISH);
    spawnVanishRing(VANISH_RING_IMAGE, static_cast<int>(x), static_cast<int>(y), nullptr);
}

void TTile::useBomb()
{
    if (_usingBonus() == 1)
        return;
    // Read before bombMe, which sets td to null.
    const int power = td->moc;
    bombMe();
    _parent->useBomb(static_cast<int>(r), static_cast<int>(c), power);
    globalSnd->bomb();
}

void TTile::_fireLines(bool vertical, bool horizontal)
{
    if (_usingBonus() == 1)
        return;
    const int power = td->moc;
    crossMe();
    if (vertical)
        _parent->useCrossVertical(static_cast<int>(r), static_cast<int>(c), power);
    if (horizontal)
        _parent->useCrossHorizontal(static_cast<int>(r), static_cast<int>(c), power);
    globalSnd->crossFire(power);
}

void TTile::useCrossFire()
{
    _fireLines(true, true);
}

void TTile::useCrossFireVertical()
{
    _fireLines(true, false);
}

void TTile::useCrossFireHorizontal()
{
    _fireLines(false, true);
}

void TTile::useVanish()
{
    // When reached through _fireBonus, the cell is still in DESTROY during this call, and vanishMe
    // ignores a cell in that state; VANISH is set only afterwards.
    _parent->useVanish(static_cast<int>(r), static_cast<int>(c), td->moc);
    state = u"VANISH";
    globalSnd->playMySound(u"wir" + toStr(plat::rand(1, 2)));
}

void TTile::generateDestroyParticles()
{
    // The directions cross over: a column hit throws its particles sideways and a row hit throws
    // them up and down, across the line of fire. An unknown type falls back to the simple pattern.
    switch (destroyType) {
    case DESTROY_VANISH:
        return;
    case DESTROY_COLUMN:
        particles_horizontal();
        return;
    case DESTROY_ROW:
        particles_vertical();
        return;
    case DESTROY_BOMB:
        particles_bomb();
        return;
    case DESTROY_MATCH:
    default:
        particles_simple();
        return;
    }
}

namespace {

struct Scatter {
    int x, y;
};

Scatter scatterPoint(const TTile& cell)
{
    const int hw = static_cast<int>(cell.getTileWidth() / 2.f);
    const int hh = static_cast<int>(cell.getTileHeight() / 2.f);
    const int x = static_cast<int>(cell.constX + static_cast<float>(plat::rand(-hw / 2, hw)));
    const int y = static_cast<int>(cell.constY + static_cast<float>(plat::rand(-hh / 2, hw)) - 4.f);
    return {x, y};
}

void sprayPairs(const TTile& cell, bool vertical)
{
    const auto spray = [&](float speed, const std::shared_ptr<TRGB>& rgb) {
        const Scatter p = scatterPoint(cell);
        const float ax = vertical ? 0.f : speed;
        const float ay = vertical ? speed : 0.f;
        spawnParticleWithSpeed(plat::rand(2, 4), p.x, p.y, 0, ax, ay, rgb, plat::LIGHTBLEND, nullptr);
    };
    // With a tile, one call makes 2 * 2 * 2 = 8 red and yellow particles plus the two uncoloured
    // ones below, one each way; an empty cell gives just those two.
    if (cell.td)
        for (const float dir : {-1.f, 1.f})
            for (int i = 0; i < 2; ++i) {
                const int v = plat::rand(200, 250);
                spray(dir * plat::rnd(0.5f, 0.9f), createRGB(v, 0, 0));
                spray(dir * plat::rnd(0.5f, 0.9f), createRGB(v, v, 0));
            }
    spray(-plat::rnd(0.5f, 0.9f), nullptr);
    spray(plat::rnd(0.5f, 0.9f), nullptr);
}

} // namespace

void TTile::particles_simple()
{
    if (plat::rand(0, 2) == 1 && td) {
        const Scatter p = scatterPoint(*this);
        spawnParticle(2, p.x - 4, p.y, 0, td->rgb, plat::LIGHTBLEND, nullptr);
    }
    if (plat::rand(0, 2) == 1) {
        const Scatter p = scatterPoint(*this);
        spawnParticle(2, p.x - 4, p.y, 0, nullptr, plat::LIGHTBLEND, nullptr);
    }
}

void TTile::particles_horizontal()
{
    sprayPairs(*this, false);
}

void TTile::particles_vertical()
{
    sprayPairs(*this, true);
}

void TTile::particles_bomb()
{
    if (plat::rand(0, 1) != 0)
        return;
    // The colours are fixed rather than read from td, which bombMe has already cleared. A call
    // that passes the toss above makes six particles.
    for (int i = 0; i < 3; ++i) {
        const int v = plat::rand(200, 250);
        const Scatter p = scatterPoint(*this);
        spawnParticle(plat::rand(2, 4), p.x, p.y, 0, createRGB(v, v, 0), plat::LIGHTBLEND, nullptr)->a = 0.7f;
        const Scatter q = scatterPoint(*this);
        spawnParticle(plat::rand(2, 4), q.x, q.y, 0, createRGB(v, 0, 0), plat::LIGHTBLEND, nullptr)->a = 0.7f;
    }
}
