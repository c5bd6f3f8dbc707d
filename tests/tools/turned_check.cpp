// turned_check: draws small mipmapped pictures turned (every angle, sizes from
// minified to magnified, alpha and light blending, half and full alpha) over a
// patterned background, and saves the frame. On a software GL the renderer
// draws such a sprite as the upright rectangle round it with its texels
// turned; run again with VELMORA_TURNED_AS_QUADS=1, it draws the turned quad
// itself, and the two pictures must match.
//   turned_check OUT.png [--window]
#include "check_frame.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// An arrow with a fin on a soft disc: which way it points shows a turn gone
// wrong. With a solid bar along its left edge, the picture's edge is not
// clear: drawn as the rectangle round it, the bar would reach a texel further.
plat::TPixmap arrow(int w, int h, uint32_t rgb, bool withBar)
{
    plat::TPixmap pm(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy) * 2.f;
            const float disc = std::fmax(0.f, 1.f - r);
            const bool shaft = std::fabs(dy) < 0.08f && dx > -0.35f && dx < 0.2f;
            const bool head = dx >= 0.2f && dx < 0.42f && std::fabs(dy) < (0.42f - dx);
            // a fin on one side only, so a mirrored picture shows too
            const bool fin = dx > -0.3f && dx < -0.1f && dy > -0.25f && dy < -0.08f;
            const bool bar = withBar && x < 2 && y > h / 4 && y < h - h / 4;
            const bool solid = shaft || head || fin || bar;
            const auto a = static_cast<uint32_t>(255.f * (solid ? 1.f : 0.6f * disc));
            pm.write(x, y, a << 24 | (bar ? 0x40E060u : solid ? 0xFFFFFFu : rgb));
        }
    return pm;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: turned_check OUT.png [--window]\n");
        return 2;
    }
    const bool window = argc > 2 && std::strcmp(argv[2], "--window") == 0;
    if (!checks::openWindow("turned_check", window))
        return 1;
    const int flags = plat::FILTEREDIMAGE | plat::MIPMAPPEDIMAGE;
    const plat::Image pictures[2] = {plat::loadImageFromPixmap(arrow(32, 32, 0x3060E0, false), flags),
                                     plat::loadImageFromPixmap(arrow(20, 24, 0xE04020, true), flags)};
    for (const plat::Image& img : pictures)
        plat::midHandleImage(img);
    for (int frame = 0; frame < 3; ++frame) {
        checks::drawBars(8);
        int n = 0;
        for (int row = 0; row < 12; ++row)
            for (int col = 0; col < 16; ++col, ++n) {
                const float scale = 0.15f + 0.12f * static_cast<float>(row);
                plat::setBlend(n % 2 ? plat::LIGHTBLEND : plat::ALPHABLEND);
                plat::setAlpha(n % 3 ? 1.f : 0.5f);
                plat::setColor(255, 255, n % 5 ? 255 : 128);
                plat::setScale(scale, scale);
                plat::setRotation(static_cast<float>(col) * 22.5f + 7.f);
                plat::drawImage(pictures[n % 2], 25.f + 50.f * static_cast<float>(col),
                                25.f + 50.f * static_cast<float>(row));
            }
        plat::flip();
    }
    return checks::saveFrameAndEnd("turned_check", argv[1]);
}
