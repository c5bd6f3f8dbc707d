// Tutorial hints: reading the script, conditions, actions, killers and arrows,
// driven with the fake clock against a small fixture board.
#include "core/frame_timer.h"
#include "game/profile_links.h"
#include "game/profile_manager.h"
#include "gui/button.h"
#include "gui/gui_object.h"
#include "gui/mouse.h"
#include "match3/flying_tile.h"
#include "match3/level.h"
#include "match3/main_game.h"
#include "match3/tile_match.h"
#include "platform/platform.h"
#include "screens/tutorial.h"
#include "tree/tree_tutorial.h"

#include "../game/spine_support.h"
#include "../match3/board_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

namespace {

namespace hl = plat::headless;
using spine_test::writeFile;

// A script of one hint; `body` holds its entries.
std::string oneHint(const std::string& body)
{
    // The body's last entry must end with a newline, since the closing brace follows directly.
    return "tutorial {\n hints = 1\n hint1 {\n  id = 1\n" + body + " }\n}\n";
}

// Hints, the active hint and the profile manager are globals, so each test swaps in its own and
// restores the earlier ones. Time moves only when a test advances the fake clock.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copies the list of pointers. The hints themselves are shared, so the tests empty the
        // list and do not touch the old hints.
        hintsBefore = tutorialHints;
        tutorialHints.clear();
        activeHint = nullptr;
        manager = std::make_shared<TProfileManager>();
        manager->profile = std::make_shared<TProfile>();
        manager->profile->nrLeveluQuest = 1;
        savedManager = profileManager;
        profileManager = manager;
        boardtest::loadCatalogues(String());
    }
    void TearDown() override
    {
        hl::releaseButton(1);
        plat::flushMouse();
        activeHint = nullptr;
        tutorialHints = hintsBefore;
        profileManager = savedManager;
    }

    // Loads `script` as data/tutorial.dat from a temporary folder (the pictures
    // are missing there, which only gives notices).
    void load(const std::string& script)
    {
        // Written by full path, before the working folder changes.
        writeFile(dir.path() / "data/tutorial.dat", script);
        // Lasts until load() returns, so anything read later comes from the usual folder again.
        spine_test::ScopedWorkDir work(dir.path());
        // Captures the notices about missing pictures, which would only clutter the output. Tests
        // that load a second script empty tutorialHints first.
        spine_test::capturedLines([] { loadTutorial(); });
    }

    // A 4x4 board with one plate and, at (3, 3), a bomb.
    void startBoard(boardtest::BoardRun& run)
    {
        // The outer ring of # is wall, and "p" in front of a number marks the plate. run.cell()
        // counts the wall too, so the bomb is cell (4, 4) there.
        boardtest::FixtureBoard f;
        f.rows = {u"# # # # # #", u"# p1 2 3 4 #", u"# 2 3 4 1 #", u"# 3 4 1 2 #", u"# 4 1 2 101 #",
                  u"# # # # # #"};
        f.bonuses = u"101";
        // In a helper a failed ASSERT leaves only the helper. The calling test still goes on.
        ASSERT_TRUE(run.load(f));
        // Hints are not checked while the screen fades, so the board has to start fully shown.
        mainGame->fade = 0.f;
        // TIME_ELAPSED then counts from this moment and not from whatever the clock said before.
        mainGame->_startTime = plat::millisecs();
    }

    // Each frame is 17 ms: 30 frames are 510 ms and 60 are 1020 ms. The mouse is updated before
    // the tutorial, so a press is seen in the frame it is made.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            hl::advanceClock(17);
            if (mouse)
                mouse->update();
            updateTutorial(mainGame.get());
        }
    }

    // Presses the left button on the OK button for one frame.
    void clickOk()
    {
        // Uses the button's current place, which can differ from hint to hint. A hint has to be on
        // screen for the click to mean anything.
        hl::setMouse(static_cast<int>(hintOkButton->dim->x), static_cast<int>(hintOkButton->dim->y));
        hl::pressButton(1);
        frames(1);
        hl::releaseButton(1);
        // Moves the pointer away so that it does not rest on the button in later frames.
        hl::setMouse(0, 0);
    }

    spine_test::TempDir dir;
    std::list<HintPtr> hintsBefore;
    // `manager` is the one each test works with; `savedManager` holds the global that TearDown
    // puts back.
    std::shared_ptr<TProfileManager> manager, savedManager;
};

TEST_F(TutorialTest, ScriptReadsEveryEntryUpperCasedExceptTheTexts)
{
    // Fractions show what is cut: the position 120.9, 80.2 becomes 120, 80 and the turn 90.7
    // becomes 90, while the arrow keeps 100.5 and 200.25.
    load(oneHint("  position = 120.9, 80.2\n  txts = 2\n  txt1 = \"Hello there\"\n  txt2 = \"Second line\"\n"
                 "  conditions = 2\n  cond1 = \"main_game\", \"1\"\n  cond2 = \"time_elapsed\", \"2000\"\n"
                 "  actions = 1\n  action1 = \"set_tile_match\", \"1\", \"2\", \"1\", \"3\", \"prawo\"\n"
                 "  arrows = 1\n  arrow1 = 100.5, 200.25, 90.7\n  killer = \"click\"\n"));
    ASSERT_EQ(tutorialHints.size(), 1u);
    const HintPtr h = tutorialHints.front();
    EXPECT_EQ(h->id, 1);
    EXPECT_EQ(h->dim->x, 120.f);
    EXPECT_EQ(h->dim->y, 80.f);
    EXPECT_EQ(h->teksty, (std::vector<String>{u"Hello there", u"Second line"}));
    ASSERT_EQ(h->warunki.size(), 2u);
    EXPECT_EQ(h->warunki[0]->name, u"MAIN_GAME");
    EXPECT_EQ(h->warunki[1]->param, u"2000");
    ASSERT_EQ(h->akcje.size(), 1u);
    EXPECT_EQ(h->akcje[0]->name, u"SET_TILE_MATCH");
    // The fifth value after the action's name, and the last it can be checked by here.
    EXPECT_EQ(h->akcje[0]->p5, u"PRAWO");
    ASSERT_EQ(h->strzalki.size(), 1u);
    EXPECT_EQ(h->strzalki[0]->x, 100.5f);
    EXPECT_EQ(h->strzalki[0]->y, 200.25f);
    EXPECT_EQ(h->strzalki[0]->r, 90);
    EXPECT_EQ(h->killer, u"CLICK");
    EXPECT_EQ(h->a, 0.f);
    EXPECT_EQ(h->wykonany, 0);
    // Hints are looked up by id and not by place. An unknown id gives null.
    EXPECT_EQ(TTutorialHint::getHintById(1), h);
    EXPECT_EQ(TTutorialHint::getHintById(2), nullptr);
}

TEST_F(TutorialTest, MissingOrCutScriptGivesWhatItCan)
{
    // An empty script is no error: it just gives no hints.
    load("");
    EXPECT_TRUE(tutorialHints.empty());
    tutorialHints.clear();
    load("tutorial {\n hints = 3\n hint1 {\n  id = 1\n  txts = 3\n  txt1 = \"only\"\n }\n}\n");
    // The counts say three; only the records that exist are read.
    ASSERT_EQ(tutorialHints.size(), 1u);
    EXPECT_EQ(tutorialHints.front()->teksty, (std::vector<String>{u"only"}));
    EXPECT_EQ(tutorialHints.front()->id, 1);
    EXPECT_TRUE(tutorialHints.front()->warunki.empty());
}

// The profile stores flags by place and restores them by id: the shipped
// script must number its hints 1..n in file order, with names the game knows.
TEST_F(TutorialTest, ShippedScriptIsNumberedInFileOrderWithKnownNames)
{
    // Read without the temporary folder, so this is the script the game ships with.
    const auto lines = spine_test::capturedLines([] { loadTutorial(); });
    // front() is evaluated only when the check fails, which is when there is a line to show.
    EXPECT_TRUE(lines.empty()) << lines.front();
    ASSERT_FALSE(tutorialHints.empty());
    // The names the game is expected to know. A new condition, action or killer in the script has
    // to be added to these sets as well.
    const std::set<String> conditions = {u"MAIN_GAME", u"MAIN_GAME_SCREEN", u"TREE_SCREEN", u"PLAYER_TREE_PUT",
                                         u"SPEC_TILE_MATCH", u"TIME_ELAPSED", u"LEVEL_DRAWED", u"HINT_EXECUTED",
                                         u"CHAIN_MATCH", u"BONUS_SHOWED", u"ANY_BONUS_HINT_EXECUTED", u"CLOCK_SHOWN"};
    const std::set<String> actions = {u"SET_TILE_MATCH", u"LIGHT_UP", u"DELAY", u"SET_TREE_BUTTON_PLAY_STATE",
                                      u"SET_TREE_PRODUCT_STATE", u"MAKE_ARROW", u"HIDE_WINDOW"};
    const std::set<String> killers = {u"MATCH", u"CLICK", u"PICK", u"PLAYER_TREE_PUT"};
    int expected = 1;
    for (const HintPtr& h : tutorialHints) {
        // Counts up from 1, so a gap, a repeated id or a swapped pair fails at the first hint that
        // is off.
        EXPECT_EQ(h->id, expected++);
        EXPECT_FALSE(h->teksty.empty()) << h->id;
        EXPECT_LE(h->teksty.size(), 4u) << h->id;
        EXPECT_TRUE(killers.count(h->killer)) << h->id;
        for (const auto& w : h->warunki)
            EXPECT_TRUE(conditions.count(w->name)) << h->id << " " << toUtf8(w->name);
        for (const auto& a : h->akcje)
            EXPECT_TRUE(actions.count(a->name)) << h->id << " " << toUtf8(a->name);
    }
    EXPECT_TRUE(hintPanelImage && hintArrowImage && hintFont && hintOkButton);
}

TEST_F(TutorialTest, HintShowsAfterItsTimeNotWhileFadingAndEndsOnOk)
{
    boardtest::BoardRun run(1);
    startBoard(run);
    load(oneHint("  txts = 1\n  txt1 = \"Welcome\"\n  conditions = 2\n  cond1 = \"MAIN_GAME\", \"1\"\n"
                 "  cond2 = \"TIME_ELAPSED\", \"2000\"\n  killer = \"CLICK\"\n"));
    // 1020 ms, short of the 2000 the second condition asks for.
    frames(60);
    EXPECT_EQ(activeHint, nullptr);
    // The total is now over 3000 ms, so from here on only the fade holds the hint back.
    hl::advanceClock(2000);
    mainGame->fade = 0.5f;
    frames(1);
    EXPECT_EQ(activeHint, nullptr) << "nothing is checked while the screen fades";
    mainGame->fade = 0.f;
    frames(1);
    ASSERT_EQ(activeHint, tutorialHints.front());
    // Half a second is enough for the hint to fade in fully.
    frames(30);
    EXPECT_EQ(activeHint->a, 1.f);
    // Taken before the click, so a start time above it can only have been set afterwards.
    const int clicked = plat::millisecs();
    clickOk();
    ASSERT_NE(activeHint, nullptr); // fading out
    frames(30);
    EXPECT_EQ(activeHint, nullptr);
    EXPECT_EQ(tutorialHints.front()->wykonany, 1);
    EXPECT_GT(mainGame->_startTime, clicked) << "start times reset when the hint ended";
    // 5.1 s, well past the 2000 ms condition, which is thus met again. Only the done flag keeps
    // the hint away.
    frames(300);
    EXPECT_EQ(activeHint, nullptr) << "a done hint does not come back";
    resetTutorial();
    EXPECT_EQ(tutorialHints.front()->wykonany, 0);
}

TEST_F(TutorialTest, WithMatchKillerOkOnlyHidesAndTheMatchEndsIt)
{
    boardtest::BoardRun run(1);
    startBoard(run);
    // With no conditions the hint is due at once.
    load(oneHint("  txts = 1\n  txt1 = \"Swap\"\n  actions = 1\n  action1 = \"LIGHT_UP\"\n  killer = \"MATCH\"\n"));
    frames(30);
    ASSERT_NE(activeHint, nullptr);
    clickOk();
    frames(30);
    ASSERT_NE(activeHint, nullptr) << "hidden but still active";
    EXPECT_EQ(activeHint->a, 0.f);
    // Raised by hand for a single frame, because frames() runs the tutorial and not the board.
    mainGame->EVENT_MATCH = 1;
    frames(1);
    mainGame->EVENT_MATCH = 0;
    EXPECT_EQ(activeHint, nullptr);
    EXPECT_EQ(tutorialHints.front()->wykonany, 1);
}

TEST_F(TutorialTest, DelayedHintStaysHiddenButItsKillerStillEndsIt)
{
    boardtest::BoardRun run(1);
    startBoard(run);
    load(oneHint("  txts = 1\n  txt1 = \"Later\"\n  actions = 1\n  action1 = \"DELAY\", \"1500\"\n"
                 "  killer = \"MATCH\"\n"));
    frames(1);
    ASSERT_NE(activeHint, nullptr);
    // 61 frames in all, 1037 ms, which is still inside the 1500 ms delay.
    frames(60);
    EXPECT_EQ(activeHint->a, 0.f) << "invisible for 1.5 s";
    // The match comes while the hint is invisible, and it must still count as done.
    mainGame->EVENT_MATCH = 1;
    frames(1);
    mainGame->EVENT_MATCH = 0;
    EXPECT_EQ(activeHint, nullptr);
    EXPECT_EQ(tutorialHints.front()->wykonany, 1);
}

TEST_F(TutorialTest, ArrowOnABonusStandsAboveLowTilesAndFadesWhenTheTileGoes)
{
    boardtest::BoardRun run(1);
    startBoard(run);
    load(oneHint("  txts = 1\n  txt1 = \"A bomb\"\n  actions = 1\n  action1 = \"MAKE_ARROW\", \"BONUS\", \"101\"\n"
                 "  killer = \"CLICK\"\n"));
    // A reference into the board, so the changes below are seen by the tutorial in its next frame.
    TTile& bomb = run.cell(4, 4);
    ASSERT_TRUE(bomb.td) << toUtf8(boardtest::gridText(boardtest::tileGrid(*run.level)));
    ASSERT_EQ(bomb.td->id, 101) << toUtf8(boardtest::gridText(boardtest::tileGrid(*run.level)));
    // The place is set by hand to make the numbers certain. With y at 261 the sum is 301, just
    // over the limit.
    bomb.x = 450.f;
    bomb.y = 261.f; // + 40 passes 300: the arrow goes above, turned
    frames(1);
    ASSERT_NE(activeHint, nullptr);
    ASSERT_EQ(activeHint->strzalki.size(), 1u);
    // Holds the arrow itself, so its opacity can still be read after the tile is gone.
    const auto arrow = activeHint->strzalki[0];
    EXPECT_EQ(arrow->x, 450.f);
    // 40 above the tile: 261 - 40 = 221.
    EXPECT_EQ(arrow->y, 221.f);
    EXPECT_EQ(arrow->r, 180);
    // The picture may be missing in the temporary folder. The width is then 0 and the panel is
    // expected at 450 - 0 - 50 = 400.
    const int w = hintPanelImage ? plat::imageWidth(hintPanelImage) : 0;
    EXPECT_EQ(activeHint->dim->x, static_cast<float>(450 - w - 50)) << "opens to the left of the arrow";
    EXPECT_EQ(activeHint->dim->y, 221.f);
    frames(10);
    EXPECT_GT(arrow->a, 0.f);
    // The bonus has left its cell, which is what the arrow watches for.
    bomb.td = nullptr;
    frames(40);
    EXPECT_EQ(arrow->a, 0.f);
    EXPECT_NE(activeHint, nullptr) << "the panel stays";
}

TEST_F(TutorialTest, MoveHintMarkerIsHeldBackExceptDuringHintSix)
{
    boardtest::BoardRun run(1);
    startBoard(run);
    for (const int id : {3, 6}) {
        activeHint = nullptr;
        tutorialHints.clear();
        load(oneHint("  killer = \"NONE\"\n"));
        // The exception goes by the id alone, so the same script serves both passes with only the
        // number changed.
        tutorialHints.front()->id = id;
        // A time long past. Left alone it stays 5, as under hint 6. Under hint 3 it is pushed
        // beyond the present moment.
        mainGame->tileMatch->time = 5;
        frames(2);
        ASSERT_NE(activeHint, nullptr);
        if (id == 6)
            EXPECT_EQ(mainGame->tileMatch->time, 5);
        else
            EXPECT_GT(mainGame->tileMatch->time, plat::millisecs()) << "the marker keeps restarting its wait";
    }
}

TEST_F(TutorialTest, BoardStandsStillWhileAHintIsOnScreen)
{
    boardtest::BoardRun run(1);
    startBoard(run);
    // Made active directly, with no script, because only the board's answer to a visible hint is
    // tested.
    activeHint = std::make_shared<TTutorialHint>();
    activeHint->a = 0.5f;
    run.level->clicked = run.level->cellPtr(2, 2);
    run.step(1);
    EXPECT_EQ(run.level->clicked, nullptr) << "the selection is dropped while a hint shows";
    // Still active but invisible: the board runs again, so it is the opacity that stops it and not
    // the hint as such.
    activeHint->a = 0.f;
    run.level->clicked = run.level->cellPtr(2, 2);
    run.step(1);
    EXPECT_NE(run.level->clicked, nullptr);
}

TEST_F(TutorialTest, TreeButtonsWaitForHintOneAndAllowHintFive)
{
    struct Case {
        int firstDone;
        int activeId; // 0: none
        bool allowed;
    };
    // In order: hint 1 not done locks the buttons; done and nothing showing frees them; hint 5
    // leaves them free; another hint, here 3, locks them again.
    for (const Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{1, 5, true}, Case{1, 3, false}}) {
        tutorialHints.clear();
        for (int id = 1; id <= 5; ++id) {
            auto h = std::make_shared<TTutorialHint>();
            h->id = id;
            tutorialHints.push_back(h);
        }
        tutorialHints.front()->wykonany = c.firstDone;
        // With id 0 no hint is active.
        activeHint = c.activeId ? TTutorialHint::getHintById(c.activeId) : nullptr;
        EXPECT_EQ(treeTutorialAllowsButtons(), c.allowed) << c.firstDone << " " << c.activeId;
    }
    tutorialHints.clear();
    activeHint = nullptr;
    EXPECT_TRUE(treeTutorialAllowsButtons()) << "a script without hint 1 locks nothing";
}

// A hint holds the board, so it waits for one at rest and in play; the one-frame
// event it waits on is kept meanwhile.
TEST_F(TutorialTest, HintWaitsForTheBoardToRestAndKeepsItsEvent)
{
    struct Case {
        const char* what;
        // Called twice per case, first to disturb the board and then to undo exactly that.
        std::function<void(boardtest::BoardRun&, bool)> moving; // true: set, false: undo
    };
    // One entry for each thing that keeps the board from being at rest. A new kind of movement
    // that hints must wait for belongs here.
    const Case cases[] = {
        {"a tile flies",
         [](boardtest::BoardRun&, bool on) {
             if (on)
                 flyingTiles.push_back(std::make_shared<TFlyingTile>());
             else
                 flyingTiles.clear();
         }},
        {"a cell is busy", [](boardtest::BoardRun& run, bool on) { run.cell(2, 2).state = on ? u"DESTROY" : u""; }},
        {"a cell still scales", [](boardtest::BoardRun& run, bool on) { run.cell(3, 3).ds = on ? 0.5f : run.cell(3, 3).s; }},
        {"the level shows READY", [](boardtest::BoardRun&, bool on) { mainGame->state = on ? u"BEGIN" : u"NORMAL"; }},
    };
    for (const Case& c : cases) {
        boardtest::BoardRun run(1);
        startBoard(run);
        tutorialHints.clear();
        activeHint = nullptr;
        load(oneHint("  txts = 1\n  txt1 = \"Chains\"\n  conditions = 2\n  cond1 = \"MAIN_GAME_SCREEN\", \"\"\n"
                     "  cond2 = \"CHAIN_MATCH\", \"\"\n  killer = \"CLICK\"\n"));
        // Disturbed before the event is raised, so the hint has no resting frame in which it could
        // appear.
        c.moving(run, true);
        // Up for one frame only, as in play. The hint can show later only if the tutorial
        // remembers it.
        mainGame->EVENT_CHAIN_MATCH = 1;
        frames(1);
        mainGame->EVENT_CHAIN_MATCH = 0;
        // 340 ms with the event already cleared and the board still busy.
        frames(20);
        EXPECT_EQ(activeHint, nullptr) << c.what;
        c.moving(run, false);
        // A single frame is enough once the board rests, although the event flag has long been 0.
        frames(1);
        EXPECT_EQ(activeHint, tutorialHints.front()) << c.what << ": shows once the board rests";
    }
}

// Two hints due in the same frame: the first shows, the second waits its turn
// (both at once would run both hints' actions and show only one).
TEST_F(TutorialTest, OneHintAtATimeTheLaterWaitsItsTurn)
{
    boardtest::BoardRun run(1);
    startBoard(run);
    // Neither hint has conditions, so both are due in the first frame.
    load("tutorial {\n hints = 2\n hint1 {\n  id = 1\n  txts = 1\n  txt1 = \"One\"\n  killer = \"CLICK\"\n }\n"
         " hint2 {\n  id = 2\n  txts = 1\n  txt1 = \"Two\"\n  killer = \"CLICK\"\n }\n}\n");
    frames(30);
    ASSERT_EQ(activeHint, TTutorialHint::getHintById(1));
    // Ends the first hint. The second must then appear on its own, within the same half second in
    // which the first fades out.
    clickOk();
    frames(30);
    EXPECT_EQ(TTutorialHint::getHintById(1)->wykonany, 1);
    EXPECT_EQ(activeHint, TTutorialHint::getHintById(2));
}

// The screen ends under a hint, or a new quest begins: the hint is gone at
// once, neither drawn nor finished on the next screen, and done only when the
// player has seen it on leaving (a new quest clears every flag).
TEST_F(TutorialTest, LeavingTheScreenOrANewQuestDropsTheShownHint)
{
    struct Case {
        const char* what;
        // Whether the hint has become visible before the screen ends.
        bool seen;
        // The call that ends the screen: leaving it, or starting a new quest.
        void (*end)();
        int done;
    };
    for (const Case c : {Case{"seen, screen left", true, leaveTutorialScreen, 1},
                         Case{"never seen, screen left", false, leaveTutorialScreen, 0},
                         Case{"new quest", true, resetTutorial, 0}}) {
        boardtest::BoardRun run(1);
        startBoard(run);
        tutorialHints.clear();
        activeHint = nullptr;
        // A delay of 60000 ms keeps the hint hidden through the 340 ms run below, while 0 lets it
        // appear. The killer is a match, which never comes, so nothing but end() can finish it.
        load(oneHint(std::string("  txts = 1\n  txt1 = \"Plates\"\n  conditions = 1\n  cond1 = \"MAIN_GAME\", \"1\"\n") +
                     "  actions = 2\n  action1 = \"LIGHT_UP\"\n  action2 = \"DELAY\", \"" + (c.seen ? "0" : "60000") +
                     "\"\n  killer = \"MATCH\"\n"));
        frames(20);
        // Kept here because end() clears activeHint and the flag is read afterwards.
        const HintPtr hint = tutorialHints.front();
        ASSERT_EQ(activeHint, hint) << c.what;
        c.end();
        EXPECT_EQ(activeHint, nullptr) << c.what;
        EXPECT_EQ(hint->wykonany, c.done) << c.what;
        // The next screen: nothing of the hint is drawn or finished there.
        hl::clearDrawLog();
        // Null stands for a screen without a board. Both calls have to cope with that.
        drawTutorial(nullptr);
        updateTutorial(nullptr);
        EXPECT_TRUE(hl::drawLog().empty()) << c.what;
        EXPECT_EQ(hint->wykonany, c.done) << c.what;
    }
}

TEST_F(TutorialTest, ClockHintOnlyWhereTheClockShows)
{
    for (const int mode : {0, 1}) {
        boardtest::BoardRun run(1);
        startBoard(run);
        tutorialHints.clear();
        activeHint = nullptr;
        // The condition depends on the profile's mode: the clock shows in mode 0 and not in mode
        // 1.
        manager->profile->mode = mode;
        load(oneHint("  txts = 1\n  txt1 = \"Clock\"\n  conditions = 1\n  cond1 = \"CLOCK_SHOWN\", \"\"\n"
                     "  killer = \"CLICK\"\n"));
        frames(2);
        EXPECT_EQ(activeHint != nullptr, mode == 0) << mode;
    }
}

// What the shipped hints tell must be what the game does.
TEST_F(TutorialTest, ShippedHintsSayHowMovingAndFiringWork)
{
    spine_test::capturedLines([] { loadTutorial(); });
    // Joins the lines with blanks, so a phrase broken over two lines is still found, and lowers
    // the case for the searches below.
    auto text = [](const HintPtr& h) {
        std::string all;
        for (const String& line : h->teksty)
            all += toUtf8(line) + " ";
        // The character goes in as unsigned because tolower() is undefined for negative values,
        // which bytes of UTF-8 text can be.
        std::transform(all.begin(), all.end(), all.begin(), [](unsigned char ch) { return std::tolower(ch); });
        return all;
    };
    // Counts the arrows checked, so the test cannot pass merely because the script has no such
    // hint.
    int bonusHints = 0;
    for (const HintPtr& h : tutorialHints) {
        const std::string t = text(h);
        EXPECT_EQ(t.find("drag"), std::string::npos) << h->id << ": a decoration moves by clicks";
        for (const auto& a : h->akcje)
            if (a->name == u"MAKE_ARROW") {
                ++bonusHints;
                EXPECT_NE(t.find("select it, then click it again, or swap it"), std::string::npos) << h->id;
            }
        // The clock plaque sits at the top left; no hint points there without a clock.
        for (const auto& arrow : h->strzalki)
            if (arrow->x < 170.f && arrow->y < 100.f) {
                // One CLOCK_SHOWN among the conditions is enough, since a hint needs all of them
                // to hold.
                const bool guarded = std::any_of(h->warunki.begin(), h->warunki.end(),
                                                 [](const auto& w) { return w->name == u"CLOCK_SHOWN"; });
                EXPECT_TRUE(guarded) << h->id;
            }
    }
    EXPECT_GT(bonusHints, 0);
    // Hint 5 is the one about moving decorations, and the tree buttons stay usable under it.
    const HintPtr moving = TTutorialHint::getHintById(5);
    ASSERT_TRUE(moving);
    EXPECT_NE(text(moving).find("click it"), std::string::npos) << text(moving);
}

TEST_F(TutorialTest, ProfileFlagsGoOutInListOrderAndComeBackById)
{
    for (const int id : {1, 2, 3}) {
        auto h = std::make_shared<TTutorialHint>();
        h->id = id;
        tutorialHints.push_back(h);
    }
    // Goes by id: hint 2 is second in the list, so the flags read 0, 1, 0.
    setTutorialHintDone(2, 1);
    setTutorialHintDone(9, 1); // no such hint: ignored
    EXPECT_EQ(tutorialDoneFlags(), (std::vector<int>{0, 1, 0}));
    // Clears the flags but keeps the hints: there are still three entries.
    resetTutorialFlags();
    EXPECT_EQ(tutorialDoneFlags(), (std::vector<int>{0, 0, 0}));
}

} // namespace
