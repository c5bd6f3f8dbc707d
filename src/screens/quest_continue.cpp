/*
 * Runs a blocking dialog over another screen and returns the choice as a string. The go methods
 * store the result and set _exit, which ends the loop after the current frame.
 */
#include "screens/quest_continue.h"

#include "core/game_links.h"
#include "fx/particles.h"
#include "gui/gui.h"

void TQuestContinue::loadLayout(const String& path)
{
    Gui = loadGui(path);
}

void TQuestContinue::setup()
{
    loadLayout(u"gfx/gui/resume/resume_quest.gui");
}

void TQuestContinue::_drawBack()
{
    if (ekran)
        ekran->draw();
}

void TQuestContinue::prepare(TEkran* screen)
{
    ekran = screen;
    wynik.clear();
    // Must be cleared on each opening: the value left by the last answer would end the loop before
    // its first frame.
    _exit = 0;
}

void TQuestContinue::update()
{
    updateCommon();
    _updateFade();
    _updateAlpha();
    updateParticlesAlways(nullptr);
    updateParticles(nullptr);
    _updateGui();
}

void TQuestContinue::draw()
{
    _drawBack();
    _drawGui();
    drawParticles(nullptr);
    _drawFade();
}

void TQuestContinue::_controlGUI()
{
    if (!Gui)
        return;
    if (Gui->clickedItem(u"resume"))
        goResume();
    else if (Gui->clickedItem(u"new"))
        goStartNew();
    else if (Gui->clickedItem(u"exit"))
        goExit();
}

void TQuestContinue::_controlKEYBOARD()
{
    if (plat::keyHit(plat::key::Escape) > 0)
        goExit();
}

void TQuestContinue::goExit()
{
    wynik.clear();
    _exit = 1;
}

void TQuestContinue::goResume()
{
    wynik = u"RESUME";
    _exit = 1;
}

void TQuestContinue::goStartNew()
{
    wynik = u"NEW";
    _exit = 1;
}

String TQuestContinue::mainLoop(TEkran* screen)
{
    prepare(screen);
    while (!_exit) {
        plat::cls();
        update();
        draw();
        plat::flip();
        _controlGUI();
        // Runs after the buttons, so Escape in the same frame as a click on "resume" clears the
        // result and the dialog returns "".
        _controlKEYBOARD();
    }
    return wynik;
}
