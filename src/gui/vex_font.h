// Named image fonts declared by a layout's FONT declarations; widgets find
// them by id (without regard to case) in their own layout.
#pragma once

#include "platform/platform.h"

#include <list>
#include <memory>

class TGui;

class TVEXFont {
public:
    plat::ImageFont _font;
    String _id;

    // The first font with this id in the layout's fonts, or in guiFonts when
    // no layout is given; null when there is none.
    static std::shared_ptr<TVEXFont> getByID(const String& id, const TGui* gui);
};

// Fonts declared with no layout.
extern std::list<std::shared_ptr<TVEXFont>> guiFonts;
