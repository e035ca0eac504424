#pragma once
// Whether a window manager looks after the game's window. Under X, full screen is a request to the window
// manager (SDL waits up to 100 ms for it to be granted); with none running, nobody ever answers it.
struct SDL_Window;

namespace KRO
{

// True when `window` is on an X display where a window manager of the usual desktop kind runs: the root window
// names a check window, and that window names itself (a manager that has quit leaves a stale name behind,
// naming a window that no longer exists or names nothing). True as well for a window that is not on X, whose
// desktop always has its own manager; false without a window.
bool WindowManagerRunning(SDL_Window* window);

} // namespace KRO
