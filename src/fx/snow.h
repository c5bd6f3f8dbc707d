// Falling snow in depth: flakes deeper than 40 are the back layer, the rest the
// front one. A flake removes itself from snowFlakes at its end line, in
// constant time: it keeps its place in the list.
#pragma once

#include "platform/platform.h"

#include <array>
#include <list>
#include <memory>

class TSnow;

// Flakes live in snowFlakes alone. clear() and the destructor first tell
// their flakes that they are in no list, so none is left holding a place
// that is gone.
class TSnowList : public std::list<std::shared_ptr<TSnow>> {
public:
    TSnowList() = default;
    TSnowList(const TSnowList&) = delete;
    TSnowList& operator=(const TSnowList&) = delete;
    ~TSnowList();
    void clear();
};
using SnowList = std::shared_ptr<TSnowList>;

class TSnow {
public:
    int n = 1; // slot in snowImages
    float x = 0, y = 0;
    float xX = 0; // base x of the sway
    float a = 0;
    float koniec = 0; // y at which the flake ends
    float z = 25;     // depth, 25 near to 130 far
    float sx = 0, sy = 0;
    float lax = 0;  // sway strength
    float sinP = 0; // sway phase in degrees
    float rSpeed = 0;
    float rot = 0;
    // Where it stands in snowFlakes. Kept this small on purpose: a flake
    // that took a larger block left the heap a few MB more fragmented.
    bool listed = false;
    TSnowList::iterator place;

    TSnow();
    virtual ~TSnow() = default;
    virtual void update();
    virtual void draw();
    virtual void destroy();
};

constexpr float SNOW_BACK_DEPTH = 40; // flakes deeper than this are drawn behind

extern SnowList snowFlakes;
extern std::array<plat::Image, 3> snowImages;

// z is clamped into 25..130; the flake is appended to snowFlakes.
std::shared_ptr<TSnow> createSnowFlake(int x, int y, int z, int koniec);
// A null list means snowFlakes.
void updateSnow(const SnowList& list = nullptr);
// Each draw resets rotation 0, alpha 1, alpha blend, scale 1 and white.
void drawSnow(const SnowList& list = nullptr);
void drawSnowBack(const SnowList& list = nullptr);
void drawSnowFront(const SnowList& list = nullptr);
void loadSnowImages();
