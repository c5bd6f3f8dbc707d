// Named image fonts declared by a layout's FONT declarations, and the text
// drawers the widgets and screens share: a word-wrapped box, the visible tail
// of a long line and outlined captions. All of them draw in the platform's
// current image font, colour, alpha and scale unless a font is handed in.
#pragma once

#include "gui/gui.h"
#include "platform/platform.h"

#include <list>
#include <memory>

struct TRGB;

class TVEXFont {
public:
    plat::ImageFont _font;
    String _id;

    // The first font with this id in the layout's fonts, or in guiFonts when
    // no layout is given; null when there is none.
    static std::shared_ptr<TVEXFont> getByID(const String& id, const TGui* gui);
    // A FONT declaration: URL (required, relative to the layout) and SIZE
    // (default 12). The font joins the layout's fonts, or guiFonts without a
    // layout. Null, after a notice, when no URL could be loaded.
    static std::shared_ptr<TVEXFont> createFromList(const String& name, const LayoutEntries& entries, TGui* gui);
};

// Fonts declared with no layout.
extern std::list<std::shared_ptr<TVEXFont>> guiFonts;

// Word-wrapped text in a box `width` wide with its top-left at (x, y); align
// LEFT, RIGHT, CENTER or JUSTIFY (anything else is LEFT). A given font becomes
// the current one first. Returns the height of the lines drawn (at least one
// line, also for an empty text). A word wider than the box stands alone on its line.
int drawTextBox(const String& text, int x, int y, float width, const String& align, int unused = 0,
                const plat::ImageFont& font = nullptr, int lineGap = 0);
// Draws and returns the longest ".." + tail of the text that fits the width;
// "" when not even the shortest tail fits.
String drawTextTail(const String& text, int x, int y, float width);
// The first ".." + tail whose width is at least `width`; the text itself when none is.
String fitTextTail(const String& text, float width);
// Shadow (when non-zero: black at 0.6 x alpha, 3 px right and down), the outline
// at the four diagonal offsets, then the text. align LEFT, CENTER or RIGHT;
// any other value draws at (0, 0). Null colours draw white text, black outline.
void drawOutlinedText(const String& text, int x, int y, const std::shared_ptr<TRGB>& textColour,
                      const std::shared_ptr<TRGB>& outlineColour, const String& align, float alpha, int shadow);
// As drawOutlinedText without shadow or alpha; RIGHT, CENTER, anything else LEFT.
void drawOutlinedTextAligned(const String& text, int x, int y, const std::shared_ptr<TRGB>& outlineColour = nullptr,
                             const std::shared_ptr<TRGB>& textColour = nullptr, const String& align = u"LEFT");

// The font set by setCurrentFont; the helpers below act only while it is set.
extern plat::ImageFont currentFont;
void setCurrentFont(const plat::ImageFont& font);
void drawCurrentFontText(const String& text, int x, int y);
int currentFontTextWidth(const String& text);
int currentFontTextWidth2(const String& text);
