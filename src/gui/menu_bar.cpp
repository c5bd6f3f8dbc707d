/*
 * Builds a drop-down menu bar from a BAR declaration, then updates and draws it. createFromList()
 * makes the bar, fills it through createMenus() and getMenu(), and only then runs
 * _poukladajMenu(), which measures the finished entries. Per frame, updateMe() clears the reported
 * ids and walks the menu tree; a plain entry under the mouse calls __CLICK() or __OVER(), which
 * store its id for the layout. Opening and closing set alpha targets that updates fade toward.
 * Positions in dim and _comRect are relative to the bar, whose own position is added for hit tests
 * and drawing.
 */
#include "gui/menu_bar.h"

#include "core/frame_timer.h"
#include "gui/mouse.h"
#include "core/strings.h"
#include "gui/theme.h"
#include "gui/vex_font.h"

namespace {

void useFont(const plat::ImageFont& font)
{
    if (font)
        plat::setImageFont(font);
}

// Leaves `font` selected afterwards. With a null font it measures in whichever font is current, so
// the result then depends on earlier calls.
int widthIn(const plat::ImageFont& font, const String& text)
{
    useFont(font);
    return plat::textWidth(text);
}

int heightIn(const plat::ImageFont& font, const String& text)
{
    useFont(font);
    return plat::textHeight(text);
}

int imgW(const plat::Image& img)
{
    return img ? plat::imageWidth(img) : 0;
}

int imgH(const plat::Image& img)
{
    return img ? plat::imageHeight(img) : 0;
}

void setColour(const std::shared_ptr<TRGB>& colour)
{
    if (colour)
        plat::setColor(colour->r, colour->g, colour->b);
    else
        plat::setColor(255, 255, 255);
}

// The box is cut to whole pixels before the test, which counts both edges as inside.
bool inBox(const TMouse& m, float x, float y, float w, float h)
{
    return m.inRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)) != 0;
}

// An unknown id gives a notice and the fallback, which may itself be null; useFont() then keeps
// the current font.
plat::ImageFont findFont(const String& fontId, TGui* gui, const String& noticeText, const plat::ImageFont& fallback)
{
    if (const auto font = TVEXFont::getByID(fontId, gui))
        return font->_font;
    showError(u"Nie znaleziono czcionki : " + noticeText);
    return fallback;
}

String unquote(const String& value)
{
    return replaceAll(value, u"\"", u"");
}

// Keeps empty pieces and returns at least one, so the first piece can be read without a check:
// "a||b" gives "a", "" and "b", and an empty value gives one empty string.
std::vector<String> splitBar(const String& value)
{
    std::vector<String> parts(1);
    for (const char16_t ch : value) {
        if (ch == u'|')
            parts.emplace_back();
        else
            parts.back() += ch;
    }
    return parts;
}

float barX(const TBelka* bar)
{
    return bar && bar->dim ? bar->dim->x : 0.f;
}

float barY(const TBelka* bar)
{
    return bar && bar->dim ? bar->dim->y : 0.f;
}

} // namespace

// This rectangle is relative to the bar and lasts until the first update(), which replaces it with
// screen coordinates.
void TBarTitle::_createRect()
{
    rect->x = dim->x - 1;
    rect->y = dim->y;
    rect->w = static_cast<float>(widthIn(_font, title) + 2);
    rect->h = static_cast<float>(heightIn(_font, title));
}

void TBarTitle::update()
{
    _clicked = 0;
    // Top-level captions are given only a position by _poukladajMenu(), so their size is measured
    // on the first update. Entries inside a menu normally arrive with the size set by
    // TMenu::getReady().
    if (dim->w == 0 && dim->h == 0) {
        dim->w = static_cast<float>(widthIn(_font, title));
        dim->h = static_cast<float>(heightIn(_font, title));
    }
    // Widens the hit area by 5 pixels on both sides and moves it to the screen: a caption at 20,
    // 50 wide, in a bar at 100 is hit from 115 to 175.
    rect->x = dim->x + barX(_belka) - 5;
    rect->y = dim->y + barY(_belka);
    rect->w = dim->w + 10;
    rect->h = dim->h;

    TMouse* m = getActiveMouse();
    // Entries of a closed menu keep their place in the list and are updated as well, so a fully
    // faded one must ignore the mouse. One that is still fading out can be hit.
    if (_alpha == 0 || !m) {
        _over = 0;
        _clicked = 0;
    } else {
        _over = inBox(*m, rect->x, rect->y, rect->w, rect->h) ? 1 : 0;
        if (_over && m->leftPressed) {
            _clicked = 1;
            // Without this, an entry updated later in an overlapping box would take the same
            // press.
            m->leftPressed = 0;
        }
    }
    // Has to precede the ramp below, so that a target changed by closing the menu already counts
    // in this frame.
    if (auto* menu = dynamic_cast<TMenu*>(this))
        menu->updateMe();
    _alpha = rampToward(_alpha, _dAlpha, menuFadeSpeed * frameDelta);

    // Only plain entries report to the bar. A click on a menu's caption opens the menu and must
    // not reach the layout as a command.
    if (!dynamic_cast<TMenu*>(this) && _belka) {
        if (_clicked)
            _belka->__CLICK(id);
        else if (_over)
            _belka->__OVER(id);
    }
}

void TBarTitle::draw()
{
    // For a menu this skips drawMe() too, so a nested menu with a faded caption shows neither box
    // nor entries.
    if (_alpha == 0)
        return;
    const TTheme* theme = _belka ? _belka->theme.get() : nullptr;
    useFont(_font);
    if (_over && _active) {
        setColour(theme ? theme->backRGB : nullptr);
        plat::setAlpha(0.3f * _alpha);
        plat::drawRect(rect->x, rect->y, rect->w, rect->h);
    }
    plat::setAlpha(_active ? _alpha : 0.5f * _alpha);
    setColour(theme ? theme->textRGB : nullptr);
    // Command titles start with two spaces, which the check mark replaces without shifting the
    // text: "  Grid" is shown as "* Grid".
    const String shown = checked ? u"* " + (title.size() > 2 ? title.substr(2) : String()) : title;
    plat::drawText(shown, dim->x + barX(_belka), dim->y + barY(_belka));
    plat::setColor(255, 255, 255);
    if (auto* menu = dynamic_cast<TMenu*>(this))
        menu->drawMe();
}

void TMenu::update()
{
    TBarTitle::update();
}

void TMenu::draw()
{
    TBarTitle::draw();
}

// The widest entry plus room for the check mark, measured in the menu's own font. It sets the box
// width, the hit width of the entries and the offset of nested boxes.
int TMenu::_getMaxWidth()
{
    int widest = 0;
    for (const auto& entry : _barTitles)
        widest = std::max(widest, widthIn(entry->_font, entry->title));
    return widest + widthIn(_font, u"* ");
}

// Places the drop-down box, with `w` as the shift to the right of the caption. A top-level box
// starts one and a half caption heights down, a nested one level with its caption. With captions
// 12 high at y 8 and three entries of the same height, the top-level box starts at 26 and is 6 + 3
// * 13 = 45 high.
void TMenu::_setRect(int w)
{
    const int captionH = heightIn(_font, title);
    _comRect->x = dim->x + static_cast<float>(w);
    _comRect->y = _first ? dim->y + 1.5f * static_cast<float>(captionH) : dim->y;
    _comRect->w = static_cast<float>(_getMaxWidth() + 40);
    int h = captionH / 2;
    for (const auto& entry : _barTitles)
        h += heightIn(entry->_font, u"A") + 1;
    _comRect->h = static_cast<float>(h);
}

// Shows the captions of nested menus but leaves their boxes shut; those open from their own
// updateMe().
void TMenu::_rozwin()
{
    for (const auto& entry : _barTitles)
        entry->_dAlpha = 1;
    _dBoxA = 1;
}

// Closes the box and the nested menus below it, but leaves the bar's _actualMenu alone, so the bar
// still counts as open.
void TMenu::_zwin()
{
    _dBoxA = 0;
    for (const auto& entry : _barTitles) {
        entry->_dAlpha = 0;
        if (auto* nested = dynamic_cast<TMenu*>(entry.get()))
            nested->_zwin();
    }
}

// Closes the whole subtree and ends the bar's open state: once _actualMenu is null, hovering over
// a top-level caption no longer opens it and a click is needed. Top-level captions stay visible
// because they belong to the strip itself.
void TMenu::_zwinBezwzglednie()
{
    if (_belka) {
        if (_belka->_actualMenu == this)
            _belka->_actualMenu = nullptr;
        _belka->_activated = 0;
    }
    if (!_first)
        _dAlpha = 0;
    _dBoxA = 0;
    for (const auto& entry : _barTitles) {
        entry->_dAlpha = 0;
        if (auto* nested = dynamic_cast<TMenu*>(entry.get()))
            nested->_zwinBezwzglednie();
    }
}

void TMenu::updateMe()
{
    TMouse* m = getActiveMouse();
    if (_first && _clicked && _belka)
        _belka->_actualMenu = this;

    const float bx = _comRect->x + barX(_belka);
    const float by = _comRect->y + barY(_belka);
    const bool inMyBox = m && inBox(*m, bx, by, _comRect->w, _comRect->h);
    // The press flag is still set only if no caption updated earlier took it. A press in a nested
    // box may lie outside this one and so start the closing, yet it still reaches the nested
    // entry: closing sets targets, while the hit test reads the current _alpha.
    if (_first) {
        if (m && m->leftPressed && !inMyBox && !_over)
            _zwinBezwzglednie();
    } else if (!inMyBox && !_clicked && !_rozwiniety && _dBoxA != 0) {
        // _rozwiniety still holds the result of the previous update here. It keeps this box open
        // while the pointer is in the box of a menu nested inside it.
        _dBoxA = 0;
        for (const auto& entry : _barTitles)
            entry->_dAlpha = 0;
    }

    // A top-level menu opens on a click, a nested one on hover as well. Clicking the caption of an
    // open menu leaves it open.
    if (_clicked || (!_first && _over))
        _rozwin();

    // Once one menu is open, moving to another top-level caption switches to it without a click.
    // The old menu must be closed before _actualMenu is overwritten, since that pointer is how it
    // is found.
    if (_first && _over && _belka && _belka->_actualMenu && _belka->_actualMenu != this) {
        _belka->_actualMenu->_zwin();
        _rozwin();
        _belka->_actualMenu = this;
    }

    _boxA = rampToward(_boxA, _dBoxA, menuFadeSpeed * frameDelta);

    // Looks at the target and not at the fade, so a nested menu counts as open from the update in
    // which it starts to open. The entries must be updated first for the flag to be current.
    _rozwiniety = 0;
    for (const auto& entry : _barTitles) {
        entry->update();
        if (auto* nested = dynamic_cast<TMenu*>(entry.get()); nested && nested->_dBoxA == 1)
            _rozwiniety = 1;
    }
}

void TMenu::_drawBox()
{
    if (!_belka || !_belka->theme)
        return;
    const auto& r = _belka->theme->rect; // LU, U, RU, R, RD, D, LD, L, Middle
    const int left = static_cast<int>(_comRect->x + barX(_belka));
    const int right = static_cast<int>(_comRect->x + _comRect->w + barX(_belka) + 5);
    const int top = static_cast<int>(_comRect->y + barY(_belka) - 5);
    const int bottom = static_cast<int>(_comRect->y + _comRect->h + barY(_belka));
    // The space left between the corner pieces, which edges and middle are stretched to fill: a
    // frame 200 wide with corners of 8 leaves 184, so an edge image 4 wide is scaled by 46.
    const float innerW = static_cast<float>(right - left - (imgW(r[0]) + imgW(r[2])));
    const float innerH = static_cast<float>(bottom - top - (imgH(r[0]) + imgH(r[6])));

    plat::setScale(1, 1);
    plat::drawImage(r[0], static_cast<float>(left), static_cast<float>(top));
    plat::drawImage(r[2], static_cast<float>(right - imgW(r[2])), static_cast<float>(top));
    plat::drawImage(r[4], static_cast<float>(right - imgW(r[4])), static_cast<float>(bottom - imgH(r[4])));
    plat::drawImage(r[6], static_cast<float>(left), static_cast<float>(bottom - imgH(r[6])));
    auto stretched = [](const plat::Image& img, float x, float y, float sx, float sy) {
        if (!img)
            return;
        plat::setScale(sx, sy);
        plat::drawImage(img, x, y);
    };
    // A missing image has size 0, and this avoids dividing by it.
    const auto ratio = [](float length, int size) { return size > 0 ? length / static_cast<float>(size) : 0.f; };
    stretched(r[1], static_cast<float>(left + imgW(r[0])), static_cast<float>(top), ratio(innerW, imgW(r[1])), 1);
    stretched(r[5], static_cast<float>(left + imgW(r[6])), static_cast<float>(bottom - imgH(r[5])),
              ratio(innerW, imgW(r[5])), 1);
    stretched(r[7], static_cast<float>(left), static_cast<float>(top + imgH(r[0])), 1, ratio(innerH, imgH(r[7])));
    stretched(r[3], static_cast<float>(right - imgW(r[3])), static_cast<float>(top + imgH(r[2])), 1,
              ratio(innerH, imgH(r[3])));
    stretched(r[8], static_cast<float>(left + imgW(r[0])), static_cast<float>(top + imgH(r[0])),
              ratio(innerW, imgW(r[8])), ratio(innerH, imgH(r[8])));
    plat::setScale(1, 1);
    plat::setColor(255, 255, 255);
}

void TMenu::drawMe()
{
    // Tests the target, so the box disappears as soon as the menu starts to close, while its
    // entries still fade out.
    if (_dBoxA > 0) {
        plat::setAlpha(_boxA);
        _drawBox();
    }
    // Nested menus are drawn in a second pass so that their open boxes cover the plain entries of
    // this menu.
    for (const auto& entry : _barTitles)
        if (!dynamic_cast<TMenu*>(entry.get()))
            entry->draw();
    for (const auto& entry : _barTitles)
        if (dynamic_cast<TMenu*>(entry.get()))
            entry->draw();
}

std::shared_ptr<TBarTitle> TMenu::getBarTitle(const String& path)
{
    // Without a colon the whole path is the id. Ids inside a menu must match in letter case,
    // unlike the menu ids compared in TBelka::getBarTitle().
    const size_t colon = path.find(u':');
    const String first = path.substr(0, colon);
    for (const auto& entry : _barTitles) {
        if (entry->id != first)
            continue;
        if (colon != String::npos) {
            if (auto nested = std::dynamic_pointer_cast<TMenu>(entry))
                return nested->getBarTitle(path.substr(colon + 1));
        }
        return entry;
    }
    return nullptr;
}

// Stacks the entries down the box and lays out nested menus recursively, `w` being the width of
// the parent's entries. A top-level menu must have had _setRect() called already, because only
// nested ones do it here.
void TMenu::getReady(int w)
{
    if (!_first)
        _setRect(w);
    const int maxWidth = _getMaxWidth();
    float y = _comRect->y;
    for (const auto& entry : _barTitles) {
        entry->dim->x = _comRect->x + 10;
        entry->dim->y = y;
        // The extra pixel matches the one _setRect() counts for each entry; change both together
        // or the entries will not fit the box.
        y += static_cast<float>(heightIn(entry->_font, entry->title) + 1);
        if (auto* nested = dynamic_cast<TMenu*>(entry.get())) {
            nested->_comRect = std::make_shared<TDim>();
            nested->getReady(maxWidth);
        }
    }
    // The caption's height too: with the width alone an entry would only be
    // hit on its top row, and a nested menu would never open on hover.
    for (const auto& entry : _barTitles) {
        const auto captionH = static_cast<float>(heightIn(entry->_font, entry->title));
        entry->dim->w = static_cast<float>(maxWidth);
        entry->dim->h = captionH;
        entry->rect->w = static_cast<float>(maxWidth);
        entry->rect->h = captionH;
    }
}

void TBelka::_clean()
{
    _clickedOp.clear();
    _overOp.clear();
}

// Takes the part before the first colon as the menu and passes on the rest: "file:recent:clear"
// looks in "file" for "recent:clear". The first menu with a matching id wins.
std::shared_ptr<TBarTitle> TBelka::getBarTitle(const String& path)
{
    const size_t colon = path.find(u':');
    const String first = path.substr(0, colon);
    for (const auto& menu : _menusList) {
        if (upper(menu->id) != upper(first))
            continue;
        if (colon == String::npos)
            return menu;
        return menu->getBarTitle(path.substr(colon + 1));
    }
    showError(u"Nie znaleziono " + first + u" w belce :" + _id);
    return nullptr;
}

void TBelka::_zwinMenusy()
{
    for (const auto& menu : _menusList)
        menu->_zwinBezwzglednie();
}

// Runs while _updateMenus() is still walking the menus, so closing may change flags and targets
// but must not add or remove entries. An entry hovered later in the same pass can replace _overOp,
// but not _clickedOp.
void TBelka::__CLICK(const String& command)
{
    _zwinMenusy();
    _clickedOp = command;
    _overOp = command;
}

void TBelka::__OVER(const String& command)
{
    _overOp = command;
}

void TBelka::_drawMenus()
{
    for (const auto& menu : _menusList)
        menu->draw();
}

void TBelka::_updateMenus()
{
    for (const auto& menu : _menusList)
        menu->update();
}

void TBelka::updateMe(float, float)
{
    // Clearing first makes a reported id last until the next update. It happens for a hidden bar
    // too, so no old command stays behind.
    _clean();
    // A hidden or inactive bar takes no clicks.
    if (_v && _a)
        _updateMenus();
}

void TBelka::draw(float, float)
{
    plat::setAlpha(_alpha);
    if (theme && dim) {
        const auto& b = theme->bar;
        plat::setScale(_scale, _scale);
        plat::drawImage(b[0], dim->x, dim->y);
        const float middleX = dim->x + static_cast<float>(imgW(b[0])) * _scale;
        plat::setScale(_scale * _widthScale, _scale);
        plat::drawImage(b[1], middleX, dim->y);
        plat::setScale(_scale, _scale);
        // The right end is placed by using _widthScale as a length in pixels, which fits a middle
        // image one pixel wide at scale 1.
        plat::drawImage(b[2], middleX + _widthScale, dim->y);
        plat::setScale(1, 1);
    }
    _drawMenus();
}

// The length left for the middle piece: a bar 800 wide with end pieces of 10 gives 780. Needs dim
// and the theme to be set.
void TBelka::getReady()
{
    _widthScale = theme ? dim->w - static_cast<float>(imgW(theme->bar[0]) + imgW(theme->bar[2])) : dim->w;
}

void TBelka::_poukladajMenu()
{
    useFont(_font);
    const int aH = plat::textHeight(u"A");
    float x = 10;
    // Centres the captions vertically in whole pixels: a bar 24 high and letters 13 high give 12 -
    // 6 = 6.
    const float y = static_cast<float>(static_cast<int>(dim->h / 2 - static_cast<float>(aH / 2)));
    for (const auto& menu : _menusList) {
        menu->dim->x = x;
        menu->dim->y = y;
        menu->_comRect->x = x;
        menu->_comRect->y = y + static_cast<float>(aH) / 2;
        menu->_createRect();
        menu->_alpha = menu->_dAlpha = 1;
        menu->_active = 1;
        // Must come after the caption's position is set and before getReady(), which stacks the
        // entries from this box.
        menu->_setRect(0);
        menu->_parent = nullptr;
        // Leaves 30 pixels between one caption and the next.
        x += static_cast<float>(widthIn(menu->_font, menu->title) + 30);
        menu->getReady(0);
    }
}

// Turns one sub-declaration into a menu, calling itself for nested ones, with entries kept in file
// order. The menus hold plain pointers to this bar and to their parent menu, so they must not be
// used after either is gone.
std::shared_ptr<TMenu> TBelka::getMenu(const TSmallObject& entries, const String& name, int first, TGui* gui)
{
    auto menu = std::make_shared<TMenu>();
    menu->id = name;
    menu->_first = first;
    menu->_belka = this;
    menu->_font = _font;
    for (const TLayoutToken& token : entries._tokeny) {
        if (const auto* sub = std::get_if<std::shared_ptr<TSmallObject>>(&token)) {
            if (!*sub)
                continue;
            auto nested = getMenu(**sub, (*sub)->_name, 0, nullptr);
            nested->_parent = menu.get();
            menu->_barTitles.push_back(nested);
            continue;
        }
        const TSimpleEntry& entry = std::get<TSimpleEntry>(token);
        const String key = upper(entry._typ);
        const String value = unquote(entry._value);
        if (key == u"TITLE") {
            menu->title = value;
        } else if (key == u"FONT") {
            menu->_font = findFont(value, gui, value, _font);
        } else if (key == u"COMMAND") {
            // The value has the form id|title|font, with the last two optional: "save|Save" gives
            // the id "save" and the title "  Save". Without a font of its own a command uses the
            // bar's font, not the one its menu was given.
            const std::vector<String> parts = splitBar(value);
            auto command = std::make_shared<TBarTitle>();
            command->id = parts[0];
            command->title = u"  " + (parts.size() > 1 ? parts[1] : String());
            command->_font = parts.size() > 2 ? findFont(parts[2], gui, value, _font) : _font;
            command->_parent = menu.get();
            command->_belka = this;
            menu->_barTitles.push_back(command);
        }
    }
    return menu;
}

void TBelka::createMenus(const LayoutNested& nested, TGui* gui)
{
    for (const auto& declaration : nested)
        if (declaration)
            _menusList.push_back(getMenu(*declaration, declaration->_name, 1, gui));
}

std::shared_ptr<TBelka> createBelka(const String& id, int x, int y, int width, const std::shared_ptr<TTheme>& theme,
                                    const plat::ImageFont& font, int visible, int active)
{
    auto bar = std::make_shared<TBelka>();
    // Without a theme the height is 0, and the captions are then centred on the bar's top edge.
    bar->dim = createDim(x, y, width, theme ? theme->barHeight : 0);
    bar->dim->update();
    bar->theme = theme;
    bar->_id = id;
    bar->_class = GUI_CLASS_BELKA;
    bar->_font = font;
    bar->_v = visible;
    bar->_a = active;
    bar->getReady();
    return bar;
}

// Keys are compared without regard to case, unknown ones are skipped, and a repeated key overrides
// the earlier one. A coordinate missing from POSITION becomes 0.
std::shared_ptr<TBelka> TBelka::createFromList(const String& id, const LayoutEntries& entries,
                                               const LayoutNested& nested, TGui* gui)
{
    int x = 0, y = 0, width = 0, visible = 1, active = 1;
    String themeId, fontId;
    for (const TSimpleEntry& entry : entries) {
        const String key = upper(entry._typ);
        const String value = unquote(entry._value);
        if (key == u"POSITION") {
            const std::vector<String> parts = splitString(value, u" ");
            x = parts.size() > 0 ? toInt(parts[0]) : 0;
            y = parts.size() > 1 ? toInt(parts[1]) : 0;
        } else if (key == u"WIDTH") {
            width = toInt(value);
        } else if (key == u"TEMAT") {
            themeId = value;
        } else if (key == u"FONT") {
            fontId = value;
        } else if (key == u"VISIBLE") {
            visible = upper(value) == u"TRUE" ? 1 : 0;
        } else if (key == u"ACTIVE") {
            active = upper(value) == u"TRUE" ? 1 : 0;
        }
    }
    // An unnamed or unknown theme falls back to lastTheme. If that is null as well, the bar is
    // still built after the notice, but draws no strip or boxes.
    std::shared_ptr<TTheme> theme = themeId.empty() ? nullptr : findTheme(themeId, gui);
    if (!theme)
        theme = lastTheme;
    if (!theme)
        showError(u"No theme asigned for bar object!");
    plat::ImageFont font;
    if (!fontId.empty())
        font = findFont(fontId, gui, fontId, nullptr);
    auto bar = createBelka(id, x, y, width, theme, font, visible, active);
    bar->createMenus(nested, gui);
    // Comes last because it measures the captions and entries that createMenus() has just added.
    bar->_poukladajMenu();
    return bar;
}
