#include "screens/pick_mode.h"

#include "core/frame_timer.h"
#include "gui/bmfont.h"
#include "gui/gui.h"
#include "gui/mouse.h"
#include "screens/main_menu.h"

std::shared_ptr<TPickMode> pickMode;

void TPickMode::setup()
{
    gui = loadGui(u"gfx/gui/pickmode/pickmode.gui");
    _font = plat::loadImageFont(u"gfx/fonts/bluehigh.ttf", 14, plat::SMOOTHFONT);
    font = TBMFont::Create(u"gfx/fonts/", u"whitesmall_22.fnt");
}

void TPickMode::prepare()
{
    ekran = mainMenu.get();
    if (!gui)
        gui = createGui();
    gui->getItem(u"no")->setState(1, 1);
    flushInput();
}

void TPickMode::draw()
{
    if (ekran)
        ekran->draw();
    plat::setColor(255, 255, 255);
    plat::setAlpha(1);
    plat::setRotation(0);
    gui->draw();
    plat::setColor(255, 255, 255);
    plat::setScale(1, 1);
    _drawMouse();
}

int TPickMode::mainLoop()
{
    prepare();
    for (;;) {
        plat::cls();
        updateFrameDelta();
        if (mouse)
            mouse->update();
        gui->update();
        draw();
        plat::flip();
        if (gui->clickedItem(u"yes") || plat::keyHit(plat::key::Enter) > 0)
            return 1;
        if (gui->clickedItem(u"NO") || plat::keyHit(plat::key::Escape) > 0)
            return 0;
    }
}
