#pragma once
// Logic::StateMachine: an ordered list of named states with an initial, a current, a pending (next) and a
// previous state. A change is requested by name and carried out inside the machine's next Update, so the
// old state always finishes the update it is in.
//
// The machine owns its states and deletes them with itself. Machines are kept by value in LogicComp's
// list; moving a machine (the list growing) takes its states along and re-points them to the machine's new
// place. Machines are never copied.
//
// Block (one element of "Brain"): {"InitState": name or "null", "States": [{"_type", "name", ...}]}.
#include "Engine/Core/KROBase.h"

#include <string>
#include <vector>

namespace KRO
{

class LogicComp;

namespace Logic
{

class State;

class StateMachine : public IBase
{
    KRO_RTTI(StateMachine, IBase)
  public:
    StateMachine() = default;
    ~StateMachine() override;
    StateMachine(StateMachine&& other) noexcept;
    StateMachine& operator=(StateMachine&& other) noexcept;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Appends `state` named `name`, bound to this machine and its actor, its clock at 0; the machine owns it
    // from now on. Returns it; null (and no change) for a null state. A state already in the list is only
    // renamed and rebound, never listed twice.
    State* AddState(const std::string& name, State* state);
    // The first state named exactly `name`, or null.
    State* GetState(const std::string& name) const;
    // Makes the state named `name` the pending one; a later request before the next Update replaces it.
    // A name no state has is ignored.
    void ChangeState(const std::string& name);
    // Current, next and previous all become the initial state, which is entered (when the machine has an
    // actor and an initial state). The state that was current is not exited.
    void Reset();
    // Without an actor nothing happens. Otherwise: the current state's update; then, when a change is
    // pending: exit the current state, previous = current, current = next, the new state's name and a line
    // end to standard output, enter the new state. A change a state requests during its own update is
    // therefore carried out at the end of that same call.
    void Update();

    // Appends the states of the block that the factory can make by "_type" (anything else is skipped),
    // then takes "InitState" as the initial state's name. A missing key changes nothing; a key of the wrong
    // JSON type throws the JSON library's type_error.
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;

    LogicComp* mActor = nullptr; // the owning component; a machine without one never updates
    std::vector<State*> mStates; // owned
    State* mCurrent = nullptr;
    State* mNext = nullptr; // equal to mCurrent while no change is pending
    State* mPrevious = nullptr;
    State* mInitial = nullptr;

  private:
    void DeleteStates();
    void TakeFrom(StateMachine& other);
};

} // namespace Logic
} // namespace KRO
