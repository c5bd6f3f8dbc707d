// under_check: a full-window opaque picture under a small sprite that moves
// every frame, so each frame is drawn over the last one where it changed. On
// a software GL the renderer keeps a window-sized copy of such a picture and
// copies the changed cells back from it. A picture is written over in place,
// and one is replaced by a new one (whose texture may take the old one's
// name): the copy must follow each time. Run with VELMORA_CHECK_REDRAW=1,
// the renderer reports every partial frame that differs from the whole one.
//   under_check [--window]
#include "check_frame.h"

#include <cstdio>
#include <cstring>

namespace {

// Bands of colour that shift with `variant`, fine enough that a scaled
// picture is filtered everywhere.
plat::TPixmap backdrop(int w, int h, int variant)
{
    plat::TPixmap pm(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t r = static_cast<uint32_t>((x * 3 + variant * 90) % 256);
            const uint32_t g = static_cast<uint32_t>((y * 5 + variant * 70) % 256);
            const uint32_t b = variant == 0 ? 40u : variant == 1 ? 140u : 230u;
            pm.write(x, y, 0xFF000000u | r << 16 | g << 8 | b);
        }
    return pm;
}

void drawFrame(const plat::Image& back, const plat::Image& sprite, int frame)
{
    plat::cls();
    plat::setBlend(plat::SOLIDBLEND);
    plat::drawImageRect(back, 0, 0, 800, 600);
    plat::setBlend(plat::ALPHABLEND);
    plat::drawImage(sprite, 40.f + 13.f * static_cast<float>(frame % 50), 300.f);
    plat::flip();
}

} // namespace

int main(int argc, char** argv)
{
    const bool window = argc > 1 && std::strcmp(argv[1], "--window") == 0;
    if (!checks::openWindow("under_check", window))
        return 1;
    plat::TPixmap dot(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            dot.write(x, y, 0xC0FFFFFFu);
    const plat::Image sprite = plat::loadImageFromPixmap(dot, plat::FILTEREDIMAGE);
    // A picture of its own, then a small one stretched over the window: a
    // small picture shares its texture with others, and is written over in
    // place there.
    plat::Image back = plat::loadImageFromPixmap(backdrop(800, 600, 0), plat::FILTEREDIMAGE);
    const plat::Image small = plat::loadImageFromPixmap(backdrop(40, 30, 0), plat::FILTEREDIMAGE);
    int frame = 0;
    const auto frames = [&](const plat::Image& img) {
        for (int i = 0; i < 10; ++i)
            drawFrame(img, sprite, frame++);
    };
    frames(back);
    frames(small);
    plat::unlockImage(small, backdrop(40, 30, 1));
    frames(small);
    back.reset();
    back = plat::loadImageFromPixmap(backdrop(800, 600, 2), plat::FILTEREDIMAGE);
    frames(back);
    // Ends as the game does, so a sanitizer build checks for leaks while the GL driver is loaded.
    plat::endProgram(0);
}
