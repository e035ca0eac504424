/*
 * Turns raw keyboard, mouse and pad state into per-update values and edges. Input::Update runs the
 * pad step first, then the cursor, the wheel, the keys with their events, the mouse buttons and
 * the pad reports. Key and button edges come from comparing the tables the window's handler writes
 * with the copy kept by the previous update. Pads live in two global arrays shared by Input and
 * the free functions, so the stick and button queries give this frame's edges only after
 * UpdateGamepads has run.
 */
#include "Engine/Platform/KROInput.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROWindow.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

namespace KRO
{

GamepadState gGamepads[4];
GamepadState gPrevGamepads[4];
double gGamepadPollClock = 0.0;
bool gWheelMoved = false;

namespace
{

constexpr float kLeftDeadZone = XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE;
constexpr float kRightDeadZone = XINPUT_GAMEPAD_RIGHT_THUMB_DEADZONE;
constexpr float kMaxStick = 32767.0f;
constexpr int kTriggerThreshold = XINPUT_GAMEPAD_TRIGGER_THRESHOLD;
constexpr double kFullPollPeriod = 2.0;
constexpr float kReportPeriod = 2.0f;
constexpr float kFirstReportTimer = 2.1f; // above the period, so both pads report in the first update
constexpr float kStickThreshold = 0.5f;

// A stick outside its dead zone, rescaled so the zone's edge reads 0 and full deflection 1.
KRVec2 ScaleStick(int16_t rawX, int16_t rawY, float deadZone)
{
    const KRVec2 v(static_cast<float>(rawX), static_cast<float>(rawY));
    const float length = v.Length();
    // This return also keeps a zero-length vector away from Normalize below.
    if (length <= deadZone)
        return KRVec2(0.0f, 0.0f);
    // The corner of the square raw range is longer than one axis, about 46340 for (32767, 32767),
    // so it is cut to keep the result at length 1. With the left zone, raw (20000, 0) gives (20000
    // - 7849) / (32767 - 7849), about 0.49.
    const float clamped = length < kMaxStick ? length : kMaxStick;
    return v.Normalize() * (clamped - deadZone) / (kMaxStick - deadZone);
}

// Raw 29 gives 0 by the early return, 30 gives 0 by the formula, 120 gives 90 / 225 = 0.4 and 255
// gives 1.
float ScaleTrigger(uint8_t raw)
{
    if (raw < kTriggerThreshold)
        return 0.0f;
    return static_cast<float>(raw - kTriggerThreshold) / static_cast<float>(255 - kTriggerThreshold);
}

double FrameSeconds()
{
    return GetInstance<FRC>()->mDt;
}

void ReadPad(uint32_t index)
{
    // Read into a local record, so a failed read leaves the pad's last raw values in place.
    XINPUT_STATE state{};
    if (XInputGetState(index, &state) == ERROR_SUCCESS)
    {
        gGamepads[index].mGamepad = state.Gamepad;
        gGamepads[index].mbConnected = true;
    }
    else
    {
        gGamepads[index].mbConnected = false;
    }
}

bool ValidPad(uint32_t pad)
{
    return pad < XUSER_MAX_COUNT && gGamepads[pad].mbConnected;
}

} // namespace

Input::~Input()
{
    ResetGamepads();
}

// Leaves mbLocked, the cursor fields and gWheelMoved as they are.
bool Input::Initialize()
{
    ResetGamepads();
    std::memset(mKeys, 0, sizeof mKeys);
    std::memset(mPrevKeys, 0, sizeof mPrevKeys);
    std::memset(mReleasedKeys, 0, sizeof mReleasedKeys);
    std::memset(mMouseButtons, 0, sizeof mMouseButtons);
    std::memset(mPrevMouseButtons, 0, sizeof mPrevMouseButtons);
    mPadConnected.assign(2, false);
    mDownKeys.clear();
    mPressedKeys.clear();
    mPadPollPeriod[0] = mPadPollPeriod[1] = kReportPeriod;
    mPadPollTimer[0] = mPadPollTimer[1] = kFirstReportTimer;
    mbAnyKeyDown = mbAnyKeyPressed = false;
    mWheel = 0.0f;
    return true;
}

void Input::Update()
{
    UpdateGamepads();

    // Cursor, measured against the client area. Without a window (tests of the tables alone) it stays put.
    if (gWindowHandle)
    {
        int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
        SDL_GetGlobalMouseState(&globalX, &globalY);
        SDL_GetWindowPosition(gWindowHandle, &windowX, &windowY);
        const float px = static_cast<float>(globalX - windowX);
        const float py = static_cast<float>(globalY - windowY);
        const Window* window = GetInstance<Window>();
        const float w = static_cast<float>(window->mWidth);
        const float h = static_cast<float>(window->mHeight);
        mbMouseInWindow = px >= 0.0f && px <= w && py >= 0.0f && py <= h;
        // Moves the origin to the centre and flips y, as window coordinates grow downwards: in an
        // 800 by 600 window the point 500, 100 becomes (100, 200).
        mMousePos = KRVec2(px - w * 0.5f, h * 0.5f - py);
    }

    // A wheel message shows in exactly one update.
    if (gWheelMoved)
        gWheelMoved = false;
    else
        mWheel = 0.0f;

    mDownKeys.clear();
    mPressedKeys.clear();
    mbAnyKeyDown = mbAnyKeyPressed = false;

    EventSystem* events = GetInstance<EventSystem>();
    for (int i = 0; i < 256; ++i)
    {
        // Must run before mPrevKeys is overwritten at the end of the pass, since a release exists
        // only as the difference between the two tables.
        mReleasedKeys[i] = (mPrevKeys[i] != 0 && mKeys[i] == 0) ? 1 : 0;
        if (mKeys[i] != 0)
        {
            mbAnyKeyDown = true;
            mDownKeys.push_back(static_cast<uint8_t>(i));
            InputEvent event(static_cast<uint8_t>(i));
            events->Trigger(event, nullptr);
            if (mPrevKeys[i] == 0)
            {
                mbAnyKeyPressed = true;
                mPressedKeys.push_back(static_cast<uint8_t>(i));
                mKeys[i] = 2;
            }
            else
            {
                // Brings last update's 2 down to 1; a repeated 1 from the handler makes no new
                // press while the previous entry is nonzero.
                mKeys[i] = 1;
            }
        }
        mPrevKeys[i] = mKeys[i];
    }

    for (int b = 0; b < 3; ++b)
    {
        if (mMouseButtons[b] != 0)
            mMouseButtons[b] = mPrevMouseButtons[b] == 0 ? 2 : 1;
        mPrevMouseButtons[b] = mMouseButtons[b];
    }

    if (mPadConnected.size() < 2)
        mPadConnected.resize(2, false);
    for (int p = 0; p < 2; ++p)
    {
        // The test is strict and the reporting update adds no time itself: with 0.5 s frames the
        // timer climbs from 0 to 2.5, and the update after that reports.
        if (mPadPollTimer[p] > mPadPollPeriod[p])
        {
            mPadConnected[p] = gGamepads[p].mbConnected;
            if (gGamepads[p].mbConnected)
            {
                // The text is the one players and tools have always seen, spelling included.
                std::fputs(p == 0 ? " 1 Gamepad conected\n" : " 2 Gamepad conected\n", stdout);
                std::fflush(stdout);
            }
            mPadPollTimer[p] = 0.0f;
        }
        else
        {
            mPadPollTimer[p] += static_cast<float>(FrameSeconds());
        }
    }

    // Held keys do not count: the event goes out even while keys are down, as long as none of them
    // is new.
    if (!mbAnyKeyPressed)
    {
        InputEvent none(kNoKeyPressedCode);
        events->Trigger(none, nullptr);
    }
}

// mPrevKeys is left alone, which is what lets the next Update see the cleared keys as released.
void Input::ClearKeyAndMouseTables()
{
    std::memset(mKeys, 0, sizeof mKeys);
    std::memset(mMouseButtons, 0, sizeof mMouseButtons);
}

uint32_t GamepadButtonMask(uint32_t button)
{
    for (uint32_t mask : kPadButtonMasks)
        if (button == mask)
            return mask;
    return 0;
}

namespace
{
// Whether the left stick went from `from` to `to` across the threshold outwards in `direction` (0 +x, 1 -x,
// 2 +y, 3 -y). A release is the same crossing with the two frames swapped.
bool StickCrossedOutwards(const KRVec2& from, const KRVec2& to, int32_t direction)
{
    switch (direction)
    {
    case 0:
        return to.x > kStickThreshold && from.x < kStickThreshold;
    case 1:
        return to.x < -kStickThreshold && from.x > -kStickThreshold;
    case 2:
        return to.y > kStickThreshold && from.y < kStickThreshold;
    case 3:
        return to.y < -kStickThreshold && from.y > -kStickThreshold;
    default:
        return false;
    }
}
} // namespace

bool StickPushed(uint32_t pad, int32_t direction)
{
    if (!ValidPad(pad))
        return false;
    return StickCrossedOutwards(gPrevGamepads[pad].mLeftStick, gGamepads[pad].mLeftStick, direction);
}

bool StickReleased(uint32_t pad, int32_t direction)
{
    if (!ValidPad(pad))
        return false;
    // With the arguments swapped, a stick going from 0.7 to 0.3 is tested as 0.3 to 0.7, an
    // outward crossing.
    return StickCrossedOutwards(gGamepads[pad].mLeftStick, gPrevGamepads[pad].mLeftStick, direction);
}

bool AnyPadButtonPressed()
{
    for (uint32_t pad = 0; pad < 2; ++pad)
    {
        if (!gGamepads[pad].mbConnected)
            continue;
        const uint16_t now = gGamepads[pad].mGamepad.wButtons;
        const uint16_t before = gPrevGamepads[pad].mGamepad.wButtons;
        for (uint32_t mask : kPadButtonMasks)
            if ((now & mask) && !(before & mask))
                return true;
    }
    return false;
}

void PollAllGamepads()
{
    for (uint32_t i = 0; i < XUSER_MAX_COUNT; ++i)
        ReadPad(i);
}

void ResetGamepads()
{
    // Motors are stopped before the arrays are zeroed, because zeroing clears the mbConnected
    // flags this loop goes by.
    for (uint32_t i = 0; i < XUSER_MAX_COUNT; ++i)
    {
        if (!gGamepads[i].mbConnected)
            continue;
        XINPUT_VIBRATION stop{0, 0};
        XInputSetState(i, &stop);
    }
    for (uint32_t i = 0; i < XUSER_MAX_COUNT; ++i)
    {
        gGamepads[i] = GamepadState{};
        gPrevGamepads[i] = GamepadState{};
    }
    // Fills only the connection flags and raw values; scaled sticks and triggers stay 0 until the
    // next UpdateGamepads.
    PollAllGamepads();
    gGamepadPollClock = 0.0;
}

void UpdateGamepads()
{
    // Must precede the reads and the scaling, or both arrays would hold the same frame and no edge
    // would show.
    for (uint32_t i = 0; i < XUSER_MAX_COUNT; ++i)
        gPrevGamepads[i] = gGamepads[i];

    gGamepadPollClock += FrameSeconds();
    if (gGamepadPollClock >= kFullPollPeriod)
    {
        PollAllGamepads();
        // Subtracting keeps the remainder: a clock at 2.01 goes on from 0.01. A single 5 s frame
        // leaves 3 s, so the next update polls all four again.
        gGamepadPollClock -= kFullPollPeriod;
    }
    else
    {
        for (uint32_t i = 0; i < XUSER_MAX_COUNT; ++i)
            if (gGamepads[i].mbConnected)
                ReadPad(i);
    }

    for (uint32_t i = 0; i < XUSER_MAX_COUNT; ++i)
    {
        GamepadState& pad = gGamepads[i];
        if (!pad.mbConnected)
            continue;
        // Computed afresh from the raw record each update, so the scaling does not build up.
        pad.mLeftStick = ScaleStick(pad.mGamepad.sThumbLX, pad.mGamepad.sThumbLY, kLeftDeadZone);
        pad.mRightStick = ScaleStick(pad.mGamepad.sThumbRX, pad.mGamepad.sThumbRY, kRightDeadZone);
        pad.mLeftTrigger = ScaleTrigger(pad.mGamepad.bLeftTrigger);
        pad.mRightTrigger = ScaleTrigger(pad.mGamepad.bRightTrigger);
    }
}

} // namespace KRO
