// Bonus kinds fire where they land after a swap, whatever they were swapped
// with: which cells each kind destroys, after which delay and with which
// particles, what they score at once, and the board settling afterwards.
#include "match3/board_test_support.h"

#include "match3/main_game.h"

namespace boardtest {
namespace {

struct Hit {
    int r, c;
    int delay;       // ms from the firing frame
    int destroyType; // 1 column sweep, 2 row sweep, 4 bomb
};

struct BonusCase {
    const char* name;
    std::vector<String> start;
    int r1, c1, r2, c2; // the swap; the bonus starts at (r1, c1)
    String firedState;  // the bonus cell right after firing
    std::vector<Hit> hits;
    int score; // awarded when the bonus fires
    String sound;
};

void PrintTo(const BonusCase& b, std::ostream* os)
{
    *os << b.name;
}

const BonusCase bonusCases[] = {
    {"bomb of power 1",
     {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 5 4 5 #", u"# 1 2 101 3 1 #"},
     3, 3, 2, 3, u"DESTROY",
     {{1, 2, 282, 4}, {1, 3, 200, 4}, {1, 4, 282, 4}, {2, 2, 200, 4}, {2, 3, 0, 4}, {2, 4, 200, 4},
      {3, 2, 282, 4}, {3, 3, 200, 4}, {3, 4, 282, 4}},
     24, u"bomb?"},
    {"bomb in a corner beside the ring",
     {u"# # # # # # #", u"# 4 101 4 5 4 #", u"# 5 4 5 4 5 #", u"# 1 2 1 3 1 #"},
     1, 2, 1, 1, u"DESTROY",
     {{1, 1, 0, 4}, {1, 2, 200, 4}, {2, 1, 200, 4}, {2, 2, 282, 4}},
     9, u"bomb?"},
    {"cross fire of power 2",
     {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 5 4 5 #", u"# 1 2 102 3 1 #"},
     3, 3, 2, 3, u"CROSS-FIRE",
     {{1, 3, 40, 1}, {3, 3, 40, 1}, {2, 1, 80, 2}, {2, 2, 40, 2}, {2, 4, 40, 2}, {2, 5, 80, 2}},
     18, u"cross-long?|cross-long?d"},
    {"column sweep stops at the ring and the holes",
     {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 3 103 3 5 #", u"# 1 2 1 3 1 #"},
     2, 3, 1, 3, u"CROSS-FIRE",
     {{2, 3, 40, 1}, {3, 3, 80, 1}},
     13, u"cross-long?|cross-long?d"},
    {"row sweep",
     {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 5 4 5 #", u"# 1 2 104 3 1 #"},
     3, 3, 2, 3, u"CROSS-FIRE",
     {{2, 1, 80, 2}, {2, 2, 40, 2}, {2, 4, 40, 2}, {2, 5, 80, 2}},
     12, u"cross-long?|cross-long?d"},
};

class BonusFiring : public BoardTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusFiring, DestroysItsArea)
{
    const BonusCase& b = GetParam();
    BoardRun run(5);
    ASSERT_TRUE(run.load(board(b.start)));
    ASSERT_TRUE(run.swap(b.r1, b.c1, b.r2, b.c2));
    // Step until the bonus has fired: its sound is the last one asked for.
    for (int i = 0; i < 30 && (run.sounds.empty() || !soundMatches(run.sounds.back(), b.sound)); ++i)
        run.step();
    ASSERT_FALSE(run.sounds.empty());
    ASSERT_TRUE(soundMatches(run.sounds.back(), b.sound));
    const int now = plat::millisecs();

    EXPECT_EQ(run.cell(b.r2, b.c2).state, b.firedState);
    for (int r = 0; r < run.level->rows; ++r)
        for (int c = 0; c < run.level->cols; ++c) {
            const TTile& cell = run.cell(r, c);
            SCOPED_TRACE("cell (" + std::to_string(r) + ", " + std::to_string(c) + ")");
            const auto hit = std::find_if(b.hits.begin(), b.hits.end(),
                                          [&](const Hit& h) { return h.r == r && h.c == c; });
            if (hit == b.hits.end()) {
                if (r != b.r2 || c != b.c2) {
                    EXPECT_TRUE(cell.isIdle());
                }
                continue;
            }
            EXPECT_EQ(cell.state, u"DESTROY");
            EXPECT_EQ(cell.time - now, hit->delay);
            EXPECT_EQ(cell.destroyType, hit->destroyType);
        }
    EXPECT_EQ(mainGame->punktyZebrane, b.score);

    ASSERT_TRUE(run.runUntilRest());
    expectSettled(*run.level);
    EXPECT_TRUE(run.violations.empty()) << toUtf8(run.violations.front());
}

INSTANTIATE_TEST_SUITE_P(Board, BonusFiring, ::testing::ValuesIn(bonusCases),
                         [](const ::testing::TestParamInfo<BonusCase>& param) {
                             std::string name;
                             for (const char ch : std::string(param.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

const std::vector<String> vanishBoard = {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 5 4 5 #",
                                         u"# 1 2 107 3 1 #"};

TEST_F(BoardTest, VanishPicksRandomUnchainedTilesAndFadesThemLater)
{
    for (const int seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(seed);
        BoardRun run(seed);
        ASSERT_TRUE(run.load(board(vanishBoard)));
        ASSERT_TRUE(run.swap(3, 3, 2, 3));
        for (int i = 0; i < 30 && run.cell(2, 3).state != u"VANISH"; ++i)
            run.step();
        ASSERT_EQ(run.cell(2, 3).state, u"VANISH");
        const int now = plat::millisecs();
        int vanishing = 0;
        for (int r = 0; r < run.level->rows; ++r)
            for (int c = 0; c < run.level->cols; ++c) {
                const TTile& cell = run.cell(r, c);
                if (cell.state != u"DESTROY")
                    continue;
                ++vanishing;
                EXPECT_EQ(cell.destroyType, -1);
                EXPECT_EQ(cell.time - now, 1000);
                EXPECT_EQ(cell._lancuch, 0);
            }
        // Power 3 picks three times; a cell picked twice vanishes once, with one ring.
        EXPECT_GE(vanishing, 1);
        EXPECT_LE(vanishing, 3);
        EXPECT_EQ(run.particleCount(20), vanishing);
        EXPECT_TRUE(soundMatches(run.sounds.back(), u"wir?"));
        ASSERT_TRUE(run.runUntilRest());
        expectSettled(*run.level);
        EXPECT_TRUE(run.violations.empty()) << toUtf8(run.violations.front());
    }
}

// A vanish of power 0, or one with nothing to pick, ends at once instead of
// picking forever.
TEST_F(BoardTest, VanishWithNothingToPickEnds)
{
    BoardRun run(1);
    std::vector<String> zeroPower = vanishBoard;
    zeroPower[1] = u"# 4 5 3 5 4 #";
    zeroPower[3] = u"# 1 2 108 3 1 #";
    ASSERT_TRUE(run.load(board(zeroPower)));
    ASSERT_TRUE(run.swap(3, 3, 2, 3));
    ASSERT_TRUE(run.runUntilRest());
    EXPECT_EQ(run.particleCount(20), 0);
    expectBoard(*run.level, {u"# # # # # # #", u"# 4 5 . 5 4 #", u"# 5 4 3 4 5 #", u"# 1 2 5 3 1 #"});

    BoardRun chained(1);
    FixtureBoard allChained;
    allChained.rows = {u"# # # # #", u"# c4 c5 pc4 #", u"# # # # #"};
    ASSERT_TRUE(chained.load(allChained));
    chained.level->useVanish(1, 1, 5);
    chained.level->useVanish(1, 1, -1);
    EXPECT_TRUE(chained.atRest());
    EXPECT_EQ(chained.particleCount(20), 0);
}

// Random picks from empty lists give nothing instead of reading past the end.
TEST_F(BoardTest, RandomPicksFromEmptyListsGiveNone)
{
    FixtureBoard fixture = board({u"# # # # # # #", u"# c4 c5 . c5 c4 #"}, u"");
    fixture.generators = {{1, 3}};
    BoardRun run(1);
    ASSERT_TRUE(run.load(fixture));
    EXPECT_EQ(run.level->getRandomTile(), nullptr);
    EXPECT_EQ(run.level->getRandomBonus(), nullptr);
    run.level->availableTiles = {nullptr, nullptr};
    EXPECT_EQ(run.level->getRandomTile(), nullptr);
    // No idle plain unchained tile: a new bonus has nowhere to go.
    for (int c = 2; c <= 5; ++c)
        run.cell(3, c).destroy(100000); // the resting strip's free tiles, fading much later
    run.level->createBonus(101);
    run.level->createRandomBonus();
    // The generator rises empty again and again; nothing else happens.
    run.step(60);
    EXPECT_EQ(run.cell(1, 3).td, nullptr);
    for (int c = 0; c < 7; ++c)
        EXPECT_NE(run.cell(1, c).state, u"CHANGE") << c;
    EXPECT_TRUE(run.violations.empty()) << toUtf8(run.violations.front());
}

// A blast that reaches a bonus while it flies away from its cell does not fire
// it there: it fires once, where it lands (a swap), or lands intact (a fall).
TEST_F(BoardTest, BonusHitInFlightFiresOnceWhereItLands)
{
    struct Case {
        const char* name;
        std::vector<String> play;
        bool swap;    // swap (2, 3) with (2, 4); else the bonus at (1, 3) falls into (2, 3)
        int bombs;    // bomb sounds by the time the board rests
        int r, c;     // where the bonus rests afterwards, or -1 when it fired
    };
    const Case cases[] = {
        {"swapped", {u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 101 3 5 #", u"# 1 2 1 3 1 #"}, true, 1, -1, -1},
        {"falling", {u"# # # # # # #", u"# 4 5 101 5 4 #", u"# 5 4 . 3 5 #", u"# 1 2 1 3 1 #"}, false, 0, 2, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BoardRun run(3);
        ASSERT_TRUE(run.load(board(k.play)));
        if (k.swap) {
            ASSERT_TRUE(run.swap(2, 3, 2, 4));
        }
        run.step(2);
        const int r = k.swap ? 2 : 1;
        ASSERT_TRUE(run.cell(r, 3).hasFlight());
        run.cell(r, 3).destroy(0); // a blast reaches the cell the bonus is leaving
        ASSERT_TRUE(run.runUntilRest());
        EXPECT_EQ(std::count_if(run.sounds.begin(), run.sounds.end(),
                                [](const String& id) { return soundMatches(id, u"bomb?"); }),
                  k.bombs);
        int bonuses = 0;
        for (int rr = 0; rr < run.level->rows; ++rr)
            for (int cc = 0; cc < run.level->cols; ++cc)
                if (run.cell(rr, cc).td && run.cell(rr, cc).td->id > 100)
                    ++bonuses;
        EXPECT_EQ(bonuses, k.r < 0 ? 0 : 1);
        if (k.r >= 0) {
            ASSERT_NE(run.cell(k.r, k.c).td, nullptr);
            EXPECT_EQ(run.cell(k.r, k.c).td->id, 101);
        }
        EXPECT_TRUE(run.violations.empty()) << toUtf8(run.violations.front());
    }
}

TEST_F(BoardTest, ClickingTheSelectedBonusFiresIt)
{
    BoardRun run(2);
    ASSERT_TRUE(run.load(board({u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 101 4 5 #", u"# 1 2 1 3 1 #"})));
    run.click(2, 3);
    run.step();
    EXPECT_EQ(run.input->clicked.get(), &run.cell(2, 3));
    run.click(2, 3);
    run.step();
    EXPECT_EQ(run.input->clicked, nullptr);
    run.step();
    EXPECT_TRUE(soundMatches(run.sounds.back(), u"bomb?"));
    EXPECT_EQ(run.cell(1, 2).time - plat::millisecs(), 282);
    ASSERT_TRUE(run.runUntilRest());
    EXPECT_TRUE(run.violations.empty()) << toUtf8(run.violations.front());
}

// A combo creates a random bonus of the level on an idle plain tile, turning
// it over 20 frames; it fires when swapped.
TEST_F(BoardTest, ComboTurnsARandomTileIntoABonus)
{
    FixtureBoard fixture = board({u"# # # # # # #", u"# 4 5 4 5 4 #", u"# 5 4 1 4 5 #", u"# 1 1 2 1 3 #"});
    fixture.bonuses = u"101";
    BoardRun run(9);
    ASSERT_TRUE(run.load(fixture));
    ASSERT_TRUE(run.swap(2, 3, 3, 3));
    for (int i = 0; i < 20 && run.sounds.size() < 4; ++i)
        run.step();
    ASSERT_GE(run.sounds.size(), 4u);
    EXPECT_TRUE(soundMatches(run.sounds[3], u"bonus?"));
    // Exactly one cell turns; when the pick fell on a tile of the run, the
    // erase that follows overrides its change.
    int turning = 0;
    for (int r = 0; r < run.level->rows; ++r)
        for (int c = 0; c < run.level->cols; ++c) {
            const TTile& cell = run.cell(r, c);
            if (!cell.changingTo)
                continue;
            ++turning;
            EXPECT_EQ(cell.changingTo->id, 101);
            EXPECT_EQ(cell._lancuch, 0);
            EXPECT_TRUE(cell.state == u"CHANGE" || (r == 3 && cell.state == u"DESTROY"));
        }
    EXPECT_EQ(turning, 1);
    ASSERT_TRUE(run.runUntilRest());
    EXPECT_TRUE(run.violations.empty()) << toUtf8(run.violations.front());
}

} // namespace
} // namespace boardtest
