// A screen's widget container, filled from a ".gui" layout file. Widgets keep
// declaration order, which is their update and draw order. While a layout
// loads, the working folder is the layout's own folder (names inside are
// relative to it) and is restored afterwards. Lookups by id ignore case.
#pragma once

#include "gui/gui_object.h"
#include "platform/ustring.h"

#include <list>
#include <memory>
#include <variant>
#include <vector>

class TVEXFont;
class TTheme;

// Set to 1 at start-up; enables Ctrl+L (reload the current layout).
extern int guiReloadEnabled;

// One `key = value` entry of a declaration; the key as written, the value
// with its quotes dropped.
struct TSimpleEntry {
    String _typ;
    String _value;

    void wyprintuj(const String& prefix) const;
};

// A layout flag such as VISIBLE or ACTIVE: 1 for "TRUE" in any letter case, else 0.
int layoutFlag(const String& value);
// The first `count` whole numbers of a value such as POSITION, split on spaces
// with empty pieces skipped; slots without a number keep what they hold.
void layoutInts(const String& value, int* out, size_t count);

struct TSmallObject;
// An item of a nested sub-declaration, in file order.
using TLayoutToken = std::variant<TSimpleEntry, std::shared_ptr<TSmallObject>>;

// A nested sub-declaration (only BAR declarations have them).
struct TSmallObject {
    std::vector<TLayoutToken> _tokeny;
    String _typ;
    String _name;
    String _tytul;

    void wyprintuj(const String& prefix) const;
};

using TokenList = std::vector<String>;
using LayoutEntries = std::vector<TSimpleEntry>;
using LayoutNested = std::vector<std::shared_ptr<TSmallObject>>;

class TGui {
public:
    TGui() = default;

    std::list<std::shared_ptr<TVEXFont>> _fonts;
    std::list<std::shared_ptr<TTheme>> _themes;
    std::list<GuiObjectPtr> _listaObiektow;
    String _clicked;
    String _over;
    std::shared_ptr<TTheme> _theme;
    String _url;
    String _myPath;
    String remPath;

    // Empties the widget list; fonts and themes stay.
    void clear();
    void setGuiAlpha(float alpha);
    // The first widget with this id. Never null: an id the layout does not
    // provide yields a fresh inert widget (hidden, inactive, in no list), so
    // `getItem(id)->setState(...)` on a missing widget does nothing.
    GuiObjectPtr getItem(const String& id) const;
    // As getItem, but null when the layout has no widget with this id.
    GuiObjectPtr findItem(const String& id) const;
    // The widget as kind T, or a fresh inert T when it is missing or of
    // another kind; writes to it then reach nothing on screen.
    template <class T>
    std::shared_ptr<T> getItemAs(const String& id) const;
    // Null objects are not added.
    void addItem(const GuiObjectPtr& object);
    int clickedItem(const String& id) const;

    void update();
    void draw();
    // Reads the layout file again; a file that has gone keeps the current widgets.
    void reload();
    void Load(const String& path);

    std::shared_ptr<TSmallObject> _odbierzDeklaracje(const String& key, const String& title,
                                                     const TokenList& tokens, size_t& pos);
    TSimpleEntry _createSimpleEntry(const String& key, const String& value);
    void dodajObiektZlozony(const String& type, const String& name, const LayoutEntries& entries,
                            const LayoutNested& nested);
    void dodajObiekt(const String& type, const String& name, const LayoutEntries& entries);
    // The layout text cut into declarations, each a list of tokens.
    std::vector<TokenList> stworzListyTokenow(const String& text);

    static int init(const String& text) { return 0; }

private:
    void readDeclaration(const TokenList& tokens);
};

// A new container filled from `path`; a missing file gives a notice and an
// empty container.
std::shared_ptr<TGui> loadGui(const String& path);
std::shared_ptr<TGui> createGui();

// A widget that is in no layout: hidden, inactive, with a rectangle, so that
// anything done to it has no effect on screen.
template <class T>
std::shared_ptr<T> makeInertWidget()
{
    auto w = std::make_shared<T>();
    w->_v = 0;
    w->_a = 0;
    if (!w->dim) {
        w->dim = std::make_shared<TDim>();
    }
    return w;
}

template <class T>
std::shared_ptr<T> TGui::getItemAs(const String& id) const
{
    if (auto typed = std::dynamic_pointer_cast<T>(findItem(id))) {
        return typed;
    }
    auto inert = makeInertWidget<T>();
    inert->_id = id;
    return inert;
}
