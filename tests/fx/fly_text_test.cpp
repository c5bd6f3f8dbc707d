/*
 * Tests texts that fly in along a curve, rest, and fly back out of the list. createFlyText puts a
 * text in the global flyTexts list, start or getBack sets it moving, updateFlyTexts advances its
 * progress per, and drawFlyTexts turns that progress into place, rotation and alpha. The state
 * string runs from empty through START to END, and is empty again once the flight back is over.
 * Clock, frameDelta, particles and drawing state are globals, so the fixture sets them before each
 * test. Drawing is checked through the headless draw log.
 */
#include "fx/fly_text.h"

#include "core/frame_timer.h"
#include "fx/particles.h"
#include "gui/bmfont.h"
#include "gui/gui_object.h"
#include "support/bmfont_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int FRAME_MS = 16;

class FlyTextTest : public ::testing::Test {
protected:
    testfont::TempDir dir;
    std::shared_ptr<TBMFont> font;

    void SetUp() override
    {
        plat::headless::setClock(200000);
        frameDelta = 1;
        particlesOn = 1;
        particles->clear();
        flyTexts = std::make_shared<TFlyTextList>();
        plat::setScale(1, 1);
        testfont::Spec spec;
        // The 41 of W and the 6 of i are the widths that the measuring test counts with: 41 for
        // "W", 47 for "Wi". W is odd on purpose of the halving checks, where rounding shows.
        spec.glyphs = {{'W', 0, 0, 8, 8, 0, 0, 41, 0, 15}, {'i', 10, 0, 4, 8, 0, 0, 6, 0, 15}};
        testfont::writePage(dir.path / "page0.png", 32, 32);
        testfont::writeFile(dir.path / "font.fnt", testfont::bytes(spec));
        font = TBMFont::Create(dir.folder(), u"font.fnt");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a font
        // that did not load.
        ASSERT_TRUE(font->isLoaded());
        plat::headless::clearDrawLog();
    }
    void TearDown() override
    {
        particles->clear();
        flyTexts = std::make_shared<TFlyTextList>();
        plat::setScale(1, 1);
        plat::setRotation(0);
        plat::setAlpha(1);
    }

    // The clock moves before the update, so a delay is compared with the new time. Nothing is
    // drawn here; tests call drawFlyTexts themselves, and the log grows until it is cleared.
    void frame()
    {
        plat::headless::advanceClock(FRAME_MS);
        updateFlyTexts();
    }

    static bool listed(const std::shared_ptr<TFlyText>& t)
    {
        return std::find(flyTexts->begin(), flyTexts->end(), t) != flyTexts->end();
    }
};

// Quadratic Bezier written as a polynomial in t: t = 0 gives from and t = 1 gives to, while
// control only pulls the path. It is worked out apart from the tested code, so both must agree.
float curve(float from, float control, float to, float t)
{
    return from + 2 * t * (control - from) + t * t * (to - 2 * control + from);
}

TEST_F(FlyTextTest, LabelHelpersSetTheFontAndMeasure)
{
    // Spacing left over from earlier use of the shared font must not leak into a label, so the
    // helper has to overwrite both values.
    font->HSpacing = 5;
    font->VSpacing = 5;
    TFlyText::drawMyText(u"W", 100, 50, font, 1);
    EXPECT_EQ(font->Align, 0);
    EXPECT_EQ(font->HSpacing, 0);
    EXPECT_EQ(font->VSpacing, 0);
    ASSERT_EQ(plat::headless::drawLog().size(), 1u);
    EXPECT_FLOAT_EQ(plat::headless::drawLog()[0].x, 100 - 21); // 41 wide, placed as 42
    TFlyText::drawMyText(u"W", 100, 50, font, 0);
    EXPECT_EQ(font->Align, -1);
    // The log was not cleared in between, so the second draw is entry 1.
    EXPECT_FLOAT_EQ(plat::headless::drawLog()[1].x, 100);

    struct Case {
        String text;
        int x;
        // Half the width is added to x and the sum is cut toward zero: 100 + 20.5 gives 120, but
        // -100 + 20.5 = -79.5 gives -79. Rounding down would give -80.
        int end;
    } cases[] = {{u"W", 100, 120}, {u"W", -100, -79}, {u"Wi", 0, 23}, {u"", 7, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(TFlyText::textEnd(c.text, c.x, 0, font, 1), c.end) << toUtf8(c.text) << " at " << c.x;
    EXPECT_EQ(TFlyText::textEnd(u"W", 100, 0, nullptr, 1), 100);
    TFlyText::drawMyText(u"W", 0, 0, nullptr, 1); // a missing font draws nothing
}

TEST_F(FlyTextTest, NotStartedIsNeitherUpdatedNorDrawn)
{
    auto t = createFlyText(u"W", font);
    EXPECT_TRUE(listed(t));
    EXPECT_TRUE(t->state.empty());
    frame();
    drawFlyTexts();
    EXPECT_FLOAT_EQ(t->per, 0);
    EXPECT_TRUE(particles->empty());
    EXPECT_TRUE(plat::headless::drawLog().empty());
}

TEST_F(FlyTextTest, FliesInAlongTheCurveWithSparklesThenRests)
{
    auto t = createFlyText(u"W", font);
    t->start(0, 0, 200, 100, 100, -50, 0);
    // Progress grows by 0.02 per unit of frameDelta, so one frame at 2 gives 0.04. The text is
    // then at x = 8 and y = -3.68, above its start because the control point lies at -50.
    frameDelta = 2;
    frame();
    EXPECT_NEAR(t->per, 0.04f, 1e-6);
    EXPECT_NEAR(t->x, curve(0, 100, 200, 0.04f), 1e-4);
    EXPECT_NEAR(t->y, curve(0, -50, 100, 0.04f), 1e-4);
    ASSERT_EQ(particles->size(), 1u);
    const auto& sparkle = particles->front();
    EXPECT_GE(sparkle->ay, 0.3f);
    EXPECT_LE(sparkle->ay, 0.5f);
    EXPECT_LE(std::abs(sparkle->ax), 0.1f);
    EXPECT_EQ(sparkle->b, plat::LIGHTBLEND);

    plat::headless::clearDrawLog();
    drawFlyTexts();
    ASSERT_EQ(plat::headless::drawLog().size(), 1u);
    EXPECT_NEAR(plat::headless::drawLog()[0].rotation, 360 * 0.04f, 1e-3);
    EXPECT_NEAR(plat::headless::drawLog()[0].alpha, 0.04f, 1e-6);

    int frames = 0;
    // The cap of 100 frames turns a flight that does not land into a failed check instead of an
    // endless loop.
    while (t->state == u"START" && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_EQ(t->state, u"END");
    EXPECT_FLOAT_EQ(t->x, 200);
    EXPECT_FLOAT_EQ(t->y, 100);
    const size_t sparkles = particles->size();
    frame();
    EXPECT_EQ(particles->size(), sparkles); // resting texts stay still

    plat::headless::clearDrawLog();
    drawFlyTexts();
    const auto& d = plat::headless::drawLog().at(0);
    EXPECT_FLOAT_EQ(d.rotation, 360);
    EXPECT_FLOAT_EQ(d.scaleX, 1);
    EXPECT_FLOAT_EQ(d.alpha, 1);
}

TEST_F(FlyTextTest, WaitsHiddenBeforeTheFlightInButVisibleBeforeTheFlightBack)
{
    auto t = createFlyText(u"W", font);
    t->_rgb = createRGB(10, 20, 30);
    t->start(0, 0, 200, 100, 100, 0, 500);
    frame();
    drawFlyTexts();
    EXPECT_FLOAT_EQ(t->per, 0);
    EXPECT_TRUE(plat::headless::drawLog().empty());

    // Puts the text at rest at its target by hand, without running the flight. From rest, getBack
    // starts the progress again at 0.
    t->per = 1;
    t->state = u"END";
    t->x = 200;
    t->y = 100;
    t->getBack(500);
    EXPECT_FLOAT_EQ(t->per, 0);
    frame();
    drawFlyTexts();
    // Progress is 0 here just as in the first wait, yet the text is drawn in full size and alpha,
    // so visibility while waiting depends on the direction and not on per alone.
    EXPECT_FLOAT_EQ(t->per, 0);
    ASSERT_EQ(plat::headless::drawLog().size(), 1u);
    const auto& d = plat::headless::drawLog()[0];
    EXPECT_FLOAT_EQ(d.scaleX, 1);
    EXPECT_FLOAT_EQ(d.alpha, 1);
    EXPECT_EQ(std::tie(d.r, d.g, d.b), std::make_tuple(10, 20, 30));
}

TEST_F(FlyTextTest, BackMidFlightKeepsItsProgressOnTheReversedCurve)
{
    auto t = createFlyText(u"W", font);
    t->start(0, 0, 200, 100, 100, -50, 0);
    for (int i = 0; i < 20; ++i)
        frame();
    const float per = t->per;
    EXPECT_NEAR(per, 0.4f, 1e-5);
    t->getBack(0);
    EXPECT_FLOAT_EQ(t->per, per);
    frame();
    // The flight back is faster, 0.03 a frame against 0.02. The progress number is kept and not
    // the place: x is 80 at 0.4 on the way in, and 114 at 0.43 on the reversed curve.
    const float back = per + 0.03f;
    EXPECT_NEAR(t->x, curve(200, 100, 0, back), 1e-3);
    EXPECT_NEAR(t->y, curve(100, -50, 0, back), 1e-3);
}

TEST_F(FlyTextTest, FlightBackEndsOutOfTheList)
{
    auto a = createFlyText(u"W", font);
    auto b = createFlyText(u"i", font);
    for (const auto& t : {a, b}) {
        t->start(0, 0, 200, 100, 100, 0, 0);
        t->per = 1;
        t->state = u"END";
        t->getBack(0);
    }
    int frames = 0;
    while (!flyTexts->empty() && frames < 100) {
        frame();
        ++frames;
    }
    // After 33 frames the progress is 0.99, and the 34th takes it past 1. The two texts are
    // neighbours in the list, so removing the first must not make the walk skip the second.
    EXPECT_EQ(frames, 34); // 1 / 0.03, both removed in the same walk
    EXPECT_TRUE(a->state.empty());
    EXPECT_FLOAT_EQ(a->x, 0);
    EXPECT_FLOAT_EQ(b->y, 0);
    plat::headless::clearDrawLog();
    // Drawn directly because the list no longer holds it; the local pointer keeps it alive, and
    // its empty state alone must stop the drawing.
    a->draw();
    EXPECT_TRUE(plat::headless::drawLog().empty());
}

} // namespace
