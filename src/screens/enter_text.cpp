/*
 * Edits one line of text in a modal loop over whatever screen the caller passes in. mainloop calls
 * prepare, then each frame runs _runFrame, the button handler and the keyboard handler, in that
 * order, until goOk or goCancel drops alpha to zero. The result travels in entry, which holds
 * either the accepted name or the cancel marker, and notice carries the reason for a refusal from
 * goOk to _drawNotice.
 */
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
// The message under the field when a name cannot be used.
constexpr int NOTICE_Y = 276;
constexpr int NOTICE_R = 255;
constexpr int NOTICE_G = 150;
constexpr int NOTICE_B = 120;

// Plain ASCII only: spaces, punctuation and accented letters are refused.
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

void TEnterText::prepare(TEkran* screen, const String& title, const String& text, int hideCancel,
                         NameCheck nameCheck)
{
    // Held as a plain pointer and drawn by _drawBack, so the screen must outlive the mainloop
    // call.
    ekran = screen;
    entry = text;
    check = std::move(nameCheck);
    notice.clear();
    // What was typed before the entry opened (an Esc that closed a dialog,
    // letters typed in the profile list) is not meant for it.
    plat::flushChars();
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

String TEnterText::mainloop(TEkran* screen, const String& title, const String& text, int hideCancel,
                            NameCheck nameCheck)
{
    prepare(screen, title, text, hideCancel, std::move(nameCheck));
    do {
        _runFrame();
        _controlGUI();
        _controlKeyboard();
    } while (!fadedOut());
    // Releases whatever the caller's function object captured, now that the entry is over.
    check = nullptr;
    plat::flushChars();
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
    // time is the next moment to toggle the cursor: a toggle at 1000 sets it to 1500, and the next
    // comes on the first frame after that.
    if (now > time) {
        time = now + BLINK_MS;
        switch_ = switch_ ? 0 : 1;
    }
    // An empty name cannot be accepted, so "ok" is switched off until something is typed; goOk
    // makes the same test for Enter.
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
        // Measured with the same position, font and last argument as the text above, so the cursor
        // sits 2 pixels after the last letter.
        const int end = TFlyText::textEnd(entry, ENTRY_X, ENTRY_Y, profileFont, 1);
        plat::drawRect(static_cast<float>(end + 2), CURSOR_Y, CURSOR_W, CURSOR_H);
    }
}

void TEnterText::_drawNotice()
{
    if (notice.empty())
        return;
    plat::setColor(NOTICE_R, NOTICE_G, NOTICE_B);
    plat::setScale(1, 1);
    plat::setImageFont(font);
    plat::drawText(notice, ENTRY_X, NOTICE_Y, true, true);
    plat::setColor(255, 255, 255);
}

void TEnterText::draw()
{
    _drawBack();
    _drawGui();
    _drawEntry();
    _drawNotice();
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
        if (!entry.empty()) {
            entry.pop_back();
            notice.clear();
        }
    } else if (nameCharacter(ch) && static_cast<int>(entry.size()) < MAX_NAME) {
        // At 12 characters the next one is dropped silently, and the notice stays because the name
        // has not changed.
        entry += static_cast<char16_t>(ch);
        notice.clear();
    }
}

void TEnterText::goOk()
{
    if (entry.empty())
        return;
    if (check) {
        notice = check(entry);
        if (!notice.empty())
            return;
    }
    // Clearing alpha as well as its target skips the fade-out. It also makes _controlKeyboard
    // return early when a button click in the same frame has already decided.
    alpha = dAlpha = 0;
}

void TEnterText::goCancel()
{
    // No slash passes nameCharacter, so a typed name can never equal this marker.
    entry = u"//";
    alpha = dAlpha = 0;
}
