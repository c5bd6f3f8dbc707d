// The cell's per-frame steps and its states other than DESTROY. Every step is
// scaled by frameDelta; deadlines use the platform's millisecond clock.
#include "match3/tile.h"

#include "core/frame_timer.h"
#include "core/num_util.h"
#include "fx/particles.h"
#include "gui/mouse.h"
#include "match3/flying_tile.h"
#include "match3/level.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float DEG = std::numbers::pi_v<float> / 180.f;

} // namespace

// Turns move, which swings between 0 and 1, into degrees: 0 gives -30, 0.5 gives 0 and 1 gives 30.
// The sine slows the swing near both ends.
float TTile::wobbleAngle() const
{
    return 30.f * std::sin((180.f * move - 90.f) * DEG);
}

void TTile::_updateRozjasnienie()
{
    if (_rozjasnienie != 1)
        return;
    if (rozA < drozA) {
        rozA += 0.01f * frameDelta;
        if (rozA > drozA) {
            rozA = drozA;
            if (plat::millisecs() > _rozjasnTime)
                drozA = 0.f;
        }
        return;
    }
    // Passing the target on the way down clamps the value and clears the flag, so later calls
    // return at once.
    if (rozA > drozA) {
        rozA -= 0.01f * frameDelta;
        if (rozA < drozA) {
            rozA = drozA;
            _rozjasnienie = 0;
        }
    }
}

// Eases s towards its resting size, slightly larger under the mouse. The outro states are left out
// because they run their own ds of 0, which this would overwrite. The intro and RISING rely on
// this step, as their own handlers never change s.
void TTile::_updateScale()
{
    if (hasFlight() || state == u"DRAW-BACK" || state == u"DRAW-BACK-END")
        return;
    ds = td && _isOver == 1 ? 1.05f : 1.f;
    moveToward(s, ds, 0.1f * frameDelta);
}

void TTile::_updateClicked()
{
    if (hasFlight())
        return;
    // Derived afresh each frame from the level's selection, so deselecting there is enough to stop
    // the wobble.
    _isClicked = _parent && _parent->clicked.get() == this && td ? 1 : 0;
    if (_isClicked == 0)
        return;
    s = 1.f;
    const float step = 0.03f * frameDelta;
    // On reaching its target, move snaps to it and the target flips between 0 and 1, so the two
    // never stay equal and the swing keeps going. At 0.03 per unit of frameDelta a full sweep
    // takes about 34 units.
    if (move < dmove) {
        move += step;
        if (move >= dmove) {
            move = dmove;
            dmove = 0.f;
        }
    } else if (move > dmove) {
        move -= step;
        if (move <= dmove) {
            move = dmove;
            dmove = 1.f;
        }
    }
}

void TTile::_updateFrames()
{
    if (!td)
        return;
    frame += 0.4f * frameDelta;
    // Frames run 0..maxFrames-1: wrap before the frame number reaches maxFrames.
    if (frame >= static_cast<float>(td->maxFrames))
        frame = 0.f;
}

void TTile::_updateState()
{
    _updateFrames();
    if (!td && onFly() == 0)
        _zajete = 0;
    if (state == u"DESTROY")
        _update_STATE_Destroy();
    else if (state == u"DRAW")
        _update_STATE_Draw();
    else if (state == u"DRAW-BACK")
        _update_STATE_Draw_back();
    else if (state == u"WAIT-FOR-DESTROY") {
        if (plat::millisecs() > time)
            destroy(0);
    } else if (state == u"CHANGE")
        _update_STATE_Change(0.05f, 1.f, false);
    else if (state == u"CHANGE2")
        _update_STATE_Change(0.01f, 1.1f, true);
    else if (state == u"BOMBING" || state == u"VANISH" || state == u"CROSS-FIRE")
        _update_STATE_BonusHold();
    else if (state == u"DRAW-BACK-END") {
        // stays as the outro left it
    } else if (state == u"RISING")
        _update_STATE_Rising();
    else {
        // Reached by the idle state and by names not listed above. DRAW-BACK-END needs its own
        // empty branch, or this fade would bring a tile that has left back into view.
        alpha = std::min(alpha + 0.02f * frameDelta, 1.f);
        backAlpha = std::min(backAlpha + 0.02f * frameDelta, 1.f);
    }
    _updatePoswiata();
}

void TTile::_updatePoswiata()
{
    // Subtracting 360 keeps the remainder, so the turn stays even: 358 + 5 becomes 3, not 0.
    overR += 5.f * frameDelta;
    if (overR > 360.f)
        overR -= 360.f;
    if (_isOver == 1)
        overA = std::min(overA + 0.05f * frameDelta, 1.f);
    else
        overA = std::max(overA - 0.05f * frameDelta, 0.f);
}

void TTile::_update_STATE_Draw()
{
    if (plat::millisecs() <= drawingTime)
        return;
    alpha += 0.02f * frameDelta;
    backAlpha += 0.02f * frameDelta;
    moveToward(backS, dBackS, 0.04f * frameDelta);
    // The background makes a half turn while it grows: backS 0 gives 180 degrees, 0.5 gives 90 and
    // 1 gives 0.
    if (rotateMe == 1)
        backR = 180.f - 180.f * backS;
    // Whichever fade finishes first ends the intro, and every animated value is snapped to rest so
    // that no partial scale or angle is left behind.
    if (alpha >= 1.f || backAlpha >= 1.f) {
        alpha = 1.f;
        backAlpha = 1.f;
        backS = 1.f;
        state.clear();
        backR = 0.f;
        rotateMe = 0;
    }
}

void TTile::_update_STATE_Draw_back()
{
    if (plat::millisecs() <= drawingTime)
        return;
    moveToward(alpha, dAlpha, 0.02f * frameDelta);
    moveToward(backAlpha, dBackAlpha, 0.02f * frameDelta);
    moveToward(backS, dBackS, 0.02f * frameDelta);
    moveToward(s, ds, 0.05f * frameDelta);
    backR += kierunek * frameDelta;
    _flyingTile.reset();
    // Only alpha decides the end. The exact comparison depends on moveToward landing on its target
    // rather than stepping past it.
    if (alpha == dAlpha)
        state = u"DRAW-BACK-END";
}

// The old tile data stays in place until changingP reaches end, then changingTo replaces it; a
// null changingTo leaves the cell empty. CHANGE takes 20 units of frameDelta (0.05 up to 1),
// CHANGE2 takes 110 (0.01 up to 1.1).
void TTile::_update_STATE_Change(float speed, float end, bool sparse)
{
    changingP += speed * frameDelta;
    _ringParticles(sparse);
    if (changingP >= end) {
        changingP = 1.f;
        td = changingTo;
        changingTo = nullptr;
        state.clear();
    }
}

// Holds the bonus tile in its cell, with sparks, until the deadline and then empties the cell.
// From then on _updateExist may refill it if it is a generator.
void TTile::_update_STATE_BonusHold()
{
    _ringParticles(false);
    if (plat::millisecs() > time) {
        td = nullptr;
        state.clear();
    }
}

void TTile::_update_STATE_Rising()
{
    // The new tile is matched only once fully grown, that is when _updateScale has brought s to
    // ds.
    if (s != ds)
        return;
    // Cleared before the match check, so a state set on this cell while the run is erased is not
    // wiped afterwards.
    state.clear();
    const TileRun found = _parent->checkMatch(*this);
    if (found.size() > 2)
        _parent->eraseTiles(found);
}

void TTile::_ringParticles(bool sparse)
{
    const int half = static_cast<int>(getTileWidth() / 2.f);
    const auto spawnOne = [&](const std::shared_ptr<TRGB>& rgb) {
        if (sparse && plat::rand(0, 20) != 1)
            return;
        // Picks a random point in a ring around the cell's centre. For a width of 42, half is 21
        // and the distance is drawn between 14 and 31.
        const float a = static_cast<float>(plat::rand(0, 360)) * DEG;
        const float d = static_cast<float>(
            plat::rand(static_cast<int>(static_cast<float>(half) / 1.5f), static_cast<int>(static_cast<float>(half) * 1.5f)));
        spawnParticle(plat::rand(2, 4), static_cast<int>(constX + d * std::cos(a)),
                      static_cast<int>(constY + d * std::sin(a)), 0, rgb, plat::LIGHTBLEND, nullptr);
    };
    if (td) {
        spawnOne(td->rgb);
        spawnOne(td->rgb);
    }
    spawnOne(nullptr);
}

// Refills an empty generator cell. The checks on the cell itself come first, so the list of
// creators is searched only for a cell that could take a tile.
void TTile::_updateExist()
{
    if (state == u"DRAW-BACK" || state == u"DRAW-BACK-END" || state == u"DESTROY")
        return;
    if (hasFlight() || td || available != 1 || bonus != 0)
        return;
    const auto& creators = _parent->tileCreators;
    const bool generator =
        std::any_of(creators.begin(), creators.end(), [this](const TilePtr& cell) { return cell.get() == this; });
    if (!generator)
        return;
    td = _parent->getRandomTile();
    s = 0.f;
    ds = 1.f;
    state = u"RISING";
}

int TTile::_updateOver()
{
    _isOver = 0;
    if (hasFlight() || _lancuch != 0 || !td)
        return 0;
    if (state == u"DESTROY" || state == u"DRAW" || state == u"DRAW-BACK" || state == u"DRAW-BACK-END")
        return 0;
    // The hit area is one pixel smaller on each side, which leaves a gap between touching cells so
    // that the pointer does not count for both.
    if (state.empty() && mouse &&
        mouse->inRect(static_cast<int>(x1 + 1.f), static_cast<int>(y1 + 1.f), static_cast<int>(w - 2.f),
                      static_cast<int>(h - 2.f))) {
        _isOver = 1;
        return 1;
    }
    return 0;
}

// Shared start of both intros. Alpha is zero, so the tile stays unseen through the delay; the
// callers then set s, backS and rotateMe, which this leaves alone.
void TTile::_startDrawingCommon(int delay)
{
    hide = 0;
    state = u"DRAW";
    alpha = 0.f;
    ds = 1.f;
    dBackS = 1.f;
    frame = 0.f;
    _isClicked = 0;
    _isOver = 0;
    backAlpha = 0.f;
    drawingTime = plat::millisecs() + delay;
}

// The tile shrinks from double size onto a background that is already full size and does not turn.
void TTile::startDrawing1(int delay)
{
    _startDrawingCommon(delay);
    s = 2.f;
    backS = 1.f;
    rotateMe = 0;
}

// Tile and background both grow from nothing, the background turning as it does.
void TTile::startDrawing2(int delay)
{
    _startDrawingCommon(delay);
    s = 0.f;
    backS = 0.f;
    rotateMe = 1;
}

void TTile::_startDrawingBackCommon(int delay)
{
    hide = 0;
    state = u"DRAW-BACK";
    alpha = 1.f;
    s = 1.f;
    backS = 1.f;
    frame = 0.f;
    _isClicked = 0;
    _isOver = 0;
    backAlpha = 1.f;
    _flyingTile.reset();
    drawingTime = plat::millisecs() + delay;
}

void TTile::startDrawingBack(int delay)
{
    _startDrawingBackCommon(delay);
    ds = 0.f;
    dBackS = 0.f;
    kierunek = 5.f;
}

void TTile::changeMeTo(const TileDataPtr& tileData)
{
    changingTo = tileData;
    changingP = 0.f;
    frame = 0.f;
    state = u"CHANGE";
}

void TTile::changeMeTo2(const TileDataPtr& tileData)
{
    changingTo = tileData;
    changingP = 0.f;
    frame = 0.f;
    state = u"CHANGE2";
}

// Starting at 0.5 means the wobble begins upright, and the random target chooses which side it
// leans to first. Neither target equals 0.5, so the swing cannot stall.
void TTile::clickMe()
{
    move = 0.5f;
    dmove = static_cast<float>(plat::rand(0, 1));
}

void TTile::moveMe()
{
    isMoving = 1;
}

int TTile::canBeMoved() const
{
    return state.empty() ? 1 : 0;
}

int TTile::finished() const
{
    return state != u"DESTROY" ? 1 : 0;
}

// Searches all running flights for this cell as either tile or dTile. _updateState uses it so that
// an empty cell still involved in a flight keeps _zajete.
int TTile::onFly() const
{
    for (const FlightPtr& flight : flyingTiles)
        if (flight->tile.get() == this || flight->dTile.get() == this)
            return 1;
    return 0;
}

// The size index is checked before the image array is read. An empty cell, an index out of range
// or a missing image gives 42, so callers always get a usable width.
float TTile::getTileWidth() const
{
    const plat::Image img = td && size >= 0 && size < IMAGE_SIZES ? td->img[size] : nullptr;
    return img ? static_cast<float>(plat::imageWidth(img)) : 42.f;
}

float TTile::getTileHeight() const
{
    const plat::Image img = td && size >= 0 && size < IMAGE_SIZES ? td->img[size] : nullptr;
    return img ? static_cast<float>(plat::imageHeight(img)) : 42.f;
}
