// Every quest level can be won in its time: a simple bot plays each level
// headless in the timed mode on a few seeds. At rest it thinks for a while,
// as a player would, then fires a bonus if the board holds one, or else makes
// the move of the board's own move search whose runs clear the most plates
// and chains (ties at random).
#include "match3/level_check.h"

#include "quest_support.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

using namespace quest_test;

constexpr float BOT_FRAME_DELTA = 2.f; // 30 frames a second of game time
constexpr int THINK_MS = 1500;
#ifdef VELMORA_SANITIZED
constexpr int BOT_SEEDS[] = {11}; // under the sanitizers one seed a level keeps the run short
#else
constexpr int BOT_SEEDS[] = {11, 22, 33};
#endif

struct BotResult {
    bool won = false;
    int ms = 0; // from the intro's start to the win or the time-out
    int moves = 0;
    int score = 0; // the level's score when it ended
};

// The value of a move to the bot: the cells its runs would clear, plates and
// chains above all, and among equal moves the one nearest to a plate left on
// the board. The exchange is undone before returning.
int moveValue(TLevel& level, const TLevel::TFoundMove& m, const std::vector<std::pair<int, int>>& plates)
{
    const int r2 = m.w == 1 ? m.row : m.row + 1;
    const int c2 = m.w == 1 ? m.col + 1 : m.col;
    level.zamien(m.row, m.col, r2, c2);
    TileRun cells = level.checkSimpleMatch(*level.at(m.row, m.col));
    const TileRun other = level.checkSimpleMatch(*level.at(r2, c2));
    cells.insert(cells.end(), other.begin(), other.end());
    level.zamien(r2, c2, m.row, m.col);
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    int value = 0;
    int nearest = 100;
    for (const TTile* cell : cells) {
        value += 1 + (cell->backId() > 1 ? 10 : 0) + (cell->_lancuch != 0 ? 6 : 0);
        for (const auto& [r, c] : plates)
            nearest = std::min(nearest, std::abs(r - static_cast<int>(cell->r)) + std::abs(c - static_cast<int>(cell->c)));
    }
    return value * 100 - nearest;
}

// A resting bonus with an unchained neighbour to swap it with: the swap fires it.
bool fireABonus(TLevel& level)
{
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.cols; ++c) {
            const TilePtr& cell = level.cellPtr(r, c);
            if (!cell || !cell->td || cell->td->id <= 100 || cell->_lancuch != 0)
                continue;
            for (const auto& [dr, dc] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
                const TilePtr& next = level.cellPtr(r + dr, c + dc);
                if (next && next->td && next->_lancuch == 0 && createSwapPair(cell, next))
                    return true;
            }
        }
    return false;
}

BotResult play(QuestWorld& world, const String& path, int seed)
{
    plat::seedRnd(seed);
    testing::internal::CaptureStdout();
    const LevelPtr level = loadLevel(path);
    testing::internal::GetCapturedStdout();
    mainGame->level = level;
    mainGame->punktyZebrane = 0;
    mainGame->tileMatch->resetFull();
    flyingTiles.clear();
    level->hideMe();
    level->_startDrawing();
    const int start = plat::millisecs();
    const int limit = level->czas * 1000;
    int restSince = -1;
    BotResult result;
    testing::internal::CaptureStdout(); // a line for every landed swap
    while (true) {
        world.step(*level, 1, BOT_FRAME_DELTA);
        const int now = plat::millisecs();
        result.ms = now - start;
        if (level->win != 0) {
            result.won = true;
            break;
        }
        if (result.ms >= limit)
            break;
        const auto moves = level->shuffle == 0 ? level->findMoves() : std::nullopt;
        if (!moves || moves->empty()) {
            restSince = -1;
            continue;
        }
        if (restSince < 0)
            restSince = now;
        if (now - restSince < THINK_MS)
            continue;
        restSince = -1;
        ++result.moves;
        if (fireABonus(*level))
            continue;
        std::vector<std::pair<int, int>> plates;
        for (int r = 0; r < level->rows; ++r)
            for (int c = 0; c < level->cols; ++c)
                if (level->at(r, c)->backId() > 1)
                    plates.emplace_back(r, c);
        int best = -1 << 30;
        std::vector<TLevel::TFoundMove> choice;
        for (const auto& m : *moves) {
            const int value = moveValue(*level, m, plates);
            if (value > best)
                choice.clear();
            if (value >= best) {
                best = value;
                choice.push_back(m);
            }
        }
        const auto& m = choice[static_cast<std::size_t>(plat::rand(1, static_cast<int>(choice.size())) - 1)];
        createSwapPair(level->cellPtr(m.row, m.col),
                       m.w == 1 ? level->cellPtr(m.row, m.col + 1) : level->cellPtr(m.row + 1, m.col));
    }
    testing::internal::GetCapturedStdout();
    result.score = mainGame->punktyZebrane;
    flyingTiles.clear();
    mainGame->level = nullptr;
    return result;
}

// The quest's set files, one test each so they can run side by side.
class QuestBot : public ::testing::TestWithParam<int> {};

TEST_P(QuestBot, WinsEveryLevelOfTheSetInItsTime)
{
    QuestWorld world;
    RealCatalogues catalogues;
    const int particlesWere = particlesOn;
    particlesOn = 0;
    const std::vector<String> levels = questSetLevelFiles(GetParam());
    ASSERT_FALSE(levels.empty());
    for (const String& path : levels) {
        const auto file = loadConfigFile(path);
        const int seconds = static_cast<int>(file->getFloat(u"level::maxTime"));
        int slowest = 0;
        int lowest = 1 << 30;
        for (const int seed : BOT_SEEDS) {
            const BotResult r = play(world, path, seed);
            EXPECT_TRUE(r.won) << toUtf8(path) << " seed " << seed << ": lost after " << r.moves << " moves";
            slowest = std::max(slowest, r.ms);
            lowest = std::min(lowest, r.score);
        }
        std::cout << toUtf8(path) << ": slowest win " << slowest / 1000 << " s of " << seconds << " s, lowest score "
                  << lowest << "\n";
    }
    particlesOn = particlesWere;
}

INSTANTIATE_TEST_SUITE_P(Sets, QuestBot, ::testing::Range(1, QUEST_SETS + 1));

} // namespace
