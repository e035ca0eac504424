#pragma once
// Shared pieces of the window and input tests: a pad source the test fills by hand, desktop messages built
// the way SDL delivers them, and recorders of the window's and the input's broadcasts.
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROWindow.h"

#include <SDL.h>
#include <utility>
#include <vector>

namespace KROTest
{

// Four pad slots under the test's control; counts every read and keeps every motor command.
class FakePadSource : public KRO::PadSource
{
  public:
    uint32_t GetState(uint32_t userIndex, XINPUT_STATE* state) override
    {
        ++mReads[userIndex];
        if (!mConnected[userIndex])
            return ERROR_DEVICE_NOT_CONNECTED;
        state->dwPacketNumber = 1;
        state->Gamepad = mPads[userIndex];
        return ERROR_SUCCESS;
    }
    uint32_t SetState(uint32_t userIndex, XINPUT_VIBRATION* vibration) override
    {
        mMotorCommands.push_back({userIndex, *vibration});
        return mConnected[userIndex] ? ERROR_SUCCESS : ERROR_DEVICE_NOT_CONNECTED;
    }

    bool mConnected[4] = {};
    XINPUT_GAMEPAD mPads[4] = {};
    int mReads[4] = {};
    std::vector<std::pair<uint32_t, XINPUT_VIBRATION>> mMotorCommands;
};

inline SDL_Event KeyMessage(SDL_Keycode key, bool down, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN,
                            uint32_t windowId = 0)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    return e;
}

inline SDL_Event WindowMessage(SDL_WindowEventID id, int32_t data1 = 0, int32_t data2 = 0, uint32_t windowId = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = static_cast<uint8_t>(id);
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

inline SDL_Event MouseButtonMessage(uint8_t button, bool down, uint32_t windowId = 0)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

inline SDL_Event WheelMessage(float y, bool flipped = false, uint32_t windowId = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = windowId;
    e.wheel.y = static_cast<int32_t>(y);
    e.wheel.preciseY = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// Every broadcast WindowEvent, in order.
struct WindowEventRecorder
{
    WindowEventRecorder()
    {
        KRO::GetInstance<KRO::EventSystem>()->Subscribe<WindowEventRecorder, KRO::WindowEvent>(
            nullptr, this, &WindowEventRecorder::On);
    }
    bool On(KRO::WindowEvent* e)
    {
        mEvents.push_back({e->mWidth, e->mHeight});
        mFlags.push_back(e->mbFlag);
        return true;
    }
    std::vector<std::pair<float, float>> mEvents;
    std::vector<bool> mFlags;
};

// Every broadcast InputEvent with the key table's entry for its code as the handler saw it.
struct InputEventRecorder
{
    InputEventRecorder()
    {
        KRO::GetInstance<KRO::EventSystem>()->Subscribe<InputEventRecorder, KRO::InputEvent>(nullptr, this,
                                                                                             &InputEventRecorder::On);
    }
    bool On(KRO::InputEvent* e)
    {
        mCodes.push_back(e->mKey);
        mTableDuringEvent.push_back(e->mKey < 255 ? KRO::GetInstance<KRO::Input>()->mKeys[e->mKey] : 0);
        return true;
    }
    void Clear()
    {
        mCodes.clear();
        mTableDuringEvent.clear();
    }
    std::vector<int> mCodes;
    std::vector<int> mTableDuringEvent;
};

} // namespace KROTest
