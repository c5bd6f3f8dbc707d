// The move search on fixture boards, the hint it offers, and the reshuffle of
// a board without moves with the erase of the runs it leaves.
#include "quest_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using namespace quest_test;
using Move = TLevel::TFoundMove;

// The search gives no list at all while the board is not at rest, and an empty list when it rests
// without a move. Only the first fails here; the test then goes on with an empty list.
std::vector<Move> movesOf(TLevel& level)
{
    const auto found = level.findMoves();
    EXPECT_TRUE(found.has_value());
    return found.value_or(std::vector<Move>{});
}

// Tile kinds of the board as they will stand once every running exchange has ended.
std::map<int, int> futureKinds(const TLevel& level)
{
    std::map<int, int> count;
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.cols; ++c) {
            const TTile* cell = level.at(r, c);
            // An exchange in progress keeps the old kind in td until it ends, so a CHANGE2 cell
            // counts by changingTo. Comparing the count before and after a shuffle thus shows a
            // copied or lost tile at once.
            const TileDataPtr kind = cell->state == u"CHANGE2" ? cell->changingTo : cell->td;
            if (kind)
                ++count[kind->id];
        }
    return count;
}

int cellsIn(const TLevel& level, const String& state)
{
    int n = 0;
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.cols; ++c)
            n += level.at(r, c)->state == state ? 1 : 0;
    return n;
}

// Exchanging the 1 at 1, 1 with the 2 at 1, 2 puts a third 1 on top of column 2, above those at 2,
// 2 and 3, 2. Places are row, col from 0 with the # border counted.
const BoardText onlyRight{{"#####", "#123#", "#415#", "#612#", "#####"}};
// Exchanging the 1 at 1, 1 with the 2 below it turns row 2 into 1 1 1.
const BoardText onlyDown{{"#####", "#146#", "#211#", "#352#", "#####"}};
// No kind occurs more than twice, so no exchange, and no reshuffle either, can line up three.
const BoardText noMove{{"#####", "#143#", "#314#", "#625#", "#####"}};

TEST(LevelSearch, FindsTheOnlyMoveRightOrDown)
{
    QuestWorld world;
    LevelPtr board = makeBoard(onlyRight);
    // A move reads row, col, w: w 1 exchanges with the cell to the right, w 0 with the cell below.
    EXPECT_EQ(movesOf(*board), (std::vector<Move>{{1, 1, 1}}));
    board->_updateTilesMatches();
    EXPECT_EQ(board->shuffle, 0);
    const auto& hint = mainGame->tileMatch;
    EXPECT_EQ(hint->tile1, board->cellPtr(1, 1));
    EXPECT_EQ(hint->tile2, board->cellPtr(1, 2));
    EXPECT_EQ(hint->kier, u"PRAWO");

    board = makeBoard(onlyDown);
    // makeBoard replaces mainGame->level but not tileMatch, so the reference stays good across the
    // two boards and the old hint has to be cleared by hand.
    hint->resetFull();
    EXPECT_EQ(movesOf(*board), (std::vector<Move>{{1, 1, 0}}));
    board->_updateTilesMatches();
    EXPECT_EQ(hint->tile2, board->cellPtr(2, 1));
    EXPECT_EQ(hint->kier, u"DOL");
}

TEST(LevelSearch, SearchLeavesTheBoardAsItWasAndOffersOneOfItsMoves)
{
    QuestWorld world;
    LevelPtr board = makeBoard({{"#######", "#12312#", "#31231#", "#12312#", "#######"}});
    const auto before = tileGrid(*board);
    const auto moves = movesOf(*board);
    // The middle row is shifted against its neighbours, so each exchange in it completes a column:
    // at 2, 1 the 3 and the 1 change places and column 1 becomes 1 1 1.
    EXPECT_EQ(moves, (std::vector<Move>{{2, 1, 1}, {2, 2, 1}, {2, 3, 1}, {2, 4, 1}}));
    EXPECT_EQ(tileGrid(*board), before);
    // With four moves to choose from, the offer may vary with the seed; each one has only to be in
    // the list.
    for (int seed = 1; seed <= 8; ++seed) {
        plat::seedRnd(seed);
        mainGame->tileMatch->resetFull();
        board->_updateTilesMatches();
        const auto& hint = mainGame->tileMatch;
        ASSERT_TRUE(hint->tile1 && hint->tile2);
        const Move offered{static_cast<int>(hint->tile1->r), static_cast<int>(hint->tile1->c),
                           hint->kier == u"PRAWO" ? 1 : 0};
        EXPECT_NE(std::find(moves.begin(), moves.end(), offered), moves.end());
        EXPECT_EQ(tileGrid(*board), before);
    }
}

TEST(LevelSearch, AChainedCellGivesNoMoveAndTheBoardReshuffles)
{
    QuestWorld world;
    BoardText chained = onlyRight;
    // The chain lies on 1, 2, the far cell of the only move, so the exchange is barred by its
    // target and not by the tile that starts it.
    chained.chains = {"00000", "00100", "00000", "00000", "00000"};
    LevelPtr board = makeBoard(chained);
    const auto kinds = futureKinds(*board);
    EXPECT_TRUE(movesOf(*board).empty());
    board->_updateTilesMatches();
    EXPECT_EQ(board->shuffle, 1);
    EXPECT_GT(cellsIn(*board, u"CHANGE2"), 0);
    EXPECT_EQ(futureKinds(*board), kinds);
    EXPECT_EQ(mainGame->tileMatch->start, 1); // the hint's wait restarts
    EXPECT_EQ(mainGame->textParticles->size(), 1u); // the no-match banner
}

// The board rests only when no flight runs, no cell grows or shrinks and every
// cell is idle; otherwise neither a hint nor a reshuffle comes.
TEST(LevelSearch, NothingHappensUnlessTheBoardIsAtRest)
{
    const struct {
        const char* name;
        void (*disturb)(TLevel&);
    } cases[] = {
        {"won", [](TLevel& l) { l.win = 1; }},
        {"drawing", [](TLevel& l) { l.drawing = 1; }},
        {"flight", [](TLevel&) { flyingTiles.push_back(std::make_shared<TFlyingTile>()); }},
        {"scaling", [](TLevel& l) { l.at(2, 2)->s = 0.5f; }},
        {"destroyed", [](TLevel& l) { l.at(3, 3)->state = u"DESTROY"; }},
        {"changing", [](TLevel& l) { l.at(1, 1)->state = u"CHANGE"; }},
        {"rising", [](TLevel& l) { l.at(3, 1)->state = u"RISING"; }},
        {"firing", [](TLevel& l) { l.at(1, 3)->state = u"CROSS-FIRE"; }},
    };
    for (const auto& c : cases) {
        QuestWorld world;
        // The first board would otherwise bring a hint and the second a reshuffle, so each
        // disturbance is shown to hold back both.
        for (const BoardText& text : {onlyRight, noMove}) {
            LevelPtr board = makeBoard(text);
            const auto before = tileGrid(*board);
            c.disturb(*board);
            // No list, as opposed to an empty one, which would mean a board without moves and call
            // for a reshuffle.
            EXPECT_FALSE(board->findMoves().has_value()) << c.name;
            board->_updateTilesMatches();
            EXPECT_EQ(board->shuffle, 0) << c.name;
            EXPECT_EQ(cellsIn(*board, u"CHANGE2"), 0) << c.name;
            EXPECT_FALSE(mainGame->tileMatch->tile1) << c.name;
            EXPECT_EQ(mainGame->tileMatch->start, 0) << c.name;
            EXPECT_EQ(tileGrid(*board), before) << c.name;
            flyingTiles.clear();
        }
    }
}

// Every cell takes part in at most one exchange; with nine tiles one keeps its place.
TEST(LevelShuffle, PairsExchangeTilesAndKeepTheKindsOfTheBoard)
{
    for (int seed = 1; seed <= 20; ++seed) {
        QuestWorld world;
        plat::seedRnd(seed);
        LevelPtr board = makeBoard(noMove);
        const auto kinds = futureKinds(*board);
        board->_shuffleTiles();
        EXPECT_EQ(board->shuffle, 1);
        const int changing = cellsIn(*board, u"CHANGE2");
        EXPECT_EQ(changing % 2, 0) << seed;
        EXPECT_LT(changing, 9) << seed;
        EXPECT_EQ(futureKinds(*board), kinds) << seed;
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) {
                const TTile& cell = *board->at(r, c);
                if (cell.state != u"CHANGE2")
                    continue;
                // Its partner gives it its tile and takes this one.
                int partners = 0;
                for (int r2 = 1; r2 <= 3; ++r2)
                    for (int c2 = 1; c2 <= 3; ++c2) {
                        const TTile& other = *board->at(r2, c2);
                        if (&other != &cell && other.state == u"CHANGE2" && other.td == cell.changingTo &&
                            other.changingTo == cell.td)
                            ++partners;
                    }
                // The board holds 1, 3 and 4 twice each, so two pairs may trade the same two kinds
                // and a cell can then match two others; hence at least one and not exactly one.
                EXPECT_GE(partners, 1) << seed;
            }
    }
}

TEST(LevelShuffle, TilesThatAreNotIdleKeepTheirPlace)
{
    for (int seed = 1; seed <= 10; ++seed) {
        QuestWorld world;
        plat::seedRnd(seed);
        LevelPtr board = makeBoard(noMove);
        TTile& fading = *board->at(2, 2);
        const TileDataPtr kind = fading.td;
        // With the centre fading, eight idle cells remain for pairing. If it were picked as a
        // source only, its partner would gain a copy of its kind while this cell kept its own, and
        // the count below would differ.
        fading.state = u"DESTROY";
        const auto kinds = futureKinds(*board);
        board->_shuffleTiles();
        EXPECT_EQ(fading.state, u"DESTROY");
        EXPECT_EQ(fading.td, kind);
        EXPECT_FALSE(fading.changingTo);
        EXPECT_EQ(futureKinds(*board), kinds) << seed << ": a tile was copied or lost";
    }
}

// Each call removes the tile it returns from the caller's list, which keeps a cell from being
// drawn twice; an empty list gives a null pointer.
TEST(LevelShuffle, WylosujTilesTakesEveryCellOnceThenNone)
{
    QuestWorld world;
    LevelPtr board = makeBoard(noMove);
    std::vector<TilePtr> list{board->cellPtr(1, 1), board->cellPtr(1, 2), board->cellPtr(1, 3)};
    std::vector<TilePtr> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back(board->wylosujTiles(list));
    EXPECT_TRUE(list.empty());
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(std::unique(taken.begin(), taken.end()), taken.end());
    EXPECT_FALSE(board->wylosujTiles(list));
}

TEST(LevelShuffle, RunsLeftByTheReshuffleAreErasedOnceItEnds)
{
    QuestWorld world;
    LevelPtr board = makeBoard({{"#####", "#111#", "#234#", "#####"}});
    board->shuffle = 1;
    // The cell exchanges with itself, which keeps the reshuffle running without altering the
    // board; the run 1 1 1 above must wait for it.
    board->at(2, 3)->state = u"CHANGE2";
    board->at(2, 3)->changingTo = board->at(2, 3)->td;
    board->_updateShuffle();
    EXPECT_EQ(board->shuffle, 1);
    EXPECT_EQ(cellsIn(*board, u"DESTROY"), 0);

    world.step(*board, 120); // CHANGE2 lasts 110 frame units
    EXPECT_EQ(board->shuffle, 0);
    EXPECT_EQ(mainGame->tileMatch->start, 1);
    // The board has no generators and the gap is in the top row, so the erased cells stay empty.
    world.step(*board, 30);
    EXPECT_EQ(tileGrid(*board), (std::vector<std::string>{"#####", "#...#", "#234#", "#####"}));
}

// A run is found again from each of its members; it must pay out only once.
TEST(LevelShuffle, EachCellOfARunIsErasedOnce)
{
    // A fixture tile is worth 1 point, so three cells on plain backs pay 3; paying the run again
    // from each member would make 9. On plates of back 2 the same run pays 3 stars and no points.
    const struct {
        const char* backs;
        int points, stars;
    } cases[] = {{"01110", 3, 0}, {"02220", 0, 3}};
    for (const auto& c : cases) {
        QuestWorld world;
        LevelPtr board =
            makeBoard({{"#####", "#111#", "#234#", "#####"}, {"00000", c.backs, "01110", "00000"}});
        board->_matchAll();
        EXPECT_EQ(cellsIn(*board, u"DESTROY"), 3);
        EXPECT_EQ(mainGame->punktyZebrane, c.points) << c.backs;
        EXPECT_EQ(mainGame->gwiazdkiZebrane, c.stars) << c.backs;
        EXPECT_EQ(mainGame->EVENT_MATCH, 1);
        EXPECT_EQ(mainGame->tileMatch->start, 1);
    }
}

} // namespace
