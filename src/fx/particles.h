// Short-lived sprite effects: the particle classes, the particle image table,
// the spawners with their fixed presets and the per-frame walk over particle
// lists. A particle removes itself from its own list, in constant time: it
// keeps its place in the list. The walks tolerate that. A null list argument
// means the default list `particles`.
#pragma once

#include "platform/platform.h"

#include <array>
#include <functional>
#include <list>
#include <memory>

struct TRGB;
class TParticle;

// clear() first tells its particles that they are in no list, so none of
// them is left holding a place that is gone.
class TParticleList : public std::list<std::shared_ptr<TParticle>> {
public:
    void clear();
};
using ParticleList = std::shared_ptr<TParticleList>;

class TParticle {
public:
    float a = 0;      // alpha 0..1
    float da = 0;     // alpha target
    float aSpeed = 0; // alpha step per frame
    float s = 0;      // scale
    float ds = 0;     // scale target
    float sSpeed = 0; // scale step per frame
    float sx = 0;     // extra scale factors of text banners
    float sy = 0;
    float x = 0;
    float y = 0;
    float ax = 0; // velocity in pixels per frame
    float ay = 0;
    float r = 0; // rotation in degrees
    float rSpeed = 0;
    int n = 0; // slot in particleImages
    std::shared_ptr<TRGB> rgb; // null draws white
    int opoznienie = 0;        // clock ms before which the alpha holds still
    int b = plat::ALPHABLEND;
    int fadeInAndOut = 1;
    float afSpeed = 0; // fade-out step after the hold; 0 keeps aSpeed
    int startTime = 0; // clock ms before which the particle waits unseen
    std::weak_ptr<TParticleList> list; // set together with `place`, by the spawners
    int opoznienieFadeInAndOut = 800; // length of the hold in ms
    TParticleList::iterator place;    // where it stands in `list`

    virtual ~TParticle() = default;

    // Loads the particle image table (slots 0..39, some stay empty).
    static void setup();
    virtual void update();
    virtual void draw();
    // Removes the particle from its list; harmless when it is in none.
    virtual void destroy();

protected:
    // Steps of update shared by the subclasses.
    void stepAlpha(int now);
    void stepScale();
    void clampAlphaAndScale();
    bool finished() const;
    void move();
    void drawScaled(float scaleX, float scaleY);
};

// Thrown upwards and pulled back by ayAd every update.
class TParParticle : public TParticle {
public:
    float ayAd = 0;
    void update() override;
};

// Banner over the board: fades in with a wobble, then fades out.
class TTextParticle : public TParticle {
public:
    String state = u"START";
    float per = 0;
    float sc = 0; // wobble strength
    float perSpeed = 0.01f;

    TTextParticle();
    void update() override;
    void draw() override;
    virtual void _updateStandardData();
    virtual void _updateStart();
    virtual void _updateNext();
};

// Moves along a quadratic curve from (x1, y1) to (x2, y2) over (mx, my),
// leaving dust; travels from creation on, startTime only delays its drawing.
class TCurveParticle : public TParticle {
public:
    float per = 0;
    float x1 = 0, y1 = 0;
    float x2 = 0, y2 = 0;
    float mx = 0, my = 0;

    void update() override;
    virtual void gene();
};

class TEmitter {
public:
    virtual ~TEmitter() = default;
    virtual void update() {}
};

// The glow behind special tiles.
struct Poswiata {
    static void setup();
    static void draw(float x, float y, float rot, float alpha);
};

extern ParticleList particles;    // the default list
extern ParticleList auxParticles; // the default list of updateParticlesAlways
extern int particlesOn;           // 0 freezes and hides every list
extern std::array<plat::Image, 50> particleImages;
extern std::array<plat::Image, 2> glowImages;

// The level screen's own banner and chain lists, from the board above; the
// game layer fills these in at start-up. An empty link or a null list means
// the default list.
struct ParticleLinks {
    std::function<ParticleList()> levelTextParticles;
    std::function<ParticleList()> levelChainParticles;
};
extern ParticleLinks particleLinks;

// Spawners: each returns the new particle. While particlesOn is 0 they return a
// default particle that is in no list, so callers may still set fields on it.
std::shared_ptr<TParticle> spawnStarBurst(int x, int y, const ParticleList& list = nullptr);
std::shared_ptr<TParticle> spawnSmoke(int x, int y, const ParticleList& list = nullptr);
std::shared_ptr<TParticle> spawnSparkle(int x, int y, int delay, const ParticleList& list, float spread,
                                        float height);
std::shared_ptr<TParticle> spawnPointsPopup(int n, int x, int y, const ParticleList& list, int delay);
std::shared_ptr<TParticle> spawnVanishRing(int n, int x, int y, const ParticleList& list = nullptr);
// Banners go to the level screen's textParticles (the default list when there is no level screen).
std::shared_ptr<TTextParticle> spawnTextBanner(int n, int x, int y, int delay, float sc);
std::shared_ptr<TTextParticle> spawnBigBanner(int n, int x, int y, int delay);
std::shared_ptr<TTextParticle> spawnLongBanner(int n, int x, int y, int delay);
// Always into the default list.
std::shared_ptr<TParticle> spawnColorDust(int x, int y, const std::shared_ptr<TRGB>& rgb);
// Flies to the score counter at (400, 10).
std::shared_ptr<TParticle> spawnCashStar(int x, int y, const ParticleList& list, int delay);
std::shared_ptr<TParticle> spawnParticle(int n, int x, int y, int delay, const std::shared_ptr<TRGB>& rgb,
                                         int blend, const ParticleList& list);
std::shared_ptr<TParticle> spawnParticleWithSpeed(int n, int x, int y, int delay, float ax, float ay,
                                                  const std::shared_ptr<TRGB>& rgb, int blend,
                                                  const ParticleList& list);
// Into the level screen's chainParticles (the default list when it has none).
std::shared_ptr<TParticle> spawnChainSpark(int x, int y, int delay);
std::shared_ptr<TParticle> spawnPlateShard(int n, int x, int y, int delay);

// Front to back; nothing while particlesOn is 0.
void updateParticles(const ParticleList& list = nullptr);
// Front to back, then white, alpha 1, alpha blend, rotation 0, scale 1; nothing
// (not even the reset) while particlesOn is 0.
void drawParticles(const ParticleList& list = nullptr);
// Whatever particlesOn says; a null list means auxParticles.
void updateParticlesAlways(const ParticleList& list = nullptr);
void loadParticleImages();
