/*
 * Maps a key as SDL reports it to the virtual-key number used by the key table. VirtualKeyFromSdl
 * first asks FromKeycode, which follows the active layout through contiguous ranges and then a
 * table of single keys; only if that finds nothing does FromScancode answer by physical position.
 * Both helpers return -1 for an unknown key, and nothing here keeps state between calls.
 */
#include "Engine/Platform/KROKeyCodes.h"

#include <SDL.h>

namespace KRO
{

namespace
{

struct KeyRow
{
    SDL_Keycode mKey;
    int mVk;
};

// The named keys one by one; several keys of the same meaning (both Shifts, both Enters) share a code.
constexpr KeyRow kNamedKeys[] = {
    {SDLK_BACKSPACE, kVkBack},
    {SDLK_TAB, kVkTab},
    {SDLK_CLEAR, kVkClear},
    {SDLK_RETURN, kVkReturn},
    {SDLK_RETURN2, kVkReturn},
    {SDLK_KP_ENTER, kVkReturn},
    {SDLK_LSHIFT, kVkShift},
    {SDLK_RSHIFT, kVkShift},
    {SDLK_LCTRL, kVkControl},
    {SDLK_RCTRL, kVkControl},
    {SDLK_LALT, kVkMenu},
    {SDLK_RALT, kVkMenu},
    {SDLK_PAUSE, kVkPause},
    {SDLK_CAPSLOCK, kVkCapital},
    {SDLK_ESCAPE, kVkEscape},
    {SDLK_SPACE, kVkSpace},
    {SDLK_PAGEUP, kVkPrior},
    {SDLK_PAGEDOWN, kVkNext},
    {SDLK_END, kVkEnd},
    {SDLK_HOME, kVkHome},
    {SDLK_LEFT, kVkLeft},
    {SDLK_UP, kVkUp},
    {SDLK_RIGHT, kVkRight},
    {SDLK_DOWN, kVkDown},
    {SDLK_SELECT, kVkSelect},
    {SDLK_EXECUTE, kVkExecute},
    {SDLK_PRINTSCREEN, kVkSnapshot},
    {SDLK_INSERT, kVkInsert},
    {SDLK_DELETE, kVkDelete},
    {SDLK_HELP, kVkHelp},
    {SDLK_LGUI, kVkLWin},
    {SDLK_RGUI, kVkRWin},
    {SDLK_APPLICATION, kVkApps},
    {SDLK_SLEEP, kVkSleep},
    {SDLK_KP_0, kVkNumpad0},
    {SDLK_KP_MULTIPLY, kVkMultiply},
    {SDLK_KP_PLUS, kVkAdd},
    {SDLK_KP_COMMA, kVkSeparator},
    {SDLK_KP_MINUS, kVkSubtract},
    {SDLK_KP_PERIOD, kVkDecimal},
    {SDLK_KP_DECIMAL, kVkDecimal},
    {SDLK_KP_DIVIDE, kVkDivide},
    {SDLK_NUMLOCKCLEAR, kVkNumLock},
    {SDLK_SCROLLLOCK, kVkScroll},
    {SDLK_AC_BACK, kVkBrowserBack},
    {SDLK_AC_FORWARD, kVkBrowserForward},
    {SDLK_AC_REFRESH, kVkBrowserRefresh},
    {SDLK_AC_STOP, kVkBrowserStop},
    {SDLK_AC_SEARCH, kVkBrowserSearch},
    {SDLK_AC_BOOKMARKS, kVkBrowserFavorites},
    {SDLK_AC_HOME, kVkBrowserHome},
    {SDLK_AUDIOMUTE, kVkVolumeMute},
    {SDLK_VOLUMEDOWN, kVkVolumeDown},
    {SDLK_VOLUMEUP, kVkVolumeUp},
    {SDLK_AUDIONEXT, kVkMediaNextTrack},
    {SDLK_AUDIOPREV, kVkMediaPrevTrack},
    {SDLK_AUDIOSTOP, kVkMediaStop},
    {SDLK_AUDIOPLAY, kVkMediaPlayPause},
    {SDLK_MAIL, kVkLaunchMail},
    {SDLK_MEDIASELECT, kVkLaunchMediaSelect},
    {SDLK_SEMICOLON, kVkOem1},
    {SDLK_EQUALS, kVkOemPlus},
    {SDLK_COMMA, kVkOemComma},
    {SDLK_MINUS, kVkOemMinus},
    {SDLK_PERIOD, kVkOemPeriod},
    {SDLK_SLASH, kVkOem2},
    {SDLK_BACKQUOTE, kVkOem3},
    {SDLK_LEFTBRACKET, kVkOem4},
    {SDLK_BACKSLASH, kVkOem5},
    {SDLK_RIGHTBRACKET, kVkOem6},
    {SDLK_QUOTE, kVkOem7},
};

// The ranges work by offset because both numberings are contiguous there: 'c' gives 65 + 2 = 67
// and F5 gives 112 + 4 = 116.
int FromKeycode(SDL_Keycode key)
{
    // Letters arrive as their lower-case character, digits as themselves.
    if (key >= SDLK_a && key <= SDLK_z)
        return kVkA + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return kVk0 + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return kVkF1 + (key - SDLK_F1);
    // SDL numbers F13 to F24 apart from F1 to F12, so they need a range of their own: F13 gives
    // 112 + 12 = 124.
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return kVkF1 + 12 + (key - SDLK_F13);
    // SDL places keypad 0 after keypad 9, so the range starts at 1 and keypad 0 is a row of the
    // table; keypad 7 gives 96 + 1 + 6 = 103.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return kVkNumpad0 + 1 + (key - SDLK_KP_1);

    for (const KeyRow& row : kNamedKeys)
        if (row.mKey == key)
            return row.mVk;
    return -1;
}

// The keys whose symbol depends on the layout, by their position on a US keyboard.
int FromScancode(SDL_Scancode code)
{
    // Serves non-Latin layouts, for example: a Cyrillic letter in the A position gives 65.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return kVkA + (code - SDL_SCANCODE_A);
    // In SDL's scan codes 0 follows 9, hence its separate case below; 7 gives 48 + 1 + 6 = 55.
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
    // Where this key types '<', FromKeycode has no row for that symbol, so the key is resolved
    // here as 226.
    case SDL_SCANCODE_NONUSBACKSLASH:
        return kVkOem102;
    default:
        return -1;
    }
}

} // namespace

// On a German layout ö has no row, and its position, the US semicolon key, gives 186. On a French
// layout the key in the US Q position types 'a', so the key code gives 65 and the position is not
// asked.
int VirtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode)
{
    const int vk = FromKeycode(static_cast<SDL_Keycode>(sdlKeycode));
    // The virtual keys start at 8, so a negative value can only mean no match.
    if (vk >= 0)
        return vk;
    return FromScancode(static_cast<SDL_Scancode>(sdlScancode));
}

} // namespace KRO
