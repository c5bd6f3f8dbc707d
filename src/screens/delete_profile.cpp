/*
 * Asks a yes-or-no question over the live main menu and returns the answer as an int. prepare
 * starts the fade-in, _runFrame drives each frame, and a choice just stores wynik and sets the
 * fade target to 0. The loop runs on until fadedOut, so the caller gets the answer after the
 * dialog has gone.
 */
#include "screens/delete_profile.h"

#include "core/game_links.h"
#include "fx/snow.h"
#include "gui/gui.h"
#include "screens/main_menu.h"

std::shared_ptr<TDeleteProfile> deleteProfile;

void TDeleteProfile::setup()
{
    Gui = loadGui(u"gfx/gui/deleteProfile/deleteProfile.gui");
}

void TDeleteProfile::prepare()
{
    alpha = 0;
    dAlpha = 1;
    if (!Gui)
        Gui = createGui();
    plat::flushKeys();
}

void TDeleteProfile::update()
{
    if (mainMenu)
        mainMenu->_updateAnims();
    updateCommon();
    updateSnow();
    _updateAlpha();
    _updateGui();
}

void TDeleteProfile::_drawBack()
{
    if (mainMenu)
        mainMenu->draw();
    plat::setColor(255, 255, 255);
    plat::setScale(1, 1);
    plat::setAlpha(1);
    plat::setBlend(plat::ALPHABLEND);
    plat::setRotation(0);
    if (Gui)
        Gui->setGuiAlpha(alpha);
}

void TDeleteProfile::draw()
{
    _drawBack();
    _drawGui();
    _drawMouse();
}

int TDeleteProfile::mainLoop()
{
    prepare();
    do {
        _runFrame();
        // At any other alpha the buttons and keys are not looked at.
        if (alpha == 1) {
            if (Gui->clickedItem(u"OK") || plat::keyHit(plat::key::Enter) > 0) {
                wynik = 1;
                dAlpha = 0;
            } else if (Gui->clickedItem(u"cancel") || plat::keyHit(plat::key::Escape) > 0) {
                wynik = 0;
                dAlpha = 0;
            }
        }
    } while (!fadedOut());
    plat::flushKeys();
    return wynik;
}
