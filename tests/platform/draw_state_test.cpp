// The sticky drawing state and the headless draw log.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Kind = plat::headless::DrawCall::Kind;

// Drawing state outlives a test, so SetUp sets a known value for each setting these tests change,
// apart from the viewport, and empties the log last.
class DrawLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::openGraphics(800, 600);
        plat::setColor(255, 255, 255);
        plat::setAlpha(1.f);
        plat::setBlend(plat::ALPHABLEND);
        plat::setScale(1.f, 1.f);
        plat::setRotation(0.f);
        plat::setOrigin(0.f, 0.f);
        plat::setImageFont(nullptr);
        plat::cls();
    }
};

// Each log entry is a snapshot taken at the draw, so the later changes to blend and alpha must not
// show up in the first two entries.
TEST_F(DrawLog, StateIsStickyAndRecordedWithEachDraw)
{
    auto img = plat::createImage(4, 3, 3);
    plat::setColor(10, 20, 30);
    plat::setAlpha(0.5f);
    plat::setBlend(plat::LIGHTBLEND);
    plat::setScale(2.f, 3.f);
    plat::setRotation(45.f);
    plat::drawImage(img, 5.f, 6.f, 7); // frame past the end: the last one
    plat::drawRect(1.f, 2.f, 30.f, 40.f);
    plat::setBlend(99); // unknown modes are ignored
    // Alpha 7 is limited to 1, which the line drawn next shows; the image drawn earlier keeps its
    // 0.5.
    plat::setAlpha(7.f);
    plat::drawLine(0.f, 0.f, 10.f, 5.f);
    plat::drawText(u"Hi", 3.f, 4.f);

    const auto& log = plat::headless::drawLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].kind, Kind::ImageDraw);
    EXPECT_EQ(log[0].image, img.get());
    // Frames count from 0, so asking for frame 7 of 3 gives frame 2.
    EXPECT_EQ(log[0].frame, 2);
    EXPECT_EQ(log[0].x, 5.f);
    // Width and height are logged unscaled: a 4 x 3 image stays 4 x 3 here even with a scale of 2
    // by 3, which has fields of its own.
    EXPECT_EQ(log[0].w, 4.f);
    EXPECT_EQ(log[0].h, 3.f);
    EXPECT_EQ(log[0].r, 10);
    EXPECT_EQ(log[0].g, 20);
    EXPECT_EQ(log[0].b, 30);
    EXPECT_EQ(log[0].alpha, 0.5f);
    EXPECT_EQ(log[0].blend, plat::LIGHTBLEND);
    EXPECT_EQ(log[0].scaleX, 2.f);
    EXPECT_EQ(log[0].scaleY, 3.f);
    EXPECT_EQ(log[0].rotation, 45.f);
    EXPECT_EQ(log[1].kind, Kind::RectDraw);
    EXPECT_EQ(log[1].w, 30.f);
    EXPECT_EQ(log[1].blend, plat::LIGHTBLEND);
    EXPECT_EQ(log[2].kind, Kind::LineDraw);
    EXPECT_EQ(log[2].alpha, 1.f); // clamped
    EXPECT_EQ(log[3].kind, Kind::TextDraw);
    EXPECT_EQ(log[3].text, u"Hi");

    int r = 0, g = 0, b = 0;
    plat::getColor(r, g, b);
    // The colour set at the start is still in force after four draws: 10 + 20 + 30 = 60.
    EXPECT_EQ(r + g + b, 60);
    float sx = 0, sy = 0;
    plat::getScale(sx, sy);
    EXPECT_EQ(sx, 2.f);
    EXPECT_EQ(plat::getRotation(), 45.f);
    // Blend 99 was ignored, so the mode set before it is still the current one.
    EXPECT_EQ(plat::getBlend(), plat::LIGHTBLEND);

    plat::cls();
    EXPECT_TRUE(plat::headless::drawLog().empty());
}

TEST_F(DrawLog, MissingImagesDrawNothing)
{
    plat::drawImage(nullptr, 0.f, 0.f);
    plat::drawImageRect(nullptr, 0.f, 0.f, 5.f, 5.f);
    plat::drawSubImageRect(nullptr, 0.f, 0.f, 5.f, 5.f, 0.f, 0.f, 1.f, 1.f);
    plat::tileImage(nullptr, 0.f, 0.f);
    EXPECT_TRUE(plat::headless::drawLog().empty());
    // With both masks at -1 all layers are read and written, and a null image still reports no
    // hits.
    EXPECT_TRUE(plat::collideImage(nullptr, 0.f, 0.f, 0, -1, -1).empty());
}

TEST_F(DrawLog, ViewportAndOriginAreKept)
{
    plat::setViewport(10, 20, 30, 40);
    int x, y, w, h;
    plat::getViewport(x, y, w, h);
    // The four values that were set add up to 10 + 20 + 30 + 40 = 100.
    EXPECT_EQ(x + y + w + h, 100);
    plat::setOrigin(5.f, 6.f);
    float ox, oy;
    plat::getOrigin(ox, oy);
    EXPECT_EQ(ox, 5.f);
    EXPECT_EQ(oy, 6.f);
    // SetUp does not set the viewport, so the test puts back the full 800 x 600 itself.
    plat::setViewport(0, 0, 800, 600);
    plat::setOrigin(0.f, 0.f);
}

TEST_F(DrawLog, FlipCountsAndCallsTheHookWithTheFramesDraws)
{
    // A static can be used in the lambda without a capture. It is initialised once per process, so
    // it is set to 0 again below in case the test is repeated.
    static size_t drawsSeen = 0;
    drawsSeen = 0;
    plat::headless::onFlip([] { drawsSeen = plat::headless::drawLog().size(); });
    // The counter is not reset between tests, so only the difference from here is checked.
    const long long before = plat::headless::flipCount();
    plat::drawRect(0.f, 0.f, 1.f, 1.f);
    plat::drawOval(0.f, 0.f, 1.f, 1.f);
    plat::flip();
    // Without its hook the second flip still counts, but it can't overwrite the 2 draws seen by
    // the first.
    plat::headless::onFlip(nullptr);
    plat::flip();
    EXPECT_EQ(plat::headless::flipCount(), before + 2);
    EXPECT_EQ(drawsSeen, 2u);
}

TEST(Graphics, OpenReportsItsSize)
{
    // A width of 0 is refused, while colour depths of 32 and 0 are both accepted below.
    EXPECT_FALSE(plat::openGraphics(0, 600));
    ASSERT_TRUE(plat::openGraphics(800, 600, 32));
    EXPECT_TRUE(plat::graphicsOpen());
    EXPECT_EQ(plat::graphicsWidth(), 800);
    EXPECT_EQ(plat::graphicsHeight(), 600);
    ASSERT_TRUE(plat::openGraphics(800, 600, 0));
    EXPECT_EQ(plat::graphicsWidth(), 800);
}

} // namespace

namespace {

// Frames drawn from inside a load keep a drawing state of their own: the load
// gets its state back, and the next frame starts from where the last one left.
TEST_F(DrawLog, LoadingFramesKeepTheirOwnDrawingState)
{
    plat::setColor(1, 2, 3);
    plat::setBlend(plat::LIGHTBLEND);
    std::vector<std::pair<int, int>> seen; // (red, blend) as each frame begins
    // The state in force at this call is what the first frame starts with, so it sees red 1
    // although the load later switches to red 7.
    plat::setLoadingFrames([&seen] {
        int r = 0, g = 0, b = 0;
        plat::getColor(r, g, b);
        seen.emplace_back(r, plat::getBlend());
        plat::setColor(200, 0, 0);
        plat::setBlend(plat::SHADEBLEND);
    });
    plat::setColor(7, 8, 9); // the load goes on with a state of its own
    plat::setBlend(plat::SOLIDBLEND);
    EXPECT_TRUE(plat::loadingFrame());
    // The first frame leaves red 200 and SHADEBLEND behind, and the second one starts from them.
    // The load's own 7, 8, 9 is back after both.
    EXPECT_TRUE(plat::loadingFrame());
    int r = 0, g = 0, b = 0;
    plat::getColor(r, g, b);
    EXPECT_EQ(r + g + b, 7 + 8 + 9);
    EXPECT_EQ(plat::getBlend(), plat::SOLIDBLEND);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, plat::LIGHTBLEND}, {200, plat::SHADEBLEND}}));
    // Reading files never draws on this backend, and an ended step never runs.
    std::vector<uint8_t> bytes;
    plat::loadBytes(u"/nonexistent", bytes);
    plat::loadText(u"/nonexistent");
    EXPECT_EQ(seen.size(), 2u);
    // An empty function ends the step. It has to go before the test returns, because the lambda
    // refers to the local vector.
    plat::setLoadingFrames({});
    EXPECT_FALSE(plat::loadingFrame());
}

} // namespace
