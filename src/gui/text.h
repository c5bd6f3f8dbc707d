// Text labels and the one-line text entry of the layouts. Captions may be
// references "[file|n]" to line n (from 1) of a text table; the text buttons
// share that reader. A label's height is known after its first draw.
#pragma once

#include "gui/gui.h"
#include "gui/gui_object.h"
#include "platform/platform.h"

#include <memory>

// Alignment codes of TText::_align.
constexpr int TEXT_ALIGN_RIGHT = 0;
constexpr int TEXT_ALIGN_LEFT = 1;
constexpr int TEXT_ALIGN_CENTER = 2;
constexpr int TEXT_ALIGN_JUSTIFY = 3;

class TText : public TGuiObject {
public:
    TText();

    int _align = TEXT_ALIGN_LEFT;
    String _txt;
    float _adh = 0;
    float _adW = 0; // extra pixels between lines
    plat::ImageFont _font; // null: the current font
    int _shadow = 0;
    std::shared_ptr<TRGB> shRGB;

    // LEFT, RIGHT, CENTER, JUSTIFY in any case; other words change nothing.
    void setAlign(const String& word);
    // Lays out and draws the text at the label's place; the height in pixels.
    int countH();
    void updateMe(float dx, float dy) override {}
    void draw(float dx, float dy) override;

    // Line n (from 1) of the table named in "[file|n]", read relative to the
    // working folder; a missing file or line gives the table's out-of-range text.
    static String odczytajTekst(const String& reference);
    // A TEXT declaration; an unknown FONT id gives a notice and the current font.
    static std::shared_ptr<TText> createFromList(const String& id, const LayoutEntries& entries, TGui* gui);
};

// x and y truncated for the rectangle, which is w wide and 0 high; white.
std::shared_ptr<TText> createText(const String& id, const String& text, float x, float y, float w,
                                  const plat::ImageFont& font, const String& alignWord, int visible = 1,
                                  int active = 1);

// Takes one typed character per frame from the platform's queue, visible or
// not (there is no input focus): Backspace drops the last character, Enter
// reports the entry as clicked for the frame, others are appended up to
// _maxZnakow. The block cursor blinks every _interwal ms.
class TTextEntry : public TGuiObject {
public:
    TTextEntry();

    String _txt;
    plat::ImageFont _font;
    int _maxZnakow = 10;
    float _curWidth = 0;
    float _curHeight = 0;
    int _czas = 0;
    int _trigger = 1;
    int _interwal = 300;

    void updateMe(float dx, float dy) override;
    void setInterwal(int ms) { _interwal = ms; }
    String getTxt() const { return _txt; }
    void setTxt(const String& text) { _txt = text; }
    void draw(float dx, float dy) override;

    // A TEXTENTRY declaration (WIDTH: the most characters, default 25).
    static std::shared_ptr<TTextEntry> createFromList(const String& id, const LayoutEntries& entries, TGui* gui);
};

// rgb null: the field has no colour of its own and draws in the current colour.
std::shared_ptr<TTextEntry> createTextEntry(const String& id, const plat::ImageFont& font, int x, int y, int w,
                                            int maxChars, const std::shared_ptr<TRGB>& rgb, int visible = 1,
                                            int active = 1);
