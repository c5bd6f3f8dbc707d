// The real backend's window and renderer. This first version opens no
// window, so the real backend runs like the headless one without recording.
#include "platform/gfx_local.h"

namespace plat::detail::gl {

bool openWindow(int, int, bool, int)
{
    return false;
}

void closeWindow() {}
void setTitle(const String&) {}
void cls() {}
void flip() {}
void pollEvents() {}
void warpMouse(int, int) {}
void showPointer(bool) {}
void prepareImage(TImage&) {}
void prepareFontPage(FontPage&) {}
void releaseTexture(unsigned) {}
void submit(unsigned, int, int, const Vertex*, int) {}

Pixmap grab(int, int, int w, int h)
{
    return std::make_shared<TPixmap>(w, h);
}

bool windowOpen()
{
    return false;
}

} // namespace plat::detail::gl
