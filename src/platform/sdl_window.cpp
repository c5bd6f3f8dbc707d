// The real backend's window over SDL2: one window and one GL context for the
// whole run (a change of mode only resizes it or toggles desktop full screen,
// so textures survive), frame pacing, and SDL events turned into the game's
// virtual keys, typed characters and mouse state in picture pixels.
#include "platform/gfx_local.h"
#include "platform/letterbox.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <chrono>
#include <string>
#include <thread>

namespace plat::detail::gl {

bool windowManagerAnswers(SDL_Window* window); // window_manager.cpp

namespace {

using Clock = std::chrono::steady_clock;

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
bool fullScreenMode = false;
bool managed = true; // a window manager answers requests for full screen
int picW = 800, picH = 600;
Clock::duration framePeriod = std::chrono::microseconds(16667);
Clock::time_point lastFlip;

// Mesa's software rasterizer, what a machine without GPU drivers gets: by
// default it starts a thread per core, and their hand-offs cost more CPU than
// a 2D game's frame gains from them. One thread draws a frame of the picture
// full screen on a small display well within its time, for a quarter less
// CPU than two; on a larger display it would not keep up, and two share it.
// Sized by the display, the most the window can grow to. Only where the user
// has not chosen; other drivers do not read it.
constexpr long kOneThreadPixels = 1'000'000;

void tuneSoftwareGl(int w, int h)
{
    SDL_Rect display{};
    long most = kOneThreadPixels + 1;
    if (SDL_GetDisplayBounds(0, &display) == 0) {
        const Letterbox box = fitLetterbox(w, h, display.w, display.h);
        most = static_cast<long>(box.w) * box.h;
    }
    setenv("LP_NUM_THREADS", most <= kOneThreadPixels ? "1" : "2", 0);
}

// Full screen fills the first display with a borderless window from the
// start: no resize after the window shows.
bool createWindow(int w, int h, bool fullScreen, bool core)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    if (core) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    }
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h};
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (fullScreen && SDL_GetDisplayBounds(0, &place) == 0)
        flags |= SDL_WINDOW_BORDERLESS;
    window = SDL_CreateWindow("", place.x, place.y, place.w, place.h, flags);
    if (!window)
        return false;
    context = SDL_GL_CreateContext(window);
    if (context && SDL_GL_MakeCurrent(window, context) == 0 && rendererInit(core))
        return true;
    if (context)
        SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    return false;
}

// Virtual-key number of an SDL key; 0 for keys the game has no number for.
int virtualKey(const SDL_Keysym& ks)
{
    const SDL_Keycode k = ks.sym;
    if (k >= SDLK_a && k <= SDLK_z)
        return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9)
        return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return key::F1 + (k - SDLK_F1);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return 97 + (k - SDLK_KP_1);
    switch (k) {
    case SDLK_BACKSPACE: return key::Backspace;
    case SDLK_TAB: return key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key::Enter;
    case SDLK_ESCAPE: return key::Escape;
    case SDLK_SPACE: return key::Space;
    case SDLK_PAGEUP: return key::PageUp;
    case SDLK_PAGEDOWN: return key::PageDown;
    case SDLK_END: return key::End;
    case SDLK_HOME: return key::Home;
    case SDLK_LEFT: return key::Left;
    case SDLK_UP: return key::Up;
    case SDLK_RIGHT: return key::Right;
    case SDLK_DOWN: return key::Down;
    case SDLK_INSERT: return key::Insert;
    case SDLK_DELETE: return key::Delete;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_PRINTSCREEN: return 44;
    case SDLK_LGUI: return 91;
    case SDLK_RGUI: return 92;
    case SDLK_APPLICATION: return 93;
    case SDLK_KP_0: return 96;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_NUMLOCKCLEAR: return 144;
    case SDLK_SCROLLLOCK: return 145;
    case SDLK_LSHIFT: return key::LShift;
    case SDLK_RSHIFT: return key::RShift;
    case SDLK_LCTRL: return key::LControl;
    case SDLK_RCTRL: return key::RControl;
    case SDLK_LALT: return key::LAlt;
    case SDLK_RALT: return key::RAlt;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: return 0;
    }
}

int mouseButton(Uint8 b)
{
    switch (b) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
    }
}

// SDL falls back to drivers that draw into memory when no display answers; a
// game on one of them would run unseen. They are taken only when asked for by
// name in SDL_VIDEODRIVER.
bool showsNoWindow(const char* driver)
{
    if (driver == nullptr)
        return true;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy" && name != "evdev")
        return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string list = asked ? asked : "";
    for (char& c : list)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        if (list.compare(start, end - start, name) == 0)
            return false;
        start = end + 1;
    }
    return true;
}

Letterbox mouseBox()
{
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    return fitLetterbox(picW, picH, ww, wh);
}

void setMouseFromWindow(int wx, int wy)
{
    auto& in = input();
    windowToPicture(mouseBox(), picW, picH, wx, wy, in.mouseX, in.mouseY);
}

void handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        input().closeRequested = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            input().closeRequested = true;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            input().keyDown.fill(false); // keys released elsewhere (Alt+Tab) must not stay held
        break;
    case SDL_KEYDOWN: {
        const int vk = virtualKey(e.key.keysym);
        if (!e.key.repeat)
            inputKeyDown(vk);
        // Text entry also takes these keys; only Backspace repeats.
        if (vk == key::Backspace || (!e.key.repeat && (vk == key::Enter || vk == key::Escape)))
            inputChar(vk);
        break;
    }
    case SDL_KEYUP:
        inputKeyUp(virtualKey(e.key.keysym));
        break;
    case SDL_TEXTINPUT:
        for (char16_t ch : fromUtf8(e.text.text))
            if (ch >= 32 && (ch < 0xD800 || ch > 0xDFFF) && ch != 127)
                inputChar(ch);
        break;
    case SDL_MOUSEMOTION:
        setMouseFromWindow(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        setMouseFromWindow(e.button.x, e.button.y);
        inputButtonDown(mouseButton(e.button.button));
        break;
    case SDL_MOUSEBUTTONUP:
        setMouseFromWindow(e.button.x, e.button.y);
        inputButtonUp(mouseButton(e.button.button));
        break;
    case SDL_MOUSEWHEEL:
        input().mouseZ += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        break;
    default:
        break;
    }
}

// Desktop full screen asks the window manager; the window is also made
// borderless and as large as its display first, so the picture fills the
// screen where no window manager answers (a bare X server), and there it is
// not asked.
void applyMode(int w, int h, bool fullScreen)
{
    if (fullScreen) {
        SDL_Rect bounds{0, 0, w, h};
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds);
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        if (managed)
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, w, h);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    fullScreenMode = fullScreen;
}

} // namespace

bool openWindow(int w, int h, bool fullScreen, int hz)
{
    framePeriod = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
    if (!window) {
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            printLine(u"Can't start the video system: " + fromUtf8(SDL_GetError()));
            return false;
        }
        if (showsNoWindow(SDL_GetCurrentVideoDriver())) {
            const char* driver = SDL_GetCurrentVideoDriver();
            printLine(u"No display to open the window on (video driver " + fromUtf8(driver ? driver : "none") + u")");
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        tuneSoftwareGl(w, h);
        // A full-screen game that minimises when another window takes focus is a nuisance.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (!createWindow(w, h, fullScreen, true) && !createWindow(w, h, fullScreen, false)) {
            printLine(u"Can't open the graphics window: " + fromUtf8(SDL_GetError()));
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        SDL_GL_SetSwapInterval(1);
        rendererProbeBackBuffer([] { SDL_GL_SwapWindow(window); });
        SDL_StartTextInput();
        SDL_ShowCursor(input().pointerVisible ? SDL_ENABLE : SDL_DISABLE);
        managed = windowManagerAnswers(window);
        // Asked while hidden, the window manager maps it full screen at once.
        if (fullScreen && managed)
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowWindow(window);
        lastFlip = Clock::now();
        fullScreenMode = fullScreen;
    } else if (fullScreen != fullScreenMode || w != picW || h != picH) {
        applyMode(w, h, fullScreen);
    }
    picW = w;
    picH = h;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    rendererDrawable(dw, dh);
    rendererResize(w, h);
    return true;
}

void closeWindow()
{
    if (!window)
        return;
    rendererShutdown();
    SDL_StopTextInput();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void setTitle(const String& title)
{
    if (window)
        SDL_SetWindowTitle(window, toUtf8(title).c_str());
}

void flip(bool paced)
{
    if (!window)
        return;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    rendererPresent(dw, dh);
    SDL_GL_SwapWindow(window);
    rendererSwapped();
    // Pace to the frame rate after the swap: a driver without vsync (Xvfb)
    // returns at once and must not let the loop spin a core. A frame that came
    // close enough to its time is taken as paced by vsync already.
    const auto now = Clock::now();
    const auto deadline = lastFlip + framePeriod;
    if (paced && now < deadline - framePeriod / 10) {
        std::this_thread::sleep_until(deadline);
        lastFlip = deadline;
    } else {
        lastFlip = now;
    }
}

bool frameDue()
{
    return window && Clock::now() >= lastFlip + framePeriod;
}

void pollEvents()
{
    if (!window)
        return;
    // One click a frame: on a slow frame, clicks queued at different places
    // would otherwise all land where the last one was. The rest waits in
    // SDL's queue for the next frame.
    auto& in = input();
    SDL_Event e;
    while (!in.clickThisFrame && SDL_PollEvent(&e)) {
        handle(e);
        if (e.type == SDL_MOUSEBUTTONUP)
            in.clickThisFrame = true;
    }
}

void warpMouse(int x, int y)
{
    if (!window)
        return;
    int wx = 0, wy = 0;
    pictureToWindow(mouseBox(), picW, picH, x, y, wx, wy);
    SDL_WarpMouseInWindow(window, wx, wy);
}

void showPointer(bool show)
{
    if (window)
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace plat::detail::gl
