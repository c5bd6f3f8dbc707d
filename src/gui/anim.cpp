/*
 * Turns an animation schema into playable frame lists and shows one of them from an image strip.
 * createAnimation parses the schema first, since loadGFX divides the strip's width by the frame
 * count that parsing leaves in allFrames. The parser also starts NORMAL. After that updateMe moves
 * _frame on by the millisecond clock, and draw looks up the strip index stored at that position.
 * Failures are reported and leave the widget without a picture or a playing animation, which draw
 * and updateMe check for.
 */
#include "gui/anim.h"

#include "core/strings.h"

#include <algorithm>

std::vector<String> TVEXAnimation::_pobierzDeklaracje(const String& schema)
{
    // A new "[" closes the piece gathered so far, so "[NORMAL 100] 0 1 [JUMP 50] 2" gives "[NORMAL
    // 100] 0 1" and "[JUMP 50] 2". Text ahead of the first "[" is reported but still becomes a
    // piece of its own.
    const String text = trim(schema);
    if (text.empty() || text[0] != u'[') {
        showError(u"Nieprawidlowa definicja schematu : " + schema);
    }
    std::vector<String> pieces;
    String gathered;
    for (const char16_t ch : text) {
        if (ch == u'[') {
            if (!gathered.empty()) {
                pieces.push_back(trim(gathered));
            }
            gathered.assign(1, u'[');
        } else {
            gathered += ch;
        }
    }
    const String last = trim(gathered);
    // A lone "[" at the end is dropped; an empty schema still yields one empty piece.
    if (last != u"[") {
        pieces.push_back(last);
    }
    return pieces;
}

int TVEXAnimation::_czyZawiera(const String& text, const std::vector<String>& list) const
{
    for (const String& item : list) {
        if (item == text) {
            return 1;
        }
    }
    return 0;
}

void TVEXAnimation::interpretujSchemat(const String& schema)
{
    animsList.clear();
    std::vector<String> distinct;
    std::shared_ptr<TVEXAnim> normal;
    for (const String& piece : _pobierzDeklaracje(schema)) {
        auto anim = std::make_shared<TVEXAnim>();
        const std::vector<String> headers = extractTagged(piece, u"[", u"]", 0);
        const String header = headers.empty() ? String() : headers[0];
        // The header words may stand in any order: LOOP and numbers are recognised by their form,
        // and whatever else is there names the animation. When two words could be the name, the
        // later one stays.
        for (const String& token : splitString(header, u" ")) {
            if (upper(token) == u"LOOP") {
                anim->loop = 1;
            } else if (isNumber(token)) {
                anim->interwal = toInt(token);
            } else {
                anim->id = upper(token);
            }
        }
        if (anim->id == u"NORMAL") {
            normal = anim;
        }
        // Runs of blanks between frame numbers are no frames.
        const auto frames = dropEmptyStrings(splitString(trim(removeTagged(piece, u"[", u"]", 0)), u" "));
        for (const String& raw : frames) {
            const String token = trim(raw);
            // This check comes before the distinct count, so ignored frames do not make loadGFX
            // expect more pictures in the strip.
            if (anim->maxFrames >= MAX_ANIM_FRAMES) {
                showError(u"Animation " + anim->id + u" holds 100 frame numbers; frame " + token + u" ignored");
                continue;
            }
            anim->frame[static_cast<size_t>(anim->maxFrames)] = toInt(token);
            ++anim->maxFrames;
            // Tokens are compared as text across all animations of the schema: "[NORMAL] 0 1 2
            // [BACK] 2 1 0" counts 3 frames, not 6.
            if (!_czyZawiera(token, distinct)) {
                distinct.push_back(token);
            }
        }
        animsList.push_back(anim);
    }
    // Without NORMAL nothing is started: aktAnim stays null in a new widget, and updateMe and draw
    // return at once until playAnim is given a name.
    if (normal) {
        playAnim(normal);
    } else {
        showError(u"Schemat :" + schema + u" - nie uwzglednil animacji NORMAL!");
    }
    allFrames = static_cast<int>(distinct.size());
}

void TVEXAnimation::loadGFX(const String& path)
{
    gfx = nullptr;
    if (allFrames <= 0) {
        showError(u"Schemat animacji " + _id + u" nie ma klatek; pasek " + path + u" nie wczytany");
        return;
    }
    const plat::Image whole = plat::loadImage(path);
    if (!whole) {
        showError(u"Nie mozna wczytac obrazka animacji : " + path);
        return;
    }
    // The strip is loaded once whole to measure it, then again cut into frames. A strip 400 wide
    // with 4 distinct frame numbers gives frames 100 wide.
    const int frameW = plat::imageWidth(whole) / allFrames;
    if (frameW <= 0) {
        showError(u"Pasek " + path + u" jest wezszy niz liczba klatek animacji");
        return;
    }
    gfx = plat::loadAnimImage(path, frameW, plat::imageHeight(whole), 0, allFrames);
}

void TVEXAnimation::playAnim(const std::shared_ptr<TVEXAnim>& anim)
{
    if (!anim) {
        return;
    }
    _frame = 0;
    _maxFrames = anim->maxFrames;
    aktAnim = anim;
    _animTime = plat::millisecs() + anim->interwal;
    _wykonano = 0;
}

void TVEXAnimation::playAnim(const String& name)
{
    if (name.empty()) {
        return;
    }
    const String key = upper(name);
    for (const auto& anim : animsList) {
        if (anim->id == key) {
            playAnim(anim);
            return;
        }
    }
    showError(u"Animacja ktora chcesz wyswietlic, nie istnieje!");
}

void TVEXAnimation::updateMe(float dx, float dy)
{
    if (!aktAnim) {
        return;
    }
    const int now = plat::millisecs();
    if (now <= _animTime) {
        return;
    }
    // The next step is timed from now, not from the missed deadline, so a long pause moves the
    // animation by one frame instead of racing through several.
    _animTime = now + aktAnim->interwal;
    ++_frame;
    // With 3 frames the position runs 0, 1, 2; the next step sets _wykonano and goes back to 0
    // when looping or stays at 2 otherwise. A looping animation clears the flag one step later,
    // while a finished one overruns again at each step and keeps it.
    if (_frame >= _maxFrames) {
        _wykonano = 1;
        _frame = aktAnim->loop ? 0 : std::max(_maxFrames - 1, 0);
    } else {
        _wykonano = 0;
    }
}

void TVEXAnimation::draw(float dx, float dy)
{
    if (!aktAnim || !gfx || !dim || _maxFrames <= 0) {
        return;
    }
    plat::setScale(_scale, _scale);
    plat::setAlpha(_alpha);
    plat::drawImage(gfx, dim->x, dim->y, aktAnim->frame[static_cast<size_t>(_frame)]);
}

std::shared_ptr<TVEXAnimation> TVEXAnimation::createFromList(const String& id, const LayoutEntries& entries)
{
    int pos[2] = {0, 0};
    String schema;
    String path;
    int visible = 1;
    int active = 1;
    // Keys match in any letter case, unknown ones are ignored and a repeated key takes its last
    // value. Missing keys leave the defaults: position 0,0, visible and active.
    for (const TSimpleEntry& entry : entries) {
        const String key = upper(entry._typ);
        if (key == u"POSITION") {
            layoutInts(entry._value, pos, 2);
        } else if (key == u"SCHEMAT") {
            schema = removeQuotes(entry._value);
        } else if (key == u"GFX") {
            path = removeQuotes(entry._value);
        } else if (key == u"VISIBLE") {
            visible = layoutFlag(entry._value);
        } else if (key == u"ACTIVE") {
            active = layoutFlag(entry._value);
        }
    }
    return createAnimation(id, path, static_cast<float>(pos[0]), static_cast<float>(pos[1]), schema, visible, active);
}

std::shared_ptr<TVEXAnimation> createAnimation(const String& id, const String& gfxPath, float x, float y,
                                               const String& schema, int visible, int active)
{
    auto anim = std::make_shared<TVEXAnimation>();
    anim->dim = createDimAt(static_cast<int>(x), static_cast<int>(y));
    anim->dim->update();
    // The ID has to be set before loadGFX, whose notice about a schema without frames names it.
    anim->_id = id;
    anim->interpretujSchemat(schema);
    anim->loadGFX(gfxPath);
    anim->_v = visible;
    anim->_a = active;
    anim->_class = GUI_CLASS_ANIM;
    return anim;
}
