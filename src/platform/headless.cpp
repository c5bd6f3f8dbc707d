// The headless backend's frame: no window, the draws of a frame recorded for
// tests, and flip() moving the fake clock on and calling the test's hook.
#include "platform/gfx_local.h"
#include "platform/platform_local.h"

namespace plat {

namespace {

std::vector<headless::DrawCall> drawCalls;
long long flips = 0;
void (*flipHook)() = nullptr;

} // namespace

namespace detail {

void headlessRecord(headless::DrawCall::Kind kind, const TImage* img, int frame, float x, float y, float w,
                    float h, const String& text)
{
    const auto& st = state();
    drawCalls.push_back({kind, img, frame, x, y, w, h, st.r, st.g, st.b, st.alpha, st.blend, st.scaleX, st.scaleY,
                         st.rotation, text});
}

void headlessCls()
{
    drawCalls.clear();
}

void headlessFlip()
{
    ++flips;
    detail::advanceFakeClockForFlip();
    if (flipHook)
        flipHook();
}

} // namespace detail

namespace headless {

long long flipCount()
{
    return flips;
}

const std::vector<DrawCall>& drawLog()
{
    return drawCalls;
}

void clearDrawLog()
{
    drawCalls.clear();
}

void onFlip(void (*hook)())
{
    flipHook = hook;
}

} // namespace headless

} // namespace plat
