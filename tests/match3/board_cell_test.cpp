// The board's layout, a cell's timed states, hover and selection, and the
// flights' paths and timings, on fixture boards at 60 frames per second.
#include "match3/board_test_support.h"

#include "match3/main_game.h"
#include "screens/tutorial.h"

#include <cmath>

namespace boardtest {
namespace {

const std::vector<String> plainBoard = {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 5 4 5 #", u"# 1 1 2 1 3 #"};

// Frames until the cell is idle again (at most `limit`).
int framesUntilIdle(BoardRun& run, int r, int c, int limit = 400)
{
    for (int n = 1; n <= limit; ++n) {
        run.step();
        if (run.cell(r, c).isIdle())
            return n;
    }
    return -1;
}

TEST_F(BoardTest, LayoutCentresTheCellsOnTheBoardCentre)
{
    FixtureBoard fixture;
    for (int r = 0; r < 10; ++r)
        fixture.rows.push_back(r == 0 || r == 9 ? u"# # # # # # # # # #" : u"# . . . . . . . . #");
    BoardRun run(1);
    ASSERT_TRUE(run.load(fixture));
    const TLevel& level = *run.level;
    EXPECT_EQ(cellW, 42.f);
    EXPECT_EQ(level.levelW, 378.f);
    EXPECT_EQ(level.levelH, 420.f);
    EXPECT_EQ(level.levelX, 211.f);
    EXPECT_EQ(level.levelY, 130.f);
    EXPECT_EQ(level.at(1, 1)->constX, 253.f);
    EXPECT_EQ(level.at(1, 1)->constY, 172.f);
    EXPECT_EQ(level.at(1, 1)->x1, 232.f);
    EXPECT_EQ(level.at(1, 1)->size, 2);

    // The pitch is the size of tile kind 1's drawn picture.
    const TileDataPtr first = findTileData(1);
    first->img[2] = plat::createImage(50, 40);
    run.level->countMaths(200, 120);
    first->img[2] = nullptr;
    EXPECT_EQ(cellW, 50.f);
    EXPECT_EQ(cellH, 40.f);
    EXPECT_EQ(level.at(1, 1)->constX, 400.f - 4.5f * 50.f + 50.f);
    EXPECT_EQ(level.at(9, 0)->constY, 340.f - 200.f + 9.f * 40.f);
}

TEST_F(BoardTest, GravityFlightTakesFiveFramesAndLandsOnTheSixth)
{
    BoardRun run(1);
    ASSERT_TRUE(run.load(board({u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 4 . 5 4 5 #", u"# 1 2 3 1 3 #"})));
    const float y0 = run.cell(1, 2).constY;
    std::vector<float> path;
    for (int n = 0; n < 6; ++n) {
        run.step();
        if (!flyingTiles.empty())
            path.push_back((flyingTiles.front()->y - y0) / cellH);
    }
    ASSERT_EQ(path.size(), 5u);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(path[k], 0.2f * static_cast<float>(k + 1), 1e-5f);
    EXPECT_TRUE(flyingTiles.empty());
    EXPECT_EQ(run.cell(2, 2).td->id, 5);
    EXPECT_EQ(run.cell(1, 2).td, nullptr);
}

TEST_F(BoardTest, SwapHalvesLandTogetherAfterEightFrames)
{
    BoardRun run(1);
    ASSERT_TRUE(run.load(board(plainBoard)));
    ASSERT_TRUE(run.swap(3, 3, 3, 4));
    // A swapping cell is not "on the fly": its halves belong to the pair.
    EXPECT_EQ(run.cell(3, 3).onFly(), 0);
    EXPECT_TRUE(run.cell(3, 3).hasFlight());
    run.step(7);
    EXPECT_EQ(flyingTiles.size(), 1u);
    EXPECT_EQ(run.cell(3, 4).td->id, 1);
    run.step();
    EXPECT_TRUE(flyingTiles.empty());
    EXPECT_EQ(run.cell(3, 4).td->id, 2);
    EXPECT_EQ(run.cell(3, 3).state, u"DESTROY");
}

TEST_F(BoardTest, FallSourceAndTargetAreOnTheFly)
{
    BoardRun run(1);
    ASSERT_TRUE(run.load(board({u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 4 . 5 4 5 #", u"# 1 2 3 1 3 #"})));
    run.step();
    EXPECT_EQ(run.cell(1, 2).onFly(), 1);
    EXPECT_EQ(run.cell(2, 2).onFly(), 1);
    EXPECT_EQ(run.cell(2, 2)._zajete, 1);
    EXPECT_EQ(run.cell(1, 2)._zajete, 0);
    EXPECT_EQ(run.cell(1, 2).td->id, 5); // kept until the landing
}

// Counts in frame units at 60 frames per second; a step of 0.02 or 0.01
// summed in floats may land a hair short of its end, hence one frame of slack.
TEST_F(BoardTest, TimedStatesLastTheirFrameCounts)
{
    struct Case {
        const char* name;
        void (*start)(TTile&);
        int frames;
    };
    const Case cases[] = {
        {"CHANGE", [](TTile& t) { t.changeMeTo(findBonusData(101)); }, 20},
        {"CHANGE2", [](TTile& t) { t.changeMeTo2(findTileData(2)); }, 110},
        {"DESTROY", [](TTile& t) { t.destroy(0); }, 20},
        {"DESTROY after 500 ms", [](TTile& t) { t.destroy(500); }, 49},
        {"DRAW with startDrawing2", [](TTile& t) { t.startDrawing2(0); }, 50},
        {"DRAW with startDrawing1 after 500 ms", [](TTile& t) { t.startDrawing1(500); }, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardRun run(1);
        ASSERT_TRUE(run.load(board(plainBoard)));
        TTile& cell = run.cell(1, 1);
        c.start(cell);
        EXPECT_NEAR(framesUntilIdle(run, 1, 1), c.frames, 1);
    }
}

TEST_F(BoardTest, ChangeEndsInTheNewKindAndDestroyEmptiesTheCell)
{
    BoardRun run(1);
    ASSERT_TRUE(run.load(board(plainBoard)));
    run.cell(2, 2).changeMeTo(findBonusData(101));
    run.cell(1, 1).destroy(0);
    run.runUntilRest();
    EXPECT_EQ(run.cell(2, 2).td->id, 101);
    // The emptied cell took the tile from nowhere: (1, 1) is in the top row.
    EXPECT_EQ(run.cell(1, 1).td, nullptr);
    EXPECT_EQ(mainGame->punktyZebrane, 3);
    EXPECT_TRUE(run.violations.empty()) << toUtf8(run.violations.front());
}

TEST_F(BoardTest, RisingTileGrowsForTenFramesThenMatches)
{
    FixtureBoard fixture = board({u"# # # # # # #", u"# 2 2 . 4 5 #", u"# 5 4 5 4 5 #", u"# 1 2 3 1 3 #"}, u"2");
    fixture.generators = {{1, 3}};
    BoardRun run(1);
    ASSERT_TRUE(run.load(fixture));
    run.step();
    EXPECT_EQ(run.cell(1, 3).state, u"RISING");
    EXPECT_EQ(run.cell(1, 3).s, 0.f);
    int frames = 0;
    while (run.cell(1, 3).state == u"RISING" && frames < 100) {
        run.step();
        ++frames;
    }
    EXPECT_NEAR(frames, 10, 1);
    // Grown, it is matched with its neighbours in the same step.
    EXPECT_EQ(run.cell(1, 1).state, u"DESTROY");
    EXPECT_EQ(run.cell(1, 3).state, u"DESTROY");
}

TEST_F(BoardTest, DrawingCellsHoldGravityBack)
{
    BoardRun run(1);
    ASSERT_TRUE(run.load(board({u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 4 . 5 4 5 #", u"# 1 2 3 1 3 #"})));
    run.cell(3, 5).startDrawing2(200);
    run.step(10);
    EXPECT_EQ(run.level->drawing, 1);
    EXPECT_TRUE(flyingTiles.empty());
    EXPECT_EQ(run.cell(3, 5).alpha, 0.f);
    ASSERT_TRUE(run.runUntilRest());
    ASSERT_NE(run.cell(2, 2).td, nullptr);
    EXPECT_EQ(run.cell(2, 2).td->id, 5);
}

// Won once no plate is left and no cell is fading; from then on nothing falls
// or refills and running flights are dropped.
TEST_F(BoardTest, WonBoardStopsGravity)
{
    FixtureBoard fixture;
    fixture.rows = {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 4 . 5 4 p5 #", u"# 1 2 3 1 3 #", u"# # # # # # #"};
    BoardRun run(1);
    ASSERT_TRUE(run.load(fixture));
    run.step();
    EXPECT_EQ(run.level->win, 0);
    EXPECT_EQ(flyingTiles.size(), 1u);
    run.cell(2, 5).destroy(0); // the last plate breaks; the win waits for its fade
    run.step();
    EXPECT_EQ(run.level->win, 0);
    run.step(15);
    ASSERT_TRUE(run.swap(3, 1, 3, 2)); // still in the air when the level is won
    for (int n = 0; n < 25 && run.level->win == 0; ++n)
        run.step();
    EXPECT_EQ(run.level->win, 1);
    EXPECT_TRUE(flyingTiles.empty());
    // The dropped swap never lands: both tiles stay where they were.
    EXPECT_EQ(run.cell(3, 1).td->id, 1);
    EXPECT_EQ(run.cell(3, 2).td->id, 2);
    EXPECT_FALSE(run.cell(3, 1).hasFlight());
    run.step(20);
    // The tile above had just set off into the emptied cell: dropped, it stays where it was.
    EXPECT_EQ(run.cell(2, 5).td, nullptr);
    EXPECT_EQ(run.cell(1, 5).td->id, 4);
    EXPECT_FALSE(run.cell(1, 5).hasFlight());
    EXPECT_TRUE(flyingTiles.empty());
    EXPECT_TRUE(run.violations.empty()) << toUtf8(run.violations.front());
}

// While a tutorial hint is on screen the board neither moves its tiles nor
// lights the tile under the mouse.
TEST_F(BoardTest, ShownHintHoldsGravityAndHover)
{
    BoardRun run(1);
    ASSERT_TRUE(run.load(board({u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 . 4 5 #", u"# 1 2 3 1 3 #"})));
    const TTile& tile = run.cell(3, 1);
    plat::headless::setMouse(static_cast<int>(tile.constX), static_cast<int>(tile.constY));
    activeHint = std::make_shared<TTutorialHint>();
    activeHint->a = 1.f;
    run.step(5);
    EXPECT_EQ(run.flightsStarted, 0);
    EXPECT_EQ(run.level->over, nullptr);
    EXPECT_EQ(tile._isOver, 0);
    activeHint->a = 0.f; // faded out: the board goes on
    run.step();
    EXPECT_EQ(run.flightsStarted, 1);
    EXPECT_EQ(run.level->over.get(), &tile);
    activeHint = nullptr;
}

TEST_F(BoardTest, HoverEasesTheScaleAndGlowOfAnIdleTileOnly)
{
    BoardRun run(1);
    ASSERT_TRUE(run.load(board({u"# # # # # # #", u"# 4 c5 4 5 4 #", u"# 5 4 . 4 5 #", u"# 1 2 3 1 3 #"})));
    run.step(10); // the gap at (2, 3) fills from above
    const TTile& tile = run.cell(3, 1);
    plat::headless::setMouse(static_cast<int>(tile.constX), static_cast<int>(tile.constY));
    run.step();
    EXPECT_EQ(run.level->over.get(), &tile);
    EXPECT_EQ(tile.ds, 1.05f);
    EXPECT_NEAR(tile.overA, 0.05f, 1e-6f);
    run.step(19);
    EXPECT_NEAR(tile.overA, 1.f, 1e-6f);
    plat::headless::setMouse(0, 0);
    run.step();
    EXPECT_EQ(run.level->over, nullptr);
    EXPECT_NEAR(tile.s, 1.f, 1e-6f);

    // Chained, empty and busy cells are never offered.
    for (const auto& [r, c] : {std::pair{1, 2}, std::pair{1, 3}}) {
        const TTile& other = run.cell(r, c);
        plat::headless::setMouse(static_cast<int>(other.constX), static_cast<int>(other.constY));
        run.step();
        EXPECT_EQ(run.level->over, nullptr) << r << ", " << c;
    }
    run.cell(2, 4).destroy(1000);
    plat::headless::setMouse(static_cast<int>(run.cell(2, 4).constX), static_cast<int>(run.cell(2, 4).constY));
    run.step();
    EXPECT_EQ(run.level->over, nullptr);
}

TEST_F(BoardTest, SelectedTileWobblesAtFullScale)
{
    BoardRun run(3);
    ASSERT_TRUE(run.load(board(plainBoard)));
    run.click(2, 2);
    run.step(2); // selected in the first frame, flagged by the next cell pass
    const TTile& tile = run.cell(2, 2);
    ASSERT_EQ(tile._isClicked, 1);
    float lowest = 1.f, highest = 0.f;
    int turns = 0;
    float last = tile.dmove;
    for (int n = 0; n < 134; ++n) {
        run.step();
        lowest = std::min(lowest, tile.move);
        highest = std::max(highest, tile.move);
        if (tile.dmove != last)
            ++turns;
        last = tile.dmove;
        EXPECT_EQ(tile.s, 1.f);
    }
    EXPECT_EQ(lowest, 0.f);
    EXPECT_EQ(highest, 1.f);
    EXPECT_EQ(turns, 4); // about 33 frames from end to end
    EXPECT_LE(std::abs(tile.wobbleAngle()), 30.f);
}

TEST_F(BoardTest, AnimatedTileNeverShowsAFramePastItsLast)
{
    BoardRun run(1);
    ASSERT_TRUE(run.load(board({u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 101 4 5 #", u"# 1 2 3 1 3 #"})));
    const TTile& bonus = run.cell(2, 3);
    for (int n = 0; n < 200; ++n) {
        run.step();
        EXPECT_LT(static_cast<int>(bonus.frame), bonus.td->maxFrames);
    }
    EXPECT_EQ(run.cell(1, 1).frame, 0.f); // still tile kinds stay on frame 0
}

TEST_F(BoardTest, PlateGlowRisesAndFallsOnce)
{
    BoardRun run(1);
    ASSERT_TRUE(run.load(board(plainBoard)));
    TTile& plate = run.cell(5, 1); // the strip's plate
    plate._rozjasnienie = 1;
    plate.drozA = 0.5f;
    plate.rozA = 0.f;
    float peak = 0.f;
    int frames = 0;
    while (plate._rozjasnienie == 1 && frames < 200) {
        run.step();
        peak = std::max(peak, plate.rozA);
        ++frames;
    }
    EXPECT_EQ(peak, 0.5f);
    EXPECT_EQ(plate.rozA, 0.f);
    EXPECT_NEAR(frames, 100, 2);
}

} // namespace
} // namespace boardtest
