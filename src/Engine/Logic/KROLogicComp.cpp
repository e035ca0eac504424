/*
 * Connects a component's state machines to the LogicSystem and to JSON. Initialize enters the
 * component in the system's list, the system's frame pass calls Update, and Update runs the
 * machines in order. Wherever a machine is made here its mActor is set at once, because a machine
 * without one neither updates nor enters its initial state.
 */
#include "Engine/Logic/KROLogicComp.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Logic/KROLogicSystem.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace KRO
{

LogicComp::LogicComp()
{
    mMachines.emplace_back();
    mMachines.back().mActor = this;
}

LogicComp::~LogicComp()
{
    LeaveLogicSystem();
}

void LogicComp::LeaveLogicSystem()
{
    LogicSystem* system = LogicSystem::Live();
    if (!system)
        return;
    auto& list = system->mComponents;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end())
        list.erase(it);
}

void LogicComp::FromJson(const json& j)
{
    if (!j.is_object())
        return;
    auto brain = j.find("Brain");
    if (brain == j.end())
        return;
    // Tested before the clear below, so a "Brain" of the wrong type throws while the old machines
    // are still in place. An error inside an element comes after the clear.
    if (!brain->is_null() && !brain->is_array())
        throw json::type_error::create(302, std::string("type must be array, but is ") + brain->type_name(), &*brain);
    mMachines.clear();
    if (brain->is_array())
        for (const json& block : *brain)
        {
            mMachines.emplace_back();
            Logic::StateMachine& machine = mMachines.back();
            // Must precede FromJson: AddState copies the machine's actor into each state it reads.
            machine.mActor = this;
            machine.FromJson(block);
        }
    // Game components add their states to the first machine after reading, so there must be one.
    if (mMachines.empty())
    {
        mMachines.emplace_back();
        mMachines.back().mActor = this;
    }
}

void LogicComp::ToJson(json& j) const
{
    if (mMachines.empty())
    {
        j["Brain"] = nullptr;
        return;
    }
    json brain = json::array();
    for (const Logic::StateMachine& machine : mMachines)
    {
        json block;
        machine.ToJson(block);
        brain.push_back(std::move(block));
    }
    j["Brain"] = std::move(brain);
}

void LogicComp::Initialize()
{
    LogicSystem* system = GetInstance<LogicSystem>();
    auto& list = system->mComponents;
    // An earlier entry is removed first, so a repeated Initialize moves the component to the end
    // of the update order instead of listing it twice.
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end())
        list.erase(it);
    list.push_back(this);
}

void LogicComp::Shutdown()
{
    LeaveLogicSystem();
}

void LogicComp::LateInitialize()
{
    for (Logic::StateMachine& machine : mMachines)
        machine.Reset();
}

void LogicComp::Update()
{
    // By index: a state may add a machine to this component while it runs.
    for (size_t i = 0; i < mMachines.size(); ++i)
        mMachines[i].Update();
}

} // namespace KRO
