#pragma once
// Game-pad access in the form the input system reads it: up to four pads, each in a fixed user slot 0..3,
// polled for a raw state record (buttons as a bit mask, triggers 0..255, sticks -32768..32767 with positive
// right and up) and told to stop their motors. Nothing else of a pad is used.
//
// The pads come from a PadSource. The real one sits on SDL's game-controller layer (SDL's mapping database
// turns every known controller into the same button and axis layout) and handles hot-plug itself: a pad
// plugged in after start takes the lowest free slot (or the player slot the controller reports, when free) at
// the next poll of an empty slot, and a pad pulled out reads as not connected from the next poll on, its slot
// free again. Tests install a source of their own with SetPadSource.
#include <cstdint>

// The raw pad record. Field names and order follow the desktop pad API the game was written against.
struct XINPUT_GAMEPAD
{
    uint16_t wButtons;     // XINPUT_GAMEPAD_* bits
    uint8_t bLeftTrigger;  // 0 released .. 255 fully pressed
    uint8_t bRightTrigger; // 0 .. 255
    int16_t sThumbLX;      // -32768 left .. 32767 right
    int16_t sThumbLY;      // -32768 down .. 32767 up
    int16_t sThumbRX;
    int16_t sThumbRY;
};

struct XINPUT_STATE
{
    uint32_t dwPacketNumber; // changes whenever the pad's reported state changes
    XINPUT_GAMEPAD Gamepad;
};

// Motor speeds 0..65535; the game only ever sends 0, 0.
struct XINPUT_VIBRATION
{
    uint16_t wLeftMotorSpeed;
    uint16_t wRightMotorSpeed;
};

constexpr uint16_t XINPUT_GAMEPAD_DPAD_UP = 0x0001;
constexpr uint16_t XINPUT_GAMEPAD_DPAD_DOWN = 0x0002;
constexpr uint16_t XINPUT_GAMEPAD_DPAD_LEFT = 0x0004;
constexpr uint16_t XINPUT_GAMEPAD_DPAD_RIGHT = 0x0008;
constexpr uint16_t XINPUT_GAMEPAD_START = 0x0010;
constexpr uint16_t XINPUT_GAMEPAD_BACK = 0x0020;
constexpr uint16_t XINPUT_GAMEPAD_LEFT_THUMB = 0x0040;
constexpr uint16_t XINPUT_GAMEPAD_RIGHT_THUMB = 0x0080;
constexpr uint16_t XINPUT_GAMEPAD_LEFT_SHOULDER = 0x0100;
constexpr uint16_t XINPUT_GAMEPAD_RIGHT_SHOULDER = 0x0200;
constexpr uint16_t XINPUT_GAMEPAD_A = 0x1000;
constexpr uint16_t XINPUT_GAMEPAD_B = 0x2000;
constexpr uint16_t XINPUT_GAMEPAD_X = 0x4000;
constexpr uint16_t XINPUT_GAMEPAD_Y = 0x8000;

// The fourteen buttons in the order the input system walks them.
constexpr uint16_t kPadButtonMasks[] = {
    XINPUT_GAMEPAD_DPAD_UP,
    XINPUT_GAMEPAD_DPAD_DOWN,
    XINPUT_GAMEPAD_DPAD_LEFT,
    XINPUT_GAMEPAD_DPAD_RIGHT,
    XINPUT_GAMEPAD_START,
    XINPUT_GAMEPAD_BACK,
    XINPUT_GAMEPAD_LEFT_THUMB,
    XINPUT_GAMEPAD_RIGHT_THUMB,
    XINPUT_GAMEPAD_LEFT_SHOULDER,
    XINPUT_GAMEPAD_RIGHT_SHOULDER,
    XINPUT_GAMEPAD_A,
    XINPUT_GAMEPAD_B,
    XINPUT_GAMEPAD_X,
    XINPUT_GAMEPAD_Y,
};

constexpr int16_t XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE = 7849;
constexpr int16_t XINPUT_GAMEPAD_RIGHT_THUMB_DEADZONE = 8689;
constexpr uint8_t XINPUT_GAMEPAD_TRIGGER_THRESHOLD = 30;

constexpr uint32_t XUSER_MAX_COUNT = 4;
constexpr uint32_t ERROR_SUCCESS = 0;
constexpr uint32_t ERROR_DEVICE_NOT_CONNECTED = 1167;

// Fills *state for the pad in slot `userIndex` and returns ERROR_SUCCESS, or returns ERROR_DEVICE_NOT_CONNECTED
// and leaves *state untouched when the slot holds no pad (also for a slot of 4 or more).
uint32_t XInputGetState(uint32_t userIndex, XINPUT_STATE* state);
// Sets the pad's motor speeds; ERROR_DEVICE_NOT_CONNECTED for an empty slot. A pad without motors accepts it.
uint32_t XInputSetState(uint32_t userIndex, XINPUT_VIBRATION* vibration);

namespace KRO
{

// Where the pad records come from. Both calls follow the contracts of XInputGetState / XInputSetState.
class PadSource
{
  public:
    virtual ~PadSource() = default;
    virtual uint32_t GetState(uint32_t userIndex, XINPUT_STATE* state) = 0;
    virtual uint32_t SetState(uint32_t userIndex, XINPUT_VIBRATION* vibration) = 0;
};

// Replaces the pad source (not owned); null returns to the SDL source. For tests.
void SetPadSource(PadSource* source);

// Raw SDL game-controller values into the record's units, as the SDL source converts them.
// Vertical axes: SDL counts down as positive; the record counts up. The complement maps the whole range onto
// itself (-32768 <-> 32767) without overflow; the one-count offset at rest lies deep inside the dead zone.
int16_t PadAxisUpFromSdl(int16_t sdlAxis);
// Triggers: SDL's 0..32767 onto 0..255, rounded (0 -> 0, 32767 -> 255); negative values read as 0.
uint8_t PadTriggerFromSdl(int16_t sdlTrigger);
// The record's button bits from SDL's game-controller buttons: bit b of `sdlButtonsDown` set means SDL button
// number b (SDL_GameControllerButton) is down. The guide button, the paddles and the touchpad have no bit.
uint16_t PadButtonsFromSdl(uint32_t sdlButtonsDown);

// Closes every game controller the SDL source opened and hands SDL's game-controller subsystem back; the next
// poll starts it again. Part of the platform teardown.
void CloseSdlPads();

} // namespace KRO
