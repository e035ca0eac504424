#pragma once
// Input: the per-frame state of the keyboard, the mouse and four game pads, read directly by game code.
//
// Key and button states, one byte each: 0 up; 1 held (down in this update and the previous one); 2 went down
// in this update. The window's message handler writes only 1 (down) and 0 (up) into mKeys and mMouseButtons;
// Update turns a fresh 1 into 2. Keys are indexed by virtual-key code (KROKeyCodes.h), the Alt key at
// kAltKeyIndex (10). When the window loses the focus the handler clears both tables, so no key stays held
// through a switch to another program; the next Update then reports those keys as released.
//
// Every Update broadcasts an InputEvent for each key that is down, in ascending code, and one more with the
// code 255 when no key went down in that update. The handlers run inside Update, at once: during the event
// of code i, codes below i have been advanced already and mKeys[i] still reads 1.
//
// Pads: gGamepads holds the four pads as of this update, gPrevGamepads as of the previous one. Read a pad only
// after checking mbConnected; a pad pulled out keeps its last values. Absent pads are looked for every 2 s of
// frame time, connected ones are read every update.
#include "Engine/Core/KROEvents.h"
#include "Engine/Math/KRVec2.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROKeyCodes.h"

#include <cstdint>
#include <vector>

namespace KRO
{

// Broadcast (no listener) by Input::Update: the virtual-key code of a key that is down, or 255.
class InputEvent : public IEvent
{
    KRO_RTTI(InputEvent, IEvent)
  public:
    InputEvent() = default;
    explicit InputEvent(uint8_t key) : mKey(key) {}
    uint8_t mKey = 0;
};

struct GamepadState
{
    bool mbConnected = false;  // the last read of this pad succeeded
    XINPUT_GAMEPAD mGamepad{}; // raw state of the last successful read
    KRVec2 mLeftStick;         // after the dead zone and scaling: length 0..1
    KRVec2 mRightStick;
    float mLeftTrigger = 0.0f; // after the threshold: 0..1
    float mRightTrigger = 0.0f;
};

// Current and previous update of the pads in slots 0..3.
extern GamepadState gGamepads[4];
extern GamepadState gPrevGamepads[4];
// Seconds of frame time towards the next poll of all four pads.
extern double gGamepadPollClock;
// Set by the window's handler on every wheel message; Update clears it.
extern bool gWheelMoved;

class Input : public IBase
{
    KRO_RTTI(Input, IBase)
  public:
    // Stops the motors of every connected pad.
    ~Input() override;

    // Resets the pads and every table and list; the connection reports of pads 0 and 1 come due at the first
    // update. Always true.
    virtual bool Initialize();
    // Once per frame, after the window's messages and before any logic: pads, cursor, wheel, key edges with
    // their events, mouse-button edges, pad connection reports (" 1 Gamepad conected" and " 2 Gamepad
    // conected" on standard output about every 2 s while connected), and the code-255 event.
    virtual void Update();

    bool mbLocked = false; // lock on player input; set and read by game code only
    uint8_t mKeys[256] = {};
    uint8_t mPrevKeys[256] = {};
    uint8_t mReleasedKeys[256] = {}; // 1 for a key that went up since the previous update
    uint8_t mMouseButtons[3] = {};   // left, right, middle
    uint8_t mPrevMouseButtons[3] = {};
    float mWheel = 0.0f; // wheel steps of the last wheel message, for one update; +1 per notch away from the user
    KRVec2 mMousePos;    // cursor in pixels from the client centre, x right, y up
    bool mbMouseInWindow = false; // the cursor lies inside the client area, edges included
    bool mbAnyKeyDown = false;
    bool mbAnyKeyPressed = false;
    std::vector<uint8_t> mDownKeys;    // codes down in the last update, ascending
    std::vector<uint8_t> mPressedKeys; // codes that went down in the last update, ascending
    float mPadPollTimer[2] = {};       // seconds since the last connection report of pads 0 and 1
    float mPadPollPeriod[2] = {};
    std::vector<bool> mPadConnected; // pads 0 and 1 connected at their last report

    // Zeroes the key and mouse-button tables, as the window's handler does on a focus loss.
    void ClearKeyAndMouseTables();
};

// The pad bit of `button` for each of the fourteen named buttons (the value itself), else 0.
uint32_t GamepadButtonMask(uint32_t button);
// Edges of the left stick of `pad` across the threshold 0.5: direction 0 right, 1 left, 2 up, 3 down. False for
// a pad that is not connected, a pad index of 4 or more and any other direction.
bool StickPushed(uint32_t pad, int32_t direction);
bool StickReleased(uint32_t pad, int32_t direction);
// Some button of pad 0 or pad 1 went down in this update.
bool AnyPadButtonPressed();

// Reads all four pads: a pad that answers is copied and marked connected, one that does not is marked not
// connected and keeps its values.
void PollAllGamepads();
// Stops the motors of the connected pads, zeroes both pad arrays, polls all four and restarts the poll clock.
void ResetGamepads();
// The pad step of Input::Update: keeps the previous state, reads the connected pads (all four every 2 s of
// frame time), then applies the dead zones and trigger threshold.
void UpdateGamepads();

} // namespace KRO
