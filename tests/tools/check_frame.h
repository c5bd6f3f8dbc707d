// What the programs checking frames on the real backend share: the window, a
// background of coloured bars that blended pictures show against, and the
// saved grab.
#pragma once

#include "platform/platform.h"

#include <cstdio>

namespace checks {

// Full screen, or an 800x600 window; false (and why) when there is none.
inline bool openWindow(const char* tool, bool window)
{
    plat::init(plat::Backend::Real);
    if (plat::openGraphics(800, 600, window ? 0 : 32, 60))
        return true;
    std::fprintf(stderr, "%s: no window\n", tool);
    return false;
}

// Clears the frame to `count` upright bars of different colours, and leaves
// the drawing state as it starts.
inline void drawBars(int count)
{
    plat::setClsColor(20, 30, 50);
    plat::cls();
    plat::setRotation(0);
    plat::setScale(1, 1);
    plat::setAlpha(1);
    plat::setBlend(plat::SOLIDBLEND);
    const float w = 800.f / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        plat::setColor(40 + 200 * i / count, 120 - 80 * i / count, 90 + 15 * (i % 3));
        plat::drawRect(static_cast<float>(i) * w, 0, w, 600);
    }
    plat::setColor(255, 255, 255);
}

// Saves the frame shown and ends the program as the game does, so a
// sanitizer build checks for leaks while the GL driver is loaded.
inline int saveFrameAndEnd(const char* tool, const char* path)
{
    const plat::Pixmap shot = plat::grabPixmap(0, 0, 800, 600);
    if (!shot || !plat::savePixmapPNG(*shot, fromUtf8(path))) {
        std::fprintf(stderr, "%s: cannot save %s\n", tool, path);
        return 1;
    }
    plat::endProgram(0);
}

} // namespace checks
