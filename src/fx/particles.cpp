/*
 * Creates, moves, fades and draws short-lived sprites. A spawner fills a Preset, make copies it
 * into a particle, and enlist stores the particle together with its place in a list. From then on
 * the update and draw walks drive it until it has run its course and calls destroy. The subclasses
 * reuse the step methods but combine them in their own ways. destroy can drop the list's reference
 * in the middle of an update, which works because walkList holds one of its own.
 */
#include "fx/particles.h"

#include "gui/ekran.h"
#include "core/frame_timer.h"
#include "core/game_links.h"
#include "core/num_util.h"
#include "fx/list_walk.h"
#include "gui/gui_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ParticleList particles = std::make_shared<TParticleList>();
ParticleList auxParticles = std::make_shared<TParticleList>();
ParticleLinks particleLinks;
int particlesOn = 1;
std::array<plat::Image, 50> particleImages;
std::array<plat::Image, 2> glowImages;

namespace {

constexpr int IMAGES_FILTERED_MIPMAPPED = plat::FILTEREDIMAGE | plat::MIPMAPPEDIMAGE;
constexpr float CASH_STAR_TARGET_X = 400;
constexpr float CASH_STAR_TARGET_Y = 10;

// Slot and file of the particle image table, in loading order.
struct ImageSlot {
    int slot;
    const char16_t* file;
};
constexpr ImageSlot PARTICLE_FILES[] = {
    {0, u"eng_go.png"},        {1, u"eng_ready.png"},     {2, u"star.png"},         {3, u"star2.png"},
    {4, u"ball.png"},          {5, u"eng_excellent.png"}, {6, u"eng_terrific.png"}, {7, u"eng_spectacular.png"},
    {8, u"eng_great.png"},     {10, u"eng_times_up.png"}, {9, u"eng_noMatch.png"},  {11, u"plus_10.png"},
    {12, u"plus_5.png"},       {13, u"plus_1.png"},       {14, u"plus_3.png"},      {18, u"dym.png"},
    {19, u"star_cash.png"},    {20, u"usun.png"},         {21, u"oczko.png"},
};
constexpr int PURPLE_PLATES = 22;
constexpr int GOLD_PLATES = 31;

double sinDeg(double deg)
{
    return std::sin(deg * std::numbers::pi / 180.0);
}

double cosDeg(double deg)
{
    return std::cos(deg * std::numbers::pi / 180.0);
}

const ParticleList& orDefault(const ParticleList& list)
{
    return list ? list : particles;
}

// The level screen's own lists; the default list when there is none.
ParticleList levelTextParticles()
{
    return orDefault(callLink(particleLinks.levelTextParticles));
}

ParticleList levelChainParticles()
{
    return orDefault(callLink(particleLinks.levelChainParticles));
}

// Appends p and stores its position. std::list iterators stay valid while other items come and go,
// which is what lets destroy erase by place later. With a null list the particle stays unlisted
// and lives only as long as somebody keeps the returned pointer.
template <class T>
std::shared_ptr<T> enlist(const std::shared_ptr<T>& p, const ParticleList& list)
{
    if (list) {
        p->list = list;
        p->place = list->insert(list->end(), p);
    }
    return p;
}

float quadratic(float from, float control, float to, float t)
{
    return from + 2 * t * (control - from) + t * t * (to - 2 * control + from);
}

} // namespace

// ---------------------------------------------------------------- TParticle

void TParticle::setup()
{
    for (const auto& [slot, file] : PARTICLE_FILES) {
        const int flags = slot >= 11 && slot <= 14 ? plat::FILTEREDIMAGE : IMAGES_FILTERED_MIPMAPPED;
        particleImages[slot] = plat::loadImage(String(u"gfx/particles/") + file, flags);
    }
    for (int k = 1; k <= 9; ++k) {
        particleImages[PURPLE_PLATES + k - 1] =
            plat::loadImage(u"gfx/particles/plate_purple_" + toStr(k) + u".png", IMAGES_FILTERED_MIPMAPPED);
    }
    for (int k = 1; k <= 9; ++k) {
        particleImages[GOLD_PLATES + k - 1] =
            plat::loadImage(u"gfx/particles/plate_gold_" + toStr(k) + u".png", IMAGES_FILTERED_MIPMAPPED);
    }
    for (const plat::Image& img : particleImages)
        if (img)
            plat::midHandleImage(img);
}

// Moves a towards da by aSpeed per frame. With fadeInAndOut set, rising to the target turns da to
// 0 and pauses the alpha until opoznienie. The second test runs in the same call, so the first
// fade step comes before the pause: with a 0.98, da 1 and a step of 0.07, a is capped at 1, drops
// to 0.93 and waits there. Without fadeInAndOut, a stays at da.
void TParticle::stepAlpha(int now)
{
    if (now <= opoznienie)
        return;
    if (a < da) {
        a += aSpeed * frameDelta;
        // Landing exactly on the target starts the hold too, or the particle
        // would stay at its target for good.
        if (a >= da) {
            a = da;
            if (fadeInAndOut) {
                da = 0;
                opoznienie = now + opoznienieFadeInAndOut;
                if (afSpeed != 0)
                    aSpeed = afSpeed;
            }
        }
    }
    if (a > da) {
        a -= aSpeed * frameDelta;
        if (a < da)
            a = da;
    }
}

void TParticle::stepScale()
{
    moveToward(s, ds, sSpeed * frameDelta);
}

void TParticle::clampAlphaAndScale()
{
    a = std::clamp(a, 0.f, 1.f);
    s = std::max(s, 0.f);
}

// A zero alone is not enough: a particle about to fade in has a 0 but da 1. The exact comparison
// with 0 works for alpha because stepAlpha assigns da itself at the end of a fade.
bool TParticle::finished() const
{
    return (a == 0 && da == 0) || (s == 0 && ds == 0);
}

void TParticle::move()
{
    x += ax * frameDelta;
    y += ay * frameDelta;
    r += rSpeed * frameDelta;
}

void TParticle::update()
{
    const int now = plat::millisecs();
    if (now < startTime)
        return;
    stepAlpha(now);
    stepScale();
    clampAlphaAndScale();
    if (finished())
        destroy();
    // This still touches the particle after destroy, so whoever calls update must hold a reference
    // of its own.
    move();
}

void TParticle::draw()
{
    drawScaled(s, s);
}

void TParticle::drawScaled(float scaleX, float scaleY)
{
    if (plat::millisecs() < startTime)
        return;
    // The spawners pass n on unchecked, so a slot outside 0 to 49 draws nothing instead of reading
    // past the table.
    const plat::Image& img = n >= 0 && n < static_cast<int>(particleImages.size()) ? particleImages[n] : nullptr;
    // An image that failed to load leaves nothing to draw.
    if (!img)
        return;
    plat::setColor(255, 255, 255);
    if (rgb)
        plat::setColor(rgb->r, rgb->g, rgb->b);
    plat::setScale(scaleX, scaleY);
    plat::setAlpha(a);
    plat::setBlend(b);
    plat::setRotation(r);
    plat::drawImage(img, x, y, 0);
}

void TParticle::destroy()
{
    const ParticleList owner = list.lock();
    if (!owner)
        return;
    // Cleared before the erase, so a second destroy finds no owner and does not use the stale
    // place.
    list.reset();
    // Last: the list's reference may be the last one to this particle.
    owner->erase(place);
}

// Hides the base clear, which is not virtual: a call through a plain std::list reference would
// leave the particles with stale places.
void TParticleList::clear()
{
    for (const auto& p : *this)
        if (p)
            p->list.reset();
    std::list<std::shared_ptr<TParticle>>::clear();
}

void TParParticle::update()
{
    const int now = plat::millisecs();
    if (now < startTime)
        return;
    stepAlpha(now);
    stepScale();
    // Subtracting a negative ayAd adds downward speed: with ay -1.5 and ayAd -0.1 the rise ends
    // after about 15 updates, then the particle falls.
    ay -= ayAd;
    clampAlphaAndScale();
    if (finished())
        destroy();
    move();
}

// ---------------------------------------------------------------- TTextParticle

TTextParticle::TTextParticle()
{
    // The base starts both at 0, and _updateStart leaves them alone until alpha passes 0.2, so
    // without this the banner would have zero size at first.
    sx = sy = 1;
}

void TTextParticle::update()
{
    if (plat::millisecs() < startTime)
        return;
    _updateStandardData();
    const String st = upper(state);
    if (st == u"START")
        _updateStart();
    else if (st == u"NEXT")
        _updateNext();
}

// Leaves alpha out, because the two states drive it themselves. The finished test runs before the
// state step, so a banner that has faded to 0 leaves the list on the next update.
void TTextParticle::_updateStandardData()
{
    stepScale();
    if (finished())
        destroy();
    move();
}

void TTextParticle::_updateStart()
{
    a = std::min(a + aSpeed * frameDelta, 1.f);
    if (a <= 0.2f)
        return;
    per = std::min(per + perSpeed * frameDelta, 1.f);
    // A damped wobble: (1 - per) shrinks the swing to nothing, so both factors end at 1. sc scales
    // the swing and the number of turns alike. With per 0.5 and sc 1, the cosine of 360 degrees
    // gives sy 1.1 and the sine of 450 degrees gives sx 1.4.
    sy = static_cast<float>(1 + cosDeg(720.0 * per * sc) * 0.2 * (1 - per) * sc);
    sx = static_cast<float>(1 + sinDeg(900.0 * per * sc) * 0.8 * (1 - per) * sc);
    // std::min returns exactly 1 at the end, so equality is enough. da goes to 0 here so that
    // finished can hold once _updateNext has brought a down to 0.
    if (per == 1) {
        state = u"NEXT";
        per = 0;
        da = 0;
    }
}

void TTextParticle::_updateNext()
{
    a = std::max(a - aSpeed * frameDelta, 0.f);
}

void TTextParticle::draw()
{
    drawScaled(s * sx, s * sy);
}

// ---------------------------------------------------------------- TCurveParticle

void TCurveParticle::update()
{
    // At frameDelta 1 the trip takes 67 updates. Its end depends on per alone, not on finished, so
    // alpha and scale have no say in how long the particle lives.
    per += 0.015f * frameDelta;
    x = quadratic(x1, mx, x2, per);
    y = quadratic(y1, my, y2, per);
    stepScale();
    stepAlpha(plat::millisecs());
    if (plat::rand(0, 1) != 0)
        gene();
    if (per > 1)
        destroy();
    r += rSpeed;
}

void TCurveParticle::gene()
{
    const int dx = plat::rand(-5, 5);
    const int dy = plat::rand(-5, 5);
    const int red = plat::rand(170, 230);
    const int green = plat::rand(170, 230);
    // The dust goes to the default list even when this particle is in another one. If both share a
    // list, the dust is appended to the list being walked and is reached later in the same walk.
    spawnColorDust(static_cast<int>(x + dx), static_cast<int>(y + dy), createRGB(red, green, 0));
}

// ---------------------------------------------------------------- Poswiata

void Poswiata::setup()
{
    glowImages[0] = plat::loadImage(u"gfx/effects/volum04.png", IMAGES_FILTERED_MIPMAPPED);
    glowImages[1] = plat::loadImage(u"gfx/effects/volum05.png", IMAGES_FILTERED_MIPMAPPED);
    for (const plat::Image& img : glowImages)
        if (img)
            plat::midHandleImage(img);
}

void Poswiata::draw(float x, float y, float rot, float alpha)
{
    plat::setColor(255, 255, 255);
    plat::setBlend(plat::LIGHTBLEND);
    plat::setAlpha(0.5f * alpha);
    plat::setScale(0.4f, 0.4f);
    // One image turns with rot and the other against it, each at full and at half angle: rot 90
    // gives 90, -90, 45 and -45.
    const struct {
        int image;
        float rotation;
    } passes[] = {{0, rot}, {1, -rot}, {0, rot / 2}, {1, -rot / 2}};
    for (const auto& pass : passes) {
        plat::setRotation(pass.rotation);
        plat::drawImage(glowImages[pass.image], x, y, 0);
    }
    plat::setBlend(plat::ALPHABLEND);
    plat::setAlpha(1);
    plat::setScale(1, 1);
    plat::setRotation(0);
}

// ---------------------------------------------------------------- spawners

namespace {

// The shared shape of the simple spawners.
struct Preset {
    int n = 0;
    float ax = 0, ay = 0;
    float s = 1, ds = 1, sSpeed = 0;
    float a = 0, da = 1, aSpeed = 0;
    int fadeInAndOut = 1;
    int hold = 800;
    float rSpeed = 0;
    int blend = plat::ALPHABLEND;
    std::shared_ptr<TRGB> rgb;
    int startTime = 0;
};

// Builds the particle without listing it, so a spawner can set the subclass fields first and then
// call enlist. sx and sy are not copied and keep what the constructor gave them.
template <class T>
std::shared_ptr<T> make(int x, int y, const Preset& p)
{
    auto q = std::make_shared<T>();
    q->n = p.n;
    q->x = static_cast<float>(x);
    q->y = static_cast<float>(y);
    q->ax = p.ax;
    q->ay = p.ay;
    q->s = p.s;
    q->ds = p.ds;
    q->sSpeed = p.sSpeed;
    q->a = p.a;
    q->da = p.da;
    q->aSpeed = p.aSpeed;
    q->fadeInAndOut = p.fadeInAndOut;
    q->opoznienieFadeInAndOut = p.hold;
    q->rSpeed = p.rSpeed;
    q->b = p.blend;
    q->rgb = p.rgb;
    q->startTime = p.startTime;
    return q;
}

std::shared_ptr<TTextParticle> banner(int n, int x, int y, int delay, float sc, float aSpeed, float perSpeed)
{
    if (!particlesOn)
        return std::make_shared<TTextParticle>();
    Preset p;
    p.n = n;
    p.ay = -0.1f;
    p.s = 1;
    p.ds = 3;
    p.sSpeed = 0.003f;
    p.a = 0;
    p.da = 1;
    p.aSpeed = aSpeed;
    p.startTime = plat::millisecs() + delay;
    auto q = make<TTextParticle>(x, y, p);
    q->sc = sc;
    // This sets the length of the wobble: 0.01 takes about 100 updates at frameDelta 1, 0.05 about
    // 20.
    q->perSpeed = perSpeed;
    return enlist(q, levelTextParticles());
}

// Thrown sideways and up, then pulled down by ayAd.
std::shared_ptr<TParticle> thrown(int n, int x, int y, int delay)
{
    if (!particlesOn)
        return std::make_shared<TParticle>();
    Preset p;
    p.n = n;
    // Picks a side first, then a speed of 0.5 to 1, so no piece goes straight up.
    p.ax = plat::rand(0, 1) ? plat::rnd(-1.0f, -0.5f) : plat::rnd(0.5f, 1.0f);
    p.ay = -plat::rnd(1.0f, 2.0f);
    p.s = 1;
    p.ds = 1;
    p.sSpeed = 0.03f;
    p.a = 1;
    p.da = 0;
    p.aSpeed = 0.008f;
    p.rSpeed = 8;
    p.startTime = plat::millisecs() + delay;
    auto q = make<TParParticle>(x, y, p);
    q->ayAd = -0.1f;
    return enlist(q, levelChainParticles());
}

// Starts opaque and fades at once. At 0.03 per frame alpha is gone after about 34 frames, so the
// scale gets only to about 1.7 on its way to 3.
std::shared_ptr<TParticle> drifting(int n, int x, int y, int delay, float ax, float ay,
                                    const std::shared_ptr<TRGB>& rgb, int blend, const ParticleList& list)
{
    Preset p;
    p.n = n;
    p.ax = ax;
    p.ay = ay;
    p.s = 1;
    p.ds = 3;
    p.sSpeed = 0.02f;
    p.a = 1;
    p.da = 0;
    p.aSpeed = 0.03f;
    p.fadeInAndOut = 0;
    p.blend = blend;
    p.rgb = rgb;
    p.startTime = plat::millisecs() + delay;
    return enlist(make<TParticle>(x, y, p), orDefault(list));
}

} // namespace

std::shared_ptr<TParticle> spawnStarBurst(int x, int y, const ParticleList& list)
{
    if (!particlesOn)
        return std::make_shared<TParticle>();
    Preset p;
    p.n = 2;
    p.ax = plat::rnd(-0.05f, 0.05f);
    p.ay = plat::rnd(0.5f, 1.0f);
    p.s = 0.5f;
    p.ds = 1;
    p.sSpeed = 0.02f;
    p.a = 0.2f;
    p.da = 0.5f;
    p.aSpeed = 0.03f;
    p.blend = plat::LIGHTBLEND;
    const int r = plat::rand(200, 255);
    const int g = plat::rand(200, 255);
    p.rgb = createRGB(r, g, 0);
    return enlist(make<TParticle>(x, y, p), orDefault(list));
}

std::shared_ptr<TParticle> spawnSmoke(int x, int y, const ParticleList& list)
{
    if (!particlesOn)
        return std::make_shared<TParticle>();
    Preset p;
    p.n = 18;
    p.ax = plat::rnd(0, 0.01f);
    p.ay = -plat::rnd(0.2f, 0.4f);
    p.s = plat::rnd(0.2f, 0.4f);
    p.ds = 1;
    p.sSpeed = 0.004f;
    p.a = plat::rnd(0, 0.1f);
    p.da = 0.4f;
    p.aSpeed = 0.0025f;
    const int v = plat::rand(100, 150);
    p.rgb = createRGB(v, v, v);
    return enlist(make<TParticle>(x, y, p), orDefault(list));
}

std::shared_ptr<TParticle> spawnSparkle(int x, int y, int delay, const ParticleList& list, float spread, float height)
{
    if (!particlesOn)
        return std::make_shared<TParticle>();
    Preset p;
    p.n = plat::rand(2, 3);
    p.ax = plat::rnd(-0.5f, 0.5f);
    p.ay = plat::rnd(-0.5f, 0.5f);
    p.s = 1;
    p.ds = 2;
    p.sSpeed = 0.01f;
    p.a = 1;
    p.da = 0;
    p.aSpeed = 0.03f;
    p.blend = plat::LIGHTBLEND;
    if (plat::rand(0, 1)) {
        const int r = plat::rand(200, 250);
        const int g = plat::rand(200, 250);
        p.rgb = createRGB(r, g, 0);
    } else {
        p.rgb = createRGB(255, 255, 255);
    }
    p.startTime = plat::millisecs() + delay;
    auto q = make<TParticle>(x, y, p);
    // Replaces the position from make: x scatters to both sides, y only downwards. With x 100,
    // spread 20, y 50 and height 30, x falls in 80 to 120 and y in 50 to 80.
    q->x = static_cast<float>(x) + plat::rnd(-spread, spread);
    q->y = static_cast<float>(y) + plat::rnd(0, height);
    return enlist(q, list);
}

std::shared_ptr<TParticle> spawnPointsPopup(int n, int x, int y, const ParticleList& list, int delay)
{
    if (!particlesOn)
        return std::make_shared<TParticle>();
    Preset p;
    p.n = n;
    p.ay = -0.2f;
    p.s = 1;
    p.ds = 1;
    p.a = 0;
    p.da = 1;
    p.aSpeed = 0.07f;
    p.hold = 300;
    p.startTime = plat::millisecs() + delay;
    return enlist(make<TParticle>(x, y, p), orDefault(list));
}

std::shared_ptr<TParticle> spawnVanishRing(int n, int x, int y, const ParticleList& list)
{
    if (!particlesOn)
        return std::make_shared<TParticle>();
    Preset p;
    p.n = n;
    p.s = 1.5f;
    // The target is not 0, so the ring ends by its alpha, after fading in, holding and fading out,
    // and not by shrinking away.
    p.ds = 0.5f;
    p.sSpeed = 0.005f;
    p.a = 0;
    p.da = 1;
    p.aSpeed = 0.03f;
    p.rSpeed = 8;
    p.startTime = plat::millisecs();
    return enlist(make<TParticle>(x, y, p), orDefault(list));
}

std::shared_ptr<TTextParticle> spawnTextBanner(int n, int x, int y, int delay, float sc)
{
    return banner(n, x, y, delay, sc, 0.03f, 0.01f);
}

std::shared_ptr<TTextParticle> spawnBigBanner(int n, int x, int y, int delay)
{
    return banner(n, x, y, delay, 0.4f, 0.05f, 0.05f);
}

std::shared_ptr<TTextParticle> spawnLongBanner(int n, int x, int y, int delay)
{
    return banner(n, x, y, delay, 0.7f, 0.03f, 0.02f);
}

std::shared_ptr<TParticle> spawnColorDust(int x, int y, const std::shared_ptr<TRGB>& rgb)
{
    if (!particlesOn)
        return std::make_shared<TParticle>();
    // Separate statements fix which random number goes to which axis; as arguments of one call
    // their order would be unspecified.
    const float ax = plat::rnd(-0.5f, 0.5f);
    const float ay = plat::rnd(-0.5f, 0.5f);
    return drifting(2, x, y, 0, ax, ay, rgb, plat::LIGHTBLEND, particles);
}

std::shared_ptr<TParticle> spawnCashStar(int x, int y, const ParticleList& list, int delay)
{
    if (!particlesOn)
        return std::make_shared<TParticle>();
    Preset p;
    p.n = 19;
    p.s = 1;
    p.ds = 1;
    p.a = 0.2f;
    p.da = 1;
    p.aSpeed = 0.04f;
    p.rSpeed = 2;
    p.startTime = plat::millisecs() + delay;
    auto q = make<TCurveParticle>(x, y, p);
    q->x1 = static_cast<float>(x);
    q->y1 = static_cast<float>(y);
    q->x2 = CASH_STAR_TARGET_X;
    q->y2 = CASH_STAR_TARGET_Y;
    // The control point shares the start's x and the target's y, so the star leaves vertically and
    // arrives horizontally. From (100, 300), the point at per 0.5 is (175, 82.5).
    q->mx = static_cast<float>(x);
    q->my = CASH_STAR_TARGET_Y;
    return enlist(q, orDefault(list));
}

std::shared_ptr<TParticle> spawnParticle(int n, int x, int y, int delay, const std::shared_ptr<TRGB>& rgb, int blend,
                                         const ParticleList& list)
{
    if (!particlesOn)
        return std::make_shared<TParticle>();
    const float ax = plat::rnd(-0.5f, 0.5f);
    const float ay = plat::rnd(-0.5f, 0.5f);
    return drifting(n, x, y, delay, ax, ay, rgb, blend, list);
}

std::shared_ptr<TParticle> spawnParticleWithSpeed(int n, int x, int y, int delay, float ax, float ay,
                                                  const std::shared_ptr<TRGB>& rgb, int blend,
                                                  const ParticleList& list)
{
    if (!particlesOn)
        return std::make_shared<TParticle>();
    return drifting(n, x, y, delay, ax, ay, rgb, blend, list);
}

std::shared_ptr<TParticle> spawnChainSpark(int x, int y, int delay)
{
    return thrown(21, x, y, delay);
}

std::shared_ptr<TParticle> spawnPlateShard(int n, int x, int y, int delay)
{
    return thrown(n, x, y, delay);
}

// ---------------------------------------------------------------- lists

void updateParticles(const ParticleList& list)
{
    if (!particlesOn)
        return;
    walkList(orDefault(list), [](TParticle& p) { p.update(); });
}

void drawParticles(const ParticleList& list)
{
    if (!particlesOn)
        return;
    walkList(orDefault(list), [](TParticle& p) { p.draw(); });
    resetDrawState();
}

void updateParticlesAlways(const ParticleList& list)
{
    // A curve particle updated here while particlesOn is 0 still moves, but the dust it spawns is
    // not listed.
    walkList(list ? list : auxParticles, [](TParticle& p) { p.update(); });
}

void loadParticleImages()
{
    TParticle::setup();
}
