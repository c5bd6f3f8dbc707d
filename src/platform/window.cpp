// The backend seam and the window calls: each forwards to the real backend
// (SDL2 + OpenGL) or to the headless one.
#include "platform/gfx_local.h"
#include "platform/platform_local.h"

#include <malloc.h>

namespace plat {

namespace {

// Headless until init runs, so earlier calls stay away from SDL and GL. shutdown leaves the value,
// so backend() still reports the last choice.
Backend currentBackend = Backend::Headless;
bool initialised = false;
// Kept so that a title set before the window exists can be applied by openGraphics.
String windowTitle;

} // namespace

namespace detail {

Screen& screen()
{
    static Screen s;
    return s;
}

bool headlessBackend()
{
    return currentBackend == Backend::Headless;
}

} // namespace detail

void init(Backend backend)
{
    // A repeated call is ignored even if it names another backend, until shutdown clears the flag.
    if (initialised)
        return;
    initialised = true;
    currentBackend = backend;
    // A fixed threshold: the heap's own rises to the largest block freed, so
    // pictures decoded and freed at load would land in the heap and keep its
    // pages resident after they are gone.
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    detail::systemInit(backend);
    detail::audioInit(backend);
}

void sceneBegins()
{
    if (!detail::headlessBackend())
        detail::gl::sceneBegins();
}

Backend backend()
{
    return currentBackend;
}

void shutdown()
{
    if (!initialised)
        return;
    detail::audioShutdown();
    if (!detail::headlessBackend())
        detail::gl::closeWindow();
    detail::screen().open = false;
    initialised = false;
}

bool openGraphics(int w, int h, int depth, int hz)
{
    if (w <= 0 || h <= 0)
        return false;
    auto& scr = detail::screen();
    if (!detail::headlessBackend()) {
        // Depth only picks the mode here: 0 is windowed, anything else full screen. openWindow
        // divides by hz, so zero or less becomes 60. On failure the screen record keeps its old
        // values.
        if (!detail::gl::openWindow(w, h, depth != 0, hz > 0 ? hz : 60))
            return false;
        detail::gl::uploadWaitingImages();
        detail::gl::setTitle(windowTitle);
    }
    scr.open = true;
    scr.width = w;
    scr.height = h;
    scr.depth = depth;
    scr.hz = hz > 0 ? hz : 60;
    setViewport(0, 0, w, h);
    return true;
}

bool graphicsOpen()
{
    return detail::screen().open;
}

int graphicsWidth()
{
    // The stored width outlives shutdown, so the open flag decides.
    return detail::screen().open ? detail::screen().width : 0;
}

int graphicsHeight()
{
    return detail::screen().open ? detail::screen().height : 0;
}

void setWindowTitle(const String& title)
{
    windowTitle = title;
    if (!detail::headlessBackend() && detail::screen().open)
        detail::gl::setTitle(title);
}

void cls()
{
    if (detail::headlessBackend())
        detail::headlessCls();
    else if (detail::screen().open)
        detail::gl::cls();
}

namespace {

void flipFrame(bool paced)
{
    detail::inputNewFrame();
    if (detail::headlessBackend()) {
        detail::headlessFlip();
        return;
    }
    if (detail::screen().open) {
        detail::gl::flip(paced);
        detail::gl::uploadAfterFrame();
    }
    // Moves time only if clockFollowsFlips has switched this backend to the fake clock. At the
    // default 60 flips a second, the first three steps are 16, 17 and 17 ms, 50 in all.
    detail::advanceFakeClockForFlip();
    detail::gl::pollEvents();
}

} // namespace

void flip()
{
    flipFrame(true);
}

void flipAtOnce()
{
    // Skips only the sleep in gl::flip; the buffer swap may still wait for vsync.
    flipFrame(false);
}

void setClsColor(int r, int g, int b)
{
    auto& st = detail::state();
    st.clsR = r;
    st.clsG = g;
    st.clsB = b;
}

void pollSystem()
{
    if (!detail::headlessBackend())
        detail::gl::pollEvents();
}

void moveMouse(int x, int y)
{
    // Stored before the warp, so a read sees the new place without waiting for SDL's motion event.
    auto& in = detail::input();
    in.mouseX = x;
    in.mouseY = y;
    if (!detail::headlessBackend() && detail::screen().open)
        detail::gl::warpMouse(x, y);
}

void showPointer()
{
    // Remembered as well as applied, because openWindow reads it when it creates the window.
    detail::input().pointerVisible = true;
    if (!detail::headlessBackend())
        detail::gl::showPointer(true);
}

void hidePointer()
{
    detail::input().pointerVisible = false;
    if (!detail::headlessBackend())
        detail::gl::showPointer(false);
}

} // namespace plat

namespace plat {

Pixmap grabPixmap(int x, int y, int w, int h)
{
    // The limit is on area, so 32768 by 8192 passes. Widening first matters: 65536 by 65536 would
    // not fit in an int.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > 16384LL * 16384LL)
        return nullptr;
    if (detail::headlessBackend() || !detail::screen().open)
        return std::make_shared<TPixmap>(w, h);
    return detail::gl::grab(x, y, w, h);
}

} // namespace plat
