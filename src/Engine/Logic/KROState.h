#pragma once
// Logic::State: one named state of a state machine. Game states derive from it and override the three
// Logic hooks; the machine only ever calls the three Internal ones, which keep the clock and then run the
// hooks. A state class without type operations of its own reports the record "State".
//
// The clock runs on game time: every update adds the frame time multiplied by the controller's time
// scale, so slow motion slows every state's time in state with it.
#include "Engine/Core/KROBase.h"

namespace KRO
{

class LogicComp;

namespace Logic
{

class StateMachine;

class State : public IBase
{
    KRO_RTTI(State, IBase)
  public:
    State() = default;
    ~State() override = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The base state stores nothing in a file.
    void FromJson(const json& j) override {}
    void ToJson(json& j) const override {}

    // The hooks game states override; here they do nothing.
    virtual void LogicEnter() {}
    virtual void LogicExit() {}
    virtual void LogicUpdate() {}

    // Time in state back to 0, then LogicEnter.
    virtual void InternalEnter();
    // While mbCountTime is set, time in state += float(double(time scale) * dt); then LogicUpdate always.
    virtual void InternalUpdate();
    // LogicExit.
    virtual void InternalExit();

    StateMachine* mMachine = nullptr; // the machine holding the state; not owned
    LogicComp* mActor = nullptr;      // the component the machine works for; not owned
    float mTimeInState = 0.0f;        // game seconds since the state was last entered
    bool mbCountTime = true;          // false freezes the clock (the update hook still runs)
    // Free for the state's own use: reaction states keep their length here for whoever waits on them.
    float mDuration = 0.0f;
};

} // namespace Logic
} // namespace KRO
