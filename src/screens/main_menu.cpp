/*
 * Runs the title screen, from the entrance of its widgets to a fade to black that ends the loop
 * with a result string. Two animations overlap: per and lPer slide and fade the widgets in, while
 * fade and dFade cover the whole screen. _updateAnims advances the first and _updateGuiAlpha turns
 * it into positions, and other screens call _updateAnims too, to keep the menu alive behind them.
 * creditsTime is a deadline that user actions push back. prepare must come first, as it creates
 * the star list and rewinds the animations.
 */
#include "screens/main_menu.h"

#include "core/frame_timer.h"
#include "core/global_snd.h"
#include "core/game_links.h"
#include "core/txt_file.h"
#include "fx/snow.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "screens/menu_links.h"
#include "screens/pick_mode.h"

#include <cmath>
#include <numbers>

std::shared_ptr<TMainMenu> mainMenu;

namespace {

constexpr int CREDITS_IDLE_MS = 8000;
constexpr int STAR_PERIOD_MS = 30;
constexpr int STARS_PER_EMISSION = 6;
constexpr int STAR_IMAGE = 2;
constexpr float BUTTONS_X = 157;
constexpr float MANAGER_Y = 575;
constexpr float STRIP_Y = 558;
constexpr float PANEL_X = 48;
constexpr float SLIDE = 300;
constexpr float RISE = 100;
constexpr float PANEL_ALPHA = 0.65f;

bool isAnim(const GuiObjectPtr& w)
{
    return w->_class == GUI_CLASS_ANIM;
}

float sinDeg(float degrees)
{
    return std::sin(degrees * std::numbers::pi_v<float> / 180.f);
}

} // namespace

void TMainMenu::setup()
{
    const auto table = loadTxtFile(u"txt/mainMenu.txt");
    // The lines of the text table are counted from 1, the array from 0.
    for (int i = 0; i < 3; ++i)
        txtHello[static_cast<size_t>(i)] = getTxtLine(table, i + 1);
    panel = loadImageChecked(u"gfx/gui/mainMenu/panel.png");
    plat::midHandleImage(panel);
    logo = loadImageChecked(u"gfx/gui/mainMenu/title.png");
    // Centres the logo on x2, y2; _updateAnims relies on this when it works out the logo's edges.
    plat::midHandleImage(logo);
    Gui = loadGui(u"gfx/gui/mainMenu/mainMenu.gui");
}

void TMainMenu::resetCreditsTime()
{
    creditsTime = plat::millisecs() + CREDITS_IDLE_MS;
}

void TMainMenu::_drawBack()
{
    resetDrawState();
    menuLinks::drawTreeScene();
    drawSnow();
}

void TMainMenu::_drawLogo()
{
    plat::drawImage(logo, x2, y2, 0);
}

void TMainMenu::draw()
{
    _drawBack();
    // The stars are drawn before the logo, so it covers their upper part; the general particles
    // come after the widgets.
    drawParticles(starParticles);
    _drawLogo();
    _drawGui();
    drawParticles();
    _drawFade();
    _drawMouse();
}

void TMainMenu::_updateFromOtherScreen()
{
    updateParticlesAlways();
    updateParticles();
    _updateAnims();
}

void TMainMenu::_updateBack()
{
    menuLinks::updateTreeScene();
}

void TMainMenu::_updateGuiAlpha()
{
    if (!Gui)
        return;
    const bool profile = menuLinks::hasProfile();
    // The share of the slide still to go. With lPer at 0.5 the buttons are at 157 - 150 = 7 and
    // the manager button at 575 + 50 = 625.
    const float d = 1 - lPer;
    for (const auto& w : Gui->_listaObiektow) {
        // Without a profile the buttons get a different second state value from the one they have
        // with a profile; animations are left alone.
        if (!profile && !isAnim(w))
            w->setState(1, 0);
        else if (profile)
            w->setState(1, 1);
        // Value and target are set together so that the widget has no fade of its own left to run.
        w->_alpha = w->_dAlpha = lPer;
        if (!w->dim)
            continue;
        if (equalsNoCase(w->_id, u"MANAGER")) {
            w->dim->y = MANAGER_Y + RISE * d;
            w->countDims();
        } else if (!isAnim(w)) {
            w->dim->x = BUTTONS_X - SLIDE * d;
            w->countDims();
        } else if (equalsNoCase(w->_id, u"PASEK")) {
            w->dim->y = STRIP_Y + RISE * d;
        } else if (equalsNoCase(w->_id, u"TLO")) {
            w->dim->x = PANEL_X - SLIDE * d;
        }
    }
    // Has to follow the loop, which has just given this panel the full lPer like the other
    // widgets.
    if (auto tlo = Gui->findItem(u"tlo"))
        tlo->_alpha = tlo->_dAlpha = PANEL_ALPHA * lPer;
}

void TMainMenu::_updateAnims()
{
    per += 0.01f * frameDelta;
    if (per > 1)
        per = 1;
    // Rises quickly and then settles: per 0.5 already gives about 0.707.
    lPer = sinDeg(90.f + 90.f * (1 - per));
    // mainLoop compares lPer with 1 exactly before it asks for a first profile, so a value just
    // short of it would never open that dialog.
    if (per == 1)
        lPer = 1; // the sine of 90 degrees in floats is not always exactly 1

    const int halfW = plat::imageWidth(logo) / 2;
    const int halfH = plat::imageHeight(logo) / 2;
    const int left = static_cast<int>(x2 - static_cast<float>(halfW));
    const int right = static_cast<int>(x2 + static_cast<float>(halfW));
    const int red = plat::rand(150, 255);
    const int green = plat::rand(150, 255);
    const int now = plat::millisecs();
    // Once more than 30 ms have passed, six stars start at random points along the logo's width,
    // 10 to 20 pixels above its bottom edge. One emission shares a single colour between red,
    // yellow and green.
    if (now > partTime) {
        partTime = now + STAR_PERIOD_MS;
        for (int i = 0; i < STARS_PER_EMISSION; ++i) {
            const int x = plat::rand(left, right);
            const int y = static_cast<int>(y2 + static_cast<float>(halfH + plat::rand(-20, -10)));
            spawnParticleWithSpeed(STAR_IMAGE, x, y, 0, 0, plat::rnd(0.5f, 1.0f), createRGB(red, green, 0),
                                   plat::LIGHTBLEND,
                                   starParticles);
        }
    }
    updateParticles(starParticles);
}

void TMainMenu::_updateCreditsTime()
{
    if (plat::millisecs() > creditsTime) {
        menuLinks::runCredits();
        // Set again after the credits return; the old deadline has passed and would reopen them on
        // the next frame.
        resetCreditsTime();
    }
}

void TMainMenu::update()
{
    updateCommon();
    _updateGui();
    // Comes after _updateGui so that the slide has the last word on positions and alphas. It uses
    // the lPer left by the previous _updateAnims.
    _updateGuiAlpha();
    _updateAlpha();
    updateParticlesAlways();
    updateParticles();
    _updateFade();
    _updateEnviroment();
    _updateAnims();
    _updateBack();
    _updateCreditsTime();
}

void TMainMenu::_prepareProfileManagerButton()
{
    if (!Gui)
        return;
    auto button = Gui->getItemAs<TButton>(u"manager");
    button->_txt = menuLinks::hasProfile() ? txtHello[0] + menuLinks::profileName() + txtHello[1] : txtHello[2];
    // The label's length depends on the profile name, so the dimensions are counted again after
    // the text is set.
    button->CountDims();
}

void TMainMenu::_prepareSelf()
{
    _exit = 0;
    wynik.clear();
    // Starts covered with 0 as the target; goOut swaps the two values to leave.
    fade = 1;
    dFade = 0;
    for (int i = 0; i < 51; ++i)
        updateFrameDelta();
    starParticles = std::make_shared<TParticleList>();
    // Up on the left, clear of the tree top, where the tree-top star hangs.
    x2 = TITLE_X;
    y2 = TITLE_Y;
    resetCreditsTime();
}

void TMainMenu::_prepareAnims()
{
    menuLinks::setNightTree();
    per = 0;
    lPer = 0;
}

void TMainMenu::prepare()
{
    _prepareProfileManagerButton();
    _prepareSelf();
    _prepareAnims();
    if (globalSnd)
        globalSnd->playMyMusic(u"main menu");
}

String TMainMenu::mainLoop()
{
    prepare();
    while (_exit == 0) {
        _runFrame();
        // The first profile is asked for only when the widgets have arrived. Until one exists,
        // this branch is taken again on each later frame and the menu's own controls are not read.
        if (!menuLinks::hasProfile() && lPer == 1) {
            menuLinks::createNewProfile();
            resetCreditsTime();
        } else {
            _controlGUI();
            _controlKEYBOARD();
        }
        // Holds the credits back while the menu is fading out.
        if (dFade == 1)
            resetCreditsTime();
        if (fadedToBlack())
            _exit = 1;
    }
    return wynik;
}

void TMainMenu::_controlKEYBOARD()
{
    if (plat::keyHit(plat::key::Escape) > 0)
        goExit();
}

void TMainMenu::_controlGUI()
{
    if (!Gui)
        return;
    if (Gui->clickedItem(u"PLAYQUEST")) {
        // The deadline is renewed after the call, because time spent in another screen would
        // otherwise count as idle.
        goQuest();
        resetCreditsTime();
    }
    if (Gui->clickedItem(u"SETTINGS")) {
        goSettings();
        resetCreditsTime();
    }
    if (Gui->clickedItem(u"CREDITS")) {
        goCredits();
        resetCreditsTime();
    }
    if (Gui->clickedItem(u"EXIT"))
        goExit();
    if (Gui->clickedItem(u"manager")) {
        goProfileManager();
        resetCreditsTime();
    }
}

void TMainMenu::goProfileManager()
{
    menuLinks::runProfileManager();
}

void TMainMenu::goQuest()
{
    if (menuLinks::canResumeQuest() != 0) {
        wynik = u"RESUME-QUEST";
    } else {
        wynik = u"NEW-QUEST";
        // Without a pick-mode screen the mode falls back to 0. The choice is stored in the profile
        // before the menu starts to leave.
        const int mode = pickMode ? pickMode->mainLoop() : 0;
        plat::printLine(u"PICKED MODE : " + toStr(mode));
        menuLinks::setProfileMode(mode);
    }
    goOut();
}

void TMainMenu::goSettings()
{
    menuLinks::runSettings(this);
}

void TMainMenu::goExit()
{
    goOut();
    menuLinks::saveProfiles();
    // Setting this after goOut is fine, since mainLoop returns wynik only when the fade has
    // finished.
    wynik = u"END";
}

// Leaving does not stop the loop at once: mainLoop sets _exit when fadedToBlack says so. fade
// restarts from 0 even if the opening fade was still running.
void TMainMenu::goOut()
{
    dFade = 1;
    fade = 0;
}
