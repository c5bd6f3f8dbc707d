/*
 * Holds the full-screen flag and the two volumes, keeps them in the settings file and runs the
 * dialog that changes them. Volumes are whole steps from 0 to 10 in the dialog and go to globalSnd
 * as tenths, so 7 becomes 0.7. In each pass of mainLoop, _runFrame comes first and the button
 * clicks are handled after it. Changes take effect at once but are written to the file only when
 * the dialog has faded out.
 */
#include "game/options.h"

#include "core/config.h"
#include "core/global_snd.h"
#include "core/num_util.h"
#include "game/program.h"
#include "core/txt_file.h"
#include "fx/snow.h"
#include "gui/gui.h"
#include "gui/mouse.h"
#include "screens/main_menu.h"

#include <algorithm>

std::shared_ptr<TOptions> options;

String settingsPath()
{
    return baseDir + u"/Data/settings.dat";
}

void TOptions::saveOptions()
{
    const auto file = createConfigFile();
    file->setFloat(u"settings::fullScreen", static_cast<float>(fullScreen), 0);
    file->setFloat(u"settings::musicVolume", static_cast<float>(musicVol), 0);
    file->setFloat(u"settings::soundVolume", static_cast<float>(soundVol), 0);
    file->save(settingsPath());
}

void TOptions::loadOptions()
{
    const String path = settingsPath();
    // On a first run the current member values are written out, so the read below finds a file
    // holding the defaults.
    if (plat::fileType(path) == 0)
        saveOptions();
    const auto file = loadConfigFile(path);
    file->printAll();
    fullScreen = truncToInt(file->getFloat(u"settings::fullScreen", 0, 0));
    soundVol = truncToInt(file->getFloat(u"settings::soundVolume", 0, 0));
    musicVol = truncToInt(file->getFloat(u"settings::musicVolume", 0, 0));
    globalSnd->setMusicVol(static_cast<float>(musicVol) / 10.f);
    globalSnd->setSoundVol(static_cast<float>(soundVol) / 10.f);
}

float TOptions::soundVolFloat() const
{
    return static_cast<float>(soundVol) / 10.f;
}

float TOptions::musicVolFloat() const
{
    return static_cast<float>(musicVol) / 10.f;
}

void TOptions::openScreen()
{
    plat::openGraphics(800, 600, fullScreen != 0 ? 32 : 0, 60);
}

void TOptions::checkSoundStuff()
{
    // The plus and minus buttons step the volume without checking the ends and rely on this clamp:
    // 10 plus one comes back as 10, 0 minus one as 0.
    musicVol = std::clamp(musicVol, 0, 10);
    soundVol = std::clamp(soundVol, 0, 10);
    globalSnd->setMusicVol(static_cast<float>(musicVol) / 10.f);
    globalSnd->setSoundVol(static_cast<float>(soundVol) / 10.f);
}

void TOptions::switchScreen()
{
    fullScreen = fullScreen == 0 ? 1 : 0;
    openScreen();
}

namespace {

constexpr int KEY_ESCAPE = 27;
// The bulb rows: bulb i (1..10) is centred on (bulbX0 + bulbStep * i, row y).
constexpr int bulbX0 = 361;
constexpr int bulbStep = 18;
constexpr int musicRowY = 210;
constexpr int soundRowY = 291;
constexpr int bulbCount = 10;

} // namespace

void TOptions::setup()
{
    Gui = loadGui(u"gfx/gui/options/options.gui");
    bulb[0] = loadImageChecked(u"gfx/gui/options/bulb_off.png", -1);
    bulb[1] = loadImageChecked(u"gfx/gui/options/bulb_on.png", -1);
    plat::midHandleImage(bulb[0]);
    plat::midHandleImage(bulb[1]);
}

void TOptions::_drawBack()
{
    if (ekran)
        ekran->draw();
    // The screen behind may leave any drawing state, so it is reset before the dialog's own parts
    // are drawn.
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    plat::setBlend(plat::ALPHABLEND);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
}

void TOptions::_drawBars()
{
    plat::setScale(1.f, 1.f);
    plat::setAlpha(alpha);
    for (int i = 1; i <= bulbCount; ++i) {
        const auto x = static_cast<float>(bulbX0 + bulbStep * i);
        // A volume of 3 lights bulbs 1 to 3, and 0 lights none. Both rows use the dialog's alpha,
        // so they fade along with it.
        plat::drawImage(bulb[i <= musicVol ? 1 : 0], x, static_cast<float>(musicRowY));
        plat::drawImage(bulb[i <= soundVol ? 1 : 0], x, static_cast<float>(soundRowY));
    }
}

void TOptions::_updateGUIOperations()
{
    if (Gui) {
        // Set again on every update, so the two buttons show the real mode whatever a click did to
        // them.
        Gui->getItem(u"on")->setState(fullScreen == 1 ? 1 : 0, fullScreen == 1 ? 1 : 0);
        Gui->getItem(u"off")->setState(fullScreen == 1 ? 0 : 1, fullScreen == 1 ? 0 : 1);
    }
    if (!mouse || mouse->leftPressed == 0)
        return;
    const int w = plat::imageWidth(bulb[1]);
    const int h = plat::imageHeight(bulb[1]);
    for (int i = 1; i <= bulbCount; ++i) {
        // Bulbs are drawn around their middle, so the hit box starts half an image back: bulb 1 is
        // centred on 379 and, 18 wide, starts at 370, where bulb 2 starts at 388.
        const int bx = bulbX0 + bulbStep * i - w / 2;
        if (mouse->inRect(bx, musicRowY - h / 2, w, h)) {
            // The lowest bulb gives 1; silence can be reached only with the minus buttons.
            musicVol = i;
            globalSnd->setMusicVol(musicVolFloat());
            globalSnd->click();
        }
        if (mouse->inRect(bx, soundRowY - h / 2, w, h)) {
            soundVol = i;
            globalSnd->setSoundVol(soundVolFloat());
            globalSnd->click();
        }
    }
}

void TOptions::draw()
{
    _drawBack();
    _drawGui();
    _drawBars();
    _drawMouse();
}

void TOptions::update()
{
    updateCommon();
    _updateGUIOperations();
    _updateAlpha();
    // This modal loop holds up the loop of the screen behind, so the snow and the menu's
    // animations are moved on from here to keep the background alive.
    updateSnow();
    if (mainMenu)
        mainMenu->_updateAnims();
    _updateGui();
}

void TOptions::mainLoop(TEkran* screen)
{
    // Only a raw pointer is kept and drawn in every frame, so the screen must outlive the dialog;
    // null means nothing is drawn behind.
    ekran = screen;
    dAlpha = 1.f;
    alpha = 0.f;
    for (;;) {
        _runFrame();
        if (plat::keyHit(KEY_ESCAPE) > 0 || (Gui && Gui->clickedItem(u"ok")))
            dAlpha = 0.f;
        if (Gui && (Gui->clickedItem(u"on") || Gui->clickedItem(u"off")))
            switchScreen();
        if (Gui && Gui->clickedItem(u"plus1")) {
            ++musicVol;
            checkSoundStuff();
        }
        if (Gui && Gui->clickedItem(u"plus2")) {
            ++soundVol;
            checkSoundStuff();
        }
        if (Gui && Gui->clickedItem(u"minus1")) {
            --musicVol;
            checkSoundStuff();
        }
        if (Gui && Gui->clickedItem(u"minus2")) {
            --soundVol;
            checkSoundStuff();
        }
        if (fadedOut())
            break;
    }
    // The Esc that closed the dialog is also a typed character.
    plat::flushChars();
    saveOptions();
}
