// The board catalogues: the loaders over small files (records, counts, the
// points table, missing files and pictures), the lookups, the drawing of
// still and animated pictures, and the game's own catalogues resolving.
#include "match3/board_test_support.h"

#include "core/config.h"
#include "gui/gui_object.h"
#include "core/strings.h"
#include "platform/temp_folder.h"

#include <fstream>

namespace boardtest {
namespace {

// A folder holding data/ files, made the working folder while a loader runs.
class CatalogueFolder {
public:
    // Creates data/ first, since opening an output stream makes no folders. The temporary stream
    // closes at the end of its statement, so the file is complete before a loader reads it.
    void write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(folder / "data");
        std::ofstream(folder / ("data/" + name)) << text;
    }
    // The loaders take no folder and open relative names, so the working folder is switched around
    // the call. It belongs to the whole process and is put back for whatever runs next.
    template <class Loader>
    void load(Loader loader) const
    {
        const String here = plat::currentDir();
        plat::changeDir(fromUtf8(folder.path()));
        loader();
        plat::changeDir(here);
    }
    std::string path(const std::string& name) const { return folder / name; }

private:
    TempFolder folder;
};

// A PNG of w x h opaque pixels.
void writePng(const std::string& path, int w, int h)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    plat::savePixmapPNG(plat::TPixmap(w, h, 0xff808080u), fromUtf8(path));
}

class Catalogues : public BoardTest {
protected:
    // These tests overwrite the global catalogues with small or real ones. The suite loads the
    // fixtures only once, so every test has to restore them for the next.
    void TearDown() override { loadCatalogues(fixtureFolder()); }
};

TEST_F(Catalogues, BacksCountFromZeroToTheLastRecordNumber)
{
    CatalogueFolder dir;
    // Here i is the number of the last record, not a count: with i = 0, set0 is still read and the
    // catalogue holds one back.
    dir.write("tilebacks.dat", "tilesets {\n\ti = 0\n\tset0 {\n\t\tid = 1\n\t\tmatch = 0\n\t}\n\n}\n\n");
    // Emptied first, so the size checked below counts only what this load added.
    tileBacksCatalog.clear();
    dir.load(loadTileBacksCatalog);
    ASSERT_EQ(tileBacksCatalog.size(), 1u);
    EXPECT_EQ(tileBacksCatalog[0]->id, 1);

    // A missing file still gives back 0, with no pictures.
    CatalogueFolder empty;
    tileBacksCatalog.clear();
    empty.load(loadTileBacksCatalog);
    ASSERT_EQ(tileBacksCatalog.size(), 1u);
    EXPECT_EQ(tileBacksCatalog[0]->id, 0);
    EXPECT_EQ(tileBacksCatalog[0]->matches, 0);
    EXPECT_EQ(tileBacksCatalog[0]->img[2], nullptr);
}

TEST_F(Catalogues, PointsValueNamesThePopUpAndTheScore)
{
    struct Case {
        float value;
        int partN, punkty;
    };
    // partN is the value cut to a whole number, while the score is looked up by the exact value:
    // 11 gives 10 points, but 11.5 gives partN 11 and no points. Values outside the table, such as
    // 7, keep their partN and score 0.
    for (const Case& c : {Case{11, 11, 10}, Case{12, 12, 5}, Case{13, 13, 1}, Case{14, 14, 3}, Case{7, 7, 0},
                          Case{11.5f, 11, 0}, Case{0, 0, 0}}) {
        const TilePoints points = pointsFromValue(c.value);
        EXPECT_EQ(points.partN, c.partN) << c.value;
        EXPECT_EQ(points.punkty, c.punkty) << c.value;
    }
    // And as the loader reads it.
    EXPECT_EQ(findTileData(2)->punkty, 5);
    EXPECT_EQ(findTileData(2)->partN, 12);
    EXPECT_EQ(findTileData(6)->partN, 7);
    EXPECT_EQ(findTileData(6)->punkty, 0);
    EXPECT_EQ(findTileData(1)->rgb->r, 220);
}

TEST_F(Catalogues, LookupsFindTheFirstRecordOfAnId)
{
    CatalogueFolder dir;
    // These records are numbered from 1 to i, unlike the backs. Two share id 100, the highest
    // plain id, and the third has 101, the first id past that limit.
    dir.write("tiles.dat", "tiles {\n\ti = 3\n\ttile1 {\n\t\tid = 100\n\t\tpoints = 11\n\t}\n\n"
                           "\ttile2 {\n\t\tid = 100\n\t\tpoints = 12\n\t}\n\n\ttile3 {\n\t\tid = 101\n\t}\n\n}\n\n");
    dir.load(loadTilesCatalog);
    ASSERT_EQ(tilesCatalog.size(), 3u);
    // Both records with id 100 stay in the catalogue; the lookup returns the earlier one, so its
    // points of 11 are the ones that count.
    EXPECT_EQ(findTileData(100), tilesCatalog[0]);
    // Ids above 100 are bonus kinds, looked up among the bonuses only.
    EXPECT_EQ(findTileData(101), findBonusData(101));
    // A record above 100 in tiles.dat is loaded but cannot be reached through findTileData.
    EXPECT_NE(findTileData(101), tilesCatalog[2]);
    EXPECT_EQ(findTileData(42), nullptr);

    // A plain back has match count 0, but back 0 is never found by its count.
    loadCatalogues(fixtureFolder());
    EXPECT_EQ(findTileBackByMatches(0)->id, 1);
    EXPECT_EQ(findTileBackByMatches(1)->id, 2);
    EXPECT_EQ(findTileBackByMatches(2)->id, 3);
    // A count that no back has gives null, so a caller must test the result before using it.
    EXPECT_EQ(findTileBackByMatches(3), nullptr);
    // Looked up by its id, back 0 is found; only the search by match count passes over it.
    EXPECT_EQ(findTileBack(0)->id, 0);
}

TEST_F(Catalogues, FindBackgroundReportsEveryBackgroundItExamines)
{
    ::testing::internal::CaptureStdout();
    // The search stops at the first hit: id 2 examines two backgrounds and prints two lines. Id 9
    // also prints two, then returns null because the list has run out.
    EXPECT_EQ(findBackground(2)->id, 2);
    EXPECT_EQ(findBackground(9), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "BG.id = 1   id : 2\nBG.id = 2   id : 2\nBG.id = 1   id : 9\nBG.id = 2   id : 9\n");
    // This lookup comes after the capture has ended, so its own line is not part of the text
    // compared above.
    EXPECT_EQ(findBackground(1)->url, u"gfx/backgrounds/none_1.jpg");
}

TEST_F(Catalogues, ABackgroundIsOutdoorsUnlessMarkedIndoor)
{
    ASSERT_EQ(backgroundsCatalog.size(), 2u);
    EXPECT_EQ(backgroundsCatalog[0]->indoor, 0); // no key
    EXPECT_EQ(backgroundsCatalog[1]->indoor, 1);
}

TEST_F(Catalogues, FramePiecesAndSizes)
{
    CatalogueFolder dir;
    // Writes 25 records, each with d = n, -n, so a checked piece shows which record filled its
    // slot and which number went to ax and which to ay.
    std::string ramka = "ramki {\n\ti = 25\n";
    for (int n = 1; n <= 25; ++n)
        ramka += "\tramka" + std::to_string(n) + " {\n\t\td = " + std::to_string(n) + ", -" + std::to_string(n) +
                 "\n\t}\n\n";
    dir.write("ramka.dat", ramka + "}\n\n");
    dir.write("sizes.txt", "64  50 42 32 ");
    // Cleared so that a filled slot 19 can only come from this load.
    ramkiTable = {};
    dir.load(loadRamkiCatalog);
    dir.load(loadSizes);
    // Twenty slots; later records have no place.
    ASSERT_NE(ramkiTable[19], nullptr);
    // Record n goes to slot n - 1, so record 20 takes the last slot and records 21 to 25 are
    // dropped.
    EXPECT_EQ(ramkiTable[19]->id, 20);
    EXPECT_EQ(ramkiTable[0]->ax, 1);
    EXPECT_EQ(ramkiTable[0]->ay, -1);
    // The double space after 64 yields an empty word that reads as 0, while the trailing space
    // adds nothing: four numbers become five entries.
    EXPECT_EQ(sizesTable, (std::vector<int>{64, 0, 50, 42, 32}));

    CatalogueFolder empty;
    // A missing file empties the table; the five sizes from the load above must not survive.
    empty.load(loadSizes);
    EXPECT_TRUE(sizesTable.empty());
}

TEST_F(Catalogues, PicturesAreCentredAndBonusStripsCutInto42PixelFrames)
{
    CatalogueFolder dir;
    writePng(dir.path("gfx/t42.png"), 42, 42);
    // 420 pixels wide is ten frames of 42, matching frames = 10 in the bonus record below.
    writePng(dir.path("gfx/strip.png"), 420, 42);
    dir.write("tiles.dat", "tiles {\n\ti = 1\n\ttile1 {\n\t\tid = 1\n\t\timg42x42 = \"gfx/t42.png\"\n"
                           "\t\timg64x64 = \"gfx/missing.png\"\n\t}\n\n}\n\n");
    dir.write("bonusy.dat", "bonusy {\n\ti = 1\n\tbonus1 {\n\t\tid = 101\n\t\tframes = 10\n\t\tmoc = 2\n"
                            "\t\timg64x64 = \"gfx/strip.png\"\n\t\timg42x42 = \"gfx/strip.png\"\n\t}\n\n}\n\n");
    dir.load(loadTilesCatalog);
    dir.load(loadBonusyCatalog);
    const TileDataPtr tile = findTileData(1);
    const TileDataPtr bonus = findBonusData(101);
    ASSERT_NE(tile->img[2], nullptr);
    // Slot 0 belongs to img64x64, whose file does not exist: the picture stays null and the record
    // is still loaded. Slot 2 is img42x42.
    EXPECT_EQ(tile->img[0], nullptr);
    // Half of 42, so the picture is drawn around its centre.
    EXPECT_EQ(plat::imageHandleX(tile->img[2]), 21.f);
    EXPECT_EQ(bonus->moc, 2);
    EXPECT_EQ(bonus->maxFrames, 10);
    // Every size is cut in 42 x 42 frames.
    EXPECT_EQ(plat::imageFrames(bonus->img[0]), 10);
    // Even the img64x64 entry is cut to 42 pixels. Cut at 64, the strip would hold only six whole
    // frames.
    EXPECT_EQ(plat::imageWidth(bonus->img[0]), 42);

    // A still picture shows frame 0 whatever it is asked; no picture draws past its last frame.
    struct Draw {
        const TTileData* kind;
        int asked, drawn;
    };
    // The bonus has frames 0 to 9, so frame 5 is drawn as asked and 10 is held at 9. The tile has
    // a single picture and draws frame 0 when asked for 5.
    for (const Draw& d : {Draw{tile.get(), 5, 0}, Draw{bonus.get(), 5, 5}, Draw{bonus.get(), 10, 9}}) {
        // Cleared on each turn, so the size of 1 below counts this draw alone.
        plat::headless::clearDrawLog();
        d.kind->draw(100.f, 100.f, 2, d.asked);
        ASSERT_EQ(plat::headless::drawLog().size(), 1u);
        EXPECT_EQ(plat::headless::drawLog()[0].frame, d.drawn) << d.asked;
    }
    // A slot without a picture draws nothing.
    plat::headless::clearDrawLog();
    // Slot 0 is the missing 64x64 picture from above.
    tile->draw(100.f, 100.f, 0, 0);
    EXPECT_TRUE(plat::headless::drawLog().empty());
}

TEST_F(Catalogues, MissingBackgroundPictureIsNoticedOnce)
{
    TBackGround back;
    back.url = u"gfx/backgrounds/none.jpg";
    ::testing::internal::CaptureStdout();
    back.LoadImg();
    // The whole output is compared, so a second notice would fail as surely as none.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "NO FILE : gfx/backgrounds/none.jpg\n");
    EXPECT_EQ(back.img, nullptr);
}

// The game's own catalogues: every kind the board and the bonus table need,
// and every back a plate can step down to.
TEST_F(Catalogues, GameCataloguesHoldWhatTheBoardNames)
{
    ::testing::internal::CaptureStdout();
    // What the loading prints is captured and dropped; a missing picture shows up in the null
    // checks further down instead.
    loadCatalogues(u"");
    ::testing::internal::GetCapturedStdout();
    ASSERT_GE(tilesCatalog.size(), 6u);
    for (int id = 1; id <= 6; ++id) {
        const TileDataPtr kind = findTileData(id);
        ASSERT_NE(kind, nullptr) << id;
        EXPECT_GT(kind->punkty, 0) << id;
        // Zero frames marks a still picture, while the bonuses below need at least one.
        EXPECT_EQ(kind->maxFrames, 0) << id;
    }
    for (int id = 101; id <= 112; ++id) {
        const TileDataPtr bonus = findBonusData(id);
        ASSERT_NE(bonus, nullptr) << id;
        EXPECT_GE(bonus->moc, 1) << id;
        EXPECT_GE(bonus->maxFrames, 1) << id;
    }
    for (int id = 0; id <= 3; ++id)
        ASSERT_NE(findTileBack(id), nullptr) << id;
    EXPECT_EQ(findTileBack(2)->matches, 1);
    EXPECT_EQ(findTileBack(3)->matches, 2);
    // A golden plate (back 3, two matches) steps to the plate (back 2, one match) and then to the
    // plain back (back 1, none), so each count from 2 down to 0 must find a back.
    for (int m = 0; m <= 2; ++m)
        EXPECT_NE(findTileBackByMatches(m), nullptr) << m;
    ASSERT_FALSE(backgroundsCatalog.empty());
    for (int slot = 0; slot < 12; ++slot)
        EXPECT_NE(ramkiTable[slot], nullptr) << slot;
    EXPECT_EQ(sizesTable, (std::vector<int>{64, 50, 42, 32}));

    // Every picture they name is there: the board draws size 2, 42 pixels a cell.
    for (int k = 0; k < IMAGE_SIZES; ++k) {
        for (const auto& kind : tilesCatalog)
            EXPECT_NE(kind->img[k], nullptr) << "tile kind " << kind->id << " size " << k;
        // The strip's width has to agree with the record: a bonus with 10 frames needs 420 pixels
        // at every size, since every size is cut in 42-pixel frames.
        for (const auto& bonus : bonusyCatalog)
            EXPECT_EQ(plat::imageFrames(bonus->img[k]), bonus->maxFrames) << "bonus " << bonus->id << " size " << k;
        // Starts at 1 because back 0 is the hole, for which no picture is demanded.
        for (int id = 1; id <= 3; ++id)
            EXPECT_NE(findTileBack(id)->img[k], nullptr) << "back " << id << " size " << k;
        EXPECT_NE(chain1Images[k], nullptr) << k;
        EXPECT_NE(chain2Images[k], nullptr) << k;
        EXPECT_EQ(plat::imageFrames(blinkImages[k]), 9) << k;
    }
    EXPECT_EQ(plat::imageWidth(findTileData(1)->img[2]), 42);
    EXPECT_EQ(plat::imageHeight(findTileData(1)->img[2]), 42);
    for (int slot = 0; slot < 12; ++slot)
        EXPECT_NE(ramkiTable[slot]->img, nullptr) << slot;
}

// Every id a level file names resolves in the game's catalogues: its tile and
// bonus kinds, its background, and the back and tile of every cell.
TEST_F(Catalogues, EveryIdTheLevelsNameResolves)
{
    ::testing::internal::CaptureStdout();
    loadCatalogues(u"");
    std::vector<std::filesystem::path> levels;
    for (const char* root : {VELMORA_GAME_DIR, VELMORA_SOURCE_DIR "/tests/match3/levels"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.path().extension() == ".lvl")
                levels.push_back(entry.path());
    // Misses are collected with their file name instead of asserted on the spot, so every level is
    // read and the capture is ended before anything is reported.
    std::vector<std::string> unresolved;
    for (const auto& path : levels) {
        const auto file = loadConfigFile(fromUtf8(path.string()));
        const std::string name = path.filename().string() + ": ";
        // The test against 100 is needed because findTileData also resolves bonus ids, so a bonus
        // listed among the plain tiles would otherwise pass.
        for (const String& id : splitString(file->getString(u"level::availableTiles"), u" "))
            if (!findTileData(toInt(id)) || toInt(id) > 100)
                unresolved.push_back(name + "tile kind " + toUtf8(id));
        for (const String& id : splitString(file->getString(u"level::availableBonuses"), u" "))
            if (!findBonusData(toInt(id)))
                unresolved.push_back(name + "bonus kind " + toUtf8(id));
        if (!findBackground(static_cast<int>(file->getFloat(u"level::background"))))
            unresolved.push_back(name + "background");
        const int rows = static_cast<int>(file->getFloat(u"level::rows"));
        const int cols = static_cast<int>(file->getFloat(u"level::cols"));
        // Row keys start at row1, while the values inside a row are indexed from 0.
        for (int r = 1; r <= rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const int back = static_cast<int>(file->getFloat(u"level::field::row" + toStr(r), c));
                const int tile = static_cast<int>(file->getFloat(u"level::tiles::row" + toStr(r), c));
                if (!findTileBack(back))
                    unresolved.push_back(name + "back " + std::to_string(back));
                // A tile on back 0 is ignored because the cell is a hole, and tile 0 is an empty
                // cell. Ids above 100 are accepted here, unlike in availableTiles, so a level may
                // place a bonus on the board.
                if (back != 0 && tile != 0 && !findTileData(tile))
                    unresolved.push_back(name + "cell kind " + std::to_string(tile));
            }
    }
    ::testing::internal::GetCapturedStdout();
    // Without this check a wrong folder would find no levels and the test would pass having looked
    // at nothing.
    EXPECT_FALSE(levels.empty());
    // The message is built only when the check fails, so front() is not called on an empty list.
    // It names just the first miss.
    EXPECT_TRUE(unresolved.empty()) << unresolved.front();
}

} // namespace
} // namespace boardtest
