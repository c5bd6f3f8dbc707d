/*
 * Creates placed elements from records and checks what they do on the tree: the position text that
 * is saved, the swing on hover, the pulsing glow of lights and the geometry of chains. Hover tests
 * move the fixture's global mouse and call update(), which returns 1 while the mouse is on the
 * picture and advances the swing by one frame. Text and geometry need no scene, so those tests run
 * without the fixture.
 */
#include "tree_fixture.h"

#include "tree/elements.h"

#include <gtest/gtest.h>

namespace {

using tree_test::record;

TEST(PlacedElements, PositionTextsAreTheSavedTreeEntries)
{
    auto bauble = createBombka(record<TBombkaData>(3, 1), 458, 100);
    EXPECT_EQ(bauble->getPosString(), u"458.000000 100.000000");
    bauble->x = 458.75f;
    bauble->y = 210.5f;
    EXPECT_EQ(bauble->getPosString(), u"458.750000 210.500000");
    auto chain = createLancuch(record<TLancuchData>(1, 1), 10, 20, 30, 40);
    // Coordinates are written with nine digits in all, so 10 gets seven decimals where 458 gets
    // six. A chain saves its two ends and leaves its own x at 0.
    EXPECT_EQ(chain->getPosString(), u"10.0000000 20.0000000 30.0000000 40.0000000");
    EXPECT_EQ(chain->x, 0.f);
    // Without a record nothing is created, and the caller gets null.
    EXPECT_EQ(createOzdobka(nullptr, 1, 2), nullptr);
    EXPECT_EQ(createLancuch(nullptr, 1, 2, 3, 4), nullptr);
}

class WobbleTest : public tree_test::TreeFixture {};

TEST_F(WobbleTest, HoverStartsOneSwingThatComesToRestUpright)
{
    auto bauble = createBombka(record<TBombkaData>(1, 1, 20, 20, 10, 10), 300, 200);
    mouseAt(300, 200);
    EXPECT_EQ(bauble->update(), 1);
    EXPECT_FLOAT_EQ(bauble->per, 0.5f);
    EXPECT_FLOAT_EQ(bauble->speed, 0.05f);
    const float target = bauble->dMove;
    // Hovering again during the swing does not restart it.
    bauble->update();
    EXPECT_EQ(bauble->dMove, target);
    // The mouse leaves the picture so that no new swing can begin; per then runs down to 0. The
    // limit of 1000 frames turns a swing that never ends into a failure instead of a hang.
    mouseAt(0, 0);
    float widest = 0.f;
    int frames = 0;
    while (bauble->per > 0.f && frames < 1000) {
        bauble->update();
        widest = std::max(widest, std::abs(bauble->rotation()));
        ++frames;
    }
    EXPECT_LT(frames, 1000);
    EXPECT_GT(widest, 10.f);
    EXPECT_LE(widest, 15.f);
    // A move of 0.5 is the middle of the swing, where the rotation is 0.
    EXPECT_FLOAT_EQ(bauble->move, 0.5f);
    EXPECT_FLOAT_EQ(bauble->rotation(), 0.f);
    // Off the picture nothing is reported.
    EXPECT_EQ(bauble->update(), 0);
}

TEST_F(WobbleTest, StarLightsAndDecorationsReportHoverButStayUpright)
{
    auto starData = record<TOzdobkaData>(1, 1);
    starData->opis = u"GWIAZDA";
    const ElementChoinki upright[] = {createOzdobka(starData, 300, 200), createLampka(record<TLampkaData>(1, 1), 300, 200),
                                      createDekor(record<TDekorData>(1, 1), 300, 200)};
    for (const auto& e : upright) {
        mouseAt(300, 200);
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(e->update(), 1);
        EXPECT_FLOAT_EQ(e->rotation(), 0.f);
    }
}

TEST_F(WobbleTest, LightGlowDimsFirstThenPulsesBetweenLowAndHigh)
{
    auto light = createLampka(record<TLampkaData>(1, 1), 0, 0);
    light->_updateLight();
    // One step of 0.02 below 0.5, so the first change is downwards.
    EXPECT_FLOAT_EQ(light->a, 0.48f);
    float lowest = 1.f, highest = 0.f;
    // A sweep between the limits spans at most 0.8, or 40 steps of 0.02, so 400 frames take in
    // several full pulses.
    for (int i = 0; i < 400; ++i) {
        light->_updateLight();
        lowest = std::min(lowest, light->a);
        highest = std::max(highest, light->a);
    }
    EXPECT_GE(lowest, 0.1f);
    EXPECT_LE(lowest, 0.2f);
    EXPECT_GE(highest, 0.8f);
    EXPECT_LE(highest, 0.9f);
    // A step landing exactly on the target turns the glow round there.
    light->a = 0.5f;
    // The target is computed with the same expression as the step, so the two floats are exactly
    // equal and the case of landing on the target is really met.
    light->da = 0.5f - 0.02f * frameDelta;
    light->_updateLight();
    EXPECT_EQ(light->a, 0.5f - 0.02f * frameDelta);
    EXPECT_GE(light->da, 0.8f);
}

TEST(ChainGeometry, StampsEveryEightPixelsEndingExactlyAtTheEnd)
{
    struct Case {
        float x1, y1, x2, y2;
        size_t stamps;
    };
    // The straight lengths are 0, 7, 14 and 50. Even a chain of no length gets two stamps, one for
    // each end.
    const Case cases[] = {{5, 5, 5, 5, 2}, {0, 0, 7, 0, 2}, {0, 0, 14, 0, 3}, {0, 0, 30, 40, 9}};
    for (const Case& c : cases) {
        const auto steps = TLancuchData::stampSteps(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(steps.size(), c.stamps) << c.x2;
        EXPECT_EQ(steps.front(), 0.f);
        EXPECT_EQ(steps.back(), 1.f);
    }
    TLancuchData chain;
    // The control point lies halfway between the ends and 70 px below their middle, whichever end
    // comes first.
    const auto m = chain.getMPointDims(0, 0, 100, 0);
    EXPECT_EQ(m.x, 50);
    EXPECT_EQ(m.y, 70);
    const auto back = chain.getMPointDims(100, 50, 0, 50);
    EXPECT_EQ(back.x, 50);
    EXPECT_EQ(back.y, 120);
}

class ChainHoverTest : public tree_test::TreeFixture {};

TEST_F(ChainHoverTest, OnlyTheLinksAreHit)
{
    auto chain = createLancuch(record<TLancuchData>(1, 1, 6, 6, 0, 0), 100, 100, 200, 100);
    mouseAt(100, 100);
    EXPECT_EQ(chain->update(), 1);
    mouseAt(150, 170); // the curve's lowest point: the control point sags 70 px, the curve half of it
    EXPECT_EQ(chain->update(), 0);
    // Halfway along, the curve takes a quarter of each end and half of the control point: 25 + 85
    // + 25 = 135.
    mouseAt(150, 135);
    EXPECT_EQ(chain->update(), 1);
    EXPECT_FLOAT_EQ(chain->rotation(), 0.f);
}

} // namespace
