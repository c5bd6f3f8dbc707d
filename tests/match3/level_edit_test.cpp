// Editing the grid for the level editor: blank boards, growing and shrinking
// at the edges, and the editor's run listing.
#include "board_test_support.h"
#include "gui/mouse.h"
#include "match3/level.h"

using namespace boardtest;

namespace {

// Builds boards with createEmptyLevel, edits them through the level's _EDITOR_ calls and checks
// the grid that results. paint() sets a cell's back, refreshes the cell, then lets the level grow
// or shrink. That last step can shift rows and columns, so tests hold tile pointers to recognise a
// cell at its new position. backs() gives the grid as digit rows, and expectConsistent() compares
// the stored cells with the level's size.
class LevelEditTest : public BoardTest {
protected:
    // Back ids of the grid, one text row per board row.
    static std::vector<String> backs(const TLevel& level)
    {
        std::vector<String> out;
        for (int r = 0; r < level.rows; ++r) {
            String row;
            // One digit per cell, so back id 2 becomes '2'; an id above 9 would run past the
            // digits.
            for (int c = 0; c < level.cols; ++c)
                row += static_cast<char16_t>(u'0' + level.at(r, c)->backId());
            out.push_back(row);
        }
        return out;
    }
    // The level's check may add or drop an edge, after which r and c can name another cell:
    // painting (0, 0) leaves that tile at (1, 1). Look positions up again afterwards.
    static void paint(TLevel& level, int r, int c, int back)
    {
        TTile& cell = *level.at(r, c);
        cell.tileBack = findTileBack(back);
        cell._EDITOR_checkMe();
        if (back == 0)
            level._EDITOR_CheckRemovedTile(cell);
        else
            level._EDITOR_CheckAddedTile(cell);
    }
    static void expectConsistent(const TLevel& level)
    {
        // Scans the full MAX_GRID square, so a tile left outside rows x cols after a shrink is
        // caught as well as a hole inside.
        for (int r = 0; r < MAX_GRID; ++r)
            for (int c = 0; c < MAX_GRID; ++c) {
                const bool used = r < level.rows && c < level.cols;
                const TilePtr& cell = level.gameField[r][c];
                // A mismatch ends this helper, since a null cell would be dereferenced below; the
                // calling test itself goes on.
                ASSERT_EQ(static_cast<bool>(cell), used) << r << "," << c;
                if (used) {
                    EXPECT_EQ(cell->_parent, &level);
                    EXPECT_EQ(static_cast<int>(cell->r), r);
                    EXPECT_EQ(static_cast<int>(cell->c), c);
                }
            }
    }
};

} // namespace

TEST_F(LevelEditTest, EmptyLevelHasPlainCellsInsideARing)
{
    LevelPtr level;
    testing::internal::CaptureStdout();
    // The sizes count inner cells and the ring adds 2: 12 columns give 14, while 5 rows are raised
    // to 8 and give 10.
    level = createEmptyLevel(5, 12, 0, 0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(level->rows, 10);
    ASSERT_EQ(level->cols, 14);
    expectConsistent(*level);
    const auto grid = backs(*level);
    EXPECT_EQ(grid.front(), u"00000000000000");
    EXPECT_EQ(grid[1], u"01111111111110");
    EXPECT_EQ(grid.back(), u"00000000000000");
    EXPECT_EQ(level->at(0, 0)->available, 0);
    EXPECT_EQ(level->at(1, 1)->available, 1);
    EXPECT_EQ(level->czas, 360);
    EXPECT_EQ(level->maxCzas, 360);
    // The id goes with the picture: a save writes the id.
    ASSERT_TRUE(level->backGround);
    EXPECT_EQ(level->backGround->id, 1);
    EXPECT_EQ(level->backGroundId, 1);
}

TEST_F(LevelEditTest, PaintingAnEdgeCellGrowsTheGrid)
{
    struct Case {
        int r, c; // -1: the last row or column
        int rows, cols;
        int newR, newC; // where the painted cell ends up
    };
    // Starting from 10 x 10, growth at the top or left pushes the painted tile along, so (0, 0)
    // ends at (1, 1). Growth at the bottom or right leaves it in place, as with (9, 9). A corner
    // grows both ways, the inner (4, 4) neither.
    const Case cases[] = {
        {-1, -1, 11, 11, 9, 9}, {-1, 0, 11, 11, 9, 1}, {0, 0, 11, 11, 1, 1},
        {0, -1, 11, 11, 1, 9},  {0, 4, 11, 10, 1, 4},  {4, 0, 10, 11, 4, 1},
        {4, -1, 10, 11, 4, 9},  {-1, 4, 11, 10, 9, 4}, {4, 4, 10, 10, 4, 4},
    };
    for (const Case& k : cases) {
        testing::internal::CaptureStdout();
        LevelPtr level = createEmptyLevel(8, 8, 0, 0);
        testing::internal::GetCapturedStdout();
        const int r = k.r < 0 ? level->rows - 1 : k.r;
        const int c = k.c < 0 ? level->cols - 1 : k.c;
        TTile* painted = level->at(r, c);
        paint(*level, r, c, 2);
        SCOPED_TRACE(std::to_string(k.r) + "," + std::to_string(k.c));
        EXPECT_EQ(level->rows, k.rows);
        EXPECT_EQ(level->cols, k.cols);
        EXPECT_EQ(level->at(k.newR, k.newC), painted);
        EXPECT_EQ(painted->available, 1);
        expectConsistent(*level);
        // The painted cell stays inside a ring of empty cells.
        for (int i = 0; i < level->cols; ++i) {
            EXPECT_EQ(level->at(0, i)->backId(), 0);
            EXPECT_EQ(level->at(level->rows - 1, i)->backId(), 0);
        }
        for (int i = 0; i < level->rows; ++i) {
            EXPECT_EQ(level->at(i, 0)->backId(), 0);
            EXPECT_EQ(level->at(i, level->cols - 1)->backId(), 0);
        }
    }
}

TEST_F(LevelEditTest, GrowAndShrinkLimits)
{
    testing::internal::CaptureStdout();
    LevelPtr wide = createEmptyLevel(8, 18, 0, 0);
    LevelPtr small = createEmptyLevel(8, 8, 0, 0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(wide->cols, 20);
    // 20 columns is the limit, so neither side can grow; rows still have room.
    wide->_EDITOR_add_Tiles_Left();
    wide->_EDITOR_add_Tiles_Right();
    EXPECT_EQ(wide->cols, 20);
    wide->_EDITOR_add_Tiles_Up();
    EXPECT_EQ(wide->rows, 11);

    // More removals than the board allows: four take it from 10 rows to 6 and the rest do nothing.
    // The bottom edge meets the same floor.
    for (int i = 0; i < 10; ++i)
        small->_EDITOR_remove_Tiles_Up();
    EXPECT_EQ(small->rows, 6);
    EXPECT_EQ(small->_EDITOR_remove_Tiles_down(), 0);
    EXPECT_EQ(small->rows, 6);
    expectConsistent(*small);
}

TEST_F(LevelEditTest, ErasingEdgeColumnsShrinksTheGrid)
{
    testing::internal::CaptureStdout();
    LevelPtr level = createEmptyLevel(8, 8, 0, 0);
    testing::internal::GetCapturedStdout();
    TTile* keep = level->at(3, 3);
    // A generator on the ring column that goes away must not survive it.
    level->tileCreators.push_back(level->cellPtr(4, 0));
    // This generator's column survives, so it must follow its tile from (4, 5) to (4, 4).
    level->tileCreators.push_back(level->cellPtr(4, 5));

    for (int r = 1; r <= 8; ++r)
        paint(*level, r, 1, 0);
    EXPECT_EQ(level->cols, 9);
    EXPECT_EQ(level->at(3, 2), keep);
    ASSERT_EQ(level->tileCreators.size(), 1u);
    EXPECT_EQ(level->tileCreators.front().get(), level->at(4, 4));

    // Column 1 now holds what began as column 2, so the same loop removes another column and
    // leaves six inner cells in row 3.
    for (int r = 1; r <= 8; ++r)
        paint(*level, r, 1, 0);
    EXPECT_EQ(level->cols, 8);
    EXPECT_EQ(level->at(3, 1), keep);
    const auto grid = backs(*level);
    EXPECT_EQ(grid[3], u"01111110");
    expectConsistent(*level);

    // One erased cell of an edge row does not shrink.
    paint(*level, 1, 3, 0);
    EXPECT_EQ(level->rows, 10);
}

TEST_F(LevelEditTest, RunsListedOnceAndNotWhileScaling)
{
    testing::internal::CaptureStdout();
    LevelPtr level = createEmptyLevel(8, 8, 0, 0);
    testing::internal::GetCapturedStdout();
    const TileDataPtr red = findTileData(1);
    const TileDataPtr blue = findTileData(2);
    ASSERT_TRUE(red && blue);
    // Neighbours differ in the parity of r + c, so the two kinds alternate like a chessboard and
    // form no runs of their own.
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 8; ++c)
            level->at(r, c)->td = (r + c) % 2 ? blue : findTileData(3);
    // A cross of red: row 3, columns 2..4, and column 3, rows 2..4.
    for (const auto& [r, c] : {std::pair{3, 2}, {3, 3}, {3, 4}, {2, 3}, {4, 3}})
        level->at(r, c)->td = red;

    // The two runs have 3 + 3 cells and share (3, 3), which counts once, hence 5.
    auto runs = level->_updateTilesMatches_EDITOR();
    ASSERT_TRUE(runs);
    EXPECT_EQ(runs->size(), 5u);
    EXPECT_EQ(std::count(runs->begin(), runs->end(), level->at(3, 3)), 1);

    // One tile with ds at 0.5, even outside the cross, makes the call return nothing although the
    // runs are still there.
    level->at(5, 5)->ds = 0.5f;
    EXPECT_FALSE(level->_updateTilesMatches_EDITOR());
}

TEST_F(LevelEditTest, HoverFindsTheCellUnderTheMouse)
{
    testing::internal::CaptureStdout();
    LevelPtr level = createEmptyLevel(8, 8, 0, 0);
    testing::internal::GetCapturedStdout();
    TMouse probe;
    const TTile& target = *level->at(2, 5);
    plat::headless::setMouse(static_cast<int>(target.x), static_cast<int>(target.y));
    probe.update();
    level->_updateTilesOverEditor();
    EXPECT_EQ(level->over.get(), &target);
    // With hold set, over is cleared rather than left at the previous cell, though the mouse has
    // not moved.
    level->hold = 1;
    level->_updateTilesOverEditor();
    EXPECT_FALSE(level->over);
}

TEST_F(LevelEditTest, InfoSquareMarksOnlyCellsWithoutABoard)
{
    testing::internal::CaptureStdout();
    LevelPtr level = createEmptyLevel(8, 8, 0, 0);
    testing::internal::GetCapturedStdout();
    // Clears the log first so only this call's shapes count, then keeps the red 42-wide
    // rectangles. Adding 21, half the width, turns a corner into a centre comparable with a tile's
    // x and y.
    const auto redSquares = [&] {
        plat::headless::clearDrawLog();
        level->_drawTilesEditorInfo();
        std::vector<std::pair<float, float>> at;
        for (const auto& call : plat::headless::drawLog())
            if (call.kind == plat::headless::DrawCall::RectDraw && call.r == 255 && call.g == 0 && call.w == 42.f)
                at.emplace_back(call.x + 21.f, call.y + 21.f);
        return at;
    };
    // The ring's cells (back id 0) belong to the board: no square.
    EXPECT_TRUE(redSquares().empty());
    // Only the parent changes here; the back id stays 0, so the square must come from the missing
    // parent.
    TTile& loose = *level->at(0, 3);
    loose._parent = nullptr;
    const auto squares = redSquares();
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(squares[0], std::pair(loose.x, loose.y));
}
