// The match rule on resting boards: the walk order of a run list (the cell,
// then below-1, above-1, below-2, ...; vertical before horizontal, a crossing
// twice), the settling and bonus tests, the hint reset, and the erase's sound
// and tutorial events.
#include "match3/board_test_support.h"

#include "match3/main_game.h"
#include "match3/tile_match.h"

namespace boardtest {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// Flattens a run into (row, column) pairs in list order and keeps repeats, so comparing two
// results checks the walk order and the doubled crossing cell, not just which cells matched.
Cells cellsOf(const TileRun& run)
{
    Cells out;
    for (const TTile* cell : run)
        out.emplace_back(static_cast<int>(cell->r), static_cast<int>(cell->c));
    return out;
}

struct MatchCase {
    const char* name;
    std::vector<String> play;
    int r, c;
    Cells expected;
    bool hintReset; // the test got past the settling and bonus tests
};

TEST_F(BoardTest, RunListsKeepTheWalkOrder)
{
    // The horizontal walk takes the right side first: from (3, 3) a row of five gives right-1,
    // left-1, right-2, left-2. The L at (3, 1) gives six entries for five cells, because each
    // direction starts again from the corner.
    const MatchCase cases[] = {
        {"column of three from the middle",
         {u"# # # # # # #", u"# 2 1 3 4 5 #", u"# 3 1 4 5 2 #", u"# 4 1 5 2 3 #"},
         2, 2, {{2, 2}, {3, 2}, {1, 2}}, true},
        {"row of five from the middle",
         {u"# # # # # # #", u"# 2 3 4 5 2 #", u"# 3 4 5 2 3 #", u"# 1 1 1 1 1 #"},
         3, 3, {{3, 3}, {3, 4}, {3, 2}, {3, 5}, {3, 1}}, true},
        {"L from its corner: the corner twice",
         {u"# # # # # # #", u"# 1 3 4 5 2 #", u"# 1 4 5 2 3 #", u"# 1 1 1 2 3 #"},
         3, 1, {{3, 1}, {2, 1}, {1, 1}, {3, 1}, {3, 2}, {3, 3}}, true},
        {"cross from its centre",
         {u"# # # # # # #", u"# 2 1 4 5 2 #", u"# 1 1 1 2 3 #", u"# 3 1 5 2 3 #"},
         2, 2, {{2, 2}, {3, 2}, {1, 2}, {2, 2}, {2, 3}, {2, 1}}, true},
        {"two plus two is no run",
         {u"# # # # # # #", u"# 2 1 4 5 2 #", u"# 3 1 1 2 3 #", u"# 4 2 5 2 3 #"},
         2, 2, {}, true},
        {"a tile that can still fall is not matched yet",
         {u"# # # # # # #", u"# 2 1 1 1 2 #", u"# 3 4 . 2 3 #", u"# 4 2 5 2 3 #"},
         1, 3, {}, false},
        {"a bonus never starts a run",
         {u"# # # # # # #", u"# 2 3 4 5 2 #", u"# 3 4 5 2 3 #", u"# 101 101 101 5 4 #"},
         3, 2, {}, false},
        {"a plain tile beside a bonus leaves it out",
         {u"# # # # # # #", u"# 2 3 4 5 2 #", u"# 3 4 5 2 3 #", u"# 101 1 1 1 4 #"},
         3, 2, {{3, 2}, {3, 3}, {3, 4}}, true},
        {"a chained tile is part of a run found from its neighbour",
         {u"# # # # # # #", u"# 2 3 4 5 2 #", u"# 3 4 5 2 3 #", u"# c1 1 1 2 4 #"},
         3, 2, {{3, 2}, {3, 3}, {3, 1}}, true},
    };
    for (const MatchCase& m : cases) {
        SCOPED_TRACE(m.name);
        BoardRun run(1);
        ASSERT_TRUE(run.load(board(m.play)));
        TTileMatch& hint = *mainGame->tileMatch;
        // A non-null pointer is planted so that its clearing can be seen. An empty result alone
        // would not tell the cases apart: "two plus two" passes the early tests and clears it,
        // while the tile above a gap leaves it set.
        hint.tile1 = run.level->cellPtr(1, 1);
        hint.start = 1;
        EXPECT_EQ(cellsOf(run.level->checkMatch(run.cell(m.r, m.c))), m.expected);
        EXPECT_EQ(hint.tile1 == nullptr, m.hintReset);
    }
}

TEST_F(BoardTest, SimpleMatchSkipsTheSettlingTestButNotChainsOrBonuses)
{
    BoardRun run(1);
    // The three 1s lie over the gap at (2, 3), the layout for which checkMatch returns nothing
    // from (1, 3) in the table above.
    ASSERT_TRUE(run.load(board({u"# # # # # # #", u"# 2 1 1 1 2 #", u"# 3 4 . 2 3 #", u"# c4 4 4 101 3 #"})));
    EXPECT_EQ(cellsOf(run.level->checkSimpleMatch(run.cell(1, 3))), (Cells{{1, 3}, {1, 4}, {1, 2}}));
    // The chained 4 cannot start a run, yet the next check finds it as the last entry when the
    // walk starts from its free neighbour.
    EXPECT_TRUE(run.level->checkSimpleMatch(run.cell(3, 1)).empty());
    EXPECT_EQ(cellsOf(run.level->checkSimpleMatch(run.cell(3, 2))), (Cells{{3, 2}, {3, 3}, {3, 1}}));
    EXPECT_TRUE(run.level->checkSimpleMatch(run.cell(3, 4)).empty());
    EXPECT_TRUE(run.level->checkSimpleMatch(run.cell(2, 3)).empty());
}

// The erase's sound goes by the number of entries; the tutorial's events by
// what the run touched, and EVENT_MATCH on every call.
TEST_F(BoardTest, EraseSoundsAndEvents)
{
    struct Case {
        Cells run;
        String sound; // "" for none
        int specTile, chain;
    };
    // The five-entry run is the one that reaches the plate at (1, 5), and the last one holds the
    // chained tile at (3, 1). That last list names (2, 1) twice, so its sound is chosen for six
    // entries, not five cells.
    const Case cases[] = {
        {{}, u"", 0, 0},
        {{{1, 1}, {1, 2}, {1, 3}}, u"particle?", 0, 0},
        {{{1, 1}, {1, 2}, {1, 3}, {1, 4}}, u"particle4", 0, 0},
        {{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}, u"particle5", 1, 0},
        {{{2, 1}, {2, 2}, {2, 3}, {2, 1}, {1, 1}, {3, 1}}, u"particle?", 0, 1},
    };
    for (const Case& e : cases) {
        BoardRun run(1);
        ASSERT_TRUE(run.load(board({u"# # # # # # #", u"# 1 1 1 1 p1 #", u"# 2 2 2 3 4 #", u"# c2 3 4 5 1 #"})));
        // The list is filled by hand instead of by checkMatch, so eraseTiles gets exactly these
        // entries, including the empty list and the repeated cell.
        TileRun list;
        for (const auto& [r, c] : e.run)
            list.push_back(&run.cell(r, c));
        // Zeroed just before the call, so the values read below come from eraseTiles alone and not
        // from loading the board.
        mainGame->EVENT_MATCH = mainGame->EVENT_SPEC_TILE_MATCH = mainGame->EVENT_CHAIN_MATCH = 0;
        run.level->eraseTiles(list);
        SCOPED_TRACE(e.run.size());
        if (e.sound.empty())
            EXPECT_TRUE(run.sounds.empty());
        else
            expectSounds(run.sounds, {e.sound});
        EXPECT_EQ(mainGame->EVENT_MATCH, 1);
        EXPECT_EQ(mainGame->EVENT_SPEC_TILE_MATCH, e.specTile);
        EXPECT_EQ(mainGame->EVENT_CHAIN_MATCH, e.chain);
        // No frame is stepped after the erase: the state changes inside the call, for the chained
        // and the repeated cell too.
        for (const auto& [r, c] : e.run) {
            EXPECT_EQ(run.cell(r, c).state, u"DESTROY");
            EXPECT_EQ(run.cell(r, c).destroyType, 0);
        }
    }
}

} // namespace
} // namespace boardtest
