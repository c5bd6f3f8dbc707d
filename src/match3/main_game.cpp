/*
 * Runs one level on the screen, from the opening wait to a win, a loss or an exit, and returns a
 * result word to the caller of mainLoop. The board comes in through setLevel; prepare() resets the
 * screen for it, and the loop repeats frame and controls until toExit is set. In update() the
 * board moves before the state handlers, so a win is acted on in the same frame. The state string
 * picks the handler; handlers and the menu change it, fill wynik, and either set toExit or start a
 * fade that ends the loop.
 */
#include "match3/main_game.h"

#include "core/frame_timer.h"
#include "core/global_snd.h"
#include "core/num_util.h"
#include "core/game_links.h"
#include "core/profile_progress.h"
#include "fx/fly_text.h"
#include "fx/snow.h"
#include "gui/bmfont.h"
#include "gui/gui.h"
#include "gui/gui_object.h"
#include "match3/board_links.h"
#include "match3/flying_tile.h"
#include "match3/level.h"
#include "match3/match3_game.h"
#include "match3/tile_match.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

std::shared_ptr<TMainGame> mainGame;
std::shared_ptr<TMatch3Game> match3Game;
plat::Image levelCompletedImage;

namespace {

// The letter keys are taken to have consecutive codes, so P is A + 15.
constexpr int keyP = plat::key::A + ('P' - 'A');
constexpr int keyW = plat::key::A + ('W' - 'A');
constexpr int keyF2 = plat::key::F1 + 1;

// The level screen's contacts with the tutorial hints (see boardLinks).
void levelTutorialUpdate(TMainGame& s)
{
    callLink(boardLinks.tutorialUpdate, s);
}

void levelTutorialDraw(TMainGame& s)
{
    callLink(boardLinks.tutorialDraw, s);
}

// When the level is won or lost its hint fades out; leaving the screen then
// drops it, so it never follows the player to the next one.
void levelTutorialKillHint()
{
    callLink(boardLinks.tutorialKillHint);
}

// Once the level is over its hint only fades out: the screens shown over the board
// draw it but never run the level's tutorial update, so it would hang there frozen.
void levelTutorialFadeOut()
{
    callLink(boardLinks.tutorialFadeOut);
}

// Without an active profile the level plays in the timed mode.
int profileMode()
{
    const auto profile = gameLink::activeProfile();
    return profile ? profile->mode : 0;
}

int profileLevelNumber()
{
    const auto profile = gameLink::activeProfile();
    return profile ? profile->nrLeveluQuest : 0;
}

// The developer keys need an entry "cheats.txt" (file or folder) in the working folder.
bool cheatsAllowed()
{
    return plat::fileType(u"cheats.txt") != 0;
}

String twoDigits(int v)
{
    return (v < 10 ? u"0" : u"") + toStr(v);
}

} // namespace

// ---------------------------------------------------------------- banner

void TLevelComplited::draw()
{
    // An empty state means the banner is hidden; start() shows it and reset() hides it again.
    if (state.empty())
        return;
    plat::setRotation(r);
    plat::setColor(255, 255, 255);
    plat::setAlpha(a);
    plat::setScale(s, s);
    if (levelCompletedImage)
        plat::drawImage(levelCompletedImage, x, y, 0);
}

void TLevelComplited::_update_begin()
{
    // The step shrinks from 0.0105 at per = 0 to 0.0005 near 1, so the banner slows down. Without
    // the constant part per would creep towards 1 and not arrive.
    speed = (1.f - per) * 0.01f + 0.0005f;
    per += speed * frameDelta;
    // The clamp also makes the exact comparison with 1 below come true.
    if (per > 1.f)
        per = 1.f;
    a = 0.5f + per;
    // The banner grows past its size and settles: the scale is 0.5 at per = 0, 1.5 at 0.7 and 1 at
    // the end.
    s = per <= 0.7f ? 0.5f + per / 0.7f : 1.5f - 0.5f * (per - 0.7f) / 0.3f;
    r = 0.f;
    x = 400.f;
    // The angle runs from 135 down to -135 degrees, so y swings about 200: roughly 271 at the
    // start, 300 at per = 1/6, 200 halfway, 100 at 5/6 and 129 at rest.
    const double angle = (135.0 - 270.0 * per) * std::numbers::pi / 180.0;
    y = 200.f + 100.f * static_cast<float>(std::sin(angle));
    if (per == 1.f)
        state = u"STEP3";
}

void TLevelComplited::update()
{
    const String st = upper(state);
    if (st == u"BEGIN")
        _update_begin();
    else if (st == u"STEP3")
        _update_step3();
}

void TLevelComplited::start()
{
    state = u"BEGIN";
    per = 0.f;
    x1 = -500.f;
    y1 = 600.f;
    x2 = 400.f;
    y2 = 150.f;
    mx = 700.f;
    my = 700.f;
}

void TLevelComplited::reset()
{
    state.clear();
}

// ---------------------------------------------------------------- setup

void TMainGame::setup()
{
    _setupGUI();
    _setupMatch3();
}

void TMainGame::_setupGUI()
{
    Gui = loadGui(u"gfx/gui/mainGame/game.gui");
    top = plat::loadImage(u"gfx/gui/mainGame/top.png", plat::DEFAULT_IMAGE_FLAGS);
    topRelaxed = plat::loadImage(u"gfx/gui/mainGame/top_relaxed.png", plat::DEFAULT_IMAGE_FLAGS);
    levelCompletedImage =
        plat::loadImage(u"gfx/particles/eng_level_complited.png", plat::FILTEREDIMAGE | plat::MIPMAPPEDIMAGE);
    // The handle goes to the middle of the image, so the banner scales about its x and y.
    plat::midHandleImage(levelCompletedImage);
    levelComplited = std::make_shared<TLevelComplited>();
    font = TBMFont::Create(u"gfx/fonts/", u"whitesmall_22.fnt");
    clickImg = plat::loadAnimImage(u"gfx/gui/mainGame/select.png", 42, 42, 0, 25,
                                   plat::FILTEREDIMAGE | plat::MIPMAPPEDIMAGE);
    plat::midHandleImage(clickImg);
    maxFrame = 21.f;
}

void TMainGame::_setupMatch3()
{
    tileMatch = std::make_shared<TTileMatch>();
    TTileMatch::setup();
    match3 = std::make_shared<TMatch3Game>();
}

// ---------------------------------------------------------------- from the state machine

void TMainGame::setLevel(const std::shared_ptr<TLevel>& board)
{
    level = board;
    if (!match3)
        match3 = std::make_shared<TMatch3Game>();
    // A null board is passed on as well, before the early return, so match3 does not keep the
    // previous one.
    match3->setLevel(board);
    if (!board)
        return;
    if (board->backGround)
        board->backGround->LoadImg();
    board->_startDrawing();
    // The first blink waits 5 to 8 seconds, longer than the 2 to 3 seconds between later ones.
    board->blinkTime = plat::millisecs() + plat::rand(5000, 8000);
    // The totals start from the board's own, because _updateGame copies them back every frame and
    // would otherwise overwrite what the board had collected.
    gwiazdkiZebrane = board->starsCollected;
    punktyZebrane = board->scoreCollected;
}

void TMainGame::setStartData()
{
    state = u"BEGIN";
    toExit = 0;
}

int TMainGame::isBonus(int id) const
{
    return level && level->isBonus(id) != 0 ? 1 : 0;
}

void TMainGame::setMatch(int r1, int c1, int r2, int c2, const String& kier)
{
    // A move already being shown stays: the search may offer another one, but it is dropped until
    // start is 0 again.
    if (!tileMatch || tileMatch->start != 0)
        return;
    tileMatch->tile1 = level ? level->cellPtr(r1, c1) : nullptr;
    tileMatch->tile2 = level ? level->cellPtr(r2, c2) : nullptr;
    tileMatch->reset();
    tileMatch->kier = kier;
}

// ---------------------------------------------------------------- the loop

void TMainGame::_prepareSelf()
{
    wynik.clear();
    dFade = 0.f;
    // The screen starts fully covered and fades in. The loop ends on fade and dFade both being 1,
    // so dFade must be 0 here or the level could end in its first frame.
    fade = 1.f;
    flyingTiles.clear();
    toExit = 0;
    state = u"BEGIN";
    spawnTextBanner(1, truncToInt(boardCenterX), truncToInt(boardCenterY), 400, 1.f);
    levelComplited->reset();
    // While hold is set no cell counts as under the mouse. _STATE_Begin clears it after the two
    // seconds set in time below.
    level->hold = 1;
    level->hideMe();
    time = plat::millisecs() + 2000;
    tileMatch->resetFull();
    timerOn = 0;
    // Negative means that no remaining time is stored; 0 cannot serve, since it is a valid rest
    // for a tick already due.
    _clockHeldLeft = -1;
    _bannerWaiting = 0;
    level->clicked = nullptr;
    match3->clicked = nullptr;
}

void TMainGame::_prepareTop()
{
    y = -51.f;
    speedy = -1.f;
    showHide = 1;
}

void TMainGame::prepare()
{
    // These objects are made here when setup() has not made them; _prepareSelf uses all of them,
    // and level, without a null check, so this must come first.
    if (!levelComplited)
        levelComplited = std::make_shared<TLevelComplited>();
    if (!tileMatch)
        tileMatch = std::make_shared<TTileMatch>();
    // setLevel is skipped when match3 already has this board, so its intro is not started a second
    // time here.
    if (!match3 || match3->level != level)
        setLevel(level);
    _prepareSelf();
    _prepareTop();
    if (globalSnd)
        globalSnd->playMyMusic(level->musicID);
    _startTime = plat::millisecs();
}

String TMainGame::mainLoop()
{
    // The state machine hands over a board first; without one there is nothing to play.
    if (!level)
        return u"MAIN-MENU";
    prepare();
    do {
        _runFrame();
        _controlGUI();
        _controlKEYBOARD();
        // This is the way out for the menu states, which set dFade to 1 and wait for the cover to
        // close. WIN-INFO and RESTART set toExit themselves and leave without a fade.
        if (fade == 1.f && dFade == 1.f)
            toExit = 1;
    } while (toExit == 0);
    finish();
    callLink(boardLinks.tutorialLeaveScreen);
    return wynik;
}

void TMainGame::finish()
{
    // Flights may leave the list or start others while they are updated, so each pass walks a
    // copy. The first pass forces every flight to its end; the second gives one update to those in
    // the list afterwards, including new ones.
    const std::vector<FlightPtr> first(flyingTiles.begin(), flyingTiles.end());
    for (const FlightPtr& f : first) {
        f->per = 1.f;
        f->update();
    }
    const std::vector<FlightPtr> second(flyingTiles.begin(), flyingTiles.end());
    for (const FlightPtr& f : second)
        f->update();
}

// ---------------------------------------------------------------- update

void TMainGame::update()
{
    updateCommon();
    _updateGame();
    _updateState();
    _updateFade();
    updateParticlesAlways(nullptr);
    updateParticles(nullptr);
    updateParticles(pointsParticles);
    updateParticles(chainParticles);
    updateParticles(textParticles);
    _updateSpec();
    _updateGui();
    _updateCzas();
    _updateSelect();
    _updateEnviroment();
    if (state != u"WIN" && state != u"WIN-INFO")
        levelTutorialUpdate(*this);
    else
        levelTutorialFadeOut();
    _updateTileMatch();
}

void TMainGame::_updateGame()
{
    // The flags are cleared just before the board moves, so what eraseTiles sets during
    // match3->update() can be read for the rest of this frame.
    EVENT_MATCH = 0;
    EVENT_SPEC_TILE_MATCH = 0;
    EVENT_CHAIN_MATCH = 0;
    match3->update();
    level->starsCollected = gwiazdkiZebrane;
    level->scoreCollected = punktyZebrane;
    // The state test makes this win fire once, as WIN() leaves NORMAL, and keeps a level already
    // lost or being left from being won.
    if (upper(state) == u"NORMAL" && level->win != 0)
        WIN();
}

void TMainGame::_updateState()
{
    // A state that no branch knows falls back to NORMAL, so a mistyped name resumes play instead
    // of stopping the screen.
    const String s = upper(state);
    if (s == u"BEGIN")
        _STATE_Begin();
    else if (s == u"WIN")
        _STATE_Win();
    else if (s == u"WIN-INFO")
        _STATE_WinInfo();
    else if (s == u"LOSE")
        _STATE_Lose();
    else if (s == u"MAIN-MENU")
        _STATE_Main_menu();
    else if (s == u"MAIN-MENU-RESTART")
        _STATE_Main_menu_restart();
    else if (s == u"RESTART")
        _STATE_Restart();
    else if (s != u"NORMAL")
        state = u"NORMAL";
}

void TMainGame::_STATE_Begin()
{
    const int now = plat::millisecs();
    if (now <= time)
        return;
    level->hold = 0;
    spawnBigBanner(0, truncToInt(boardCenterX), truncToInt(boardCenterY), 1000);
    timerOn = 1;
    // From here on time is the moment of the next clock tick, no longer the end of the opening
    // wait.
    time = now + 1000;
    state = u"NORMAL";
    level->_startDrawing();
    if (globalSnd)
        globalSnd->playBegin();
}

void TMainGame::_STATE_Win()
{
    tileMatch->resetFull();
    // WIN() sets pomCzas two seconds ahead, which leaves time for the banner and the board's outro
    // before the win screen. WIN-INFO then ends the loop on the next state update.
    if (plat::millisecs() > pomCzas) {
        callLink(boardLinks.runWinScreen);
        state = u"WIN-INFO";
    }
}

void TMainGame::_STATE_WinInfo()
{
    wynik = u"GET-NEXT-QUEST-LEVEL";
    toExit = 1;
}

void TMainGame::_STATE_Main_menu()
{
    // The loop goes on drawing until the fade is complete, and this handler runs again in each of
    // those frames with the same values.
    dFade = 1.f;
    wynik = u"MAIN-MENU";
}

void TMainGame::_STATE_Main_menu_restart()
{
    dFade = 1.f;
    wynik = u"MAIN-MENU-RESTART";
}

void TMainGame::_STATE_Restart()
{
    toExit = 1;
    wynik = u"RESTART-LEVEL";
}

void TMainGame::_updateFromOtherScreen()
{
    // While another screen is on top just the cells, the win banner, three particle lists and a
    // fading hint go on. The state handlers and the clock are not run, so czas does not drop and
    // no new win or loss starts.
    if (level)
        level->_updateTiles();
    _startWinBanner();
    if (levelComplited)
        levelComplited->update();
    updateParticles(pointsParticles);
    updateParticles(textParticles);
    updateParticles(chainParticles);
    levelTutorialFadeOut();
}

void TMainGame::_updateSpec()
{
    _startWinBanner();
    if (levelComplited)
        levelComplited->update();
}

void TMainGame::_updateGui()
{
    if (!Gui)
        return;
    const GuiObjectPtr menu = Gui->getItem(u"menu");
    // The button fades with the bar's slide: alpha is 0 at y = -51, 0.5 at -25.5 and 1 at 0.
    menu->_alpha = 1.f + y / 51.f;
    menu->_dAlpha = menu->_alpha;
    Gui->update();
}

void TMainGame::_updateCzas()
{
    if (timerOn == 0 || state == u"WIN" || state == u"WIN-INFO" || profileMode() != 0)
        return;
    // Once the player has chosen to leave (fading out to a menu, or a restart) the level cannot be lost any more.
    if (dFade != 0.f || toExit != 0)
        return;
    const int now = plat::millisecs();
    // While a hint holds the board the clock waits too: reading costs no time.
    if (callLink(boardLinks.hintHoldsBoard)) {
        // The rest of the current second is stored once, when the hold begins, and time is then
        // pushed ahead of now by it each frame. With 400 ms left when the hint appears, 400 ms are
        // left when it goes.
        if (_clockHeldLeft < 0)
            _clockHeldLeft = std::max(0, time - now);
        time = now + _clockHeldLeft;
        return;
    }
    _clockHeldLeft = -1;
    if (now <= time)
        return;
    // The next tick is counted from now and not from the old time, so a long frame or a visit to
    // the menu costs one second at most, not one for every second passed.
    time = now + 1000;
    level->czas -= 1;
    if (level->czas <= 0) {
        level->czas = 0;
        spawnTextBanner(10, 400, 300, 400, 1.f);
        timerOn = 0;
        levelTutorialKillHint();
        // The state changes before LOSE(), which passes it to the lose screen. With timerOn at 0
        // the clock cannot bring a second loss.
        state = u"LOSE";
        level->_startDrawingBack();
        LOSE();
    }
}

void TMainGame::_updateSelect()
{
    // sFrame climbs to 21 and starts again at 0, so _drawGame picks frames 0 to 21 of the 25
    // loaded.
    sFrame += 0.4f * frameDelta;
    if (sFrame > maxFrame)
        sFrame = 0.f;
}

void TMainGame::_updateEnviroment()
{
    updateSnow(nullptr);
    if (level && level->backGround && level->backGround->indoor)
        return; // flakes that fell before keep falling out; none start indoors
    const int now = plat::millisecs();
    if (now > snowTime) {
        snowTime = now + 25;
        // There is one even chance per 25 ms and at most one per frame, so about 20 flakes a
        // second at the most on average.
        if (plat::rand(1, 2) == 1)
            createSnowFlake(plat::rand(0, 800), -30, plat::rand(25, 100), plat::rand(450, 550));
    }
}

void TMainGame::_updateTileMatch()
{
    tileMatch->update();
}

void TMainGame::WIN()
{
    tileMatch->reset();
    pomCzas = plat::millisecs() + 2000;
    // The combo words still flying leave quickly, and the win banner waits for them.
    for (const auto& p : *textParticles) {
        if (p->n < FIRST_COMBO_BANNER || p->n > LAST_COMBO_BANNER)
            continue;
        // The number range alone does not prove the type, so a particle of another class is left
        // as it is.
        if (auto* word = dynamic_cast<TTextParticle*>(p.get())) {
            word->state = u"NEXT";
            word->da = 0.f;
            // The larger value is taken so that a word already fading faster is not slowed down.
            word->aSpeed = std::max(word->aSpeed, 0.15f);
        }
    }
    _bannerWaiting = 1;
    // Without a combo word on screen the banner starts right now; otherwise _updateSpec tries
    // again each frame.
    _startWinBanner();
    // The hint about this board fades out with it.
    levelTutorialKillHint();
    level->_startDrawingBack();
    state = u"WIN";
    if (globalSnd)
        globalSnd->playMyMusic(u"level-summary");
    speedy = 2.f;
    // With showHide at 0 _drawGui slides the top bar off the screen.
    showHide = 0;
}

void TMainGame::spawnComboBanner(int x, int y)
{
    // A new combo word would hold the waiting win banner back, or cover it once it is shown, so
    // none is made from the win on.
    if (_bannerWaiting || (levelComplited && !levelComplited->state.empty()))
        return;
    const auto banner = spawnBigBanner(plat::rand(FIRST_COMBO_BANNER, LAST_COMBO_BANNER), x, y, 0);
    banner->perSpeed = 0.02f;
}

bool TMainGame::comboBannerShown() const
{
    for (const auto& p : *textParticles)
        if (p->n >= FIRST_COMBO_BANNER && p->n <= LAST_COMBO_BANNER)
            return true;
    return false;
}

void TMainGame::_startWinBanner()
{
    if (!_bannerWaiting || comboBannerShown())
        return;
    // The flag is cleared before the start, so the calls in later frames do not restart the
    // banner.
    _bannerWaiting = 0;
    if (levelComplited)
        levelComplited->start();
}

void TMainGame::LOSE()
{
    tileMatch->reset();
    callLink(boardLinks.runLoseScreen, state);
}

// ---------------------------------------------------------------- controls

void TMainGame::goMENU()
{
    // Profiles are saved before the menu opens, whatever the player picks there. An answer other
    // than the two below leaves the state alone and play goes on.
    gameLink::saveProfiles();
    const String answer = upper(callLink(boardLinks.runInGameMenu));
    if (answer == u"RESTART")
        state = u"RESTART";
    else if (answer == u"MAIN-MENU")
        state = u"MAIN-MENU";
}

void TMainGame::_controlGUI()
{
    const bool menuClicked = Gui && Gui->clickedItem(u"MENU");
    if (plat::keyHit(plat::key::Escape) > 0 || menuClicked)
        goMENU();
}

void TMainGame::_controlKEYBOARD()
{
    // The key is tested first, so the file system is asked after a press and not in every frame.
    if (plat::keyHit(keyW) > 0 && cheatsAllowed())
        WIN();
    if (plat::keyHit(plat::key::Space) > 0 && cheatsAllowed())
        level->_shuffleTiles();
    if (plat::keyHit(plat::key::F1) > 0 && cheatsAllowed())
        state = u"RESTART";
    if (plat::keyHit(keyF2) > 0 && cheatsAllowed() && level->over)
        level->useVanish(truncToInt(level->over->r), truncToInt(level->over->c), 5);
    if (plat::keyHit(keyP) > 0 && cheatsAllowed())
        particlesOn = particlesOn == 0 ? 1 : 0;
}

// ---------------------------------------------------------------- drawing

void TMainGame::draw()
{
    // The order is back to front: words and banners lie over the bar, the fade covers all of them,
    // and the mouse stays visible on top of the fade.
    _drawBack();
    _drawGame();
    _drawTileMatch();
    _drawGui();
    drawParticles(nullptr);
    drawParticles(pointsParticles);
    drawParticles(chainParticles);
    drawParticles(textParticles);
    drawFlyTexts();
    _drawSpec();
    levelTutorialDraw(*this);
    _drawFade();
    _drawMouse();
}

void TMainGame::_drawBack()
{
    resetDrawState();
}

void TMainGame::_drawGame()
{
    // The board input draws nothing of its own: its drawing is the board's.
    if (match3 && match3->level)
        match3->level->draw();
    // The scale is set back before the selection mark, so it does not take over one left by the
    // board's drawing.
    plat::setScale(1.f, 1.f);
    if (match3 && match3->clicked) {
        plat::setColor(255, 255, 255);
        plat::setAlpha(match3->clicked->alpha);
        plat::setBlend(plat::ALPHABLEND);
        plat::setRotation(0.f);
        if (clickImg)
            plat::drawImage(clickImg, match3->clicked->x, match3->clicked->y, truncToInt(sFrame));
    }
}

void TMainGame::_drawTileMatch()
{
    if (tileMatch)
        tileMatch->draw();
}

void TMainGame::_drawSpec()
{
    if (levelComplited)
        levelComplited->draw();
}

void TMainGame::_drawGui()
{
    if (showHide != 0) {
        // The bar moves while it is drawn, so it stands still in frames without drawing. Coming
        // in, its speed falls from about 3.1 at y = -51 to 2.5 at 0; going out it keeps 2 until
        // -90.
        speedy = std::fabs(y / -90.f) + 2.5f;
        y += speedy * frameDelta;
        if (y > 0.f)
            y = 0.f;
    } else {
        speedy = 2.f;
        y -= 2.f * frameDelta;
        if (y < -90.f)
            y = -90.f;
    }
    resetDrawState();
    // Without a clock the bar shows no empty clock plaque.
    const plat::Image& bar = profileMode() != 0 && topRelaxed ? topRelaxed : top;
    if (bar)
        plat::drawImage(bar, 0.f, y, 0);
    if (Gui) {
        const GuiObjectPtr menu = Gui->getItem(u"menu");
        if (menu->dim) {
            // The button stays 28 pixels below the bar's top edge; countDims() must follow the new
            // y and come before the drawing.
            menu->dim->y = 28.f + y;
            menu->countDims();
        }
        Gui->draw();
    }

    plat::setScale(0.8f, 0.8f);
    // The numbers fade as the bar leaves: alpha is 1 at y = 0, 0.5 at -45 and 0 at -90.
    plat::setAlpha(1.f - std::fabs(y / -90.f));
    plat::setColor(255, 255, 255);
    const int ty = truncToInt(5.f + y);
    TFlyText::drawMyText(toStr(punktyZebrane), 287, ty, font, 1);
    TFlyText::drawMyText(toStr(gwiazdkiZebrane), 464, ty, font, 1);
    TFlyText::drawMyText(toStr(profileLevelNumber()), 624, ty, font, 1);
    if (profileMode() == 0)
        TFlyText::drawMyText(getTimeString(), 111, ty, font, 1);
    // The text scale of 0.8 would otherwise carry over to the particles drawn next.
    plat::setScale(1.f, 1.f);
}

void TMainGame::_drawTextOutlined(const String& text, float x, float y_, float alpha_, const TRGB& rgb)
{
    // A faint shadow comes first, then four black copies one pixel off along the diagonals as the
    // outline. The coloured text must come last or the outline would cover it.
    plat::setColor(0, 0, 0);
    plat::setAlpha(alpha_ * 0.4f);
    plat::drawText(text, x + 2.f, y_ + 2.f);
    plat::setAlpha(alpha_);
    plat::drawText(text, x - 1.f, y_ - 1.f);
    plat::drawText(text, x + 1.f, y_ - 1.f);
    plat::drawText(text, x - 1.f, y_ + 1.f);
    plat::drawText(text, x + 1.f, y_ + 1.f);
    plat::setColor(rgb.r, rgb.g, rgb.b);
    plat::drawText(text, x, y_);
}

String TMainGame::getTimeString() const
{
    const int s = level ? level->czas : 0;
    // 125 seconds give 02:05. From 100 minutes on the first part grows to three digits.
    return twoDigits(s / 60) + u":" + twoDigits(s % 60);
}

void TMainGame::printLevel() const
{
    if (!level)
        return;
    plat::printLine(u"LEVEL DIMS : " + toStr(level->rows) + u", " + toStr(level->cols));
    for (int r = 0; r < level->rows; ++r) {
        String line = u">" + toStr(r) + u" ";
        for (int c = 0; c < level->cols; ++c) {
            const TTile* cell = level->at(r, c);
            // A missing cell prints as 0, the same as an unavailable one.
            line += toStr(cell ? cell->available : 0) + u" ";
        }
        plat::printLine(line);
    }
}
