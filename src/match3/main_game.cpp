#include "match3/main_game.h"

#include "match3/match3_game.h"

std::shared_ptr<TMainGame> mainGame;
std::shared_ptr<TMatch3Game> match3Game;

String TMainGame::mainLoop()
{
    return u"MAIN-MENU";
}
