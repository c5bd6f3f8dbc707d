/*
 * Checks animations that are built from a schema string and one strip image. A schema goes through
 * createAnimation, which fills the list of animations and cuts the strip into frames; update then
 * steps the current animation by a fake clock, and draw leaves its frame number in the headless
 * draw log. The tests read that log and the captured standard output, so both the pictures and the
 * notices are compared. Time has to be advanced before update for a frame to change.
 */
#include "gui/anim.h"
#include "gui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace guitest;

using Draw = plat::headless::DrawCall;

class AnimTest : public GuiFixture {
protected:
    // The strip frame drawn now, or -1 when nothing is drawn.
    int drawnFrame(TVEXAnimation& a) const
    {
        // Earlier draws are dropped first, so the frame found below comes from this call. Tests
        // that need the older log entries must read them before calling this.
        hl::clearDrawLog();
        a.draw(0, 0);
        for (const Draw& d : hl::drawLog()) {
            if (d.kind == Draw::ImageDraw) {
                return d.frame;
            }
        }
        return -1;
    }
    // One step of the fake clock past the interval, then one update.
    void tick(TVEXAnimation& a, int ms)
    {
        // The extra millisecond puts the clock strictly past the deadline, so the result does not
        // hang on how the exact moment is treated.
        hl::advanceClock(ms + 1);
        a.update(0, 0);
    }
};

// The expected form of one parsed animation. Names are given in upper case because the parser
// stores them so, and the number of frames doubles as the expected maxFrames.
struct AnimShape {
    std::u16string id;
    int loop, interwal;
    std::vector<int> frames;
};

struct SchemaCase {
    const char* name;
    const char16_t* schema;
    int allFrames;
    std::vector<AnimShape> anims;
    std::string out;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const SchemaCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnimSchemas : public AnimTest, public ::testing::WithParamInterface<SchemaCase> {};

TEST_P(AnimSchemas, ParsedIntoAnimationsAndAStrip)
{
    const SchemaCase& c = GetParam();
    // A width of 120 divides evenly by the 1, 2, 3 and 4 frames used in the cases, so the frame
    // width checked at the end is exact.
    image(u"strip.png", 120, 10);
    AnimationPtr a;
    EXPECT_EQ(capture([&] { a = createAnimation(u"a", dir + u"/strip.png", 3, 4, c.schema); }), c.out);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->allFrames, c.allFrames);
    ASSERT_EQ(a->animsList.size(), c.anims.size());
    auto it = a->animsList.begin();
    for (const AnimShape& want : c.anims) {
        const auto& got = **it++;
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.loop, want.loop);
        EXPECT_EQ(got.interwal, want.interwal);
        // This has to stop the test on a mismatch: the comparison below reads as many stored
        // frames as the case expects.
        ASSERT_EQ(got.maxFrames, static_cast<int>(want.frames.size()));
        EXPECT_TRUE(std::equal(want.frames.begin(), want.frames.end(), got.frame.begin()));
    }
    if (c.allFrames > 0) {
        EXPECT_EQ(plat::imageFrames(a->gfx), c.allFrames);
        EXPECT_EQ(plat::imageWidth(a->gfx), 120 / c.allFrames);
    }
}

// The strip is cut by the number of distinct frame tokens, not by the highest number. "0 1" and "1
// 2" share a token and give 3 frames, "5 0" gives 2, and "01 1" also gives 2 although both tokens
// mean frame 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimSchemas,
    ::testing::Values(
        SchemaCase{"Looping", u"[NORMAL LOOP 100] 0 1 2 3", 4, {{u"NORMAL", 1, 100, {0, 1, 2, 3}}}, ""},
        SchemaCase{"LowerCaseStopsAtEnd", u"  [normal 50] 0 1  ", 2, {{u"NORMAL", 0, 50, {0, 1}}}, ""},
        SchemaCase{"TwoAnimsShareFrames",
                   u"[NORMAL] 0 1 [OVER loop] 1 2",
                   3,
                   {{u"NORMAL", 0, 0, {0, 1}}, {u"OVER", 1, 0, {1, 2}}},
                   ""},
        SchemaCase{"SpellingsAreDistinctTokens", u"[NORMAL] 01 1", 2, {{u"NORMAL", 0, 0, {1, 1}}}, ""},
        SchemaCase{"LastNameAndIntervalWin", u"[A 10 NORMAL 20]  5   0", 2, {{u"NORMAL", 0, 20, {5, 0}}}, ""},
        SchemaCase{"EmptyHeaderTokenIsIntervalZero", u"[NORMAL 40  ] 0", 1, {{u"NORMAL", 0, 0, {0}}}, ""},
        SchemaCase{"NoNormal",
                   u"[IDLE] 0",
                   1,
                   {{u"IDLE", 0, 0, {0}}},
                   notice("Schemat :[IDLE] 0 - nie uwzglednil animacji NORMAL!")},
        SchemaCase{"NotStartingWithBracket",
                   u"0 [NORMAL] 1",
                   2,
                   {{u"", 0, 0, {0}}, {u"NORMAL", 0, 0, {1}}},
                   notice("Nieprawidlowa definicja schematu : 0 [NORMAL] 1")}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(AnimTest, SchemaWithoutFramesLoadsNoStripAndDrawsNothing)
{
    image(u"strip.png", 40, 10);
    for (const char16_t* schema : {u"[NORMAL LOOP 10]", u""}) {
        AnimationPtr a;
        const std::string out = capture([&] { a = createAnimation(u"a", dir + u"/strip.png", 0, 0, schema); });
        EXPECT_NE(out.find("BLAD"), std::string::npos);
        ASSERT_TRUE(a);
        EXPECT_FALSE(a->gfx);
        // Updating an animation that has no frames must be harmless, as a screen would go on
        // updating it.
        tick(*a, 20);
        EXPECT_EQ(drawnFrame(*a), -1);
    }
}

TEST_F(AnimTest, MissingStripAndOverlongAnimationsAreReported)
{
    AnimationPtr a;
    EXPECT_NE(capture([&] { a = createAnimation(u"a", dir + u"/none.png", 0, 0, u"[NORMAL] 0"); }).find("none.png"),
              std::string::npos);
    EXPECT_EQ(drawnFrame(*a), -1);

    // The 105 tokens are all "0", so the strip needs a single frame while the animation itself
    // exceeds its limit of 100 entries.
    String schema = u"[NORMAL]";
    for (int i = 0; i < 105; ++i) {
        schema += u" 0";
    }
    image(u"one.png", 4, 4);
    const std::string out = capture([&] { a = createAnimation(u"a", dir + u"/one.png", 0, 0, schema); });
    EXPECT_NE(out.find("holds 100 frame numbers"), std::string::npos);
    EXPECT_EQ(a->aktAnim->maxFrames, MAX_ANIM_FRAMES);
}

TEST_F(AnimTest, LoopingPlaysEveryFrameInTurnWithTheClock)
{
    image(u"strip.png", 40, 10);
    AnimationPtr a;
    // The order 3 2 1 0 tells a frame number from its position in the list. The fractional corner
    // 7.9 is drawn at 7.
    capture([&] { a = createAnimation(u"a", dir + u"/strip.png", 7.9f, 3, u"[NORMAL LOOP 100] 3 2 1 0"); });
    hl::clearDrawLog();
    a->draw(50, 50);
    ASSERT_EQ(hl::drawLog().size(), 1u);
    EXPECT_EQ(hl::drawLog()[0].x, 7.f); // at the corner, whatever the parent offset
    EXPECT_EQ(hl::drawLog()[0].y, 3.f);

    std::vector<int> seen{drawnFrame(*a)};
    std::vector<int> done;
    hl::advanceClock(50);
    a->update(0, 0); // not yet time
    EXPECT_EQ(drawnFrame(*a), 3);
    for (int i = 0; i < 5; ++i) {
        tick(*a, 100);
        seen.push_back(drawnFrame(*a));
        done.push_back(a->_wykonano);
    }
    // The list of frames starts with the one drawn before any update, so it is one longer than the
    // flags. The fourth update wraps from 0 back to 3, and _wykonano is 1 for that update alone.
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 0, 3, 2}));
    EXPECT_EQ(done, (std::vector<int>{0, 0, 0, 1, 0}));
}

TEST_F(AnimTest, NonLoopingStaysOnItsLastFrame)
{
    image(u"strip.png", 30, 10);
    AnimationPtr a;
    capture([&] { a = createAnimation(u"a", dir + u"/strip.png", 0, 0, u"[NORMAL 10] 0 1 2"); });
    a->_v = 0; // hidden widgets run on
    std::vector<int> seen;
    std::vector<int> done;
    for (int i = 0; i < 5; ++i) {
        tick(*a, 10);
        seen.push_back(drawnFrame(*a));
        done.push_back(a->_wykonano);
    }
    // The second update reaches the last frame, but _wykonano turns 1 on the third, when there is
    // nothing left to advance to, and then stays 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 2, 2}));
    EXPECT_EQ(done, (std::vector<int>{0, 0, 1, 1, 1}));
}

TEST_F(AnimTest, PlayAnimByName)
{
    image(u"strip.png", 30, 10);
    AnimationPtr a;
    // The name is written in lower case here, stored as OVER and asked for as "Over" below, so the
    // lookup must ignore case. An unknown name gives a notice and an empty one is silent; both
    // leave the current animation in place.
    capture([&] { a = createAnimation(u"a", dir + u"/strip.png", 0, 0, u"[NORMAL] 0 1 [over 5] 2"); });
    const auto normal = a->aktAnim;
    EXPECT_EQ(capture([&] { a->playAnim(u"nothing"); }), notice("Animacja ktora chcesz wyswietlic, nie istnieje!"));
    EXPECT_EQ(capture([&] { a->playAnim(u""); }), "");
    EXPECT_EQ(a->aktAnim, normal);
    a->playAnim(u"Over");
    EXPECT_EQ(a->aktAnim->id, u"OVER");
    EXPECT_EQ(a->_maxFrames, 1);
    // The switch sets the next deadline from the current clock plus the new interval of 5, and the
    // new frame can be drawn without an update in between.
    EXPECT_EQ(a->_animTime, plat::millisecs() + 5);
    EXPECT_EQ(drawnFrame(*a), 2);
}

// The declared name is found in upper case, the bare picture name is resolved although the test
// does not change folder, and VISIBLE = no clears _v but leaves _a at 1.
TEST_F(AnimTest, LayoutDeclaration)
{
    image(u"strip.png", 20, 10);
    const String layout = write(u"a.gui", u"ANIM spinner {\n POSITION = \"12 34\"\n SCHEMAT = \"[NORMAL LOOP 70] 0 1\"\n"
                                          u" GFX = \"strip.png\"\n VISIBLE = no\n}\n");
    std::shared_ptr<TGui> gui;
    EXPECT_EQ(capture([&] { gui = loadGui(layout); }), "");
    const auto a = gui->getItemAs<TVEXAnimation>(u"SPINNER");
    EXPECT_EQ(a->_class, GUI_CLASS_ANIM);
    EXPECT_EQ(a->dim->x, 12.f);
    EXPECT_EQ(a->dim->y, 34.f);
    EXPECT_EQ(a->_v, 0);
    EXPECT_EQ(a->_a, 1);
    EXPECT_EQ(plat::imageFrames(a->gfx), 2);
    EXPECT_EQ(a->aktAnim->interwal, 70);
}

} // namespace
