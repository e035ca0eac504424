// State machines: when a requested change takes effect, what is entered, exited and printed, and the clock.
#include "LogicTestStates.h"

#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFRC.h"
#include "Support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <ostream>

using namespace KRO;
using KROTest::LoggingState;

namespace
{

// Drives state machines by hand and compares what can be observed: the hook log, the names printed
// on a change, the current, previous and next states, and the clock of a state. A test adds
// states, chooses the initial one and calls Reset before it updates. ChangeState only records a
// request; Update runs the current state first and then carries out the pending change, so a
// request made inside that update is still honoured by it. The fixture sets 0.1 per frame at scale
// 1, which the clock tests rely on.
class StateMachineTest : public KROTest::EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        GetInstance<FRC>()->mDt = 0.1;
        GetInstance<FRC>()->mTimeScale = 1.0f;
    }
};

// One scripted case: the machine holds states A, B and C (A asks for `aRequests` inside its own update when
// that is set), starts with `initial` as initial state ("" for none) and runs `steps`:
// "R" Reset, "U" Update, "C:x" ChangeState("x").
struct MachineCase
{
    const char* title;
    bool withActor;
    const char* initial;
    const char* aRequests;
    std::vector<std::string> steps;
    std::vector<std::string> hooks; // expected hook calls in order
    std::string printed;            // expected standard output
    // Compared by name, so a null pointer and "" count as the same thing.
    const char* current;            // expected names afterwards ("" for none)
    const char* previous;
};

// Gives null a printable form, so the tables can write "" for "no state". The pointer refers to
// the state's own string and is valid only while the state lives under that name.
const char* NameOf(const Logic::State* state)
{
    return state ? state->mName.c_str() : "";
}

// clang-format off
const MachineCase kMachineCases[] = {
    {"reset enters the initial state without printing", true, "A", "", {"R"}, {"A.enter"}, "", "A", "A"},
    {"update runs the current state only", true, "A", "", {"R", "U", "U"}, {"A.enter", "A.update", "A.update"}, "",
     "A", "A"},
    {"asking for the current state does nothing", true, "A", "", {"R", "C:A", "U"}, {"A.enter", "A.update"}, "", "A",
     "A"},
    {"a change waits for the next update and the old state updates once more", true, "A", "", {"R", "C:B", "U"},
     {"A.enter", "A.update", "A.exit", "B.enter"}, "B\n", "B", "A"},
    {"two requests before an update switch once, to the second", true, "A", "", {"R", "C:B", "C:C", "U"},
     {"A.enter", "A.update", "A.exit", "C.enter"}, "C\n", "C", "A"},
    {"a change asked for inside the update happens in that same update", true, "A", "B", {"R", "U"},
     {"A.enter", "A.update", "A.exit", "B.enter"}, "B\n", "B", "A"},
    {"an unknown name is ignored", true, "A", "", {"R", "C:Nope", "U"}, {"A.enter", "A.update"}, "", "A", "A"},
    {"without an initial state reset and update do nothing", true, "", "", {"R", "U"}, {}, "", "", ""},
    {"without an initial state a change enters without exiting", true, "", "", {"R", "U", "C:B", "U"}, {"B.enter"},
     "B\n", "B", ""},
    {"reset enters the initial state again without exiting the current one", true, "A", "",
     {"R", "C:B", "U", "R"}, {"A.enter", "A.update", "A.exit", "B.enter", "A.enter"}, "B\n", "A", "A"},
    {"every reset enters again", true, "A", "", {"R", "R"}, {"A.enter", "A.enter"}, "", "A", "A"},
    {"a machine without actor never updates", false, "A", "", {"R", "C:B", "U"}, {}, "", "A", "A"},
};
// clang-format on

std::ostream& operator<<(std::ostream& out, const MachineCase& c)
{
    return out << c.title;
}

class MachineCases : public StateMachineTest, public ::testing::WithParamInterface<MachineCase>
{
};

// Plays one script on a fresh machine. For R, C:B, U, R the first reset enters A, the request
// waits, the update runs and exits A, enters B and prints "B", and the last reset enters A with no
// exit for B. Current and previous are then both A.
TEST_P(MachineCases, RunsTheScript)
{
    const MachineCase& c = GetParam();
    LogicComp actor;
    Logic::StateMachine machine;
    // Without an actor, Reset still sets current and previous to the initial state, but no enter
    // hook runs, which is why that case expects an empty log together with "A" and "A".
    machine.mActor = c.withActor ? &actor : nullptr;
    std::vector<std::string> hooks;
    // Only A can ask for a change by itself. With aRequests "B" the request arrives while Update
    // is running, so A.update, A.exit and B.enter all come from one step.
    machine.AddState("A", new LoggingState(&hooks, c.aRequests));
    machine.AddState("B", new LoggingState(&hooks));
    machine.AddState("C", new LoggingState(&hooks));
    // An empty name matches none of the three states, so GetState returns null and the machine has
    // no initial state.
    machine.mInitial = machine.GetState(c.initial);

    // Changes print the new state's name, so the capture has to span the whole script.
    testing::internal::CaptureStdout();
    // Anything other than "R" or "U" is taken as a request, and its first two characters are
    // dropped: "C:Nope" asks for "Nope".
    for (const std::string& step : c.steps)
    {
        if (step == "R")
            machine.Reset();
        else if (step == "U")
            machine.Update();
        else
            machine.ChangeState(step.substr(2));
    }
    // Ends the capture before the checks, so that their failure messages reach the real output.
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(hooks, c.hooks) << c.title;
    EXPECT_EQ(printed, c.printed) << c.title;
    EXPECT_STREQ(NameOf(machine.mCurrent), c.current) << c.title;
    EXPECT_STREQ(NameOf(machine.mPrevious), c.previous) << c.title;
    // With an actor, each script ends with no request outstanding, so next equals current, also
    // when both are null. Without one, the script's request for B is never carried out, so the
    // check is left out.
    if (c.withActor)
    {
        EXPECT_EQ(machine.mNext, machine.mCurrent) << c.title;
    }
}

INSTANTIATE_TEST_SUITE_P(StateMachine, MachineCases, ::testing::ValuesIn(kMachineCases));

TEST_F(StateMachineTest, AddStateBindsAndNamesTheStateAndRefusesNull)
{
    LogicComp actor;
    Logic::StateMachine machine;
    machine.mActor = &actor;
    // Null is refused by returning null, and the list stays as it was.
    EXPECT_EQ(machine.AddState("X", nullptr), nullptr);
    EXPECT_TRUE(machine.mStates.empty());

    auto* state = new Logic::State;
    // A value other than 0, so that the check below proves AddState resets the clock.
    state->mTimeInState = 3.0f;
    ASSERT_EQ(machine.AddState("Idle", state), state);
    EXPECT_EQ(state->mName, "Idle");
    EXPECT_EQ(state->mMachine, &machine);
    EXPECT_EQ(state->mActor, &actor);
    EXPECT_EQ(state->mTimeInState, 0.0f);
    // Listing it again would mean deleting it twice.
    machine.AddState("Again", state);
    // Adding a listed state again only renames it: there is one entry, found as "Again" and no
    // longer as "Idle".
    EXPECT_EQ(machine.mStates.size(), 1u);
    EXPECT_EQ(machine.GetState("Again"), state);
    EXPECT_EQ(machine.GetState("Idle"), nullptr);
}

TEST_F(StateMachineTest, GetStateFindsTheFirstOfExactlyThatName)
{
    Logic::StateMachine machine;
    Logic::State* first = machine.AddState("Jump", new Logic::State);
    machine.AddState("Jump", new Logic::State);
    // A later state of the same name does not displace the earlier one. Matching is
    // case-sensitive, and an empty name finds nothing.
    EXPECT_EQ(machine.GetState("Jump"), first);
    EXPECT_EQ(machine.GetState("jump"), nullptr);
    EXPECT_EQ(machine.GetState(""), nullptr);
}

// The clock: game time (frame time times the time scale), frozen by mbCountTime, untouched by a request
// for the state that is already current, back to 0 on entry.
struct ClockCase
{
    const char* title;
    float timeScale;
    bool countTime;
    int updates;
    // Requests the current state once, just before update number updates / 2, counted from 0.
    bool askForCurrentHalfway;
    // Worked out by hand as updates x scale x 0.1, for example 4 x 0.5 x 0.1 = 0.2.
    float expected;
};

// clang-format off
const ClockCase kClockCases[] = {
    {"real time at scale 1", 1.0f, true, 4, false, 0.4f},
    {"half as fast at scale 0.5", 0.5f, true, 4, false, 0.2f},
    {"frozen while not counting", 1.0f, false, 4, false, 0.0f},
    {"asking for the current state keeps the clock running", 1.0f, true, 4, true, 0.4f},
};
// clang-format on

std::ostream& operator<<(std::ostream& out, const ClockCase& c)
{
    return out << c.title;
}

class ClockCases : public StateMachineTest, public ::testing::WithParamInterface<ClockCase>
{
};

TEST_P(ClockCases, TimeInState)
{
    const ClockCase& c = GetParam();
    GetInstance<FRC>()->mTimeScale = c.timeScale;
    LogicComp actor;
    Logic::StateMachine machine;
    machine.mActor = &actor;
    Logic::State* state = machine.AddState("Idle", new Logic::State);
    state->mbCountTime = c.countTime;
    machine.mInitial = state;
    // Makes Idle current and enters it; without this the updates would have no state whose clock
    // could run.
    machine.Reset();
    for (int i = 0; i < c.updates; ++i)
    {
        // With 4 updates this happens at i == 2, between the second and third. A clock restarted
        // here would end near 0.2 instead of 0.4.
        if (c.askForCurrentHalfway && i == c.updates / 2)
            machine.ChangeState("Idle");
        machine.Update();
    }
    // Adds the time frame by frame, multiplying in double and narrowing to float at each step, so
    // rounding builds up as in a running clock. A single multiplication could differ in the last
    // digits. When time is not counted, the loop ends at once and 0 remains.
    float expected = 0.0f;
    for (int i = 0; i < c.updates && c.countTime; ++i)
        expected += static_cast<float>(static_cast<double>(c.timeScale) * 0.1);
    EXPECT_FLOAT_EQ(state->mTimeInState, expected) << c.title;
    // Checks against the table's own number as well, so the result does not rest on the computed
    // sum alone.
    EXPECT_NEAR(state->mTimeInState, c.expected, 1e-6f) << c.title;
}

INSTANTIATE_TEST_SUITE_P(StateMachine, ClockCases, ::testing::ValuesIn(kClockCases));

TEST_F(StateMachineTest, EnteringAgainStartsTheClockFromZero)
{
    LogicComp actor;
    Logic::StateMachine machine;
    machine.mActor = &actor;
    Logic::State* a = machine.AddState("A", new Logic::State);
    machine.AddState("B", new Logic::State);
    machine.mInitial = a;
    machine.Reset();
    // Two updates bring A's clock to about 0.2, so a clock that was not reset on the return to A
    // would show.
    machine.Update();
    machine.Update();
    testing::internal::CaptureStdout();
    machine.ChangeState("B");
    machine.Update(); // A's clock runs once more, then A is left
    machine.ChangeState("A");
    machine.Update(); // B updates once, then A is entered afresh
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "B\nA\n");
    // Exactly 0, because the update that enters A has spent its frame on B; A has not yet had an
    // update of its own.
    EXPECT_EQ(a->mTimeInState, 0.0f);
}

TEST_F(StateMachineTest, MovingAMachineTakesItsStatesAlong)
{
    LogicComp actor;
    std::vector<Logic::StateMachine> machines;
    machines.emplace_back();
    machines[0].mActor = &actor;
    Logic::State* idle = machines[0].AddState("Idle", new Logic::State);
    machines[0].mInitial = idle;
    machines[0].Reset();
    // A growing vector moves its elements to new memory. The states keep their addresses, but
    // their mMachine pointers must follow the machine, or a state that calls ChangeState would
    // reach freed memory.
    for (int i = 0; i < 20; ++i)
        machines.emplace_back(); // forces the list to grow and move the first machine
    EXPECT_EQ(idle->mMachine, &machines[0]);
    EXPECT_EQ(machines[0].mCurrent, idle);

    Logic::StateMachine moved = std::move(machines[0]);
    EXPECT_EQ(idle->mMachine, &moved);
    // The source must give up its states: two machines listing the same pointers would both delete
    // them.
    EXPECT_TRUE(machines[0].mStates.empty());
    EXPECT_EQ(machines[0].mCurrent, nullptr);
}

TEST_F(StateMachineTest, WritesItsBlockAndTheNullInitialState)
{
    Logic::StateMachine machine;
    machine.AddState("Idle", new Logic::State);
    machine.AddState("Walk", new Logic::State);
    json block;
    machine.ToJson(block);
    // Neither machine nor states have an actor here, so writing must not depend on one.
    EXPECT_EQ(block, json::parse(R"({"InitState": "null",
        "States": [{"_type": "State", "name": "Idle"}, {"_type": "State", "name": "Walk"}]})"));

    machine.mInitial = machine.GetState("Walk");
    json withInitial;
    machine.ToJson(withInitial);
    EXPECT_EQ(withInitial["InitState"], "Walk");

    // Read back: "null" names no state (as long as no state is called that).
    Logic::StateMachine read;
    read.AddState("Idle", new Logic::State);
    // Set beforehand so that reading has something to clear; on a fresh machine a null result
    // would prove little.
    read.mInitial = read.GetState("Idle");
    read.FromJson(block);
    EXPECT_EQ(read.mInitial, nullptr);
}

TEST_F(StateMachineTest, ReadsOnlyStatesTheFactoryCanMake)
{
    // Two usable entries around three that must be dropped: an unregistered type, a type that is
    // not a state, and an entry without a type.
    const json block = json::parse(R"({"InitState": "Walk", "States": [
        {"_type": "State", "name": "Idle"}, {"_type": "NoSuchState", "name": "Ghost"},
        {"_type": "Factory", "name": "NotAState"}, {"name": "NoType"}, {"_type": "State", "name": "Walk"}]})");

    // No state class is registered with the factory by default: nothing can be made.
    Logic::StateMachine plain;
    plain.FromJson(block);
    EXPECT_TRUE(plain.mStates.empty());
    EXPECT_EQ(plain.mInitial, nullptr);

    LogicComp actor;
    GetInstance<Factory>()->Register<Logic::State>();
    // Lets the factory make a "Factory" object, so that entry has to be rejected for not being a
    // state rather than for being unknown.
    GetInstance<Factory>()->Register<Factory>();
    Logic::StateMachine machine;
    machine.mActor = &actor;
    machine.AddState("Existing", new Logic::State);
    machine.FromJson(block);
    // One existing state plus "Idle" and "Walk" gives 3; the dropped entries leave no gaps, so the
    // two sit at indexes 1 and 2.
    ASSERT_EQ(machine.mStates.size(), 3u); // appended to the state already there
    EXPECT_EQ(machine.mStates[1]->mName, "Idle");
    EXPECT_EQ(machine.mStates[2]->mName, "Walk");
    EXPECT_EQ(machine.mStates[2]->mActor, &actor);
    // "Walk" exists only because of this read, so the initial name has to be resolved after the
    // states are made.
    EXPECT_EQ(machine.mInitial, machine.mStates[2]);
}

TEST_F(StateMachineTest, WrongJsonTypesThrowTheLibraryTypeError)
{
    Logic::StateMachine machine;
    // The wrong type is tried at three depths: the state list itself, the initial name, and a
    // field inside one entry.
    EXPECT_THROW(machine.FromJson(json::parse(R"({"States": 3})")), json::type_error);
    EXPECT_THROW(machine.FromJson(json::parse(R"({"InitState": 3})")), json::type_error);
    EXPECT_THROW(machine.FromJson(json::parse(R"({"States": [{"_type": 1, "name": "x"}]})")), json::type_error);
}

} // namespace
