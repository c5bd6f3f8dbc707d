// The ANIM_BUTTON's animation table, its schema and its state machine.
#include "gui/button.h"

#include "core/strings.h"

#include <algorithm>

namespace {

// Milliseconds per frame for an animation whose name carries no time of its own in round brackets.
constexpr int DEFAULT_FRAME_MS = 500;

} // namespace

// The 0 returned after the notice is a usable index, so playAnim goes on with whatever animation
// sits in slot 0.
int TAnimData::getAnimByName(const String& name)
{
    const String wanted = upper(name);
    for (int i = 0; i < MAX_BUTTON_ANIMS; ++i) {
        if (animName[static_cast<size_t>(i)] == wanted) {
            return i;
        }
    }
    showError(u"Podanej nazwy animacji nie ma na liscie animacji obiektu! Nazwa :" + name);
    return 0;
}

int TAnimData::dodajNazwe(const String& name)
{
    const String wanted = upper(name);
    for (int i = 0; i < MAX_BUTTON_ANIMS; ++i) {
        String& slot = animName[static_cast<size_t>(i)];
        // Slots fill from 0 upwards and no method here empties one, so the first empty slot proves
        // that the name is not stored further on.
        if (slot.empty()) {
            slot = wanted;
            ++anims;
            return i;
        }
        if (slot == wanted) {
            return i;
        }
    }
    showError(u"Nie mozna dodac wiecej niz 10 animacji!");
    return 0;
}

// Frame numbers count from 1, so 0 means that no frames are stored. Sequences 1 2 3 and 7 8 give
// 8, the largest number, not 5, the count of steps.
int TAnimData::liczbaKlatek()
{
    int largest = 0;
    for (int a = 0; a < MAX_BUTTON_ANIMS; ++a) {
        const auto slot = static_cast<size_t>(a);
        for (int f = 0; f < frames[slot]; ++f) {
            largest = std::max(largest, frameN[slot][static_cast<size_t>(f)]);
        }
    }
    animFrames = largest;
    return largest;
}

void TAnimData::addFrame(int index, int frameNumber)
{
    // The index is used unchecked and must be 0 to 9, as dodajNazwe returns it.
    const auto slot = static_cast<size_t>(index);
    if (frames[slot] >= MAX_ANIM_FRAMES) {
        showError(u"Animation " + animName[slot] + u" holds 100 frame numbers; frame " + toStr(frameNumber) +
                  u" ignored");
        return;
    }
    frameN[slot][static_cast<size_t>(frames[slot])] = frameNumber;
    ++frames[slot];
    maxFrames[slot] = frames[slot];
}

void TButton::setDeltaTime(int ms, int index)
{
    if (index >= 0 && index < MAX_BUTTON_ANIMS) {
        // A frame already on show keeps its deadline in animTime; the new time first counts when
        // animUpdate or playAnim sets the next deadline.
        _animData.frameDelta[static_cast<size_t>(index)] = ms;
    }
}

void TButton::interpretujSchemat(const String& schema, int dir)
{
    _dir = dir;
    bool haveNormal = false;
    // Stays -1 until the first name is read; after that each number goes to the animation named
    // last before it.
    int current = -1;
    for (const String& raw : splitString(schema, u" ", u"[", u"]")) {
        const String piece = trim(raw);
        if (piece.empty()) {
            continue;
        }
        if (isNumber(piece)) {
            if (current < 0) {
                showError(u"Frame number " + piece + u" before any animation name in schema: " + schema);
            } else {
                _animData.addFrame(current, toInt(piece));
            }
            continue;
        }
        int frameMs = DEFAULT_FRAME_MS;
        String name = piece;
        // The piece OVER(120) gives the name OVER and 120 ms per frame; plain OVER keeps 500 ms.
        const std::vector<String> timed = extractTagged(piece, u"(", u")", 0);
        if (timed.size() == 1) {
            frameMs = toInt(timed[0]);
            name = trim(removeTagged(piece, u"(", u")", 0));
        }
        // A repeated name gets its old slot back: new frames go after the earlier ones, and the
        // later time replaces the first.
        current = _animData.dodajNazwe(name);
        _animData.frameDelta[static_cast<size_t>(current)] = frameMs;
        const String key = upper(name);
        if (key == u"NORMAL") {
            haveNormal = true;
            _animNormal = current;
        } else if (key == u"ACTIVE") {
            _activeFlag = 1;
            _animActive = current;
        } else if (key == u"OVER") {
            _overFlag = 1;
            _animOver = current;
        } else if (key == u"UNACTIVE") {
            _unactiveFlag = 1;
            _animUnActive = current;
        }
    }
    if (!haveNormal) {
        showError(u"Blad! Nie okreslono znacznika animacji [NORMAL] w schemacie:" + schema);
    }
    // These two steps need the finished table: the largest number is taken over all sequences, and
    // playAnim looks up the name and its frame time.
    frames = _animData.liczbaKlatek();
    playAnim(u"NORMAL");
}

// Within a row each playAnim overwrites the one before, so the last test that holds decides.
// UNACTIVE is tested last and so beats OVER and ACTIVE.
void TButton::sprawdzAnimacje()
{
    const bool over = _over != 0;
    const bool inactive = _a == 0;
    // Undefined animations keep index 0, so slot 0 can match several rows; the first decides.
    if (aktAnim == _animActive) {
        // A press plays to the end of its sequence before anything else may start. In a schema
        // with NORMAL in slot 0 and no ACTIVE, this row also handles NORMAL, so OVER then starts
        // only after a full pass.
        if (_wykonano) {
            if (!over) {
                playAnim(u"NORMAL");
            } else if (_overFlag) {
                playAnim(u"OVER");
            }
            if (inactive && _unactiveFlag) {
                playAnim(u"UNACTIVE");
            }
        }
    } else if (aktAnim == _animOver) {
        if (!over) {
            playAnim(u"NORMAL");
        }
        if (_clicked && _activeFlag) {
            playAnim(u"ACTIVE");
        }
        if (inactive && _unactiveFlag) {
            playAnim(u"UNACTIVE");
        }
    } else if (aktAnim == _animNormal) {
        if (_clicked && _activeFlag) {
            playAnim(u"ACTIVE");
        }
        if (over && _overFlag) {
            playAnim(u"OVER");
        }
        if (inactive && _unactiveFlag) {
            playAnim(u"UNACTIVE");
        }
    } else if (aktAnim == _animUnActive) {
        if (_wykonano) {
            playAnim(inactive ? u"UNACTIVE" : u"NORMAL");
        }
    } else {
        // Reached by other named animations started through playAnim: they run once and fall back
        // to NORMAL.
        if (_wykonano) {
            playAnim(u"NORMAL");
        }
        if (inactive && _unactiveFlag) {
            playAnim(u"UNACTIVE");
        }
    }
}

void TButton::animUpdate()
{
    const float now = millisecsFloat();
    if (now < static_cast<float>(_animData.animTime)) {
        return;
    }
    const auto slot = static_cast<size_t>(aktAnim);
    // The next deadline counts from now, not from the missed one, so a late call advances one
    // frame and never catches up: due at 1000, called at 1016 with 100 ms, next at 1116.
    _animData.animTime = static_cast<int>(now + static_cast<float>(_animData.frameDelta[slot]));
    ++aktFrame;
    // With three frames aktFrame runs 0, 1, 2 and then wraps. An empty sequence wraps on its first
    // step, so it still counts as played and cannot block a wait on _wykonano.
    if (aktFrame > _animData.maxFrames[slot] - 1) {
        aktFrame = 0;
        _wykonano = 1;
    }
}

// Restarts even the animation already running, so calling it every frame would hold the button on
// its first frame.
void TButton::playAnim(const String& name)
{
    aktAnim = _animData.getAnimByName(name);
    aktFrame = 0;
    _wykonano = 0;
    _animData.animTime = static_cast<int>(millisecsFloat() + static_cast<float>(
                                                                 _animData.frameDelta[static_cast<size_t>(aktAnim)]));
}
