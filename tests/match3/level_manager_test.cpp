// Level sets: the quest-set file and its set files are read in file order,
// sets are found by id, and only playable level files become boards.
#include "match3/level_manager.h"

#include "quest_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace quest_test;

// Writes small quest-set, set and level files into a temporary directory, lets a fresh
// TLevelManager read them and checks the lookups that follow. The constructor makes that directory
// current and replaces the global levelManager; the destructor undoes both. A test writes its
// files first, then calls setup(), which reads the sets, and only then queries. QUEST_loadLevel
// returns a board, or null with a printed reason.
class LevelManagerTest : public ::testing::Test {
protected:
    LevelManagerTest()
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-sets-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so pattern then holds the real directory
        // name.
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "mkdtemp failed";
        dir_ = pattern;
        fs::create_directories(dir_ / "data" / "levels");
        old_ = fs::current_path();
        // The tests use relative paths such as data/s1.dat, which resolve here only while this is
        // the current directory.
        fs::current_path(dir_);
        saved_ = levelManager;
        levelManager = std::make_shared<TLevelManager>();
    }
    ~LevelManagerTest() override
    {
        levelManager = saved_;
        // Leaves the directory before deleting it. The error_code form of remove_all reports a
        // failed deletion without throwing, since an exception escaping a destructor would end the
        // program.
        fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static void write(const std::string& path, const std::string& text)
    {
        // Binary mode keeps line ends as written. The temporary stream closes at the end of the
        // statement, so the file is complete on return.
        std::ofstream(path, std::ios::binary) << text;
    }

    // A quest-set file naming the set files with these ids, in order.
    static void writeQuest(const std::vector<std::pair<std::string, int>>& sets)
    {
        // Blocks are numbered from 1 by position, while the id is the caller's choice and may
        // repeat.
        std::string text = "zestawy {\n\tI = " + std::to_string(sets.size()) + "\n";
        for (std::size_t k = 0; k < sets.size(); ++k)
            text += "\tzestaw" + std::to_string(k + 1) + " {\n\t\turl = \"" + sets[k].first + "\"\n\t\tid = " +
                    std::to_string(sets[k].second) + "\n\t}\n\n";
        write("data/zestawy-quest.dat", text + "}\n\n");
    }

    static void writeSet(const std::string& path, const std::vector<std::string>& levels)
    {
        // Level ids follow position, L1, L2 and so on, and no typ is written. An empty list still
        // gives a file, with i = 0.
        std::string text = "levels {\n\ti = " + std::to_string(levels.size()) + "\n";
        for (std::size_t k = 0; k < levels.size(); ++k)
            text += "\tlvl" + std::to_string(k + 1) + " {\n\t\turl = \"" + levels[k] + "\"\n\t\tid = \"L" +
                    std::to_string(k + 1) + "\"\n\t}\n\n";
        write(path, text + "}\n\n");
    }

    static std::string setup()
    {
        testing::internal::CaptureStdout();
        levelManager->setup();
        return testing::internal::GetCapturedStdout();
    }

    QuestWorld world;
    fs::path dir_;
    fs::path old_;
    std::shared_ptr<TLevelManager> saved_;
};

TEST_F(LevelManagerTest, SetsAndLevelsKeepFileOrderAndSetupFixesTheLayoutGlobals)
{
    writeQuest({{"data/s1.dat", 1}, {"data/s2.dat", 2}, {"data/s3.dat", 3}});
    writeSet("data/s1.dat", {"data/levels/a.lvl"});
    writeSet("data/s2.dat", {"data/levels/b.lvl", "data/levels/c.lvl"});
    writeSet("data/s3.dat", {"data/levels/d.lvl"});
    // Opened before setup() so the expected centre fits this screen: 400 is half of 800, and 340
    // is 40 below half of 600.
    ASSERT_TRUE(plat::openGraphics(800, 600));
    setup();
    EXPECT_EQ(boardCenterX, 400.f);
    EXPECT_EQ(boardCenterY, 340.f);
    EXPECT_EQ(tileW, 64.f);
    EXPECT_EQ(tileH, 64.f);

    ASSERT_EQ(levelManager->zestawyQuest.size(), 3u);
    // -1 selects the quest sets, 0 and up the free lists. The second number is the set's id, not
    // its position.
    const ZestawPtr second = findZestaw(-1, 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->url, u"data/s2.dat");
    ASSERT_EQ(second->levels.size(), 2u);
    EXPECT_EQ(second->levels[1]->url, u"data/levels/c.lvl");
    EXPECT_EQ(second->levels[1]->id, u"L2");
    EXPECT_TRUE(second->levels[1]->typ.empty());

    // Levels count from 1, so 1 gives levels[0], b.lvl. In this set of two, 3 and 0 fall outside
    // and give null, as does the unknown set 9.
    const LevelDataPtr first = levelManager->getLevelDataFromSet(-1, 2, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->url, u"data/levels/b.lvl");
    EXPECT_FALSE(levelManager->getLevelDataFromSet(-1, 2, 3));
    EXPECT_FALSE(levelManager->getLevelDataFromSet(-1, 2, 0));
    EXPECT_FALSE(levelManager->getLevelDataFromSet(-1, 9, 1));
    for (int list = 0; list < FREE_SET_LISTS; ++list) {
        EXPECT_TRUE(levelManager->zestawyFree[static_cast<std::size_t>(list)].empty());
        EXPECT_FALSE(findZestaw(list, 1));
    }
    EXPECT_FALSE(findZestaw(3, 1));
}

TEST_F(LevelManagerTest, TwoSetsWithOneIdFindTheFirst)
{
    writeQuest({{"data/a.dat", 5}, {"data/b.dat", 5}});
    writeSet("data/a.dat", {"x.lvl"});
    writeSet("data/b.dat", {"y.lvl"});
    setup();
    // A repeated id is accepted and the earlier block wins, so data/b.dat cannot be reached
    // through id 5.
    ASSERT_TRUE(findZestaw(-1, 5));
    EXPECT_EQ(findZestaw(-1, 5)->url, u"data/a.dat");
}

TEST_F(LevelManagerTest, QuestLoadLevelReadsTheNthLevelOfTheSet)
{
    writeQuest({{"data/s1.dat", 1}, {"data/s2.dat", 2}});
    writeSet("data/s1.dat", {"data/levels/a.lvl"});
    writeSet("data/s2.dat", {"data/levels/b.lvl"});
    write("data/levels/a.lvl", levelText({{"###", "#1#", "###"}}));
    write("data/levels/b.lvl", levelText({{"####", "#12#", "####"}}));
    setup();
    testing::internal::CaptureStdout();
    // The set is chosen by id; four columns tell b.lvl apart from the three-column a.lvl.
    const LevelPtr level = levelManager->QUEST_loadLevel(2, 1);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->cols, 4);
    EXPECT_EQ(tileGrid(*level), (std::vector<std::string>{"####", "#12#", "####"}));
}

// A board that cannot be read would be won in its first frame.
TEST_F(LevelManagerTest, UnplayableLevelsAreReportedAndNeverLoaded)
{
    writeQuest({{"data/s1.dat", 1}, {"data/empty.dat", 2}, {"data/missing.dat", 3}});
    writeSet("data/s1.dat", {"data/levels/missing.lvl", "data/levels/empty.lvl", "data/levels/norows.lvl",
                             "data/levels/nocells.lvl", ""});
    writeSet("data/empty.dat", {});
    // The empty file and the one with only cols both lack rows, while nocells.lvl has three rows
    // of # and so no cells.
    write("data/levels/empty.lvl", "");
    write("data/levels/norows.lvl", "level {\n\ttyp = \"MATCH-3\"\n\tcols = 4\n}\n\n");
    write("data/levels/nocells.lvl", levelText({{"###", "###", "###"}}));
    const std::string out = setup();
    EXPECT_NE(out.find("Level set without levels : data/empty.dat"), std::string::npos) << out;
    EXPECT_NE(out.find("Level set without levels : data/missing.dat"), std::string::npos) << out;

    const struct {
        int set, n;
        const char* why;
    } cases[] = {
        {1, 1, "(no such file)"}, {1, 2, "(no rows)"}, {1, 3, "(no rows)"}, {1, 4, "(no cells)"},
        {1, 5, "(no such file)"}, {1, 6, "No level 6 in quest set 1"}, {2, 1, "No level 1 in quest set 2"},
        {7, 1, "No level 1 in quest set 7"},
    };
    // Set 1 has five levels, so 6 is one too many. Set 2 is empty and set 7 unknown, yet both give
    // the same form of notice.
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        const LevelPtr level = levelManager->QUEST_loadLevel(c.set, c.n);
        const std::string notice = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(level) << c.set << "/" << c.n;
        EXPECT_NE(notice.find(c.why), std::string::npos) << c.set << "/" << c.n << ": " << notice;
    }
}

TEST_F(LevelManagerTest, MissingQuestFileGivesNoSets)
{
    // With no quest file written, setup() leaves the list empty and later lookups return null.
    setup();
    EXPECT_TRUE(levelManager->zestawyQuest.empty());
    EXPECT_FALSE(findZestaw(-1, 1));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(levelManager->QUEST_loadLevel(1, 1));
    testing::internal::GetCapturedStdout();
}

} // namespace
