// The credits screen, the two resume dialogs and the logo intro, run headless
// with the shipped data and scripted input (one script step per flip).
#include "core/frame_timer.h"
#include "gui/bmfont.h"
#include "gui/mouse.h"
#include "platform/platform.h"
#include "screens/credits.h"
#include "screens/free_play_continue.h"
#include "screens/logo_intro.h"
#include "screens/quest_continue.h"

#include "../game/spine_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace hl = plat::headless;

// Kept at namespace scope because runScript, a plain function, has no other way to reach the
// lambda of the running test.
std::function<void()> script;

void runScript()
{
    if (script)
        script();
}

// Installs the flip hook before each test and afterwards removes it and lets go of whatever input
// the script left pressed.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hl::setClock(500000);
        hl::onFlip(&runScript);
        // The flip counter runs on from test to test, so frames are counted from this value.
        start = hl::flipCount();
    }
    void TearDown() override
    {
        // The script refers to locals of the test body, which are gone by now; it must not run
        // again.
        script = nullptr;
        hl::onFlip(nullptr);
        hl::releaseButton(1);
        hl::releaseKey(plat::key::Escape);
        hl::releaseKey(plat::key::Space);
        plat::flushKeys();
        plat::flushMouse();
    }
    long long frame() const { return hl::flipCount() - start; }
    // Presses at (x, y) for one frame.
    static void press(int x, int y)
    {
        hl::setMouse(x, y);
        hl::pressButton(1);
    }

    spine_test::SpineGlobals globals;
    long long start = 0;
};

TEST(CreditsTxt, SlidesFourHundredPixelsToItsRestingPlace)
{
    struct Case {
        int kier;
        float startX;
    };
    // Direction 0 starts at 150 - 400 = -250 and direction 1 at 150 + 400 = 550; both must stop at
    // 150.
    for (const Case c : {Case{0, 150.f - 400.f}, Case{1, 150.f + 400.f}}) {
        TCreditsTxt line;
        line.dx = 150.f; // "::x" 100
        line.dy = 70.f;
        line.kier = c.kier;
        line.reset();
        const float savedDelta = frameDelta;
        // An update with no time passed puts the line at its start without moving it along.
        frameDelta = 0.f;
        line.update();
        EXPECT_EQ(line.x, c.startX) << c.kier;
        frameDelta = 1.f;
        // The extra step covers a float sum of 0.01 that falls just short of 1, and the exact
        // checks below show that per does not go past 1.
        for (int i = 0; i < 101; ++i) // a hundred steps of 0.01, whatever the rounding
            line.update();
        frameDelta = savedDelta;
        EXPECT_EQ(line.per, 1.f);
        EXPECT_EQ(line.x, 150.f) << c.kier;
        EXPECT_EQ(line.y, 70.f);
    }
}

TEST_F(ScreensTest, CreditsReadTheirLinesAndCloseOnlyOnAClick)
{
    credits = std::make_shared<TCredits>();
    // Setup should print nothing. The message reads the first line only when the check fails, and
    // then there is one.
    const auto lines = spine_test::capturedLines([] { credits->setup(); });
    EXPECT_TRUE(lines.empty()) << lines.front();
    ASSERT_FALSE(credits->creditsList.empty());
    EXPECT_TRUE(credits->img && creditsFonts[0] && creditsFonts[1]);
    EXPECT_EQ(credits->creditsList.front()->txt, u"Made with care by");
    EXPECT_EQ(credits->creditsList.front()->dx, 330.f + 50.f);

    long long clickedAt = -1;
    // mainLoop blocks until the screen closes, so all input comes from here: Escape in the first
    // 30 frames, one click at frame 40, and a release in the other frames.
    script = [&] {
        if (frame() < 30)
            hl::pressKey(plat::key::Escape); // does not close the credits
        else if (frame() == 40) {
            press(400, 300);
            clickedAt = frame();
        } else
            hl::releaseButton(1);
    };
    EXPECT_EQ(credits->mainLoop(), 0);
    // Shows that the loop was still running at frame 40, after all the Escape presses.
    EXPECT_EQ(clickedAt, 40);
    EXPECT_GT(frame(), 40);
    EXPECT_LE(frame(), 40 + 25) << "the click fades the screen out";
    EXPECT_EQ(credits->alpha, 0.f);
    credits.reset();
}

TEST_F(ScreensTest, CreditsWithoutTheirFileShowThePictureAlone)
{
    spine_test::TempDir dir;
    // Setup runs in an empty folder, so the text file is not found; the working folder is declared
    // second and is therefore left before the folder is deleted.
    spine_test::ScopedWorkDir work(dir.path());
    TCredits screen;
    spine_test::capturedLines([&] { screen.setup(); });
    EXPECT_TRUE(screen.creditsList.empty());
}

// Layout positions of the buttons "resume", "new" and "exit".
TEST_F(ScreensTest, ResumeDialogsGiveTheirResults)
{
    struct Case {
        int x, y; // 0, 0: Escape
        String result;
    };
    const Case cases[] = {{305, 340, u"RESUME"}, {495, 340, u"NEW"}, {400, 394, u""}, {0, 0, u""}};
    TQuestContinue quest;
    TFreePlayContinue freePlay;
    // Both dialogs are set up once and then run four times, so mainLoop has to start afresh after
    // an earlier result. The cast gives the list one element type.
    for (TQuestContinue* dialog : {&quest, static_cast<TQuestContinue*>(&freePlay)}) {
        const auto lines = spine_test::capturedLines([&] { dialog->setup(); });
        EXPECT_TRUE(lines.empty()) << lines.front();
        for (const Case& c : cases) {
            start = hl::flipCount();
            script = [&] {
                if (frame() == 3) {
                    // x alone tells a click from Escape.
                    if (c.x)
                        press(c.x, c.y);
                    else
                        hl::pressKey(plat::key::Escape);
                } else {
                    hl::releaseButton(1);
                }
                if (frame() > 600)
                    hl::pressKey(plat::key::Escape); // a stuck dialog still ends the test
            };
            EXPECT_EQ(dialog->mainLoop(nullptr), c.result) << c.x;
            // The input comes at frame 3, which leaves six more frames at most.
            EXPECT_LT(frame(), 10) << "no fade-out";
        }
    }
}

TEST_F(ScreensTest, LogoIntroRunsToItsEndOrLeavesOnAKey)
{
    options->musicVol = 0;
    script = [&] {
        if (frame() > 3000)
            hl::pressKey(plat::key::Space); // a stuck intro still ends the test
    };
    runLogoIntro();
    const long long whole = frame();
    EXPECT_GT(whole, 100);
    EXPECT_LT(whole, 3000) << "the intro ends by itself";
    EXPECT_FALSE(introChannel) << "no sound at music volume 0";

    // The second run has sound, so leaving early has something to stop.
    options->musicVol = 5;
    start = hl::flipCount();
    script = [&] {
        if (frame() == 5)
            hl::pressKey(plat::key::Space);
    };
    runLogoIntro();
    EXPECT_GE(frame(), 5);
    // The key goes down at frame 5 and the intro may take two more frames to return.
    EXPECT_LE(frame(), 7);
    // Also holds when no channel was opened at all.
    EXPECT_TRUE(!introChannel || !plat::channelPlaying(introChannel)) << "the sound stops on leaving";
}

} // namespace
