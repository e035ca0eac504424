#pragma once
// LogicComp: a component run by state machines, the base of every game-logic component. It owns one or
// more machines (saved as "Brain") and always keeps at least one, bound to itself, so game code may add its
// states to mMachines[0] at any time.
//
// Lifecycle: Initialize joins the LogicSystem's list (once), Shutdown and the destructor leave it,
// LateInitialize resets every machine (entering its initial state), Update updates every machine in order.
//
// Block: {"Brain": [StateMachineBlock, ...]}. Reading a "Brain" array replaces every machine (deleting
// their states) by one per element; a null or empty "Brain" leaves a single empty machine, and a block
// without "Brain" keeps the machines as they are.
#include "Engine/Logic/KROStateMachine.h"
#include "Engine/Scene/KROComponent.h"

#include <vector>

namespace KRO
{

class LogicComp : public IComp
{
    KRO_RTTI(LogicComp, IComp)
  public:
    LogicComp();
    ~LogicComp() override;

    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    void Initialize() override;
    void Shutdown() override;
    void LateInitialize() override;
    void Update() override;

    // The machines themselves, not pointers; never empty.
    std::vector<Logic::StateMachine> mMachines;

  protected:
    // Leaves the logic system's list; safe when not joined and while the systems are being torn down.
    void LeaveLogicSystem();
};

} // namespace KRO
