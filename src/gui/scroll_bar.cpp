/*
 * Draws a vertical bar with two end buttons and a draggable thumb, and a text list that shows the
 * lines between two indices. Each frame updateMe tests the buttons against the active mouse, then
 * updateSuwak moves a held thumb and decides anew whether it is held; draw paints from the flags
 * they leave. The thumb's sizes come from obliczSkale, which needs theme, dim and ilosc first. The
 * list likewise needs its font and rectangle before _getEndInt, and rebuilds its visible lines
 * when one is added or start changes.
 */
#include "gui/scroll_bar.h"

#include "gui/mouse.h"
#include "gui/theme.h"

#include <algorithm>

namespace {

int imgW(const plat::Image& img)
{
    return img ? plat::imageWidth(img) : 0;
}

int imgH(const plat::Image& img)
{
    return img ? plat::imageHeight(img) : 0;
}

// Indices 0 to 2 are the top, middle and bottom of the track, 3 to 5 those of the thumb.
plat::Image piece(const TTheme* theme, int i)
{
    return theme ? theme->suwak[static_cast<size_t>(i)] : nullptr;
}

plat::Image button(const TTheme* theme, int i)
{
    return theme ? theme->_suwakImg[static_cast<size_t>(i)] : nullptr;
}

} // namespace

// Gives the thumb one item's share of the track. With h 200, 4 items, a lower cap of 10 and a
// middle piece of 8, dlugosc is 50 and skala (50 - 10) / 8 = 5. Call it again after h, ilosc or
// the theme changes.
void TSuwak::obliczSkale()
{
    const float h = dim ? dim->h : 0.f;
    dlugosc = h / static_cast<float>(std::max(ilosc, 1));
    const int middle = imgH(piece(theme.get(), 4));
    skala = middle > 0 ? (dlugosc - static_cast<float>(imgH(piece(theme.get(), 5)))) / static_cast<float>(middle) : 0.f;
}

void TSuwak::updateMe(float dx, float dy)
{
    const TMouse* m = getActiveMouse();
    if (!m || !dim || _dir != 0)
        return;
    const int b = imgW(button(theme.get(), 0)) / 2;
    const int hb = imgH(button(theme.get(), 0));
    const int x = static_cast<int>(dim->x + dx);
    const int y = static_cast<int>(dim->y + dy);
    const int h = static_cast<int>(dim->h);
    // dim->x is the bar's centre line: a button 20 wide at x 100 takes mouse x 91 to 109. Without
    // a button image the column is empty and nothing reacts.
    const bool inColumn = x - b < m->x && m->x < x + b;

    if (inColumn && y - hb < m->y && m->y < y) {
        _over1 = 1;
        _clicked1 = m->leftPressed ? 1 : 0;
        _holded1 = m->leftHolded ? 1 : 0;
    } else {
        _over1 = 0;
    }
    // The lower button is drawn below the track's bottom cap, so its zone reaches half a button
    // further: y 50, h 200 and hb 20 take mouse y 251 to 279.
    if (inColumn && y + h < m->y && m->y < static_cast<int>(static_cast<float>(y + h) + 1.5f * static_cast<float>(hb))) {
        _over2 = 1;
        _clicked2 = m->leftPressed ? 1 : 0;
        _holded2 = m->leftHolded ? 1 : 0;
    } else {
        _over2 = 0;
    }
    updateSuwak(static_cast<int>(dx), static_cast<int>(dy));
}

void TSuwak::updateSuwak(int dx, int dy)
{
    const TMouse* m = getActiveMouse();
    if (!m || !dim)
        return;
    if (_dir != 0) {
        _suwakOver = 0;
        _suwakHolded = 0;
        return;
    }
    // Uses the hold from the previous update and runs before the hit test, so the thumb is tested
    // where it now stands. Testing first would let a quick drag outrun the thumb and drop the
    // hold.
    if (_suwakHolded)
        wyznaczPozycjeY();
    const int b = imgW(button(theme.get(), 0)) / 2;
    const float x = dim->x + static_cast<float>(dx);
    const float top = dim->y + static_cast<float>(dy + ySuwaka + 1);
    const float bottom = top + dlugosc + static_cast<float>(imgH(piece(theme.get(), 5)));
    const bool inside = x - static_cast<float>(b) < static_cast<float>(m->x) &&
                        static_cast<float>(m->x) < x + static_cast<float>(b) && top < static_cast<float>(m->y) &&
                        static_cast<float>(m->y) < bottom;
    _suwakOver = inside ? 1 : 0;
    _suwakHolded = inside && m->leftHolded ? 1 : 0;
}

void TSuwak::wyznaczPozycjeY()
{
    const TMouse* m = getActiveMouse();
    if (!m)
        return;
    // vy is previous minus current y, so subtracting it moves the thumb down with the mouse. With
    // dlugosc 50 and 4 items the offset runs from 0 to 49 * 3 = 147. Zero items can make the limit
    // negative, and std::clamp needs an upper bound not below the lower one, hence the max.
    const int limit = static_cast<int>((dlugosc - 1) * static_cast<float>(ilosc - 1));
    ySuwaka = std::clamp(ySuwaka - m->vy, 0, std::max(limit, 0));
}

void TSuwak::draw(float dx, float dy)
{
    if (_dir != 0 || !dim)
        return;
    const TTheme* t = theme.get();
    plat::setAlpha(_alpha);
    plat::setScale(_scale, _scale);
    if (rgb)
        plat::setColor(rgb->r, rgb->g, rgb->b);
    const float x = dim->x + dx;
    const float y = dim->y + dy;
    const float h = dim->h;
    plat::drawImage(piece(t, 0), x, y);
    plat::drawImage(piece(t, 2), x, y + h + static_cast<float>(imgH(piece(t, 2))));
    if (const int middle = imgH(piece(t, 1)); middle > 0) {
        plat::setScale(_scale, (h - static_cast<float>(imgH(piece(t, 2)))) / static_cast<float>(middle));
        plat::drawImage(piece(t, 1), x, y + static_cast<float>(imgH(piece(t, 0))));
        plat::setScale(_scale, _scale);
    }
    const float hb = static_cast<float>(imgH(button(t, 0)));
    // The first match wins: 3 for an inactive bar, then 2 pressed or held, 1 hovered, 0 idle.
    auto frameOf = [this](int over, int pressed, int held) { return !_a ? 3 : (pressed || held) ? 2 : over ? 1 : 0; };
    plat::drawImage(button(t, 0), x, y - hb / 2, frameOf(_over1, _clicked1, _holded1));
    plat::drawImage(button(t, 1), x, y + h + static_cast<float>(imgH(piece(t, 2))) + hb / 2,
                    frameOf(_over2, _clicked2, _holded2));
    drawSuwak(static_cast<int>(dx), static_cast<int>(dy));
}

void TSuwak::drawSuwak(int dx, int dy)
{
    if (!dim)
        return;
    const TTheme* t = theme.get();
    if (_suwakHolded)
        plat::setColor(150, 150, 150);
    else if (_suwakOver)
        plat::setColor(200, 200, 200);
    else
        plat::setColor(255, 255, 255);
    plat::setScale(1, 1);
    const float x = dim->x + static_cast<float>(dx);
    // The same offsets as in updateSuwak, including the 1; change both together, or the thumb
    // reacts beside where it is drawn.
    const float top = dim->y + static_cast<float>(dy + ySuwaka + 1);
    plat::drawImage(piece(t, 3), x, top);
    plat::drawImage(piece(t, 5), x, top + dlugosc + static_cast<float>(imgH(piece(t, 5))));
    plat::setScale(1, skala * _scale);
    plat::drawImage(piece(t, 4), x, top + static_cast<float>(imgH(piece(t, 3))));
    plat::setScale(1, 1);
}

std::shared_ptr<TSuwak> createSuwak(const String& id, int x, int y, int h, int ilosc,
                                    const std::shared_ptr<TTheme>& theme)
{
    auto bar = std::make_shared<TSuwak>();
    bar->_id = id;
    bar->theme = theme;
    const int w = imgW(button(theme.get(), 0));
    bar->dim = createDim(x, y, w, h);
    bar->dim->x1 = static_cast<float>(x) - static_cast<float>(w) / 2;
    bar->dim->y1 = static_cast<float>(y);
    bar->dim->x2 = static_cast<float>(x) + static_cast<float>(w) / 2;
    bar->dim->y2 = static_cast<float>(y + h);
    bar->ilosc = ilosc;
    bar->obliczSkale();
    bar->_class = GUI_CLASS_SUWAK;
    return bar;
}

void TTextList::updateMe(float dx, float dy)
{
    if (suwak)
        suwak->update(dx, dy);
    if (start != _shownStart)
        stworzListeWidocznych();
}

void TTextList::stworzListeWidocznych()
{
    _listaWidocznych.clear();
    int index = 0;
    for (const auto& line : listaWpisow) {
        // Both ends are inclusive: start 0 and endInt 5 keep up to six lines.
        if (index >= start && index <= endInt)
            _listaWidocznych.push_back(line);
        ++index;
    }
    _shownStart = start;
}

void TTextList::addText(const String& id, const String& title)
{
    auto line = std::make_shared<TTextObject>();
    line->id = id;
    line->title = title;
    listaWpisow.push_back(line);
    stworzListeWidocznych();
}

// Adds line heights until they pass the rectangle: h 100 with lines of 16 passes at 112, on index
// 6, so a line cut by the lower edge still counts. The list's font is made current for measuring
// and stays so.
void TTextList::_getEndInt()
{
    if (_font)
        plat::setImageFont(_font);
    const int lineH = plat::textHeight(u"A");
    const float h = dim ? dim->h : 0.f;
    int total = 0;
    endInt = 100; // every counted line fits
    for (int i = 0; i <= 100; ++i) {
        total += lineH;
        if (static_cast<float>(total) > h) {
            endInt = i;
            break;
        }
    }
}

std::shared_ptr<TTextList> TTextList::createFromList()
{
    return nullptr;
}

void TTextList::draw(float dx, float dy)
{
    if (!dim)
        return;
    if (_font)
        plat::setImageFont(_font);
    plat::setAlpha(_alpha);
    plat::setScale(_scale, _scale);
    float cursor = 0;
    for (const auto& line : _listaWidocznych) {
        const float lineH = static_cast<float>(plat::textHeight(line->title));
        // Lines are matched by object, so equal titles stay distinct. A line that is both hovered
        // and clicked gets both rectangles, the 0.7 one on top.
        for (const auto& [chosen, alpha] : {std::pair{overedOption, 0.3f}, std::pair{clickedOption, 0.7f}}) {
            if (chosen != line)
                continue;
            plat::setColor(sec_rgb->r, sec_rgb->g, sec_rgb->b);
            plat::setAlpha(alpha);
            plat::drawRect(dim->x + dx, dim->y + dy + cursor, dim->w, lineH);
            plat::setAlpha(1);
        }
        if (rgb)
            plat::setColor(rgb->r, rgb->g, rgb->b);
        plat::drawText(line->title, dim->x + dx, dim->y + dy + cursor);
        cursor += lineH;
    }
    if (suwak)
        suwak->draw(dx, dy);
}

void TTextList::setRGB(int r, int g, int b)
{
    sec_rgb = createRGB(r, g, b);
}

std::shared_ptr<TTextList> createTextList(const String& id, int x, int y, int w, int h, int r, int g, int b,
                                          const plat::ImageFont& font, int visible, int active)
{
    auto list = std::make_shared<TTextList>();
    list->_id = id;
    list->dim = createDim(x, y, w, h);
    list->dim->update();
    list->_v = visible;
    list->_a = active;
    list->rgb = createRGB(r, g, b);
    list->sec_rgb = createRGB(255, 255, 255);
    list->_font = font;
    list->_getEndInt();
    list->_class = GUI_CLASS_TEXTLIST;
    return list;
}
