// Polled input shared by both backends: the real one feeds it from SDL
// events, the headless one from the test's script. Hits and presses are
// counted between queries and consumed by the query that reads them. A key
// pressed during a frame reads as down until that frame ends, so a tap that
// is over before a slow frame asks still counts.
#include "platform/gfx_local.h"

namespace plat {

namespace detail {

InputState& input()
{
    static InputState s;
    return s;
}

namespace {

bool validKey(int vk)
{
    return vk > 0 && vk < key::Count;
}

bool validButton(int button)
{
    return button >= 1 && button <= 3;
}

bool modifierKey(int vk)
{
    return vk >= key::LShift && vk <= key::RAlt;
}

} // namespace

void inputKeyDown(int vk)
{
    if (!validKey(vk))
        return;
    auto& in = input();
    const auto k = static_cast<size_t>(vk);
    in.keyDown[k] = true;
    in.keyLatched[k] = true;
    ++in.keyHits[k];
    for (int m = 0; m < kModifierCount; ++m)
        if (in.keyDown[static_cast<size_t>(key::LShift + m)])
            ++in.keyHitsHeld[k][static_cast<size_t>(m)];
}

void inputKeyUp(int vk)
{
    if (validKey(vk))
        input().keyDown[static_cast<size_t>(vk)] = false;
}

void inputNewFrame()
{
    input().keyLatched.fill(false);
    input().clickThisFrame = false;
}

void inputChar(int ch)
{
    // A typed text nobody reads must not grow without end.
    constexpr size_t kMaxQueued = 256;
    auto& in = input();
    if (ch > 0 && ch <= 0xFFFF && in.chars.size() < kMaxQueued)
        in.chars.push_back(ch);
}

void inputButtonDown(int button)
{
    if (!validButton(button))
        return;
    auto& in = input();
    in.mouseDown[static_cast<size_t>(button)] = true;
    ++in.mouseHits[static_cast<size_t>(button)];
}

void inputButtonUp(int button)
{
    if (validButton(button))
        input().mouseDown[static_cast<size_t>(button)] = false;
}

} // namespace detail

using detail::input;

int keyHit(int vk)
{
    if (!detail::validKey(vk))
        return 0;
    auto& in = input();
    const auto k = static_cast<size_t>(vk);
    const int n = in.keyHits[k];
    in.keyHits[k] = 0;
    in.keyHitsHeld[k].fill(0);
    return n;
}

int keyHitWhile(int vk, int heldVk)
{
    if (!detail::validKey(vk))
        return 0;
    const int n = detail::modifierKey(heldVk)
                      ? input().keyHitsHeld[static_cast<size_t>(vk)][static_cast<size_t>(heldVk - key::LShift)]
                      : 0;
    keyHit(vk);
    return n;
}

bool keyDown(int vk)
{
    if (!detail::validKey(vk))
        return false;
    const auto k = static_cast<size_t>(vk);
    return input().keyDown[k] || input().keyLatched[k];
}

int getChar()
{
    auto& chars = input().chars;
    if (chars.empty())
        return 0;
    const int ch = chars.front();
    chars.pop_front();
    return ch;
}

void flushKeys()
{
    auto& in = input();
    in.keyHits.fill(0);
    in.keyDown.fill(false);
    in.keyLatched.fill(false);
    for (auto& held : in.keyHitsHeld)
        held.fill(0);
    in.chars.clear();
}

void flushChars()
{
    input().chars.clear();
}

int mouseHit(int button)
{
    if (!detail::validButton(button))
        return 0;
    auto& hits = input().mouseHits[static_cast<size_t>(button)];
    const int n = hits;
    hits = 0;
    return n;
}

bool mouseDown(int button)
{
    return detail::validButton(button) && input().mouseDown[static_cast<size_t>(button)];
}

int mouseX()
{
    return input().mouseX;
}

int mouseY()
{
    return input().mouseY;
}

int mouseZ()
{
    return input().mouseZ;
}

void flushMouse()
{
    auto& in = input();
    in.mouseHits.fill(0);
    in.mouseDown.fill(false);
    in.mouseZ = 0;
}

bool appTerminate()
{
    auto& in = input();
    const bool requested = in.closeRequested;
    in.closeRequested = false;
    return requested;
}

namespace headless {

void pressKey(int vk)
{
    detail::inputKeyDown(vk);
}

void releaseKey(int vk)
{
    detail::inputKeyUp(vk);
}

void typeChar(int ch)
{
    detail::inputChar(ch);
}

void setMouse(int x, int y)
{
    input().mouseX = x;
    input().mouseY = y;
}

void pressButton(int button)
{
    detail::inputButtonDown(button);
}

void releaseButton(int button)
{
    detail::inputButtonUp(button);
}

void requestClose()
{
    input().closeRequested = true;
}

} // namespace headless

} // namespace plat
