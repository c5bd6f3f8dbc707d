// What a quit saves when it comes at an awkward moment: a window-close request
// handled by updateCommon ends a child process through the real save path, and
// the files it wrote are read back here.
#include "game/control.h"
#include "fx/fly_text.h"
#include "profile_support.h"
#include "screens/menu_links.h"
#include "screens/win_screen.h"
#include "../tree/tree_fixture.h"
#include "tree/catalog.h"
#include "tree/elements.h"
#include "tree/tree_screen.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace profile_test;

// A catalogue record with the kind keyword the profile file saves.
template <class T>
ElementData record(const char16_t* typ, int id, int cena)
{
    auto r = tree_test::record<T>(id, cena);
    r->typ = typ;
    return r;
}

class QuitSaveTest : public ::testing::Test {
protected:
    QuitSaveTest()
    {
        baseDir = world.tmp.str();
        fs::create_directories(world.tmp.path() / "Data");
        profile = std::make_shared<TProfile>();
        profile->name = u"Ann";
        profile->url = createProfileData(u"Ann", profileIdOf(u"Ann"))->url;
        profile->nrZestawuQuest = 1;
        profile->nrLeveluQuest = 1;
        profile->stars = 50;
        profile->mode = 1;
        profileManager->profile = profile;
        profileManager->profiles.push_back(profileDataOf(*profile));
        treeScreen = std::make_shared<TTreeScreen>();
    }
    ~QuitSaveTest() override
    {
        treeScreen.reset();
        winScreen.reset();
        flyTexts = std::make_shared<TFlyTextList>();
        baseDir.clear();
    }

    // Closing the window in this frame: the child saves and ends with 0.
    static void quit()
    {
        plat::headless::requestClose();
        EXPECT_EXIT(updateCommon(), ::testing::ExitedWithCode(0), "");
    }
    std::string savedProfile() const { return readFile(world.folderOf("Ann") / "profile.dat"); }
    // The profile as the next start reads it.
    ProfilePtr reloaded() const { return loadProfile(profileDataOf(*profile)); }

    SpineGlobals globals;
    ProfileWorld world;
    ProfilePtr profile;
};

// What is held on the tree screen at the quit goes back first: a chain taken
// off the tree is refunded, a moved bauble is saved where it hung.
TEST_F(QuitSaveTest, WhatTheTreeScreenHoldsGoesBackBeforeTheSave)
{
    struct Case {
        const char* what;
        std::function<void()> hold;
        const char* stars;
        const char* tree;
    };
    const Case cases[] = {
        {"a chain taken off the tree",
         [this] {
             const auto chain = createLancuch(record<TLancuchData>(u"LANCUCH", 1, 10), 200, 300, 260, 300);
             profile->addObject(chain);
             treeScreen->pickObjectFromTree(chain);
             ASSERT_TRUE(profile->all.empty());
         },
         "\tstars = 60\n", "\t\ti = 0\n"},
        {"a bauble being moved",
         [this] {
             const auto bauble = createBombka(record<TBombkaData>(u"BOMBKA", 3, 7), 300, 300);
             profile->addObject(bauble);
             treeScreen->pickObjectFromTree(bauble);
             mouse->x = 700;
             mouse->y = 150;
             treeScreen->_updatePicked();
             ASSERT_EQ(bauble->x, 700.f); // it follows the mouse while held
         },
         "\tstars = 50\n", "\t\ti = 1\n\t\telm1 = \"3\", \"BOMBKA\", \"300.000000 300.000000\"\n"},
    };
    for (const auto& c : cases) {
        profile->all.clear();
        profile->stars = 50;
        treeScreen = std::make_shared<TTreeScreen>();
        c.hold();
        quit();
        const std::string file = savedProfile();
        EXPECT_NE(file.find(c.stars), std::string::npos) << c.what << "\n" << file;
        EXPECT_NE(file.find(c.tree), std::string::npos) << c.what << "\n" << file;
    }
}

// The summary's stars and the move to the next level are saved together, and
// leaving the summary afterwards does not move on a second time.
TEST_F(QuitSaveTest, AQuitDuringTheWinSummaryKeepsTheRewardAndTheNextLevel)
{
    profile->QUEST_getLevelAndZestaw();
    mainGame->level = profile->questLevel;
    mainGame->gwiazdkiZebrane = 5;
    mainGame->punktyZebrane = 1000;
    winScreen = std::make_shared<TWinScreen>();
    winScreen->setup();
    winScreen->prepare(); // relaxed mode: 5 + 1000 / 500 = 7 stars
    quit();
    const auto next = reloaded();
    EXPECT_EQ(std::tuple(next->stars, next->score, next->nrZestawuQuest, next->nrLeveluQuest),
              std::tuple(57, 1000, 1, 2));
    EXPECT_EQ(levelClock(next->questLevel), 102);

    EXPECT_EQ(Control::QUEST_getNextLevel(), u"TREE-SCREEN");
    EXPECT_EQ(profile->nrLeveluQuest, 2);
    EXPECT_EQ(mainGame->level, profile->questLevel);
    EXPECT_EQ(reloaded()->nrLeveluQuest, 2);
}

// A level that cannot be loaded is reported; the player goes back to the menu
// and the profile, saved at the quit, is as it was.
TEST_F(QuitSaveTest, ALevelThatCannotBeLoadedLeavesTheProgressAsItWas)
{
    struct Case {
        const char* what;
        int set, level;
        std::function<String()> go;
    };
    const Case cases[] = {
        {"the board lost and the level file missing", 1, 2,
         [this] {
             fs::remove(world.tmp.path() / "levels" / "s1l2.lvl");
             EXPECT_EQ(menuLinks::canResumeQuest(), 1); // Play resumes rather than starting anew
             return Control::RESUME_Quest();
         }},
        {"a restart in a set the data no longer has", 3, 4, [] { return Control::RESTART_Level(); }},
    };
    for (const auto& c : cases) {
        profile->nrZestawuQuest = c.set;
        profile->nrLeveluQuest = c.level;
        profile->stars = 40;
        profile->score = 900;
        profile->all = {createBombka(record<TBombkaData>(u"BOMBKA", 3, 7), 300, 300)};
        profile->zestawQuest = nullptr;
        profile->questLevel = nullptr;
        std::vector<std::string> lines;
        lines = capturedLines([&] { EXPECT_EQ(c.go(), u"MAIN-MENU") << c.what; });
        EXPECT_FALSE(lines.empty()) << c.what; // reported
        quit();
        const std::string file = savedProfile();
        for (const std::string& kept : {"\tnrLeveluQuest = " + std::to_string(c.level) + "\n",
                                        "\tnrZestawuQuest = " + std::to_string(c.set) + "\n", std::string("\tstars = 40\n"),
                                        std::string("\tscore = 900\n"), std::string("\t\ti = 1\n")})
            EXPECT_NE(file.find(kept), std::string::npos) << c.what << ": " << kept << "\n" << file;
    }
}

} // namespace
