/*
 * Runs its own blocking loop for a yes/no question over the main menu, using the update, answer
 * and draw helpers from the message box and adding the mouse itself.
 */
#include "screens/pick_mode.h"

#include "gui/bmfont.h"
#include "gui/gui.h"
#include "screens/main_menu.h"
#include "screens/pop_up.h"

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
    // The layout may be absent if setup has not loaded it; createGui fills in so that the lines
    // below can use it.
    if (!gui)
        gui = createGui();
    gui->getItem(u"no")->setState(1, 1);
    flushInput();
}

void TPickMode::draw()
{
    drawDialogOver(ekran, *gui);
    plat::setColor(255, 255, 255);
    plat::setScale(1, 1);
    _drawMouse();
}

int TPickMode::mainLoop()
{
    prepare();
    for (;;) {
        plat::cls();
        updateYesNoDialog(*gui);
        draw();
        plat::flip();
        const int answer = yesNoAnswer(*gui);
        if (answer >= 0) {
            plat::flushChars(); // the Enter or Esc that answered is also a typed character
            return answer;
        }
    }
}
