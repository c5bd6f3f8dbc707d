// The dialog shown over the board when the level's clock has run out. After
// almost three seconds it offers to restart the level or go to the main menu.
#pragma once

#include "gui/ekran.h"

#include <memory>

class TLoseScreen : public TEkran {
public:
    plat::Image img; // the panel picture; the layout draws its own panel
    int toExit = 0;
    String wynik; // "RESTART" or "MAIN-MENU-RESTART"

    void setup() override;
    void draw() override;
    void update() override;
    virtual void _drawBack();
    virtual void _updateBack();
    virtual void prepare();
    virtual String mainLoop();
    virtual void goMAIN_MENU();
    virtual void goRESTART();
};

extern std::shared_ptr<TLoseScreen> loseScreen;
