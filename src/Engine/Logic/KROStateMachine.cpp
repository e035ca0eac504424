/*
 * Runs named states one at a time and owns them through raw pointers. ChangeState only sets mNext;
 * Update compares it with mCurrent after the current state has run and does the exit and enter
 * there, while Reset jumps to the initial state directly. mCurrent, mNext, mPrevious and mInitial
 * refer to entries of mStates, so deleting or moving the states has to handle all five together.
 */
#include "Engine/Logic/KROStateMachine.h"

#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROJsonRead.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Logic/KROState.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace KRO::Logic
{

StateMachine::~StateMachine()
{
    DeleteStates();
}

StateMachine::StateMachine(StateMachine&& other) noexcept : IBase(other)
{
    TakeFrom(other);
}

StateMachine& StateMachine::operator=(StateMachine&& other) noexcept
{
    // Without this test a self-move would delete the very states it is about to take.
    if (this != &other)
    {
        DeleteStates();
        IBase::operator=(other);
        TakeFrom(other);
    }
    return *this;
}

void StateMachine::TakeFrom(StateMachine& other)
{
    mActor = other.mActor;
    mStates = std::move(other.mStates);
    // These pointers stay valid because only the list changes hands; the State objects do not
    // move.
    mCurrent = other.mCurrent;
    mNext = other.mNext;
    mPrevious = other.mPrevious;
    mInitial = other.mInitial;
    // The states keep pointing at their machine, which now lives here.
    for (State* state : mStates)
        state->mMachine = this;
    other.mStates.clear();
    other.mCurrent = other.mNext = other.mPrevious = other.mInitial = nullptr;
}

void StateMachine::DeleteStates()
{
    // The list is emptied and the pointers nulled before the first delete, so a state's destructor
    // that looks at its machine finds it empty rather than half deleted.
    std::vector<State*> states;
    states.swap(mStates);
    mCurrent = mNext = mPrevious = mInitial = nullptr;
    for (State* state : states)
        delete state;
}

State* StateMachine::AddState(const std::string& name, State* state)
{
    if (!state)
        return nullptr;
    state->mName = name;
    state->mMachine = this;
    state->mActor = mActor;
    state->mTimeInState = 0.0f;
    // Listing a state twice would delete it twice.
    if (std::find(mStates.begin(), mStates.end(), state) == mStates.end())
        mStates.push_back(state);
    return state;
}

State* StateMachine::GetState(const std::string& name) const
{
    for (State* state : mStates)
        if (state->mName == name)
            return state;
    return nullptr;
}

void StateMachine::ChangeState(const std::string& name)
{
    // Naming the current state sets mNext back to mCurrent, which cancels a pending change and
    // does not enter the state again.
    if (State* state = GetState(name))
        mNext = state;
}

void StateMachine::Reset()
{
    // mNext is set before the enter, so a ChangeState made in the initial state's LogicEnter
    // survives and is carried out in the next Update.
    mCurrent = mNext = mPrevious = mInitial;
    if (mActor && mInitial)
        mInitial->InternalEnter();
}

void StateMachine::Update()
{
    if (!mActor)
        return;
    if (mCurrent)
        mCurrent->InternalUpdate();
    if (mNext == mCurrent)
        return;
    if (mCurrent)
        mCurrent->InternalExit();
    // mNext is read only after the exit, so a ChangeState made in LogicExit still redirects this
    // switch. One made in the LogicEnter below waits for the next Update.
    mPrevious = mCurrent;
    mCurrent = mNext;
    if (!mCurrent)
        return;
    // The switch log: only visible when the game's output is redirected.
    std::fwrite(mCurrent->mName.data(), 1, mCurrent->mName.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    mCurrent->InternalEnter();
}

void StateMachine::FromJson(const json& j)
{
    if (j.is_null())
        return;
    JsonRead::RequireObject(j);
    if (auto states = j.find("States"); states != j.end() && !states->is_null())
    {
        if (!states->is_array())
            throw json::type_error::create(302, std::string("type must be array, but is ") + states->type_name(),
                                           &*states);
        Factory* factory = GetInstance<Factory>();
        for (const json& element : *states)
        {
            JsonRead::RequireObject(element);
            auto type = element.find("_type");
            if (type == element.end())
                continue;
            const std::string typeName = type->get<std::string>();
            std::string name;
            if (auto n = element.find("name"); n != element.end())
                name = n->get<std::string>();
            IBase* made = factory->Create(typeName);
            // The cast of a null pointer is null, so that case is skipped below too, and deleting
            // null does nothing.
            State* state = dynamic_cast<State*>(made);
            if (!state)
            {
                // Something that is not a state has no place in a machine.
                delete made;
                continue;
            }
            AddState(name, state);
        }
    }
    // Looked up after the states are added, so that the name can be found. A name no state has,
    // such as the "null" ToJson writes for a machine without an initial state, clears mInitial.
    if (auto init = j.find("InitState"); init != j.end())
        mInitial = GetState(init->get<std::string>());
}

void StateMachine::ToJson(json& j) const
{
    j["InitState"] = mInitial ? mInitial->mName : std::string("null");
    json states = json::array();
    for (const State* state : mStates)
    {
        json block;
        block["_type"] = state->GetType()->mName;
        block["name"] = state->mName;
        state->ToJson(block);
        states.push_back(std::move(block));
    }
    j["States"] = std::move(states);
}

} // namespace KRO::Logic
