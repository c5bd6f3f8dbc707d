// Button creation (from a declaration or from code), rectangles and the
// per-frame step of each kind.
#include "gui/button.h"

#include "core/frame_timer.h"
#include "core/strings.h"
#include "gui/text.h"
#include "gui/vex_font.h"

#include <algorithm>

namespace {

// Target scale for a button while _over is set. The three rates below it are per unit of
// frameDelta, so each effect advances by elapsed frame time and not by the number of calls.
constexpr float SWELL_SCALE = 1.1f;
constexpr float BUTTON_RAMP = 0.05f;
constexpr float WAVE_SPEED = 0.08f;
constexpr float CROSS_FADE = 0.05f;
constexpr int SIMPLE_IMAGE_FLAGS = 7;

// Fills in what all kinds share. Corners and size are not computed here, so each creator has to
// measure its image or text afterwards.
ButtonPtr newButton(const String& id, int kind, int x, int y, int visible, int active)
{
    auto b = std::make_shared<TButton>();
    b->_id = id;
    b->_typ = kind;
    b->_class = GUI_CLASS_BUTTON;
    b->dim->x = static_cast<float>(x);
    b->dim->y = static_cast<float>(y);
    b->_v = visible;
    b->_a = active;
    return b;
}

void imageNotice(const String& path)
{
    showError(u"Couldn't load button image: " + path);
}

// Centres the frames of a strip on the anchor: handle and corners.
void centreStrip(TButton& b, int frameW, int frameH)
{
    // The halves are integer divisions, so an odd size loses a pixel between the corners: a 45
    // wide frame gets handle 22 and corners at x - 22 and x + 22, while w stays 45.
    plat::setImageHandle(b._image, static_cast<float>(frameW / 2), static_cast<float>(frameH / 2));
    b.dim->x1 = b.dim->x - static_cast<float>(frameW / 2);
    b.dim->x2 = b.dim->x + static_cast<float>(frameW / 2);
    b.dim->y1 = b.dim->y - static_cast<float>(frameH / 2);
    b.dim->y2 = b.dim->y + static_cast<float>(frameH / 2);
    b.dim->w = static_cast<float>(frameW);
    b.dim->h = static_cast<float>(frameH);
}

// The file cut into `count` frames side by side (dir 0) or stacked (dir 1).
// Without a usable image the button keeps none and a notice is given.
void loadStrip(TButton& b, const String& path, int count, int dir)
{
    // This first load only serves to learn the size of the whole strip; the frame size derived
    // from it is needed before the image can be loaded again as frames.
    const plat::Image probe = plat::loadImage(path);
    if (!probe) {
        imageNotice(path);
        return;
    }
    const int w = plat::imageWidth(probe);
    const int h = plat::imageHeight(probe);
    // Integer division drops a remainder: a strip 202 wide with 4 frames side by side gives frames
    // of 50. A strip with fewer pixels than frames gives 0 and is refused below.
    const int frameW = dir == 1 ? w : w / count;
    const int frameH = dir == 1 ? h / count : h;
    if (frameW <= 0 || frameH <= 0) {
        imageNotice(path);
        return;
    }
    b._image = plat::loadAnimImage(path, frameW, frameH, 0, count);
    if (!b._image) {
        imageNotice(path);
        return;
    }
    centreStrip(b, frameW, frameH);
}

// Shared by the kinds with a fixed frame count. A failed load still returns a button, with no
// image and with its corners and size not set by centreStrip.
ButtonPtr createStripButton(const String& id, int kind, const String& path, int x, int y, int count, int dir,
                            int visible, int active)
{
    auto b = newButton(id, kind, x, y, visible, active);
    b->_dir = dir;
    loadStrip(*b, path, count, dir);
    b->_buttonAlpha = 0;
    return b;
}

// "r g b" read as ints, missing pieces 0; red -1 means no colour.
std::shared_ptr<TRGB> parseColour(const String& value)
{
    const std::vector<String> parts = splitString(removeQuotes(value), u" ");
    const auto piece = [&](size_t i) { return i < parts.size() ? toInt(parts[i]) : 0; };
    if (piece(0) == -1) {
        return nullptr;
    }
    return createRGB(piece(0), piece(1), piece(2));
}

} // namespace

TButton::TButton()
{
    // dim has to exist from construction on, because newButton writes the position through it
    // straight away.
    dim = std::make_shared<TDim>();
    _textScale.fill(1.0f);
}

ButtonPtr createSimpleButton(const String& id, const plat::Image& image, int x, int y, int visible, int active)
{
    auto b = newButton(id, SIMPLE_BUTTON, x, y, visible, active);
    b->_image = image;
    // CountDims derives the corners from the image handle, so the handle must be final before this
    // call. For image kinds it leaves w and h alone, hence the two lines after it.
    b->CountDims();
    b->dim->w = static_cast<float>(plat::imageWidth(image));
    b->dim->h = static_cast<float>(plat::imageHeight(image));
    return b;
}

ButtonPtr createSimpleButton(const String& id, const String& path, int x, int y, int visible, int active)
{
    plat::Image image = plat::loadImage(path, SIMPLE_IMAGE_FLAGS);
    if (image) {
        // Centring the handle here makes x and y the middle of the button. The overload that takes
        // a ready image keeps whatever handle that image already has.
        plat::midHandleImage(image);
    } else {
        imageNotice(path);
    }
    return createSimpleButton(id, image, x, y, visible, active);
}

// Has two kinds of failure: null when the schema yields no frames, and a button without an image
// when the file cannot be loaded or cut. Callers must be ready for both.
ButtonPtr createAnimButton(const String& id, const String& path, int x, int y, const String& schema, int dir,
                           int visible, int active)
{
    auto b = newButton(id, ANIM_BUTTON, x, y, visible, active);
    if (schema.empty()) {
        showError(u"Nieprawidlowy schemat :" + schema);
    }
    const plat::Image probe = plat::loadImage(path);
    // Must run before the strip is cut, since the number of frames read from the schema is the
    // divisor for the frame size.
    b->interpretujSchemat(schema, dir);
    if (b->frames <= 0) {
        // A strip of no frames cannot be cut.
        showError(u"Button " + id + u": animation schema has no frame numbers, button not created");
        return nullptr;
    }
    if (!probe) {
        imageNotice(path);
        return b;
    }
    const int w = plat::imageWidth(probe);
    const int h = plat::imageHeight(probe);
    const int frameW = b->_dir == 1 ? w : w / b->frames;
    const int frameH = b->_dir == 1 ? h / b->frames : h;
    if (frameW <= 0 || frameH <= 0) {
        imageNotice(path);
        return b;
    }
    b->_image = plat::loadAnimImage(path, frameW, frameH, 0, b->frames);
    if (!b->_image) {
        imageNotice(path);
        return b;
    }
    centreStrip(*b, frameW, frameH);
    return b;
}

ButtonPtr createBlendButton(const String& id, const String& path, int x, int y, int dir, int visible, int active)
{
    return createStripButton(id, BLEND_BUTTON, path, x, y, 2, dir, visible, active);
}

ButtonPtr createFStepButton(const String& id, const String& path, int x, int y, int dir, int visible, int active)
{
    return createStripButton(id, FSTEP_BUTTON, path, x, y, 4, dir, visible, active);
}

ButtonPtr createFStepBlendButton(const String& id, const String& path, int x, int y, int dir, int visible,
                                 int active)
{
    auto b = createStripButton(id, FSTEP_BLEND_BUTTON, path, x, y, 4, dir, visible, active);
    // Both steps start at frame 0 with full alpha, so no fade is running at first. A button
    // created inactive wants frame 3, and its first update therefore starts a fade from 0 to 3.
    b->_oldAlpha = 1.0f;
    b->_newAlpha = 1.0f;
    b->_old4StepB = 0;
    b->_new4StepB = 0;
    return b;
}

ButtonPtr createTextButton(const String& id, const String& text, const plat::ImageFont& font, int x, int y,
                           const std::shared_ptr<TRGB>& colour, const std::shared_ptr<TRGB>& outline, int visible,
                           int active)
{
    auto b = newButton(id, TEXT_BUTTON, x, y, visible, active);
    b->_txt = text;
    b->_font = font;
    // A missing colour turns into white here, while createTextSpecButton stores the null as it is.
    b->rgb = colour ? colour : createRGB(255, 255, 255);
    b->outLine = outline;
    b->CountDims();
    return b;
}

ButtonPtr createTextSpecButton(const String& id, const String& text, const plat::ImageFont& font, int x, int y,
                               const std::shared_ptr<TRGB>& colour, const std::shared_ptr<TRGB>& outline,
                               int visible, int active)
{
    auto b = newButton(id, TEXT_SPEC_BUTTON1, x, y, visible, active);
    b->_txt = text;
    b->_font = font;
    b->rgb = colour;
    b->outLine = outline;
    if (text.size() > MAX_SPEC_TEXT) {
        showError(u"Button " + id + u": only the first 200 letters of its text take part in the wave");
    }
    // Text is measured with the current scale and font, so both are set first. countDims2 reads
    // _textHeight, which is why the letter O is measured before that call.
    plat::setScale(1, 1);
    plat::setImageFont(font);
    b->_textWidth = static_cast<float>(plat::textWidth(u"O"));
    b->_textHeight = static_cast<float>(plat::textHeight(u"O"));
    b->_textScale.fill(1.0f);
    b->countDims2();
    return b;
}

// Collects all entries into locals first and creates the button afterwards, so the order of
// entries doesn't matter and a repeated key takes its last value. Keys are compared in upper case,
// but type names must match exactly. The result is null for an unknown type or an animation schema
// without frames.
ButtonPtr TButton::CreateFromList(const String& name, const LayoutEntries& entries, TGui* gui)
{
    String typ = u"SIMPLE_BUTTON";
    int x = 0;
    int y = 0;
    String gfx;
    String schemat;
    int dir = 0;
    String txt;
    plat::ImageFont font;
    std::shared_ptr<TRGB> colour = createRGB(255, 255, 255);
    std::shared_ptr<TRGB> outline = createRGB(255, 255, 255);
    int visible = 1;
    int active = 1;

    for (const TSimpleEntry& entry : entries) {
        const String key = upper(entry._typ);
        const String& value = entry._value;
        if (key == u"TYP") {
            typ = value;
        } else if (key == u"POSITION") {
            const std::vector<String> parts = splitString(removeQuotes(value), u" ");
            x = parts.empty() ? 0 : toInt(parts[0]);
            y = parts.size() > 1 ? toInt(parts[1]) : 0;
        } else if (key == u"GFX") {
            gfx = removeQuotes(value);
        } else if (key == u"SCHEMAT") {
            schemat = removeQuotes(value);
        } else if (key == u"DIR") {
            // Only an exact H means side by side; any other value, a lower case h included, means
            // stacked. Without the entry dir stays 0.
            dir = value == u"H" ? 0 : 1;
        } else if (key == u"TXT") {
            txt = removeQuotes(value);
            // Text in square brackets is passed to TText and replaced by the result. The size
            // check keeps a lone bracket, which is both front and back, as plain text.
            if (txt.size() > 1 && txt.front() == u'[' && txt.back() == u']') {
                txt = TText::odczytajTekst(txt);
            }
        } else if (key == u"FONT") {
            if (auto found = TVEXFont::getByID(value, gui)) {
                font = found->_font;
            } else {
                showError(u"Nie znaleziono czcionki : " + value);
                // The button is still created after this notice, with a null font.
                font = nullptr;
            }
        } else if (key == u"RGB") {
            colour = parseColour(value);
        } else if (key == u"OUTLINE") {
            outline = value == u"NONE" ? nullptr : parseColour(value);
        } else if (key == u"VISIBLE") {
            visible = layoutFlag(value);
        } else if (key == u"ACTIVE") {
            active = layoutFlag(value);
        }
    }

    if (typ == u"SIMPLE_BUTTON") {
        return createSimpleButton(name, gfx, x, y, visible, active);
    }
    if (typ == u"ANIM_BUTTON") {
        return createAnimButton(name, gfx, x, y, schemat, dir, visible, active);
    }
    if (typ == u"BLEND_BUTTON") {
        return createBlendButton(name, gfx, x, y, dir, visible, active);
    }
    if (typ == u"FSTEP_BUTTON") {
        // The four-step kinds get a fixed 0 here and below, so a DIR entry has no effect on them.
        return createFStepButton(name, gfx, x, y, 0, visible, active);
    }
    if (typ == u"TEXT_BUTTON") {
        return createTextButton(name, txt, font, x, y, colour, outline, visible, active);
    }
    if (typ == u"TEXT_SPEC_BUTTON1") {
        return createTextSpecButton(name, txt, font, x, y, colour, outline, visible, active);
    }
    if (typ == u"FSTEP_BLEND_BUTTON") {
        return createFStepBlendButton(name, gfx, x, y, 0, visible, active);
    }
    showError(u"Unknown button type : '" + typ + u"' !");
    return nullptr;
}

// Recomputes the corners from the current position, so it has to be called again after x or y
// changes. Measuring text also leaves the global font and scale changed.
void TButton::CountDims()
{
    if (_typ == TEXT_BUTTON) {
        plat::setImageFont(_font);
        plat::setScale(1, 1);
        dim->w = static_cast<float>(plat::textWidth(_txt));
        dim->h = static_cast<float>(plat::textHeight(_txt));
        dim->x1 = dim->x - dim->w / 2;
        dim->x2 = dim->x + dim->w / 2;
        dim->y1 = dim->y - dim->h / 2;
        dim->y2 = dim->y + dim->h / 2;
        return;
    }
    if (_typ == TEXT_SPEC_BUTTON1) {
        countDims2();
        return;
    }
    // The handle need not be the centre: with x 100, handle 20 and width 41 the corners are 80 and
    // 121.
    dim->x1 = dim->x - plat::imageHandleX(_image);
    dim->y1 = dim->y - plat::imageHandleY(_image);
    dim->x2 = dim->x1 + static_cast<float>(plat::imageWidth(_image));
    dim->y2 = dim->y1 + static_cast<float>(plat::imageHeight(_image));
}

void TButton::countDims2()
{
    plat::setImageFont(_font);
    plat::setScale(1, 1);
    float w = 0;
    for (const char16_t letter : _txt) {
        // Letters are measured one by one with 3 pixels added to each, the last included: three
        // letters 10 wide give 39.
        w += static_cast<float>(plat::textWidth(String(1, letter)) + 3);
    }
    dim->w = w;
    dim->h = static_cast<float>(static_cast<int>(_textHeight));
    dim->x1 = dim->x - w / 2;
    // The anchor is the middle of the bottom edge here, unlike TEXT_BUTTON, which is centred on y
    // as well.
    dim->y1 = dim->y - dim->h;
    dim->x2 = dim->x + w / 2;
    dim->y2 = dim->y;
}

// Each kind sets its targets or frames first, then the common ramp at the end moves scale and
// alpha toward those targets. A new kind only needs a case if it has state of its own.
void TButton::updateMe(float dx, float dy)
{
    switch (_typ) {
    case SIMPLE_BUTTON:
        _dButtonScale = _over ? SWELL_SCALE : 1.0f;
        if (_clicked) {
            // The scale drops to 1 at once on a click, and the ramp below then starts again from
            // there.
            _buttonScale = 1.0f;
        }
        break;
    case ANIM_BUTTON:
        sprawdzAnimacje();
        animUpdate();
        break;
    case BLEND_BUTTON:
        _dButtonAlpha = _over ? 1.0f : 0.0f;
        _buttonAlpha = rampToward(_buttonAlpha, _dButtonAlpha, wzr * frameDelta);
        break;
    case TEXT_BUTTON:
        _dButtonScale = _over ? SWELL_SCALE : 1.0f;
        if (_clicked || _holded) {
            _buttonScale = 1.0f;
        }
        break;
    case TEXT_SPEC_BUTTON1:
        updateTextSpec();
        break;
    case FSTEP_BLEND_BUTTON:
        updateFStepBlend();
        break;
    default: // FSTEP_BUTTON picks its frame when drawing
        break;
    }
    updateScaleAndAlpha();
}

void TButton::updateScaleAndAlpha()
{
    const float s = BUTTON_RAMP * frameDelta;
    _buttonScale = rampToward(_buttonScale, _dButtonScale, s);
    _buttonAlpha = rampToward(_buttonAlpha, _dButtonAlpha, s);
}

void TButton::updateTextSpec()
{
    const int letters = static_cast<int>(_txt.size());
    const int stored = std::min(letters, MAX_SPEC_TEXT);
    // Every stored scale goes back to 1 on each update, so at most one letter is enlarged at a
    // time. The bound keeps a text longer than the array from writing past its end.
    std::fill(_textScale.begin(), _textScale.begin() + stored, 1.0f);
    if (!_over) {
        _chrN = 0;
        return;
    }
    // The whole part of _chrN is the letter index and the fraction is the progress within that
    // letter. At frameDelta 1 a letter lasts about 12.5 updates.
    _chrN += WAVE_SPEED * frameDelta;
    if (_chrN >= static_cast<float>(letters)) {
        _chrN = 0;
    }
    const int at = static_cast<int>(_chrN);
    if (at < letters && _txt[static_cast<size_t>(at)] == u' ') {
        // A space would show no swelling, so the wave moves on to the next letter and keeps its
        // fraction.
        _chrN += 1;
    }
    const int i = static_cast<int>(_chrN);
    // Covers an empty text, a trailing space just skipped, and letters beyond the stored limit,
    // over which the wave passes without touching the array.
    if (i >= stored) {
        return;
    }
    const float d = _chrN - static_cast<float>(i);
    float scale;
    if (d < 0.5f) {
        scale = 1 + d * _bigText;
    } else if (d == 0.5f) {
        scale = 1.5f + 0.5f * _bigText;
    } else {
        scale = 1.5f - (d - 0.5f) * _bigText;
    }
    _textScale[static_cast<size_t>(i)] = scale;
}

// Picks the strip frame: 0 idle, 1 over, 2 over while clicked or held, 3 inactive. _over is tested
// first, so 3 needs it to be clear.
int TButton::fourStepFrame() const
{
    if (_over) {
        return _clicked || _holded ? 2 : 1;
    }
    return _a ? 0 : 3;
}

void TButton::updateFStepBlend()
{
    const auto wanted = static_cast<float>(fourStepFrame());
    // Frame numbers are small whole values, so comparing them as floats is exact.
    if (wanted != _new4StepB) {
        // The outgoing frame must be saved before _new4StepB is overwritten below. A change in the
        // middle of a fade drops the older frame and starts again from alpha 0.
        _old4StepB = _new4StepB;
        _newAlpha = 0;
    }
    _new4StepB = wanted;
    // Also runs in the update that starts a fade, so at frameDelta 1 alpha is already 0.05 there
    // and reaches full after about 20 updates.
    _newAlpha = std::min(1.0f, _newAlpha + CROSS_FADE * frameDelta);
}
