// ink_check: pictures with clear margins drawn blended every way the game
// draws them (alpha and light blending, faded, tinted, scaled, mirrored,
// turned, stretched, a part of a frame, frames of a strip with their ink in
// different places, a frame with none, mipmapped ones magnified and
// minified) over a patterned background, and the frame saved. The renderer
// draws such a quad only as far as the frame's ink; run again with
// VELMORA_WHOLE_QUADS=1 it draws the whole quad, and the two pictures must
// match.
//   ink_check OUT.png
#include "check_frame.h"

#include <algorithm>
#include <cstdio>

namespace {

// Stripes and a gradient inside the margins; the ink's outermost rows and
// columns faint but not clear, so a box cut a texel short shows.
plat::TPixmap framed(int w, int h, int left, int top, int right, int bottom, uint32_t rgb)
{
    plat::TPixmap pm(w, h);
    for (int y = top; y < h - bottom; ++y)
        for (int x = left; x < w - right; ++x) {
            const bool edge = x == left || y == top || x == w - right - 1 || y == h - bottom - 1;
            const uint32_t a = edge ? 60u : 120u + static_cast<uint32_t>(135 * (x - left) / std::max(1, w - left - right));
            const uint32_t c = ((x + y) / 3) % 2 ? rgb : 0xFFFFFFu;
            pm.write(x, y, a << 24 | c);
        }
    return pm;
}

// Three frames side by side: ink at the top left, at the bottom right, none.
plat::TPixmap strip()
{
    plat::TPixmap pm(72, 24);
    const plat::TPixmap a = framed(24, 24, 1, 2, 9, 11, 0xE04020u), b = framed(24, 24, 12, 10, 0, 0, 0x20A0E0u);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            pm.write(x, y, a.read(x, y));
            pm.write(24 + x, y, b.read(x, y));
        }
    return pm;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: ink_check OUT.png\n");
        return 2;
    }
    if (!checks::openWindow("ink_check", false))
        return 1;
    const int mip = plat::FILTEREDIMAGE | plat::MIPMAPPEDIMAGE;
    const plat::Image plain = plat::loadImageFromPixmap(framed(40, 30, 6, 9, 2, 0, 0x30C060u), plat::FILTEREDIMAGE);
    const plat::Image nearest = plat::loadImageFromPixmap(framed(20, 20, 3, 3, 5, 1, 0xC040C0u), 0);
    const plat::Image mipmapped = plat::loadImageFromPixmap(framed(32, 32, 7, 4, 7, 4, 0xE0C030u), mip);
    const plat::Image frames = plat::loadAnimImageFromPixmap(strip(), 24, 24, 0, 3, plat::FILTEREDIMAGE);
    plat::midHandleImage(mipmapped);
    for (int frame = 0; frame < 3; ++frame) {
        checks::drawBars(16);
        int n = 0;
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 8; ++col, ++n) {
                const float x = 20.f + 97.f * static_cast<float>(col) + 0.3f * static_cast<float>(row);
                const float y = 20.f + 95.f * static_cast<float>(row) + 0.45f * static_cast<float>(col);
                plat::setBlend(n % 2 ? plat::LIGHTBLEND : plat::ALPHABLEND);
                plat::setAlpha(n % 3 ? 1.f : 0.5f);
                plat::setColor(255, n % 4 ? 255 : 128, 255);
                const float s = 0.7f + 0.25f * static_cast<float>(col % 4);
                // mirrored now and then: the ink's box turns with the picture
                plat::setScale(col % 4 == 1 ? -s : s, row % 2 ? s : 1.3f);
                plat::setRotation(n % 7 == 3 ? 30.f : 0.f);
                switch (row) {
                case 0: plat::drawImage(plain, x, y); break;
                case 1: plat::drawImageRect(plain, x, y, 70.f, 45.f); break;
                case 2: plat::drawSubImageRect(plain, x, y, 30.f, 30.f, 4.f + col, 5.f, 30.f, 24.f); break;
                case 3: plat::drawImage(frames, x, y, col % 3); break;
                case 4: plat::drawImage(nearest, x, y); break;
                default:
                    plat::setScale(0.4f + 0.3f * static_cast<float>(col), 0.4f + 0.3f * static_cast<float>(col));
                    plat::drawImage(mipmapped, x + 30.f, y + 30.f);
                    break;
                }
            }
        plat::flip();
    }
    return checks::saveFrameAndEnd("ink_check", argv[1]);
}
