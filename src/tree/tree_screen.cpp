/*
 * Runs the tree screen from entry to exit: loading its pictures, the frame loop, the sliding shop
 * panels with their tabs and products, and the buttons. setup() must come first, since it fills
 * the pictures and categories that the rest reads; mainLoop() then calls prepare() and repeats the
 * frame and input steps until the fade-out ends. Motion is built as values chasing targets, so the
 * button handlers set targets and _updatePer moves the values. The resulting per, from 0 hidden to
 * 1 open, drives the place and opacity of panels, tabs and products.
 */
#include "tree/tree_screen.h"

#include "core/frame_timer.h"
#include "core/global_snd.h"
#include "core/num_util.h"
#include "core/game_links.h"
#include "core/profile_progress.h"
#include "core/txt_file.h"
#include "fx/fly_text.h"
#include "fx/santa.h"
#include "fx/snow.h"
#include "gui/bmfont.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/mouse.h"
#include "tree/tree_tutorial.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<TTreeScreen> treeScreen;
TreeLinks treeLinks;

namespace {

constexpr float PI = 3.14159265358979f;

float sinDeg(float deg) { return std::sin(deg * PI / 180.f); }

plat::Image loadMid(const String& path)
{
    plat::Image img = plat::loadImage(path);
    plat::midHandleImage(img);
    return img;
}

} // namespace

std::shared_ptr<TProfileProgress> activeTreeProfile()
{
    return gameLink::activeProfile();
}

float treeActS()
{
    return treeScreen ? treeScreen->actS : 1.f;
}

void TTreeScreen::setup()
{
    czubekX = 458;
    czubekY = 100;
    dkoszX = 750;
    dKoszy = 560;
    gfxNight = plat::loadImage(u"gfx/gui/treeScreen/back.jpeg");
    gfxDay = plat::loadImage(u"gfx/gui/treeScreen/back-day.jpg");
    sign[0] = loadMid(u"gfx/sign1.png");
    sign[1] = loadMid(u"gfx/sign2.png");
    kosz = loadMid(u"gfx/gui/treescreen/kosz.png");
    if (!gfxNight)
        plat::notify(u"Nie ma grafiki nocy");
    if (!gfxDay)
        plat::notify(u"Nie ma grafiki dnia");
    for (int i = 0; i < 3; ++i)
        sun[static_cast<size_t>(i)] = loadMid(u"gfx/gui/treeScreen/sun" + toStr(i) + u".png");
    // The order is the link between tab pictures and categories: _drawKategorie uses a category's
    // index in kategorie as the index into these pictures.
    static const char16_t* const tabNames[5] = {u"bulbs", u"star", u"lights", u"chains", u"prezent"};
    for (size_t j = 0; j < 5; ++j)
        inactiveImg[j] = loadImageChecked(String(u"gfx/gui/treeScreen/tabs-inactive-") + tabNames[j] + u".png");
    for (size_t j = 0; j < 5; ++j)
        activeImg[j] = loadImageChecked(String(u"gfx/gui/treeScreen/tab-") + tabNames[j] + u".png");
    for (int i = 0; i < 5; ++i)
        choinkaNight[static_cast<size_t>(i)] = loadMid(u"gfx/gui/treeScreen/choinka" + toStr(i + 1) + u".png");
    for (int i = 0; i < 5; ++i)
        choinkaDay[static_cast<size_t>(i)] = loadMid(u"gfx/gui/treeScreen/choinka" + toStr(i + 1) + u"_d.png");
    panelL = plat::loadImage(u"gfx/gui/treeScreen/shop-interface-main-part.png");
    panelK = plat::loadImage(u"gfx/gui/treeScreen/shop-interface-right-part.png");
    panelOko = plat::loadImage(u"gfx/gui/treeScreen/shop-interface-eye-part.png");
    panelP = plat::loadImage(u"gfx/gui/treeScreen/play-button-bez-play.png");
    pole = loadMid(u"gfx/gui/treeScreen/item.png");
    priceBadge = loadMid(u"gfx/gui/treeScreen/price.png");
    font = TBMFont::Create(u"gfx/fonts/", u"whitesmall_22.fnt");
    Gui = loadGui(u"gfx/gui/treeScreen/treeScreen.gui");

    TShopData shop = loadKategorie();
    kategorie = std::move(shop.kategorie);
    for (size_t j = 0; j < 5; ++j) {
        choinkaX[j] = shop.choinkaX[j];
        choinkaY[j] = shop.choinkaY[j];
    }
    pickedCat = kategorie.empty() ? nullptr : kategorie.front();

    santa = std::make_shared<TSanta>();
    // Has to follow the loading above, because it takes over gfxNight and choinkaNight; prepare()
    // chooses again on each visit.
    setNightTree();
}

void TTreeScreen::prepare()
{
    _exit = 0;
    wynik = u"PLAY";
    // The visit opens fully faded with the fade heading for 0, and the panels wait at _per 0 until
    // it gets there (see _updatePer). dFade must be 0 here, or mainLoop's exit test would hold at
    // once.
    fade = 1.f;
    dFade = 0.f;
    productsActive = 1;
    _per = 0.f;
    _dper = 1.f;
    hidePer = dHidePer = 1.f;
    if (santa)
        santa->reset();
    _startTime = plat::millisecs();
    koszAlpha = 0.f;
    dKoszAlpha = 0.5f;
    koszPer = 0.f;
    dKoszPer = 1.f;
    sunA = {0.f, 1.f, 0.f};
    sunDa = {1.f, 0.f, 1.f};
    if (Gui)
        Gui->getItem(u"play")->setState(1, 1);
    // A moved element that is no longer on the active tree (another profile,
    // or a new quest emptied it) would be dropped nowhere or refunded twice.
    auto profile = activeTreeProfile();
    if (pickedOb && (!profile || std::find(profile->all.begin(), profile->all.end(), pickedOb) == profile->all.end()))
        pickedOb = nullptr;
    // A product held since the last visit is paid when put: let it go when the
    // player entering now (another profile, or a new quest) cannot pay for it.
    if (picked && przesuwamLancuch != 1 && !canBeBought(picked))
        picked = nullptr;
    const int n = profile ? profile->nrLeveluQuest : 0;
    // Values 0, 4 and 8 give day and the three after each give night; without a profile n is 0, so
    // day.
    if (n % 4 == 0)
        setDayTree();
    else
        setNightTree();
    if (dontPlayMusicAfterTitleScreen == 0) {
        if (globalSnd)
            globalSnd->playMyMusic(u"main menu");
    } else {
        dontPlayMusicAfterTitleScreen = 0;
    }
}

String TTreeScreen::mainLoop()
{
    prepare();
    do {
        _runFrame();
        _controlGUI();
        _controlKEYBOARD();
        _controlMOUSE();
        // fade is also 1 at the start of a visit, so only dFade tells the fade-out from the
        // fade-in.
        if (dFade == 1.f && fade == 1.f)
            _exit = 1;
    } while (_exit == 0);
    // Also what was picked up or moved while the screen was fading out.
    settleForSave();
    return wynik;
}

void TTreeScreen::update()
{
    updateCommon();
    _updatePer();
    _updateKategorie();
    _updateProdukty();
    _updateChoinka(1);
    _updateEnviroment();
    _updatePicked();
    _updateKosz();
    _updateGUI();
    updateParticlesAlways(auxParticles);
    updateParticles(particles);
    _updateFade();
    _updateSmoke();
    treeTutorialUpdate(*this);
}

// Painted from back to front: what is held goes over the panels, the fade over both, and the
// tutorial and the mouse over the fade.
void TTreeScreen::draw()
{
    _drawBack();
    _drawSun();
    _drawSanta();
    drawSnowBack();
    drawParticles(smokeList);
    _drawOverOb();
    _drawOzdoby();
    _drawChoinka();
    drawSnowFront();
    _drawPanels();
    _drawKategorie();
    _drawProdukty();
    _drawGui();
    drawParticles(particles);
    _drawPicked();
    _drawMoved();
    _drawFade();
    treeTutorialDraw(*this);
    _drawMouse();
}

float TTreeScreen::slideOffset() const
{
    // The sine eases the slide. For a panel 200 wide, per 1 gives sin 180 = 0 and no shift, per
    // 0.5 gives about -141, and per 0 gives -200, fully off the left edge.
    return -static_cast<float>(plat::imageWidth(panelL)) * sinDeg(90.f + 90.f * per);
}

void TTreeScreen::_updatePer()
{
    if (per == 1.f) {
        EVENT_TREE_PUT = 0;
        EVENT_PLAYER_PICKED = 0;
    }
    // The panels hold still until the fade-in is over. Once goExit has set _dper to 0 they slide
    // out before the fade-out starts.
    if (fade == 0.f)
        moveToward(_per, _dper, 0.02f * frameDelta);
    moveToward(hidePer, dHidePer, 0.05f * frameDelta);
    moveToward(koszPer, dKoszPer, 0.05f * frameDelta);
    per = _per * hidePer;
    // Tests _per and not per: goEye takes hidePer, and so per, to 0 without leaving the screen.
    // The _dper test keeps the start of a visit, where _per is also 0, from counting as an exit.
    if (_per == 0.f && _dper == 0.f)
        dFade = 1.f;
}

void TTreeScreen::_updateGUI()
{
    if (!Gui)
        return;
    Gui->getItem(u"next")->setState(1, canBeNext());
    Gui->getItem(u"prev")->setState(1, canBePrev());
    const float w = static_cast<float>(plat::imageWidth(panelL));
    const float o = slideOffset();
    for (const auto& widget : Gui->_listaObiektow) {
        if (!dynamic_cast<TButton*>(widget.get()) || !widget->dim)
            continue;
        const String id = upper(widget->_id);
        // The play button leaves to the right, from 730 to 730 + w as per falls to 0, while the
        // others ride with the left panel.
        if (id == u"PLAY")
            widget->dim->x = 730.f + w * sinDeg(90.f + 90.f * per);
        else if (id == u"EYE")
            widget->dim->x = 45.f + o;
        else
            widget->dim->x = 50.f + o;
        widget->countDims();
    }
    Gui->update();
}

void TTreeScreen::_controlGUI()
{
    if (!Gui || !treeTutorialAllowsButtons())
        return;
    if (Gui->clickedItem(u"PLAY"))
        goExit();
    if (Gui->clickedItem(u"next"))
        goNext();
    if (Gui->clickedItem(u"prev"))
        goPrev();
    if (Gui->clickedItem(u"eye"))
        goEye();
}

void TTreeScreen::_controlKEYBOARD()
{
    if (plat::keyHit('C') > 0 && plat::fileType(u"cheats.txt") == 1)
        if (auto profile = activeTreeProfile())
            profile->stars += plat::rand(1, 125);
}

// Only the targets change: _updatePer slides the panels and the can away over the next frames.
void TTreeScreen::goEye()
{
    dHidePer = 0.f;
    dKoszPer = 0.f;
}

void TTreeScreen::goNext()
{
    startowy += 1;
}

void TTreeScreen::goPrev()
{
    startowy -= 1;
}

void TTreeScreen::goExit()
{
    // Starts the way out: _per falls to 0, _updatePer then sets dFade, and mainLoop ends when fade
    // is back at 1.
    _dper = 0.f;
    dKoszPer = 0.f;
    wynik = u"MAIN-GAME";
    // Before saveProfiles, so that the refunded stars and the element's old position are what gets
    // saved.
    settleForSave();
    treeTutorialKillHint();
    gameLink::saveProfiles();
}

void TTreeScreen::settleForSave()
{
    // A chain taken from the tree has left the profile's list. Held across a
    // visit it could be hung for free on, or refunded to, another profile's
    // tree, and a saved profile would lose it.
    if (picked && przesuwamLancuch == 1) {
        if (auto profile = activeTreeProfile())
            profile->stars += picked->cena;
        // Clearing the flag makes the refund happen once, although goExit and mainLoop both call
        // this. picked stays held and counts from now on as a product still to be paid for, which
        // prepare() checks.
        przesuwamLancuch = 0;
    }
    // The moved element's x and y follow the mouse while it is held.
    if (pickedOb) {
        pickedOb->x = pickedObX;
        pickedOb->y = pickedObY;
    }
}

void TTreeScreen::pickCategory(const Kategoria& category)
{
    pickedCat = category;
    // The old offset might lie past the end of a shorter list and show an empty page.
    startowy = 0;
    if (mouse)
        mouse->clear();
}

ElementDataList TTreeScreen::getVisibleProductsList(const ElementDataList& list) const
{
    ElementDataList page;
    int i = 0;
    for (const auto& product : list) {
        // Both ends count, so a page holds up to six: startowy 2 gives items 2 to 7.
        if (i >= startowy && i <= startowy + 5)
            page.push_back(product);
        ++i;
    }
    return page;
}

int TTreeScreen::canBeNext() const
{
    if (!pickedCat)
        return 0;
    const int n = static_cast<int>(pickedCat->produkty.size());
    // With 8 products, startowy 0 and 1 allow a step; at 2 the page already ends with the last
    // item, since 2 + 6 is not below 8.
    return n >= 5 && startowy + 6 < n ? 1 : 0;
}

int TTreeScreen::canBePrev() const
{
    if (!pickedCat)
        return 0;
    return pickedCat->produkty.size() >= 5 && startowy != 0 ? 1 : 0;
}

// Pictures are shrunk to fit but never enlarged, with one factor for both sides: 124 by 42 in a
// box of 62 by 42 gives min(0.5, 1) = 0.5. The scale stays set on return, so the caller must reset
// it after drawing.
float TTreeScreen::setProperScale(const plat::Image& image, float maxW, float maxH)
{
    const float w = static_cast<float>(plat::imageWidth(image));
    const float h = static_cast<float>(plat::imageHeight(image));
    float s = 1.f;
    if (w > maxW || h > maxH)
        s = std::min(maxW / w, maxH / h);
    plat::setScale(s, s);
    return s;
}

int TTreeScreen::categoryIndex(const Kategoria& category) const
{
    int j = 0;
    for (const auto& c : kategorie) {
        if (c == category)
            return j;
        ++j;
    }
    return -1;
}

void TTreeScreen::_updateKategorie()
{
    overCat = nullptr;
    const int w = plat::imageWidth(inactiveImg[0]);
    const int h = plat::imageHeight(inactiveImg[0]);
    int j = 0;
    for (const auto& cat : kategorie) {
        // Only five tab pictures exist: a category past them has no tab.
        if (j++ >= 5 || !cat->dim || !mouse)
            continue;
        if (mouse->inRect(truncToInt(cat->dim->x), truncToInt(cat->dim->y), w, h))
            overCat = cat;
    }
    if (mouse && mouse->leftPressed && overCat)
        pickCategory(overCat);
}

void TTreeScreen::_drawPanels()
{
    plat::setColor(255, 255, 255);
    plat::setScale(1.f, 1.f);
    plat::setAlpha(koszAlpha);
    plat::drawImage(kosz, koszX, koszy);
    plat::setAlpha(per);
    plat::setRotation(0.f);
    const float o = std::trunc(slideOffset());
    const float w = static_cast<float>(plat::imageWidth(panelL));
    plat::drawImage(panelL, o, 0.f);
    plat::drawImage(panelK, o + w, 0.f);
    plat::drawImage(panelOko, o, static_cast<float>(plat::imageHeight(panelL)));
    const float wp = static_cast<float>(plat::imageWidth(panelP));
    const float hp = static_cast<float>(plat::imageHeight(panelP));
    // Mirror of the left slide: per 1 gives sin 90 = 1 and the panel's right edge on 800; per 0
    // gives sin 180 = 0 and puts it just outside.
    plat::drawImage(panelP, 800.f - wp * sinDeg(90.f + 90.f * (1.f - per)), 600.f - hp);
    auto profile = activeTreeProfile();
    const int stars = profile ? profile->stars : 0;
    float s = 1.f;
    int y = 0;
    // Longer numbers are shrunk to fit and moved down to stay level: 9999 is drawn at 0.7, 10000
    // at 0.5.
    if (stars > 9999) {
        s = 0.5f;
        y = 10;
    } else if (stars > 999) {
        s = 0.7f;
        y = 5;
    }
    plat::setScale(s, s);
    TFlyText::drawMyText(toStr(stars), truncToInt(o + 86.f), y, font, 1);
    plat::setScale(1.f, 1.f);
}

void TTreeScreen::_drawKategorie()
{
    plat::setScale(1.f, 1.f);
    plat::setBlend(plat::ALPHABLEND);
    plat::setAlpha(per);
    const float o = slideOffset();
    int j = 0;
    for (const auto& cat : kategorie) {
        if (j >= 5)
            break;
        // The chosen tab is skipped here and drawn last, over its neighbours; j still counts it,
        // so that the pictures stay matched to their categories.
        if (cat != pickedCat && cat->dim) {
            const auto& img = inactiveImg[static_cast<size_t>(j)];
            const float x = std::trunc(cat->dim->x + o), y = std::trunc(cat->dim->y);
            plat::drawImage(img, x, y);
            // Hover glow: the same picture again at 30 percent in LIGHTBLEND, then the state goes
            // back for the next tab.
            if (cat == overCat) {
                plat::setBlend(plat::LIGHTBLEND);
                plat::setAlpha(0.3f * per);
                plat::drawImage(img, x, y);
                plat::setBlend(plat::ALPHABLEND);
                plat::setAlpha(per);
            }
        }
        ++j;
    }
    const int sel = categoryIndex(pickedCat);
    if (sel >= 0 && sel < 5 && pickedCat->cdim)
        plat::drawImage(activeImg[static_cast<size_t>(sel)], std::trunc(pickedCat->cdim->x + o), pickedCat->cdim->y);
}

void TTreeScreen::_drawProdukty()
{
    if (!pickedCat)
        return;
    const int x = truncToInt(52.f + slideOffset());
    const int h = plat::imageHeight(pole);
    int i = 0;
    for (const auto& product : getVisibleProductsList(pickedCat->produkty)) {
        const int y = 125 + i * h;
        if (canBeBought(product))
            _drawSingleProduct(product, x, y);
        else
            _drawSingleProduct_unavailable(product, x, y);
        ++i;
    }
}

namespace {

// A product's picture keeps clear of the slot's rim and of the price badge in
// its lower right corner; it is centred on its own middle, whatever its handle.
constexpr float PICTURE_W = 62.f, PICTURE_H = 42.f, PICTURE_DY = -7.f;
constexpr float BADGE_DX = 21.f, BADGE_DY = 17.f, PRICE_SCALE = 0.72f;

// drawImage puts the handle at the given point, so the middle is worked out from it. A picture 40
// wide with handle 10 at scale 0.5 is drawn at cx - 5 and spans cx - 10 to cx + 10.
void drawCentred(const plat::Image& img, float cx, float cy, float s)
{
    const float w = static_cast<float>(plat::imageWidth(img)), h = static_cast<float>(plat::imageHeight(img));
    plat::drawImage(img, cx + (plat::imageHandleX(img) - w / 2.f) * s, cy + (plat::imageHandleY(img) - h / 2.f) * s, 0);
}

} // namespace

void TTreeScreen::_drawProductInSlot(const ElementData& product, int x, int y, float alpha, bool lit)
{
    plat::setBlend(plat::ALPHABLEND);
    plat::setAlpha(alpha);
    plat::setColor(255, 255, 255);
    const float cx = static_cast<float>(x), cy = static_cast<float>(y) + PICTURE_DY;
    const float s = setProperScale(product->gfx, PICTURE_W, PICTURE_H);
    drawCentred(product->gfx, cx, cy, s);
    if (lit) {
        plat::setBlend(plat::LIGHTBLEND);
        plat::setAlpha(0.2f * per);
        drawCentred(product->gfx, cx, cy, s);
        plat::setBlend(plat::ALPHABLEND);
        plat::setAlpha(alpha);
    }
    plat::setScale(1.f, 1.f);
    const float bx = static_cast<float>(x) + BADGE_DX, by = static_cast<float>(y) + BADGE_DY;
    plat::drawImage(priceBadge, bx, by);
    plat::setScale(PRICE_SCALE, PRICE_SCALE);
    // Half the scaled font height above the badge's centre: FontSize 20 gives 7.2 pixels. Without
    // a font the height counts as 0.
    const int textTop = truncToInt(by - PRICE_SCALE * static_cast<float>(font ? font->FontSize : 0) / 2.f);
    TFlyText::drawMyText(toStr(product->cena), truncToInt(bx), textTop, font, 1);
    plat::setScale(1.f, 1.f);
}

void TTreeScreen::_drawSingleProduct(const ElementData& product, int x, int y)
{
    _drawProductInSlot(product, x, y, per, product == over);
}

void TTreeScreen::_drawSingleProduct_unavailable(const ElementData& product, int x, int y)
{
    // Half opacity marks what the player cannot buy, and lit is false so it does not glow under
    // the mouse.
    _drawProductInSlot(product, x, y, 0.5f * per, false);
}
