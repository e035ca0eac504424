// Whatever a damaged file makes a loader throw (memory it cannot have, a logic error deep in a component)
// stops at the load that read it: a scene change, an archetype placement or a resource load is reported
// with the file, and the game goes on with what it had.
#include "Engine/Resources/FakeImporter.h"
#include "Engine/Scene/DataTreeFixture.h"
#include "Engine/Scene/SceneFiles.h"

#include "Engine/Core/KROGameState.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"

#include <gtest/gtest.h>
#include <new>
#include <nlohmann/json.hpp>
#include <stdexcept>

using namespace KRO;
using namespace KROTest;

namespace
{

// A component that throws where its block says: "Throw": "read" in FromJson (as a huge pool does),
// "start" in Initialize.
class ThrowingComp : public IComp
{
    KRO_RTTI(ThrowingComp, IComp)
  public:
    void FromJson(const json& j) override
    {
        // A block without "Throw" gives an empty string, which matches neither case, so the
        // component then behaves normally. The value is kept in the member because Initialize runs
        // later and has no access to the block.
        mWhen = j.value("Throw", std::string());
        if (mWhen == "read")
            throw std::bad_alloc();
    }
    void ToJson(json& j) const override { j["Throw"] = mWhen; }
    void Initialize() override
    {
        if (mWhen == "start")
            throw std::runtime_error("broken start");
    }
    std::string mWhen;
};

// "_type" has to match the name the class gives to KRO_RTTI, since the factory builds the
// component from it once SetUp has registered the class.
json Thrower(const std::string& when)
{
    return {{"_type", "ThrowingComp"}, {"Throw", when}};
}

// An importer whose every import throws.
class ThrowingImporter : public TResourceImporter<FakeThing>
{
    KRO_RTTI(ThrowingImporter, IResourceImporter)
  public:
    IResource* Import(const char*) override { throw std::bad_alloc(); }
};

// The frame loop's scene step, reachable from a test.
class SceneStepEngine : public MainEngine
{
  public:
    void SceneStep(IGameState* state) { LoadPendingScene(state); }
};

// Tells whether a scene step got as far as starting the scene: a refused load must leave mStarts
// at 0.
struct CountingState : IGameState
{
    void OnSceneStart() override { ++mStarts; }
    int mStarts = 0;
};

class LoadFailureTest : public DataTreeTest
{
  protected:
    // The base fixture comes first. ThrowingComp must be registered before any file naming it is
    // read, and the importers before a folder scan, or ".arch" files would not be picked up.
    void SetUp() override
    {
        DataTreeTest::SetUp();
        RegisterFixtureTypes();
        GetInstance<Factory>()->Register<ThrowingComp>();
        GetInstance<ResourceManager>()->RegisterImporters();
    }
};

TEST_F(LoadFailureTest, ASceneThatThrowsWhileReadingIsRefusedAndTheRunningSceneStays)
{
    WriteJson("data/Scenes/Fixture.json", FixtureScene());
    WriteJson("data/Scenes/Greedy.json",
              json{{"name", "Greedy"}, {"spaces", {Object("Main", "", {}, {Object("Pool", "", {Thrower("read")})})}}});
    Scene* scene = GetInstance<Scene>();
    ASSERT_TRUE(scene->LoadScene("data/Scenes/Fixture.json"));

    SceneStepEngine engine;
    CountingState state;
    // ChangeScene takes the bare scene name and only notes the request; the file is read in the
    // engine's scene step, which is where the exception has to stop.
    scene->ChangeScene("Greedy");
    EXPECT_NO_THROW(engine.SceneStep(&state));
    EXPECT_EQ(state.mStarts, 0);
    EXPECT_EQ(scene->mName, "Fixture");
    // The name alone could survive a half-done switch, so an object of the old scene is looked up
    // as well.
    EXPECT_NE(FindObject("Player", scene->mCurrentSpace), nullptr);
    const auto reports = ReportsOf("Scene");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Greedy.json"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("the current scene stays"), std::string::npos) << reports[0];
    scene->ClearScene();
}

// Here reading succeeds and the exception comes from Initialize, when the new objects already
// exist. The report must carry both the file and the exception's own text, and the request must be
// used up, or the next step would load the same scene again.
TEST_F(LoadFailureTest, ASceneWhoseObjectsThrowWhileStartingEndsNoFrame)
{
    WriteJson(
        "data/Scenes/Fragile.json",
        json{{"name", "Fragile"}, {"spaces", {Object("Main", "", {}, {Object("Glass", "", {Thrower("start")})})}}});
    Scene* scene = GetInstance<Scene>();
    SceneStepEngine engine;
    CountingState state;
    scene->ChangeScene("Fragile");
    EXPECT_NO_THROW(engine.SceneStep(&state));
    const auto reports = ReportsOf("Scene");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Fragile.json"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("broken start"), std::string::npos) << reports[0];
    // The next frame has nothing pending and runs as usual.
    EXPECT_FALSE(scene->mbChangeScene);
    EXPECT_NO_THROW(engine.SceneStep(&state));
    scene->ClearScene();
}

TEST_F(LoadFailureTest, AnArchetypeThatThrowsPlacesNothingOrKeepsTheHalfStartedObject)
{
    Space* space = GetInstance<Factory>()->Create<Space>();
    // Both passes share one space. "read" must leave it empty, so the single child counted after
    // "start" can only be the half-started object of the second pass.
    for (const char* when : {"read", "start"})
    {
        // Reports add up over the passes; without this the second one would count two.
        ClearRecordedReports();
        const std::string name = std::string("Thrower_") + when;
        WriteJson("data/Archetypes/" + name + ".arch", Object(name, "", {Thrower(when)}));
        // Scanned again in each pass, because the second archetype's file is only written then.
        GetInstance<ResourceManager>()->LoadFolder("data/Archetypes/");
        GameObject* placed = nullptr;
        EXPECT_NO_THROW(placed = InstantiateArchetype(name, space)) << when;
        const auto reports = ReportsOf("Archetype");
        ASSERT_EQ(reports.size(), 1u) << when;
        EXPECT_NE(reports[0].find(name + ".arch"), std::string::npos) << reports[0];
        if (std::string(when) == "read")
        {
            EXPECT_EQ(placed, nullptr);
            EXPECT_TRUE(space->mChildren.empty());
        }
        else
            EXPECT_EQ(space->mChildren.size(), 1u);
    }
    // This space was created directly and belongs to no scene, so the test shuts it down and then
    // deletes it.
    space->Shutdown();
    delete space;
}

TEST_F(LoadFailureTest, AnImporterThatThrowsIsReportedAndRegistersNothing)
{
    ResourceManager* resources = GetInstance<ResourceManager>();
    // The manager takes ownership of the importer, so there is no delete here.
    resources->AddImporter(".txt", new ThrowingImporter());
    WriteFile("data/Things/Huge.txt", "x");
    IResource* wrapper = nullptr;
    // Not deferred, so Import runs inside this call; a deferred load would only register the file
    // and never reach the throw.
    EXPECT_NO_THROW(wrapper = resources->LoadResource("data/Things/Huge.txt", false, false));
    EXPECT_EQ(wrapper, nullptr);
    // ThrowingImporter inherits FakeThing as its resource type, so this is the table a wrapper
    // would have been filed in.
    EXPECT_EQ(resources->FindResource("FakeThing", "Huge.txt"), nullptr);
    const auto reports = ReportsOf("Resources");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Huge.txt"), std::string::npos) << reports[0];
}

} // namespace
