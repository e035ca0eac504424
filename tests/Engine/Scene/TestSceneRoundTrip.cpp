// Scene changes back and forth (A, B, A, B, A) leave nothing behind: the objects, the components and the
// systems' lists of a scene are the same every time it is on, the event handlers its components subscribed
// are gone with them, resources are registered once, and a cleared scene leaves every list empty. The
// sanitizer pass runs these with leak detection on, so whatever a change keeps alive without a list to show
// it fails there.
#include "Engine/Scene/DataTreeFixture.h"
#include "Engine/Scene/SceneFiles.h"
#include "Support/SceneCensus.h"

#include "Engine/Audio/KROAudio.h"
#include "Engine/Audio/KROAudioComp.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Logic/KROLogicSystem.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KROCollisionSystem.h"
#include "Engine/Physics/KROPhysics.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"

#include <gtest/gtest.h>

using namespace KRO;
using namespace KROTest;

namespace
{

class PingEvent : public IEvent
{
    KRO_RTTI(PingEvent, IEvent)
};

// A logic component that counts its live instances, listens for a broadcast while it is initialised and,
// with "Spawn" set, places a "Spark" archetype into its space when it starts (an object made at run time).
class CountedComp : public LogicComp
{
    KRO_RTTI(CountedComp, LogicComp)
  public:
    CountedComp() { ++sLive; }
    ~CountedComp() override { --sLive; }
    void FromJson(const json& j) override { mbSpawn = j.value("Spawn", false); }
    void ToJson(json& j) const override { j["Spawn"] = mbSpawn; }
    void Initialize() override
    {
        LogicComp::Initialize();
        GetInstance<EventSystem>()->Subscribe(nullptr, this, &CountedComp::OnPing);
    }
    void Shutdown() override
    {
        if (EventSystem* events = FindInstance<EventSystem>())
            events->Unsubscribe(nullptr, this, &CountedComp::OnPing);
        LogicComp::Shutdown();
    }
    void LateInitialize() override
    {
        if (mbSpawn && mOwner && mOwner->mSpace)
            InstantiateArchetype("Spark", mOwner->mSpace);
    }
    bool OnPing(PingEvent*)
    {
        ++mPings;
        return false;
    }

    bool mbSpawn = false;
    int mPings = 0;
    static inline int sLive = 0;
};

json Counted(bool spawn = false)
{
    return {{"_type", "CountedComp"}, {"Spawn", spawn}};
}

json Body()
{
    return {{"_type", "RigidBody"}, {"InvMass", 1.0}, {"Drag", 0.99}, {"Gravity", {0.0, -10.0, 0.0}}};
}

json Box(bool isStatic)
{
    return {{"_type", "Collider"}, {"ColliderType", 1},           {"Static", isStatic},    {"Ghost", false},
            {"Render", false},     {"Position", {0.0, 0.0, 0.0}}, {"Scale", {10.0, 10.0}}, {"Rotation", 0.0}};
}

// What is alive and listed at one moment: the scene and the systems, the CountedComp instances alive
// anywhere, and the handlers of the broadcast they listen to.
struct Census
{
    SceneCensus scene;
    int counted = 0;
    size_t pingHandlers = 0;

    bool operator==(const Census&) const = default;
};

Census TakeCensus()
{
    Census census;
    census.scene = TakeSceneCensus();
    census.counted = CountedComp::sLive;
    census.pingHandlers = GetInstance<EventSystem>()->HandlerCount(nullptr, "PingEvent");
    return census;
}

void PrintTo(const Census& c, std::ostream* out)
{
    PrintTo(c.scene, out);
    *out << " counted " << c.counted << ", ping handlers " << c.pingHandlers;
}

int PingsHeard(const GameObject* object)
{
    int heard = 0;
    if (const auto* counted = object->GetComp<CountedComp>())
        heard += counted->mPings;
    for (const GameObject* child : object->mChildren)
        heard += PingsHeard(child);
    return heard;
}

int PingsHeard()
{
    int heard = 0;
    for (const Space* space : GetInstance<Scene>()->mSpaces)
        heard += PingsHeard(space);
    return heard;
}

class SceneRoundTrip : public DataTreeTest
{
  protected:
    void SetUp() override
    {
        DataTreeTest::SetUp();
        RegisterFixtureTypes();
        Factory* factory = GetInstance<Factory>();
        factory->Register<TransformComp>();
        factory->Register<AudioComp>();
        factory->Register<RigidBody>();
        factory->Register<Collider>();
        factory->Register<CountedComp>();
        GetInstance<ResourceManager>()->RegisterImporters();
        GetInstance<LogicSystem>()->Initialize();
        GetInstance<Physics>()->Initialize();
        GetInstance<CollisionSystem>()->Initialize();

        // A: a falling crate on a static floor, a spawner that places a spark at its start, sound on the crate.
        WriteJson("data/Scenes/A.json",
                  json{{"name", "A"},
                       {"spaces",
                        {Object("Main", "", {},
                                {Object("Camera", "MainCamera", {KROTest::Transform(0, 0, 20), Journal("camera")}),
                                 Object("Crate", "",
                                        {KROTest::Transform(0, 50), Body(), Box(false), KROTest::Audio(), Counted()},
                                        {Object("Lid", "", {KROTest::Transform(0, 5), Counted()})}),
                                 Object("Floor", "Floor", {KROTest::Transform(0, -20), Box(true)}),
                                 Object("Spawner", "", {Counted(true)})}),
                         Object("HUD", "", {}, {Object("Label", "", {Counted(), Journal("label")})})}}});
        // B: other objects of the same kinds, in one space.
        WriteJson("data/Scenes/B.json",
                  json{{"name", "B"},
                       {"spaces",
                        {Object("Main", "", {},
                                {Object("Camera", "MainCamera", {KROTest::Transform(0, 0, 20)}),
                                 Object("Ball", "", {KROTest::Transform(5, 5), Body(), Box(false), Counted(true)}),
                                 Object("Wall", "", {KROTest::Transform(30, 0), Box(true), KROTest::Audio()})})}}});
        WriteJson("data/Archetypes/Spark.arch", Object("Spark", "", {KROTest::Transform(1, 1), Body(), Counted()}));
        GetInstance<ResourceManager>()->LoadFolder("data/Archetypes/");
        mScene = GetInstance<Scene>();
    }
    void TearDown() override
    {
        mScene->ClearScene();
        DataTreeTest::TearDown();
    }

    // Carries out a change to `name` as the frame loop does; the census of the scene afterwards.
    Census ChangeTo(const std::string& name)
    {
        mScene->ChangeScene(name);
        EXPECT_TRUE(mScene->ApplyPendingChange()) << name;
        return TakeCensus();
    }

    Scene* mScene = nullptr;
};

TEST_F(SceneRoundTrip, EachSceneHoldsTheSameAgainEveryTimeItIsOn)
{
    const Census a = ChangeTo("A");
    // Spaces 2, objects 6 + the spark placed at the start; the lists hold what the scene has.
    EXPECT_EQ(a.scene.objects, 2 + 6 + 1);
    EXPECT_EQ(a.counted, 5);
    EXPECT_EQ(a.scene.colliders, 2u);
    EXPECT_EQ(a.scene.bodies, 2u);
    EXPECT_EQ(a.scene.audio, 1u);
    EXPECT_EQ(a.pingHandlers, 5u);
    const Census b = ChangeTo("B");
    EXPECT_EQ(b.counted, 2);
    EXPECT_EQ(b.scene.colliders, 2u);
    EXPECT_EQ(b.scene.bodies, 2u);

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        EXPECT_EQ(ChangeTo("A"), a);
        EXPECT_EQ(ChangeTo("B"), b);
    }
    EXPECT_EQ(ChangeTo("A"), a);

    // Every live listener hears a broadcast once, and no listener of an earlier scene is left to hear it.
    PingEvent ping;
    GetInstance<EventSystem>()->Trigger(ping, nullptr);
    EXPECT_EQ(PingsHeard(), a.counted);
}

TEST_F(SceneRoundTrip, AClearedSceneLeavesEverySystemListEmpty)
{
    ChangeTo("A");
    ChangeTo("B");
    ChangeTo("A");
    const size_t resources = TakeCensus().scene.resources;
    mScene->ClearScene();

    Census cleared = TakeCensus();
    EXPECT_EQ(cleared.scene.objects, 0);
    EXPECT_EQ(cleared.counted, 0);
    EXPECT_EQ(cleared.scene.colliders, 0u);
    EXPECT_EQ(cleared.scene.bodies, 0u);
    EXPECT_EQ(cleared.scene.logic, 0u);
    EXPECT_EQ(cleared.scene.audio, 0u);
    EXPECT_EQ(cleared.pingHandlers, 0u);
    // Resources outlive scenes (the manager's shutdown frees them), and none was registered twice.
    EXPECT_EQ(cleared.scene.resources, resources);
}

} // namespace
