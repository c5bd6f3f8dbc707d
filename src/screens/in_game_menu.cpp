#include "screens/in_game_menu.h"

std::shared_ptr<TInGameMenu> inGameMenu;
