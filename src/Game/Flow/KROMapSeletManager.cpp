/*
 * Runs a small state machine whose state objects are created once and then rewound to the first
 * state on every later start.
 */
#include "Game/Flow/KROMapSeletManager.h"

#include "Engine/Logic/KROState.h"

namespace KRO
{

namespace
{

class State_SetupMapSelct : public Logic::State
{
  public:
    void LogicUpdate() override { mMachine->ChangeState("LeftChSelect"); }
};

class State_MapSelct : public Logic::State
{
};

class State_ExitMapSelct : public Logic::State
{
};

} // namespace

void MapSeletManager::LateInitialize()
{
    Logic::StateMachine& machine = mMachines[0];
    // The states are made with new, so the flag keeps a second LateInitialize from adding them
    // again.
    if (!mbStatesBuilt)
    {
        machine.mActor = this;
        machine.AddState("SetupChSelect", new State_SetupMapSelct());
        machine.AddState("LeftChSelect", new State_MapSelct());
        machine.AddState("ExitChSelect", new State_ExitMapSelct());
        mbStatesBuilt = true;
    }
    machine.mInitial = machine.GetState("SetupChSelect");
    machine.Reset();
}

} // namespace KRO
