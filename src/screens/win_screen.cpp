/*
 * Turns a finished level into a star reward and plays it as an animated summary on top of the
 * board. mainLoop calls prepare, which resets the ramps and has createTexts compute, show and
 * credit the reward, and then runs frames until no flying letter is left. goExit only turns the
 * letters and ramps round, so the way out is animated by the same update and draw calls as the way
 * in. setup must have run before, since the letters need its fonts and captions. Each prepare call
 * credits the reward again, so it belongs to one win only.
 */
#include "screens/win_screen.h"

#include "core/frame_timer.h"
#include "core/num_util.h"
#include "core/game_links.h"
#include "core/profile_progress.h"
#include "core/txt_file.h"
#include "fx/fly_text.h"
#include "fx/snow.h"
#include "gui/bmfont.h"
#include "gui/gui_object.h"
#include "gui/mouse.h"
#include "match3/level.h"
#include "match3/main_game.h"
#include "match3/tile_match.h"

std::shared_ptr<TWinScreen> winScreen;

namespace {

// Fixed advance per letter in pixels, whatever the glyph's width. Labels and values of one row
// share it so that both halves look alike.
constexpr int font1Step = 16;
constexpr int font2Step = 20;

// A borrowed pointer, null when no profile is active. Use it at once and don't store it.
TProfileProgress* activeProfile()
{
    return gameLink::activeProfile().get();
}

std::shared_ptr<TBMFont> loadSummaryFont(const String& file, const plat::Image& texture)
{
    auto font = TBMFont::Create(u"gfx/fonts/", file);
    // An empty Id marks a font that did not load. It is reported but still returned, so the caller
    // gets an object, not null.
    if (font->Id.empty())
        plat::notify(u" NO FONT! ");
    font->ApplyTexture(texture);
    return font;
}

} // namespace

void TWinScreen::setup()
{
    img = plat::loadImage(u"gfx/gui/winScreen/panel.png");
    // The panel spins and grows about its handle, so the handle has to be in the middle.
    plat::midHandleImage(img);
    const plat::Image texture = plat::loadImage(u"gfx/gui/winScreen/tex1.png");
    font1 = loadSummaryFont(u"fontex.fnt", texture);
    font2 = loadSummaryFont(u"fontex2.fnt", texture);
    const auto lines = loadTxtFile(u"txt/summary.txt");
    // The captions are found by line number alone, so the order of lines in the text file is part
    // of the format.
    txtClick = getTxtLine(lines, 1);
    txtStarsCollected = getTxtLine(lines, 2);
    txtTimeBonus = getTxtLine(lines, 3);
    txtScoreBonus = getTxtLine(lines, 4);
    txtEarnedStars = getTxtLine(lines, 5);
}

int TWinScreen::przeliczPunkty(int score) const
{
    // Integer division drops the rest: 1499 points give 2 stars, 499 give none.
    return score / 500;
}

int TWinScreen::przeliczCzas(float time) const
{
    // 95 seconds left are 2.375 spans and give 2 stars.
    return truncToInt(time / 40.f);
}

TStarReward TWinScreen::reward(int mode) const
{
    TStarReward r;
    if (!mainGame)
        return r;
    r.collected = mainGame->gwiazdkiZebrane;
    // Without a level, or in a mode other than 0, the time bonus stays 0 and the sum below still
    // holds.
    r.timeBonus = mode == 0 && mainGame->level ? przeliczCzas(static_cast<float>(mainGame->level->czas)) : 0;
    r.scoreBonus = przeliczPunkty(mainGame->punktyZebrane);
    // With 3 stars collected, 95 seconds left and 2600 points the total is 3 + 2 + 5 = 10.
    r.earned = r.collected + r.timeBonus + r.scoreBonus;
    return r;
}

void TWinScreen::creditReward(const TStarReward& r) const
{
    // The profile moves on to the next level here too: a quit during the
    // summary then saves the stars together with the move.
    gameLink::levelWon(r.earned, mainGame ? mainGame->punktyZebrane : 0);
}

std::shared_ptr<TRGB> TWinScreen::randomRGB() const
{
    return createRGB(255, 255, 255);
}

std::shared_ptr<TRGB> TWinScreen::setRGB(int) const
{
    // The index is ignored, so all label letters are white. addLabel passes it for the sake of an
    // override that colours by position.
    return createRGB(255, 255, 255);
}

// Built from the last character (i = 0) to the first; ends right-aligned at x = 470.
void TWinScreen::addLabel(const String& text, const std::shared_ptr<TBMFont>& font, int step, int y, int controlY,
                          int base) const
{
    const int n = static_cast<int>(text.size());
    for (int i = 0; i < n; ++i) {
        // Character n - 1 - i is taken so that the last one lands on the fixed right edge and the
        // others step left from it. With step 16 a five-letter label ends with its last letter at
        // 470 and its first at 406.
        auto t = createFlyText(text.substr(static_cast<size_t>(n - 1 - i), 1), font);
        t->_rgb = setRGB(i);
        t->start(static_cast<float>(850 + step * i), static_cast<float>(y), static_cast<float>(470 - step * i),
                 static_cast<float>(y), static_cast<float>(470 - step * i), static_cast<float>(controlY),
                 base + 100 * i);
    }
}

// Built from the first character (k = 0); starts left-aligned at x = 540.
void TWinScreen::addValue(int value, const std::shared_ptr<TBMFont>& font, int step, int y, int controlY,
                          int base) const
{
    const String text = toStr(value);
    for (int k = 0; k < static_cast<int>(text.size()); ++k) {
        // Digits come in from the left, against the labels from the right, and the gap between 470
        // and 540 separates the two. With step 16 the value 125 ends at 540, 556 and 572.
        auto t = createFlyText(text.substr(static_cast<size_t>(k), 1), font);
        t->start(static_cast<float>(-200 - step * k), static_cast<float>(y), static_cast<float>(540 + step * k),
                 static_cast<float>(y), static_cast<float>(540 + step * k), static_cast<float>(controlY),
                 base + 100 * k);
    }
}

void TWinScreen::createTextsNormal()
{
    // Computed once and used for both the rows and the credit, so the number shown is the number
    // paid.
    const TStarReward r = reward(0);
    addLabel(txtStarsCollected, font1, font1Step, 200, 600, 0);
    addLabel(txtTimeBonus, font1, font1Step, 270, 700, 100);
    addLabel(txtScoreBonus, font1, font1Step, 340, 800, 200);
    addLabel(txtEarnedStars, font2, font2Step, 410, 800, 200);
    addValue(r.collected, font1, font1Step, 200, 800, 200);
    addValue(r.timeBonus, font1, font1Step, 270, 700, 100);
    addValue(r.scoreBonus, font1, font1Step, 340, 800, 200);
    addValue(r.earned, font2, font2Step, 410, 800, 200);
    creditReward(r);
}

void TWinScreen::createTextsRelaxed()
{
    // The panel picture has one highlight box under its divider, where the
    // normal summary puts the total: the total goes there too, and the two
    // rows above share the space over the divider evenly.
    const TStarReward r = reward(1);
    addLabel(txtStarsCollected, font1, font1Step, 200, 600, 0);
    addLabel(txtScoreBonus, font1, font1Step, 305, 800, 200);
    addLabel(txtEarnedStars, font2, font2Step, 410, 800, 200);
    addValue(r.collected, font1, font1Step, 200, 800, 200);
    addValue(r.scoreBonus, font1, font1Step, 305, 800, 200);
    addValue(r.earned, font2, font2Step, 410, 800, 200);
    creditReward(r);
}

void TWinScreen::createTexts()
{
    // A fresh list, so letters left over from an earlier summary can't hold up the end of
    // mainLoop.
    flyTexts = std::make_shared<TFlyTextList>();
    const TProfileProgress* p = activeProfile();
    // Without a profile the normal layout is used.
    if (!p || p->mode == 0)
        createTextsNormal();
    else
        createTextsRelaxed();
    // The click prompt is right-aligned at x = 550 like a label, but each letter travels only 50
    // pixels across. The control point at y = -100 makes it arc up and come back to the same row.
    const int n = static_cast<int>(txtClick.size());
    for (int i = 0; i < n; ++i) {
        auto t = createFlyText(txtClick.substr(static_cast<size_t>(n - 1 - i), 1), font1);
        t->start(static_cast<float>(600 - 16 * i), 500.f, static_cast<float>(550 - 16 * i), 500.f,
                 static_cast<float>(550 - 16 * i), -100.f, 200 + 100 * i);
    }
}

void TWinScreen::prepare()
{
    STANDARD_DATA();
    toExit = 0;
    alpha = 0.f;
    dAlpha = 1.f;
    createTexts();
    dAlphaT = 1.f;
    alphaT = 0.f;
    if (mainGame && mainGame->tileMatch)
        mainGame->tileMatch->resetFull();
    // The fields with a d are targets, not speeds: fade climbs from 0 towards dFade.
    dFade = 1.f;
    fade = 0.f;
    fadeSpeed = 0.01f;
    pointsAlpha.fill(0.f);
    dPointsAlpha.fill(1.f);
    myParticles = std::make_shared<TParticleList>();
}

String TWinScreen::mainLoop()
{
    prepare();
    // A frame runs before input is read. The list starts non-empty because even a value of 0 makes
    // one letter, so the loop can't end on its first pass for want of text.
    do {
        _runFrame();
        const bool clicked = mouse && mouse->leftPressed != 0;
        if (plat::keyHit(plat::key::Escape) > 0 || clicked)
            goExit();
        if (!flyTexts || flyTexts->empty())
            toExit = 1;
    } while (toExit == 0);
    return String();
}

void TWinScreen::goExit()
{
    int k = 0;
    if (flyTexts) {
        for (const auto& t : *flyTexts) {
            // The argument is a random 0 to 5 times the letter's place in the list. The first
            // letter gets 0 and the eleventh anything up to 50, which scatters the departure.
            t->getBack(k * plat::rand(0, 5));
            ++k;
        }
    }
    // dAlpha keeps its target of 1, so only the panel and these ramps run back. toExit is not set
    // here: mainLoop sets it once the letters are gone.
    dAlphaT = 0.f;
    dFade = 0.f;
    dPointsAlpha.fill(0.f);
}

void TWinScreen::update()
{
    updateCommon();
    _updateBack();
    _updateAlpha();
    _updateAlphaT();
    updateFlyTexts();
    _updatePoints();
    updateParticles(myParticles);
    updateSnow(nullptr);
    _updateFade();
}

void TWinScreen::_updateBack()
{
    // The board underneath is still drawn, so it is kept moving too.
    if (mainGame)
        mainGame->_updateFromOtherScreen();
}

void TWinScreen::_updateAlphaT()
{
    // Scaled by frameDelta, so the pace does not depend on the frame rate; the full range takes 20
    // units of it.
    alphaT = rampToward(alphaT, dAlphaT, 0.05f * frameDelta);
}

void TWinScreen::_updatePoints()
{
    for (size_t i = 0; i < pointsAlpha.size(); ++i)
        pointsAlpha[i] = rampToward(pointsAlpha[i], dPointsAlpha[i], 0.05f * frameDelta);
}

void TWinScreen::draw()
{
    // Later calls paint over earlier ones: board and panel, then letters, particles and last the
    // mouse pointer.
    _drawBack();
    updateParticlesAlways(nullptr);
    updateParticles(nullptr);
    _drawBackPanel();
    _drawText();
    _drawPoints();
    drawParticles(myParticles);
    _drawMouse();
}

void TWinScreen::_drawBack()
{
    if (mainGame)
        mainGame->draw();
    // The drawing state is global and the board has just changed it, so it is set afresh before
    // the panel.
    plat::setColor(255, 255, 255);
    plat::setBlend(plat::ALPHABLEND);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    if (img) {
        plat::setAlpha(fade);
        // At fade 0.5 the panel is turned by 180 degrees at a quarter of its size. At fade 1 it
        // has made one full turn and stands upright at full size.
        plat::setRotation(360.f * fade);
        plat::setScale(fade * fade, fade * fade);
        plat::drawImage(img, 400.f, 375.f, 0);
    }
    // Undoes the panel's turn and scale, which would otherwise carry over to the picture drawn
    // next.
    plat::setRotation(0.f);
    plat::setAlpha(alpha);
    plat::setScale(1.f, 1.f);
    if (mainGame && mainGame->levelComplited)
        mainGame->levelComplited->draw();
}

void TWinScreen::_drawText()
{
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    drawFlyTexts();
}
