#include "screens/main_menu.h"

#include "core/program.h"

std::shared_ptr<TMainMenu> mainMenu;

void TMainMenu::draw()
{
    _drawGui();
    _drawFade();
    _drawMouse();
}

void TMainMenu::update()
{
    updateCommon();
    _updateGui();
    _updateFade();
}

void TMainMenu::prepare()
{
    wynik.clear();
    _exit = 0;
    fade = 1.f;
    dFade = 0.f;
}

String TMainMenu::mainLoop()
{
    prepare();
    while (_exit == 0) {
        plat::cls();
        update();
        draw();
        plat::flip();
        if (fadedToBlack())
            _exit = 1;
    }
    return wynik;
}
