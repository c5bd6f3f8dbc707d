/*
 * Runs the pause dialog as its own loop while the board behind it is still updated and drawn
 * through mainGame. A choice goes through close, which records the result and starts the fade-out;
 * mainLoop returns that result once fadedOut reports the end. Options is the exception, as it
 * opens on top and leaves this loop running.
 */
#include "screens/in_game_menu.h"

#include "core/game_links.h"
#include "gui/gui.h"
#include "match3/main_game.h"

std::shared_ptr<TInGameMenu> inGameMenu;

void TInGameMenu::setup()
{
    Gui = loadGui(u"gfx/gui/inGameMenu/inGameMenu.gui");
}

void TInGameMenu::prepare()
{
    toExit = 0;
    alpha = 0.f;
    dAlpha = 1.f;
    wynik = u"RESUME";
    if (!Gui)
        Gui = createGui();
}

String TInGameMenu::mainLoop()
{
    prepare();
    do {
        _runFrame();
        _controlGUI();
        _controlKEYBOARD();
        if (fadedOut())
            toExit = 1;
    } while (toExit == 0);
    // The Esc that closed the menu is also a typed character.
    plat::flushChars();
    return wynik;
}

void TInGameMenu::update()
{
    updateCommon();
    _updateBack();
    _updateAlpha();
    _updateGui();
}

void TInGameMenu::_updateBack()
{
    if (mainGame)
        mainGame->_updateFromOtherScreen();
}

void TInGameMenu::draw()
{
    _drawBack();
    _drawGui();
    _drawMouse();
}

void TInGameMenu::_drawBack()
{
    if (mainGame)
        mainGame->draw();
    plat::setScale(1.f, 1.f);
    plat::setAlpha(alpha);
    plat::setColor(255, 255, 255);
    plat::setRotation(0.f);
}

// Can be called again before the fade ends; the last result given is the one returned.
void TInGameMenu::close(const String& result)
{
    wynik = result;
    dAlpha = 0.f;
}

void TInGameMenu::_controlGUI()
{
    if (Gui->clickedItem(u"RESTART"))
        close(u"RESTART");
    if (Gui->clickedItem(u"RESUME"))
        close(u"RESUME");
    if (Gui->clickedItem(u"OPTIONS"))
        goOptions();
    if (Gui->clickedItem(u"MAINMENU"))
        close(u"MAIN-MENU");
}

// Runs after _controlGUI, so Escape in the same frame as a button click turns the result into
// "RESUME".
void TInGameMenu::_controlKEYBOARD()
{
    if (plat::keyHit(plat::key::Escape) > 0)
        close(u"RESUME");
}

void TInGameMenu::goOptions()
{
    gameLink::runSettings(this);
}
