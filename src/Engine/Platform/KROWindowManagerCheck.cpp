// Kept apart from the window itself: Xlib's headers define macros (None, Success, Bool, ...) that must not
// reach the engine's own code.
#include "Engine/Platform/KROWindowManagerCheck.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace KRO
{

namespace
{

// An X request about a window that has gone answers with an error; Xlib's own handler would end the process.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// The one window id held in `property` of `of`; 0 when it holds none (or `of` is gone).
::Window WindowProperty(Display* display, ::Window of, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XSync(display, False);
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    const int status =
        XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data);
    XSync(display, False);
    XSetErrorHandler(previous);
    ::Window id = 0;
    // Format-32 data come as longs, whatever the size of an X id.
    if (status == Success && data && type == XA_WINDOW && format == 32 && count == 1)
        id = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return id;
}

} // namespace

bool WindowManagerRunning(SDL_Window* window)
{
    if (!window)
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0)
        return false; // no client ever named the property
    const ::Window named = WindowProperty(display, DefaultRootWindow(display), check);
    return named != 0 && WindowProperty(display, named, check) == named;
}

} // namespace KRO
