#include "screens/main_menu.h"

#include "core/program.h"
#include "fx/snow.h"

std::shared_ptr<TMainMenu> mainMenu;

namespace {

// Until the tree scene stands behind the menu, the menu makes its snow itself,
// by the tree scene's rule: a flake every 25 ms.
int snowTime = 0;

void updateMenuSnow()
{
    updateSnow();
    const int now = plat::millisecs();
    if (now > snowTime) {
        snowTime = now + 25;
        createSnowFlake(plat::rand(0, 800), -30, plat::rand(25, 100), plat::rand(450, 550));
    }
}

} // namespace

void TMainMenu::draw()
{
    drawSnowBack();
    drawSnowFront();
    _drawGui();
    _drawFade();
    _drawMouse();
}

void TMainMenu::update()
{
    updateCommon();
    updateMenuSnow();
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
