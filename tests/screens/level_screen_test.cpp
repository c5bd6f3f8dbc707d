// The level screen with its pause menu, lose screen and win screen, run in the
// headless backend with the real layouts, a small fixture board and scripted
// input; one step of the script runs at every flip.
#include "core/frame_timer.h"
#include "core/global_snd.h"
#include "game/options.h"
#include "game/profile_manager.h"
#include "fx/fly_text.h"
#include "gui/button.h"
#include "gui/gui_object.h"
#include "gui/mouse.h"
#include "match3/level.h"
#include "match3/level_manager.h"
#include "match3/main_game.h"
#include "match3/tile_match.h"
#include "platform/platform.h"
#include "screens/in_game_menu.h"
#include "screens/lose_screen.h"
#include "screens/tutorial.h"
#include "screens/win_screen.h"

#include "../game/spine_support.h"
#include "../match3/board_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>

namespace {

namespace hl = plat::headless;

std::function<void()> script;

void runScript()
{
    if (script)
        script();
}

// Counts saves in place of writing a profile. The tests also use the count to tell whether the
// pause menu was opened, since opening it and leaving it costs one save.
class QuietProfileManager : public TProfileManager {
public:
    int saves = 0;
    void save() override { ++saves; }
};

// A board without plates is won as soon as play starts; one plate that no
// move can reach keeps it going.
boardtest::FixtureBoard board(bool withPlate, int seconds)
{
    // No two neighbours in a row or column are equal, so the board starts without a match that
    // could disturb the timing.
    boardtest::FixtureBoard f;
    f.rows = {u"# # # # # #", u"# 1 2 3 4 #", u"# 2 3 4 1 #", u"# 3 4 1 2 #", u"# # # # # #"};
    // The plate takes the corner cell and the other tiles stay as they were.
    if (withPlate)
        f.rows[1] = u"# p1 2 3 4 #";
    f.time = seconds;
    return f;
}

// Builds the global managers and all screens anew for each test. A test calls start to load a
// board, play to install its input script, and then mainLoop, which returns once the script has
// brought the level to an end.
class LevelScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::openGraphics(800, 600, 0, 60);
        // With this step 60 flips are one second of game time, so frame numbers in the scripts can
        // be read as times: frame 120 is 2000 ms.
        hl::setAutoAdvance(1000.0 / 60.0);
        hl::setClock(200000);
        frameTimer = std::make_shared<TDeltaTime>();
        frameTimer->SetFPS(60.f);
        updateFrameDelta();
        release();
        plat::flushKeys();
        plat::flushMouse();
        mouse = std::make_shared<TMouse>();
        globalSnd = std::make_shared<TGlobalSnd>();
        options = std::make_shared<TOptions>();
        manager = std::make_shared<QuietProfileManager>();
        manager->profile = std::make_shared<TProfile>();
        // Set 1, level 3: a win moves the profile to level 4, which exists in the set built below.
        manager->profile->nrZestawuQuest = 1;
        manager->profile->nrLeveluQuest = 3;
        profileManager = manager;
        // A quest set of five levels, all the fixture board, for the move on after a win.
        levelManager = std::make_shared<TLevelManager>();
        auto set = std::make_shared<TZestaw>();
        set->id = 1;
        for (int n = 1; n <= 5; ++n) {
            auto entry = std::make_shared<TLevelData>();
            // All five entries name one file, which start writes before loading it.
            entry->url = fixturePath();
            set->levels.push_back(entry);
        }
        levelManager->zestawyQuest.push_back(set);
        boardtest::loadCatalogues(String());
        mainGame = std::make_shared<TMainGame>();
        mainGame->setup();
        inGameMenu = std::make_shared<TInGameMenu>();
        inGameMenu->setup();
        loseScreen = std::make_shared<TLoseScreen>();
        loseScreen->setup();
        winScreen = std::make_shared<TWinScreen>();
        winScreen->setup();
        hl::onFlip(&runScript);
    }
    void TearDown() override
    {
        // The hook goes first, as the script refers to locals of a finished test and to screens
        // that are freed below.
        hl::onFlip(nullptr);
        script = nullptr;
        release();
        plat::flushKeys();
        flyingTiles.clear();
        // Replaced by an empty list and not by null, because the tests read through this pointer.
        flyTexts = std::make_shared<TFlyTextList>();
        mainGame.reset();
        inGameMenu.reset();
        loseScreen.reset();
        winScreen.reset();
        profileManager.reset();
        levelManager.reset();
        options.reset();
        globalSnd.reset();
        mouse.reset();
        frameTimer.reset();
        frameDelta = 0;
    }
    // Called at the top of the script steps, so a press made in one step lasts until the next one
    // and counts as a short tap.
    static void release()
    {
        hl::releaseButton(1);
        hl::releaseKey(plat::key::Escape);
        // Letter keys follow each other in the alphabet, so W is found by its distance from A.
        hl::releaseKey(plat::key::A + ('W' - 'A'));
    }
    // Goes through a real level file: the fixture is written, loaded again and handed to the game,
    // and then the counters are set for it. Mode 0 plays against the clock, mode 1 is relaxed and
    // has none.
    void start(bool withPlate, int seconds, int mode = 0)
    {
        manager->profile->mode = mode;
        plat::saveText(boardtest::levelFileText(board(withPlate, seconds)), fixturePath());
        mainGame->setLevel(loadLevel(fixturePath()));
        mainGame->setStartData();
    }
    String fixturePath() const { return fromUtf8((dir.path() / "fixture.lvl").string()); }
    // Frames since the level screen's loop began.
    long long frame() const { return hl::flipCount() - first; }
    // Runs nothing by itself. It restarts the frame count and stores the steps, which begin with
    // the first flip of the mainLoop called afterwards.
    void play(std::function<void()> steps)
    {
        first = hl::flipCount();
        script = std::move(steps);
    }
    // One frame pressed, the next released.
    static void clickAt(int x, int y)
    {
        hl::setMouse(x, y);
        hl::pressButton(1);
    }
    static void tap(int key) { hl::pressKey(key); }

    spine_test::TempDir dir;
    std::shared_ptr<QuietProfileManager> manager;
    long long first = 0;
};

// Pause menu buttons (layout positions), lose screen buttons.
constexpr int resumeX = 400, resumeY = 224;
constexpr int restartX = 400, restartY = 290;
constexpr int mainMenuX = 400, mainMenuY = 422;
constexpr int loseRestartX = 305, loseRestartY = 380;
constexpr int loseMenuX = 495, loseMenuY = 380;

TEST_F(LevelScreenTest, WonBoardRunsTheWinScreenCreditsTheRewardAndAsksForTheNextLevel)
{
    // Without a plate the level is won at once, with the clock still near its 85 seconds.
    start(false, 85);
    manager->profile->stars = 10;
    String stateWhenWon;
    bool clicked = false;
    play([&] {
        release();
        if (stateWhenWon.empty() && mainGame->state == u"WIN")
            stateWhenWon = u"WIN";
        // The summary is open once the global fly texts hold its letters.
        if (!clicked && flyTexts && !flyTexts->empty()) {
            // One click is enough, and the flag keeps later frames from sending more.
            clicked = true;
            clickAt(10, 10);
        }
    });
    EXPECT_EQ(mainGame->mainLoop(), u"GET-NEXT-QUEST-LEVEL");
    EXPECT_EQ(stateWhenWon, u"WIN");
    EXPECT_TRUE(clicked);
    // 0 collected; the clock never ticked below 80 before the win: 2 for time.
    EXPECT_EQ(manager->profile->stars, 12);
    EXPECT_EQ(manager->profile->nrLeveluQuest, 4);
    EXPECT_TRUE(flyTexts->empty());
}

TEST_F(LevelScreenTest, ClockRunsOutOneSecondPerSecondAfterGoAndOpensTheLoseScreen)
{
    start(true, 3);
    int clockAtLose = -1;
    int czasAtLose = -1;
    bool earlyClick = false;
    bool menuOpened = false;
    play([&] {
        release();
        // Taken only in the first frame of the lost state; -1 means not yet taken.
        if (clockAtLose < 0 && mainGame->state == u"LOSE") {
            clockAtLose = plat::millisecs() - mainGame->_startTime;
            czasAtLose = mainGame->level->czas;
        }
        // Should a pause menu open after the lose screen, leave it once it has faded in.
        menuOpened = menuOpened || inGameMenu->alpha < 1.f;
        // menuOpened is set once alpha has dipped below 1, so a value of 1 here means that the
        // menu has finished fading in.
        if (menuOpened && inGameMenu->alpha == 1.f)
            tap(plat::key::Escape);
        if (mainGame->state != u"LOSE")
            return;
        // Ignored: the dialog is still invisible; Escape does nothing there.
        if (!earlyClick && loseScreen->alpha < 0.f) {
            // This click is on the main menu button. Had it counted, the loop would return
            // MAIN-MENU-RESTART and not the restart expected below.
            earlyClick = true;
            clickAt(loseMenuX, loseMenuY);
            tap(plat::key::Escape);
        } else if (loseScreen->alpha == 1.f) {
            clickAt(loseRestartX, loseRestartY);
        }
    });
    EXPECT_EQ(mainGame->mainLoop(), u"RESTART-LEVEL");
    EXPECT_TRUE(earlyClick);
    EXPECT_EQ(manager->saves, 0) << "the pause menu opened after the lose screen";
    EXPECT_EQ(czasAtLose, 0);
    // READY lasts 2000 ms, then three ticks of 1000 ms.
    EXPECT_GT(clockAtLose, 5000);
    // 2000 + 3 * 1000 = 5000 ms, with room for about six frames of 16.67 ms.
    EXPECT_LT(clockAtLose, 5100);
}

TEST_F(LevelScreenTest, LoseScreenMainMenuFadesOutWithMainMenuRestart)
{
    start(true, 1);
    play([&] {
        release();
        if (mainGame->state == u"LOSE" && loseScreen->alpha == 1.f)
            clickAt(loseMenuX, loseMenuY);
    });
    EXPECT_EQ(mainGame->mainLoop(), u"MAIN-MENU-RESTART");
    // The result is handed back only after the screen has gone fully black.
    EXPECT_EQ(mainGame->fade, 1.f);
}

TEST_F(LevelScreenTest, LeavingTheLevelEndsItsHint)
{
    // Hidden by its OK button and waiting for a match that never came.
    auto hint = std::make_shared<TTutorialHint>();
    hint->id = 6;
    hint->killer = u"MATCH";
    // Set before the level starts, so the hint has to last through the level and be ended by
    // leaving it.
    activeHint = hint;
    start(true, 1);
    play([&] {
        release();
        if (mainGame->state == u"LOSE" && loseScreen->alpha == 1.f)
            clickAt(loseMenuX, loseMenuY);
    });
    EXPECT_EQ(mainGame->mainLoop(), u"MAIN-MENU-RESTART");
    // Ended by leaving, although the match it waited for did not happen.
    EXPECT_EQ(hint->goKill, 1);
    activeHint = nullptr;
}

// A hint on screen holds the clock with the board; once its OK button has
// closed it the clock goes on, and the level can be lost.
TEST_F(LevelScreenTest, ClockWaitsWhileAHintIsShownAndGoesOnAfterIt)
{
    auto hint = std::make_shared<TTutorialHint>();
    hint->id = 2;
    hint->killer = u"CLICK";
    hint->a = 1.f;
    hint->da = 1.f;
    hint->dim->x = 240.f;
    hint->dim->y = 215.f;
    start(true, 3);
    int czasShown = -1, czasHeld = -1;
    long long lostAt = -1;
    play([&] {
        release();
        // Frame 150 is 2500 ms: READY ends at 2000 and the first tick is due at 3000.
        if (frame() == 150) { // after GO, before the first tick
            activeHint = hint;
            hint->reset();
            czasShown = mainGame->level->czas;
        }
        // 600 frames or ten seconds after the hint appeared; a running clock of three seconds
        // would long be at zero.
        if (frame() == 750) {
            czasHeld = mainGame->level->czas;
            clickAt(static_cast<int>(hintOkButton->dim->x), static_cast<int>(hintOkButton->dim->y));
        }
        if (lostAt < 0 && mainGame->state == u"LOSE")
            lostAt = frame();
        if (mainGame->state == u"LOSE" && loseScreen->alpha == 1.f)
            clickAt(loseMenuX, loseMenuY);
    });
    // The script clicks at this button's position, so it must exist before mainLoop starts the
    // script.
    if (!hintOkButton)
        hintOkButton = createSimpleButton(u"button", u"gfx/gui/tutorial/ok.png", 0, 0, 1, 1);
    EXPECT_EQ(mainGame->mainLoop(), u"MAIN-MENU-RESTART");
    EXPECT_EQ(czasShown, 3);
    EXPECT_EQ(czasHeld, 3) << "ten seconds of reading cost no time";
    // About half a second of the first tick had passed before the hint, which leaves some 2.5
    // seconds or 150 frames. The limit of 120 allows for rounding and still rules out an early
    // loss.
    EXPECT_GT(lostAt, 750 + 2 * 60) << "the three seconds left run after the hint";
    EXPECT_EQ(hint->wykonany, 1);
    EXPECT_EQ(activeHint, nullptr);
    activeHint = nullptr;
}

TEST_F(LevelScreenTest, RelaxedModeHasNoClock)
{
    start(true, 2, 1);
    play([&] {
        release();
        // Frame 900 is 15 seconds. A timed level of two seconds would have been lost after about
        // four, READY included.
        if (frame() == 900)
            tap(plat::key::Escape);
        // alpha can still read 1 before the menu begins to fade in, so the first frames after
        // Escape are skipped.
        if (frame() > 920 && inGameMenu->alpha == 1.f)
            clickAt(mainMenuX, mainMenuY);
    });
    EXPECT_EQ(mainGame->mainLoop(), u"MAIN-MENU");
    EXPECT_EQ(mainGame->level->czas, 2);
}

// The bar is drawn without its clock plaque when there is no clock.
TEST_F(LevelScreenTest, RelaxedBarHasNoEmptyClockPlaque)
{
    // Both pictures must have loaded: the loop below compares image pointers, and two null
    // pointers would tell nothing apart.
    ASSERT_TRUE(mainGame->top && mainGame->topRelaxed);
    for (const int mode : {0, 1}) {
        start(true, 60, mode);
        // Cleared after start, so that the log holds only what _drawGui draws.
        hl::clearDrawLog();
        mainGame->_drawGui();
        bool timed = false, relaxed = false;
        for (const auto& call : hl::drawLog()) {
            timed = timed || call.image == mainGame->top.get();
            relaxed = relaxed || call.image == mainGame->topRelaxed.get();
        }
        EXPECT_EQ(timed, mode == 0) << mode;
        EXPECT_EQ(relaxed, mode != 0) << mode;
    }
}

// A combo word still flying when the level is won leaves first, then the win
// banner flies in; no combo word starts once the level is won.
TEST_F(LevelScreenTest, WinBannerWaitsForTheComboWords)
{
    // Runs without mainLoop; the test moves the clock and calls the update steps itself, so it can
    // look at the state between them.
    start(true, 60);
    mainGame->prepare();
    mainGame->spawnComboBanner(400, 300);
    ASSERT_TRUE(mainGame->comboBannerShown());
    mainGame->WIN();
    bool together = false;
    // 60 steps of 17 ms are 1020 ms, time enough for the word to leave and the banner to start.
    for (int i = 0; i < 60; ++i) {
        hl::advanceClock(17);
        mainGame->_updateSpec();
        updateParticles(mainGame->textParticles);
        // Remembers any single step in which both were on screen.
        together = together || (!mainGame->levelComplited->state.empty() && mainGame->comboBannerShown());
        // Tried after every step. If a won level still accepted a new word, it would be shown at
        // the end and the check below would fail.
        mainGame->spawnComboBanner(400, 300);
    }
    EXPECT_FALSE(together);
    EXPECT_FALSE(mainGame->comboBannerShown());
    EXPECT_FALSE(mainGame->levelComplited->state.empty()) << "the win banner flew in";
}

// One choice in the pause menu: where to click, what mainLoop returns and whether the screen fades
// first.
struct PauseCase {
    const char* what;
    int x, y;
    String result;
    float fadeTarget; // 1: the screen fades out to black
};

// GoogleTest finds this by the argument's namespace and prints the case's name in place of its raw
// bytes.
void PrintTo(const PauseCase& c, std::ostream* os)
{
    *os << c.what;
}

class PauseMenuTest : public LevelScreenTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseMenuTest, EscapeDuringReadyOpensThePauseMenu)
{
    const PauseCase& c = GetParam();
    start(true, 60);
    const int savesBefore = manager->saves;
    play([&] {
        release();
        // Frame 10 is about 167 ms, well inside the 2000 ms of READY.
        if (frame() == 10)
            tap(plat::key::Escape);
        // dAlpha is the value alpha moves towards. Both at 1 means that the menu is fully open and
        // not on its way out.
        if (frame() > 12 && inGameMenu->alpha == 1.f && inGameMenu->dAlpha == 1.f)
            clickAt(c.x, c.y);
    });
    EXPECT_EQ(mainGame->mainLoop(), c.result);
    EXPECT_EQ(manager->saves, savesBefore + 1);
    // dFade holds the target of the fade, so it stays 0 when the level is left at once.
    EXPECT_EQ(mainGame->dFade, c.fadeTarget);
}

INSTANTIATE_TEST_SUITE_P(Choices, PauseMenuTest,
                         ::testing::Values(PauseCase{"restart leaves at once", restartX, restartY, u"RESTART-LEVEL", 0.f},
                                           PauseCase{"main menu fades to black", mainMenuX, mainMenuY, u"MAIN-MENU", 1.f}));

// The clock's last second ends while the screen fades out to the main menu.
TEST_F(LevelScreenTest, ClockStopsOnceThePlayerHasChosenTheMainMenu)
{
    start(true, 1);
    play([&] {
        release();
        // Frame 130 is about 2167 ms. The single tick is due at 3000 ms, so it would fall in the
        // time the menu and the fade-out take.
        if (frame() == 130)
            tap(plat::key::Escape);
        if (frame() > 132 && inGameMenu->alpha == 1.f && inGameMenu->dAlpha == 1.f)
            clickAt(mainMenuX, mainMenuY);
        // If the clock did run out, this click would end the loop with another result, so the test
        // fails and does not hang.
        if (mainGame->state == u"LOSE" && loseScreen->alpha == 1.f)
            clickAt(loseRestartX, loseRestartY);
    });
    EXPECT_EQ(mainGame->mainLoop(), u"MAIN-MENU");
    EXPECT_EQ(mainGame->level->czas, 1);
}

TEST_F(LevelScreenTest, ResumeGoesOnAndAPauseCostsTheClockOneSecondAtMost)
{
    start(true, 100);
    int czasBefore = -1;
    int czasAfter = -1;
    int pausedFrames = 0;
    // Stage of the script: 0 until the first pause is over, 1 once resume is clicked, 2 once the
    // menu is opened again to leave.
    int menus = 0;
    play([&] {
        release();
        const bool inMenu = frame() > 200 && inGameMenu->dAlpha == 1.f && inGameMenu->alpha > 0.f;
        if (frame() == 200) {
            czasBefore = mainGame->level->czas;
            tap(plat::key::Escape);
        }
        // The count goes up inside the condition and only in stage 0. The click therefore comes
        // once, after 300 paused frames or five seconds; a clock that ran on would lose about
        // five.
        if (inMenu && menus == 0 && ++pausedFrames == 300) {
            ++menus;
            clickAt(resumeX, resumeY);
        }
        // The first frame of the level screen after the menu has gone.
        if (menus == 1 && czasAfter < 0 && inGameMenu->alpha == 0.f && inGameMenu->toExit == 1) {
            czasAfter = mainGame->level->czas;
            // Opens the menu a second time, as the level has no other way to end soon.
            tap(plat::key::Escape);
            ++menus;
        }
        if (menus == 2 && inGameMenu->alpha == 1.f && inGameMenu->dAlpha == 1.f)
            clickAt(mainMenuX, mainMenuY);
    });
    EXPECT_EQ(mainGame->mainLoop(), u"MAIN-MENU");
    // czasAfter starts at -1, so this also proves that the script reached the frame after the
    // menu.
    ASSERT_GT(czasAfter, 0);
    EXPECT_LE(czasBefore - czasAfter, 1);
    EXPECT_GT(pausedFrames, 299);
}

TEST_F(LevelScreenTest, DeveloperKeyWWinsOnlyWithCheatsFile)
{
    start(true, 60);
    spine_test::TempDir cheats;
    // The cheats file is looked for in the working folder, so an empty one stands for a player
    // without it.
    spine_test::ScopedWorkDir here(cheats.path());
    // Without the file, W during READY does nothing; the menu then ends the level.
    play([&] {
        release();
        if (frame() == 10)
            tap(plat::key::A + ('W' - 'A'));
        if (frame() == 20)
            tap(plat::key::Escape);
        if (frame() > 22 && inGameMenu->alpha == 1.f)
            clickAt(restartX, restartY);
    });
    EXPECT_EQ(mainGame->mainLoop(), u"RESTART-LEVEL");
    // No win banner was started, so the key had no effect at all.
    EXPECT_EQ(mainGame->levelComplited->state, u"");

    // The file appears after the first run, so the next run shows that its absence is not
    // remembered.
    spine_test::writeFile(cheats.path() / "cheats.txt", "");
    start(true, 60);
    bool clicked = false;
    String stateAfterW;
    play([&] {
        release();
        if (frame() == 10)
            tap(plat::key::A + ('W' - 'A'));
        // Read one frame after the tap, when the game has had a step to act on the key.
        if (frame() == 11)
            stateAfterW = mainGame->state;
        if (!clicked && flyTexts && !flyTexts->empty()) {
            clicked = true;
            clickAt(10, 10);
        }
    });
    EXPECT_EQ(mainGame->mainLoop(), u"GET-NEXT-QUEST-LEVEL");
    EXPECT_EQ(stateAfterW, u"WIN");
}

TEST_F(LevelScreenTest, ClockText)
{
    start(true, 1);
    // Minutes are not turned into hours: 6000 / 60 = 100 gives 100:00. 125 is 2 * 60 + 5, and both
    // parts are filled up to two digits.
    const std::pair<int, String> cases[] = {{125, u"02:05"}, {0, u"00:00"}, {6000, u"100:00"},
                                            {59, u"00:59"},  {60, u"01:00"}, {9, u"00:09"}};
    for (const auto& [seconds, text] : cases) {
        mainGame->level->czas = seconds;
        EXPECT_EQ(mainGame->getTimeString(), text) << seconds;
    }
}

TEST_F(LevelScreenTest, NewBoardStartsWithItsOwnCountersAndNoSelection)
{
    start(true, 60);
    mainGame->punktyZebrane = 700;
    // Selections on the old board. They point to its cells, so they must not carry over to the
    // board loaded next.
    mainGame->match3->clicked = mainGame->level->cellPtr(1, 2);
    mainGame->level->clicked = mainGame->level->cellPtr(1, 2);
    start(true, 60);
    EXPECT_EQ(mainGame->punktyZebrane, 0);
    EXPECT_EQ(mainGame->gwiazdkiZebrane, 0);
    play([&] {
        release();
        // Looked at from inside the loop, where the new level is already running; the counters
        // above are right before it starts.
        if (frame() == 1) {
            EXPECT_EQ(mainGame->match3->clicked, nullptr);
            EXPECT_EQ(mainGame->level->clicked, nullptr);
            tap(plat::key::Escape);
        }
        if (frame() > 3 && inGameMenu->alpha == 1.f)
            clickAt(restartX, restartY);
    });
    EXPECT_EQ(mainGame->mainLoop(), u"RESTART-LEVEL");
}

// What the player brings to the summary and how many stars that should earn.
struct RewardCase {
    const char* what;
    int mode, collected, secondsLeft, score;
    int earned;
};

void PrintTo(const RewardCase& c, std::ostream* os)
{
    *os << c.what;
}

class StarRewardTest : public LevelScreenTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(StarRewardTest, CreditsStarsAndScoreWhenTheSummaryOpens)
{
    const RewardCase& c = GetParam();
    // secondsLeft becomes the level's clock. The win screen is then prepared directly, without
    // playing, so no tick changes it.
    start(true, c.secondsLeft, c.mode);
    mainGame->gwiazdkiZebrane = c.collected;
    mainGame->punktyZebrane = c.score;
    manager->profile->stars = 10;
    manager->profile->score = 100;
    winScreen->prepare();
    EXPECT_EQ(manager->profile->stars, 10 + c.earned);
    EXPECT_EQ(manager->profile->score, 100 + c.score);
    // The move to the next level comes with the reward, in the same step.
    EXPECT_EQ(manager->profile->nrLeveluQuest, 4);
    // Crediting the reward does not save the profile by itself.
    EXPECT_EQ(manager->saves, 0);
}

// The expected numbers fit one star for every full 40 seconds and every full 500 points: 5 + 79 /
// 40 + 1499 / 500 = 5 + 1 + 2 = 8. In relaxed mode the middle part drops out and leaves 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, StarRewardTest,
    ::testing::Values(RewardCase{"normal: 5 + 79 s + 1499 points", 0, 5, 79, 1499, 8},
                      RewardCase{"39 s and 499 points give nothing", 0, 0, 39, 499, 0},
                      RewardCase{"500 points give one", 0, 0, 0, 500, 1},
                      RewardCase{"relaxed never counts the clock", 1, 5, 79, 1499, 7}));

TEST_F(LevelScreenTest, SummaryLettersLandRightAndLeftAligned)
{
    start(true, 0);
    mainGame->gwiazdkiZebrane = 10;
    // With no label text, whatever lands in the time row belongs to its value.
    winScreen->txtTimeBonus.clear();
    winScreen->prepare();
    std::vector<std::pair<String, float>> row1, totalRow;
    int timeRow = 0;
    // x2 and y2 are where a letter lands, so rows can be told apart by y2 before anything has
    // moved.
    for (const auto& t : *flyTexts) {
        if (t->y2 == 200.f)
            row1.emplace_back(t->q, t->x2);
        if (t->y2 == 270.f)
            ++timeRow;
        // The total's label lies left of 540; the limit leaves only the digits.
        if (t->y2 == 410.f && t->x2 >= 540.f)
            totalRow.emplace_back(t->q, t->x2);
    }
    // The label ends at 470; the value "10" starts at 540, 16 apart (20 in the total row).
    ASSERT_GE(row1.size(), 3u);
    // The first letter stored for the row is the one at the label's right end.
    EXPECT_EQ(row1.front().second, 470.f);
    // The two digits are the last letters of the row; the size check above keeps this index valid.
    EXPECT_EQ(row1[row1.size() - 2], (std::pair<String, float>(u"1", 540.f)));
    EXPECT_EQ(row1.back(), (std::pair<String, float>(u"0", 556.f)));
    EXPECT_EQ(totalRow, (std::vector<std::pair<String, float>>{{u"1", 540.f}, {u"0", 560.f}}));
    EXPECT_EQ(timeRow, 1); // no label, only the value "0"
}

struct SummaryRowsCase {
    const char* what;
    int mode;
    // A set, so the many letters of one row count as a single height.
    std::set<float> rows;
};

void PrintTo(const SummaryRowsCase& c, std::ostream* os)
{
    *os << c.what;
}

class SummaryRowsTest : public LevelScreenTest, public ::testing::WithParamInterface<SummaryRowsCase> {};

// The rows must meet the panel picture: evenly spaced over its divider, the
// total in the highlight box below it at y 410 in both modes.
TEST_P(SummaryRowsTest, RowsSitOnThePanelsLines)
{
    const SummaryRowsCase& c = GetParam();
    start(true, 90, c.mode);
    winScreen->prepare();
    std::set<float> rows;
    for (const auto& t : *flyTexts)
        if (t->y2 != 500.f) // the prompt
            rows.insert(t->y2);
    EXPECT_EQ(rows, c.rows);
}

// Four rows lie 70 apart. Relaxed mode has no time row, so three rows share the same span from 200
// to 410 at 105 apart.
INSTANTIATE_TEST_SUITE_P(Modes, SummaryRowsTest,
                         ::testing::Values(SummaryRowsCase{"normal", 0, {200.f, 270.f, 340.f, 410.f}},
                                           SummaryRowsCase{"relaxed", 1, {200.f, 305.f, 410.f}}));

} // namespace
