// Headless play on small fixture boards: a move, the cascade it starts and the
// board at rest, compared with the grid, the counters, the console lines, the
// sound ids and the particles; the per-frame invariants stay clean throughout.
#include "match3/board_test_support.h"

#include "match3/main_game.h"

#include <map>

namespace boardtest {
namespace {

struct Move {
    enum Kind { Swap, Click, Wait } kind;
    int a = 0, b = 0, c = 0, d = 0;
};

Move swapOf(int r1, int c1, int r2, int c2)
{
    return {Move::Swap, r1, c1, r2, c2};
}
Move clickOf(int r, int c)
{
    return {Move::Click, r, c};
}
Move waitOf(int frames)
{
    return {Move::Wait, frames};
}

struct Scenario {
    const char* name;
    std::vector<String> start; // the play rows; the resting strip is added
    std::vector<Move> moves;
    std::vector<String> result; // the play rows at rest
    int score;
    int stars;
    std::vector<String> lines; // console lines written while playing
    std::vector<String> sounds;
    int flights;
    std::map<int, int> particles; // image slot -> number spawned
    int banners = 0;
    std::vector<std::pair<int, int>> generators = {};
    String tiles = u"1 2 3 4 5 6";
};

void PrintTo(const Scenario& s, std::ostream* os)
{
    *os << s.name;
}

const std::vector<String> fly6 = {u"fly?", u"fly?", u"fly?", u"fly?", u"fly?", u"fly?"};

std::vector<String> concat(std::initializer_list<std::vector<String>> parts)
{
    std::vector<String> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::vector<String> repeat(const String& id, int n)
{
    return std::vector<String>(n, id);
}

const std::vector<String> swapSounds = {u"fly?", u"fly?", u"fly1"};

const Scenario scenarios[] = {
    {"run of three",
     {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 5 4 5 #", u"# 1 1 2 1 3 #"},
     {swapOf(3, 3, 3, 4)},
     {u"# # # # # # #", u"# . . . 5 4 #", u"# 4 5 4 4 5 #", u"# 5 4 5 2 3 #"},
     30, 0, {u"SPASOWANYCH : 3"},
     concat({swapSounds, {u"particle?"}, fly6}), 8, {{11, 3}}},
    {"run of four with its combo",
     {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 1 4 5 #", u"# 1 1 2 1 3 #"},
     {swapOf(2, 3, 3, 3)},
     {u"# # # # # # #", u"# . . . . 4 #", u"# 4 5 4 5 5 #", u"# 5 4 2 4 3 #"},
     40, 0, {u"SPASOWANYCH : 4"},
     concat({swapSounds, {u"bonus?", u"particle4"}, repeat(u"fly?", 8)}), 10, {{11, 4}}, 1},
    {"L crossing on a plate",
     {u"# # # # # # #", u"# 4 5 3 5 4 #", u"# 5 4 1 4 5 #", u"# 4 5 1 5 4 #", u"# 1 1 p2 1 3 #"},
     {swapOf(4, 3, 4, 4)},
     {u"# # # # # # #", u"# * * * * * #", u"# * * * * * #", u"# * * * * * #", u"# * * * * * #"},
     50, 2, {u"SPASOWANYCH : 6"},
     {}, 0, {{19, 1}, {22, 1}, {26, 1}, {30, 1}, {31, 0}, {11, 5}}, 1},
    {"failed swap flies back",
     {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 5 4 5 #", u"# 1 1 2 1 3 #"},
     {swapOf(1, 1, 1, 2)},
     {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 5 4 5 #", u"# 1 1 2 1 3 #"},
     0, 0, {u"SPASOWANYCH : 0"},
     concat({swapSounds, swapSounds}), 4, {}},
    {"cascade",
     {u"# # # # # # #", u"# 3 4 5 4 3 #", u"# 5 3 4 5 1 #", u"# 4 5 2 3 4 #", u"# 1 1 2 1 2 #"},
     {swapOf(4, 3, 4, 4)},
     {u"# # # # # # #", u"# . . . . . #", u"# 3 4 . 4 3 #", u"# 5 3 5 5 1 #", u"# 4 5 4 3 4 #"},
     45, 0, {u"SPASOWANYCH : 3"},
     concat({swapSounds, {u"particle?"}, repeat(u"fly?", 3), {u"particle?"}, repeat(u"fly?", 14)}), 19,
     {{11, 3}, {12, 3}}},
    {"slide under a hole from the upper left",
     {u"# # # # # # #", u"# 1 2 # 4 5 #", u"# 3 4 . 2 1 #", u"# 5 1 2 3 4 #"},
     {},
     {u"# # # # # # #", u"# 1 . # 4 5 #", u"# 3 4 2 2 1 #", u"# 5 1 2 3 4 #"},
     0, 0, {}, {u"fly?"}, 1, {}},
    {"slide under a hole from the upper right when the left is chained",
     {u"# # # # # # #", u"# 1 c2 # 4 5 #", u"# 3 4 . 2 1 #", u"# 5 1 2 3 4 #"},
     {},
     {u"# # # # # # #", u"# 1 c2 # . 5 #", u"# 3 4 4 2 1 #", u"# 5 1 2 3 4 #"},
     0, 0, {}, {u"fly?"}, 1, {}},
    {"a tile falls one cell per flight, then the open diagonal fills",
     {u"# # # # # # #", u"# 1 2 3 4 5 #", u"# 2 . 4 5 1 #", u"# 3 . 5 1 2 #"},
     {},
     {u"# # # # # # #", u"# . . 3 4 5 #", u"# 2 1 4 5 1 #", u"# 3 2 5 1 2 #"},
     0, 0, {}, repeat(u"fly?", 3), 3, {}},
    {"a chained tile stays; the cell under it fills from the side",
     {u"# # # # # # #", u"# 1 c2 3 4 5 #", u"# 2 . 4 5 1 #", u"# 3 4 5 1 2 #"},
     {},
     {u"# # # # # # #", u"# . c2 3 4 5 #", u"# 2 1 4 5 1 #", u"# 3 4 5 1 2 #"},
     0, 0, {}, {u"fly?"}, 1, {}},
    {"chained tile in a run",
     {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 5 4 5 #", u"# 1 pc1 2 1 3 #"},
     {swapOf(3, 3, 3, 4)},
     {u"# # # # # # #", u"# . . . 5 4 #", u"# 4 5 4 4 5 #", u"# 5 p4 5 2 3 #"},
     30, 0, {u"SPASOWANYCH : 3"},
     concat({swapSounds, {u"particle?", u"lancuch?"}, fly6}), 8, {{11, 3}, {21, 5}, {22, 0}}},
    {"two chain layers lose one",
     {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 5 4 5 #", u"# 1 pcc1 2 1 3 #"},
     {swapOf(3, 3, 3, 4)},
     {u"# # # # # # #", u"# . . . 5 4 #", u"# 4 5 4 4 5 #", u"# 5 pc4 5 2 3 #"},
     30, 0, {u"SPASOWANYCH : 3"},
     concat({swapSounds, {u"particle?", u"lancuch?"}, fly6}), 8, {{21, 5}}},
    {"plate and golden plate",
     {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 5 4 5 #", u"# p1 g1 2 1 3 #"},
     {swapOf(3, 3, 3, 4)},
     {u"# # # # # # #", u"# . . . 5 4 #", u"# 4 5 4 4 5 #", u"# 5 p4 5 2 3 #"},
     10, 2, {u"SPASOWANYCH : 3"},
     concat({swapSounds, {u"particle?", u"plates", u"plates"}, fly6}), 8,
     {{19, 2}, {11, 1}, {22, 1}, {30, 1}, {31, 1}, {39, 1}}},
    {"a matched generator refills as its fade ends",
     {u"# # # # # # #", u"# 4 1 1 5 1 #", u"# 5 4 2 4 3 #", u"# 2 5 4 2 4 #"},
     {swapOf(1, 4, 1, 5)},
     {u"# # # # # # #", u"# 4 . 6 . 5 #", u"# 5 4 2 4 3 #", u"# 2 5 4 2 4 #"},
     30, 0, {u"SPASOWANYCH : 3"},
     concat({swapSounds, {u"particle?"}}), 2, {{11, 3}}, 0, {{1, 3}}, u"6"},
};

// Selecting a tile and then clicking its neighbour while the selected tile is
// falling or fading must not start a swap: the tiles would be duplicated or
// lost. The board plays on exactly as without the click.
const Scenario busyClicks[] = {
    {"click next to a falling tile",
     {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 5 4 5 #", u"# 1 1 2 1 3 #"},
     // The run fades for 20 frames, then (2, 1) falls; select it before, click above it while it falls.
     {swapOf(3, 3, 3, 4), waitOf(12), clickOf(2, 1), waitOf(17), clickOf(1, 1)},
     {u"# # # # # # #", u"# . . . 5 4 #", u"# 4 5 4 4 5 #", u"# 5 4 5 2 3 #"},
     30, 0, {u"SPASOWANYCH : 3"},
     concat({swapSounds, {u"particle?"}, fly6}), 8, {{11, 3}}},
    {"click next to a fading tile",
     {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 5 4 5 #", u"# 1 1 2 1 3 #"},
     // (3, 1) is selected while the swap flies, matched when it lands, clicked beside while it fades.
     {clickOf(3, 3), waitOf(1), clickOf(3, 4), waitOf(1), clickOf(3, 1), waitOf(12), clickOf(2, 1)},
     {u"# # # # # # #", u"# . . . 5 4 #", u"# 4 5 4 4 5 #", u"# 5 4 5 2 3 #"},
     30, 0, {u"SPASOWANYCH : 3"},
     concat({swapSounds, {u"particle?"}, fly6}), 8, {{11, 3}}},
};

class BoardScenario : public BoardTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(BoardScenario, PlaysToRest)
{
    const Scenario& s = GetParam();
    BoardRun run(7);
    FixtureBoard fixture = board(s.start, s.tiles);
    fixture.generators = s.generators;
    ASSERT_TRUE(run.load(fixture));
    ::testing::internal::CaptureStdout();
    for (const Move& move : s.moves) {
        if (move.kind == Move::Swap)
            ASSERT_TRUE(run.swap(move.a, move.b, move.c, move.d));
        else if (move.kind == Move::Click)
            run.click(move.a, move.b);
        else
            run.step(move.a);
    }
    const bool rested = run.runUntilRest();
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(rested);

    expectBoard(*run.level, s.result);
    expectSettled(*run.level);
    EXPECT_EQ(mainGame->punktyZebrane, s.score);
    EXPECT_EQ(mainGame->gwiazdkiZebrane, s.stars);
    std::string lines;
    for (const String& line : s.lines)
        lines += toUtf8(line) + "\n";
    EXPECT_EQ(out, lines);
    if (!s.sounds.empty()) {
        expectSounds(run.sounds, s.sounds);
        EXPECT_EQ(run.flightsStarted, s.flights);
    }
    for (const auto& [image, count] : s.particles)
        EXPECT_EQ(run.particleCount(image), count) << "particle image " << image;
    EXPECT_EQ(static_cast<int>(mainGame->textParticles->size()), s.banners);
    EXPECT_TRUE(run.violations.empty()) << toUtf8(run.violations.front());
}

std::string scenarioName(const ::testing::TestParamInfo<Scenario>& param)
{
    std::string name;
    for (const char ch : std::string(param.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Board, BoardScenario, ::testing::ValuesIn(scenarios), scenarioName);
INSTANTIATE_TEST_SUITE_P(BusyClick, BoardScenario, ::testing::ValuesIn(busyClicks), scenarioName);

TEST_F(BoardTest, SwapOfBusyCellsIsRefused)
{
    BoardRun run(3);
    ASSERT_TRUE(run.load(board({u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 5 4 5 #", u"# 1 1 2 1 3 #"})));
    run.cell(2, 2).destroy(500); // fading (still waiting for its delay)
    EXPECT_EQ(createSwapPair(run.level->cellPtr(2, 2), run.level->cellPtr(2, 3)), nullptr);
    run.cell(1, 1).changeMeTo(findBonusData(101));
    EXPECT_EQ(createSwapPair(run.level->cellPtr(1, 1), run.level->cellPtr(1, 2)), nullptr);
    ASSERT_NE(createSwapPair(run.level->cellPtr(1, 4), run.level->cellPtr(1, 5)), nullptr);
    // Both cells of a running swap are busy for another swap.
    EXPECT_EQ(createSwapPair(run.level->cellPtr(1, 5), run.level->cellPtr(2, 5)), nullptr);
    EXPECT_EQ(createSwapPair(run.level->cellPtr(1, 3), run.level->cellPtr(1, 3)), nullptr);
    EXPECT_TRUE(run.sounds.size() == 3u);
    EXPECT_EQ(flyingTiles.size(), 1u);
    run.runUntilRest();
    EXPECT_TRUE(run.violations.empty()) << toUtf8(run.violations.front());
}

// An empty cell that is still fading (a blast on an empty cell, a bomb's own
// cell) can receive a tile; the end of its fade must not free it while that
// tile is on its way, or a second tile would be sent to the same cell.
TEST_F(BoardTest, FadeEndingUnderAnIncomingTileKeepsItReserved)
{
    BoardRun run(2);
    ASSERT_TRUE(run.load(board({u"# # # # # # #", u"# 4 # 5 4 5 #", u"# 1 . 2 3 1 #", u"# 2 3 4 5 2 #"})));
    run.cell(2, 2).destroy(0);
    run.cell(2, 2).alpha = 0.07f; // the fade ends in the second frame
    ASSERT_TRUE(run.runUntilRest());
    expectBoard(*run.level, {u"# # # # # # #", u"# . # 5 4 5 #", u"# 1 4 2 3 1 #", u"# 2 3 4 5 2 #"});
    EXPECT_EQ(run.flightsStarted, 1);
    EXPECT_TRUE(run.violations.empty()) << toUtf8(run.violations.front());
}

// During a reshuffle flights land before the cell pass: a landed bonus fires
// and a generator whose tile has just left refills, both in the landing frame.
TEST_F(BoardTest, ReshuffleLandsFlightsBeforeTheCellPass)
{
    FixtureBoard fixture = board({u"# # # # # # #", u"# 4 5 4 5 4 #", u"# . 4 5 4 5 #", u"# 1 2 101 3 1 #"});
    fixture.generators = {{1, 1}};
    BoardRun run(6);
    ASSERT_TRUE(run.load(fixture));
    run.cell(1, 5).changeMeTo2(findTileData(4)); // holds the reshuffle open
    run.level->shuffle = 1;
    ASSERT_TRUE(run.swap(3, 3, 2, 3));
    ASSERT_TRUE(run.runUntilRest());
    EXPECT_EQ(run.level->shuffle, 0);
    EXPECT_EQ(std::count_if(run.sounds.begin(), run.sounds.end(),
                            [](const String& id) { return soundMatches(id, u"bomb?"); }),
              1);
    expectSettled(*run.level);
    EXPECT_TRUE(run.violations.empty()) << toUtf8(run.violations.front());
}

// Generators refill every empty cell; refills that line up are matched in
// turn until the board rests full and without a run.
TEST_F(BoardTest, RefillFillsTheBoardFromItsGenerators)
{
    for (const String& tiles : {String(u"1 2 3 4"), String(u"1 99 2 3 4")}) {
        SCOPED_TRACE(toUtf8(tiles));
        FixtureBoard fixture = board({u"# # # # # # #", u"# . . . . . #", u"# . . . . . #", u"# . . . . . #"}, tiles);
        fixture.generators = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}};
        BoardRun run(11);
        ASSERT_TRUE(run.load(fixture));
        ASSERT_TRUE(run.runUntilRest());
        expectBoard(*run.level,
                    {u"# # # # # # #", u"# ? ? ? ? ? #", u"# ? ? ? ? ? #", u"# ? ? ? ? ? #"});
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 5; ++c) {
                EXPECT_LE(run.cell(r, c).td->id, 4);
                EXPECT_TRUE(run.level->checkSimpleMatch(run.cell(r, c)).empty());
            }
        EXPECT_TRUE(run.violations.empty()) << toUtf8(run.violations.front());
    }
}

} // namespace
} // namespace boardtest
