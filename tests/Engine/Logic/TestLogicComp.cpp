// Logic components: their machines ("Brain"), joining and leaving the logic system, and the system's walk.
#include "LogicTestStates.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Logic/KROLogicSystem.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Scene/KROGameObject.h"
#include "Support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <ostream>

using namespace KRO;
using KROTest::LoggingState;

namespace
{

// Exercises logic components against the shared LogicSystem singleton: how a component builds,
// reads and writes its state machines, and how the system's list changes as components initialize,
// shut down or are deleted. The fixture sets the frame time to 0.1 and exposes the system's own
// list, so tests can compare membership and order by pointer. CountingComp logs its label when the
// system walks that list, while LoggingState logs the hooks that run one level below, inside a
// component's machines.
class LogicCompTest : public KROTest::EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        GetInstance<FRC>()->mDt = 0.1;
    }
    // Hands out the live list by reference, so each call shows the membership of that moment.
    std::vector<LogicComp*>& Joined() { return GetInstance<LogicSystem>()->mComponents; }
};

// A logic component whose Update is logged, to see the system's order.
class CountingComp : public LogicComp
{
  public:
    explicit CountingComp(std::vector<std::string>* log, std::string label) : mLog(log), mLabel(std::move(label)) {}
    void Update() override
    {
        // Logged before the hook runs, so a component that joins from the hook can only appear
        // later in the log.
        mLog->push_back(mLabel);
        if (mOnUpdate)
            mOnUpdate();
        // The base update is what drives the machines; without it an override would leave the
        // component's states standing still.
        LogicComp::Update();
    }
    std::vector<std::string>* mLog;
    std::string mLabel;
    // Empty unless a test sets it, and calling an empty std::function throws, hence the check in
    // Update.
    std::function<void()> mOnUpdate;
};

TEST_F(LogicCompTest, StartsWithOneEmptyMachineBoundToItself)
{
    LogicComp comp;
    ASSERT_EQ(comp.mMachines.size(), 1u);
    EXPECT_EQ(comp.mMachines[0].mActor, &comp);
    EXPECT_TRUE(comp.mMachines[0].mStates.empty());
    EXPECT_EQ(comp.GetType()->mName, "LogicComp");
    EXPECT_EQ(comp.GetType()->mParent->mName, "IComp");
    EXPECT_EQ(comp.mMachines[0].GetType()->mName, "StateMachine");
    Logic::State state;
    EXPECT_EQ(state.GetType()->mName, "State");
    // A null log is acceptable here because only the hooks dereference it, and none runs.
    EXPECT_EQ(LoggingState(nullptr).GetType()->mName, "State"); // state classes report the base record
}

// Reading "Brain": how many machines there are afterwards, whatever there were before.
struct BrainCase
{
    const char* title;
    const char* block;
    // Includes the machine the constructor makes, so the smallest meaningful value is 1.
    size_t machinesBefore;
    size_t machinesAfter;
    bool statesKept; // the first machine's state survived (nothing was replaced)
};

// clang-format off
const BrainCase kBrainCases[] = {
    {"three blocks give three machines", R"({"Brain": [{}, {"InitState": "null"}, {"States": []}]})", 1, 3, false},
    {"three blocks replace five machines", R"({"Brain": [{}, {}, {}]})", 5, 3, false},
    {"one block", R"({"Brain": [{"InitState": "null", "States": []}]})", 2, 1, false},
    {"null keeps one empty machine", R"({"Brain": null})", 3, 1, false},
    {"an empty list keeps one empty machine", R"({"Brain": []})", 3, 1, false},
    {"no Brain leaves the machines alone", R"({})", 2, 2, true},
};
// clang-format on

std::ostream& operator<<(std::ostream& out, const BrainCase& c)
{
    return out << c.title;
}

class BrainCases : public LogicCompTest, public ::testing::WithParamInterface<BrainCase>
{
};

TEST_P(BrainCases, MachineCountAndActors)
{
    const BrainCase& c = GetParam();
    LogicComp comp;
    // Marks the original first machine. The count alone could not tell "replaced" from "trimmed":
    // with null, going from 3 machines to 1 would also pass if the old first one had stayed.
    comp.mMachines[0].AddState("Kept", new Logic::State);
    // Starts at 1 because machine 0 exists already; a case with 5 machines adds four.
    for (size_t i = 1; i < c.machinesBefore; ++i)
        comp.mMachines.emplace_back();
    comp.FromJson(json::parse(c.block));
    ASSERT_EQ(comp.mMachines.size(), c.machinesAfter) << c.title;
    if (!c.statesKept)
        for (const Logic::StateMachine& machine : comp.mMachines)
        {
            EXPECT_EQ(machine.mActor, &comp) << c.title;
            EXPECT_TRUE(machine.mStates.empty()) << c.title;
        }
    else
        EXPECT_NE(comp.mMachines[0].GetState("Kept"), nullptr) << c.title;
}

INSTANTIATE_TEST_SUITE_P(LogicComp, BrainCases, ::testing::ValuesIn(kBrainCases));

TEST_F(LogicCompTest, BrainRoundTrip)
{
    LogicComp comp;
    comp.mMachines[0].AddState("Idle", new Logic::State);
    comp.mMachines[0].mInitial = comp.mMachines[0].GetState("Idle");
    comp.mMachines.emplace_back();
    // emplace_back on the list goes past the component, so the actor has to be set by hand.
    comp.mMachines[1].mActor = &comp;
    json block;
    comp.ToJson(block);
    // Compares structure, so key order and spacing do not count; the dump that follows pins the
    // exact text.
    EXPECT_EQ(block, json::parse(R"({"Brain": [
        {"InitState": "Idle", "States": [{"_type": "State", "name": "Idle"}]},
        {"InitState": "null", "States": []}]})"));
    // Written with nlohmann's byte-ordered keys, as every file the game writes.
    EXPECT_EQ(block.dump(), R"({"Brain":[{"InitState":"Idle","States":[{"_type":"State","name":"Idle"}]},)"
                            R"({"InitState":"null","States":[]}]})");

    LogicComp read;
    read.FromJson(block);
    ASSERT_EQ(read.mMachines.size(), 2u);
    // No state class is registered with the factory, so the machines come back without states and the
    // components add theirs in code.
    EXPECT_TRUE(read.mMachines[0].mStates.empty());
    // The block names "Idle", but a name can only resolve to a state the machine holds, and it
    // holds none.
    EXPECT_EQ(read.mMachines[0].mInitial, nullptr);
}

TEST_F(LogicCompTest, WrongBrainTypeThrows)
{
    LogicComp comp;
    EXPECT_THROW(comp.FromJson(json::parse(R"({"Brain": "yes"})")), json::type_error);
    // The failed read must leave the component with its machine, not with an empty list.
    EXPECT_EQ(comp.mMachines.size(), 1u);
}

TEST_F(LogicCompTest, JoinsOnceLeavesOnShutdownAndOnDeletion)
{
    auto* a = new LogicComp;
    LogicComp b;
    a->Initialize();
    b.Initialize();
    a->Initialize(); // moves to the end, never listed twice
    EXPECT_EQ(Joined(), (std::vector<LogicComp*>{&b, a}));
    b.Shutdown();
    b.Shutdown(); // harmless when not joined
    EXPECT_EQ(Joined(), (std::vector<LogicComp*>{a}));
    delete a; // deleted while joined: it must not stay listed
    EXPECT_TRUE(Joined().empty());
}

TEST_F(LogicCompTest, ShutdownThroughTheObjectLeavesTheSystem)
{
    auto* object = new GameObject;
    object->AddComp<LogicComp>();
    // The component is not initialized by hand: its joining shows that the object passes the call
    // on, and deleting the object must take it off the list again.
    object->Initialize();
    EXPECT_EQ(Joined().size(), 1u);
    delete object;
    EXPECT_TRUE(Joined().empty());
}

TEST_F(LogicCompTest, LateInitializeResetsEveryMachine)
{
    std::vector<std::string> hooks;
    LogicComp comp;
    comp.mMachines.emplace_back();
    comp.mMachines[1].mActor = &comp;
    for (size_t i = 0; i < 2; ++i)
    {
        // Taken after the list has grown; a reference from before emplace_back could dangle.
        Logic::StateMachine& machine = comp.mMachines[i];
        machine.mInitial = machine.AddState(i == 0 ? "First" : "Second", new LoggingState(&hooks));
    }
    comp.LateInitialize();
    EXPECT_EQ(hooks, (std::vector<std::string>{"First.enter", "Second.enter"}));
    comp.Update();
    EXPECT_EQ(hooks, (std::vector<std::string>{"First.enter", "Second.enter", "First.update", "Second.update"}));
}

TEST_F(LogicCompTest, SystemUpdatesEnabledComponentsInJoiningOrder)
{
    std::vector<std::string> log;
    CountingComp first(&log, "first"), second(&log, "second"), third(&log, "third");
    CountingComp latecomer(&log, "latecomer");
    // Joined in another order than declared, so the log can only match if joining order decides.
    second.Initialize();
    first.Initialize();
    third.Initialize();
    third.mEnabled = false;
    // A component that joins during the walk (a spawned projectile) is updated in the same frame.
    first.mOnUpdate = [&] { latecomer.Initialize(); };
    // The walk logs "second", then "first", whose hook appends latecomer; third is listed but
    // skipped as disabled, and latecomer is reached last. The list may reallocate under the walk,
    // so iterators kept across an update would break.
    GetInstance<LogicSystem>()->Update();
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first", "latecomer"}));
}

TEST_F(LogicCompTest, ClearForgetsEveryComponentWithoutDeletingIt)
{
    LogicComp comp;
    comp.Initialize();
    // The component lives on the stack, so a Clear that deleted its entries would free memory that
    // was never allocated with new.
    GetInstance<LogicSystem>()->Clear();
    EXPECT_TRUE(Joined().empty());
    EXPECT_TRUE(GetInstance<LogicSystem>()->Initialize());
}

TEST_F(LogicCompTest, ComponentsLeavingAfterTheSystemIsGoneDoNotCrash)
{
    auto* comp = new LogicComp;
    comp->Initialize();
    // The component is still joined when the system goes. Shutdown and the destructor then have no
    // list to leave, and the test passes by getting through both.
    DeleteAllSingletons();
    EXPECT_EQ(LogicSystem::Live(), nullptr);
    comp->Shutdown();
    delete comp;
}

} // namespace
