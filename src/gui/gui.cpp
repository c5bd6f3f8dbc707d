#include "gui/gui.h"

int guiReloadEnabled = 0;

void TSimpleEntry::wyprintuj(const String& prefix) const {}
void TSmallObject::wyprintuj(const String& prefix) const {}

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
    return getItemAs<TGuiObject>(id);
}

void TGui::addItem(const GuiObjectPtr& object)
{
    if (object) {
        _listaObiektow.push_back(object);
    }
}

int TGui::clickedItem(const String& id) const
{
    return !_clicked.empty() && equalsNoCase(_clicked, id) ? 1 : 0;
}

void TGui::update() {}
void TGui::draw() {}
void TGui::reload() {}
void TGui::Load(const String& path) {}
std::shared_ptr<TSmallObject> TGui::_odbierzDeklaracje(const String&, const String&, const TokenList&, size_t&)
{
    return nullptr;
}
TSimpleEntry TGui::_createSimpleEntry(const String& key, const String& value) { return {key, value}; }
void TGui::dodajObiektZlozony(const String&, const String&, const LayoutEntries&, const LayoutNested&) {}
void TGui::dodajObiekt(const String&, const String&, const LayoutEntries&) {}
std::vector<TokenList> TGui::stworzListyTokenow(const String&) { return {}; }
void TGui::readDeclaration(const TokenList&) {}

std::shared_ptr<TGui> loadGui(const String& path) { return std::make_shared<TGui>(); }
std::shared_ptr<TGui> createGui() { return std::make_shared<TGui>(); }
