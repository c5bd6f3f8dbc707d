// Draws one picture of every kind of draw, windowed and then full screen, and
// holds each for a few seconds so a screenshot can be taken.
//   gfx_demo [seconds per mode] [font.ttf]
#include "platform/platform.h"

#include <cstdlib>

namespace {

// Each 16x16 frame covers two 8-pixel squares each way, so all four frames show the same pattern.
// At (0, 0) the sum is even and the pixel black, at (8, 0) it is odd and red.
plat::Image checker()
{
    plat::TPixmap pm(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pm.write(x, y, ((x / 8 + y / 8) % 2) ? 0xFFE02020u : 0xFF000000u); // black masks out
    return plat::loadAnimImageFromPixmap(pm, 16, 16, 0, 4, plat::MASKEDIMAGE);
}

// The midpoint handle makes the draw position the disc's centre, so drawScene can turn it in
// place.
plat::Image disc()
{
    plat::TPixmap pm(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int d2 = (x - 32) * (x - 32) + (y - 32) * (y - 32);
            // Alpha falls with the squared distance: 255 at the centre, 128 at d2 = 450, 1 at d2 =
            // 899, and 0 from radius 30 outwards.
            const unsigned a = d2 < 900 ? 255u - static_cast<unsigned>(d2 * 255 / 900) : 0u;
            pm.write(x, y, (a << 24) | 0x40A0FFu);
        }
    auto img = plat::loadImageFromPixmap(pm, plat::FILTEREDIMAGE);
    plat::midHandleImage(img);
    return img;
}

// Draw settings stay in force until changed, so each step puts back what it altered, and the
// opening calls do not rely on what the last frame left.
void drawScene(const plat::Image& squares, const plat::Image& glow, const plat::ImageFont& font, int frame)
{
    plat::setClsColor(30, 40, 70);
    plat::cls();
    plat::setBlend(plat::ALPHABLEND);
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    for (int f = 0; f < 4; ++f)
        plat::drawImage(squares, 20.f + f * 24, 20.f, f);
    plat::setScale(3.f, 3.f);
    plat::drawImage(squares, 140.f, 20.f, 0);
    plat::setScale(1.f, 1.f);
    plat::setRotation(static_cast<float>(frame % 360));
    plat::drawImage(glow, 300.f, 60.f);
    plat::setRotation(0.f);
    plat::setBlend(plat::LIGHTBLEND);
    // The discs have radius 30 but sit 20 pixels apart, so neighbours overlap and the blend shows
    // where they cross.
    for (int i = 0; i < 5; ++i)
        plat::drawImage(glow, 380.f + i * 20, 60.f);
    plat::setBlend(plat::ALPHABLEND);
    plat::setColor(255, 200, 0);
    plat::drawRect(20.f, 120.f, 100.f, 40.f);
    plat::setAlpha(0.5f);
    plat::setColor(0, 255, 0);
    plat::drawRect(60.f, 140.f, 100.f, 40.f);
    plat::setAlpha(1.f);
    plat::setColor(255, 255, 255);
    plat::drawLine(200.f, 120.f, 300.f, 180.f);
    plat::drawLine(200.f, 180.f, 200.f, 120.f);
    plat::drawOval(320.f, 120.f, 80.f, 50.f);
    for (int i = 0; i < 50; ++i)
        plat::plotPixel(420.f + i * 2, 150.f);
    plat::setColor(255, 128, 128);
    plat::setBlend(plat::SHADEBLEND);
    plat::drawRect(0.f, 200.f, 800.f, 30.f);
    plat::setBlend(plat::ALPHABLEND);
    plat::setColor(255, 255, 255);
    // With a TrueType font given, the previous frame left it selected, so the built-in one must be
    // chosen again here.
    plat::setImageFont(nullptr);
    plat::drawText(u"Built-in font: The Velmora 0123456789 !?", 20.f, 260.f);
    if (font) {
        plat::setImageFont(font);
        plat::drawText(u"TrueType: Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144", 20.f, 290.f);
        plat::setColor(255, 220, 120);
        plat::setScale(1.5f, 1.5f);
        plat::drawText(u"centred and scaled", 400.f, 380.f, true, true);
        plat::setScale(1.f, 1.f);
        plat::setRotation(-10.f);
        plat::drawText(u"rotated text", 560.f, 470.f);
        plat::setRotation(0.f);
        plat::setColor(255, 255, 255);
    }
    plat::setViewport(600, 500, 150, 60);
    plat::tileImage(squares, 0.f, 0.f, 1);
    // Without the full viewport back, the border lines below would be clipped to the small
    // rectangle.
    plat::setViewport(0, 0, 800, 600);
    plat::setColor(255, 0, 0);
    // The border runs along the outermost pixels, 0 to 799 and 0 to 599, so a line that is off by
    // one shows up as a missing edge.
    plat::drawLine(0.f, 0.f, 799.f, 0.f);
    plat::drawLine(799.f, 0.f, 799.f, 599.f);
    plat::drawLine(799.f, 599.f, 0.f, 599.f);
    plat::drawLine(0.f, 599.f, 0.f, 0.f);
    plat::setColor(255, 255, 0);
    // Starting 2 pixels before the mouse centres the 5-pixel square on it: at x = 400 it covers
    // 398 to 402.
    plat::drawRect(static_cast<float>(plat::mouseX()) - 2, static_cast<float>(plat::mouseY()) - 2, 5.f, 5.f);
    plat::setColor(255, 255, 255);
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 3;
    plat::init(plat::Backend::Real);
    // Loaded before the window exists, as the game does.
    auto squares = checker();
    auto glow = disc();
    plat::ImageFont font = argc > 2 ? plat::loadImageFont(fromUtf8(argv[2]), 20) : nullptr;
    plat::setWindowTitle(u"The Velmora");
    // Depth 0 is the window and 32 the full screen. The images and font are loaded once, so the
    // later passes also show whether they survive a mode change.
    for (int depth : {0, 32, 0}) {
        if (!plat::openGraphics(800, 600, depth))
            return 1;
        plat::moveMouse(400, 300);
        // Time is counted in frames, 3 seconds being 180, so the hold is right only at 60 flips a
        // second. Escape ends just the current mode.
        for (int f = 0; f < seconds * 60 && !plat::appTerminate(); ++f) {
            drawScene(squares, glow, font, f);
            plat::flip();
            if (plat::keyHit(plat::key::Escape))
                break;
        }
        // A third argument is the prefix of the screenshot names. Both windowed passes use the
        // same name.
        if (argc > 3) {
            auto shot = plat::grabPixmap(0, 0, 800, 600);
            plat::savePixmapPNG(*shot, fromUtf8(argv[3]) + (depth ? u"-full.png" : u"-window.png"));
        }
    }
    plat::shutdown();
    return 0;
}
