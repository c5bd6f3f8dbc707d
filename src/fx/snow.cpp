/*
 * Flakes made by createSnowFlake join the shared list snowFlakes, fall and sway as updateSnow
 * steps them, and leave the list through destroy at their end line. Depth z divides speed, size,
 * opacity and sway alike, so a far flake is slower, smaller and fainter. The back and front draws
 * split the list by depth, so other things can be drawn between them.
 */
#include "fx/snow.h"

#include "core/frame_timer.h"
#include "fx/list_walk.h"

#include <algorithm>
#include <cmath>
#include <numbers>

SnowList snowFlakes = std::make_shared<TSnowList>();
std::array<plat::Image, 3> snowImages;

namespace {

constexpr float NEAREST = 25;
constexpr float FARTHEST = 130;
constexpr float FADE_LINES = 100; // the flake fades out over its last pixels

template <class Keep>
void drawFlakes(const SnowList& list, Keep keep)
{
    // This copy holds a reference to the list while its flakes draw.
    const SnowList flakes = list ? list : snowFlakes;
    if (flakes) {
        for (const auto& f : *flakes)
            if (f && keep(*f))
                f->draw();
    }
    plat::setRotation(0);
    plat::setAlpha(1);
    plat::setBlend(plat::ALPHABLEND);
    plat::setScale(1, 1);
    plat::setColor(255, 255, 255);
}

} // namespace

TSnow::TSnow()
    : lax(plat::rnd(-2, 2)), rSpeed(plat::rnd(-1, 1))
{
}

void TSnow::update()
{
    // At z 25, k is 0.8 and alpha 0.56; at z 100 they are 0.2 and 0.14. Alpha is set anew here, so
    // the fade below never compounds from frame to frame.
    const float k = 20 / z;
    a = sx = sy = 0.7f * k;
    sinP += k * frameDelta;
    // Worked out from the fixed xX, so the sway never drifts: lax 2 swings 60 pixels each way at z
    // 25, 30 at z 50.
    x = xX + static_cast<float>(std::sin(sinP * std::numbers::pi / 180.0)) * lax * (NEAREST / z) * 30;
    y += (NEAREST / z) * frameDelta;
    rot += rSpeed * frameDelta;
    if (y >= koniec)
        destroy();
    if (koniec - y <= FADE_LINES)
        a = a * (koniec - y) / FADE_LINES;
}

void TSnow::draw()
{
    const plat::Image& img = n >= 0 && n < static_cast<int>(snowImages.size()) ? snowImages[n] : nullptr;
    if (!img)
        return;
    plat::setBlend(plat::LIGHTBLEND);
    plat::setAlpha(a);
    plat::setScale(sx, sy);
    plat::setRotation(rot);
    plat::setColor(255, 255, 255);
    plat::drawImage(img, x, y, 0);
}

void TSnow::destroy()
{
    // place is valid only while listed, so a second call does nothing.
    if (!listed || !snowFlakes)
        return;
    listed = false;
    // Last: the list's reference may be the last one to this flake.
    snowFlakes->erase(place);
}

TSnowList::~TSnowList()
{
    clear();
}

void TSnowList::clear()
{
    for (const auto& f : *this)
        if (f)
            f->listed = false;
    std::list<std::shared_ptr<TSnow>>::clear();
}

std::shared_ptr<TSnow> createSnowFlake(int x, int y, int z, int koniec)
{
    auto f = std::make_shared<TSnow>();
    // The lower bound also keeps the divisions by z away from zero.
    f->z = std::clamp(static_cast<float>(z), NEAREST, FARTHEST);
    f->x = f->xX = static_cast<float>(x);
    f->y = static_cast<float>(y);
    f->koniec = static_cast<float>(koniec);
    if (!snowFlakes)
        snowFlakes = std::make_shared<TSnowList>();
    snowFlakes->push_back(f);
    f->listed = true;
    // A std::list iterator survives insertions and erasures of other flakes.
    f->place = std::prev(snowFlakes->end());
    return f;
}

void updateSnow(const SnowList& list)
{
    walkList(list ? list : snowFlakes, [](TSnow& f) { f.update(); });
}

void drawSnow(const SnowList& list)
{
    drawFlakes(list, [](const TSnow&) { return true; });
}

void drawSnowBack(const SnowList& list)
{
    drawFlakes(list, [](const TSnow& f) { return f.z > SNOW_BACK_DEPTH; });
}

// A flake at exactly 40 belongs here, so the two layers never share one.
void drawSnowFront(const SnowList& list)
{
    drawFlakes(list, [](const TSnow& f) { return f.z <= SNOW_BACK_DEPTH; });
}

void loadSnowImages()
{
    for (int i = 0; i < static_cast<int>(snowImages.size()); ++i) {
        snowImages[i] = plat::loadImage(u"gfx/particles/snow" + toStr(i) + u".png",
                                        plat::FILTEREDIMAGE | plat::MIPMAPPEDIMAGE);
        plat::midHandleImage(snowImages[i]);
    }
}
