// The reshuffle of a board without moves: idle tiles exchange places in random
// pairs through the CHANGE2 animation under the no-match banner; once every
// exchange has ended, the runs the new arrangement holds are erased.
#include "match3/level.h"

#include "fx/particles.h"
#include "match3/main_game.h"
#include "match3/tile_match.h"

#include <algorithm>

namespace {

constexpr int NO_MATCH_BANNER = 9;
const String CHANGE2 = u"CHANGE2";

} // namespace

void TLevel::_shuffleTiles()
{
    std::vector<TilePtr> p;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const TilePtr& cell = cellPtr(r, c);
            // A tile that is fading, changing or firing keeps its place.
            if (cell && cell->td && cell->isIdle())
                p.push_back(cell);
        }
    std::vector<TilePtr> q = p;
    for (const TilePtr& s : p) {
        const TilePtr t = wylosujTiles(q);
        if (!t || t == s || s->state == CHANGE2 || t->state == CHANGE2)
            continue;
        const TileDataPtr mine = s->td;
        s->changeMeTo2(t->td);
        t->changeMeTo2(mine);
    }
    shuffle = 1;
    spawnLongBanner(NO_MATCH_BANNER, 400, 300, 0);
}

TilePtr TLevel::wylosujTiles(std::vector<TilePtr>& list)
{
    if (list.empty())
        return nullptr;
    const int k = plat::rand(1, static_cast<int>(list.size()));
    const auto it = list.begin() + (k - 1);
    TilePtr picked = *it;
    list.erase(it);
    return picked;
}

void TLevel::_updateShuffle()
{
    shuffle = 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (const TTile* cell = at(r, c); cell && cell->state == CHANGE2)
                return;
    _matchAll();
    shuffle = 0;
}

void TLevel::_matchAll()
{
    // Each cell of the runs found is erased once, as after a swap: a run is
    // found again from each of its members, which must not pay out again.
    std::vector<const TTile*> erased;
    const auto wasErased = [&erased](const TTile* cell) {
        return std::find(erased.begin(), erased.end(), cell) != erased.end();
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTile* cell = at(r, c);
            if (!cell || !cell->td || wasErased(cell))
                continue;
            TileRun run = checkMatch(*cell);
            std::erase_if(run, wasErased);
            erased.insert(erased.end(), run.begin(), run.end());
            eraseTiles(run);
        }
    if (mainGame && mainGame->tileMatch)
        mainGame->tileMatch->reset();
}
