// The move search: while the board rests, every exchange of two orthogonal
// unchained neighbours that makes a run is a move; one of them, at random,
// goes to the move hint, and a board without any move is reshuffled. Trial
// exchanges are undone at once, so the search never changes the board.
#include "match3/flying_tile.h"
#include "match3/level.h"
#include "match3/main_game.h"
#include "match3/tile_match.h"

std::optional<std::vector<TLevel::TFoundMove>> TLevel::findMoves()
{
    // Only a board at rest is searched: a tile that is fading, changing or
    // firing must never be reshuffled away.
    if (win != 0 || !atRest())
        return std::nullopt;
    std::vector<TFoundMove> found;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            TTile* cell = at(i, j);
            if (!cell)
                continue;
            if (cell->_lancuch != 0)
                continue;
            if (checkTileChain(i, j + 1)) {
                zamien(i, j, i, j + 1);
                if (!checkSimpleMatch(*cell).empty() || !checkSimpleMatch(*at(i, j + 1)).empty())
                    found.push_back({i, j, 1});
                zamien(i, j + 1, i, j);
            }
            if (checkTileChain(i + 1, j)) {
                zamien(i, j, i + 1, j);
                if (!checkSimpleMatch(*cell).empty() || !checkSimpleMatch(*at(i + 1, j)).empty())
                    found.push_back({i, j, 0});
                zamien(i + 1, j, i, j);
            }
        }
    return found;
}

bool TLevel::atRest() const
{
    if (drawing != 0 || !flyingTiles.empty())
        return false;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            const TTile* cell = at(i, j);
            if (cell && (cell->s != cell->ds || !cell->isIdle()))
                return false;
        }
    return true;
}

void TLevel::_updateTilesMatches()
{
    const auto found = findMoves();
    if (!found)
        return;
    noMatch = 0;
    if (found->empty()) {
        _shuffleTiles();
        if (mainGame && mainGame->tileMatch)
            mainGame->tileMatch->reset();
        return;
    }
    const int k = plat::rand(1, static_cast<int>(found->size()));
    const TFoundMove& move = (*found)[static_cast<std::size_t>(k - 1)];
    if (move.w == 1)
        setMatch(move.row, move.col, move.row, move.col + 1, u"PRAWO");
    else
        setMatch(move.row, move.col, move.row + 1, move.col, u"DOL");
}

int TLevel::checkTileChain(int row, int col) const
{
    const TTile* cell = at(row, col);
    return cell && cell->_lancuch == 0 ? 1 : 0;
}

void TLevel::zamien(int r1, int c1, int r2, int c2)
{
    TTile* a = at(r1, c1);
    TTile* b = at(r2, c2);
    if (a && b && a->td && b->td)
        swap(*a, *b);
}

void TLevel::swap(TTile& a, TTile& b)
{
    std::swap(a.td, b.td);
}

void TLevel::setMatch(int r1, int c1, int r2, int c2, const String& kier)
{
    if (mainGame)
        mainGame->setMatch(r1, c1, r2, c2, kier);
}
