/*
 * Drives a bare widget through single frames and reads back what its update leaves behind: corners
 * of the rectangle, hit, click and hold flags, hot keys, and the ramps of alpha and scale. A test
 * sets the pointer, buttons or keys on the headless platform and then calls step. Where two
 * updates must see the same input, it calls mouse->update() once and then the widgets' own update.
 * ProbeWidget supplies the box that the expected edges refer to.
 */
#include "gui/gui_object.h"
#include "gui_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace guitest;

// A widget that records whether its per-kind step ran.
class ProbeWidget : public TGuiObject {
public:
    ProbeWidget()
    {
        dim = createDim(10, 20, 30, 40);
        // createDim leaves the corners at 0; update derives them from x, y, w and h, here x2 = 10
        // + 30 = 40 and y2 = 20 + 40 = 60.
        dim->update();
    }
    void updateMe(float dx, float dy) override { stepped = true; }
    bool stepped = false;
};

TEST(DimTest, CreatorsAndCorners)
{
    const auto d = createDim(10, 20, 30, 40);
    EXPECT_EQ(d->x1 + d->y1 + d->x2 + d->y2, 0.f);
    d->update();
    EXPECT_EQ(d->x1, 10.f);
    EXPECT_EQ(d->y1, 20.f);
    EXPECT_EQ(d->x2, 40.f);
    EXPECT_EQ(d->y2, 60.f);
    const auto at = createDimAt(3, 4);
    EXPECT_EQ(at->x, 3.f);
    EXPECT_EQ(at->w, 0.f);
    const auto c = createRGB(1, 2, 3);
    EXPECT_EQ(c->r + c->g + c->b, 6);
    EXPECT_EQ(TRGB{}.g, 255);
}

TEST(GuiObjectTest, SetPositionMovesByWholePixels)
{
    ProbeWidget w;
    w.dim->x = 10.5f;
    w.dim->x1 = 10.5f;
    w.setPosition(100, 50);
    // The distance 100 - 10.5 = 89.5 is cut to 89, so x ends at 99.5 and keeps its fraction. The
    // move in y is exactly 30, which takes y2 from 60 to 90.
    EXPECT_EQ(w.dim->x, 99.5f);
    EXPECT_EQ(w.dim->x1, 99.5f);
    EXPECT_EQ(w.dim->y, 50.f);
    EXPECT_EQ(w.dim->y2, 90.f);
}

class HitTest : public GuiFixture {};

TEST_F(HitTest, EdgesAreInside)
{
    // Hit rectangle (10, 20)-(40, 60).
    struct Case {
        int x, y, over;
    } cases[] = {{10, 20, 1}, {40, 60, 1}, {25, 40, 1}, {9, 40, 0}, {41, 40, 0}, {25, 19, 0}, {25, 61, 0}};
    for (const Case& c : cases) {
        ProbeWidget w;
        pointAt(c.x, c.y);
        step(w);
        EXPECT_EQ(w._over, c.over) << c.x << "," << c.y;
    }
}

TEST_F(HitTest, OffsetMovesTheRectangle)
{
    ProbeWidget w;
    pointAt(45, 20);
    mouse->update();
    // The offset of 5 shifts the right edge from 40 to 45, just far enough to reach the pointer.
    w.update(5, 0);
    EXPECT_EQ(w._over, 1);
    w.update(0, 0);
    EXPECT_EQ(w._over, 0);
}

TEST_F(HitTest, ClickHoldAndFlags)
{
    ProbeWidget w;
    pointAt(20, 30);
    hl::pressButton(1);
    step(w);
    EXPECT_EQ(w._clicked, 1);
    EXPECT_EQ(w._holded, 0);
    // 150 ms is past the 100 ms after which the mouse reports a hold. No new press arrives, so the
    // click lasts one frame.
    hl::advanceClock(150);
    step(w);
    EXPECT_EQ(w._clicked, 0);
    EXPECT_EQ(w._holded, 1);

    // Moving off while the button stays down keeps the hold.
    pointAt(200, 200);
    step(w);
    EXPECT_EQ(w._over, 0);
    EXPECT_EQ(w._holded, 1);

    // A visible but inactive widget never reports over or clicked.
    hl::releaseButton(1);
    pointAt(20, 30);
    hl::pressButton(1);
    w.setState(1, 0);
    step(w);
    EXPECT_EQ(w._over, 0);
    EXPECT_EQ(w._clicked, 0);
}

TEST_F(HitTest, HotKeyClicksEvenWhenHidden)
{
    ProbeWidget hidden;
    hidden.setKey(plat::key::Enter);
    hidden.setState(0, 1);
    ProbeWidget inactive;
    inactive.setKey(plat::key::Space);
    inactive.setState(1, 0);

    hl::pressKey(plat::key::Enter);
    hl::pressKey(plat::key::Space);
    step(hidden);
    step(inactive);
    EXPECT_EQ(hidden._clicked, 1);
    EXPECT_EQ(hidden._over, 1);
    EXPECT_EQ(inactive._clicked, 0);
    hl::releaseKey(plat::key::Enter);
    hl::releaseKey(plat::key::Space);
}

TEST_F(HitTest, SharedHotKeyClicksOnlyTheFirst)
{
    ProbeWidget first;
    ProbeWidget second;
    first.setKey(plat::key::Escape);
    second.setKey(plat::key::Escape);
    hl::pressKey(plat::key::Escape);
    mouse->update();
    // The first update that sees the key hit uses it up, so the second widget finds a count of 0
    // in the same frame.
    first.update(0, 0);
    second.update(0, 0);
    EXPECT_EQ(first._clicked, 1);
    EXPECT_EQ(second._clicked, 0);
    EXPECT_EQ(plat::keyHit(plat::key::Escape), 0);
    hl::releaseKey(plat::key::Escape);
}

TEST_F(HitTest, KindCodesWithoutAnUpdateGetOnlyTheBaseStep)
{
    for (int kind = 0; kind <= GUI_CLASS_CONTROL; ++kind) {
        ProbeWidget w;
        w._class = kind;
        // A target of 0 makes the base step lower alpha, which shows that it ran even for kinds 4
        // to 6, where updateMe is skipped.
        w._dAlpha = 0;
        step(w);
        const bool none = kind >= 4 && kind <= 6;
        EXPECT_EQ(w.stepped, !none) << kind;
        EXPECT_LT(w._alpha, 1.f) << kind;
    }
}

TEST_F(HitTest, RampsStepByWzrTimesFrameDeltaAndStopAtTheTarget)
{
    ProbeWidget w;
    frameDelta = 2.0f;
    w.wygasAlpha();
    w._dScale = 1.1f;
    step(w);
    // A step is 0.03 per unit of frameDelta, here 0.06. Scale would go from 1.06 to 1.12 on the
    // second step and is cut at its target of 1.1.
    EXPECT_FLOAT_EQ(w._alpha, 0.94f);
    EXPECT_FLOAT_EQ(w._scale, 1.06f);
    step(w);
    EXPECT_FLOAT_EQ(w._scale, 1.1f);
    for (int i = 0; i < 20; ++i) {
        step(w);
        EXPECT_GE(w._alpha, 0.f);
    }
    EXPECT_EQ(w._alpha, 0.f);

    // With a slow frame the ramp lands on its target at once.
    w._dAlpha = 1;
    w.wygasScale();
    frameDelta = 100.0f;
    step(w);
    EXPECT_EQ(w._alpha, 1.f);
    EXPECT_EQ(w._scale, 0.f);
}

} // namespace
