/*
 * Checks how the mouse turns platform state into presses, holds, movement and a drawn cursor. A
 * test scripts the buttons, the position and the clock, then calls update, which copies that state
 * into the fields the test reads. The platform state is global and outlives a test, so the fixture
 * resets it before and after. Time moves only when a test sets it, which makes the hold limit
 * exact to the millisecond.
 */
#include "gui/mouse.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

namespace {

namespace hl = plat::headless;

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int b = 1; b <= 3; ++b)
            hl::releaseButton(b);
        // Releasing a button does not drop presses already counted, so they are flushed
        // separately.
        plat::flushMouse();
        hl::setMouse(0, 0);
        hl::setClock(1000);
    }
    void TearDown() override
    {
        for (int b = 1; b <= 3; ++b)
            hl::releaseButton(b);
        plat::flushMouse();
    }
    // Takes an absolute clock time, not a delay since the last update.
    void updateAt(int ms)
    {
        hl::setClock(ms);
        m.update();
    }

    TMouse m;
};

TEST_F(MouseTest, IsTheActiveMouse)
{
    // Constructing the mouse is enough to make it the active one.
    EXPECT_EQ(getActiveMouse(), &m);
}

TEST_F(MouseTest, FirstUpdateMovesFromTheOrigin)
{
    hl::setMouse(30, 40);
    m.update();
    EXPECT_EQ(m.x, 30);
    EXPECT_EQ(m.y, 40);
    // Movement is the old position minus the new one, so going right or down gives negative
    // values: 0 - 30 = -30, and later 30 - 25 = 5.
    EXPECT_EQ(m.vx, -30);
    EXPECT_EQ(m.vy, -40);
    hl::setMouse(25, 50);
    m.update();
    EXPECT_EQ(m.px, 30);
    EXPECT_EQ(m.vx, 5);
    EXPECT_EQ(m.vy, -10);
}

TEST_F(MouseTest, ShortClickIsAPressButNeverAHold)
{
    updateAt(1000);
    hl::pressButton(1);
    updateAt(1016);
    EXPECT_EQ(m.leftPressed, 1);
    EXPECT_EQ(m.leftHolded, 0);
    // The button was last seen up at 1000, so only 90 ms have passed and the hold has not started.
    updateAt(1090);
    EXPECT_EQ(m.leftPressed, 0);
    EXPECT_EQ(m.leftHolded, 0);
    hl::releaseButton(1);
    updateAt(1200);
    EXPECT_EQ(m.leftHolded, 0);
}

TEST_F(MouseTest, HoldRisesAfterMoreThan100msSinceLastSeenUp)
{
    updateAt(1000); // first down already latched by an earlier press
    hl::pressButton(1);
    updateAt(1005);
    hl::releaseButton(1);
    updateAt(1990); // seen up
    hl::pressButton(1);
    // Counted from 1990, 2090 is exactly 100 ms and not yet a hold; 2091 is the first time past
    // the limit.
    const std::pair<int, int> steps[] = {{2000, 0}, {2090, 0}, {2091, 1}, {3000, 1}};
    for (const auto& [ms, held] : steps) {
        updateAt(ms);
        EXPECT_EQ(m.leftHolded, held) << ms;
    }
    hl::releaseButton(1);
    updateAt(3010);
    EXPECT_EQ(m.leftHolded, 0);
}

TEST_F(MouseTest, FirstEverDownOnlyLatches)
{
    hl::pressButton(1);
    updateAt(5000);
    // The latch is set at once, while the public flag waits for more than 100 ms: 5101 - 5000 =
    // 101.
    EXPECT_EQ(m._leftHolded, 1);
    EXPECT_EQ(m.leftHolded, 0);
    updateAt(5101);
    EXPECT_EQ(m.leftHolded, 1);
}

TEST_F(MouseTest, CountsEveryPressOnceAndReadsOtherButtons)
{
    hl::pressButton(1);
    hl::releaseButton(1);
    hl::pressButton(1);
    hl::pressButton(2);
    hl::pressButton(3);
    m.update();
    // Both presses count although the button went up in between. Reading them empties the counter,
    // while middleHold follows the button for as long as it is down.
    EXPECT_EQ(m.leftPressed, 2);
    EXPECT_EQ(m.rightPressed, 1);
    EXPECT_EQ(m.middleHit, 1);
    EXPECT_EQ(m.middleHold, 1);
    m.update();
    EXPECT_EQ(m.leftPressed, 0);
    EXPECT_EQ(m.rightPressed, 0);
    EXPECT_EQ(m.middleHit, 0);
    EXPECT_EQ(m.middleHold, 1);
}

TEST_F(MouseTest, ClearDropsPressesAndHeldButtons)
{
    hl::pressButton(1);
    updateAt(1000);
    updateAt(1200);
    ASSERT_EQ(m.leftHolded, 1);
    // Leaves an unread press beside the running hold, so that clear has both to drop.
    hl::pressButton(1);
    m.clear();
    EXPECT_EQ(m.leftPressed, 0);
    EXPECT_EQ(m.leftHolded, 0);
    updateAt(1400); // the button reads as up until pressed again
    EXPECT_EQ(m.leftPressed, 0);
    EXPECT_EQ(m.leftHolded, 0);
}

TEST_F(MouseTest, RectangleTestsIncludeBothEnds)
{
    hl::setMouse(10, 10);
    m.update();
    // With the mouse at (10, 10), a 10 by 10 box at the origin ends exactly on it and counts as
    // inside; a box from y 5 with height 4 ends at 9 and misses.
    const struct {
        int x, y, w, h, inside;
    } rects[] = {
        {10, 10, 0, 0, 1}, {0, 0, 10, 10, 1}, {11, 10, 5, 5, 0}, {0, 0, 9, 10, 0}, {5, 5, 10, 4, 0},
    };
    for (const auto& r : rects)
        EXPECT_EQ(m.inRect(r.x, r.y, r.w, r.h), r.inside) << r.x << "," << r.y << " " << r.w << "x" << r.h;

    struct Dim {
        float x, y, w, h;
    };
    // The fractions are kept: 9.5 + 0.5 reaches 10 exactly, while a box starting at 10.5 misses.
    // Cutting to whole pixels would turn that miss into a hit.
    EXPECT_EQ(m.inDim(Dim{9.5f, 9.5f, 0.5f, 0.5f}), 1);
    EXPECT_EQ(m.inDim(Dim{10.5f, 9.5f, 1.f, 1.f}), 0);
}

TEST_F(MouseTest, CursorDrawsOnlyWhenCurrentAndVisible)
{
    hl::setMouse(50, 60);
    m.update();
    hl::clearDrawLog();
    m.draw();
    EXPECT_TRUE(hl::drawLog().empty());

    const auto img = plat::createImage(4, 4);
    m.loadCursor(u"arrow", img, 1, 2);
    m.loadCursor(u"hand", plat::Image(), 0, 0);
    // Cursor names are matched without regard to case.
    m.setCursor(u"ARROW");
    ASSERT_EQ(m.cur, m.listaKursorow[0]);
    m.draw();
    ASSERT_EQ(hl::drawLog().size(), 1u);
    EXPECT_EQ(hl::drawLog()[0].image, img.get());
    EXPECT_FLOAT_EQ(hl::drawLog()[0].x, 50.f);
    EXPECT_FLOAT_EQ(hl::drawLog()[0].y, 60.f);

    hl::clearDrawLog();
    m.hide();
    m.draw();
    EXPECT_TRUE(hl::drawLog().empty());
}

TEST(Cursor, AnimationStepsOnTheClockAndWraps)
{
    TCursor c;
    c._timeDelta = 50;
    c._maxFrames = 2;
    // The first step counts from time 0. A frame lasts at least 50 ms, so 120 is too early and 150
    // is just enough. _maxFrames is the last frame shown, so the sequence is 0, 1, 2 and then 0
    // again.
    const struct {
        int ms, stepped, frame;
    } steps[] = {{100, 1, 1}, {120, 0, 1}, {150, 1, 2}, {200, 1, 0}};
    for (const auto& s : steps) {
        hl::setClock(s.ms);
        EXPECT_EQ(c.update(), s.stepped) << s.ms;
        EXPECT_EQ(c._frame, s.frame) << s.ms;
    }
    TCursor still;
    EXPECT_EQ(still.update(), 0);
}

} // namespace
