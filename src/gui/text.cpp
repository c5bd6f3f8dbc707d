/*
 * Builds captions and a one-line typing field from layout entries and draws them. Each
 * createFromList first gathers a declaration's values in locals that hold defaults and then calls
 * the matching creator, so different keys may come in any order and a repeated key overrides the
 * earlier one. Drawing works through the platform's shared colour, scale and font: a widget whose
 * rgb is null takes the colour that is set when its turn comes. A caption's height is a by-product
 * of drawing, which draw stores in dim->h.
 */
#include "gui/text.h"

#include "core/txt_file.h"
#include "core/strings.h"
#include "gui/vex_font.h"

#include <vector>

namespace {

// Stands in for the width when POSITION has no third number; a float holds this value exactly.
constexpr int TEXT_NO_WRAP = 10000000;
constexpr int ENTRY_WIDTH = 300;
constexpr int ENTRY_MAX_CHARS = 25;

std::vector<String> numbers(const String& value)
{
    return splitString(removeQuotes(value), u" ");
}

int numberAt(const std::vector<String>& parts, size_t i, int fallback)
{
    return i < parts.size() ? toInt(parts[i]) : fallback;
}

// r = -1: no colour of its own.
std::shared_ptr<TRGB> colourOf(const String& value)
{
    const std::vector<String> parts = numbers(value);
    // Only the first number is tested, so "-1" alone is enough. Missing parts count as 0: "255"
    // gives pure red.
    if (numberAt(parts, 0, 0) == -1)
        return nullptr;
    return createRGB(numberAt(parts, 0, 0), numberAt(parts, 1, 0), numberAt(parts, 2, 0));
}

// The words stand in the order of the TEXT_ALIGN codes, 0 to 3. The index is not checked here, so
// callers test the range first.
const String& alignWordOf(int align)
{
    static const String words[] = {u"RIGHT", u"LEFT", u"CENTER", u"JUSTIFY"};
    return words[align];
}

// The fallback decides what an unknown word means: setAlign passes the present alignment and so
// keeps it, createText passes left.
int alignCode(const String& word, int fallback)
{
    const String w = upper(trim(word));
    if (w == u"LEFT")
        return TEXT_ALIGN_LEFT;
    if (w == u"RIGHT")
        return TEXT_ALIGN_RIGHT;
    if (w == u"CENTER")
        return TEXT_ALIGN_CENTER;
    if (w == u"JUSTIFY")
        return TEXT_ALIGN_JUSTIFY;
    return fallback;
}

plat::ImageFont fontOf(const String& id, const TGui* gui)
{
    if (auto found = TVEXFont::getByID(id, gui))
        return found->_font;
    showError(u"Nie znaleziono czcionki : " + id);
    return nullptr;
}

// A widget without a colour of its own draws in whatever colour is set.
void applyColour(const std::shared_ptr<TRGB>& rgb)
{
    if (rgb)
        plat::setColor(rgb->r, rgb->g, rgb->b);
}

} // namespace

TText::TText()
{
    _class = GUI_CLASS_TEXT;
}

void TText::setAlign(const String& word)
{
    _align = alignCode(word, _align);
}

// Measuring means drawing: the text appears at the label's own place, without a parent's offset
// and in the current colour. An alignment code out of range counts as left here, while draw then
// paints nothing. The result is returned only; dim->h stays as it was.
int TText::countH()
{
    plat::setScale(_scale, _scale);
    const String& word = _align >= 0 && _align <= 3 ? alignWordOf(_align) : alignWordOf(TEXT_ALIGN_LEFT);
    return drawTextBox(_txt, static_cast<int>(dim->x), static_cast<int>(dim->y), dim->w, word, 0, _font,
                       static_cast<int>(_adW));
}

void TText::draw(float dx, float dy)
{
    int r = 255, g = 255, b = 255;
    // Remembers the incoming colour, because the shadow overwrites it and a label without its own
    // colour must return to it for the text.
    plat::getColor(r, g, b);
    const auto ownColour = [&] {
        if (rgb)
            plat::setColor(rgb->r, rgb->g, rgb->b);
        else
            plat::setColor(r, g, b);
    };
    ownColour();
    // The colour is already set at this point, so even a fully transparent label passes its colour
    // on to later widgets that have none. dim->h keeps its last value.
    if (_alpha == 0)
        return;
    plat::setAlpha(_alpha);
    plat::setScale(_scale, _scale);
    if (_align < 0 || _align > 3)
        return;
    const String& word = alignWordOf(_align);
    const int gap = static_cast<int>(_adW);
    if (_shadow && shRGB) {
        plat::setColor(shRGB->r, shRGB->g, shRGB->b);
        drawTextBox(_txt, static_cast<int>(dim->x + dx + 1), static_cast<int>(dim->y + dy + 1), dim->w, word, 0,
                    _font, gap);
        ownColour();
    }
    dim->h = static_cast<float>(
        drawTextBox(_txt, static_cast<int>(dim->x + dx), static_cast<int>(dim->y + dy), dim->w, word, 0, _font, gap));
}

String TText::odczytajTekst(const String& reference)
{
    const String inner = reference.size() >= 2 ? reference.substr(1, reference.size() - 2) : String();
    const std::vector<String> parts = splitString(inner, u"|");
    const String file = parts.empty() ? String() : parts[0];
    const int line = parts.size() > 1 ? toInt(parts[1]) : 0;
    return getTxtLine(loadTxtFile(file), line);
}

std::shared_ptr<TText> TText::createFromList(const String& id, const LayoutEntries& entries, TGui* gui)
{
    float x = 0, y = 0, w = TEXT_NO_WRAP;
    std::shared_ptr<TRGB> colour = createRGB(255, 255, 255);
    String txt;
    plat::ImageFont font;
    int visible = 1, active = 1;
    std::shared_ptr<TRGB> shadow;
    String align = u"LEFT";
    for (const TSimpleEntry& entry : entries) {
        const String key = upper(entry._typ);
        const String& value = entry._value;
        if (key == u"POSITION") {
            const std::vector<String> parts = numbers(value);
            x = static_cast<float>(numberAt(parts, 0, 0));
            y = static_cast<float>(numberAt(parts, 1, 0));
            w = static_cast<float>(numberAt(parts, 2, TEXT_NO_WRAP));
        } else if (key == u"RGB") {
            colour = colourOf(value);
        } else if (key == u"TXT") {
            txt = removeQuotes(value);
            if (txt.size() >= 2 && txt.front() == u'[' && txt.back() == u']')
                txt = odczytajTekst(txt);
        } else if (key == u"FONT") {
            font = fontOf(value, gui);
        } else if (key == u"VISIBLE") {
            visible = layoutFlag(value);
        } else if (key == u"ACTIVE") {
            active = layoutFlag(value);
        } else if (key == u"SHADOW") {
            // Unlike RGB, a first number of -1 has no special meaning here. The pointer doubles as
            // the flag: null after the loop means no SHADOW entry.
            const std::vector<String> parts = numbers(value);
            shadow = createRGB(numberAt(parts, 0, 0), numberAt(parts, 1, 0), numberAt(parts, 2, 0));
        } else if (key == u"ALIGN") {
            align = value;
        }
    }
    auto text = createText(id, txt, x, y, w, font, align, visible, active);
    // Set after createText, which starts labels off white; null is kept and means the current
    // colour.
    text->rgb = colour;
    if (shadow) {
        text->_shadow = 1;
        text->shRGB = shadow;
    }
    return text;
}

std::shared_ptr<TText> createText(const String& id, const String& text, float x, float y, float w,
                                  const plat::ImageFont& font, const String& alignWord, int visible, int active)
{
    auto t = std::make_shared<TText>();
    t->_id = id;
    t->_txt = text;
    t->dim = createDim(static_cast<int>(x), static_cast<int>(y), 0, 0);
    // Assigned directly so that a fractional width survives, while x and y are cut to whole
    // pixels.
    t->dim->w = w;
    t->_adh = 0;
    t->_adW = 0;
    t->_font = font;
    t->_align = alignCode(alignWord, TEXT_ALIGN_LEFT);
    t->_v = visible;
    t->_a = active;
    t->rgb = createRGB(255, 255, 255);
    return t;
}

TTextEntry::TTextEntry()
{
    _class = GUI_CLASS_TEXTENTRY;
}

void TTextEntry::updateMe(float dx, float dy)
{
    const int ch = plat::getChar();
    if (ch == plat::key::Backspace) {
        if (!_txt.empty())
            _txt.pop_back();
    } else if (ch == plat::key::Enter) {
        // Only reports; the text is kept, so the owner reads it and empties the field itself.
        _clicked = 1;
    } else if (ch != 0 && static_cast<int>(_txt.size()) < _maxZnakow) {
        // With a limit of 25 the 25th character still fits, as the size is then 24. Once full,
        // further characters are taken from the queue and dropped.
        _txt += static_cast<char16_t>(ch);
    }
    const int now = plat::millisecs();
    if (now > _czas) {
        // Counted from this frame, not from the missed deadline, so a long pause causes one flip
        // instead of a burst.
        _czas = now + _interwal;
        _trigger = _trigger ? 0 : 1;
    }
}

void TTextEntry::draw(float dx, float dy)
{
    plat::setScale(_scale, _scale);
    plat::setAlpha(_alpha);
    applyColour(rgb);
    plat::setImageFont(_font);
    const float x = dim->x + dx;
    const float y = dim->y + dy;
    String shown = _txt;
    if (static_cast<float>(plat::textWidth(_txt)) < dim->w)
        plat::drawText(_txt, x, y);
    else
        shown = drawTextTail(_txt, static_cast<int>(x), static_cast<int>(y), dim->w);
    if (_trigger && _a)
        plat::drawRect(x + static_cast<float>(plat::textWidth(shown)) + 2, y, _curWidth, _curHeight);
}

std::shared_ptr<TTextEntry> TTextEntry::createFromList(const String& id, const LayoutEntries& entries, TGui* gui)
{
    int x = 0, y = 0, w = ENTRY_WIDTH, maxChars = ENTRY_MAX_CHARS;
    std::shared_ptr<TRGB> colour = createRGB(255, 255, 255);
    plat::ImageFont font;
    int visible = 1, active = 1;
    for (const TSimpleEntry& entry : entries) {
        const String key = upper(entry._typ);
        const String& value = entry._value;
        if (key == u"POSITION") {
            const std::vector<String> parts = numbers(value);
            x = numberAt(parts, 0, 0);
            y = numberAt(parts, 1, 0);
            w = numberAt(parts, 2, ENTRY_WIDTH);
        } else if (key == u"WIDTH") {
            // WIDTH limits the number of characters; the width in pixels is the third number of
            // POSITION.
            maxChars = toInt(removeQuotes(value));
        } else if (key == u"RGB") {
            colour = colourOf(value);
        } else if (key == u"FONT") {
            font = fontOf(value, gui);
        } else if (key == u"VISIBLE") {
            visible = layoutFlag(value);
        } else if (key == u"ACTIVE") {
            active = layoutFlag(value);
        }
    }
    return createTextEntry(id, font, x, y, w, maxChars, colour, visible, active);
}

std::shared_ptr<TTextEntry> createTextEntry(const String& id, const plat::ImageFont& font, int x, int y, int w,
                                            int maxChars, const std::shared_ptr<TRGB>& rgb, int visible, int active)
{
    auto e = std::make_shared<TTextEntry>();
    // Must precede the measuring, which uses the current font. The height and width of "A" give
    // the field's height and the cursor block.
    plat::setImageFont(font);
    const int h = plat::textHeight(u"A");
    e->_font = font;
    e->dim = createDim(x, y, w, h);
    e->_curWidth = static_cast<float>(plat::textWidth(u"A"));
    e->_curHeight = static_cast<float>(h);
    e->_trigger = 1;
    e->_czas = plat::millisecs() + 300;
    e->_maxZnakow = maxChars;
    e->_v = visible;
    e->_a = active;
    e->_id = id;
    e->rgb = rgb;
    return e;
}
