#include "screens/enter_text.h"

#include "core/game_links.h"
#include "fx/fly_text.h"
#include "fx/snow.h"
#include "gui/gui.h"
#include "gui/vex_font.h"
#include "screens/main_menu.h"
#include "screens/menu_links.h"

std::shared_ptr<TEnterText> enterText;

namespace {

constexpr int ENTRY_X = 470;
constexpr int ENTRY_Y = 230;
constexpr int CURSOR_Y = 239;
constexpr int CURSOR_W = 16;
constexpr int CURSOR_H = 23;
constexpr int BLINK_MS = 500;

bool nameCharacter(int ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

} // namespace

void TEnterText::setup()
{
    Gui = loadGui(u"gfx/gui/enterText/enterText.gui");
    font = plat::loadImageFont(u"gfx/gui/enterText/bluehigh.ttf", 16, plat::SMOOTHFONT);
}

void TEnterText::prepare(TEkran* screen, const String& title, const String& text, int hideCancel)
{
    ekran = screen;
    entry = text;
    alpha = 0;
    dAlpha = 1;
    if (!Gui)
        Gui = createGui();
    if (hideCancel != 0)
        Gui->getItem(u"cancel")->setState(0, 0);
    else
        Gui->getItem(u"cancel")->setState(1, 1);
    _exit = 0;
}

String TEnterText::mainloop(TEkran* screen, const String& title, const String& text, int hideCancel)
{
    prepare(screen, title, text, hideCancel);
    do {
        _runFrame();
        _controlGUI();
        _controlKeyboard();
    } while (!fadedOut());
    return entry;
}

void TEnterText::update()
{
    updateCommon();
    _updateAlpha();
    updateSnow();
    if (mainMenu)
        mainMenu->_updateAnims();
    _updateGui();
    _updateEntry();
}

void TEnterText::_updateEntry()
{
    const int now = plat::millisecs();
    if (now > time) {
        time = now + BLINK_MS;
        switch_ = switch_ ? 0 : 1;
    }
    const int shown = entry.empty() ? 0 : 1;
    Gui->getItem(u"ok")->setState(shown, shown);
}

void TEnterText::_drawBack()
{
    if (ekran)
        ekran->draw();
    plat::setScale(1, 1);
    plat::setColor(255, 255, 255);
    plat::setAlpha(alpha);
    plat::setRotation(0);
}

void TEnterText::_drawEntry()
{
    plat::setColor(255, 255, 255);
    plat::setScale(1, 1);
    plat::setImageFont(font);
    setCurrentFont(font);
    const auto profileFont = menuLinks::profileFont();
    TFlyText::drawMyText(entry, ENTRY_X, ENTRY_Y, profileFont, 1);
    if (switch_) {
        const int end = TFlyText::textEnd(entry, ENTRY_X, ENTRY_Y, profileFont, 1);
        plat::drawRect(static_cast<float>(end + 2), CURSOR_Y, CURSOR_W, CURSOR_H);
    }
}

void TEnterText::draw()
{
    _drawBack();
    _drawGui();
    _drawEntry();
    _drawMouse();
}

void TEnterText::_controlGUI()
{
    if (alpha != 1)
        return;
    if (Gui->clickedItem(u"OK"))
        goOk();
    else if (Gui->clickedItem(u"CANCEL"))
        goCancel();
}

void TEnterText::_controlKeyboard()
{
    if (alpha != 1)
        return;
    const int ch = plat::getChar();
    if (ch == plat::key::Enter) {
        goOk();
    } else if (ch == plat::key::Escape) {
        goCancel();
    } else if (ch == plat::key::Backspace) {
        if (!entry.empty())
            entry.pop_back();
    } else if (nameCharacter(ch) && static_cast<int>(entry.size()) < MAX_NAME) {
        entry += static_cast<char16_t>(ch);
    }
}

void TEnterText::goOk()
{
    if (entry.empty())
        return;
    alpha = dAlpha = 0;
}

void TEnterText::goCancel()
{
    entry = u"//";
    alpha = dAlpha = 0;
}
