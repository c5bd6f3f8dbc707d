/*
 * Runs the hint as a small timed animation of two values, a for opacity and per for the pulse.
 * update() works out visible afresh on every call and moves both values towards their targets;
 * draw() only reads them, so update() has to come first in a frame. reset() sets the opacity
 * target to 1, while resetFull() sets it to 0 and drops the cells, either of which keeps the hint
 * unseen.
 */
#include "match3/tile_match.h"

#include "core/frame_timer.h"
#include "match3/level.h"

#include <cmath>
#include <numbers>

plat::Image tileMatchImage;

namespace {

constexpr int HINT_DELAY_MS = 5000;
constexpr int HINT_SHOWN_MS = 15000;
constexpr float PULSE_STEP = 0.04f;
constexpr float FADE_STEP = 0.05f;
constexpr float DEG = std::numbers::pi_v<float> / 180.f;

float flipped(float target)
{
    return target == 0.f ? 1.f : 0.f;
}

} // namespace

void TTileMatch::setup()
{
    if (!tileMatchImage) {
        tileMatchImage = plat::loadImage(u"gfx/effects/match2.png", plat::DEFAULT_IMAGE_FLAGS);
        plat::midHandleImage(tileMatchImage);
    }
}

void TTileMatch::reset()
{
    start = 1;
    time = plat::millisecs() + HINT_DELAY_MS;
    time2 = HINT_SHOWN_MS;
    a = 0.f;
    per = 0.f;
    dPer = 1.f;
    dA = 1.f;
    frame = 0.f;
}

void TTileMatch::resetFull()
{
    tile1 = nullptr;
    tile2 = nullptr;
    start = 0;
    time = plat::millisecs() + HINT_DELAY_MS;
    time2 = HINT_SHOWN_MS;
    a = 0.f;
    dA = 0.f;
    frame = 0.f;
}

void TTileMatch::update()
{
    visible = 0;
    const int now = plat::millisecs();
    if (now <= time)
        return;
    visible = 1;

    if (per < dPer) {
        per += PULSE_STEP * frameDelta;
        if (per > dPer) {
            per = dPer;
            dPer = flipped(dPer);
        }
    }
    // A separate test, not an else: once the block above flips the target, the pulse turns back in
    // the same call. With per at 0.98 and frameDelta 1 it is held at 1, then falls to 0.96.
    if (per > dPer) {
        per -= PULSE_STEP * frameDelta;
        if (per < dPer) {
            per = dPer;
            dPer = flipped(dPer);
        }
    }

    if (a < dA)
        a = std::min(a + FADE_STEP * frameDelta, dA);
    else if (a > dA)
        a = std::max(a - FADE_STEP * frameDelta, dA);

    // The hint ends in a fade: start drops only when a is exactly 0, which the std::max above
    // makes reachable by stopping at dA.
    if (now > time + time2) {
        dA = 0.f;
        if (a == 0.f) {
            visible = 0;
            start = 0;
        }
    }
}

void TTileMatch::draw() const
{
    if (!tile1 || !tile2 || visible == 0)
        return;
    plat::setColor(255, 255, 255);
    plat::setBlend(plat::ALPHABLEND);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    plat::setAlpha(a);
    // At per 0, s is 1 and both pictures sit half a cell in, at the shared edge; at per 1, s is 0
    // and each is level with its own cell's centre.
    const float s = std::sin((90.f + 90.f * per) * DEG);
    const float x1 = tile1->x, y1 = tile1->y;
    const float x2 = tile2->x, y2 = tile2->y;
    if (kier == u"PRAWO") {
        plat::setRotation(90.f);
        plat::drawImage(tileMatchImage, x1 + s * cellW / 2.f, y1 - cellH / 4.f, 0);
        plat::setRotation(270.f);
        plat::drawImage(tileMatchImage, x2 - s * cellW / 2.f, y2 + cellH / 4.f, 0);
    } else if (kier == u"DOL") {
        plat::setRotation(180.f);
        plat::drawImage(tileMatchImage, x1 - cellW / 4.f, y1 + s * cellH / 2.f, 0);
        plat::setRotation(0.f);
        plat::drawImage(tileMatchImage, x2 + cellW / 4.f, y2 - s * cellH / 2.f, 0);
    }
    plat::setRotation(0.f);
}
