#pragma once
// Virtual-key codes: the numbering of Input::mKeys. Game code names keys by these codes (letters and digits by
// their upper-case character, 'A' = 65, '0' = 48), so the key table keeps the desktop's classic virtual-key
// numbering whatever the platform layer underneath reports.
//
// One exception is made by the window's key handler, not by this table: the Alt key (kVkMenu, 18) is filed at
// index kAltKeyIndex (10). Everything else lands at its own code.
#include <cstdint>

namespace KRO
{

enum VirtualKey : uint8_t
{
    kVkBack = 8,
    kVkTab = 9,
    kVkClear = 12,
    kVkReturn = 13,
    kVkShift = 16,   // either Shift
    kVkControl = 17, // either Ctrl
    kVkMenu = 18,    // either Alt (filed at kAltKeyIndex in the key table)
    kVkPause = 19,
    kVkCapital = 20, // Caps Lock
    kVkEscape = 27,
    kVkSpace = 32,
    kVkPrior = 33, // Page Up
    kVkNext = 34,  // Page Down
    kVkEnd = 35,
    kVkHome = 36,
    kVkLeft = 37,
    kVkUp = 38,
    kVkRight = 39,
    kVkDown = 40,
    kVkSelect = 41,
    kVkExecute = 43,
    kVkSnapshot = 44, // Print Screen
    kVkInsert = 45,
    kVkDelete = 46,
    kVkHelp = 47,
    kVk0 = 48, // '0' .. '9' are 48 .. 57
    kVk9 = 57,
    kVkA = 65, // 'A' .. 'Z' are 65 .. 90
    kVkZ = 90,
    kVkLWin = 91,
    kVkRWin = 92,
    kVkApps = 93,
    kVkSleep = 95,
    kVkNumpad0 = 96, // .. kVkNumpad9 = 105
    kVkNumpad9 = 105,
    kVkMultiply = 106,
    kVkAdd = 107,
    kVkSeparator = 108,
    kVkSubtract = 109,
    kVkDecimal = 110,
    kVkDivide = 111,
    kVkF1 = 112, // .. kVkF24 = 135
    kVkF4 = 115,
    kVkF11 = 122,
    kVkF12 = 123,
    kVkF24 = 135,
    kVkNumLock = 144,
    kVkScroll = 145,
    kVkBrowserBack = 166,
    kVkBrowserForward = 167,
    kVkBrowserRefresh = 168,
    kVkBrowserStop = 169,
    kVkBrowserSearch = 170,
    kVkBrowserFavorites = 171,
    kVkBrowserHome = 172,
    kVkVolumeMute = 173,
    kVkVolumeDown = 174,
    kVkVolumeUp = 175,
    kVkMediaNextTrack = 176,
    kVkMediaPrevTrack = 177,
    kVkMediaStop = 178,
    kVkMediaPlayPause = 179,
    kVkLaunchMail = 180,
    kVkLaunchMediaSelect = 181,
    kVkOem1 = 186,      // ';:' on a US keyboard
    kVkOemPlus = 187,   // '=+'
    kVkOemComma = 188,  // ',<'
    kVkOemMinus = 189,  // '-_'
    kVkOemPeriod = 190, // '.>'
    kVkOem2 = 191,      // '/?'
    kVkOem3 = 192,      // '`~'
    kVkOem4 = 219,      // '[{'
    kVkOem5 = 220,      // '\|'
    kVkOem6 = 221,      // ']}'
    kVkOem7 = 222,      // quote
    kVkOem102 = 226,    // the extra key beside left Shift on 102-key keyboards
};

// Where the window's key handler files the Alt key in Input::mKeys; index kVkMenu stays 0.
constexpr int kAltKeyIndex = 10;
// Not a key: the code of the InputEvent sent when no key went down in an update.
constexpr uint8_t kNoKeyPressedCode = 255;

// The virtual-key code of a key reported by the platform layer, given its SDL key code and SDL scan code, or -1
// for a key the table does not know (such a key never reaches the key table). The key code decides, as the
// desktop's own virtual keys follow the keyboard layout; a key whose layout symbol has no virtual key (a
// national letter, say) falls back to the code of the key in that position on a US keyboard.
int VirtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode);

} // namespace KRO
