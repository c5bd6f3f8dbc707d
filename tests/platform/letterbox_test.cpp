// The full-screen picture placement and the mouse mapping back to it.
#include "platform/letterbox.h"

#include <gtest/gtest.h>

namespace {

TEST(Letterbox, FitsCentredWithBars)
{
    struct Case {
        int ww, wh;
        plat::Letterbox box;
    } cases[] = {
        {800, 600, {0, 0, 800, 600}},
        {1600, 1200, {0, 0, 1600, 1200}},
        {1920, 1080, {240, 0, 1440, 1080}}, // bars left and right
        {1024, 1024, {0, 128, 1024, 768}},  // bars above and below
        {1366, 768, {171, 0, 1024, 768}},
        {0, 768, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ww);
        const auto box = plat::fitLetterbox(800, 600, c.ww, c.wh);
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.w, c.box.w);
        EXPECT_EQ(box.h, c.box.h);
    }
}

TEST(Letterbox, WindowPositionsMapBackToThePicture)
{
    const auto box = plat::fitLetterbox(800, 600, 1920, 1080); // scale 1.8
    struct Case {
        int wx, wy, px, py;
    } cases[] = {
        {240, 0, 0, 0},        {1679, 1079, 799, 599}, {960, 540, 400, 300},
        {241, 1, 0, 0},        {242, 2, 1, 1},         {0, 500, 0, 277}, // on the bar: clamped to the edge
        {1919, -5, 799, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wx);
        int px = -1, py = -1;
        plat::windowToPicture(box, 800, 600, c.wx, c.wy, px, py);
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
    }
    // And back: a picture pixel lands inside the window pixels that show it.
    for (int p : {0, 1, 399, 799}) {
        int wx = 0, wy = 0, px = 0, py = 0;
        plat::pictureToWindow(box, 800, 600, p, p * 3 / 4, wx, wy);
        plat::windowToPicture(box, 800, 600, wx, wy, px, py);
        EXPECT_EQ(px, p);
        EXPECT_EQ(py, p * 3 / 4);
    }
}

} // namespace
