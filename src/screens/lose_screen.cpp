/*
 * Shows the end-of-level choice in its own loop over the board, which goes on being updated and
 * drawn. prepare sets alpha well below zero, so the rising fade doubles as the delay before the
 * dialog appears. A button stores wynik and turns the fade round, and mainLoop returns wynik once
 * fadedOut reports the end.
 */
#include "screens/lose_screen.h"

#include "core/game_links.h"
#include "fx/particles.h"
#include "gui/gui.h"
#include "match3/main_game.h"

std::shared_ptr<TLoseScreen> loseScreen;

void TLoseScreen::setup()
{
    Gui = loadGui(u"gfx/gui/loseScreen/loseScreen.gui");
    img = plat::loadImage(u"gfx/gui/loseScreen/panel.png");
    plat::midHandleImage(img);
}

void TLoseScreen::prepare()
{
    STANDARD_DATA();
    toExit = 0;
    // Starting far below zero keeps the dialog hidden for 160 frames.
    alpha = -8.f;
    dAlpha = 1.f;
    wynik.clear();
    if (!Gui)
        Gui = createGui();
}

String TLoseScreen::mainLoop()
{
    prepare();
    do {
        _runFrame();
        // No keys here; an Escape left unread would open the pause menu once the level screen resumes.
        plat::keyHit(plat::key::Escape);
        // Clicks count only once the dialog has begun to show and before a choice is made. Either
        // choice sets dAlpha to 0, so a second click cannot change the result during the fade-out.
        if (alpha > 0.f && dAlpha == 1.f) {
            if (Gui->clickedItem(u"RESTART"))
                goRESTART();
            else if (Gui->clickedItem(u"MAINMENU"))
                goMAIN_MENU();
        }
        if (fadedOut())
            toExit = 1;
    } while (toExit == 0);
    return wynik;
}

void TLoseScreen::goRESTART()
{
    dAlpha = 0.f;
    wynik = u"RESTART";
}

void TLoseScreen::goMAIN_MENU()
{
    wynik = u"MAIN-MENU-RESTART";
    dAlpha = 0.f;
}

void TLoseScreen::update()
{
    updateCommon();
    _updateBack();
    _updateAlpha();
    updateParticlesAlways(nullptr);
    updateParticles(nullptr);
    _updateGui();
}

void TLoseScreen::_updateBack()
{
    if (mainGame)
        mainGame->_updateFromOtherScreen();
}

void TLoseScreen::draw()
{
    _drawBack();
    _drawGui();
    _drawFade();
    _drawMouse();
}

void TLoseScreen::_drawBack()
{
    if (mainGame)
        mainGame->draw();
    plat::setColor(255, 255, 255);
    plat::setAlpha(alpha);
    plat::setBlend(plat::ALPHABLEND);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    if (particleImages[10])
        plat::drawImage(particleImages[10], 400.f, 140.f, 0);
    // The widgets get the same alpha as the screen, including the negative values of the opening
    // wait.
    if (Gui)
        Gui->setGuiAlpha(alpha);
}
