/*
 * Builds a layout's widgets from a text file and runs them frame by frame. Load cuts the text into
 * one token list per declaration, readDeclaration turns each list into key and value entries plus
 * nested blocks, and the creators receive these by type; those that make a widget pass it to
 * addItem. After that, update must run before clickedItem is asked, because it gathers the frame's
 * click and hover ids afresh. Updating and drawing follow the list order, so a widget declared
 * later is drawn over an earlier one.
 */
#include "gui/gui.h"

#include "core/global_snd.h"
#include "gui/anim.h"
#include "gui/button.h"
#include "gui/gui_selector.h"
#include "gui/menu_bar.h"
#include "core/strings.h"
#include "gui/text.h"
#include "gui/theme.h"
#include "gui/vex_font.h"
#include "gui/window.h"
#include "platform/platform.h"

#include <string_view>

// Nonzero lets Ctrl+L reload the layout from its file.
int guiReloadEnabled = 0;

namespace {

constexpr int KEY_LCONTROL = 162;
constexpr int KEY_L = 76;

void playClick()
{
    if (globalSnd) {
        globalSnd->click();
    }
}

String missingFileNotice(const String& path)
{
    return u"Plik : " + plat::realPath(path) + u" nie istenieje!";
}

// Declaration types without nested blocks and the creator each is handed to.
// A widget kind joins the layout format by adding its row here.
using SimpleCreator = void (*)(TGui& gui, const String& name, const LayoutEntries& entries);

struct SimpleDeclaration {
    std::u16string_view type;
    SimpleCreator create;
};

// Types are written in capitals because dodajObiekt compares them with the upper-cased word of the
// file. The THEME and FONT rows hand over the layout itself instead of adding a widget here.
const SimpleDeclaration simpleDeclarations[] = {
    {u"BUTTON",
     [](TGui& gui, const String& name, const LayoutEntries& entries) {
         gui.addItem(TButton::CreateFromList(name, entries, &gui));
     }},
    {u"THEME",
     [](TGui& gui, const String& name, const LayoutEntries& entries) {
         TTheme::createFromList(name, entries, &gui);
     }},
    {u"WINDOW",
     [](TGui& gui, const String& name, const LayoutEntries& entries) {
         gui.addItem(TWindow::CreateFromList(name, entries, &gui));
     }},
    {u"ANIM",
     [](TGui& gui, const String& name, const LayoutEntries& entries) {
         gui.addItem(TVEXAnimation::createFromList(name, entries));
     }},
    {u"FONT", [](TGui& gui, const String& name, const LayoutEntries& entries) {
         TVEXFont::createFromList(name, entries, &gui);
     }},
    {u"TEXT",
     [](TGui& gui, const String& name, const LayoutEntries& entries) {
         gui.addItem(TText::createFromList(name, entries, &gui));
     }},
    {u"TEXTENTRY",
     [](TGui& gui, const String& name, const LayoutEntries& entries) {
         gui.addItem(TTextEntry::createFromList(name, entries, &gui));
     }},
};

} // namespace

// Case does not matter, but every other word counts as false, "1" and "yes" included.
int layoutFlag(const String& value)
{
    return upper(value) == u"TRUE" ? 1 : 0;
}

// Fills only as many places as there are numbers, so the caller sets defaults beforehand: "10 20"
// with count 4 changes out[0] and out[1] and leaves the other two. Surplus numbers are ignored.
void layoutInts(const String& value, int* out, size_t count)
{
    const auto parts = dropEmptyStrings(splitString(removeQuotes(value), u" "));
    for (size_t i = 0; i < count && i < parts.size(); ++i)
        out[i] = toInt(trim(parts[i]));
}

void TSimpleEntry::wyprintuj(const String& prefix) const
{
    plat::printLine(prefix + _typ + u" = " + _value);
}

// Prints the block as a tree, each level three blanks deeper than its parent.
void TSmallObject::wyprintuj(const String& prefix) const
{
    plat::printLine(prefix + _typ + u" " + _name);
    const String inner = prefix + u"   ";
    for (const auto& token : _tokeny) {
        if (const auto* entry = std::get_if<TSimpleEntry>(&token)) {
            entry->wyprintuj(inner);
        } else if (const auto& sub = std::get<std::shared_ptr<TSmallObject>>(token)) {
            sub->wyprintuj(inner);
        }
    }
}

void TGui::clear()
{
    _listaObiektow.clear();
    _clicked.clear();
    _over.clear();
}

void TGui::setGuiAlpha(float alpha)
{
    for (const auto& w : _listaObiektow) {
        w->_alpha = alpha;
        w->_dAlpha = alpha;
    }
}

// With duplicate ids the first in the list is found, and a later one cannot be reached by id.
GuiObjectPtr TGui::findItem(const String& id) const
{
    for (const auto& w : _listaObiektow) {
        if (equalsNoCase(w->_id, id)) {
            return w;
        }
    }
    return nullptr;
}

GuiObjectPtr TGui::getItem(const String& id) const
{
    if (auto found = findItem(id)) {
        return found;
    }
    // A missing id yields a new inert widget, so callers may use the result without a null test.
    // It is not added to the list: changes to it show nowhere, and the next call makes another.
    auto inert = makeInertWidget<TGuiObject>();
    inert->_id = id;
    return inert;
}

void TGui::addItem(const GuiObjectPtr& object)
{
    if (object) {
        _listaObiektow.push_back(object);
    }
}

int TGui::clickedItem(const String& id) const
{
    // _clicked is empty when nothing was clicked; without the first test an empty id would then
    // match.
    return !_clicked.empty() && equalsNoCase(_clicked, id) ? 1 : 0;
}

void TGui::update()
{
    _clicked.clear();
    _over.clear();
    for (const auto& w : _listaObiektow) {
        w->update(0, 0);
        // A selector reports the option clicked or hovered instead of its own id. Where several
        // widgets report in one frame, the last in the list wins, which is also the one drawn on
        // top.
        if (auto* selector = dynamic_cast<TGuiSelector*>(w.get())) {
            if (!selector->_clickedOp.empty()) {
                _clicked = selector->_clickedOp;
            }
            if (!selector->_overOp.empty()) {
                _over = selector->_overOp;
            }
            // Tests the layout's click, which a widget earlier in the list may also have set.
            if (!_clicked.empty()) {
                selector->_clean();
            }
        } else {
            if (w->_clicked) {
                _clicked = w->_id;
            }
            if (w->_over) {
                _over = w->_id;
            }
        }
    }
    // Stands after the loop so that a frame gives one click sound, however many widgets reported.
    if (!_clicked.empty()) {
        playClick();
    }
    // Only an L pressed with Ctrl held: an L typed earlier must not wait for a later Ctrl.
    if (guiReloadEnabled && plat::keyHitWhile(KEY_L, KEY_LCONTROL) > 0) {
        // Reloading empties the widget list, so it must not move into the loop above, which is
        // still walking that list.
        reload();
    }
}

void TGui::draw()
{
    for (const auto& w : _listaObiektow) {
        if (w->_v) {
            w->draw(0, 0);
        }
    }
}

void TGui::reload()
{
    // A layout that was not loaded from a file has no path and is left as it is.
    if (_myPath.empty()) {
        return;
    }
    Load(_myPath);
}

void TGui::Load(const String& path)
{
    bool ok = false;
    const String text = plat::loadText(path, &ok);
    if (!ok) {
        // Keep what is on screen rather than leave it empty.
        showError(missingFileNotice(path));
        return;
    }
    // The text is read and cut up before the old widgets are dropped, so a failed read returns
    // with the layout untouched.
    const std::vector<TokenList> declarations = stworzListyTokenow(text);

    // The full path is taken before the folder changes, so that a later reload does not depend on
    // the current folder. While the declarations are read, the layout's own folder is current and
    // relative paths in them start there; the old folder is restored at the end.
    _myPath = plat::realPath(path);
    remPath = plat::currentDir();
    _listaObiektow.clear();
    plat::changeDir(plat::extractDir(_myPath));
    for (const TokenList& declaration : declarations) {
        readDeclaration(declaration);
    }
    plat::changeDir(remPath);
}

// Expects a list without its final brace: BUTTON ok { X = 10 arrives as six tokens, reading starts
// at index 3, and one entry brings pos to 6, the end. A lone last key gives a notice, but the
// object is still created from the entries read so far.
void TGui::readDeclaration(const TokenList& tokens)
{
    if (tokens.empty()) {
        return;
    }
    const String type = upper(tokens[0]);
    const String name = tokens.size() > 1 ? tokens[1] : String();
    // Only these types may hold nested blocks. A new one must be named here and in
    // dodajObiektZlozony, or its blocks are read as faulty entries.
    const bool compound = type == u"BAR";
    LayoutEntries entries;
    LayoutNested nested;

    const size_t n = tokens.size();
    size_t pos = 3; // type, name and the opening brace
    while (pos < n) {
        const String& key = tokens[pos];
        if (pos + 1 >= n) {
            showError(u"Nieprawidlowy wpis :" + key);
            break;
        }
        const String& next = tokens[pos + 1];
        if (next == u"=") {
            entries.push_back(_createSimpleEntry(key, pos + 2 < n ? tokens[pos + 2] : String()));
            pos += 3;
        } else if (compound) {
            pos += 2;
            if (auto sub = _odbierzDeklaracje(key, next, tokens, pos)) {
                nested.push_back(sub);
            }
        } else {
            showError(u"Nieprawidlowy wpis :" + next);
            // After the notice the middle token is skipped and the third taken as the value, so X
            // : 5 still counts as X = 5.
            entries.push_back(_createSimpleEntry(key, pos + 2 < n ? tokens[pos + 2] : String()));
            pos += 3;
        }
    }

    if (compound) {
        dodajObiektZlozony(type, name, entries, nested);
    } else {
        dodajObiekt(type, name, entries);
    }
}

// On entry pos stands on the opening brace, on success just past the closing one. Inner blocks
// recurse with the same pos, so the caller resumes where they ended.
std::shared_ptr<TSmallObject> TGui::_odbierzDeklaracje(const String& key, const String& title,
                                                       const TokenList& tokens, size_t& pos)
{
    auto object = std::make_shared<TSmallObject>();
    object->_typ = key;
    object->_name = title;
    const size_t n = tokens.size();
    ++pos; // the opening brace
    while (pos < n) {
        const String& entryKey = tokens[pos];
        if (entryKey == u"}") {
            ++pos;
            return object;
        }
        if (pos + 1 >= n) {
            break;
        }
        const String& next = tokens[pos + 1];
        if (next == u"=") {
            object->_tokeny.emplace_back(_createSimpleEntry(entryKey, pos + 2 < n ? tokens[pos + 2] : String()));
            pos += 3;
        } else {
            pos += 2;
            auto sub = _odbierzDeklaracje(entryKey, next, tokens, pos);
            if (!sub) {
                break;
            }
            object->_tokeny.emplace_back(sub);
        }
    }
    // No closing brace: the rest of the declaration is consumed.
    pos = n;
    // Null tells the caller to drop the block; with pos at the end, the loops above it stop as
    // well.
    return nullptr;
}

TSimpleEntry TGui::_createSimpleEntry(const String& key, const String& value)
{
    return TSimpleEntry{key, value};
}

void TGui::dodajObiektZlozony(const String& type, const String& name, const LayoutEntries& entries,
                              const LayoutNested& nested)
{
    if (upper(type) == u"BAR") {
        addItem(TBelka::createFromList(name, entries, nested, this));
    }
}

// A type without a row is passed over with no notice.
void TGui::dodajObiekt(const String& type, const String& name, const LayoutEntries& entries)
{
    const String key = upper(type);
    for (const SimpleDeclaration& declaration : simpleDeclarations) {
        if (key == declaration.type) {
            declaration.create(*this, name, entries);
            return;
        }
    }
}

// Blanks, tabs and line ends part tokens except between quotes, and the quotes themselves are
// dropped: NAME = "New game" gives three tokens. The equals sign and braces need blanks around
// them, since X=10 stays one token.
std::vector<TokenList> TGui::stworzListyTokenow(const String& text)
{
    TokenList tokens;
    String current;
    bool quoted = false;
    for (const char16_t ch : text) {
        if (!quoted && (ch == u'\n' || ch == u' ' || ch == u'\t')) {
            tokens.push_back(trim(current));
            current.clear();
        } else if (ch == u'"') {
            quoted = !quoted;
        } else {
            current += ch;
        }
    }
    String last = trim(current);
    if (!last.empty()) {
        tokens.push_back(std::move(last));
    }

    std::vector<TokenList> declarations;
    TokenList declaration;
    int depth = 0;
    for (const String& token : tokens) {
        if (token.empty()) {
            continue;
        }
        // The brace that closes a declaration is dropped, while inner ones are kept because
        // _odbierzDeklaracje looks for them. In BAR b { ITEM i { X = 1 } } the first closing brace
        // takes depth from 2 to 1 and stays; the second ends the list.
        if (token == u"}" && depth == 1) {
            declarations.push_back(std::move(declaration));
            declaration.clear();
            depth = 0;
        } else if (token == u"}") {
            declaration.push_back(token);
            --depth;
        } else {
            declaration.push_back(token);
            if (token == u"{") {
                ++depth;
            }
        }
    }
    // A last declaration without its closing brace is still handed on.
    if (!declaration.empty()) {
        declarations.push_back(std::move(declaration));
    }
    return declarations;
}

// The result is never null: a missing file gives a notice and an empty layout, whose getItem still
// answers with inert widgets.
std::shared_ptr<TGui> loadGui(const String& path)
{
    auto gui = std::make_shared<TGui>();
    if (plat::fileType(path) == 1) {
        gui->Load(path);
    } else {
        showError(missingFileNotice(path));
    }
    return gui;
}

std::shared_ptr<TGui> createGui()
{
    return std::make_shared<TGui>();
}
