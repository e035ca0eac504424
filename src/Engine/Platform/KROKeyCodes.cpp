#include "Engine/Platform/KROKeyCodes.h"

#include <SDL.h>

namespace KRO
{

namespace
{

int FromKeycode(SDL_Keycode key)
{
    // Letters arrive as their lower-case character, digits as themselves.
    if (key >= SDLK_a && key <= SDLK_z)
        return kVkA + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return kVk0 + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return kVkF1 + (key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return kVkF1 + 12 + (key - SDLK_F13);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return kVkNumpad0 + 1 + (key - SDLK_KP_1);

    switch (key)
    {
    case SDLK_BACKSPACE:
        return kVkBack;
    case SDLK_TAB:
        return kVkTab;
    case SDLK_CLEAR:
        return kVkClear;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return kVkReturn;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return kVkShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return kVkControl;
    case SDLK_LALT:
    case SDLK_RALT:
        return kVkMenu;
    case SDLK_PAUSE:
        return kVkPause;
    case SDLK_CAPSLOCK:
        return kVkCapital;
    case SDLK_ESCAPE:
        return kVkEscape;
    case SDLK_SPACE:
        return kVkSpace;
    case SDLK_PAGEUP:
        return kVkPrior;
    case SDLK_PAGEDOWN:
        return kVkNext;
    case SDLK_END:
        return kVkEnd;
    case SDLK_HOME:
        return kVkHome;
    case SDLK_LEFT:
        return kVkLeft;
    case SDLK_UP:
        return kVkUp;
    case SDLK_RIGHT:
        return kVkRight;
    case SDLK_DOWN:
        return kVkDown;
    case SDLK_SELECT:
        return kVkSelect;
    case SDLK_EXECUTE:
        return kVkExecute;
    case SDLK_PRINTSCREEN:
        return kVkSnapshot;
    case SDLK_INSERT:
        return kVkInsert;
    case SDLK_DELETE:
        return kVkDelete;
    case SDLK_HELP:
        return kVkHelp;
    case SDLK_LGUI:
        return kVkLWin;
    case SDLK_RGUI:
        return kVkRWin;
    case SDLK_APPLICATION:
        return kVkApps;
    case SDLK_SLEEP:
        return kVkSleep;
    case SDLK_KP_0:
        return kVkNumpad0;
    case SDLK_KP_MULTIPLY:
        return kVkMultiply;
    case SDLK_KP_PLUS:
        return kVkAdd;
    case SDLK_KP_COMMA:
        return kVkSeparator;
    case SDLK_KP_MINUS:
        return kVkSubtract;
    case SDLK_KP_PERIOD:
    case SDLK_KP_DECIMAL:
        return kVkDecimal;
    case SDLK_KP_DIVIDE:
        return kVkDivide;
    case SDLK_NUMLOCKCLEAR:
        return kVkNumLock;
    case SDLK_SCROLLLOCK:
        return kVkScroll;
    case SDLK_AC_BACK:
        return kVkBrowserBack;
    case SDLK_AC_FORWARD:
        return kVkBrowserForward;
    case SDLK_AC_REFRESH:
        return kVkBrowserRefresh;
    case SDLK_AC_STOP:
        return kVkBrowserStop;
    case SDLK_AC_SEARCH:
        return kVkBrowserSearch;
    case SDLK_AC_BOOKMARKS:
        return kVkBrowserFavorites;
    case SDLK_AC_HOME:
        return kVkBrowserHome;
    case SDLK_AUDIOMUTE:
        return kVkVolumeMute;
    case SDLK_VOLUMEDOWN:
        return kVkVolumeDown;
    case SDLK_VOLUMEUP:
        return kVkVolumeUp;
    case SDLK_AUDIONEXT:
        return kVkMediaNextTrack;
    case SDLK_AUDIOPREV:
        return kVkMediaPrevTrack;
    case SDLK_AUDIOSTOP:
        return kVkMediaStop;
    case SDLK_AUDIOPLAY:
        return kVkMediaPlayPause;
    case SDLK_MAIL:
        return kVkLaunchMail;
    case SDLK_MEDIASELECT:
        return kVkLaunchMediaSelect;
    case SDLK_SEMICOLON:
        return kVkOem1;
    case SDLK_EQUALS:
        return kVkOemPlus;
    case SDLK_COMMA:
        return kVkOemComma;
    case SDLK_MINUS:
        return kVkOemMinus;
    case SDLK_PERIOD:
        return kVkOemPeriod;
    case SDLK_SLASH:
        return kVkOem2;
    case SDLK_BACKQUOTE:
        return kVkOem3;
    case SDLK_LEFTBRACKET:
        return kVkOem4;
    case SDLK_BACKSLASH:
        return kVkOem5;
    case SDLK_RIGHTBRACKET:
        return kVkOem6;
    case SDLK_QUOTE:
        return kVkOem7;
    default:
        return -1;
    }
}

// The keys whose symbol depends on the layout, by their position on a US keyboard.
int FromScancode(SDL_Scancode code)
{
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return kVkA + (code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return kVk0 + 1 + (code - SDL_SCANCODE_1);

    switch (code)
    {
    case SDL_SCANCODE_0:
        return kVk0;
    case SDL_SCANCODE_MINUS:
        return kVkOemMinus;
    case SDL_SCANCODE_EQUALS:
        return kVkOemPlus;
    case SDL_SCANCODE_LEFTBRACKET:
        return kVkOem4;
    case SDL_SCANCODE_RIGHTBRACKET:
        return kVkOem6;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
        return kVkOem5;
    case SDL_SCANCODE_SEMICOLON:
        return kVkOem1;
    case SDL_SCANCODE_APOSTROPHE:
        return kVkOem7;
    case SDL_SCANCODE_GRAVE:
        return kVkOem3;
    case SDL_SCANCODE_COMMA:
        return kVkOemComma;
    case SDL_SCANCODE_PERIOD:
        return kVkOemPeriod;
    case SDL_SCANCODE_SLASH:
        return kVkOem2;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return kVkOem102;
    default:
        return -1;
    }
}

} // namespace

int VirtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode)
{
    const int vk = FromKeycode(static_cast<SDL_Keycode>(sdlKeycode));
    if (vk >= 0)
        return vk;
    return FromScancode(static_cast<SDL_Scancode>(sdlScancode));
}

} // namespace KRO
