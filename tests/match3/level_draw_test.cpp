// Board drawing and show effects: frame pieces and icicles on small fixture
// grids, the layer order, the intro and outro timings, the idle blink, the
// plate glow and the win test.
#include "match3/level_show.h"

#include "quest_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

using namespace quest_test;
using DrawCall = plat::headless::DrawCall;

// A frame piece or icicle as drawn: its table slot and the cell it hangs at.
struct Hung {
    int piece;
    int row, col;
    auto operator<=>(const Hung&) const = default;
};

int slotOf(const plat::TImage* image, const auto& table)
{
    for (std::size_t n = 0; n < table.size(); ++n)
        if (table[n] && table[n]->img.get() == image)
            return static_cast<int>(n);
    return -1;
}

// The frame pieces (or, with icicles, the icicle pieces) of the last draws,
// each mapped back to the cell whose integer centre it was drawn at.
std::vector<Hung> hungPieces(const TLevel& level, bool icicles = false)
{
    std::vector<Hung> out;
    for (const DrawCall& call : plat::headless::drawLog()) {
        const int piece = icicles ? slotOf(call.image, sople) : slotOf(call.image, ramkiTable);
        if (call.kind != DrawCall::ImageDraw || piece < 0)
            continue;
        for (int r = 0; r < level.rows; ++r)
            for (int c = 0; c < level.cols; ++c) {
                const TTile* cell = level.at(r, c);
                const float cx = icicles ? cell->x : cell->constX;
                const float cy = icicles ? cell->y : cell->constY;
                if (call.x == static_cast<float>(static_cast<int>(cx)) &&
                    call.y == static_cast<float>(static_cast<int>(cy)))
                    out.push_back({piece, r, c});
            }
    }
    return out;
}

std::vector<Hung> outside(TLevel& level, int r, int c, bool icicles = false)
{
    plat::headless::clearDrawLog();
    level._drawTileBorder_outside(r, c);
    return hungPieces(level, icicles);
}

std::vector<Hung> inside(TLevel& level, int r, int c)
{
    plat::headless::clearDrawLog();
    level._drawTileBorder_inside(r, c);
    return hungPieces(level);
}

// Cells (1,1), (1,2) and (2,1) available; the hole at (2,2) makes a concave corner.
const BoardText elbow{{"####", "#11#", "#1##", "####"}};

TEST(BoardFrame, PiecesOfAnElbowShapedBoard)
{
    QuestWorld world;
    LevelPtr board = makeBoard(elbow);
    EXPECT_EQ(outside(*board, 1, 1), (std::vector<Hung>{{0, 1, 0}, {1, 0, 1}, {4, 0, 0}}));
    EXPECT_EQ(outside(*board, 1, 2), (std::vector<Hung>{{1, 0, 2}, {2, 1, 3}, {3, 2, 2}, {5, 0, 3}, {6, 2, 3}}));
    EXPECT_EQ(outside(*board, 2, 1), (std::vector<Hung>{{0, 2, 0}, {2, 2, 2}, {3, 3, 1}, {6, 3, 2}, {7, 3, 0}}));
    EXPECT_EQ(inside(*board, 1, 1), (std::vector<Hung>{{10, 2, 2}}));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            if (board->at(r, c)->available)
                continue;
            EXPECT_TRUE(outside(*board, r, c).empty()) << r << "," << c;
            EXPECT_TRUE(inside(*board, r, c).empty()) << r << "," << c;
        }
}

// The inner corners look only at the three cells around the corner.
TEST(BoardFrame, InnerCornersDoNotTestTheCellItself)
{
    QuestWorld world;
    // (2,2) is a hole with the cells left of it and above it available and (1,1) free.
    LevelPtr board = makeBoard({{"#####", "##11#", "#1#1#", "#111#", "#####"}});
    EXPECT_EQ(inside(*board, 2, 2), (std::vector<Hung>{{8, 1, 1}}));
    EXPECT_EQ(board->___drawBorder_LEFT_UP_INSIDE(2, 2), 1);
    EXPECT_EQ(board->___drawBorder_LEFT_UP(2, 2), 0);
}

TEST(BoardFrame, OuterPiecesAreAllDrawnBeforeTheInnerCorners)
{
    QuestWorld world;
    LevelPtr board = makeBoard({{"######", "#1111#", "#1##1#", "#1111#", "######"}});
    plat::headless::clearDrawLog();
    board->_drawTilesBack();
    const auto pieces = hungPieces(*board);
    const auto firstInner =
        std::find_if(pieces.begin(), pieces.end(), [](const Hung& h) { return h.piece >= 8; });
    ASSERT_NE(firstInner, pieces.end());
    EXPECT_TRUE(std::all_of(firstInner, pieces.end(), [](const Hung& h) { return h.piece >= 8; }));
    // The four corners of the hole in the middle, two in each of its cells.
    EXPECT_EQ(std::vector<Hung>(firstInner, pieces.end()),
              (std::vector<Hung>{{10, 2, 2}, {11, 2, 3}, {9, 2, 2}, {8, 2, 3}}));
}

// A hole inside the board reads as a gap: its rim is faint and no icicles
// hang into it, while the board's own outline keeps its full frame.
TEST(BoardFrame, AHoleInsideTheBoardHasAFaintRimAndNoIcicles)
{
    QuestWorld world;
    LevelPtr board = makeBoard({{"######", "#1111#", "#1##1#", "#1111#", "######"}});
    for (int r = 0; r < board->rows; ++r)
        for (int c = 0; c < board->cols; ++c)
            board->at(r, c)->backAlpha = 1.f;
    plat::headless::clearDrawLog();
    board->_drawTilesBack();
    std::set<std::pair<float, bool>> alphas; // (alpha, hung in the hole)
    for (const DrawCall& call : plat::headless::drawLog()) {
        if (call.kind != DrawCall::ImageDraw || slotOf(call.image, ramkiTable) < 0)
            continue;
        bool inHole = false;
        for (const int c : {2, 3}) {
            const TTile* hole = board->at(2, c);
            inHole = inHole || (call.x == static_cast<float>(static_cast<int>(hole->constX)) &&
                                call.y == static_cast<float>(static_cast<int>(hole->constY)));
        }
        alphas.insert({call.alpha, inHole});
    }
    EXPECT_EQ(alphas, (std::set<std::pair<float, bool>>{{1.f, false}, {0.35f, true}}));
    // Column 3's cell above the hole is the middle of a run of the top row: no icicle now.
    EXPECT_EQ(board->sopelType(1, 3), 5);
    EXPECT_TRUE(outside(*board, 1, 3, true).empty());
    EXPECT_FALSE(outside(*board, 3, 3, true).empty()); // the board's bottom edge keeps its icicles
}

TEST(BoardFrame, HiddenCellsDrawNoBackAndNoFrame)
{
    QuestWorld world;
    LevelPtr board = makeBoard(elbow);
    board->hideMe();
    plat::headless::clearDrawLog();
    board->_drawTilesBack();
    board->_drawTilesBlink();
    EXPECT_TRUE(plat::headless::drawLog().empty());
}

TEST(BoardIcicles, TypeByTheEndsOfTheBottomEdge)
{
    QuestWorld world;
    LevelPtr board = makeBoard({{"#######", "#11111#", "#######"}});
    const int types[] = {1, 0, 5, 0, 3};
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(board->sopelType(1, c), types[c - 1]) << c;
    EXPECT_EQ(board->sopelType(1, 0), 2); // even column, board to the right
    // Piece 2 under column 1, piece 0 under column 3, piece 5 under column 5.
    std::vector<Hung> icicles;
    for (int c = 1; c <= 5; ++c)
        for (const Hung& h : outside(*board, 1, c, true))
            icicles.push_back(h);
    EXPECT_EQ(icicles, (std::vector<Hung>{{2, 1, 1}, {0, 1, 3}, {5, 1, 5}}));

    LevelPtr even = makeBoard({{"######", "##11##", "######"}});
    EXPECT_EQ(even->sopelType(1, 2), 2);
    EXPECT_EQ(even->sopelType(1, 3), 3);
    LevelPtr evenRight = makeBoard({{"######", "#11###", "######"}});
    EXPECT_EQ(evenRight->sopelType(1, 2), 4);

    LevelPtr single = makeBoard({{"###", "#1#", "###"}});
    EXPECT_EQ(single->sopelType(1, 1), 0);
    EXPECT_TRUE(outside(*single, 1, 1, true).empty());
    // The elbow's lower right edge: (1, 2) has the board only to its left.
    LevelPtr board2 = makeBoard(elbow);
    EXPECT_EQ(outside(*board2, 1, 2, true), (std::vector<Hung>{{6, 1, 2}}));
}

TEST(BoardDraw, LayersComeInOrderAndAMissingBackgroundDrawsNothing)
{
    QuestWorld world;
    LevelPtr board = makeBoard({{"#####", "#12.#", "#####"}});
    const plat::Image picture = plat::createImage(800, 600);
    backgroundsCatalog.front()->img = picture;
    const TilePtr from = board->cellPtr(1, 2);
    ASSERT_TRUE(createFlyingTile(from, board->cellPtr(1, 3), 0, 0));
    plat::headless::clearDrawLog();
    board->draw();
    std::vector<const plat::TImage*> order;
    for (const DrawCall& call : plat::headless::drawLog())
        order.push_back(call.image);
    const plat::TImage* back = tileBacksCatalog[1]->img[2].get();
    const plat::TImage* tile1 = tilesCatalog[0]->img[2].get();
    const plat::TImage* tile2 = tilesCatalog[1]->img[2].get();
    const auto pos = [&](const plat::TImage* img) { return std::find(order.begin(), order.end(), img) - order.begin(); };
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), picture.get());
    EXPECT_LT(pos(back), pos(ramkiTable[0]->img.get()));
    EXPECT_LT(pos(ramkiTable[0]->img.get()), pos(tile1));
    EXPECT_EQ(order.back(), tile2); // the flight comes last
    EXPECT_FLOAT_EQ(plat::getRotation(), 0.f);

    board->backGround = nullptr;
    plat::headless::clearDrawLog();
    board->draw();
    for (const DrawCall& call : plat::headless::drawLog())
        EXPECT_NE(call.image, picture.get());
}

TEST(BoardIntro, DelaysByPattern)
{
    const struct {
        int pattern, row, col, delay;
    } cases[] = {
        {1, 0, 0, 50},   {1, 3, 5, 200},  {2, 0, 0, 7},    {2, 2, 3, 84},   {3, 9, 0, -50},
        {3, 8, 4, 0},    {3, 0, 2, 400},  {4, 5, 0, 50},   {4, 1, 6, 350},  {5, 0, 11, -50},
        {5, 0, 10, 0},   {5, 3, 0, 500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(introDelay(c.pattern, c.row, c.col, 10, 12), c.delay)
            << c.pattern << " " << c.row << "," << c.col;
    EXPECT_EQ(outroDelay(2, 4, 7), 200);
    EXPECT_EQ(outroDelay(3, 4, 7), 350);
}

TEST(BoardIntro, EveryCellAppearsByOnePatternAndOneAnimation)
{
    for (int seed = 1; seed <= 12; ++seed) {
        QuestWorld world;
        plat::seedRnd(seed);
        LevelPtr board = makeBoard({{"######", "#1234#", "#2341#", "#3412#", "######"}});
        board->hideMe();
        const int now = plat::millisecs();
        board->_startDrawing();
        std::set<int> patterns{1, 2, 3, 4, 5};
        std::set<float> scales;
        for (int r = 0; r < board->rows; ++r)
            for (int c = 0; c < board->cols; ++c) {
                const TTile& cell = *board->at(r, c);
                EXPECT_EQ(cell.hide, 0);
                EXPECT_EQ(cell.state, u"DRAW");
                scales.insert(cell.s);
                std::erase_if(patterns, [&](int p) {
                    return cell.drawingTime - now != introDelay(p, r, c, board->rows, board->cols);
                });
            }
        EXPECT_EQ(patterns.size(), 1u) << seed; // patterns 3 and 5 differ on this board
        EXPECT_EQ(scales.size(), 1u) << seed;
    }
}

TEST(BoardIntro, CellsComeInAfterTheirDelayAndTheBoardRestsAfterwards)
{
    QuestWorld world;
    plat::seedRnd(3);
    LevelPtr board = makeBoard({{"######", "#1213#", "#2341#", "#3412#", "######"},
                                {"000000", "012110", "011110", "011110", "000000"}});
    board->hideMe();
    board->_startDrawing();
    int last = 0;
    for (int r = 0; r < board->rows; ++r)
        for (int c = 0; c < board->cols; ++c)
            last = std::max(last, board->at(r, c)->drawingTime - plat::millisecs());
    world.step(*board);
    EXPECT_EQ(board->drawing, 1);
    EXPECT_FALSE(board->findMoves().has_value());
    // The last delay, then 50 frame units of fade-in.
    world.step(*board, last * 60 / 1000 + 55);
    EXPECT_EQ(board->drawing, 0);
    for (int r = 0; r < board->rows; ++r)
        for (int c = 0; c < board->cols; ++c) {
            EXPECT_TRUE(board->at(r, c)->isIdle());
            EXPECT_FLOAT_EQ(board->at(r, c)->alpha, 1.f);
        }
    EXPECT_TRUE(board->findMoves().has_value());
}

// Every tile in mid-air lands before the cells go away.
TEST(BoardOutro, LandsEveryFlightThenFadesTheCellsOut)
{
    QuestWorld world;
    // The plate keeps the level from being won, which would drop the flights.
    LevelPtr board = makeBoard({{"######", "#12.5#", "#.34.#", "######"}, {"000000", "011120", "011110", "000000"}});
    world.step(*board, 3); // (1,1) and (1,4) start falling
    ASSERT_FALSE(flyingTiles.empty());
    ASSERT_TRUE(createSwapPair(board->cellPtr(2, 2), board->cellPtr(2, 3)));
    world.step(*board, 2);
    const int now = plat::millisecs();
    board->_startDrawingBack();
    EXPECT_TRUE(flyingTiles.empty());
    EXPECT_EQ(tileGrid(*board), (std::vector<std::string>{"######", "#.2..#", "#1345#", "######"}));
    bool byRow = true, byCol = true;
    for (int r = 0; r < board->rows; ++r)
        for (int c = 0; c < board->cols; ++c) {
            const TTile& cell = *board->at(r, c);
            EXPECT_EQ(cell.state, u"DRAW-BACK");
            EXPECT_FALSE(cell.hasFlight());
            byRow = byRow && cell.drawingTime - now == outroDelay(2, r, c);
            byCol = byCol && cell.drawingTime - now == outroDelay(3, r, c);
        }
    EXPECT_TRUE(byRow || byCol);
    // The last cell starts after at most 250 ms and fades for 50 frame units.
    world.step(*board, 15 + 51);
    for (int r = 0; r < board->rows; ++r)
        for (int c = 0; c < board->cols; ++c)
            EXPECT_EQ(board->at(r, c)->state, u"DRAW-BACK-END") << r << "," << c;
    EXPECT_EQ(board->drawing, 1);
}

TEST(BoardWin, NoPlateAndNoFadingCellWinsTheLevel)
{
    QuestWorld world;
    LevelPtr plain = makeBoard({{"#####", "#123#", "#####"}});
    world.step(*plain);
    EXPECT_EQ(plain->win, 1); // no plate: won in the first frame

    LevelPtr plated = makeBoard({{"#####", "#123#", "#####"}, {"00000", "01210", "00000"}});
    world.step(*plated, 5);
    EXPECT_EQ(plated->win, 0);
}

// A golden plate needs two matches, and a cell still fading holds the win back.
TEST(BoardWin, GoldenPlateNeedsTwoMatches)
{
    QuestWorld world;
    LevelPtr board = makeBoard({{"#####", "#111#", "#234#", "#####"}, {"00000", "01310", "01110", "00000"}});
    TTile& gold = *board->at(1, 2);
    const auto matchRow = [&] {
        for (int c = 1; c <= 3; ++c)
            board->at(1, c)->td = tilesCatalog[0];
        TTile* run[] = {board->at(1, 1), board->at(1, 2), board->at(1, 3)};
        board->eraseTiles(TileRun(std::begin(run), std::end(run)));
    };
    // The row below has no move, so the board reshuffles in between; the win
    // test is read directly, as the reduced update of a reshuffle skips it.
    matchRow();
    world.step(*board, 25);
    board->_updateTilesWin();
    EXPECT_EQ(gold.backId(), 2);
    EXPECT_EQ(board->win, 0);

    matchRow();
    world.step(*board);
    board->_updateTilesWin();
    EXPECT_EQ(gold.backId(), 1); // stepped down at once ...
    EXPECT_EQ(gold.state, u"DESTROY");
    EXPECT_EQ(board->win, 0); // ... but still fading
    world.step(*board, 25);
    board->_updateTilesWin();
    EXPECT_TRUE(gold.isIdle());
    EXPECT_EQ(board->win, 1);
}

TEST(BoardBlink, OneInnerCellBlinksForHalfASecondEveryTwoToThreeSeconds)
{
    QuestWorld world;
    LevelPtr board = makeBoard({{"######", "#1234#", "#2341#", "#3412#", "######"}});
    board->blinkTime = plat::millisecs();
    std::vector<int> starts, lengths;
    TTile* blinking = nullptr;
    for (int n = 0; n < 60 * 10; ++n) {
        world.step(*board);
        TTile* now = nullptr;
        int lit = 0;
        for (int r = 0; r < board->rows; ++r)
            for (int c = 0; c < board->cols; ++c)
                if (board->at(r, c)->_blink) {
                    now = board->at(r, c);
                    ++lit;
                }
        EXPECT_LE(lit, 1);
        if (now && now != blinking) {
            starts.push_back(n);
            lengths.push_back(0);
            EXPECT_GE(now->r, 1.f);
            EXPECT_LE(now->r, 3.f);
            EXPECT_GE(now->c, 1.f);
            EXPECT_LE(now->c, 4.f);
        }
        if (now)
            ++lengths.back();
        blinking = now;
    }
    ASSERT_GE(starts.size(), 3u);
    for (std::size_t k = 1; k < starts.size(); ++k) {
        EXPECT_GE(starts[k] - starts[k - 1], 2000 * 60 / 1000 - 1);
        EXPECT_LE(starts[k] - starts[k - 1], 3000 * 60 / 1000 + 32);
    }
    for (std::size_t k = 0; k + 1 < lengths.size(); ++k)
        EXPECT_NEAR(lengths[k], 30, 1); // 6 frames at 0.2 per frame unit
}

TEST(BoardBlink, ABoardWithoutInnerCellsPicksNone)
{
    QuestWorld world;
    const auto empty = std::make_shared<TLevel>();
    empty->blinkTime = 0;
    world.step(*empty, 3);
    EXPECT_FALSE(empty->startTile);
    LevelPtr narrow = makeBoard({{"##", "##"}});
    narrow->_startBlink();
    EXPECT_FALSE(narrow->startTile);
    EXPECT_EQ(narrow->_blink, 0);
}

TEST(BoardGlow, PlatesGlowEverySixSecondsUnlessTheLongGlowIsOn)
{
    QuestWorld world;
    // A board with a move and no run: it rests without reshuffling.
    LevelPtr board = makeBoard({{"#######", "#11211#", "#######"}, {"0000000", "0123110", "0000000"}});
    board->_resetRozjasnienie();
    world.step(*board, 355);
    EXPECT_EQ(board->at(1, 2)->_rozjasnienie, 0);
    world.step(*board, 6);
    EXPECT_EQ(board->at(1, 1)->_rozjasnienie, 0); // plain cell
    EXPECT_EQ(board->at(1, 2)->_rozjasnienie, 1);
    EXPECT_EQ(board->at(1, 3)->_rozjasnienie, 1);
    EXPECT_FLOAT_EQ(board->at(1, 2)->drozA, 0.5f);
    world.step(*board, 120); // rises to 0.5 and back to 0
    EXPECT_EQ(board->at(1, 2)->_rozjasnienie, 0);
    EXPECT_FLOAT_EQ(board->at(1, 2)->rozA, 0.f);

    board->_lightUpAll();
    world.step(*board, 60 * 20);
    EXPECT_FLOAT_EQ(board->at(1, 3)->rozA, 0.7f); // held, and no periodic pulse resets it
    EXPECT_FLOAT_EQ(board->at(1, 3)->drozA, 0.7f);
    board->_lightDownAll();
    EXPECT_FLOAT_EQ(board->at(1, 3)->drozA, 0.f);
    world.step(*board, 80);
    EXPECT_FLOAT_EQ(board->at(1, 3)->rozA, 0.f);
    world.step(*board, 300); // 6333 ms after the long glow went down
    EXPECT_FLOAT_EQ(board->at(1, 3)->drozA, 0.5f); // the periodic glow is back
}

} // namespace
