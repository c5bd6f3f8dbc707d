/*
 * Tests the state loop that leads from screen to screen. Control::start sets the first state, then
 * Control::mainLoop prints each state, dispatches it and takes the next one from the screen's
 * result until END. The fixture replaces the screenLoop hook with a script, so no real screen
 * runs, and records which states reached it. The printed lines show each state passed through,
 * while visited shows only those that opened a screen.
 */
#include "game/control.h"
#include "spine_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace spine_test;

// Scripted screens: each screen state pops the next result.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Control::screenLoop = [this](const String& state) {
            visited.push_back(toUtf8(state));
            // An empty script ends the loop, so a state that asks for more screens than planned
            // fails a check instead of running on.
            if (results.empty())
                return String(u"END");
            // Copied before pop_front, which destroys the element that front refers to.
            String next = results.front();
            results.pop_front();
            return next;
        };
    }
    void TearDown() override
    {
        // The hook holds this fixture's address, so it must be gone before the fixture is
        // destroyed.
        Control::screenLoop = nullptr;
        controlState.clear();
    }

    SpineGlobals globals;
    std::deque<String> results;
    std::vector<std::string> visited;
};

TEST_F(ControlTest, StartsInMainMenuAndRunsUntilEnd)
{
    results = {u"main-game", u"Tree-Screen", u"MAIN-MENU", u"end"};
    Control::start();
    EXPECT_EQ(controlState, u"MAIN-MENU");
    const auto lines = capturedLines([] { Control::mainLoop(); });
    EXPECT_EQ(lines, (std::vector<std::string>{"WHERE : MAIN-MENU", "WHERE : MAIN-GAME", "WHERE : TREE-SCREEN",
                                               "WHERE : MAIN-MENU", "WHERE : END"}));
    // States are dispatched after upper-casing whatever case the screen returned.
    EXPECT_EQ(visited, (std::vector<std::string>{"MAIN-MENU", "MAIN-GAME", "TREE-SCREEN", "MAIN-MENU"}));
}

TEST_F(ControlTest, UnknownStateGivesNoticeAndGoesToMainMenu)
{
    // Two results are enough, because the unknown state does not take one: the main menu returns
    // NOWHERE, and on its second visit END.
    results = {u"NOWHERE", u"END"};
    Control::start();
    const auto lines = capturedLines([] { Control::mainLoop(); });
    // Stops the test here if lines are missing, since the checks below index into the vector.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "WHERE : MAIN-MENU");
    EXPECT_EQ(lines[1], "WHERE : NOWHERE");
    EXPECT_NE(lines[2].find(" >> BLAD! << : "), std::string::npos);
    EXPECT_NE(lines[2].find("NOWHERE"), std::string::npos);
    EXPECT_EQ(lines[3], "WHERE : MAIN-MENU");
    EXPECT_EQ(lines[4], "WHERE : END");
}

// Without an active profile the quest states lead back to the main menu.
TEST_F(ControlTest, QuestStatesWithoutProfileReturnToMainMenu)
{
    for (const char16_t* state :
         {u"NEW-QUEST", u"resume-quest", u"GET-NEXT-QUEST-LEVEL", u"RESTART-LEVEL", u"MAIN-MENU-RESTART"}) {
        results = {u"END"};
        // All states share one fixture, so the record of the previous pass has to go first.
        visited.clear();
        // Set directly instead of through Control::start, which would begin with the main menu.
        controlState = state;
        const auto lines = capturedLines([] { Control::mainLoop(); });
        ASSERT_EQ(lines.size(), 3u) << toUtf8(state);
        EXPECT_EQ(lines[0], "WHERE : " + toUtf8(upper(state)));
        EXPECT_EQ(lines[1], "WHERE : MAIN-MENU");
        // A single entry shows that the quest state itself opened no screen.
        EXPECT_EQ(visited, std::vector<std::string>{"MAIN-MENU"});
    }
}

TEST_F(ControlTest, QuestStartsSetTheGameType)
{
    for (const char16_t* state : {u"NEW-QUEST", u"RESUME-QUEST"}) {
        // Reset in each pass, so the value left by NEW-QUEST cannot satisfy the check for
        // RESUME-QUEST.
        gameType = u"";
        controlState = state;
        results = {u"END"};
        capturedLines([] { Control::mainLoop(); });
        // Read after the loop has ended, so the type is set even when the quest state leads
        // straight back to the main menu.
        EXPECT_EQ(gameType, u"QUEST") << toUtf8(state);
    }
}

} // namespace
