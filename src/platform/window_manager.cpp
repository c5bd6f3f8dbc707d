// Whether a window manager runs on the window's X server. Asking one for full
// screen where none runs costs a tenth of a second: SDL waits for an answer
// that never comes. Kept apart so Xlib's macros stay out of the other files.
#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace plat::detail::gl {

namespace {

int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// The window that the root's check property names, or 0.
::Window checkWindow(Display* display, ::Window of, Atom check)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    ::Window found = 0;
    if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        found = *reinterpret_cast<::Window*>(data);
    if (data)
        XFree(data);
    return found;
}

} // namespace

// A window manager names a window of its own on the root window, and that
// window names itself; a manager that died leaves a name that fails this.
// Drivers other than X11 are taken to have one (a Wayland compositor).
bool windowManagerAnswers(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0)
        return false;
    const ::Window named = checkWindow(display, DefaultRootWindow(display), check);
    if (named == 0)
        return false;
    // The named window may be gone: its error must not end the program.
    XSync(display, False);
    const auto previous = XSetErrorHandler(ignoreXError);
    const bool answers = checkWindow(display, named, check) == named;
    XSync(display, False);
    XSetErrorHandler(previous);
    return answers;
}

} // namespace plat::detail::gl
