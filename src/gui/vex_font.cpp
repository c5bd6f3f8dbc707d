/*
 * Draws text through the platform's image-font calls and keeps the fonts that layouts declare. A
 * font is declared once, stored in a list and later looked up by id. The wrapped box collects
 * words into a line, draws that line when the next word would overflow, and places it by
 * alignment; the outlined captions draw the same string several times with small offsets. The
 * platform's font, colour and alpha are shared state: these functions set them and do not put the
 * old values back, so a caller must set its own again.
 */
#include "gui/vex_font.h"

#include "gui/gui_object.h"
#include "core/strings.h"

#include <vector>

std::list<std::shared_ptr<TVEXFont>> guiFonts;
// Only stored here. The platform's own current font changes when one of the helpers at the end
// selects this one.
plat::ImageFont currentFont;

namespace {

// Serves twice: the size at which a URL is tried out, and the font size when the declaration has
// no SIZE.
constexpr int TEST_SIZE = 12;

enum class Align { Left, Right, Center, Justify };

// Spaces around the word and its case do not matter here, so " right " gives Right. The outlined
// captions compare without trimming.
Align alignOf(const String& word)
{
    const String w = upper(trim(word));
    if (w == u"RIGHT")
        return Align::Right;
    if (w == u"CENTER")
        return Align::Center;
    if (w == u"JUSTIFY")
        return Align::Justify;
    return Align::Left;
}

int widthOf(const String& text)
{
    return plat::textWidth(text);
}

// Measures words from..to-1 glued together without spaces, since justified lines replace the
// spaces by computed gaps. An empty range measures an empty string, which is what the first word
// of a line asks for.
int joinedWidth(const std::vector<String>& words, size_t from, size_t to)
{
    String joined;
    for (size_t i = from; i < to; ++i)
        joined += words[i];
    return widthOf(joined);
}

void setRGB(const std::shared_ptr<TRGB>& colour, int r, int g, int b)
{
    if (colour)
        plat::setColor(colour->r, colour->g, colour->b);
    else
        plat::setColor(r, g, b);
}

// Four copies shifted one pixel diagonally form the rim. The text itself must be drawn afterwards,
// or the copies would cover it.
void drawOutline(const String& text, float x, float y)
{
    plat::drawText(text, x - 1, y - 1);
    plat::drawText(text, x + 1, y - 1);
    plat::drawText(text, x - 1, y + 1);
    plat::drawText(text, x + 1, y + 1);
}

// One line in two forms: the text with its spaces for the aligned modes, and the separate words
// for justifying.
struct BoxLine {
    String text;
    std::vector<String> words;
};

void drawBoxLine(const BoxLine& line, int x, float y, float width, Align align, bool last)
{
    const float lineW = static_cast<float>(widthOf(line.text));
    switch (align) {
    case Align::Right:
        plat::drawText(line.text, static_cast<float>(x) + (width - lineW), y);
        return;
    case Align::Center:
        // The half width is a whole number: at x 10 in a box 200 wide, a text of 51 starts at 10 +
        // 100 - 25 = 85.
        plat::drawText(line.text, (static_cast<float>(x) + width / 2) - static_cast<float>(widthOf(line.text) / 2), y);
        return;
    case Align::Justify:
        // The last line of a justified text is not stretched; it drops through to the plain
        // left-aligned draw at the end.
        if (!last && !line.words.empty()) {
            const size_t count = line.words.size();
            // The space left over is shared between the gaps: three words measuring 140 together
            // in a width of 200 leave 60, so each gap is 30. A lone word has no gap and would
            // divide by zero; its 8 has no effect, because word 0 is multiplied by j = 0.
            const float gap = count > 1
                                  ? (width - static_cast<float>(joinedWidth(line.words, 0, count))) /
                                        static_cast<float>(count - 1)
                                  : 8.f;
            for (size_t j = 0; j < count; ++j) {
                // Each word starts after the widths of the words before it plus one gap for each
                // of them, so the last word ends at the right edge.
                plat::drawText(line.words[j],
                               static_cast<float>(x) + static_cast<float>(j) * gap +
                                   static_cast<float>(joinedWidth(line.words, 0, j)),
                               y);
            }
            return;
        }
        break;
    case Align::Left:
        break;
    }
    plat::drawText(line.text, static_cast<float>(x), y);
}

} // namespace

std::shared_ptr<TVEXFont> TVEXFont::getByID(const String& id, const TGui* gui)
{
    for (const auto& font : gui ? gui->_fonts : guiFonts) {
        if (font && equalsNoCase(font->_id, id)) {
            return font;
        }
    }
    return nullptr;
}

std::shared_ptr<TVEXFont> TVEXFont::createFromList(const String& name, const LayoutEntries& entries, TGui* gui)
{
    // Stays empty until a URL entry really loads, which is how the check after the loop tells that
    // no font can be made.
    String url;
    int size = TEST_SIZE;
    for (const TSimpleEntry& entry : entries) {
        const String key = upper(entry._typ);
        if (key == u"URL") {
            const String path = removeQuotes(entry._value);
            // A trial load only; the image is dropped. SIZE may come after URL, so the real load
            // has to wait until all entries are read. With several URLs the last one that loads
            // wins, and a failing one leaves the earlier path in place.
            if (plat::loadImageFont(path, TEST_SIZE, plat::SMOOTHFONT)) {
                url = path;
            } else {
                showError(u"Nie moge znalezc czcionki : " + path);
            }
        } else if (key == u"SIZE") {
            size = toInt(removeQuotes(entry._value));
        }
    }
    if (url.empty()) {
        showError(u"Nie podano scierzki do czcionki.");
        return nullptr;
    }
    auto font = std::make_shared<TVEXFont>();
    font->_font = plat::loadImageFont(url, size, plat::SMOOTHFONT);
    // Kept in the case it was written in, as getByID compares without case.
    font->_id = name;
    (gui ? gui->_fonts : guiFonts).push_back(font);
    return font;
}

int drawTextBox(const String& text, int x, int y, float width, const String& align, int unused,
                const plat::ImageFont& font, int lineGap)
{
    (void)unused;
    const std::vector<String> words = splitString(text + u" ", u" ");
    if (font)
        plat::setImageFont(font);
    // Must follow the font change above, or the line height would be that of the previous font.
    const int lineH = plat::textHeight(u"A") + lineGap;
    const Align mode = alignOf(align);

    BoxLine line;
    int lines = 0;
    for (size_t i = 0; i < words.size();) {
        // The index moves on only when the word is taken. After a line break the same word is
        // tried again on the fresh, empty line, which accepts it whatever its width.
        const String& word = words[i];
        // A line that holds nothing yet takes the word even when it is too
        // wide; trying it again on a new line would never end.
        if (widthOf(line.text + u" " + word) > width && !(line.text.empty() && line.words.empty())) {
            BoxLine finished{trim(line.text), line.words};
            drawBoxLine(finished, x, static_cast<float>(y + lineH * lines), width, mode, false);
            line = BoxLine{};
            ++lines;
            continue;
        }
        line.text = line.text.empty() ? word : line.text + u" " + word;
        line.words.push_back(word);
        ++i;
    }
    // The loop draws a line only when a further word overflows it, so the line still being filled
    // is drawn here. It also makes an empty text count as one line.
    drawBoxLine(line, x, static_cast<float>(y + lineH * lines), width, mode, true);
    // The counter holds finished lines, so the last one is added: two breaks at a line height of
    // 20 give 60.
    return lineH * (lines + 1);
}

String drawTextTail(const String& text, int x, int y, float width)
{
    // Drops one character at a time from the front, so the first candidate that fits keeps the
    // most text. The dots are added even when the whole text would fit, and each attempt is
    // measured anew.
    for (size_t i = 0; i < text.size(); ++i) {
        const String candidate = u".." + text.substr(i);
        if (static_cast<float>(widthOf(candidate)) <= width) {
            plat::drawText(candidate, static_cast<float>(x), static_cast<float>(y));
            return candidate;
        }
    }
    plat::drawText(String(), static_cast<float>(x), static_cast<float>(y));
    return String();
}

String fitTextTail(const String& text, float width)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const String candidate = u".." + text.substr(i);
        if (static_cast<float>(widthOf(candidate)) >= width)
            return candidate;
    }
    return text;
}

void drawOutlinedText(const String& text, int x, int y, const std::shared_ptr<TRGB>& textColour,
                      const std::shared_ptr<TRGB>& outlineColour, const String& align, float alpha, int shadow)
{
    const String mode = upper(align);
    const int w = widthOf(text);
    // These zeros remain when the alignment matches none of the three words below.
    float px = 0;
    float py = 0;
    if (mode == u"LEFT") {
        px = static_cast<float>(x);
        py = static_cast<float>(y);
    } else if (mode == u"CENTER") {
        px = static_cast<float>(x - w / 2);
        py = static_cast<float>(y);
    } else if (mode == u"RIGHT") {
        px = static_cast<float>(x - w);
        py = static_cast<float>(y);
    }
    if (shadow != 0) {
        // Drawn first so that the outline and the text lie on top of it. With alpha 0.5 the shadow
        // gets 0.3, and full alpha is restored before the outline.
        plat::setColor(0, 0, 0);
        plat::setAlpha(0.6f * alpha);
        plat::drawText(text, px + 3, py + 3);
    }
    plat::setAlpha(alpha);
    setRGB(outlineColour, 0, 0, 0);
    drawOutline(text, px, py);
    setRGB(textColour, 255, 255, 255);
    plat::drawText(text, px, py);
}

// Takes the outline colour before the text colour, the reverse of drawOutlinedText. Both have the
// same type, so the compiler does not notice swapped arguments.
void drawOutlinedTextAligned(const String& text, int x, int y, const std::shared_ptr<TRGB>& outlineColour,
                             const std::shared_ptr<TRGB>& textColour, const String& align)
{
    const String mode = upper(align);
    const int w = widthOf(text);
    const int px = mode == u"RIGHT" ? x - w : mode == u"CENTER" ? x - w / 2 : x;
    setRGB(outlineColour, 0, 0, 0);
    drawOutline(text, static_cast<float>(px), static_cast<float>(y));
    setRGB(textColour, 255, 255, 255);
    plat::drawText(text, static_cast<float>(px), static_cast<float>(y));
}

void setCurrentFont(const plat::ImageFont& font)
{
    currentFont = font;
}

void drawCurrentFontText(const String& text, int x, int y)
{
    if (!currentFont)
        return;
    // Selected anew on each call because other drawing may have changed the platform's font in
    // between. The selection stays in force afterwards.
    plat::setImageFont(currentFont);
    plat::drawText(text, static_cast<float>(x), static_cast<float>(y));
}

int currentFontTextWidth(const String& text)
{
    if (!currentFont)
        return 0;
    plat::setImageFont(currentFont);
    return plat::textWidth(text);
}

int currentFontTextWidth2(const String& text)
{
    return currentFontTextWidth(text);
}
