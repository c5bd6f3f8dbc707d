/*
 * Loads tutorial hints from a data file and shows them one at a time over the level and tree
 * screens. While no hint is active, updateTutorial checks the hints against the calling screen;
 * one that is due is reset, becomes activeHint and runs its actions. From then on only that hint
 * is updated, until its killer has fired and it has faded out. Conditions and killers read event
 * flags kept by the main game and the tree screen.
 */
#include "screens/tutorial.h"

#include "core/config.h"
#include "core/num_util.h"
#include "gui/ekran.h"
#include "core/frame_timer.h"
#include "core/game_links.h"
#include "core/profile_progress.h"
#include "core/txt_file.h"
#include "fx/fly_text.h"
#include "gui/bmfont.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_object.h"
#include "match3/level.h"
#include "match3/main_game.h"
#include "match3/tile.h"
#include "match3/tile_match.h"
#include "tree/tree_screen.h"

#include <cmath>

// List order is priority: when two hints are due in the same frame, the earlier one shows.
// Finished hints stay in the list, marked by wykonany, because other hints' conditions look them
// up.
std::list<HintPtr> tutorialHints;
HintPtr activeHint;
// One button serves every hint, so countPositions must move it whenever a hint starts or its panel
// moves.
std::shared_ptr<TButton> hintOkButton;
std::shared_ptr<TBMFont> hintFont;
plat::Image hintPanelImage;
plat::Image hintArrowImage;

namespace {

constexpr float PI = 3.14159265358979f;
constexpr int LINE_H = 16;

float radians(float deg)
{
    return deg * PI / 180.f;
}

int panelW()
{
    // Zero without the picture, so the layout sums still work.
    return hintPanelImage ? plat::imageWidth(hintPanelImage) : 0;
}

int panelH()
{
    return hintPanelImage ? plat::imageHeight(hintPanelImage) : 0;
}

TLevel* board()
{
    return mainGame ? mainGame->level.get() : nullptr;
}

int questLevel()
{
    const auto profile = gameLink::activeProfile();
    return profile ? profile->nrLeveluQuest : 0;
}

bool isLevelScreen(const TEkran* screen)
{
    return screen && mainGame && screen == mainGame.get();
}

bool isTreeScreen(const TEkran* screen)
{
    return screen && treeScreen && screen == treeScreen.get();
}

String hintKey(int hint, const String& rest)
{
    return u"tutorial::hint" + toStr(hint) + u"::" + rest;
}

int intValue(const TKDFFile& file, const String& path, int index = 0)
{
    return truncToInt(file.getFloat(path, index));
}

// Conditions that hold for one frame only.
bool isEvent(const String& name)
{
    return name == u"PLAYER_TREE_PUT" || name == u"SPEC_TILE_MATCH" || name == u"CHAIN_MATCH";
}

// The level screen shows a hint only in play and on a board at rest: a hint
// holds the board, and must not freeze a cascade in mid-air.
bool boardReadyForHint(const TEkran* screen)
{
    if (!isLevelScreen(screen))
        return true;
    if (upper(mainGame->state) == u"BEGIN")
        return false;
    return !board() || board()->atRest();
}

// Forgets events kept for hints that have not started, so that an event from before a reset or a
// screen change cannot start one afterwards.
void clearLatches()
{
    for (const HintPtr& h : tutorialHints)
        for (const auto& w : h->warunki)
            w->_latched = 0;
}

// Tells whether one condition holds right now for the given screen. Names and parameters were
// upper-cased on loading, so plain comparison is enough. It has no side effects; keeping
// short-lived events is left to check.
bool conditionHolds(const TWarunek& w, const TEkran* screen)
{
    const String& n = w.name;
    if (n == u"MAIN_GAME")
        return isLevelScreen(screen) && questLevel() == toInt(w.param);
    if (n == u"MAIN_GAME_SCREEN")
        return isLevelScreen(screen);
    if (n == u"TREE_SCREEN")
        return isTreeScreen(screen) && questLevel() == toInt(w.param);
    if (n == u"PLAYER_TREE_PUT")
        return treeScreen && treeScreen->EVENT_TREE_PUT != 0;
    if (n == u"SPEC_TILE_MATCH")
        return mainGame && mainGame->EVENT_SPEC_TILE_MATCH != 0;
    // Milliseconds since the screen's start time, which is also set to now whenever a hint
    // finishes. A parameter of 2000 therefore means two seconds after the later of the two.
    if (n == u"TIME_ELAPSED")
        return screen && plat::millisecs() - screen->_startTime >= toInt(w.param);
    if (n == u"LEVEL_DRAWED")
        return board() && board()->drawing == 0;
    if (n == u"HINT_EXECUTED") {
        const HintPtr h = TTutorialHint::getHintById(toInt(w.param));
        return h && h->wykonany != 0;
    }
    if (n == u"CHAIN_MATCH")
        return mainGame && mainGame->EVENT_CHAIN_MATCH != 0;
    if (n == u"BONUS_SHOWED")
        return mainGame && mainGame->isBonus(toInt(w.param)) != 0;
    if (n == u"CLOCK_SHOWN")
    {
        // With no profile the mode counts as 0, the one with a clock.
        const auto profile = gameLink::activeProfile();
        return !profile || profile->mode == 0;
    }
    // Holds once any hint that itself waited for a bonus has been completed, whichever bonus it
    // was.
    if (n == u"ANY_BONUS_HINT_EXECUTED") {
        for (const HintPtr& h : tutorialHints) {
            if (!h->wykonany)
                continue;
            for (const auto& c : h->warunki)
                if (c->name == u"BONUS_SHOWED")
                    return true;
        }
        return false;
    }
    // An unknown name counts as fulfilled, so it does not hold the hint back.
    return true;
}

} // namespace

// ---------------------------------------------------------------- script

std::shared_ptr<TWarunek> TWarunek::createWarunek(const TKDFFile& file, int hint, int index)
{
    auto w = std::make_shared<TWarunek>();
    const String key = hintKey(hint, u"cond" + toStr(index));
    w->name = upper(file.getString(key, 0));
    w->param = upper(file.getString(key, 1));
    return w;
}

std::shared_ptr<TAkcja> TAkcja::createAkcja(const TKDFFile& file, int hint, int index)
{
    auto a = std::make_shared<TAkcja>();
    const String key = hintKey(hint, u"action" + toStr(index));
    a->name = upper(file.getString(key, 0));
    a->p1 = upper(file.getString(key, 1));
    a->p2 = upper(file.getString(key, 2));
    a->p3 = upper(file.getString(key, 3));
    a->p4 = upper(file.getString(key, 4));
    a->p5 = upper(file.getString(key, 5));
    return a;
}

// Appends to tutorialHints, so a second call would list each hint twice. Without the data file the
// list gains nothing and the other functions find no hint to show.
void loadTutorial()
{
    hintOkButton = createSimpleButton(u"button", u"gfx/gui/tutorial/ok.png", 0, 0, 1, 1);
    hintFont = TBMFont::Create(u"gfx/fonts/", u"tutorial.fnt");
    hintPanelImage = loadImageChecked(u"gfx/gui/tutorial/panel.png");
    hintArrowImage = loadImageChecked(u"gfx/gui/tutorial/arrow.png");
    // Centres the handle so that the arrow turns and scales about its middle.
    if (hintArrowImage)
        plat::midHandleImage(hintArrowImage);

    const auto file = loadConfigFile(u"data/tutorial.dat");
    if (!file)
        return;
    const int count = intValue(*file, u"tutorial::hints");
    for (const int i : file->recordNumbers(u"tutorial", u"hint", 1, count)) {
        const String group = u"tutorial::hint" + toStr(i);
        auto h = std::make_shared<TTutorialHint>();
        // The id is read from the record and may differ from the record number i; HINT_EXECUTED
        // looks hints up by this id.
        h->id = intValue(*file, hintKey(i, u"id"));
        const String gfx = file->getString(hintKey(i, u"gfx"));
        if (!gfx.empty())
            h->gfx = plat::loadImage(gfx);
        // The position is the panel's top left corner.
        h->dim->x = static_cast<float>(intValue(*file, hintKey(i, u"position"), 0));
        h->dim->y = static_cast<float>(intValue(*file, hintKey(i, u"position"), 1));
        const int lines = intValue(*file, hintKey(i, u"txts"));
        for (const int j : file->recordNumbers(group, u"txt", 1, lines))
            h->teksty.push_back(file->getString(hintKey(i, u"txt" + toStr(j))));
        const int conds = intValue(*file, hintKey(i, u"conditions"));
        for (const int j : file->recordNumbers(group, u"cond", 1, conds))
            h->warunki.push_back(TWarunek::createWarunek(*file, i, j));
        const int actions = intValue(*file, hintKey(i, u"actions"));
        for (const int j : file->recordNumbers(group, u"action", 1, actions))
            h->akcje.push_back(TAkcja::createAkcja(*file, i, j));
        const int arrows = intValue(*file, hintKey(i, u"arrows"));
        for (const int j : file->recordNumbers(group, u"arrow", 1, arrows)) {
            auto arrow = std::make_shared<TArrow>();
            const String key = hintKey(i, u"arrow" + toStr(j));
            arrow->x = file->getFloat(key, 0);
            arrow->y = file->getFloat(key, 1);
            arrow->r = intValue(*file, key, 2);
            h->strzalki.push_back(arrow);
        }
        h->killer = upper(file->getString(hintKey(i, u"killer")));
        tutorialHints.push_back(h);
    }
}

// ---------------------------------------------------------------- screens' calls

void updateTutorial(TEkran* screen)
{
    // While the screen is fading, hints neither start nor advance.
    if (screen && screen->fade != 0.f)
        return;
    if (activeHint) {
        const HintPtr hint = activeHint; // update may clear activeHint
        hint->update();
        return;
    }
    // The loop goes on after a hint has started, so that later hints can still latch an event of
    // this frame. Events that come while a hint is active are not latched, because check is not
    // called then.
    for (const HintPtr& h : tutorialHints)
        h->check(screen);
}

void drawTutorial(TEkran*)
{
    if (activeHint)
        activeHint->draw();
}

void resetTutorial()
{
    for (const HintPtr& h : tutorialHints)
        h->wykonany = 0;
    // A hint of the old quest must not stay on screen, nor be marked done later.
    activeHint = nullptr;
    clearLatches();
}

// A hint that is still delayed or has its window hidden has alpha 0 and leaves the board free.
bool hintHoldsBoard()
{
    return activeHint && activeHint->a != 0.f;
}

// Ends the active hint at once, without the fade that update would need further frames for. A hint
// that never became visible is not marked done and can start again later.
void leaveTutorialScreen()
{
    clearLatches();
    if (!activeHint)
        return;
    const HintPtr hint = activeHint;
    hint->kill(); // puts the board's glow back
    hint->a = 0.f;
    activeHint = nullptr;
    if (hint->_seen)
        hint->wykonany = 1;
}

void resetScreenStartTimes()
{
    const int now = plat::millisecs();
    if (mainGame)
        mainGame->_startTime = now;
    if (treeScreen)
        treeScreen->_startTime = now;
}

// ---------------------------------------------------------------- arrow

void TArrow::countPosition()
{
    // Arrows read from the data file have no tile and keep their fixed place.
    if (!tile)
        return;
    const TLevel* level = board();
    const TilePtr cell = level ? level->findTileByTileData(tile.get()) : nullptr;
    // The piece has left the board, so the arrow fades out where it last stood.
    if (!cell) {
        da = 0.f;
        return;
    }
    x = static_cast<float>(static_cast<int>(cell->x));
    // The arrow sits 40 below its cell, or 40 above when that would pass 300: a cell at y 200
    // gives 240, one at 270 gives 230.
    int ay = static_cast<int>(cell->y + 40.f);
    if (ay > 300)
        ay = static_cast<int>(cell->y - 40.f);
    y = static_cast<float>(ay);
}

void TArrow::reset()
{
    a = 0.f;
    da = 1.f;
    per = 0.f;
    dPer = 1.f;
}

void TArrow::draw()
{
    if (!hintArrowImage)
        return;
    plat::setRotation(static_cast<float>(r));
    // The offset shrinks from 30 pixels to 0 as per goes from 0 to 1. With r 0 the axis points
    // down the screen, so the arrow starts 30 below its spot and rises to it while growing to full
    // size; with r 180 it comes from above.
    const float s = std::sin(radians(90.f + 90.f * per));
    const float axis = radians(static_cast<float>(r) + 90.f);
    plat::setScale(0.8f + 0.2f * per, 0.9f + 0.1f * per);
    plat::setAlpha(a);
    plat::setColor(255, 255, 255);
    plat::drawImage(hintArrowImage, x + std::cos(axis) * 30.f * s, y + std::sin(axis) * 30.f * s, 0);
    plat::setRotation(0.f);
    plat::setScale(1.f, 1.f);
}

void TArrow::update()
{
    countPosition();
    a = rampToward(a, da, 0.05f * frameDelta);
    per = rampToward(per, dPer, 0.05f * frameDelta);
    // At either end the target flips, which keeps the arrow swinging. The exact comparison relies
    // on rampToward stopping on the target.
    if (per == dPer)
        dPer = dPer == 1.f ? 0.f : 1.f;
}

// ---------------------------------------------------------------- hint

TTutorialHint::TTutorialHint() : dim(std::make_shared<TDim>()) {}

HintPtr TTutorialHint::getHintById(int id)
{
    for (const HintPtr& h : tutorialHints)
        if (h->id == id)
            return h;
    return nullptr;
}

// Points an arrow at the tile carrying the given bonus and moves the hint's panel beside it. If
// the board has no such tile, the hint keeps its place from the data file.
void TTutorialHint::createStrzalkaNaBonus(int tileId)
{
    const TLevel* level = board();
    const TilePtr cell = level ? level->getTileWithBonus(tileId) : nullptr;
    if (!cell)
        return;
    const int ax = static_cast<int>(cell->x);
    int ay = static_cast<int>(cell->y + 40.f);
    int r = 0;
    if (ay > 300) {
        ay = static_cast<int>(cell->y - 40.f);
        r = 180;
    }
    auto arrow = std::make_shared<TArrow>();
    arrow->x = static_cast<float>(ax);
    arrow->y = static_cast<float>(ay);
    arrow->r = r;
    arrow->tile = cell->td;
    arrow->reset();
    strzalki.push_back(arrow);
    // The panel goes on the roomier side: an arrow at x 300 puts it at 350, while one at 500 with
    // a panel 200 wide puts it at 250.
    dim->x = static_cast<float>(ax < 400 ? ax + 50 : ax - panelW() - 50);
    dim->y = static_cast<float>(ay < 300 ? ay : ay - panelH());
    // reset has already placed the button and text for the old position, so they must be placed
    // again.
    countPositions();
}

void TTutorialHint::execute()
{
    // Zero means no delay; a DELAY action below replaces it.
    activateTime = 0;
    for (const auto& act : akcje) {
        const String& n = act->name;
        if (n == u"SET_TILE_MATCH") {
            if (mainGame && mainGame->tileMatch) {
                mainGame->tileMatch->start = 0;
                mainGame->setMatch(toInt(act->p1), toInt(act->p2), toInt(act->p3), toInt(act->p4), act->p5);
                mainGame->tileMatch->time = plat::millisecs();
            }
        } else if (n == u"LIGHT_UP") {
            if (board())
                board()->_lightUpAll();
        } else if (n == u"DELAY") {
            // Until this time the panel, arrows and button stand still, though the hint is already
            // active and keeps others from starting.
            activateTime = plat::millisecs() + toInt(act->p1);
        } else if (n == u"SET_TREE_BUTTON_PLAY_STATE") {
            if (treeScreen && treeScreen->Gui)
                treeScreen->Gui->getItem(u"play")->setState(toInt(act->p1), toInt(act->p2));
        } else if (n == u"SET_TREE_PRODUCT_STATE") {
            if (treeScreen)
                treeScreen->productsActive = toInt(act->p1);
        } else if (n == u"MAKE_ARROW") {
            if (act->p1 == u"BONUS")
                createStrzalkaNaBonus(toInt(act->p2));
        } else if (n == u"HIDE_WINDOW") {
            // Undoes the fade-in that reset began. The hint stays active but invisible, and as its
            // alpha is already 0 it finishes in the same update in which its killer fires.
            a = 0.f;
            da = 0.f;
            goKill = 0;
        }
    }
}

void TTutorialHint::countPositions()
{
    if (hintOkButton && hintOkButton->dim) {
        hintOkButton->dim->x = dim->x + static_cast<float>(panelW() / 2);
        hintOkButton->dim->y = dim->y + static_cast<float>(panelH() - 35);
        hintOkButton->CountDims();
    }
    const int lines = static_cast<int>(teksty.size());
    // First line's y, with the text block centred in the panel and raised by 11. Three lines in a
    // panel 200 high at y 100 start at 165.
    startY = static_cast<int>(dim->y - 11.f + static_cast<float>(panelH() / 2 - (lines * LINE_H) / 2));
}

void TTutorialHint::reset()
{
    a = 0.f;
    da = 1.f;
    goKill = 0;
    for (const auto& arrow : strzalki)
        arrow->reset();
    countPositions();
}

// Starts the fade-out and undoes LIGHT_UP. It does not mark the hint done: update does that once
// the alpha reaches 0.
void TTutorialHint::kill()
{
    da = 0.f;
    for (const auto& arrow : strzalki)
        arrow->da = 0.f;
    goKill = 1;
    for (const auto& act : akcje)
        if (act->name == u"LIGHT_UP" && board())
            board()->_lightDownAll();
}

// Fires when the event named by killer is set in this frame. A hint with any other name never ends
// by itself and stays until the tutorial is reset or the screen is left.
void TTutorialHint::_updateKiller()
{
    bool fire = false;
    if (killer == u"MATCH")
        fire = mainGame && mainGame->EVENT_MATCH != 0;
    else if (killer == u"CLICK")
        fire = _okClicked != 0;
    else if (killer == u"PICK")
        fire = treeScreen && treeScreen->EVENT_PLAYER_PICKED != 0;
    else if (killer == u"PLAYER_TREE_PUT")
        fire = treeScreen && treeScreen->EVENT_TREE_PUT != 0;
    if (fire)
        kill();
}

void TTutorialHint::_updateAlpha()
{
    if (plat::millisecs() >= activateTime)
        a = rampToward(a, da, 0.06f * frameDelta);
}

void TTutorialHint::_updateArrows()
{
    if (plat::millisecs() < activateTime)
        return;
    for (const auto& arrow : strzalki)
        arrow->update();
}

void TTutorialHint::_updateButton()
{
    _okClicked = 0;
    if (!hintOkButton)
        return;
    hintOkButton->_alpha = a;
    hintOkButton->_dAlpha = a;
    // The button takes no clicks during the delay, while it is still invisible.
    if (plat::millisecs() < activateTime)
        return;
    hintOkButton->update(0.f, 0.f);
    if (hintOkButton->_clicked) {
        _okClicked = 1;
        // A click hides the panel whatever the killer is, but goKill stays unset. A hint whose
        // killer is MATCH thus remains active, unseen, until a match is made.
        da = 0.f;
    }
}

void TTutorialHint::update()
{
    if (id != 6 && mainGame && mainGame->tileMatch)
        mainGame->tileMatch->reset();
    // Must come before _updateKiller, which reads the _okClicked set here; the flag lasts for one
    // update.
    _updateButton();
    _updateAlpha();
    // Lets leaveTutorialScreen tell a hint the player has seen from one still waiting out its
    // delay.
    if (a > 0.f)
        _seen = 1;
    _updateArrows();
    _updateKiller();
    // goKill is needed besides the two zeros, because a hint with a hidden window has both from
    // the start.
    if (a == 0.f && da == 0.f && goKill) {
        wykonany = 1;
        if (activeHint.get() == this)
            activeHint = nullptr;
        // Restarts the TIME_ELAPSED count, so that the next timed hint waits its full time after
        // this one.
        resetScreenStartTimes();
    }
}

void TTutorialHint::check(TEkran* screen)
{
    if (wykonany)
        return;
    bool all = true;
    for (const auto& w : warunki) {
        bool holds = conditionHolds(*w, screen); // every condition is evaluated, no early stop
        // An event is kept until the hint can show: it comes while the board moves.
        if (isEvent(w->name)) {
            if (holds)
                w->_latched = 1;
            holds = w->_latched != 0;
        }
        if (!holds)
            all = false;
    }
    if (!all)
        return;
    // One hint at a time: a hint due in the same frame as an earlier one waits
    // for it (its actions would run with nothing to undo them).
    if (activeHint || !boardReadyForHint(screen))
        return;
    for (const auto& w : warunki)
        w->_latched = 0;
    _seen = 0;
    // Order matters: reset starts the fade-in and places the panel, and the actions run afterwards
    // may hide the window or move it.
    reset();
    activeHint = shared_from_this();
    execute();
}

void TTutorialHint::draw()
{
    for (const auto& arrow : strzalki)
        arrow->draw();
    plat::setAlpha(a);
    plat::setBlend(plat::ALPHABLEND);
    plat::setScale(1.f, 1.f);
    plat::setColor(255, 255, 255);
    plat::setRotation(0.f);
    if (hintPanelImage)
        plat::drawImage(hintPanelImage, dim->x, dim->y, 0);
    const int cx = static_cast<int>(dim->x + static_cast<float>(panelW() / 2));
    int n = 0;
    for (const String& line : teksty) {
        // Each line is drawn twice, first as a black shadow 2 pixels right and down at 30% of the
        // hint's alpha, then in white on top.
        const int ly = startY + LINE_H * n;
        plat::setColor(0, 0, 0);
        plat::setAlpha(0.3f * a);
        drawMyText(line, cx + 2, ly + 2, hintFont, 1);
        plat::setColor(255, 255, 255);
        plat::setAlpha(a);
        drawMyText(line, cx, ly, hintFont, 1);
        ++n;
    }
    if (hintOkButton)
        hintOkButton->draw(0.f, 0.f);
}

void TTutorialHint::drawMyText(const String& text, int x, int y, const std::shared_ptr<TBMFont>& font, int centred)
{
    TFlyText::drawMyText(text, x, y, font, centred);
}
