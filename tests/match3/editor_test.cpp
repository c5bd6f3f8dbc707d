// The level editor's tools on a blank fixture board, driven by scripted
// mouse input, and its save and open through the level file.
#include "board_test_support.h"
#include "core/frame_timer.h"
#include "gui/gui.h"
#include "gui/mouse.h"
#include "match3/editor.h"
#include "platform/temp_folder.h"

#include <filesystem>

using namespace boardtest;
namespace hl = plat::headless;

namespace {

// Drives a TEditor without a window: scripted mouse state goes in through the headless platform,
// and the results are read from the level's cells, its availability lists, the captured output and
// the draw log. SetUp gives every test an empty board, and the press helpers turn a screen point
// or a cell into one full click, so a test picks a tool or palette entry first and then clicks the
// board. The mouse and the frame timer are globals shared with other tests, so SetUp installs them
// and TearDown puts the timer back. File tests also switch the working folder for the length of a
// callback.
class EditorTest : public BoardTest {
protected:
    TEditor editor;

    void SetUp() override
    {
        // Button state belongs to the platform, not to the fixture, so a button left down
        // elsewhere would count as a press in the first update here.
        for (int b = 1; b <= 3; ++b)
            hl::releaseButton(b);
        plat::flushMouse();
        hl::setMouse(0, 0);
        mouse = std::make_shared<TMouse>();
        // Kept even when null, so that TearDown restores exactly what was there; a timer is
        // created only if none exists.
        savedTimer = frameTimer;
        if (!frameTimer)
            frameTimer = TDeltaTime::Create(60.f);
        testing::internal::CaptureStdout();
        // This editor never runs setup(), so the tile size is given by hand before the board is
        // made.
        editor.TileW = editor.TileH = 40;
        editor.newLevel();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override
    {
        for (int b = 1; b <= 3; ++b)
            hl::releaseButton(b);
        plat::flushMouse();
        mouse.reset();
        frameTimer = savedTimer;
    }
    std::shared_ptr<TDeltaTime> savedTimer;
    // Looks the board up on each call, because newLevel, openLevel and direct assignment put
    // another one in editor.level. A reference kept across such a call would belong to the old
    // board.
    TLevel& level() { return *editor.level; }
    // One frame with a press of `button` at (x, y): the update, then the painting step.
    void pressAt(int x, int y, int button = 1)
    {
        // The position is set before the button goes down, so the update that sees the press
        // already finds the right cell or palette entry under the mouse.
        hl::setMouse(x, y);
        hl::pressButton(button);
        editor.update();
        editor._controlEDITION();
        hl::releaseButton(button);
        // This update sees the button up. Without it, a second pressAt on the same spot would look
        // like one long press, and the toggle checks rely on two separate ones.
        editor.update();
    }
    void pressOn(int r, int c, int button = 1)
    {
        // Row and column come in the order of at(r, c), while pressAt takes x first. The cell's
        // position is read at the time of the press, so it is right after the board has grown or
        // been laid out again.
        const TTile& cell = *level().at(r, c);
        pressAt(static_cast<int>(cell.x), static_cast<int>(cell.y), button);
    }
    // Runs the body with a fresh temporary folder as the working folder, where
    // the editor's default level folder (data/levels/) is made.
    template <class Body>
    void inTempFolder(const TempFolder& folder, Body body)
    {
        const String here = plat::currentDir();
        // A failed ASSERT leaves only this helper: the body is skipped and the calling test goes
        // on. In the same way an ASSERT inside the body leaves only the body, so the old folder is
        // still restored.
        ASSERT_TRUE(plat::changeDir(fromUtf8(folder.path())));
        body();
        plat::changeDir(here);
    }
    static int countOf(const std::vector<TileDataPtr>& list, const TileDataPtr& kind)
    {
        return static_cast<int>(std::count(list.begin(), list.end(), kind));
    }
};

} // namespace

TEST_F(EditorTest, TilePaletteTogglesAvailabilityAndStaysChosen)
{
    const TileDataPtr first = tilesCatalog.at(0);
    // Index 4 lands there with three kinds to a row: 1 * 3 + 1 = 4.
    const TileDataPtr fifth = tilesCatalog.at(4); // column 1, row 1: centre (712, 170)
    pressAt(670, 130);
    EXPECT_EQ(countOf(level().availableTiles, first), 1);
    EXPECT_EQ(std::get<TileDataPtr>(editor.clicked), first);
    // The second press only takes the kind off the list. The chosen kind is separate state, which
    // is what lets an unavailable kind be painted below.
    pressAt(670, 130);
    EXPECT_EQ(countOf(level().availableTiles, first), 0);
    EXPECT_EQ(std::get<TileDataPtr>(editor.clicked), first);
    pressAt(712, 170);
    EXPECT_EQ(std::get<TileDataPtr>(editor.clicked), fifth);

    // Painting a kind that is not available makes it available; right click erases.
    pressAt(670, 130); // first available again
    pressAt(670, 130); // and unavailable, still chosen
    pressOn(3, 3);
    EXPECT_EQ(level().at(3, 3)->td, first);
    EXPECT_EQ(countOf(level().availableTiles, first), 1);
    pressOn(3, 3, 2);
    EXPECT_FALSE(level().at(3, 3)->td);

    // A hidden panel offers no palette.
    editor.panelVisible = 0;
    pressAt(670, 130);
    // Still 1 from painting (3, 3): erasing the cell did not withdraw the kind, and this press did
    // not toggle it to 0.
    EXPECT_EQ(countOf(level().availableTiles, first), 1);
}

TEST_F(EditorTest, BonusToolPaintsWithoutMakingATileKindAvailable)
{
    const TileDataPtr bonus = bonusyCatalog.at(0);
    // The same screen point that gave the first tile kind now gives the first bonus, as the type
    // decides which catalogue the palette shows.
    editor.setType(5);
    pressAt(670, 130);
    EXPECT_EQ(std::get<TileDataPtr>(editor.clicked), bonus);
    EXPECT_EQ(countOf(level().availableBonuses, bonus), 1);
    pressAt(670, 130);
    EXPECT_EQ(countOf(level().availableBonuses, bonus), 0);
    pressOn(4, 4);
    EXPECT_EQ(level().at(4, 4)->td, bonus);
    EXPECT_EQ(countOf(level().availableBonuses, bonus), 1);
    // A bonus is stored in the same td field as a tile, so this checks that painting it went to
    // the bonus list alone.
    EXPECT_TRUE(level().availableTiles.empty());
}

TEST_F(EditorTest, BacksGrowAndShrinkTheBoardAndCountMoney)
{
    EXPECT_EQ(editor.policzKase(), 0);
    editor.setTile(level().cellPtr(2, 2), findTileBack(2));
    editor.setTile(level().cellPtr(2, 3), findTileBack(3));
    // The blank board counted 0, so its other cells add nothing and the whole 3 comes from these
    // two backs.
    EXPECT_EQ(editor.policzKase(), 3);

    // The board is 10 by 10 with an unavailable outer ring. Filling (9, 9) uses up both the last
    // row and the last column, so one of each is added beyond it. Growth on the far sides shifts
    // no index, and the cell is still (9, 9) afterwards.
    editor.setTile(level().cellPtr(9, 9), findTileBack(1)); // the ring's corner
    EXPECT_EQ(level().rows, 11);
    EXPECT_EQ(level().cols, 11);
    EXPECT_EQ(level().at(9, 9)->available, 1);

    // Erase that cell again and the column and row it added go.
    editor.setTile(level().cellPtr(9, 9), findTileBack(0));
    EXPECT_EQ(level().rows, 10);
    EXPECT_EQ(level().cols, 10);

    // Back 0 on a cell with a tile makes it unavailable and empty.
    editor.setTile(level().cellPtr(5, 5), tilesCatalog.at(1));
    editor.setTile(level().cellPtr(5, 5), findTileBack(0));
    EXPECT_EQ(level().at(5, 5)->available, 0);
    EXPECT_FALSE(level().at(5, 5)->td);
}

TEST_F(EditorTest, RandomChainAndGeneratorTools)
{
    editor.setType(2);
    pressOn(3, 3);
    EXPECT_FALSE(level().at(3, 3)->td); // no available kinds: no tile
    editor.randomizeLevel();
    EXPECT_FALSE(level().at(4, 4)->td);
    // With a single kind available the random pick has only one outcome, so the result can be
    // compared exactly.
    level().availableTiles = {tilesCatalog.at(2)};
    pressOn(3, 3);
    EXPECT_EQ(level().at(3, 3)->td, tilesCatalog.at(2));
    pressOn(0, 3); // ring cell
    EXPECT_FALSE(level().at(0, 3)->td);

    editor.setType(3);
    // Each press steps the chain through 1, 2 and back to 0; the fourth press shows that the cycle
    // starts again.
    for (int expected : {1, 2, 0, 1}) {
        pressOn(3, 4);
        EXPECT_EQ(level().at(3, 4)->_lancuch, expected);
    }
    pressOn(0, 4);
    EXPECT_EQ(level().at(0, 4)->_lancuch, 0);

    editor.setType(4);
    // Unlike tiles and chains, a generator may sit on a ring cell. A second press on the same cell
    // removes it.
    pressOn(0, 5);
    ASSERT_EQ(level().tileCreators.size(), 1u);
    // Compares addresses: the list must refer to the board's own cell, not to a copy of it.
    EXPECT_EQ(level().tileCreators.front().get(), level().at(0, 5));
    pressOn(0, 5);
    EXPECT_TRUE(level().tileCreators.empty());

    editor.randomizeLevel();
    EXPECT_EQ(level().at(5, 5)->td, tilesCatalog.at(2));
    EXPECT_FALSE(level().at(0, 0)->td);
    editor.clearTiles();
    EXPECT_FALSE(level().at(5, 5)->td);
}

TEST_F(EditorTest, PanelCoversTheBoardRightOfItsEdge)
{
    const float savedCentre = boardCenterX;
    boardCenterX = 620;
    // Cell positions are worked out from the centre, so they must be recomputed after it moves.
    level().countMaths(0, 0);
    // The loop keeps the last match, so this ends as the rightmost column past x = 640, or stays
    // -1 if no column reaches that far.
    int col = -1;
    for (int c = 0; c < level().cols; ++c)
        if (level().at(3, c)->x > 640)
            col = c;
    ASSERT_GE(col, 0);
    const TTile& cell = *level().at(3, col);
    hl::setMouse(static_cast<int>(cell.x), static_cast<int>(cell.y));
    editor.update();
    EXPECT_FALSE(editor.overTile);
    // The mouse stays where it is, so the panel alone decides whether the cell counts as hovered.
    editor.panelVisible = 0;
    editor.update();
    EXPECT_EQ(editor.overTile.get(), &cell);
    boardCenterX = savedCentre;
}

TEST_F(EditorTest, MirrorsMoveCells)
{
    TTile* cell = level().at(2, 3);
    editor.flipVertical();
    // flipVertical swaps left and right: on 10 columns, column 3 goes to 9 - 3 = 6. The TTile
    // object itself moves, so its address can be followed.
    EXPECT_EQ(level().at(2, 6), cell);
    editor.flipHorizontal();
    // flipHorizontal swaps top and bottom, so row 2 goes to 9 - 2 = 7. The cell's own r must
    // follow its new place in the grid.
    EXPECT_EQ(level().at(7, 6), cell);
    EXPECT_EQ(static_cast<int>(cell->r), 7);
}

TEST_F(EditorTest, SaveAndOpenRoundTrip)
{
    const TempFolder folder;
    const String path = fromUtf8(folder / "made.lvl");

    editor.setTile(level().cellPtr(2, 2), findTileBack(3));
    editor.setTile(level().cellPtr(2, 2), tilesCatalog.at(0));
    editor.setTile(level().cellPtr(3, 3), tilesCatalog.at(1));
    level().at(4, 4)->_lancuch = 2;
    level().tileCreators.push_back(level().cellPtr(1, 5));
    level().availableBonuses.push_back(bonusyCatalog.at(1));
    editor.setTile(level().cellPtr(0, 4), findTileBack(1)); // grows a row at the top

    // Taken after the top row was added, so these grids already have the shifted rows that the
    // file will hold.
    const Grid backs = backGrid(level());
    const Grid tiles = tileGrid(level());
    const Grid chains = chainGrid(level());

    inTempFolder(folder, [&] {
        hl::setFileRequestAnswer(path);
        testing::internal::CaptureStdout();
        editor.saveLevel();
        // Replaces the board in between, so everything compared below has to come from the file.
        editor.newLevel();
        // One answer serves one request, so it is set again for the open. A request with no answer
        // set counts as cancelled, which the last part of this test uses.
        hl::setFileRequestAnswer(path);
        editor.openLevel();
        testing::internal::GetCapturedStdout();
        // The default folder the dialog opens in is made by the first save.
        EXPECT_EQ(plat::fileType(u"data/levels"), 2);
    });

    EXPECT_EQ(gridText(backGrid(level())), gridText(backs));
    EXPECT_EQ(gridText(tileGrid(level())), gridText(tiles));
    EXPECT_EQ(gridText(chainGrid(level())), gridText(chains));
    ASSERT_EQ(level().tileCreators.size(), 1u);
    // The generator was placed at (1, 5); the row added on top moved it to row 2.
    EXPECT_EQ(level().tileCreators.front().get(), level().at(2, 5));
    EXPECT_EQ(countOf(level().availableTiles, tilesCatalog.at(0)), 1);
    EXPECT_EQ(countOf(level().availableBonuses, bonusyCatalog.at(1)), 1);
    // This is the cell that was given back 3 as (2, 2), one row lower after the growth.
    EXPECT_EQ(level().at(3, 2)->backS, 1);
    // A new board's background comes back with it.
    EXPECT_EQ(level().backGroundId, 1);
    EXPECT_EQ(level().backGround, findBackground(1));

    // A cancelled request keeps the board and writes nothing.
    inTempFolder(folder, [&] {
        TLevel* before = editor.level.get();
        editor.openLevel();
        EXPECT_EQ(editor.level.get(), before);
        // The earlier save is removed first, so a file found afterwards could only come from the
        // cancelled one.
        std::filesystem::remove(folder / "made.lvl");
        editor.saveLevel();
        EXPECT_FALSE(std::filesystem::exists(folder / "made.lvl"));
        EXPECT_TRUE(editor.notice.empty());
    });
}

TEST_F(EditorTest, NoDialogProgramOrAFailedSaveIsSaidOnScreen)
{
    const TempFolder folder;
    const std::string expected = "No file dialog program found: install zenity to open and save levels.\n";
    TLevel* before = editor.level.get();
    inTempFolder(folder, [&] {
        hl::setNoFileRequester(true);
        // Both actions must give the same message, so they run through one loop of member
        // pointers.
        for (void (TEditor::*ask)() : {&TEditor::saveLevel, &TEditor::openLevel}) {
            testing::internal::CaptureStdout();
            (editor.*ask)();
            EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
        }
        hl::setNoFileRequester(false);
    });
    EXPECT_EQ(editor.level.get(), before);
    // Leaves only the calls of the next draw in the log.
    hl::clearDrawLog();
    editor.draw();
    const auto& log = hl::drawLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const hl::DrawCall& call) {
        // The printed line ends in a newline and the text on screen does not, so one is added
        // before comparing.
        return call.text + u"\n" == fromUtf8(expected) && call.r == 255;
    }));

    // Once a dialog program answers (here: cancelled), the notice goes.
    inTempFolder(folder, [&] { editor.openLevel(); });
    EXPECT_TRUE(editor.notice.empty());

    // A save that fails is said on screen as well.
    const String unwritable = fromUtf8(folder / "no-such-folder/made.lvl");
    inTempFolder(folder, [&] {
        hl::setFileRequestAnswer(unwritable);
        testing::internal::CaptureStdout();
        editor.saveLevel();
        testing::internal::GetCapturedStdout();
    });
    EXPECT_EQ(editor.notice, u"Can't save the level to " + unwritable);
}

TEST_F(EditorTest, RingCellAtTheTwentyLimitIsRefused)
{
    struct Case {
        // Sizes without the ring, which adds one cell on each side: 8 by 18 makes a grid of 10 by
        // 20.
        int innerRows, innerCols;
        int r, c; // -1: the last row or column
        bool refused;
    };
    // Filling a ring cell needs a new row, a new column or, at a corner, both. On 10 by 20 the
    // cell (4, 0) would need a 21st column and is refused, while (0, 4) only makes an 11th row. A
    // corner is refused as soon as one direction is full.
    const Case cases[] = {
        {8, 18, 4, 0, true},   {8, 18, 4, -1, true},  {8, 18, 0, 0, true}, // 20 columns
        {8, 18, 0, 4, false},  {8, 18, -1, 4, false},                      // rows may still grow
        {18, 8, 0, 4, true},   {18, 8, -1, 4, true},  {18, 8, -1, -1, true}, // 20 rows
        {18, 8, 4, 0, false},  {18, 18, 4, 4, false},                       // inside: always
    };
    for (const Case& k : cases) {
        testing::internal::CaptureStdout();
        editor.level = createEmptyLevel(k.innerRows, k.innerCols, 0, 0);
        testing::internal::GetCapturedStdout();
        const int rows = level().rows, cols = level().cols;
        const int r = k.r < 0 ? rows - 1 : k.r;
        const int c = k.c < 0 ? cols - 1 : k.c;
        // Held by address because growth at the top or left shifts the indices: after a row is
        // added on top, at(r, c) would name another cell.
        const TTile* cell = level().at(r, c);
        const bool ring = r == 0 || c == 0 || r == rows - 1 || c == cols - 1;
        SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols) + " at " + std::to_string(r) + "," +
                     std::to_string(c));
        editor.setTile(level().cellPtr(r, c), findTileBack(2));
        if (k.refused) {
            EXPECT_EQ(cell->backId(), 0);
            EXPECT_EQ(cell->available, 0);
            EXPECT_EQ(level().rows, rows);
            EXPECT_EQ(level().cols, cols);
        } else {
            EXPECT_EQ(cell->backId(), 2);
            EXPECT_EQ(cell->available, 1);
            // The grid grows exactly when a ring cell was filled: 10 by 20 becomes 11 by 20, so
            // 220 > 200, while an inner cell leaves the size alone.
            EXPECT_EQ(level().rows * level().cols > rows * cols, ring);
        }
        // Either way every ring cell of the grid is still unavailable.
        for (int i = 0; i < level().rows; ++i)
            for (int j = 0; j < level().cols; ++j) {
                if (i == 0 || j == 0 || i == level().rows - 1 || j == level().cols - 1) {
                    EXPECT_EQ(level().at(i, j)->available, 0) << i << "," << j;
                }
            }
    }
}

TEST_F(EditorTest, MatchesShownOverTheBoard)
{
    for (int c = 2; c <= 4; ++c)
        editor.setTile(level().cellPtr(3, c), tilesCatalog.at(0));
    hl::clearDrawLog();
    editor._drawInfo();
    int greens = 0;
    bool caption = false;
    for (const auto& call : hl::drawLog()) {
        // Counts pure green rectangles, one for each cell of the run in columns 2 to 4.
        greens += call.kind == hl::DrawCall::RectDraw && call.g == 255 && call.r == 0 ? 1 : 0;
        caption = caption || call.text == u"JEST MATCH NA PLANSZY";
    }
    EXPECT_EQ(greens, 3);
    EXPECT_TRUE(caption);
}

TEST_F(EditorTest, SetupLoadsItsLayoutPicturesAndCaptions)
{
    // A separate editor, because the fixture's own one gets its board without setup().
    TEditor fresh;
    testing::internal::CaptureStdout();
    fresh.setup();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("BLAD"), std::string::npos) << out;
    EXPECT_TRUE(fresh.belka && fresh.panel && fresh.clickedImg && fresh.font);
    EXPECT_EQ(fresh.txtTiles, u"Tiles");
    EXPECT_EQ(fresh.txtBack, u"Backs");
    for (const char16_t* id : {u"tiles", u"tilesBack", u"random", u"chaines", u"create", u"bonusy", u"new",
                               u"randomize", u"load", u"save", u"exit", u"show", u"hide", u"move-v", u"move-h",
                               u"clear-tiles"})
        EXPECT_TRUE(fresh.Gui->findItem(id)) << toUtf8(id);

    // Hiding the panel hides its buttons and offers the one that shows it.
    fresh.newLevel();
    fresh.panelVisible = 0;
    // panelVisible was set directly, so this call is needed to carry it over to the items of the
    // Gui.
    fresh._updateVisible();
    EXPECT_EQ(fresh.Gui->findItem(u"tiles")->_v, 0);
    EXPECT_EQ(fresh.Gui->findItem(u"show")->_v, 1);
    testing::internal::CaptureStdout();
    // Nothing is asserted on the picture; the frame only has to draw with the panel hidden.
    fresh.draw();
    testing::internal::GetCapturedStdout();
}
