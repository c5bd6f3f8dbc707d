// The profile: its ID and folder, the profile file both ways, the saved
// board, the quest progression with the state machine's quest states, and
// damaged files.
#include "game/control.h"
#include "game/profile.h"
#include "game/profile_links.h"
#include "profile_support.h"
#include "screens/tutorial.h"
#include "tree/catalog.h"
#include "tree/elements.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace profile_test;

// Catalogue records for the decorations of a saved tree, put back afterwards.
class TreeRecords {
public:
    // Both catalogues are copied in the initialiser list, before the body empties them, because
    // the destructor has nothing else to restore them from.
    TreeRecords() : bombki_(bombkiCatalog), lancuchy_(lancuchyCatalog)
    {
        // Emptying the lists makes the two records below the sole entries, so a lookup of any
        // other id, such as bauble 9 further down, finds nothing.
        bombkiCatalog.clear();
        lancuchyCatalog.clear();
        // Each tuple carries a pointer to its catalogue, so push_back reaches the global list
        // itself and not a copy. Tests rely on these exact pairs: BOMBKA with id 3 and LANCUCH
        // with id 1.
        for (const auto& [list, typ, id] : {std::tuple{&bombkiCatalog, u"BOMBKA", 3}, std::tuple{&lancuchyCatalog, u"LANCUCH", 1}}) {
            auto record = std::make_shared<TElementData>();
            record->typ = typ;
            record->id = id;
            list->push_back(record);
        }
    }
    ~TreeRecords()
    {
        bombkiCatalog = bombki_;
        lancuchyCatalog = lancuchy_;
    }
    TreeRecords(const TreeRecords&) = delete;
    TreeRecords& operator=(const TreeRecords&) = delete;

private:
    ElementDataList bombki_, lancuchy_;
};

// Needs a living ProfileWorld, since createProfileData builds the url from profilesDir and makes
// the folder on disk. The profile is neither saved nor handed to the profile manager here; callers
// do that themselves.
ProfilePtr newProfile(const String& name)
{
    auto profile = std::make_shared<TProfile>();
    profile->name = name;
    profile->url = createProfileData(name, profileIdOf(name))->url;
    return profile;
}

TEST(ProfileId, IsTheCodesOfTheUpperCasedName)
{
    // Each character is upper-cased and its decimal code is followed by a dash: "ann" becomes A,
    // N, N and so 65-78-78-, while the small e with diaeresis (235) becomes its capital (203).
    // Names that differ only in case therefore share one folder.
    const std::vector<std::pair<String, String>> cases = {
        {u"Ann", u"65-78-78-"}, {u"ann", u"65-78-78-"}, {u"ANN", u"65-78-78-"}, {u"//", u"47-47-"},
        {u"Zo\u00eb", u"90-79-203-"}, {u"", u""}};
    for (const auto& [name, id] : cases) {
        EXPECT_EQ(profileIdOf(name), id) << toUtf8(name);
        // An empty name gives an empty ID, which isProfileId rejects, so the expected answer
        // follows from whether the ID is empty.
        EXPECT_EQ(isProfileId(profileIdOf(name)), !id.empty()) << toUtf8(name);
    }
}

// The list file names the folder; whatever it holds, the folder stays inside
// the profiles folder.
TEST(ProfileId, AnIdFromOutsideCannotLeaveTheProfilesFolder)
{
    ProfileWorld world;
    // These fail in different ways: a relative path, an absolute path, a good start followed by
    // dots, a letter, and nothing. Each one falls back to the ID worked out from the name.
    for (const String id : {u"../../escape", u"/tmp/escape", u"65-..-", u"x", u""}) {
        const auto entry = createProfileData(u"Ann", id);
        EXPECT_EQ(entry->url, profilesDir + u"65-78-78-/profile.dat") << toUtf8(id);
    }
    EXPECT_TRUE(fs::is_directory(world.folderOf("Ann")));
    EXPECT_FALSE(fs::exists(world.tmp.path() / "escape"));
    // A well-formed ID is kept even when it does not belong to the name: 66- is the code of B, yet
    // the entry for Ann uses it.
    EXPECT_EQ(createProfileData(u"Ann", u"66-")->url, profilesDir + u"66-/profile.dat");
}

TEST(ProfileFile, IsWrittenInItsOrderAndReadBack)
{
    ProfileWorld world;
    TreeRecords records;
    auto profile = newProfile(u"Ann");
    profile->nrLeveluQuest = 3;
    profile->nrZestawuQuest = 1;
    profile->stars = 14;
    profile->score = 5230;
    profile->mode = 1;
    profile->addObject(createBombka(findBombkaData(3), 458, 100));
    auto chain = createLancuch(findLancuchData(1), 300, 210, 380, 260);
    // The fraction is set on the field after creation, so that the text in the file (210.500000)
    // can be told from the value read back (210).
    chain->y1 = 210.5f;
    profile->addObject(chain);
    profile->all.front()->x = 458.75f;
    ASSERT_TRUE(profile->save());

    // The whole text is compared, so adding, renaming or reordering a saved field fails here. Hint
    // lines would stand before stars, one for each entry of tutorialHints, so the expected text
    // also relies on that list being empty.
    EXPECT_EQ(readFile(world.folderOf("Ann") / "profile.dat"),
              "profile {\n\tname = \"Ann\"\n\tnrLeveluQuest = 3\n\tnrZestawuQuest = 1\n\tnrLeveluFree = 0\n"
              "\tnrZestawuFree = 0\n\tnrFolderuFree = 0\n\tstars = 14\n\tscore = 5230\n\tmode = 1\n"
              "\tquestLevel = 0\n\tFreePlayLevel = 0\n\tchoinka {\n\t\ti = 2\n"
              "\t\telm1 = \"3\", \"BOMBKA\", \"458.750000 100.000000\"\n"
              "\t\telm2 = \"1\", \"LANCUCH\", \"300.000000 210.500000 380.000000 260.000000\"\n\t}\n\n}\n\n");

    const auto back = loadProfile(profileDataOf(*profile));
    EXPECT_EQ(back->name, u"Ann");
    EXPECT_EQ(back->url, profile->url);
    EXPECT_EQ(std::tuple(back->nrLeveluQuest, back->nrZestawuQuest, back->stars, back->score, back->mode),
              std::tuple(3, 1, 14, 5230, 1));
    // The file holds only the set number; the pointer is looked up again on loading. Set numbers
    // start at 1 and the list at 0, so set 1 is entry 0.
    EXPECT_EQ(back->zestawQuest, levelManager->zestawyQuest[0]);
    // Set 1 of this world has two levels, so level 3 names none, and no board was saved that could
    // be resumed.
    EXPECT_EQ(back->canResumeQuest(), 0);
    ASSERT_EQ(back->all.size(), 2u);
    const auto bauble = std::dynamic_pointer_cast<TBombka>(back->all.front());
    ASSERT_TRUE(bauble);
    EXPECT_EQ(bauble->x, 458.f); // positions come back truncated
    // Only the id and the kind are in the file, so the loaded bauble must have found the shared
    // catalogue record again.
    EXPECT_EQ(bauble->data, findBombkaData(3));
    const auto readChain = std::dynamic_pointer_cast<TLancuch>(back->all.back());
    ASSERT_TRUE(readChain);
    EXPECT_EQ(std::tuple(readChain->x1, readChain->y1, readChain->x2, readChain->y2), std::tuple(300.f, 210.f, 380.f, 260.f));
}

// A board saved during a level comes back in the state it was left in.
TEST(ProfileFile, KeepsTheBoardInProgress)
{
    ProfileWorld world;
    auto profile = newProfile(u"Bo");
    profile->QUEST_startNew();
    // QUEST_startNew only sets the position and leaves no board; this call fetches the one that
    // the next lines change.
    profile->QUEST_getLevelAndZestaw();
    ASSERT_TRUE(profile->questLevel);
    // A fresh board of set 1, level 1 has the clock 101, so 42 can come back only from the saved
    // board.
    profile->questLevel->czas = 42;
    profile->questLevel->at(1, 2)->_lancuch = 2;
    ASSERT_TRUE(profile->save());
    EXPECT_TRUE(fs::exists(world.folderOf("Bo") / "questLevel.lvl"));

    const auto back = loadProfile(profileDataOf(*profile));
    ASSERT_EQ(back->canResumeQuest(), 1);
    EXPECT_EQ(back->questLevel->czas, 42);
    EXPECT_EQ(back->questLevel->at(1, 2)->_lancuch, 2);
}

TEST(ProfileFile, DecorationsThatCannotBeMadeAreDropped)
{
    ProfileWorld world;
    TreeRecords records;
    // The first record has its kind in lower case and is still accepted. The second names an id
    // without a record, the third a kind without one, and the chain has one number where four
    // belong.
    writeFile(world.folderOf("Cy") / "profile.dat",
              "profile {\n\tname = \"Cy\"\n\tchoinka {\n\t\ti = 2000000000\n"
              "\t\telm1 = \"3\", \"bombka\", \"10.9 -20.9\"\n\t\telm2 = \"9\", \"BOMBKA\", \"1 1\"\n"
              "\t\telm3 = \"3\", \"PREZENT\", \"1 1\"\n\t\telm4 = \"1\", \"LANCUCH\", \"5\"\n\t}\n\n}\n\n");
    const auto profile = loadProfile(createProfileData(u"Cy", profileIdOf(u"Cy")));
    ASSERT_EQ(profile->all.size(), 2u); // an unknown record and an unknown kind give nothing
    // Truncation goes towards zero: 10.9 gives 10 and -20.9 gives -20, where rounding down would
    // give -21.
    EXPECT_EQ(profile->all.front()->x, 10.f);
    EXPECT_EQ(profile->all.front()->y, -20.f);
    const auto chain = std::dynamic_pointer_cast<TLancuch>(profile->all.back());
    ASSERT_TRUE(chain);
    // Coordinates absent from the text read as 0, so the lone 5 becomes x1 and the chain is kept.
    EXPECT_EQ(std::tuple(chain->x1, chain->y1, chain->x2, chain->y2), std::tuple(5.f, 0.f, 0.f, 0.f));
}

// Counts and record numbers far beyond what a tree holds: only the records
// that exist are read, at once.
TEST(ProfileFile, HugeRecordNumbersAreWalkedNotCounted)
{
    struct Case {
        const char* count;
        const char* lastRecord;
        std::size_t elements;
    };
    // A record is read when its number lies within the count. With 2000000000 both records do;
    // with -5 neither does. In the middle case the count is larger still, but 99999999999 does not
    // fit a 32-bit int, so only elm1 is read.
    for (const Case& c : {Case{"2000000000", "elm2000000000", 2}, Case{"1e30", "elm99999999999", 1},
                          Case{"-5", "elm2", 0}}) {
        ProfileWorld world;
        TreeRecords records;
        writeFile(world.folderOf("Cy") / "profile.dat",
                  std::string("profile {\n\tname = \"Cy\"\n\tchoinka {\n\t\ti = ") + c.count +
                      "\n\t\telm1 = \"3\", \"BOMBKA\", \"1 1\"\n\t\t" + c.lastRecord +
                      " = \"3\", \"BOMBKA\", \"2 2\"\n\t}\n\n}\n\n");
        const auto profile = loadProfile(createProfileData(u"Cy", profileIdOf(u"Cy")));
        EXPECT_EQ(profile->all.size(), c.elements) << c.count;
    }
}

// A kill between writing the board and the profile leaves them disagreeing:
// a board of another level gives way to the profile's level, fresh from its set.
TEST(ProfileFile, ABoardOfAnotherLevelIsReplacedByTheProfilesLevel)
{
    // The id line goes in right after the opening "Level {" line. The clock 555 matches no level
    // of the world (101, 102 and 201), so it marks a board that came from this text.
    const std::string otherLevelOldStyle = [] {
        std::string text = levelText(555);
        return text.insert(text.find('\n') + 1, "\tid = \"QUEST-7\"\n");
    }();
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> board;
        int clock;
    };
    // The list is built before any ProfileWorld exists, so the lambdas must reach levelManager
    // only when called, inside the loop. A board without a number cannot contradict the profile
    // and is therefore accepted, which gives 555 in the last case.
    const std::vector<Case> cases = {
        {"next level's board",
         [](const fs::path& file) { levelManager->QUEST_loadLevel(1, 2)->save(fromUtf8(file.string())); }, 101},
        {"its own board in play",
         [](const fs::path& file) {
             const auto level = levelManager->QUEST_loadLevel(1, 1);
             level->czas = 42;
             level->save(fromUtf8(file.string()));
         },
         42},
        {"an older board of another number",
         [&](const fs::path& file) { writeFile(file, otherLevelOldStyle); }, 101},
        {"an older board without a number", [](const fs::path& file) { writeFile(file, levelText(555)); }, 555},
    };
    for (const auto& c : cases) {
        ProfileWorld world;
        auto profile = newProfile(u"Gus");
        profile->QUEST_startNew();
        profile->QUEST_getLevelAndZestaw();
        ASSERT_TRUE(profile->save());
        // The board is written after the profile's own save, which would otherwise overwrite it.
        // profile.dat still says set 1, level 1, so only the board can disagree.
        c.board(world.folderOf("Gus") / "questLevel.lvl");
        const auto back = loadProfile(profileDataOf(*profile));
        EXPECT_EQ(std::pair(back->nrZestawuQuest, back->nrLeveluQuest), std::pair(1, 1)) << c.what;
        EXPECT_EQ(levelClock(back->questLevel), c.clock) << c.what;
    }
}

// Missing, cut and damaged profile files read as what they still hold; the
// name of the list entry survives, and an unreadable file is kept aside.
TEST(ProfileFile, DamagedFilesNeverCrash)
{
    struct Case {
        const char* what;
        // No value means that no file is written at all; an empty string means a file of zero
        // bytes. Only the second leaves something to keep aside.
        std::optional<std::string> file;
        bool keptAside;
    };
    // The cut file holds stars = 9, yet 0 is expected: a file that does not parse to its end gives
    // up all its values. The binary text needs its explicit length of 8 because it contains a zero
    // byte. The last file parses, so it stays in place and only its values are refused.
    const std::vector<Case> cases = {
        {"missing", std::nullopt, false},
        {"empty", "", true},
        {"cut", "profile {\n\tname = \"Other\"\n\tstars = 9\n\tnrLev", true},
        {"binary", std::string("\xff\xfe\x00\xd8{{{\x01", 8), true},
        {"bad numbers", "profile {\n\tstars = \"lots\"\n\tnrZestawuQuest = 99\n\tnrLeveluQuest = -4\n}\n\n", false},
    };
    for (const auto& c : cases) {
        ProfileWorld world;
        const fs::path file = world.folderOf("Dee") / "profile.dat";
        fs::create_directories(file.parent_path());
        if (c.file)
            writeFile(file, *c.file);
        const auto profile = loadProfile(createProfileData(u"Dee", profileIdOf(u"Dee")));
        // The cut file calls itself Other, so this also shows that the name inside a rejected file
        // does not replace that of the list entry.
        EXPECT_EQ(profile->name, u"Dee") << c.what;
        EXPECT_EQ(profile->stars, 0) << c.what;
        EXPECT_EQ(profile->canResumeQuest(), 0) << c.what;
        EXPECT_TRUE(profile->all.empty()) << c.what;
        EXPECT_EQ(fs::exists(file.string() + ".bad"), c.keptAside) << c.what;
        // A position that names no level moves on to the next set, and past the last one starts anew.
        profile->QUEST_nextLevel();
        EXPECT_GE(profile->nrZestawuQuest, 1) << c.what;
        EXPECT_TRUE(profile->questLevel) << c.what;
    }
}

// A lost or damaged board file: the current level is started afresh from its set.
TEST(ProfileFile, AnUnplayableSavedBoardIsLoadedAfreshFromItsSet)
{
    // The empty string stands for a board file that is absent, as the check below writes nothing
    // for it. The second text parses but has no rows, and the third is no level at all.
    for (const char* board : {"", "Level {\n\trows = 0\n}\n\n", "garbage"}) {
        ProfileWorld world;
        const fs::path folder = world.folderOf("Eve");
        writeFile(folder / "profile.dat", "profile {\n\tname = \"Eve\"\n\tnrLeveluQuest = 2\n\tnrZestawuQuest = 1\n"
                                          "\tquestLevel = 1\n}\n\n");
        if (*board)
            writeFile(folder / "questLevel.lvl", board);
        const auto profile = loadProfile(createProfileData(u"Eve", profileIdOf(u"Eve")));
        // The profile says set 1, level 2, so a fresh board has the clock 1 * 100 + 2 = 102.
        EXPECT_EQ(levelClock(profile->questLevel), 102) << board;
    }
}

// Hint flags are written in list order and come back by hint id.
TEST(ProfileFile, KeepsTheHintFlags)
{
    ProfileWorld world;
    // ProfileWorld does not cover the hint list, so this test keeps a copy and puts it back
    // itself.
    const auto saved = tutorialHints;
    tutorialHints.clear();
    for (const int id : {1, 2, 3}) {
        auto hint = std::make_shared<TTutorialHint>();
        hint->id = id;
        // Hints 1 and 3 are done and 2 is not, so a load that set or cleared them all alike would
        // be noticed.
        hint->wykonany = id != 2 ? 1 : 0;
        tutorialHints.push_back(hint);
    }
    auto profile = newProfile(u"Hal");
    ASSERT_TRUE(profile->save());
    EXPECT_NE(readFile(world.folderOf("Hal") / "profile.dat").find("\thint1 = 1\n\thint2 = 0\n\thint3 = 1\n\tstars"),
              std::string::npos);
    // Without this reset the flags would still be 1, 0, 1 in memory and the load would prove
    // nothing.
    resetTutorialFlags();
    EXPECT_EQ(tutorialDoneFlags(), (std::vector<int>{0, 0, 0}));
    // The returned profile is dropped on purpose: loading also writes the flags into the global
    // hints, and that effect is what is checked.
    loadProfile(profileDataOf(*profile));
    EXPECT_EQ(tutorialDoneFlags(), (std::vector<int>{1, 0, 1}));
    tutorialHints = saved;
}

TEST(QuestProgression, WalksTheSetsAndStartsAgainAfterTheLast)
{
    ProfileWorld world({2, 1});
    TreeRecords records;
    auto profile = newProfile(u"Flo");
    profile->addObject(createBombka(findBombkaData(3), 1, 1));
    profile->score = 50;
    profile->QUEST_startNew();
    EXPECT_EQ(std::tuple(profile->nrZestawuQuest, profile->nrLeveluQuest, profile->stars, profile->score),
              std::tuple(1, 1, 10, 0));
    EXPECT_TRUE(profile->all.empty());
    EXPECT_FALSE(profile->questLevel); // no board until the quest's first level is fetched

    // From set 1, level 1 the walk goes to the second level, to the only level of set 2, back to
    // the start, and on again. The clocks follow as set * 100 + level.
    const std::vector<std::tuple<int, int, int>> steps = {{1, 2, 102}, {2, 1, 201}, {1, 1, 101}, {1, 2, 102}};
    for (const auto& [set, level, clock] : steps) {
        // Stars and a bauble are given before each step, so a restart shows by taking them away:
        // only the step to set 1, level 1 returns the stars to 10 and empties the tree.
        profile->stars = 33;
        profile->addObject(createBombka(findBombkaData(3), 1, 1));
        profile->QUEST_nextLevel();
        EXPECT_EQ(std::tuple(profile->nrZestawuQuest, profile->nrLeveluQuest, levelClock(profile->questLevel)),
                  std::tuple(set, level, clock));
        EXPECT_EQ(profile->zestawQuest, levelManager->zestawyQuest[static_cast<std::size_t>(set - 1)]);
        const bool restarted = set == 1 && level == 1;
        EXPECT_EQ(profile->stars, restarted ? 10 : 33);
        EXPECT_EQ(profile->all.empty(), restarted);
    }
}

// Runs the Control states on a profile that is both the current one and listed in the manager. The
// fixture shares that object with the manager, so the tests see directly what a state changes.
class QuestStates : public ::testing::Test {
protected:
    QuestStates()
    {
        // Made in the body rather than as a member initialiser, when the world and its temporary
        // folders are already in place.
        profile = newProfile(u"Gus");
        profileManager->profile = profile;
        profileManager->profiles.push_back(profileDataOf(*profile));
    }
    // The order of these members matters: ProfileWorld swaps its globals after SpineGlobals is
    // built, and puts them back before SpineGlobals is destroyed.
    SpineGlobals globals;
    ProfileWorld world;
    ProfilePtr profile;
};

TEST_F(QuestStates, NewQuestStartsAtTheFirstLevelAndSavesWithoutABoard)
{
    profile->stars = 99;
    EXPECT_EQ(Control::NEW_Quest(), u"TREE-SCREEN");
    EXPECT_EQ(std::tuple(profile->nrZestawuQuest, profile->nrLeveluQuest, profile->stars), std::tuple(1, 1, 10));
    EXPECT_EQ(levelClock(mainGame->level), 101);
    EXPECT_EQ(mainGame->level, profile->questLevel);
    // The save happens before the first board is fetched, so the file says 0 although the level
    // screen already has a board by now.
    EXPECT_NE(readFile(world.folderOf("Gus") / "profile.dat").find("questLevel = 0"), std::string::npos);
}

TEST_F(QuestStates, RestartsReloadTheCurrentLevelFreshAndSaveIt)
{
    for (const auto& [set, level, clock] : {std::tuple{1, 1, 101}, std::tuple{1, 2, 102}, std::tuple{2, 1, 201}}) {
        profile->nrZestawuQuest = set;
        profile->nrLeveluQuest = level;
        profile->QUEST_getLevelAndZestaw();
        // Holding the old board keeps its memory in use, so the fresh board cannot land at the
        // same address and the comparison below is meaningful.
        const auto played = profile->questLevel;
        played->czas = 5;
        EXPECT_EQ(Control::RESTART_Level(), u"MAIN-GAME");
        EXPECT_EQ(std::tuple(profile->nrZestawuQuest, profile->nrLeveluQuest), std::tuple(set, level));
        EXPECT_NE(profile->questLevel, played);
        EXPECT_EQ(levelClock(mainGame->level), clock);
        EXPECT_EQ(Control::MAIN_MENU_RESTART(), u"MAIN-MENU");
        EXPECT_EQ(std::tuple(profile->nrZestawuQuest, profile->nrLeveluQuest), std::tuple(set, level));
        // Reads the files back: had the save kept the played board, the clock would be 5 here.
        EXPECT_EQ(levelClock(loadProfile(profileDataOf(*profile))->questLevel), clock);
    }
}

TEST_F(QuestStates, NextLevelAndResume)
{
    profile->QUEST_startNew();
    profile->QUEST_getLevelAndZestaw();
    EXPECT_EQ(Control::QUEST_getNextLevel(), u"TREE-SCREEN");
    EXPECT_EQ(levelClock(mainGame->level), 102);

    // Resuming keeps the very board the level screen shows.
    const auto shown = mainGame->level;
    shown->czas = 7;
    EXPECT_EQ(Control::RESUME_Quest(), u"TREE-SCREEN");
    EXPECT_EQ(mainGame->level, shown);
    // A board the screen does not show yet is handed over.
    mainGame->level = nullptr;
    EXPECT_EQ(Control::RESUME_Quest(), u"TREE-SCREEN");
    EXPECT_EQ(mainGame->level, profile->questLevel);
}

// A quest position whose level cannot be played leaves no board: back to the menu.
TEST_F(QuestStates, ALevelThatCannotBePlayedLeadsBackToTheMainMenu)
{
    // The world stores only the path of each level, and the file is read when the level is
    // fetched, so damaging it now is early enough.
    writeFile(world.tmp.path() / "levels" / "s1l1.lvl", "broken");
    // The returned state is checked inside the lambda, while the output is being captured, so one
    // call covers both the way back to the menu and the report.
    const auto lines = capturedLines([] { EXPECT_EQ(Control::NEW_Quest(), u"MAIN-MENU"); });
    EXPECT_FALSE(profile->questLevel);
    EXPECT_FALSE(lines.empty());
}

} // namespace
