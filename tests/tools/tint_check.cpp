// tint_check: one picture drawn in opaque white, tinted, faded and white
// again, side by side in one frame. A draw in opaque white goes through a
// program that skips the colour, so a tinted draw sent there, or a white one
// sent to a batch of tinted ones, shows in a grab of the frame. A dot moves,
// so frames are drawn over the last one where they changed: run with
// VELMORA_CHECK_REDRAW=1, the renderer reports any that differ from the whole.
//   tint_check [--window]
#include "check_frame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Case {
    const char* what;
    int r, g, b;
    float alpha;
    uint32_t want; // over black
};

// A mid grey, so a tint and a fade both move every channel they touch.
constexpr uint32_t kGrey = 0x808080u;
constexpr Case kCases[] = {
    {"white", 255, 255, 255, 1.f, kGrey},
    {"red", 255, 0, 0, 1.f, 0x800000u},
    {"half alpha", 255, 255, 255, 0.5f, 0x404040u},
    {"white after a tint", 255, 255, 255, 1.f, kGrey},
    {"blue", 0, 0, 255, 1.f, 0x000080u},
};

bool near(uint32_t got, uint32_t want)
{
    for (int sh = 0; sh < 24; sh += 8)
        if (std::abs(static_cast<int>((got >> sh) & 255) - static_cast<int>((want >> sh) & 255)) > 3)
            return false;
    return true;
}

void drawFrame(const plat::Image& square, const plat::Image& dot, int frame)
{
    plat::setClsColor(0, 0, 0);
    plat::cls();
    plat::setBlend(plat::ALPHABLEND);
    float x = 40.f;
    for (const Case& c : kCases) {
        plat::setColor(c.r, c.g, c.b);
        plat::setAlpha(c.alpha);
        plat::drawImage(square, x, 200.f);
        x += 140.f;
    }
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    plat::drawImage(dot, 40.f + 7.f * static_cast<float>(frame), 400.f);
}

// The middle of each square, in picture pixels.
int check(const plat::TPixmap& pm, const char* where)
{
    int bad = 0;
    float x = 40.f;
    for (const Case& c : kCases) {
        const uint32_t got = pm.read(static_cast<int>(x) + 50, 250) & 0xFFFFFFu;
        if (!near(got, c.want)) {
            std::fprintf(stderr, "tint_check: %s, %s: %06x, not %06x\n", where, c.what, got, c.want);
            ++bad;
        }
        x += 140.f;
    }
    return bad;
}

} // namespace

int main(int argc, char** argv)
{
    const bool window = argc > 1 && std::strcmp(argv[1], "--window") == 0;
    if (!checks::openWindow("tint_check", window))
        return 1;
    const plat::Image square =
        plat::loadImageFromPixmap(plat::TPixmap(100, 100, 0xFF000000u | kGrey), plat::FILTEREDIMAGE);
    const plat::Image dot = plat::loadImageFromPixmap(plat::TPixmap(16, 16, 0xFFFFFFFFu), plat::FILTEREDIMAGE);
    int bad = 0;
    for (int frame = 0; frame < 12; ++frame) {
        drawFrame(square, dot, frame);
        if (frame == 11) {
            const plat::Pixmap shot = plat::grabPixmap(0, 0, 800, 600);
            bad += shot ? check(*shot, "grab") : 1;
        }
        plat::flip();
    }
    std::printf("tint_check: %d wrong\n", bad);
    plat::endProgram(bad == 0 ? 0 : 1);
}
