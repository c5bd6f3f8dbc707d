/*
 * Flies labels along a quadratic curve, spinning, growing and fading in on the way out and the
 * reverse on the way back. createFlyText puts a text in the shared flyTexts list with an empty
 * state; start, and later getBack, set the curve, clock and state that update and draw read. A
 * finished flight back takes the text out of the list from inside its own update, so
 * updateFlyTexts goes through walkList.
 */
#include "fx/fly_text.h"

#include "core/frame_timer.h"
#include "fx/list_walk.h"
#include "fx/particles.h"
#include "gui/bmfont.h"
#include "gui/gui_object.h"

#include <algorithm>

FlyTextList flyTexts = std::make_shared<TFlyTextList>();

namespace {

constexpr float FLY_IN_STEP = 0.02f;
constexpr float FLY_BACK_STEP = 0.03f;

// Quadratic Bezier: t = 0 gives from and t = 1 gives to. At t = 0.5 the result is from/4 +
// control/2 + to/4, so 0, 100, 0 gives 50.
float quadratic(float from, float control, float to, float t)
{
    return from + 2 * t * (control - from) + t * t * (to - 2 * control + from);
}

void applyLabelSettings(TBMFont& font, int centred)
{
    font.HSpacing = 0;
    font.VSpacing = 0;
    font.Align = centred ? 0 : -1;
}

} // namespace

void TFlyText::drawMyText(const String& text, int x, int y, const std::shared_ptr<TBMFont>& font, int centred)
{
    if (!font)
        return;
    applyLabelSettings(*font, centred);
    font->DrawText(text, static_cast<float>(x), static_cast<float>(y));
}

int TFlyText::textEnd(const String& text, int x, int y, const std::shared_ptr<TBMFont>& font, int centred)
{
    if (!font)
        return x;
    // The font keeps the settings of its last user, so spacing is reset before measuring. With x
    // 100, a width of 60 gives 130.
    applyLabelSettings(*font, centred);
    return static_cast<int>(static_cast<float>(x) + font->TextWidth(text, -1) / 2);
}

void TFlyText::_updateStart()
{
    per = std::min(per + FLY_IN_STEP * frameDelta, 1.f);
    x = quadratic(x1, mx, x2, per);
    y = quadratic(y1, my, y2, per);
    if (per == 1)
        state = u"END";
}

void TFlyText::_updateBack()
{
    per = std::min(per + FLY_BACK_STEP * frameDelta, 1.f);
    x = quadratic(x1, mx, x2, per);
    y = quadratic(y1, my, y2, per);
    if (per == 1) {
        state.clear();
        // The local copy keeps the list alive during the erase. The list may hold the last
        // reference to this text, so the caller must hold another, as walkList does.
        const FlyTextList texts = flyTexts;
        if (!texts)
            return;
        const auto it = std::find_if(texts->begin(), texts->end(), [this](const auto& t) { return t.get() == this; });
        if (it != texts->end())
            texts->erase(it);
    }
}

void TFlyText::_updateMyParticles()
{
    std::shared_ptr<TRGB> colour = createRGB(255, 255, 255);
    if (plat::rand(0, 1)) {
        const int r = plat::rand(200, 250);
        const int g = plat::rand(200, 250);
        colour = createRGB(r, g, 0);
    }
    const int n = plat::rand(2, 3);
    const int px = static_cast<int>(x + static_cast<float>(plat::rand(-15, 15)));
    const int py = static_cast<int>(y + static_cast<float>(plat::rand(-15, 15)));
    const std::shared_ptr<TParticle> p = spawnParticle(n, px, py, 0, colour, plat::LIGHTBLEND, nullptr);
    // The sparkle drifts down.
    p->ay = plat::rnd(0.3f, 0.5f);
    p->ax = plat::rnd(-0.1f, 0.1f);
}

void TFlyText::update()
{
    if (plat::millisecs() < time)
        return;
    const String st = upper(state);
    if (st == u"START") {
        _updateStart();
        _updateMyParticles();
    } else if (st == u"BACK") {
        _updateBack();
        _updateMyParticles();
    }
}

void TFlyText::draw()
{
    if (state.empty())
        return;
    const String st = upper(state);
    // A delayed flight in stays hidden, but a text waiting to fly back is still drawn where it
    // rests.
    if (plat::millisecs() < time && st == u"START")
        return;
    if (_rgb)
        plat::setColor(_rgb->r, _rgb->g, _rgb->b);
    else
        plat::setColor(255, 255, 255);
    // A flight back with per 0.25 gives 0.75: scale and alpha 0.75, rotation 270 degrees.
    const float t = st == u"BACK" ? 1 - per : per;
    plat::setRotation(360 * t);
    plat::setScale(t, t);
    plat::setAlpha(t);
    plat::setBlend(plat::ALPHABLEND);
    drawMyText(q, static_cast<int>(x), static_cast<int>(y), font, 1);
}

void TFlyText::start(float fromX, float fromY, float toX, float toY, float controlX, float controlY, int delay)
{
    x1 = px1 = fromX;
    y1 = py1 = fromY;
    x2 = px2 = toX;
    y2 = py2 = toY;
    mx = controlX;
    my = controlY;
    per = 0;
    time = plat::millisecs() + delay;
    state = u"START";
}

void TFlyText::getBack(int delay)
{
    // The ends are swapped and the control point is kept, so the text retraces its curve. Reading
    // the saved px and py values means a repeated call does not swap the ends again.
    x1 = px2;
    y1 = py2;
    x2 = px1;
    y2 = py1;
    if (per == 1)
        per = 0;
    time = plat::millisecs() + delay;
    state = u"BACK";
}

std::shared_ptr<TFlyText> createFlyText(const String& text, const std::shared_ptr<TBMFont>& font)
{
    auto t = std::make_shared<TFlyText>();
    t->q = text;
    t->font = font;
    if (!flyTexts)
        flyTexts = std::make_shared<TFlyTextList>();
    flyTexts->push_back(t);
    return t;
}

void updateFlyTexts()
{
    walkList(flyTexts, [](TFlyText& t) { t.update(); });
}

void drawFlyTexts()
{
    const FlyTextList texts = flyTexts;
    if (!texts)
        return;
    for (const auto& t : *texts)
        if (t)
            t->draw();
}

void setupFlyTexts() {}
