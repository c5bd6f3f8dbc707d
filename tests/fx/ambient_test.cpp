/*
 * Checks the falling snow, the flying santa and the icicle pieces against exact positions, alphas
 * and draw calls. Movement is stepped by hand through frameDelta, santa's waits through the
 * headless clock, and what reaches the screen is read back from the headless draw log. The icicle
 * tests instead write their own data folder and load the catalogue from it. Flakes, images, pieces
 * and frameDelta are globals, so each fixture sets up what its tests use, and the log has to be
 * emptied before a draw that is to be counted.
 */
#include "core/frame_timer.h"
#include "fx/santa.h"
#include "fx/snow.h"
#include "fx/sople.h"
#include "support/bmfont_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int FRAME_MS = 16;

// The sway is a sine of an angle in degrees, while std::sin takes radians.
float sinDeg(float deg)
{
    return static_cast<float>(std::sin(deg * std::numbers::pi / 180.0));
}

class SnowTest : public ::testing::Test {
protected:
    // Copied when the fixture is constructed, which is before SetUp puts the small test images in
    // their place.
    std::array<plat::Image, 3> saved = snowImages;

    void SetUp() override
    {
        frameDelta = 1;
        snowFlakes->clear();
        snowImages = {plat::createImage(4, 4), plat::createImage(4, 4), plat::createImage(4, 4)};
        plat::headless::clearDrawLog();
    }
    void TearDown() override
    {
        snowFlakes->clear();
        snowImages = saved;
        frameDelta = 1;
    }

    static bool listed(const std::shared_ptr<TSnow>& f)
    {
        return std::find(snowFlakes->begin(), snowFlakes->end(), f) != snowFlakes->end();
    }
};

TEST_F(SnowTest, DepthIsClampedAndTheFlakeListed)
{
    // Depth is held to 25..130: 10 becomes 25 and 200 becomes 130, while both limits pass
    // unchanged.
    struct Case {
        int z;
        float depth;
    } cases[] = {{10, 25}, {25, 25}, {60, 60}, {130, 130}, {200, 130}};
    for (const auto& c : cases) {
        auto f = createSnowFlake(5, -30, c.z, 500);
        EXPECT_FLOAT_EQ(f->z, c.depth) << c.z;
        EXPECT_FLOAT_EQ(f->xX, 5);
        EXPECT_EQ(f->n, 1);
        EXPECT_GE(f->lax, -2);
        EXPECT_LE(f->lax, 2);
        EXPECT_TRUE(listed(f));
    }
}

// Everything scales with nearness. At depth 25 a flake falls 25/25 = 1 pixel a frame and has alpha
// 0.7 * 20/25 = 0.56; at depth 100 it falls 0.25 pixels and has alpha 0.14. A frameDelta of 2
// doubles fall, sway angle and spin, but leaves alpha and scale alone.
TEST_F(SnowTest, FallsAndSwaysByDepthAndFrameDelta)
{
    struct Case {
        int z;
        float delta;
    } cases[] = {{25, 1}, {25, 2}, {100, 1}, {130, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.z) + " delta " + std::to_string(c.delta));
        frameDelta = c.delta;
        auto f = createSnowFlake(300, 0, c.z, 1000);
        f->lax = 1.5f;
        f->rSpeed = 0.5f;
        const float k = 20.f / f->z;
        for (int i = 1; i <= 10; ++i) {
            f->update();
            EXPECT_NEAR(f->y, i * (25 / f->z) * c.delta, 1e-3);
            // The sway is an offset from the starting x, not a step added each frame. At depth 25
            // it reaches at most 1.5 * 30 = 45 pixels, and after 10 frames at delta 1 the angle is
            // 8 degrees, about 6.3 pixels.
            EXPECT_NEAR(f->x, 300 + sinDeg(i * k * c.delta) * 1.5f * (25 / f->z) * 30, 1e-3);
        }
        EXPECT_FLOAT_EQ(f->a, 0.7f * k);
        EXPECT_FLOAT_EQ(f->sx, 0.7f * k);
        EXPECT_NEAR(f->rot, 10 * 0.5f * c.delta, 1e-4);
    }
}

TEST_F(SnowTest, FadesOverItsLastHundredPixelsAndLeavesAtItsEnd)
{
    // The update moves the flake one pixel before alpha is worked out, so 399 is tested as 400.
    // Likewise 449 below becomes 450, with 50 of the last 100 pixels left and so half the alpha.
    auto f = createSnowFlake(0, 399, 25, 500);
    updateSnow();
    EXPECT_FLOAT_EQ(f->a, 0.56f); // 100 pixels left: still full
    f->y = 449;
    updateSnow();
    EXPECT_NEAR(f->a, 0.56f * 0.5f, 1e-5);
    EXPECT_TRUE(listed(f));

    auto below = createSnowFlake(0, 600, 25, 500);
    // Steps from 499 to exactly 500: reaching the end is enough to leave the list, passing it is
    // not needed.
    auto at = createSnowFlake(0, 499, 25, 500);
    updateSnow();
    EXPECT_FALSE(listed(below));
    EXPECT_FALSE(listed(at));
    EXPECT_TRUE(listed(f));
}

TEST_F(SnowTest, FlakeLeavesItsOwnPlaceAndNoneAfterAClear)
{
    // Holds the flakes after the list has dropped them, so that one can be destroyed a second
    // time.
    std::vector<std::shared_ptr<TSnow>> all;
    for (int i = 0; i < 5; ++i)
        all.push_back(createSnowFlake(i, 0, 25, 500));
    for (int i : {2, 0, 4, 2}) // the middle, the front, the back, and the middle again
        all[static_cast<size_t>(i)]->destroy();
    using Order = std::vector<std::shared_ptr<TSnow>>;
    EXPECT_EQ(Order(snowFlakes->begin(), snowFlakes->end()), (Order{all[1], all[3]}));

    // A cleared list leaves its flakes in no list; one still held may reach its end.
    snowFlakes->clear();
    // A newcomer in the emptied list: if an old flake erased by a stale position, this one would
    // be lost or the list damaged.
    auto later = createSnowFlake(9, 0, 25, 500);
    all[1]->y = 600;
    all[1]->update();
    all[3]->destroy();
    EXPECT_EQ(Order(snowFlakes->begin(), snowFlakes->end()), (Order{later}));
}

TEST_F(SnowTest, BackAndFrontSplitAtDepthForty)
{
    // Each flake's x equals its depth, so the x in the draw log tells which flake was drawn. Depth
    // 40 itself belongs to the front.
    for (int z : {25, 39, 40, 41, 130})
        createSnowFlake(z, 0, z, 500);
    auto drawnDepths = [] {
        std::vector<int> out;
        for (const auto& d : plat::headless::drawLog())
            out.push_back(static_cast<int>(d.x));
        plat::headless::clearDrawLog();
        return out;
    };
    drawSnowBack();
    EXPECT_EQ(drawnDepths(), (std::vector<int>{41, 130}));
    drawSnowFront();
    EXPECT_EQ(drawnDepths(), (std::vector<int>{25, 39, 40}));
    drawSnow();
    EXPECT_EQ(drawnDepths(), (std::vector<int>{25, 39, 40, 41, 130}));
}

TEST_F(SnowTest, DrawsSlotOneInLightBlendThenResets)
{
    auto f = createSnowFlake(10, 20, 25, 500);
    f->update();
    // A leftover colour, to show that the snow sets white itself rather than drawing with whatever
    // was current.
    plat::setColor(1, 2, 3);
    drawSnow();
    const auto& log = plat::headless::drawLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].image, snowImages[1].get());
    EXPECT_EQ(log[0].blend, plat::LIGHTBLEND);
    EXPECT_FLOAT_EQ(log[0].scaleX, 0.56f);
    EXPECT_FLOAT_EQ(log[0].alpha, 0.56f);
    EXPECT_EQ(std::tie(log[0].r, log[0].g, log[0].b), std::make_tuple(255, 255, 255));
    EXPECT_EQ(plat::getBlend(), plat::ALPHABLEND);
    EXPECT_FLOAT_EQ(plat::getAlpha(), 1);
    EXPECT_FLOAT_EQ(plat::getRotation(), 0);

    snowImages[1] = nullptr; // an image that failed to load
    plat::headless::clearDrawLog();
    drawSnow();
    EXPECT_TRUE(plat::headless::drawLog().empty());
}

// ---------------------------------------------------------------- Santa

class SantaTest : public ::testing::Test {
protected:
    plat::Image saved = santaImage;
    TSanta santa;

    void SetUp() override
    {
        // Set for every test, since the curve test leaves it at 2.
        frameDelta = 1;
        plat::headless::setClock(50000);
        santaImage = plat::createImage(16, 8);
        plat::headless::clearDrawLog();
    }
    void TearDown() override { santaImage = saved; }

    void frame()
    {
        plat::headless::advanceClock(FRAME_MS);
        santa.update();
    }
};

TEST_F(SantaTest, WaitsSevenToTenSecondsThenFliesTheCurve)
{
    santa.reset();
    const int wait = santa.time - plat::millisecs();
    EXPECT_GE(wait, 7000);
    EXPECT_LE(wait, 10000);
    frame();
    santa.draw();
    EXPECT_FLOAT_EQ(santa.per, 0);
    EXPECT_TRUE(plat::headless::drawLog().empty());

    // The flight begins when the clock equals the scheduled time, not one tick later.
    plat::headless::setClock(santa.time);
    frameDelta = 2;
    santa.update();
    // Progress runs from 0 to 1 at 0.003 a frame times frameDelta, here 2; the clock decides only
    // when a flight starts.
    EXPECT_NEAR(santa.per, 0.006f, 1e-6);
    const float t = santa.per;
    // A quadratic Bezier curve from (350, 120) to (700, 0) with its control point at (500, 100),
    // expanded into powers of t.
    EXPECT_NEAR(santa.x, 350 + 2 * t * 150 + t * t * (700 - 1000 + 350), 1e-3);
    EXPECT_NEAR(santa.y, 120 + 2 * t * -20 + t * t * (0 - 200 + 120), 1e-3);
    EXPECT_NEAR(santa.a, t / 0.2f, 1e-4);
    EXPECT_FLOAT_EQ(santa.s, 1);

    struct Case {
        float per;
        float alpha;
    } ramp[] = {{0.1f, 0.5f}, {0.5f, 1}, {0.9f, 0.5f}};
    for (const auto& c : ramp) {
        // Starts one step short, as the update adds 0.006 before it works out alpha. Alpha rises
        // over the first fifth of the flight and falls over the last: 0.1 / 0.2 and (1 - 0.9) /
        // 0.2 both give 0.5.
        santa.per = c.per - 0.006f;
        santa.update();
        EXPECT_NEAR(santa.a, c.alpha, 1e-3) << c.per;
    }
    // Heading along the motion, tilted by 10 degrees.
    const float oldX = santa.x;
    const float oldY = santa.y;
    santa.update();
    // The difference is old minus new, so the angle points backwards; 190 is the half turn that
    // reverses it plus the 10 degrees of tilt.
    const float heading =
        static_cast<float>(std::atan2(oldY - santa.y, oldX - santa.x) * 180 / std::numbers::pi) + 190;
    EXPECT_NEAR(santa.rot, heading, 1e-3);
    plat::headless::clearDrawLog();
    santa.draw();
    ASSERT_EQ(plat::headless::drawLog().size(), 1u);
    EXPECT_FLOAT_EQ(plat::headless::drawLog()[0].rotation, santa.rot);
    EXPECT_FLOAT_EQ(plat::getRotation(), 0);
}

// The first flight starts at once from the start of the curve, pointing
// along it: not from the top-left corner, where the menu would clip it.
TEST_F(SantaTest, FirstFlightStartsAtTheStartOfTheCurve)
{
    frame();
    EXPECT_NEAR(santa.x, 350, 1);
    EXPECT_NEAR(santa.y, 120, 1);
    // The angle comes from the step between two frames, so the first one is right only if santa
    // already stood at (350, 120) before the update.
    const float along = static_cast<float>(std::atan2(120 - santa.y, 350 - santa.x) * 180.0 / 3.14159265358979) + 190;
    EXPECT_NEAR(santa.rot, along, 1e-3);
    santa.draw();
    ASSERT_FALSE(plat::headless::drawLog().empty());
    const auto& call = plat::headless::drawLog().front();
    EXPECT_NEAR(call.x, 350, 1);
    EXPECT_NEAR(call.y, 120, 1);
}

TEST_F(SantaTest, EndOfFlightSchedulesTheNextAndHides)
{
    santa.reset();
    plat::headless::setClock(santa.time);
    int frames = 0;
    // 0.99 / 0.003 gives the 330 frames expected below. The cap of 1000, shared with the next
    // loop, turns a flight that never ends into a failure instead of a hang.
    while (santa.per < 0.99f && frames < 1000) {
        frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 330, 2); // about 333 frames a flight
    // Progress drops back to 0 when the flight ends, and that same update hides santa, returns him
    // to the start of the curve and picks the next wait.
    while (santa.per != 0 && frames < 1000) {
        frame();
        ++frames;
    }
    EXPECT_FLOAT_EQ(santa.a, 0);
    EXPECT_FLOAT_EQ(santa.x, 350);
    const int wait = santa.time - plat::millisecs();
    EXPECT_GE(wait, 7000);
    EXPECT_LE(wait, 10000);
    plat::headless::clearDrawLog();
    santa.draw();
    EXPECT_TRUE(plat::headless::drawLog().empty());
}

// ---------------------------------------------------------------- icicles

class SopleTest : public ::testing::Test {
protected:
    testfont::TempDir dir;
    String home;

    void SetUp() override
    {
        home = plat::currentDir();
        std::filesystem::create_directories(dir.path / "data");
        // The loader looks for data/sople.dat under the working folder, so the test has to move
        // there first.
        ASSERT_TRUE(plat::changeDir(dir.folder()));
    }
    void TearDown() override
    {
        // Leaves the temporary folder before the dir member is destroyed, then puts blank pieces
        // back so that no loaded ones carry over.
        plat::changeDir(home);
        for (auto& s : sople)
            s = std::make_shared<TSopel>();
    }
};

TEST_F(SopleTest, ReadsImagesAndOffsets)
{
    testfont::writePage(dir.path / "piece.png", 6, 12);
    std::string text = "sople {\n";
    for (int n = 0; n < 7; ++n) {
        text += "\tsopel" + std::to_string(n) + " {\n";
        // Piece 4 names no image; its offset must still be read, and drawing it must add nothing
        // to the log.
        if (n != 4)
            text += "\t\timg = \"piece.png\"\n";
        // Piece 3 gets "3, -6.7", which loads as (3, -6); rounding down would give -7. Drawn at
        // (100, 200) it lands at (103, 194).
        text += "\t\tpos = " + std::to_string(n) + ", -" + std::to_string(n * 2) + ".7\n\t}\n\n";
    }
    text += "}\n\n";
    testfont::writeFile(dir.path / "data" / "sople.dat", std::vector<uint8_t>(text.begin(), text.end()));
    loadSopleCatalog();
    for (int n = 0; n < 7; ++n) {
        ASSERT_NE(sople[n], nullptr);
        EXPECT_EQ(sople[n]->ax, n);
        EXPECT_EQ(sople[n]->ay, -n * 2); // truncated toward zero
        EXPECT_EQ(sople[n]->img == nullptr, n == 4) << n;
    }
    plat::headless::clearDrawLog();
    sople[3]->draw(100, 200);
    sople[4]->draw(100, 200);
    ASSERT_EQ(plat::headless::drawLog().size(), 1u);
    EXPECT_FLOAT_EQ(plat::headless::drawLog()[0].x, 103);
    EXPECT_FLOAT_EQ(plat::headless::drawLog()[0].y, 194);
}

TEST_F(SopleTest, MissingFileGivesEmptyPieces)
{
    ::testing::internal::CaptureStdout();
    loadSopleCatalog();
    ::testing::internal::GetCapturedStdout();
    // Without the file every slot still holds a piece, so callers can draw it without a null
    // check; the draw below passes by simply returning.
    for (const auto& s : sople) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->img, nullptr);
        EXPECT_EQ(s->ax, 0);
        EXPECT_EQ(s->ay, 0);
        s->draw(10, 10);
    }
}

} // namespace
