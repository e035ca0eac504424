#pragma once
// What the input tests drive: the real Input::Update fed by key-table writes (the way the window procedure
// writes them) and a pad source the test scripts, a clock moved by the frame, and players made of an object
// with an InputComp and, when linked, a stand-in character whose clocks advance like a fighter's.
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Scene/KROGameObject.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Fighters/KROInputComp.h"
#include "Support/EngineTest.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace KROTest::Input
{

// Characters by their type names only: InputComp links to the component named Yokai, Moth, Cat or Mafia.
// Nothing of the fighter runs; the rig advances the clocks as the fighter's update does.
class Yokai : public KRO::Fighter
{
    KRO_RTTI(Yokai, Fighter)
};
class Mafia : public KRO::Fighter
{
    KRO_RTTI(Mafia, Fighter)
};

// Four pad slots the test writes; each poll hands out what they hold.
class ScriptedPads : public KRO::PadSource
{
  public:
    uint32_t GetState(uint32_t userIndex, XINPUT_STATE* state) override
    {
        if (userIndex >= 4 || !mConnected[userIndex])
            return ERROR_DEVICE_NOT_CONNECTED;
        state->dwPacketNumber = ++mPacket;
        state->Gamepad = mPads[userIndex];
        return ERROR_SUCCESS;
    }
    uint32_t SetState(uint32_t userIndex, XINPUT_VIBRATION*) override
    {
        return userIndex < 4 && mConnected[userIndex] ? ERROR_SUCCESS : ERROR_DEVICE_NOT_CONNECTED;
    }
    bool mConnected[4] = {};
    XINPUT_GAMEPAD mPads[4] = {};
    uint32_t mPacket = 0;
};

// A raw stick value that reads as `v` (-1..1) after the dead zone.
inline int16_t StickRaw(float v)
{
    const float dz = XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE;
    if (v == 0.0f)
        return 0;
    const float mag = std::fabs(v) * (32767.0f - dz) + dz;
    return static_cast<int16_t>(v < 0 ? -mag : mag);
}

inline double gNow = 0.0;
inline double FakeNow()
{
    return gNow;
}

// One action as the rig saw it: the frame, whether Input::Update (true) or the logic update raised it.
struct Action
{
    int mFrame;
    bool mbFromInput;
    std::string mName;
};

class InputRig;

struct Player
{
    InputRig* mRig = nullptr;
    KRO::GameObject* mObject = nullptr;
    KRO::InputComp* mInput = nullptr;
    KRO::Fighter* mFighter = nullptr; // the stand-in character, null when unlinked
    std::vector<Action> mActions;

    bool OnAction(KRO::InputCompEvent* e);
    // The names raised in `frame` (by either place), in order.
    std::vector<std::string> In(int frame) const;
    std::vector<std::string> Names() const;
};

class InputRig
{
  public:
    // 1/64 s: the dash window's edges (0.1 s, 0.3 s) fall between frames, so no test sits on a rounding.
    static constexpr double kDt = 1.0 / 64.0;

    InputRig();
    ~InputRig();

    // Declared first: it resets the singletons and records boxes and reports before anything below exists,
    // and resets them again after.
    KROTest::EngineReset mEngine;

    // An object with the tag (and name) `tag` and an InputComp, started the way its object starts it; with
    // `linked` a stand-in Yokai first, facing `facing`.
    Player& Add(const std::string& tag, bool linked = true, int facing = 1);

    // The window procedure's writes.
    void Down(int code) { mInput->mKeys[code] = 1; }
    void Up(int code) { mInput->mKeys[code] = 0; }
    // Pad p's buttons and left stick as the next poll reads them.
    void Pad(unsigned p, uint16_t buttons, float x = 0.0f, float y = 0.0f);
    void Unplug(unsigned p) { mPads.mConnected[p] = false; }

    // One frame in the engine's order: clock, Input::Update (handlers), each InputComp's update, then each
    // linked fighter's clocks += dt.
    void Frame();
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Frames of `seconds`, rounded to whole frames.
    void Wait(double seconds) { Frames(static_cast<int>(std::lround(seconds / kDt))); }
    // Down for two frames (a key held for one frame only is never seen pressed by a handler), then up for one.
    void Tap(int code)
    {
        Down(code);
        Frames(2);
        Up(code);
        Frame();
    }

    int mFrame = 0;
    KRO::Input* mInput = nullptr;
    ScriptedPads mPads;
    std::vector<std::unique_ptr<Player>> mPlayers;

  private:
    bool mbInUpdate = false;
    friend struct Player;
};

} // namespace KROTest::Input
