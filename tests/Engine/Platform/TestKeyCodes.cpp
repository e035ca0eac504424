// The table from SDL's keys to the virtual-key numbering of the key table.
#include "Engine/Platform/KROKeyCodes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>

using namespace KRO;

namespace
{

// Checks how VirtualKeyFromSdl turns an SDL key into an index of the key table. The typed symbol
// decides first; if it has no virtual key, the key's position on a US keyboard is used, and if
// that fails as well the result is -1. One test goes through a table of fixed pairs, two cover the
// fallback and the refusals, and the last sweeps all scancodes and the printable ASCII symbols to
// see that no result leaves the table or takes a reserved code.
struct KeyCase
{
    SDL_Keycode key;
    int vk;
};

TEST(KeyCodes, NamedKeys)
{
    const KeyCase cases[] = {
        {SDLK_a, 65},
        {SDLK_m, 77},
        {SDLK_z, 90},
        {SDLK_0, 48},
        {SDLK_5, 53},
        {SDLK_9, 57},
        {SDLK_F1, 112},
        {SDLK_F4, 115},
        {SDLK_F11, 122},
        {SDLK_F12, 123},
        {SDLK_F13, 124},
        {SDLK_F24, 135},
        {SDLK_LEFT, 37},
        {SDLK_UP, 38},
        {SDLK_RIGHT, 39},
        {SDLK_DOWN, 40},
        {SDLK_SPACE, 32},
        {SDLK_RETURN, 13},
        {SDLK_KP_ENTER, 13},
        {SDLK_ESCAPE, 27},
        {SDLK_TAB, 9},
        {SDLK_BACKSPACE, 8},
        {SDLK_LSHIFT, 16},
        {SDLK_RSHIFT, 16},
        {SDLK_LCTRL, 17},
        {SDLK_RCTRL, 17},
        {SDLK_LALT, 18},
        {SDLK_RALT, 18},
        {SDLK_KP_0, 96},
        {SDLK_KP_5, 101},
        {SDLK_KP_9, 105},
        {SDLK_KP_MULTIPLY, 106},
        {SDLK_KP_PLUS, 107},
        {SDLK_KP_MINUS, 109},
        {SDLK_KP_PERIOD, 110},
        {SDLK_KP_DIVIDE, 111},
        {SDLK_SEMICOLON, 186},
        {SDLK_EQUALS, 187},
        {SDLK_COMMA, 188},
        {SDLK_MINUS, 189},
        {SDLK_PERIOD, 190},
        {SDLK_SLASH, 191},
        {SDLK_BACKQUOTE, 192},
        {SDLK_LEFTBRACKET, 219},
        {SDLK_BACKSLASH, 220},
        {SDLK_RIGHTBRACKET, 221},
        {SDLK_QUOTE, 222},
        {SDLK_INSERT, 45},
        {SDLK_DELETE, 46},
        {SDLK_HOME, 36},
        {SDLK_END, 35},
        {SDLK_PAGEUP, 33},
        {SDLK_PAGEDOWN, 34},
        {SDLK_CAPSLOCK, 20},
        {SDLK_NUMLOCKCLEAR, 144},
        {SDLK_SCROLLLOCK, 145},
        {SDLK_PAUSE, 19},
        {SDLK_PRINTSCREEN, 44},
        {SDLK_LGUI, 91},
        {SDLK_RGUI, 92},
        {SDLK_APPLICATION, 93},
        {SDLK_AUDIOMUTE, 173},
        {SDLK_VOLUMEUP, 175},
        {SDLK_AUDIOPLAY, 179},
    };
    // The scancode is unknown in each call, so the fallback to the position cannot hide a symbol
    // that is missing from the table. Left and right modifiers share one code, as do the two Enter
    // keys.
    for (const KeyCase& c : cases)
        EXPECT_EQ(VirtualKeyFromSdl(c.key, SDL_SCANCODE_UNKNOWN), c.vk) << SDL_GetKeyName(c.key);
}

TEST(KeyCodes, TheLayoutDecidesAndUnknownSymbolsFallBackToTheKeysPosition)
{
    // On a layout where the key in the US "Q" place types 'a', it is the A key.
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_a, SDL_SCANCODE_Q), kVkA);
    // A national letter has no virtual key of its own: the position's US key stands in.
    EXPECT_EQ(VirtualKeyFromSdl(0xE4 /* a with diaeresis */, SDL_SCANCODE_APOSTROPHE), kVkOem7);
    // On some layouts the key in the "1" place types an ampersand, which has no virtual key; the
    // position gives the code of the digit, 49.
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_AMPERSAND, SDL_SCANCODE_1), 49);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH), kVkOem102);
    // With no symbol at all, the position alone decides.
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_UNKNOWN, SDL_SCANCODE_Z), kVkZ);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_UNKNOWN, SDL_SCANCODE_0), kVk0);
}

// Here neither the symbol nor the position leads to a virtual key. Callers have to test for -1
// before they use the result as an index.
TEST(KeyCodes, KeysWithoutAVirtualKeyAreRefused)
{
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN), -1);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_CALCULATOR, SDL_SCANCODE_CALCULATOR), -1);
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_MODE, SDL_SCANCODE_MODE), -1);
}

TEST(KeyCodes, EveryKeyLandsInsideTheTableAndNeverOnTheReservedCodes)
{
    // Index 10 holds Alt and 255 is the "no key" event; no key of its own may land there.
    std::map<int, int> hits;
    // Each scancode is tried twice: once with the keycode that SDL derives from it, and once with
    // an unknown symbol, which forces the fallback to the position.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
    {
        for (SDL_Keycode key :
             {static_cast<SDL_Keycode>(SDL_SCANCODE_TO_KEYCODE(sc)), static_cast<SDL_Keycode>(SDLK_UNKNOWN)})
        {
            const int vk = VirtualKeyFromSdl(key, sc);
            // A refused key is a valid answer; only the keys that get a code have to keep the
            // limits.
            if (vk < 0)
                continue;
            EXPECT_LE(vk, 254) << sc;
            EXPECT_NE(vk, kAltKeyIndex) << sc;
            EXPECT_NE(vk, 0) << sc;
            ++hits[vk];
        }
    }
    // SDL uses the character itself as the keycode of a printable key, while the keycodes built
    // from scancodes above carry an extra high bit. These symbols therefore need a loop of their
    // own.
    for (int c = 32; c < 127; ++c)
    {
        const int vk = VirtualKeyFromSdl(c, SDL_SCANCODE_UNKNOWN);
        if (vk >= 0)
        {
            EXPECT_LE(vk, 254) << c;
            EXPECT_NE(vk, kAltKeyIndex) << c;
        }
    }
    // Without this the sweep over the scancodes would also pass if each key were refused.
    EXPECT_FALSE(hits.empty());
}

} // namespace
