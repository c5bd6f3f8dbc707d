#include "gui/vex_font.h"

#include "gui/gui.h"

std::list<std::shared_ptr<TVEXFont>> guiFonts;

std::shared_ptr<TVEXFont> TVEXFont::getByID(const String& id, const TGui* gui)
{
    for (const auto& font : gui ? gui->_fonts : guiFonts) {
        if (font && equalsNoCase(font->_id, id)) {
            return font;
        }
    }
    return nullptr;
}
