/*
 * Blends a picture and sliding text lines over the main menu, which keeps drawing and animating
 * underneath. setup builds creditsList from the data file; mainLoop then calls prepare to rewind
 * the lines and the fade, and repeats update and draw until the fade is back at zero. The lines
 * scale their opacity by the shared credits object's alpha, so they vanish together with the
 * picture.
 */
#include "screens/credits.h"

#include "core/config.h"
#include "core/num_util.h"
#include "core/frame_timer.h"
#include "core/game_links.h"
#include "core/txt_file.h"
#include "fx/snow.h"
#include "gui/bmfont.h"
#include "gui/mouse.h"
#include "screens/main_menu.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<TCredits> credits;
std::array<std::shared_ptr<TBMFont>, 2> creditsFonts;

namespace {

constexpr float SLIDE = 400.f;

// Builds the key of one field of a line: i = 3 with "x" gives "credits::txt3::x".
String lineKey(int i, const String& rest)
{
    return u"credits::txt" + toStr(i) + u"::" + rest;
}

} // namespace

void TCreditsTxt::update()
{
    per = std::min(per + 0.01f * frameDelta, 1.f);
    // The sine from 90 to 180 degrees falls from 1 to 0: per 0.5 gives about 0.707, so x is still
    // 283 away from dx, and per 1 puts it on dx.
    rPer = std::sin((90.f + 90.f * per) * 3.14159265358979f / 180.f);
    if (per >= 1.f)
        rPer = 0.f; // land exactly on the resting place
    x = kier != 0 ? dx + SLIDE * rPer : dx - SLIDE * rPer;
    y = dy;
}

void TCreditsTxt::draw()
{
    const auto& font = creditsFonts[static_cast<size_t>(fontN == 1 ? 1 : 0)];
    if (!font)
        return;
    plat::setBlend(plat::ALPHABLEND);
    plat::setScale(1.f, 1.f);
    // per fades the line in as it slides; the screen's alpha takes it out again.
    plat::setAlpha(per * (credits ? credits->alpha : 1.f));
    font->HSpacing = 0;
    font->VSpacing = 0;
    font->Align = kier != 0 ? -1 : 1;
    font->DrawText(txt, x, y);
}

void TCreditsTxt::reset()
{
    per = 0.f;
    rPer = 0.f;
}

void TCredits::setup()
{
    img = loadImageChecked(u"gfx/gui/credits/back.jpg");
    for (auto& font : creditsFonts)
        font = TBMFont::Create(u"gfx/fonts/", u"tutorial.fnt");
    creditsList.clear();
    const auto file = loadConfigFile(u"data/credits.dat");
    if (!file)
        return;
    const int lines = truncToInt(file->getFloat(u"credits::lines"));
    for (const int i : file->recordNumbers(u"credits", u"txt", 1, lines)) {
        auto line = std::make_shared<TCreditsTxt>();
        line->fontN = truncToInt(file->getFloat(lineKey(i, u"font")));
        line->dx = file->getFloat(lineKey(i, u"x")) + 50.f;
        line->dy = file->getFloat(lineKey(i, u"y")) + 50.f;
        line->txt = file->getString(lineKey(i, u"txt"));
        line->kier = truncToInt(file->getFloat(lineKey(i, u"kier")));
        creditsList.push_back(line);
    }
}

void TCredits::prepare()
{
    for (const auto& line : creditsList)
        line->reset();
    fade = 0.f;
    dFade = 0.f;
    alpha = 0.f;
    dAlpha = 1.f;
}

void TCredits::update()
{
    updateCommon();
    _updateAlpha();
    if (mainMenu)
        mainMenu->_updateAnims();
    updateSnow(nullptr);
    for (const auto& line : creditsList)
        line->update();
}

void TCredits::draw()
{
    if (mainMenu)
        mainMenu->draw();
    plat::setColor(255, 255, 255);
    plat::setAlpha(alpha);
    plat::setBlend(plat::ALPHABLEND);
    plat::setScale(1.f, 1.f);
    if (img)
        plat::drawImage(img, 0, 0, 0);
    for (const auto& line : creditsList)
        line->draw();
    _drawFade();
}

int TCredits::mainLoop()
{
    prepare();
    for (;;) {
        plat::cls();
        update();
        draw();
        plat::flip();
        if (mouse && mouse->leftPressed)
            dAlpha = 0.f;
        // prepare sets dAlpha to 1, so an alpha of 0 at the start does not end the loop; a click
        // has to clear dAlpha first.
        if (alpha == 0.f && dAlpha == 0.f)
            break;
    }
    // Drops the closing click so that the menu does not take it as its own.
    plat::flushKeys();
    plat::flushMouse();
    return 0;
}
