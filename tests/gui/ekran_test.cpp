/*
 * Checks how a screen fades and how its modal loop ends. A fade of 1 is black and 0 is clear; the
 * update methods move fade and alpha towards dFade and dAlpha by a step scaled with frameDelta.
 * The ramp tests call those methods directly, while the loop tests run mainLoop on the headless
 * platform and make the menu's choice from a flip callback. The frameDelta and mainMenu globals
 * outlive a test, so tests that set them put them back.
 */
#include "gui/ekran.h"
#include "core/frame_timer.h"
#include "screens/main_menu.h"
#include "../game/spine_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using namespace spine_test;

struct RampCase {
    const char* name;
    float value, target, delta, expected;
};

// Makes a failed case show its name instead of the raw bytes of the struct.
void PrintTo(const RampCase& c, std::ostream* os)
{
    *os << c.name;
}

class EkranRamps : public ::testing::TestWithParam<RampCase> {};

TEST_P(EkranRamps, FadeStepsByFadeSpeedAndLandsOnTarget)
{
    const RampCase c = GetParam();
    TEkran screen;
    screen.fade = c.value;
    screen.dFade = c.target;
    frameDelta = c.delta;
    screen._updateFade();
    EXPECT_FLOAT_EQ(screen.fade, c.expected);
    // frameDelta is global, so a value left here would speed up whatever runs next.
    frameDelta = 0.f;
}

TEST_P(EkranRamps, AlphaStepsByFixedStepWhateverFadeSpeed)
{
    const RampCase c = GetParam();
    TEkran screen;
    screen.fadeSpeed = 0.5f; // must not matter for alpha
    screen.alpha = c.value;
    screen.dAlpha = c.target;
    frameDelta = c.delta;
    screen._updateAlpha();
    EXPECT_FLOAT_EQ(screen.alpha, c.expected);
    frameDelta = 0.f;
}

// With a step of 0.05 per unit, 0.98 would reach 1.03 and must stop at 1, and a frame of 30 units
// would move by 1.5 and must also stop at the target. A value already at its target, or a delta of
// 0, changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, EkranRamps,
                         ::testing::Values(RampCase{"OneStepUp", 0.f, 1.f, 1.f, 0.05f},
                                           RampCase{"OneStepDown", 1.f, 0.f, 1.f, 0.95f},
                                           RampCase{"LandsExactlyGoingUp", 0.98f, 1.f, 1.f, 1.f},
                                           RampCase{"LandsExactlyGoingDown", 0.02f, 0.f, 1.f, 0.f},
                                           RampCase{"SlowFrameJumpsUp", 0.f, 1.f, 30.f, 1.f},
                                           RampCase{"SlowFrameJumpsDown", 1.f, 0.f, 30.f, 0.f},
                                           RampCase{"AtRest", 0.5f, 0.5f, 1.f, 0.5f},
                                           RampCase{"ZeroDelta", 0.3f, 1.f, 0.f, 0.3f}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(Ekran, FadeTurnsBackTowardBlackWithoutReachingClear)
{
    TEkran screen;
    screen.fade = 1.f;
    screen.dFade = 0.f;
    frameDelta = 1.f;
    // Five steps bring the fade from 1 down to 0.75. With the target reversed, the next step must
    // go on from there to 0.8, without first finishing the way to 0.
    for (int i = 0; i < 5; ++i)
        screen._updateFade();
    const float lowest = screen.fade;
    screen.dFade = 1.f;
    screen._updateFade();
    EXPECT_GT(lowest, 0.f);
    EXPECT_FLOAT_EQ(screen.fade, lowest + 0.05f);
    frameDelta = 0.f;
}

TEST(Ekran, DefaultsAndStandardData)
{
    TEkran screen;
    EXPECT_EQ(screen.id, u"Screen Object");
    EXPECT_EQ(screen.wynik, u"");
    EXPECT_FLOAT_EQ(screen.fadeSpeed, 0.05f);
    screen.alpha = 0.2f;
    screen.dAlpha = 0.f;
    screen.fade = 0.7f;
    screen.dFade = 1.f;
    // Every value starts away from its default, so the checks show that values and targets are
    // both reset: fully opaque and with no fade.
    screen.STANDARD_DATA();
    EXPECT_EQ(screen.alpha, 1.f);
    EXPECT_EQ(screen.dAlpha, 1.f);
    EXPECT_EQ(screen.fade, 0.f);
    EXPECT_EQ(screen.dFade, 0.f);
}

// A screen begins with a fade of 1 while heading for 0. Testing the value alone would take that
// start for the end of the screen, so the target has to agree.
TEST(Ekran, EndTestsNeedValueAndTargetBoth)
{
    TEkran screen;
    screen.fade = 1.f;
    screen.dFade = 0.f;
    EXPECT_FALSE(screen.fadedToBlack()); // still fading in from black
    screen.dFade = 1.f;
    EXPECT_TRUE(screen.fadedToBlack());
    screen.dAlpha = 0.f;
    screen.alpha = 0.01f;
    EXPECT_FALSE(screen.fadedOut());
    screen.alpha = 0.f;
    EXPECT_TRUE(screen.fadedOut());
}

TEST(Ekran, DrawFadeCoversTheScreenWhateverScaleAndRotation)
{
    SpineGlobals globals;
    TEkran screen;
    screen.fade = 0.4f;
    // Scale, rotation and colour are left in a state that would distort the rectangle. _drawFade
    // must set its own, so it covers 800 by 600 in black with the fade as its alpha.
    plat::setScale(2.f, 3.f);
    plat::setRotation(45.f);
    plat::setColor(10, 200, 30);
    plat::headless::clearDrawLog();
    screen._drawFade();
    const auto& log = plat::headless::drawLog();
    ASSERT_EQ(log.size(), 1u);
    const auto& rect = log[0];
    EXPECT_EQ(rect.kind, plat::headless::DrawCall::RectDraw);
    EXPECT_EQ(rect.x, 0.f);
    EXPECT_EQ(rect.y, 0.f);
    EXPECT_EQ(rect.w, 800.f);
    EXPECT_EQ(rect.h, 600.f);
    EXPECT_FLOAT_EQ(rect.alpha, 0.4f);
    EXPECT_EQ(rect.r + rect.g + rect.b, 0);
    EXPECT_EQ(rect.blend, plat::ALPHABLEND);
    EXPECT_EQ(rect.scaleX, 1.f);
    EXPECT_EQ(rect.scaleY, 1.f);
    EXPECT_EQ(rect.rotation, 0.f);
}

// The placeholder main menu follows the modal loop: it fades in from black,
// waits, and once a choice sets its result and dFade it ends on reaching black.
long long leaveAtFlip = 0;
// mainLoop does not return until the menu is left, so the choice has to come from inside it, at a
// flip number the test fixed beforehand.
void leaveMenuAtFlip()
{
    if (plat::headless::flipCount() == leaveAtFlip) {
        mainMenu->wynik = u"END";
        mainMenu->dFade = 1.f;
    }
}

TEST(Ekran, ModalLoopFadesInWaitsAndEndsWhenBlack)
{
    SpineGlobals globals;
    mainMenu = std::make_shared<TMainMenu>();
    // Counted from the current total, because other tests may have flipped already. The fade-in
    // needs 20 flips, so at 40 the menu is waiting.
    leaveAtFlip = plat::headless::flipCount() + 40; // well after the fade-in
    plat::headless::onFlip(&leaveMenuAtFlip);
    const String result = mainMenu->mainLoop();
    EXPECT_EQ(result, u"END");
    EXPECT_EQ(mainMenu->fade, 1.f);
    EXPECT_EQ(mainMenu->_exit, 1);
    // Fading back from clear takes 20 frame units at 60 fps.
    EXPECT_GE(plat::headless::flipCount() - leaveAtFlip, 19);
    mainMenu.reset();
}

TEST(Ekran, ModalLoopEndsOnTheSlowFrameThatReachesBlack)
{
    SpineGlobals globals;
    mainMenu = std::make_shared<TMainMenu>();
    // Half a second is 30 frame units at 60 fps, and 30 * 0.05 is more than the whole fade. The
    // loop must therefore notice black on the very next flip.
    plat::headless::setAutoAdvance(500.0); // every frame takes half a second
    leaveAtFlip = plat::headless::flipCount() + 3;
    plat::headless::onFlip(&leaveMenuAtFlip);
    EXPECT_EQ(mainMenu->mainLoop(), u"END");
    EXPECT_EQ(plat::headless::flipCount() - leaveAtFlip, 1);
    mainMenu.reset();
}

} // namespace
