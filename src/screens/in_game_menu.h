// The pause menu over the board.
#pragma once

#include "core/ekran.h"

#include <memory>

class TInGameMenu : public TEkran {
public:
    void setup() override {}
};

extern std::shared_ptr<TInGameMenu> inGameMenu;
