// The quest's content: every level passes the validator, the sets have their
// promised size and themes, and the validator itself finds each kind of fault.
#include "match3/level_check.h"
#include "match3/level_manager.h"

#include "quest_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace quest_test;

std::string joined(const std::vector<String>& lines)
{
    std::string out;
    for (const String& line : lines)
        out += toUtf8(line) + "\n";
    return out;
}

TEST(QuestLevels, EveryLevelIsSound)
{
    QuestWorld world;
    // Declared after world, so the game's catalogues replace the fixtures and not the other way
    // round; on leaving, the fixtures come back first and then what stood before world.
    RealCatalogues catalogues;
    testing::internal::CaptureStdout();
    const std::vector<String> problems = checkQuest();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// Set 1 plain plates on simple shapes, set 2 golden plates and holes, set 3
// chains and bonuses; the level manager reads all of it.
TEST(QuestLevels, ThreeSetsOfTenEachWithItsTheme)
{
    QuestWorld world;
    RealCatalogues catalogues;
    const auto saved = levelManager;
    // QuestWorld does not save levelManager, so the test keeps the old one itself and fills a new
    // one through setup.
    levelManager = std::make_shared<TLevelManager>();
    testing::internal::CaptureStdout();
    levelManager->setup();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(levelManager->zestawyQuest.size(), static_cast<std::size_t>(QUEST_SETS));
    for (int set = 1; set <= QUEST_SETS; ++set) {
        ASSERT_TRUE(findZestaw(-1, set)) << set;
        EXPECT_EQ(findZestaw(-1, set)->levels.size(), static_cast<std::size_t>(LEVELS_PER_SET)) << set;
        for (int n = 1; n <= LEVELS_PER_SET; ++n) {
            testing::internal::CaptureStdout();
            const LevelPtr level = levelManager->QUEST_loadLevel(set, n);
            testing::internal::GetCapturedStdout();
            ASSERT_TRUE(level) << set << "-" << n;
            int gold = 0, chains = 0, bonusTiles = 0, enclosedHoles = 0;
            // The outer ring is left out, so the four neighbours looked at for a hole always lie
            // on the board.
            for (int r = 1; r + 1 < level->rows; ++r)
                for (int c = 1; c + 1 < level->cols; ++c) {
                    const TTile& cell = *level->at(r, c);
                    gold += cell.backId() == 3 ? 1 : 0;
                    chains += cell._lancuch != 0 ? 1 : 0;
                    bonusTiles += cell.td && cell.td->id > 100 ? 1 : 0;
                    // A hole with cells on all four sides.
                    const auto open = [&](int rr, int cc) { return level->at(rr, cc)->available != 0; };
                    // Only a hole of a single cell counts: in a gap two cells wide, each half has
                    // a neighbour that is not available.
                    if (!cell.available && open(r - 1, c) && open(r + 1, c) && open(r, c - 1) && open(r, c + 1))
                        ++enclosedHoles;
                }
            const String name = toStr(set) + u"-" + toStr(n);
            if (set == 1) {
                EXPECT_EQ(gold + chains + bonusTiles + enclosedHoles, 0) << toUtf8(name);
                EXPECT_TRUE(level->availableBonuses.empty()) << toUtf8(name);
            } else if (set == 2) {
                EXPECT_GT(gold, 0) << toUtf8(name);
                EXPECT_EQ(chains + bonusTiles, 0) << toUtf8(name);
            } else {
                // Set 3 needs chains on the board and bonuses on offer; bonus tiles that already
                // stand on the board are allowed but not required.
                EXPECT_GT(chains, 0) << toUtf8(name);
                EXPECT_FALSE(level->availableBonuses.empty()) << toUtf8(name);
            }
        }
    }
    levelManager = saved;
}

// A small sound level: a 5 x 6 board with four plates, four kinds and a move.
const std::string goodLevel = R"(Level {
	id = 1
	typ = "MATCH-3"
	music = "game1"
	availableTiles = "1 2 3 4"
	availableBonuses = "101 107"
	background = 1
	rows = 7
	cols = 8
	actTime = 90
	maxTime = 90
	tileCreators = 6
	tileC1 = 1, 2
	tileC2 = 1, 3
	tileC3 = 1, 4
	tileC4 = 1, 5
	tileC5 = 2, 1
	tileC6 = 2, 6
	Field {
		row1 = 0, 0, 0, 0, 0, 0, 0, 0
		row2 = 0, 0, 1, 1, 1, 1, 0, 0
		row3 = 0, 1, 1, 2, 2, 1, 1, 0
		row4 = 0, 1, 1, 1, 1, 1, 1, 0
		row5 = 0, 1, 1, 2, 2, 1, 1, 0
		row6 = 0, 0, 1, 1, 1, 1, 0, 0
		row7 = 0, 0, 0, 0, 0, 0, 0, 0
	}

	Tiles {
		row1 = 0, 0, 0, 0, 0, 0, 0, 0
		row2 = 0, 0, 1, 3, 2, 4, 0, 0
		row3 = 0, 2, 4, 3, 2, 1, 4, 0
		row4 = 0, 2, 3, 2, 4, 3, 4, 0
		row5 = 0, 3, 4, 4, 1, 4, 2, 0
		row6 = 0, 0, 3, 4, 1, 3, 0, 0
		row7 = 0, 0, 0, 0, 0, 0, 0, 0
	}

	chaines {
		row1 = 0, 0, 0, 0, 0, 0, 0, 0
		row2 = 0, 0, 0, 0, 0, 0, 0, 0
		row3 = 0, 0, 0, 0, 0, 0, 0, 0
		row4 = 0, 0, 0, 0, 0, 0, 0, 0
		row5 = 0, 0, 0, 0, 0, 0, 0, 0
		row6 = 0, 0, 0, 0, 0, 0, 0, 0
		row7 = 0, 0, 0, 0, 0, 0, 0, 0
	}

}

)";

// Changes the first match only. A text that is not found fails the test, since the caller would
// otherwise check an unchanged level and learn nothing about the fault.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Gives each test the game's catalogues and a temporary folder of its own, and runs the validator
// on level text by way of a file in that folder.
class ValidatorTest : public ::testing::Test {
protected:
    // A failure is recorded with ADD_FAILURE because googletest's ASSERT macros return from the
    // function, which a constructor does not permit.
    ValidatorTest()
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-check-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "mkdtemp failed";
        dir_ = pattern;
    }
    ~ValidatorTest() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::vector<String> check(const std::string& text)
    {
        const std::string path = (dir_ / "level.lvl").string();
        // The unnamed stream is closed at the end of this statement, so the text is written out
        // before checkLevelFile reads it. Each call overwrites the same file.
        std::ofstream(path, std::ios::binary) << text;
        testing::internal::CaptureStdout();
        auto problems = checkLevelFile(fromUtf8(path));
        testing::internal::GetCapturedStdout();
        return problems;
    }

    QuestWorld world;
    RealCatalogues catalogues;
    fs::path dir_;
};

TEST_F(ValidatorTest, ASoundLevelPasses)
{
    // The message is evaluated only on failure, so the second check does not run when the level
    // passes. The tests below build their faults on this level and mean something only while it
    // passes.
    EXPECT_TRUE(check(goodLevel).empty()) << joined(check(goodLevel));
}

TEST_F(ValidatorTest, EachFaultIsFound)
{
    // Each case makes one edit to goodLevel. Places in the messages count from 0 while the file's
    // row names count from 1: a 7 as the fourth value of row3 is reported at 2, 3. The message
    // about field row 5 keeps the file's own number.
    const struct {
        const char* from;
        const char* to;
        const char* problem;
    } cases[] = {
        {"typ = \"MATCH-3\"", "typ = \"HIDDEN-OBJECT\"", "not MATCH-3"},
        {"row2 = 0, 0, 1, 1, 1, 1, 0, 0", "row2 = 1, 0, 1, 1, 1, 1, 0, 0", "the outer ring holds a cell at 1, 0"},
        {"row3 = 0, 1, 1, 2, 2, 1, 1, 0", "row3 = 0, 1, 1, 7, 2, 1, 1, 0", "back 7 is not in the catalogue at 2, 3"},
        {"row2 = 0, 0, 1, 3, 2, 4, 0, 0", "row2 = 0, 0, 1, 9, 2, 4, 0, 0", "tile 9 is not in the catalogues at 1, 3"},
        {"row2 = 0, 0, 1, 3, 2, 4, 0, 0", "row2 = 0, 0, 1, 3, 2, 4, 0, 5", "a tile or chain stands on no cell at 1, 7"},
        {"row4 = 0, 0, 0, 0, 0, 0, 0, 0\n\t\trow5 = 0, 0, 0, 0, 0, 0, 0, 0\n\t\trow6 = 0, 0, 0, 0, 0, 0, 0, 0\n\t\trow7",
         "row4 = 0, 0, 3, 0, 0, 0, 0, 0\n\t\trow5 = 0, 0, 0, 0, 0, 0, 0, 0\n\t\trow6 = 0, 0, 0, 0, 0, 0, 0, 0\n\t\trow7",
         "3 chain layers at 3, 2"},
        {"availableTiles = \"1 2 3 4\"", "availableTiles = \"1 2 3\"", "3 tile kinds, not 4 to 6"},
        {"availableTiles = \"1 2 3 4\"", "availableTiles = \"1 2 3 77\"", "tile kind 77 is not in the catalogue"},
        {"availableTiles = \"1 2 3 4\"", "availableTiles = \"1 2  3 4\"", "availableTiles holds \"\", not an id"},
        {"availableTiles = \"1 2 3 4\"", "availableTiles = \"1 2 3 3\"", "availableTiles names a kind twice"},
        {"availableBonuses = \"101 107\"", "availableBonuses = \"101 150\"", "bonus kind 150 is not in the catalogue"},
        {"background = 1", "background = 9", "background 9 is not in the catalogue"},
        {"music = \"game1\"", "music = \"no such track\"", "music \"no such track\" is not in data/globalSnd.dat"},
        {"actTime = 90", "actTime = 30", "the clock starts at 30 of 90 seconds"},
        {"rows = 7", "rows = 13", "size 13 x 8 is outside 3 x 3 .. 12 x 18"},
        {"cols = 8", "cols = 19", "size 7 x 19"},
        {"row5 = 0, 1, 1, 2, 2, 1, 1, 0", "row5 = 0, 1, 1, 2, 2, 1, 1", "field row 5 does not hold 8 values"},
        {"row3 = 0, 1, 1, 2, 2, 1, 1, 0", "row3 = 0, 1, 1, 1, 1, 1, 1, 0", ""}, // two plates are still left
        {"tileCreators = 6", "tileCreators = 0", "no generator"},
        {"tileC1 = 1, 2", "tileC1 = 0, 2", "generator 1 is not on a cell at 0, 2"},
        {"tileC2 = 1, 3", "tileC2 = 1, 2", "generator 2 repeats at 1, 2"},
        {"row2 = 0, 0, 1, 3, 2, 4, 0, 0", "row2 = 0, 0, 4, 4, 4, 1, 0, 0", "a run of three starts at 1, 2"},
    };
    for (const auto& c : cases) {
        const std::vector<String> problems = check(replaced(goodLevel, c.from, c.to));
        // One edit can upset several rules, so the report is searched for the expected problem and
        // not compared whole. An empty problem marks an edit that must still pass.
        const std::string found = joined(problems);
        if (*c.problem == '\0')
            EXPECT_TRUE(problems.empty()) << c.to << "\n" << found;
        else
            EXPECT_NE(found.find(c.problem), std::string::npos) << c.to << "\n" << found;
    }
}

TEST_F(ValidatorTest, PlatesMustBeThereAndReachableAndABoardNeedsAMove)
{
    // Field rows 3 and 5 hold two plates each, and a level with one of the pairs still passes, so
    // both rows are made plain.
    std::string noPlates = replaced(goodLevel, "row3 = 0, 1, 1, 2, 2, 1, 1, 0", "row3 = 0, 1, 1, 1, 1, 1, 1, 0");
    noPlates = replaced(noPlates, "row5 = 0, 1, 1, 2, 2, 1, 1, 0", "row5 = 0, 1, 1, 1, 1, 1, 1, 0");
    EXPECT_NE(joined(check(noPlates)).find("no plate to clear"), std::string::npos);

    // Only the two left columns have generators; tiles slide no further right
    // than one column per row, so the plates in column 4 stay out of reach.
    std::string farPlates = replaced(goodLevel, "tileCreators = 6", "tileCreators = 1");
    // The one generator left stands at 2, 1. The plate at 2, 4 is in its own row, three columns
    // off, so no tile gets there; the plate at 4, 3 is two rows down and two columns right, which
    // one column per row just allows.
    farPlates = replaced(farPlates, "tileC1 = 1, 2", "tileC1 = 2, 1");
    const std::string found = joined(check(farPlates));
    EXPECT_NE(found.find("no tile from a generator can reach the plate at 2, 4"), std::string::npos) << found;
    EXPECT_EQ(found.find("reach the plate at 4, 3"), std::string::npos) << found;

    std::string stuck = goodLevel;
    // An exchange makes a run only where two equal tiles already stand at most two apart in its
    // line. Here each row cycles through 1 2 3 4, so equal tiles are four apart, and in the
    // columns they are never closer than three.
    const char* noMoveRows[][2] = {
        {"row2 = 0, 0, 1, 3, 2, 4, 0, 0", "row2 = 0, 0, 1, 2, 3, 4, 0, 0"},
        {"row3 = 0, 2, 4, 3, 2, 1, 4, 0", "row3 = 0, 3, 4, 1, 2, 3, 4, 0"},
        {"row4 = 0, 2, 3, 2, 4, 3, 4, 0", "row4 = 0, 1, 2, 3, 4, 1, 2, 0"},
        {"row5 = 0, 3, 4, 4, 1, 4, 2, 0", "row5 = 0, 4, 1, 2, 3, 4, 1, 0"},
        {"row6 = 0, 0, 3, 4, 1, 3, 0, 0", "row6 = 0, 0, 3, 4, 1, 2, 0, 0"},
    };
    for (const auto& row : noMoveRows)
        stuck = replaced(stuck, row[0], row[1]);
    // Compared whole, with the line break that joined adds: the new tiles must upset no other
    // rule, such as the one against a ready run.
    EXPECT_EQ(joined(check(stuck)), "no move at the start\n");
}

TEST_F(ValidatorTest, TheQuestFileNeedsSetIdsInOrderAndLevelsOfTheirOwnShape)
{
    const std::string level = (dir_ / "a.lvl").string();
    std::ofstream(level, std::ios::binary) << goodLevel;
    const std::string rectangle = (dir_ / "r.lvl").string();
    // The two Field edits fill the four cut corners, which makes a full 5 x 6 rectangle, and the
    // two Tiles edits put a tile on each new cell.
    std::string box = replaced(goodLevel, "row2 = 0, 0, 1, 1, 1, 1, 0, 0", "row2 = 0, 1, 1, 1, 1, 1, 1, 0");
    box = replaced(box, "row6 = 0, 0, 1, 1, 1, 1, 0, 0", "row6 = 0, 1, 1, 1, 1, 1, 1, 0");
    box = replaced(box, "row2 = 0, 0, 1, 3, 2, 4, 0, 0", "row2 = 0, 1, 1, 3, 2, 4, 3, 0");
    box = replaced(box, "row6 = 0, 0, 3, 4, 1, 3, 0, 0", "row6 = 0, 1, 3, 4, 1, 3, 1, 0");
    std::ofstream(rectangle, std::ios::binary) << box;
    const std::string set = (dir_ / "set.dat").string();
    // The first level is listed twice, so its second entry repeats the shape of the first; the
    // third entry is the rectangle.
    std::ofstream(set, std::ios::binary) << "levels {\n\ti = 3\n\tlvl1 {\n\t\turl = \"" << level
                                         << "\"\n\t}\n\n\tlvl2 {\n\t\turl = \"" << level
                                         << "\"\n\t}\n\n\tlvl3 {\n\t\turl = \"" << rectangle << "\"\n\t}\n\n}\n\n";
    const std::string quest = (dir_ / "quest.dat").string();
    // Sets 1 and 2 share one set file, so the id fault of set 2 comes from its entry here: id 3 in
    // second place. Set 3 has the right id but names a file that must be reported as missing.
    std::ofstream(quest, std::ios::binary) << "zestawy {\n\tI = 3\n\tzestaw1 {\n\t\turl = \"" << set
                                           << "\"\n\t\tid = 1\n\t}\n\n\tzestaw2 {\n\t\turl = \"" << set
                                           << "\"\n\t\tid = 3\n\t}\n\n\tzestaw3 {\n\t\turl = \"nothere.dat\"\n\t\tid = 3\n\t}\n\n}\n\n";
    testing::internal::CaptureStdout();
    const std::string found = joined(checkQuest(fromUtf8(quest)));
    testing::internal::GetCapturedStdout();
    EXPECT_NE(found.find("set 2 has the id 3, not 2"), std::string::npos) << found;
    EXPECT_NE(found.find("nothere.dat : no such set file (set 3)"), std::string::npos) << found;
    EXPECT_NE(found.find(level + " : the board has the shape of " + level), std::string::npos) << found;
    EXPECT_NE(found.find(rectangle + " : the board is a plain rectangle"), std::string::npos) << found;
    // Set 1 has the id of its place, so the id check must stay silent about it even though it
    // shares its file with set 2.
    EXPECT_EQ(found.find("set 1 has"), std::string::npos) << found;
}

} // namespace
