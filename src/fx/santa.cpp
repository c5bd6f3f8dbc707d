/*
 * Flies one sprite again and again along a fixed curve, with a random wait of 7 to 10 seconds
 * between flights. update moves it, and reset puts it back at the start and sets the clock that
 * update and draw wait for. Its particle list is updated even during the wait, but drawn only in
 * flight.
 */
#include "fx/santa.h"

#include "core/frame_timer.h"

#include <cmath>
#include <numbers>

plat::Image santaImage;

namespace {

constexpr float FLIGHT_STEP = 0.003f;
constexpr float FADE_PART = 0.2f; // of the flight, at each end

float quadratic(float from, float control, float to, float t)
{
    return from + 2 * t * (control - from) + t * t * (to - 2 * control + from);
}

} // namespace

TSanta::TSanta()
{
    setCurve();
}

void TSanta::setCurve()
{
    x1 = 350;
    y1 = 120;
    x2 = 700;
    y2 = 0;
    mx = 500;
    my = 100;
    per = 0;
    // The first frame of a flight then points along the curve, not from (0, 0).
    x = x1;
    y = y1;
}

void TSanta::reset()
{
    time = plat::millisecs() + plat::rand(7000, 10000);
    setCurve();
}

void TSanta::reset1()
{
    time = 0;
}

void TSanta::update()
{
    updateParticles(lista);
    const int now = plat::millisecs();
    if (now < time)
        return;
    per += FLIGHT_STEP * frameDelta;
    if (per > 1) {
        per = 1;
        reset();
    }
    // Per 0.1 and 0.9 both give alpha 0.5. Right after a reset per is 0, so alpha is 0 too.
    if (per <= FADE_PART)
        a = per / FADE_PART;
    else if (per < 1 - FADE_PART)
        a = 1;
    else
        a = 1 - (per - (1 - FADE_PART)) / FADE_PART;
    // Saved before the move, since the heading comes from the step between the two positions.
    const float oldX = x;
    const float oldY = y;
    x = quadratic(x1, mx, x2, per);
    y = quadratic(y1, my, y2, per);
    rot = static_cast<float>(std::atan2(oldY - y, oldX - x) * 180.0 / std::numbers::pi) + 190;
    if (now > partTime)
        partTime = now + plat::rand(50, 100);
    s = 1;
}

void TSanta::draw()
{
    if (plat::millisecs() < time)
        return;
    plat::setScale(s, s);
    plat::setAlpha(a);
    plat::setRotation(rot);
    plat::drawImage(santaImage, x, y, 0);
    plat::setRotation(0);
    drawParticles(lista);
}

void loadSantaImage()
{
    santaImage = plat::loadImage(u"gfx/effects/santa.png", plat::DEFAULT_IMAGE_FLAGS);
    plat::midHandleImage(santaImage);
}
