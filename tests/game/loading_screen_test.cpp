#include "game/loading_screen.h"
#include "match3/level_manager.h"
#include "match3/main_game.h"
#include "screens/credits.h"
#include "screens/delete_profile.h"
#include "screens/enter_text.h"
#include "screens/in_game_menu.h"
#include "screens/lose_screen.h"
#include "screens/main_menu.h"
#include "screens/pick_mode.h"
#include "screens/pop_up.h"
#include "screens/win_screen.h"
#include "spine_support.h"
#include "tree/tree_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace spine_test;

// Each setup prints its name and how many music tracks were loaded before it,
// so that its line falls in order among the loaders' own lines.
void noteSetup(const std::string& name)
{
    plat::printLine(fromUtf8(name + " " + std::to_string(globalSnd->musics.size())));
}

// What a screen's own setup reports about its files is that screen's
// business; here only the order of the parts counts.
template <class F>
void withoutOutput(F&& body)
{
    std::fflush(stdout);
    const int saved = ::dup(1);
    const int sink = ::open("/dev/null", O_WRONLY);
    ::dup2(sink, 1);
    body();
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(sink);
    ::close(saved);
}

template <class Screen>
struct Noted : Screen {
    explicit Noted(std::string n) : name(std::move(n)) {}
    void setup() override
    {
        noteSetup(name);
        withoutOutput([this] { Screen::setup(); });
    }
    std::string name;
};

template <class T>
void note(std::shared_ptr<T>& global, const std::string& name)
{
    global = std::make_shared<Noted<T>>(name);
}

class LoadingScreenTest : public ::testing::Test {
protected:
    LoadingScreenTest()
    {
        std::string list = "globalSnd {\n\tsounds = 0\n";
        for (int n = 1; n <= 7; ++n)
            list += "\tmusic" + std::to_string(n) + " {\n\t\tid = \"track" + std::to_string(n) + "\"\n\t\turl = \"\"\n\t}\n\n";
        writeFile(dir.path() / "data" / "globalSnd.dat", list + "}\n\n");
        work.emplace(dir.path());
        // The profile list of part 5 lives in the temporary folder too.
        profilesDir = dir.str() + u"/";
        profilesListPath = profilesDir + u"profiles.dat";
        note(mainGame, "mainGame");
        note(treeScreen, "treeScreen");
        note(mainMenu, "mainMenu");
        note(loseScreen, "loseScreen");
        note(winScreen, "winScreen");
        note(inGameMenu, "inGameMenu");
        note(popUp, "popUp");
        note(enterText, "enterText");
        note(pickMode, "pickMode");
        note(deleteProfile, "deleteProfile");
        note(levelManager, "levelManager");
        note(profileManager, "profileManager");
        note(globalSnd, "globalSnd");
        note(credits, "credits");
        capturedLines([this] { screen = std::make_shared<TLoadingScreen>(); });
        // A 16-pixel dot, whatever the data folder holds.
        screen->dot[0] = plat::createImage(16, 16);
        screen->dot[1] = plat::createImage(16, 16);
        plat::midHandleImage(screen->dot[1]);
    }
    ~LoadingScreenTest() override
    {
        mainGame.reset();
        treeScreen.reset();
        mainMenu.reset();
        loseScreen.reset();
        winScreen.reset();
        inGameMenu.reset();
        popUp.reset();
        enterText.reset();
        pickMode.reset();
        deleteProfile.reset();
        levelManager.reset();
        credits.reset();
        profilesDir.clear();
        profilesListPath.clear();
    }

    TempDir dir;
    SpineGlobals globals;
    std::optional<ScopedWorkDir> work;
    std::shared_ptr<TLoadingScreen> screen;
};

TEST_F(LoadingScreenTest, PartsRunInTheirOrderWithOneTrackEach)
{
    // The catalogues are missing here, so each of their loaders says so in its turn.
    const auto missing = [](const std::string& file) {
        return "Napotkano problem : Nie znaleziono pliku : data/" + file;
    };
    const std::string optionsLayoutMissing =
        " >> BLAD! << : Plik : " + (dir.path() / "gfx/gui/options/options.gui").string() + " nie istenieje!";
    const auto lines = capturedLines([this] {
        screen->PART1();
        screen->PART2();
        screen->PART3();
        screen->PART4();
        screen->PART5();
        screen->PART6();
        screen->PART7();
    });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Napotkano problem : Nie znaleziono pliku : gfx/gui/window/temat1.txt",      // part 1
                         "mainGame 0", "treeScreen 0", missing("tiles.dat"), missing("tilebacks.dat"), //
                         missing("backGrounds.dat"), missing("ramka.dat"), "pickMode 0",                   //
                         " >> BLAD! << : Couldn't load button image: gfx/gui/tutorial/ok.png",       // tutorial
                         " >> BLAD! << : Couldn't load bitmap font: gfx/fonts/tutorial.fnt",         //
                         "Couldn't load image file: gfx/gui/tutorial/panel.png - program will probably crash!",
                         "Couldn't load image file: gfx/gui/tutorial/arrow.png - program will probably crash!",
                         missing("tutorial.dat"), "deleteProfile 1",                                 //
                         "USUNIECIE : (BEYOND TEXT ARRAY LENGTH!)",                                   // popup lines
                         "mainMenu 1", "loseScreen 1", "winScreen 1", "inGameMenu 1", "popUp 1",       // part 2
                         "enterText 2",                                                              //
                         "levelManager 2", "profileManager 2",                                       // part 3
                         "globalSnd 3", optionsLayoutMissing,                                        // part 4
                         "Couldn't load image file: gfx/gui/options/bulb_off.png - program will probably crash!",
                         "Couldn't load image file: gfx/gui/options/bulb_on.png - program will probably crash!",
                         missing("bonusy.dat"),                                                      //
                         "credits 5", missing("sople.dat"),                                          // part 5
                     }));
    ASSERT_EQ(globalSnd->musics.size(), 7u);
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(globalSnd->musics[n - 1]->id, u"track" + toStr(n));
    EXPECT_EQ(screen->p, 7);
    screen->progress();
    EXPECT_EQ(screen->p, 7); // never more dots than parts
}

TEST_F(LoadingScreenTest, DotRowIsCentredAtEightyPercentOfTheHeight)
{
    screen->p = 3;
    plat::headless::clearDrawLog();
    screen->draw2();
    std::vector<plat::headless::DrawCall> dots;
    for (const auto& call : plat::headless::drawLog())
        if (call.kind == plat::headless::DrawCall::ImageDraw && call.image == screen->dot[1].get())
            dots.push_back(call);
    ASSERT_EQ(dots.size(), 14u);
    const int spacing = 16 + 25;
    for (int i = 1; i <= 7; ++i) {
        const auto& shadow = dots[2 * (i - 1)];
        const auto& dot = dots[2 * (i - 1) + 1];
        const float x = static_cast<float>(400 - (7 * spacing) / 2 + spacing / 2 + (i - 1) * spacing);
        const bool done = i <= 3;
        EXPECT_EQ(dot.x, x);
        EXPECT_EQ(dot.y, 505.f);
        EXPECT_EQ(shadow.x, x + 2);
        EXPECT_EQ(shadow.y, 507.f);
        EXPECT_EQ(shadow.r + shadow.g + shadow.b, 0);
        EXPECT_EQ(dot.r + dot.g + dot.b, 3 * 255);
        EXPECT_FLOAT_EQ(shadow.alpha, done ? 0.5f : 0.1f);
        EXPECT_FLOAT_EQ(dot.alpha, done ? 1.f : 0.2f);
    }
    EXPECT_EQ(dots[7].x, 400.f); // the middle dot sits on the centre line
}

// Parts done under the fade-in light their dots after it, one frame each
// and in order; a part done once all is shown lights its dot at once.
TEST_F(LoadingScreenTest, DotsOfPartsDoneUnderTheFadeInFollowIt)
{
    screen->fadeMeUp();
    screen->progress();
    screen->progress();
    EXPECT_TRUE(screen->fadingIn);
    EXPECT_EQ(screen->p, 0);
    std::vector<int> shown; // the dots of each frame after the fade-in
    while (screen->fadingIn || screen->p < screen->partsDone) {
        ASSERT_TRUE(plat::loadingFrame());
        if (!screen->fadingIn)
            shown.push_back(screen->p);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2})); // the fade-in's last frame, then one a dot
    EXPECT_FALSE(plat::loadingFrame());             // nothing left to show: the frames ended
    const long long before = plat::headless::flipCount();
    screen->progress();
    EXPECT_EQ(screen->p, 3);
    EXPECT_EQ(plat::headless::flipCount() - before, 1);
}

TEST_F(LoadingScreenTest, ASlowFirstFrameDoesNotShortenTheFadeIn)
{
    plat::headless::advanceClock(10'000'000); // the clock is far past 0 at start-up
    const long long before = plat::headless::flipCount();
    screen->fadeMeUp();
    screen->showPending();
    const long long flips = plat::headless::flipCount() - before;
    EXPECT_GE(flips, 19);
    EXPECT_LE(flips, 22);
}

} // namespace
