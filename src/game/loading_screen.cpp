/*
 * Shows a fading picture and a row of dots while the game's resources load. PART1 starts the fade
 * and hands nextFrame to the platform as the loading-frame callback, so drawing goes on between
 * file reads; each part ends in progress, which counts it in partsDone. The shown count p may lag
 * behind partsDone, and nextFrame closes the gap one dot at a time, then removes the callback.
 * PART7 ends by draining what is left and fading to black.
 */
#include "game/loading_screen.h"

#include "core/frame_timer.h"
#include "core/global_snd.h"
#include "game/options.h"
#include "game/profile_manager.h"
#include "core/txt_file.h"
#include "fx/fly_text.h"
#include "fx/particles.h"
#include "fx/santa.h"
#include "fx/snow.h"
#include "fx/sople.h"
#include "gui/theme.h"
#include "match3/catalogs.h"
#include "match3/level_manager.h"
#include "match3/main_game.h"
#include "screens/credits.h"
#include "screens/tutorial.h"
#include "screens/delete_profile.h"
#include "screens/enter_text.h"
#include "screens/in_game_menu.h"
#include "screens/lose_screen.h"
#include "screens/main_menu.h"
#include "screens/pick_mode.h"
#include "screens/pop_up.h"
#include "screens/win_screen.h"
#include "tree/tree_screen.h"

#include <algorithm>

std::shared_ptr<TLoadingScreen> loadingScreen;

namespace {

// Absorbs the first, very large frame delta so a fade is not cut short.
constexpr int settleFrames = 151;
constexpr float fadeStep = 0.05f;

} // namespace

TLoadingScreen::TLoadingScreen()
{
    back = loadImageChecked(u"gfx/gui/loading/back.jpg");
    loadTxt = loadImageChecked(u"gfx/gui/loading/loading.png");
    dot[0] = loadImageChecked(u"gfx/gui/loading/false.png");
    dot[1] = loadImageChecked(u"gfx/gui/loading/true.png");
    plat::midHandleImage(dot[0]);
    plat::midHandleImage(dot[1]);
}

TLoadingScreen::~TLoadingScreen()
{
    // The callback captures this, so it must not outlive the screen. The condition matches the
    // times when it is still installed, since nextFrame removes it once nothing is pending.
    if (fadingIn || p < partsDone)
        plat::setLoadingFrames({});
}

void TLoadingScreen::_drawBack()
{
    plat::cls();
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    plat::drawImage(back, 0.f, 0.f);
}

void TLoadingScreen::_drawProgress()
{
    plat::setBlend(plat::ALPHABLEND);
    plat::setAlpha(1.f);
    const int w = plat::imageWidth(dot[0]) + 25;
    const int y = static_cast<int>(static_cast<float>(plat::graphicsHeight()) * 0.8f + 25.f);
    for (int i = 1; i <= maxProgress; ++i) {
        // Centres the row on the screen. With a spacing image 15 wide, w is 40, so on an 800 wide
        // screen dot 1 lies at 400 - 140 + 20 = 280, dot 4 at 400 and dot 7 at 520.
        const int x = plat::graphicsWidth() / 2 - (maxProgress * w) / 2 + w / 2 + (i - 1) * w;
        const bool done = i <= p;
        // A black copy two pixels down and right goes first, as the dot's shadow; it is fainter
        // for a pending dot too.
        plat::setColor(0, 0, 0);
        plat::setAlpha(done ? 0.5f : 0.1f);
        plat::drawImage(dot[1], static_cast<float>(x + 2), static_cast<float>(y + 2));
        plat::setColor(255, 255, 255);
        plat::setAlpha(done ? 1.f : 0.2f);
        plat::drawImage(dot[1], static_cast<float>(x), static_cast<float>(y));
    }
}

void TLoadingScreen::draw2()
{
    _drawBack();
    _drawProgress();
}

// A dot's frame is no loop's: it shows as soon as it is drawn.
void TLoadingScreen::draw()
{
    draw2();
    plat::flipAtOnce();
}

namespace {

void drawOverlay(float a)
{
    plat::setColor(0, 0, 0);
    plat::setAlpha(a);
    plat::drawRect(0.f, 0.f, 800.f, 600.f);
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
}

// Settles the frame clock, the very first delta being huge.
void settleFrameClock()
{
    for (int i = 0; i < settleFrames; ++i)
        updateFrameDelta();
    plat::setBlend(plat::ALPHABLEND);
}

// One frame of a fade: moves the black overlay `a` in direction `dir` (1
// darker, -1 lighter) over the loading picture; true while not past the end.
bool fadeFrame(TLoadingScreen& screen, float& a, float dir)
{
    plat::cls();
    updateFrameDelta();
    screen.draw2();
    // The step follows elapsed time, not the frame count: at a frameDelta of 1 a full fade takes
    // about twenty frames.
    a += dir * fadeStep * frameDelta;
    drawOverlay(a);
    plat::flip();
    return dir < 0.f ? a >= 0.f : a <= 1.f;
}

} // namespace

void TLoadingScreen::fadeMeUp()
{
    settleFrameClock();
    fadeA = 1.f;
    // Must be set before the callback can run: with no fade and no dot pending, nextFrame would
    // remove the callback at once.
    fadingIn = true;
    plat::setLoadingFrames([this] { nextFrame(); });
    plat::loadingFrame();
}

void TLoadingScreen::nextFrame()
{
    if (fadingIn) {
        fadingIn = fadeFrame(*this, fadeA, -1.f);
    } else if (p < partsDone) {
        ++p;
        draw();
    }
    // Tested after the step above, so the frame that shows the last waiting item also ends the
    // callback. Later parts then draw their dots straight from progress.
    if (!fadingIn && p == partsDone)
        plat::setLoadingFrames({});
}

void TLoadingScreen::showPending()
{
    // A false result from loadingFrame ends the wait too, even if dots are still pending.
    while ((fadingIn || p < partsDone) && plat::loadingFrame()) {
    }
}

void TLoadingScreen::fadeMeDown()
{
    // The waiting dots come first, so that the whole row is lit before the picture darkens.
    showPending();
    settleFrameClock();
    float a = 0.f;
    while (fadeFrame(*this, a, 1.f)) {
    }
}

void TLoadingScreen::PART1()
{
    // Comes before the loads so that their waiting time is already covered by the fade-in. The
    // global objects used in this and the later parts are not checked for null, so they must exist
    // before the parts run.
    fadeMeUp();
    windowTheme = createTheme(u"temat1", u"gfx/gui/window/temat1.txt");
    mainGame->setup();
    treeScreen->setup();
    loadSizes();
    loadTilesCatalog();
    loadTileBacksCatalog();
    loadBackgroundsCatalog();
    loadRamkiCatalog();
    pickMode->setup();
    loadTutorial();
    globalSnd->loadMusicPart(1);
    deleteProfile->setup();
    Teksty::setup();
    progress();
}

void TLoadingScreen::PART2()
{
    mainMenu->setup();
    loseScreen->setup();
    winScreen->setup();
    inGameMenu->setup();
    popUp->setup();
    globalSnd->loadMusicPart(2);
    enterText->setup();
    loadSantaImage();
    progress();
}

void TLoadingScreen::PART3()
{
    levelManager->setup();
    profileManager->setup();
    globalSnd->loadMusicPart(3);
    progress();
}

void TLoadingScreen::PART4()
{
    globalSnd->setup();
    options->setup();
    loadParticleImages();
    loadBonusyCatalog();
    setupFlyTexts();
    loadSnowImages();
    globalSnd->loadMusicPart(4);
    progress();
}

void TLoadingScreen::PART5()
{
    TParticle::setup();
    profileManager->loadProfiles();
    Poswiata::setup();
    globalSnd->loadMusicPart(5);
    credits->setup();
    loadSopleCatalog();
    progress();
}

void TLoadingScreen::PART6()
{
    globalSnd->loadMusicPart(6);
    progress();
}

void TLoadingScreen::PART7()
{
    globalSnd->loadMusicPart(7);
    progress();
    // Has to follow progress, which counts the seventh part; otherwise the last dot would be
    // missing from the fade-out.
    fadeMeDown();
}

void TLoadingScreen::progress()
{
    plat::pollSystem();
    partsDone = std::min(partsDone + 1, maxProgress);
    // Earlier items are still queued. With p 1 and partsDone just raised to 3, dot 2 is waiting,
    // so dot 3 must not jump ahead; with p 2 nothing waits and dot 3 is drawn below.
    if (fadingIn || p < partsDone - 1)
        return; // the loading frames show it in its turn
    p = partsDone;
    draw();
}
