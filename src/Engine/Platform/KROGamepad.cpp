/*
 * Answers XInput-style pad calls from SDL's game controllers, or from a replacement source. The
 * two global functions check the index and the pointer, then pass the call to the source set with
 * SetPadSource or, without one, to a single SdlPadSource built on first use. That source starts
 * SDL's controller subsystem on the first valid GetState, opens pads into its slots as they turn
 * up and converts each reading with the FromSdl functions. SetState reaches only pads that an
 * earlier GetState has opened.
 */
#include "Engine/Platform/KROGamepad.h"

#include "Engine/Core/KRODiagnostics.h"
#include <SDL.h>
#include <cstdio>
#include <cstring>

namespace KRO
{

namespace
{

// The pads SDL's game-controller layer knows, each kept in the slot it was given until it is pulled out.
// Controller state is as of SDL's last event pump, which the window's message pump runs every frame.
class SdlPadSource : public PadSource
{
  public:
    uint32_t GetState(uint32_t userIndex, XINPUT_STATE* state) override
    {
        if (userIndex >= XUSER_MAX_COUNT || !state || !EnsureStarted())
            return ERROR_DEVICE_NOT_CONNECTED;
        Slot& slot = mSlots[userIndex];
        // A pulled-out pad is released first, so this same call can already put another pad in the
        // slot.
        if (slot.mController && !SDL_GameControllerGetAttached(slot.mController))
            Release(slot);
        if (!slot.mController)
        {
            // An empty slot is only asked for every two seconds, so looking for new pads here is cheap.
            OpenNewControllers();
            if (!slot.mController)
                return ERROR_DEVICE_NOT_CONNECTED;
        }

        XINPUT_GAMEPAD pad = Read(slot.mController);
        // The packet number moves only when a reading differs from the last one, so a stick held
        // still leaves it alone. The first reading is compared with zeros.
        if (std::memcmp(&pad, &slot.mLast, sizeof pad) != 0)
        {
            slot.mLast = pad;
            ++slot.mPacket;
        }
        state->dwPacketNumber = slot.mPacket;
        state->Gamepad = pad;
        return ERROR_SUCCESS;
    }

    uint32_t SetState(uint32_t userIndex, XINPUT_VIBRATION* vibration) override
    {
        // Unlike GetState, this does not start the subsystem: before the first poll there is no
        // open pad to rumble.
        if (userIndex >= XUSER_MAX_COUNT || !vibration || !mbStarted)
            return ERROR_DEVICE_NOT_CONNECTED;
        Slot& slot = mSlots[userIndex];
        if (!slot.mController || !SDL_GameControllerGetAttached(slot.mController))
            return ERROR_DEVICE_NOT_CONNECTED;
        // SDL's rumble runs for a given time; a zero speed with zero time stops the motors, which is all the
        // game asks for. A pad without motors rejects the call, which is no error here.
        SDL_GameControllerRumble(slot.mController, vibration->wLeftMotorSpeed, vibration->wRightMotorSpeed,
                                 vibration->wLeftMotorSpeed || vibration->wRightMotorSpeed ? 0xFFFFFFFFu : 0u);
        return ERROR_SUCCESS;
    }

    // Closes every controller and hands the game-controller subsystem back, so a later use starts afresh.
    void CloseAll()
    {
        // The controllers are closed while their subsystem is still running; quitting it first
        // would leave the slots with dead handles.
        for (Slot& slot : mSlots)
            Release(slot);
        if (mbStarted)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        mbStarted = false;
        // Forgetting the failure lets the next GetState try to start the subsystem again.
        mbFailed = false;
    }

  private:
    struct Slot
    {
        SDL_GameController* mController = nullptr;
        // SDL's id for this connection. Device indexes shift as pads come and go, so IsOpen
        // recognises an open pad by this id instead.
        SDL_JoystickID mInstance = -1;
        XINPUT_GAMEPAD mLast{};
        uint32_t mPacket = 0;
    };

    bool EnsureStarted()
    {
        if (mbStarted)
            return true;
        // A failed start is remembered, so polling every frame neither retries it nor repeats the
        // report.
        if (mbFailed)
            return false;
        // The desktop pad API reads pads whether or not the window has the focus; so do we.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        {
            Report("Input", "Game pads are not available: %s", SDL_GetError());
            mbFailed = true;
            return false;
        }
        mbStarted = true;
        return true;
    }

    void OpenNewControllers()
    {
        // Slots of pulled-out pads are emptied first, so that FreeSlot can hand them out below.
        for (Slot& slot : mSlots)
            if (slot.mController && !SDL_GameControllerGetAttached(slot.mController))
                Release(slot);

        const int count = SDL_NumJoysticks();
        for (int device = 0; device < count; ++device)
        {
            if (!SDL_IsGameController(device))
                continue;
            const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device);
            if (instance < 0 || IsOpen(instance))
                continue;
            // The slot is chosen before the device is opened, so no controller is ever opened
            // without a place to keep it. With all slots taken the search ends.
            Slot* slot = FreeSlot(SDL_JoystickGetDevicePlayerIndex(device));
            if (!slot)
                return;
            SDL_GameController* controller = SDL_GameControllerOpen(device);
            if (!controller)
                continue;
            slot->mController = controller;
            slot->mInstance = instance;
            slot->mLast = {};
            slot->mPacket = 0;
        }
    }

    bool IsOpen(SDL_JoystickID instance) const
    {
        for (const Slot& slot : mSlots)
            if (slot.mController && slot.mInstance == instance)
                return true;
        return false;
    }

    // The player slot the controller reports when that one is free, else the lowest free slot.
    Slot* FreeSlot(int playerIndex)
    {
        // If two pads both report player 0, the first gets slot 0 and the second the lowest free
        // slot, 1. A negative index, SDL's answer for no player, goes straight to the search.
        if (playerIndex >= 0 && playerIndex < static_cast<int>(XUSER_MAX_COUNT) && !mSlots[playerIndex].mController)
            return &mSlots[playerIndex];
        for (Slot& slot : mSlots)
            if (!slot.mController)
                return &slot;
        return nullptr;
    }

    static void Release(Slot& slot)
    {
        if (slot.mController)
            SDL_GameControllerClose(slot.mController);
        // The packet number and last reading are reset too, so the next pad in this slot inherits
        // nothing.
        slot = Slot{};
    }

    static XINPUT_GAMEPAD Read(SDL_GameController* controller)
    {
        uint32_t down = 0;
        // The limit of 32 keeps the shift within the width of the mask.
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && b < 32; ++b)
            if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(b)))
                down |= 1u << b;
        XINPUT_GAMEPAD pad{};
        pad.wButtons = PadButtonsFromSdl(down);
        pad.bLeftTrigger = PadTriggerFromSdl(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        pad.bRightTrigger = PadTriggerFromSdl(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        pad.sThumbLX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
        // SDL counts a stick pushed down as positive and XInput counts up as positive, so only the
        // Y axes are flipped.
        pad.sThumbLY = PadAxisUpFromSdl(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
        pad.sThumbRX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
        pad.sThumbRY = PadAxisUpFromSdl(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
        return pad;
    }

    Slot mSlots[XUSER_MAX_COUNT];
    bool mbStarted = false;
    bool mbFailed = false;
};

SdlPadSource& SdlSource()
{
    static SdlPadSource source;
    return source;
}

// Null selects the SDL source. A replacement is not owned here and must stay alive for as long as
// it is set.
PadSource* gPadSource = nullptr;

PadSource& CurrentSource()
{
    return gPadSource ? *gPadSource : SdlSource();
}

} // namespace

void SetPadSource(PadSource* source)
{
    gPadSource = source;
}

int16_t PadAxisUpFromSdl(int16_t sdlAxis)
{
    // The complement equals -x - 1 and maps the whole range onto itself: -32768 becomes 32767,
    // where plain negation would give 32768, which does not fit. The cost is that 0 becomes -1.
    return static_cast<int16_t>(~sdlAxis);
}

uint8_t PadTriggerFromSdl(int16_t sdlTrigger)
{
    if (sdlTrigger <= 0)
        return 0;
    // Adding 16383, half the divisor, rounds to the nearest step: 64 gives 0, 65 gives 1, 16384
    // gives 128 and 32767 gives 255. The product needs more than 16 bits.
    const int32_t scaled = (static_cast<int32_t>(sdlTrigger) * 255 + 16383) / 32767;
    return static_cast<uint8_t>(scaled > 255 ? 255 : scaled);
}

uint16_t PadButtonsFromSdl(uint32_t sdlButtonsDown)
{
    // Pairs each SDL button number with its XInput bit. Buttons without an entry, such as the
    // guide button, are dropped.
    static const struct
    {
        int mSdl;
        uint16_t mBit;
    } kTable[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
        {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
        {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
        {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
        {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
        {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
    };
    uint16_t bits = 0;
    for (const auto& entry : kTable)
        if (sdlButtonsDown & (1u << entry.mSdl))
            bits |= entry.mBit;
    return bits;
}

void CloseSdlPads()
{
    // This closes the SDL source even while a replacement is set; if no pad was ever opened there
    // is nothing to undo.
    SdlSource().CloseAll();
}

} // namespace KRO

uint32_t XInputGetState(uint32_t userIndex, XINPUT_STATE* state)
{
    // Checking here as well means a replacement source sees only a valid index and a non-null
    // pointer.
    if (userIndex >= XUSER_MAX_COUNT || !state)
        return ERROR_DEVICE_NOT_CONNECTED;
    return KRO::CurrentSource().GetState(userIndex, state);
}

uint32_t XInputSetState(uint32_t userIndex, XINPUT_VIBRATION* vibration)
{
    if (userIndex >= XUSER_MAX_COUNT || !vibration)
        return ERROR_DEVICE_NOT_CONNECTED;
    return KRO::CurrentSource().SetState(userIndex, vibration);
}
