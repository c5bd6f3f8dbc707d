// The level file: a board written and read back keeps every field the writer
// stores, the reader's edge cases, and the writer's safe forms.
#include "match3/board_test_support.h"

#include "core/config.h"
#include "match3/flying_tile.h"
#include "match3/main_game.h"
#include "platform/temp_folder.h"

#include <fstream>

namespace boardtest {
namespace {

class LevelFile : public BoardTest {
protected:
    String path(const std::string& name) const { return fromUtf8(folder / name); }
    String write(const std::string& name, const std::string& text) const
    {
        std::ofstream(folder / name) << text;
        return path(name);
    }
    // Reads a level, returning what it printed on standard output.
    std::string read(const String& file, LevelPtr& level) const
    {
        ::testing::internal::CaptureStdout();
        level = loadLevel(file);
        return ::testing::internal::GetCapturedStdout();
    }

    TempFolder folder;
};

std::vector<int> ids(const std::vector<TileDataPtr>& kinds)
{
    std::vector<int> out;
    for (const TileDataPtr& kind : kinds)
        out.push_back(kind ? kind->id : 0);
    return out;
}

std::vector<std::pair<int, int>> generators(const TLevel& level)
{
    std::vector<std::pair<int, int>> out;
    for (const TilePtr& cell : level.tileCreators)
        out.emplace_back(static_cast<int>(cell->r), static_cast<int>(cell->c));
    return out;
}

TEST_F(LevelFile, BoardWrittenAndReadBackKeepsWhatTheWriterStores)
{
    FixtureBoard fixture = board({u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 c4 p5 gc4 5 #", u"# 1 1 2 101 # #"},
                           u"1 2 3 4");
    fixture.bonuses = u"101 107";
    fixture.generators = {{1, 1}, {1, 4}};
    fixture.background = 2;
    fixture.time = 90;
    BoardRun run(1);
    ASSERT_TRUE(run.load(fixture));
    TLevel& level = *run.level;
    level.czas = 77;
    mainGame->gwiazdkiZebrane = 3; // copied to the board every frame, as the level screen does
    mainGame->punktyZebrane = 120;
    level.musicID.clear();
    // A swap in flight: both tiles are saved in the cells they are leaving.
    ASSERT_TRUE(run.swap(1, 1, 1, 2));
    run.step(3);
    ASSERT_FALSE(flyingTiles.empty());

    ASSERT_TRUE(level.save(path("board.lvl")));
    EXPECT_EQ(level.musicID, u"game1");
    LevelPtr back;
    read(path("board.lvl"), back);

    EXPECT_EQ(back->typ, u"MATCH-3");
    EXPECT_EQ(back->id, 1); // stored as "QUEST-1", read back as its number
    EXPECT_EQ(back->TLevelData::url, u"");
    EXPECT_EQ(back->musicID, u"game1");
    EXPECT_EQ(back->rows, level.rows);
    EXPECT_EQ(back->cols, level.cols);
    EXPECT_EQ(tileGrid(*back), tileGrid(level));
    EXPECT_EQ(backGrid(*back), backGrid(level));
    EXPECT_EQ(chainGrid(*back), chainGrid(level));
    EXPECT_EQ(tileGrid(*back)[1][1], 4);
    EXPECT_EQ(tileGrid(*back)[1][2], 5);
    EXPECT_EQ(generators(*back), (std::vector<std::pair<int, int>>{{1, 1}, {1, 4}}));
    EXPECT_EQ(back->czas, 77);
    EXPECT_EQ(back->maxCzas, 90);
    EXPECT_EQ(ids(back->availableTiles), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ids(back->availableBonuses), (std::vector<int>{101, 107}));
    EXPECT_EQ(back->backGroundId, 2);
    EXPECT_NE(back->backGround, nullptr);
    // A resumed board keeps what the player earned on it.
    EXPECT_EQ(back->starsCollected, 3);
    EXPECT_EQ(back->scoreCollected, 120);
}

TEST_F(LevelFile, WriterKeepsTheFileShape)
{
    BoardRun run(1);
    ASSERT_TRUE(run.load(board({u"# # # # # # #", u"# 4 5 4 5 4 #"})));
    ASSERT_TRUE(run.level->save(path("shape.lvl")));
    const String text = plat::loadText(path("shape.lvl"));
    const std::string utf8 = toUtf8(text);
    EXPECT_EQ(utf8.rfind("Level {\n\tid = \"QUEST-1\"\n\ttyp = \"MATCH-3\"\n\tstarsCollected = 0\n"
                         "\tscoreCollected = 0\n\tmusic = \"game1\"\n\tavailableTiles = \"1 2 3 4 5 6\"\n",
                         0),
              0u)
        << utf8;
    EXPECT_NE(utf8.find("\tField {\n\t\trow1 = 0, 0, 0, 0, 0, 0, 0\n\t\trow2 = 0, 1, 1, 1, 1, 1, 0\n"),
              std::string::npos);
    EXPECT_NE(utf8.find("\tTiles {\n"), std::string::npos);
    EXPECT_NE(utf8.find("\tchaines {\n"), std::string::npos);
}

// The background id the board was read with is written back, loaded or not.
TEST_F(LevelFile, UnknownBackgroundIsNoticedAndKeptByItsId)
{
    FixtureBoard fixture = board({u"# # # # # # #", u"# 4 5 4 5 4 #"});
    fixture.background = 7;
    const String file = write("bg.lvl", toUtf8(levelFileText(fixture)));
    LevelPtr level;
    const std::string out = read(file, level);
    EXPECT_NE(out.find("Nie znalazlem tla: 7.00000000\n"), std::string::npos) << out;
    EXPECT_EQ(level->backGround, nullptr);
    EXPECT_EQ(level->backGroundId, 7);
    ASSERT_TRUE(level->save(path("bg2.lvl")));
    EXPECT_EQ(static_cast<int>(loadConfigFile(path("bg2.lvl"))->getFloat(u"level::background")), 7);
}

TEST_F(LevelFile, ReaderEdgeCases)
{
    const std::string text = "level {\n"
                             "\ttyp = \"match-3\"\n"
                             "\tavailableTiles = \"1  2\"\n"
                             "\tavailableBonuses = \"101 150 $66 %1101000\"\n"
                             "\tbackground = 1\n"
                             "\trows = 4\n"
                             "\tcols = 5\n"
                             "\ttileCreators = 3\n"
                             "\ttileC1 = 9, 9\n"
                             "\ttileC2 = 1, 3\n"
                             "\ttileC3 = -1, 2\n"
                             "\tfield {\n"
                             "\t\trow1 = 0, 0, 0, 0, 0\n"
                             "\t\trow2 = 0, 1, 0, 9, 0\n"
                             "\t\trow3 = 0, 2, 1\n"
                             "\t\trow4 = 0, 0, 0, 0, 0\n"
                             "\t}\n\n"
                             "\ttiles {\n"
                             "\t\trow2 = 0, 3, 4, 5, 0\n"
                             "\t\trow3 = 0, 77, 101, 2\n"
                             "\t}\n\n"
                             "}\n\n";
    LevelPtr level;
    const std::string out = read(write("edge.lvl", text), level);
    EXPECT_EQ(level->typ, u"MATCH-3");
    EXPECT_EQ(out.find("not MATCH-3"), std::string::npos) << out;
    // Two blanks make an empty piece: a missing kind, kept as a null entry.
    EXPECT_EQ(ids(level->availableTiles), (std::vector<int>{1, 0, 2}));
    // Unknown bonus ids are skipped; "$" is hexadecimal and "%" binary.
    EXPECT_EQ(ids(level->availableBonuses), (std::vector<int>{101, 102, 104}));
    // A generator outside the board is skipped with a notice.
    EXPECT_EQ(generators(*level), (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_NE(out.find("Generator 1 outside the board : 9, 9"), std::string::npos) << out;
    EXPECT_NE(out.find("Generator 3 outside the board : -1, 2"), std::string::npos) << out;
    const TTile& noCell = *level->at(1, 2); // field 0 with a tile: empty and unavailable
    EXPECT_EQ(noCell.available, 0);
    EXPECT_EQ(noCell.td, nullptr);
    const TTile& unknownBack = *level->at(1, 3); // a back the catalogue lacks: no cell
    EXPECT_EQ(unknownBack.backId(), 0);
    EXPECT_EQ(unknownBack.available, 0);
    EXPECT_EQ(unknownBack.td, nullptr);
    EXPECT_EQ(level->at(1, 1)->td->id, 3);
    EXPECT_EQ(level->at(2, 1)->backId(), 2);
    EXPECT_EQ(level->at(2, 1)->matches, 1);
    EXPECT_EQ(level->at(2, 1)->td, nullptr); // kind 77 is not in the catalogue
    EXPECT_EQ(level->at(2, 2)->td->id, 101);
    // A short row reads its missing values as 0.
    EXPECT_EQ(level->at(2, 3)->available, 0);
    EXPECT_EQ(level->at(2, 3)->td, nullptr);
}

TEST_F(LevelFile, TypeOtherThanMatch3IsReported)
{
    struct Case {
        std::string typLine;
        std::string reported;
    };
    for (const Case& c : {Case{"", "Level type is not MATCH-3 : \"\""},
                          Case{"\ttyp = \"HIDDEN-OBJECT\"\n", "Level type is not MATCH-3 : \"HIDDEN-OBJECT\""}}) {
        LevelPtr level;
        const std::string out = read(write("typ.lvl", "level {\n" + c.typLine + "\trows = 3\n\tcols = 3\n}\n\n"), level);
        EXPECT_NE(out.find(c.reported), std::string::npos) << out;
        // A board with cells keeps them when saved, whatever its type says.
        ASSERT_TRUE(level->save(path("typ2.lvl")));
        EXPECT_EQ(loadConfigFile(path("typ2.lvl"))->getFloat(u"level::rows"), 3.f) << c.typLine;
    }

    // A board without cells is saved with the header keys only.
    auto empty = std::make_shared<TLevel>();
    empty->typ = u"HIDDEN-OBJECT";
    empty->id = 4;
    ASSERT_TRUE(empty->save(path("header.lvl")));
    EXPECT_EQ(toUtf8(plat::loadText(path("header.lvl"))),
              "Level {\n\tid = \"STAGE-4\"\n\ttyp = \"HIDDEN-OBJECT\"\n\tstarsCollected = 0\n"
              "\tscoreCollected = 0\n\tmusic = \"game1\"\n}\n\n");
}

TEST_F(LevelFile, OversizedAndMissingFiles)
{
    LevelPtr big;
    const std::string out = read(write("big.lvl", "level {\n\ttyp = \"MATCH-3\"\n\trows = 60\n\tcols = -3\n}\n\n"), big);
    EXPECT_EQ(big->rows, MAX_GRID);
    EXPECT_EQ(big->cols, 0);
    EXPECT_NE(out.find("Level rows out of range : 60, read as 52"), std::string::npos) << out;

    LevelPtr missing;
    const std::string none = read(path("none.lvl"), missing);
    EXPECT_EQ(missing->rows, 0);
    EXPECT_EQ(missing->cols, 0);
    EXPECT_NE(none.find("Nie znaleziono pliku"), std::string::npos) << none;
    EXPECT_NE(none.find("Nie znalazlem tla: 0.00000000"), std::string::npos) << none;
    // Nothing to update on a board without cells, and nothing to crash on.
    BoardRun run(1);
    ASSERT_FALSE(run.load(path("none.lvl")));
    run.step(5);
    EXPECT_TRUE(run.atRest());
}

} // namespace
} // namespace boardtest
