/*
 * Writes the window-manager check property on an X display, first on a tiny unmapped window and
 * then on the root, both naming that window. The display is borrowed from SDL, so it must stay
 * open until the mark is destroyed. On anything but X11 the mark stays empty and its methods do
 * nothing.
 */
#include "FakeWindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace KROTest
{

namespace
{
Atom CheckAtom(Display* display)
{
    return XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
}
} // namespace

FakeWindowManagerMark::FakeWindowManagerMark(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL requires the caller's version here before it fills the struct.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    mDisplay = display;
    const ::Window root = DefaultRootWindow(display);
    const ::Window check = XCreateSimpleWindow(display, root, -100, -100, 1, 1, 0, 0, 0);
    mCheckWindow = check;
    const Atom atom = CheckAtom(display);
    XChangeProperty(display, check, atom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    XChangeProperty(display, root, atom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check),
                    1);
    // Waits until the server has handled the requests, so other connections see the mark.
    XSync(display, False);
}

void FakeWindowManagerMark::LeaveStale()
{
    auto* display = static_cast<Display*>(mDisplay);
    if (!display || !mCheckWindow)
        return;
    XDestroyWindow(display, mCheckWindow);
    mCheckWindow = 0;
    XSync(display, False);
}

FakeWindowManagerMark::~FakeWindowManagerMark()
{
    auto* display = static_cast<Display*>(mDisplay);
    if (!display)
        return;
    // Does nothing if the window is already gone.
    LeaveStale();
    XDeleteProperty(display, DefaultRootWindow(display), CheckAtom(display));
    XSync(display, False);
}

} // namespace KROTest
