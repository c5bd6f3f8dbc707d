// Frames drawn from inside loads: between two files read for a load, when a
// frame is due, the step draws the next one. It keeps a drawing state of its
// own, so neither its frames nor the loads see the other's colour, blend,
// scale or viewport.
#include "platform/gfx_local.h"
#include "platform/platform_local.h"

#include <atomic>
#include <thread>
#include <utility>

namespace plat {

namespace {

struct LoadingFrames {
    // The thread that set a step; no thread while none is set. Other threads
    // look only at this.
    std::atomic<std::thread::id> owner;
    std::function<void()> step;
    detail::DrawState state;
    bool running = false;
};

LoadingFrames& frames()
{
    static LoadingFrames f;
    return f;
}

} // namespace

void setLoadingFrames(std::function<void()> step)
{
    auto& f = frames();
    f.owner = step ? std::this_thread::get_id() : std::thread::id();
    f.step = std::move(step);
    f.state = detail::state();
}

bool loadingFrame()
{
    auto& f = frames();
    if (!f.step || f.running)
        return false;
    f.running = true;
    const detail::DrawState loader = std::exchange(detail::state(), f.state);
    // The step may end the frames: it runs from a copy.
    const auto step = f.step;
    step();
    f.state = std::exchange(detail::state(), loader);
    f.running = false;
    return true;
}

namespace detail {

void loadingFrameIfDue()
{
    // Only the thread that draws may draw.
    if (frames().owner.load() != std::this_thread::get_id() || headlessBackend() || !gl::frameDue())
        return;
    loadingFrame();
}

} // namespace detail

} // namespace plat
