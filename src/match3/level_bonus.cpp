// The board side of bonuses: which cells a bomb, a line sweep or a vanish
// destroys, with which delays, and where a new bonus appears. Areas stop at
// the used grid and skip unavailable cells.
#include "match3/level.h"

#include "core/global_snd.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Destruction kinds handed to the cells (they choose the particles).
constexpr int DESTROY_COLUMN = 1;
constexpr int DESTROY_ROW = 2;
constexpr int DESTROY_BOMB = 4;
constexpr int BOMB_RING_MS = 200;
constexpr int LINE_STEP_MS = 40;

} // namespace

void TLevel::useBomb(int row, int col, int power)
{
    for (int i = row - power; i <= row + power; ++i)
        for (int j = col - power; j <= col + power; ++j) {
            const int di = std::abs(row - i);
            const int dj = std::abs(col - j);
            const float distance = std::sqrt(static_cast<float>(di * di + dj * dj));
            bombTile(i, j, static_cast<int>(distance * BOMB_RING_MS));
        }
}

void TLevel::bombTile(int row, int col, int d)
{
    TTile* cell = at(row, col);
    if (!cell || !cell->available)
        return;
    cell->destroy(d);
    cell->setDestroyType(DESTROY_BOMB);
}

void TLevel::useCrossVertical(int row, int col, int power)
{
    for (int i = row - power; i <= row + power; ++i)
        crossTile(i, col, std::abs(i - row) * LINE_STEP_MS, DESTROY_COLUMN);
}

void TLevel::useCrossHorizontal(int row, int col, int power)
{
    for (int j = col - power; j <= col + power; ++j)
        crossTile(row, j, std::abs(col - j) * LINE_STEP_MS, DESTROY_ROW);
}

void TLevel::crossTile(int row, int col, int d, int kind)
{
    TTile* cell = at(row, col);
    if (!cell || !cell->available)
        return;
    cell->setDestroyType(kind);
    cell->destroy(d);
}

void TLevel::useVanish(int, int, int count)
{
    std::vector<TTile*> candidates;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* cell = at(r, c);
            if (cell && cell->td && cell->_lancuch == 0)
                candidates.push_back(cell);
        }
    // Nothing to pick, or nothing asked for: the picks could never reach their count.
    if (count < 1 || candidates.empty())
        return;
    std::vector<TTile*> chosen;
    while (static_cast<int>(chosen.size()) < count) {
        const int k = plat::rand(1, static_cast<int>(candidates.size()));
        chosen.push_back(candidates[k - 1]);
    }
    for (TTile* cell : chosen)
        cell->vanishMe(); // a cell chosen twice vanishes once
}

TileDataPtr TLevel::getRandomBonus() const
{
    if (availableBonuses.empty())
        return nullptr;
    return availableBonuses[plat::rand(1, static_cast<int>(availableBonuses.size())) - 1];
}

void TLevel::createRandomBonus()
{
    globalSnd->playBonus();
    if (const TileDataPtr kind = getRandomBonus())
        createBonus(kind->id);
}

void TLevel::createBonus(int bonusId)
{
    const TileDataPtr kind = findBonusData(bonusId);
    if (!kind)
        return;
    std::vector<TTile*> candidates;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* cell = at(r, c);
            if (cell && cell->td && cell->td->id < 100 && cell->_lancuch == 0 && !cell->hasFlight() &&
                cell->isIdle())
                candidates.push_back(cell);
        }
    if (candidates.empty())
        return;
    candidates[plat::rand(1, static_cast<int>(candidates.size())) - 1]->changeMeTo(kind);
}
