/*
 * Runs a blocking message box and supplies the frame steps that other yes/no dialogs share.
 * prepare stores the text and the screen behind, then oblicz fits the layout to the text; after
 * that the loop updates, draws and polls until an answer other than -1 appears.
 */
#include "screens/pop_up.h"

#include "core/frame_timer.h"
#include "gui/gui.h"
#include "gui/mouse.h"
#include "gui/text.h"
#include "gui/vex_font.h"
#include "screens/menu_links.h"

std::shared_ptr<TPopUp> popUp;

void TPopUp::setup()
{
    gui = loadGui(u"gfx/gui/popUp/popUp.gui");
    _font = plat::loadImageFont(u"gfx/fonts/bluehigh.ttf", 14, plat::SMOOTHFONT);
}

void TPopUp::oblicz()
{
    plat::setImageFont(_font);
    setCurrentFont(_font);
    plat::setScale(1, 1);
    const int h = gui->getItemAs<TText>(u"t1")->countH();
    // Window and buttons both follow the text height: text 40 high gives a window 200 high and
    // buttons at y 260.
    menuLinks::resizeWindow(gui->getItem(u"main"), static_cast<float>(h + 160));
    for (const String id : {u"yes", u"no"}) {
        const auto button = gui->getItem(id);
        button->dim->y = static_cast<float>(h + 220);
        button->countDims();
    }
}

void TPopUp::prepare(const String& text, TEkran* screen, int withNo)
{
    if (!gui)
        gui = createGui();
    txt = text;
    ekran = screen;
    gui->getItem(u"no")->setState(withNo, withNo);
    gui->getItemAs<TText>(u"t1")->_txt = text;
    oblicz();
    flushInput();
}

void TPopUp::draw()
{
    drawDialogOver(ekran, *gui);
}

void updateYesNoDialog(TGui& gui)
{
    updateFrameDelta();
    if (mouse)
        mouse->update();
    gui.update();
}

int yesNoAnswer(TGui& gui)
{
    // "Yes" is tested first, so Enter and Escape hit in the same frame give 1.
    if (gui.clickedItem(u"yes") || plat::keyHit(plat::key::Enter) > 0)
        return 1;
    if (gui.clickedItem(u"NO") || plat::keyHit(plat::key::Escape) > 0)
        return 0;
    return -1;
}

void drawDialogOver(TEkran* behind, TGui& gui)
{
    if (behind)
        behind->draw();
    plat::setColor(255, 255, 255);
    plat::setAlpha(1);
    plat::setRotation(0);
    gui.draw();
}

int TPopUp::mainLoop(const String& text, TEkran* screen, int withNo)
{
    prepare(text, screen, withNo);
    for (;;) {
        plat::cls();
        updateYesNoDialog(*gui);
        draw();
        if (mouse)
            mouse->draw();
        plat::flip();
        // Read after the flip, so the box is on screen for at least one frame.
        const int answer = yesNoAnswer(*gui);
        if (answer >= 0) {
            plat::flushChars(); // the Enter or Esc that answered is also a typed character
            return answer;
        }
    }
}

int popUpYesNo(const String& text, TEkran* screen)
{
    // Without a box nothing is asked, and the caller gets the same 0 as for "no".
    return popUp ? popUp->mainLoop(text, screen, 1) : 0;
}

int popUpOk(const String& text, TEkran* screen)
{
    return popUp ? popUp->mainLoop(text, screen, 0) : 0;
}
