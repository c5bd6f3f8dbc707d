#include "match3/main_game.h"

#include "match3/level.h"
#include "match3/match3_game.h"
#include "match3/tile_match.h"

std::shared_ptr<TMainGame> mainGame;
std::shared_ptr<TMatch3Game> match3Game;

String TMainGame::mainLoop()
{
    return u"MAIN-MENU";
}

void TMainGame::setMatch(int r1, int c1, int r2, int c2, const String& kier)
{
    if (!tileMatch || tileMatch->start != 0)
        return;
    tileMatch->tile1 = level ? level->cellPtr(r1, c1) : nullptr;
    tileMatch->tile2 = level ? level->cellPtr(r2, c2) : nullptr;
    tileMatch->reset();
    tileMatch->kier = kier;
}
