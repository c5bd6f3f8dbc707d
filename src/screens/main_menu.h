// The main menu: the screen of the state "MAIN-MENU". For now an empty screen
// that fades in from black and waits; the quit check of every frame leaves it.
#pragma once

#include "core/ekran.h"

#include <memory>

class TMainMenu : public TEkran {
public:
    void setup() override {}
    void draw() override;
    void update() override;
    void prepare();
    // Returns the next state once the screen has faded to black.
    String mainLoop();
};

extern std::shared_ptr<TMainMenu> mainMenu;
