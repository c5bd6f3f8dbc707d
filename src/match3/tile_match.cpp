#include "match3/tile_match.h"

namespace {

constexpr int HINT_DELAY_MS = 5000;
constexpr int HINT_SHOWN_MS = 15000;

} // namespace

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
