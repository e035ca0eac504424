// Scenes: loading, saving, scene changes one frame late, bad files that never end the game, clearing, and
// the lookups game code uses.
#include "Engine/Scene/DataTreeFixture.h"
#include "Engine/Scene/SceneFiles.h"

#include "Engine/Audio/KROAudioComp.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROJsonFile.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KROCollisionSystem.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"

#include <gtest/gtest.h>

using namespace KRO;
using namespace KROTest;

namespace
{

// Takes every key as required, as the camera and many game components do: a key read on its own fails for
// the keys it lacks.
class StrictComp : public IComp
{
    KRO_RTTI(StrictComp, IComp)
  public:
    // at() throws when a key is absent and get() throws when the value has another type, so a bad
    // component stops here with an exception. The fields are filled in order: with Count 2 and On
    // "yes", mCount is already 2 when the read of On throws.
    void FromJson(const json& j) override
    {
        mCount = j.at("Count").get<int>();
        mbOn = j.at("On").get<bool>();
        mWord = j.at("Word").get<std::string>();
    }
    // Writes the same three keys FromJson demands, so a saved component can be read back.
    void ToJson(json& j) const override
    {
        j["Count"] = mCount;
        j["On"] = mbOn;
        j["Word"] = mWord;
    }
    int mCount = 0;
    bool mbOn = false;
    std::string mWord;
};

// Gives each test the scene instance and two scene files on disk, Fixture.json and Other.json. The
// components in them write to a log as "label.event", and most tests judge the scene's behaviour
// by counting those entries with CountLog.
class SceneTest : public DataTreeTest
{
  protected:
    // The types must be registered before a test loads a file, because components in a scene file
    // are named by their "_type" text and built from that.
    void SetUp() override
    {
        DataTreeTest::SetUp();
        RegisterFixtureTypes();
        GetInstance<Factory>()->Register<TransformComp>();
        GetInstance<Factory>()->Register<AudioComp>();
        GetInstance<Factory>()->Register<StrictComp>();
        mScene = GetInstance<Scene>();
        WriteJson("data/Scenes/Fixture.json", FixtureScene());
        // Other.json holds one space with one object labelled "lone", so a "lone." entry in the
        // log shows that this scene, and not the fixture scene, was started.
        WriteJson(
            "data/Scenes/Other.json",
            json{{"name", "Other"}, {"spaces", {Object("Main", "", {}, {Object("Lone", "", {Journal("lone")})})}}});
    }
    void TearDown() override
    {
        // Hooks first: they capture locals of the test body.
        Scene::SetClearHook("test", nullptr);
        Scene::SetLoadedHook("test", nullptr);
        // The scene comes from GetInstance and is not owned by the test. Its objects are ended
        // here, while the base fixture is still set up, so that the next test begins without
        // spaces.
        mScene->ClearScene();
        DataTreeTest::TearDown();
    }

    // The journal of one object's component, or "" when the object is missing.
    static std::string LabelIn(Space* space, const std::string& name)
    {
        // A missing component gives "" as well, so a caller can't tell the two cases apart and
        // should compare with a label that isn't empty.
        GameObject* object = FindObject(name, space);
        JournalComp* comp = object ? object->GetComp<JournalComp>() : nullptr;
        return comp ? comp->mLabel : "";
    }

    Scene* mScene = nullptr;
};

TEST_F(SceneTest, LoadBuildsStartsAndNamesTheSceneAfterTheFile)
{
    // The name inside the file differs from the file's stem on purpose. The scene must call itself
    // "Renamed", while the kept document still says "SomethingElse".
    WriteJson("data/Scenes/Renamed.json", FixtureScene("SomethingElse"));
    int loadedHookRuns = 0;
    Scene::SetLoadedHook("test", [&] { ++loadedHookRuns; });

    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Renamed.json"));
    EXPECT_EQ(mScene->mName, "Renamed");
    ASSERT_EQ(mScene->mSpaces.size(), 2u);
    EXPECT_EQ(mScene->mSpaces[0]->mName, "Main");
    EXPECT_EQ(mScene->mSpaces[1]->mName, "HUD");
    EXPECT_EQ(mScene->mCurrentSpace, mScene->mSpaces[0]);
    ASSERT_NE(mScene->mCamera, nullptr);
    // The camera's parent is the space itself, which makes it a top-level object of the first
    // space.
    EXPECT_EQ(mScene->mCamera->mParent, mScene->mSpaces[0]);
    EXPECT_EQ(loadedHookRuns, 1);
    EXPECT_EQ((*mScene->mSceneJson)["name"], "SomethingElse");
    // Started (OnCreate and Initialize), late start left to the frame loop.
    EXPECT_EQ(CountLog("weapon.Initialize"), 1);
    EXPECT_EQ(CountLog("weapon.LateInitialize"), 0);
    EXPECT_EQ(FindObject("Weapon", mScene->mSpaces[0])->mSpace, mScene->mSpaces[0]);
}

// The first pass uses backslashes in both paths and the second uses forward slashes; both must
// give the bytes of the original file.
TEST_F(SceneTest, LoadSaveLoadGivesTheSameBytes)
{
    const std::string original = ReadFile("data/Scenes/Fixture.json");
    ASSERT_TRUE(mScene->LoadScene("data\\Scenes\\Fixture.json"));
    ASSERT_TRUE(mScene->SaveScene("data\\SaveFiles\\tmp.json"));
    EXPECT_EQ(ReadFile("data/SaveFiles/tmp.json"), original);

    ASSERT_TRUE(mScene->LoadScene("data/SaveFiles/tmp.json"));
    // Loading tmp.json named the scene "tmp" after its file. The name is put back before saving,
    // since the result is compared byte for byte with the original.
    mScene->mName = "Fixture";
    ASSERT_TRUE(mScene->SaveScene("data/SaveFiles/again.json"));
    EXPECT_EQ(ReadFile("data/SaveFiles/again.json"), original);
}

TEST_F(SceneTest, SaveWritesTheResourceListBesideUnderTheFileStemAndLeavesNoTemporaryFile)
{
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Fixture.json"));
    // Gives the scene a name unlike the target file, so the next check can tell that
    // "tmp_resources.json" takes its stem from the save path and not from mName.
    mScene->mName = "NotTheFileName";
    ASSERT_TRUE(mScene->SaveScene("data\\SaveFiles\\tmp.json"));
    ASSERT_TRUE(Exists("data/Resources/tmp_resources.json"));
    EXPECT_EQ(ReadFile("data/Resources/tmp_resources.json"), "{\n    \"Resources\": null\n}");
    // A temporary file left in the target folder would turn up in this listing and fail the
    // comparison.
    for (const auto& entry : std::filesystem::directory_iterator("data/SaveFiles"))
        EXPECT_EQ(entry.path().filename().string(), "tmp.json");
}

// What the save hook sees while the new text sits in the temporary file.
std::string gOldTextDuringSave;
// These results are globals because the save hook is a plain function and has no captures to write
// through.
bool gTempExistedDuringSave = false;
void NoteSaveInProgress(const char* tempPath)
{
    // Once some text has been recorded, later calls change nothing, so the record belongs to the
    // first call that found text in the target. Empty means "not recorded yet", which is why the
    // old file must hold something.
    if (gOldTextDuringSave.empty())
    {
        gOldTextDuringSave = DataTreeTest::ReadFile("data/SaveFiles/tmp.json");
        gTempExistedDuringSave = std::filesystem::exists(tempPath);
    }
}

TEST_F(SceneTest, SaveGoesThroughATemporaryFileSoTheOldOneStaysWholeUntilTheRename)
{
    // The old content needn't be a scene. It only has to be non-empty and unlike the new text, so
    // that the hook can recognise it.
    WriteFile("data/SaveFiles/tmp.json", "old scene");
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Fixture.json"));
    // The global outlives a single run of the test. Text left in it would make the hook skip its
    // recording.
    gOldTextDuringSave.clear();
    SetJsonSaveHook(&NoteSaveInProgress);
    // The result is held back until the hook is removed. Asserting right here would return early
    // on failure and leave the hook set for later tests.
    const bool saved = mScene->SaveScene("data\\SaveFiles\\tmp.json");
    SetJsonSaveHook(nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(gOldTextDuringSave, "old scene");
    EXPECT_TRUE(gTempExistedDuringSave);
    EXPECT_EQ(ReadFile("data/SaveFiles/tmp.json"), ReadFile("data/Scenes/Fixture.json"));
}

TEST_F(SceneTest, SaveThatCannotWriteReportsFailureAndKeepsTheOldFile)
{
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Fixture.json"));
    // A folder at the target path blocks the write without relying on file permissions, and the
    // check at the end can see that it still stands.
    MakeFolder("data/SaveFiles/blocked.json"); // a folder where the file should go
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(mScene->SaveScene("data/SaveFiles/blocked.json"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("blocked.json"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_directory("data/SaveFiles/blocked.json"));
}

// One request to ChangeScene and the path it should leave in mNextScenePath.
struct PathCase
{
    const char* request;
    const char* stored; // null: refused
};

class ChangeScenePaths : public SceneTest, public ::testing::WithParamInterface<PathCase>
{
};

// Accepting a request sets the flag and the path without a word on stderr. Refusing one leaves
// both unset and reports it. Nothing is loaded here, because ChangeScene just notes the request
// and ApplyPendingChange acts on it.
TEST_P(ChangeScenePaths, RequestBecomesAScenesFolderPathOrIsRefused)
{
    const PathCase c = GetParam();
    ::testing::internal::CaptureStderr();
    mScene->ChangeScene(c.request);
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (c.stored)
    {
        EXPECT_TRUE(mScene->mbChangeScene);
        EXPECT_EQ(mScene->mNextScenePath, c.stored);
        EXPECT_TRUE(err.empty()) << err;
    }
    else
    {
        EXPECT_FALSE(mScene->mbChangeScene);
        EXPECT_TRUE(mScene->mNextScenePath.empty());
        EXPECT_NE(err.find("refused"), std::string::npos);
    }
}

// A bare name gets the folder in front and the extension behind: "MainMenu" becomes
// "data/Scenes/MainMenu.json", while "MainMenu.json" needs the folder alone. A path that already
// starts with the folder is left as it is, so "data\\Scenes\\Odd" gains no extension. Separators
// inside a name are kept too, giving "data/Scenes/Sub\\Scene.json". Refusals cover "." and ".."
// steps, empty steps, a trailing separator, drive letters, absolute paths and an empty request.
INSTANTIATE_TEST_SUITE_P(
    Requests, ChangeScenePaths,
    ::testing::Values(
        PathCase{"MainMenu", "data/Scenes/MainMenu.json"}, PathCase{"MainMenu.json", "data/Scenes/MainMenu.json"},
        PathCase{"data\\Scenes\\MainMenu.json", "data\\Scenes\\MainMenu.json"},
        PathCase{"data\\Scenes\\Odd", "data\\Scenes\\Odd"}, PathCase{"FixedLobby", "data/Scenes/FixedLobby.json"},
        // The scenes folder with either separator, subfolders included, is kept as written.
        PathCase{"data/Scenes/IntroScene.json", "data/Scenes/IntroScene.json"},
        PathCase{"data\\Scenes\\Fights\\Arena.json", "data\\Scenes\\Fights\\Arena.json"},
        PathCase{"data/Scenes/Fights/Night/Arena.json", "data/Scenes/Fights/Night/Arena.json"},
        PathCase{"Sub\\Scene", "data/Scenes/Sub\\Scene.json"},
        // Whatever climbs out of the folder, or names none of its files, is refused.
        PathCase{"..\\..\\etc\\passwd", nullptr}, PathCase{"data\\Scenes\\..\\..\\secret.json", nullptr},
        PathCase{"data/Scenes/Fights/../../secret.json", nullptr}, PathCase{"data/Scenes/./Main.json", nullptr},
        PathCase{"data/Scenes//Main.json", nullptr}, PathCase{"data/Scenes/Fights/", nullptr},
        PathCase{"data/Scenes/C:/Main.json", nullptr}, PathCase{"C:\\data\\Scenes\\Main.json", nullptr},
        PathCase{"/tmp/x", nullptr}, PathCase{"", nullptr},
        // Holding the folder's name further in is still a path below the folder.
        PathCase{"x/data\\Scenes\\Main.json", "data/Scenes/x/data\\Scenes\\Main.json"}));

TEST_F(SceneTest, ASceneInASubfolderOfTheScenesFolderIsLoadedOnChange)
{
    WriteJson("data/Scenes/Fights/Arena.json",
              json{{"name", "Arena"}, {"spaces", {Object("Main", "", {}, {Object("Ring", "", {Journal("ring")})})}}});
    mScene->ChangeScene("data/Scenes/Fights/Arena.json");
    ASSERT_TRUE(mScene->ApplyPendingChange());
    EXPECT_EQ(mScene->mName, "Arena");
    // ApplyPendingChange runs the late start itself, unlike LoadScene, which leaves it to its
    // caller.
    EXPECT_EQ(CountLog("ring.LateInitialize"), 1);
}

TEST_F(SceneTest, ChangeWaitsForTheNextFrameAndTheSecondRequestWins)
{
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Fixture.json"));
    // Does the frame loop's part after a direct load, so that the running scene is fully started
    // before the change is asked for.
    mScene->LateInitializeSpaces();
    mScene->ChangeScene("Fixture");
    // There is room for one pending path, so this request replaces "Fixture" before anything has
    // acted on it.
    mScene->ChangeScene("Other");
    // Nothing happens until the frame loop takes the request.
    EXPECT_EQ(mScene->mName, "Fixture");
    EXPECT_EQ(CountLog("player.Shutdown"), 0);

    EXPECT_TRUE(mScene->ApplyPendingChange());
    // The flag is dropped once the request is taken; otherwise the second call below would load
    // the scene again.
    EXPECT_FALSE(mScene->mbChangeScene);
    EXPECT_EQ(mScene->mName, "Other");
    EXPECT_EQ(CountLog("player.Shutdown"), 1);
    EXPECT_EQ(CountLog("lone.LateInitialize"), 1);
    // A second frame has nothing to do.
    EXPECT_FALSE(mScene->ApplyPendingChange());
    EXPECT_EQ(CountLog("lone.LateInitialize"), 1);
}

TEST_F(SceneTest, ChangeToAMissingSceneKeepsTheCurrentOneWithoutStartingItAgain)
{
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Fixture.json"));
    mScene->LateInitializeSpaces();
    Space* before = mScene->mSpaces[0];
    mScene->ChangeScene("Missing");
    EXPECT_FALSE(mScene->ApplyPendingChange());
    // A failed request is used up as well, so the missing file isn't tried again on each frame.
    EXPECT_FALSE(mScene->mbChangeScene);
    // The same pointer shows that the old space was kept, not torn down and rebuilt from its
    // document.
    EXPECT_EQ(mScene->mSpaces[0], before);
    EXPECT_EQ(mScene->mName, "Fixture");
    // The one entry comes from the explicit late start above. A count of two would mean the failed
    // change had started the kept objects a second time.
    EXPECT_EQ(CountLog("player.LateInitialize"), 1);
    EXPECT_EQ(CountLog("player.Shutdown"), 0);
}

// One broken scene file: a label for the test's name, the raw text, and a piece of the message it
// should produce.
struct BadFileCase
{
    const char* label;
    const char* text;
    const char* reported; // expected in the report
};

class BadSceneFiles : public SceneTest, public ::testing::WithParamInterface<BadFileCase>
{
};

// Records pointers and a handler count before the change and compares them afterwards. A bad file
// must therefore fail before the running scene is touched, and the objects built from it must take
// nothing of the running scene along when they are deleted.
TEST_P(BadSceneFiles, AreReportedWithTheKeyAndLeaveTheRunningSceneAsItWas)
{
    const BadFileCase c = GetParam();
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Fixture.json"));
    Space* main = mScene->mSpaces[0];
    GameObject* camera = mScene->mCamera;
    const size_t handlersBefore = GetInstance<EventSystem>()->HandlerCount(FindObject("Player", main), "SFXEvent");
    // Written as raw text, because some of the cases aren't valid JSON and couldn't be built as a
    // document first.
    WriteFile("data/Scenes/Bad.json", c.text);

    mScene->ChangeScene("Bad");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(mScene->ApplyPendingChange());
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(err.find("data/Scenes/Bad.json"), std::string::npos) << err;
    EXPECT_NE(err.find(c.reported), std::string::npos) << err;
    EXPECT_FALSE(mScene->mbChangeScene);
    ASSERT_EQ(mScene->mSpaces.size(), 2u);
    EXPECT_EQ(mScene->mSpaces[0], main);
    EXPECT_EQ(mScene->mCurrentSpace, main);
    EXPECT_EQ(mScene->mCamera, camera);
    EXPECT_EQ(mScene->mName, "Fixture");
    EXPECT_EQ(LabelIn(main, "Weapon"), "weapon");
    EXPECT_EQ(CountLog("player.Shutdown"), 0);
    EXPECT_EQ(GetInstance<EventSystem>()->HandlerCount(FindObject("Player", main), "SFXEvent"), handlersBefore);
    // Objects read from the bad file before the error were made and deleted, never started.
    EXPECT_EQ(CountLog("bad.OnCreate"), 0);
}

// The report spells out the way to the faulty value, with indexes and names:
// spaces[1]("Second").children[0]("Box").components[0](TransformComp)."Position". A step shows no
// name when the name itself is the fault, as in children[0]."name". A key missing from a strict
// component is reported on the component, with the JSON library's "key 'On' not found". The
// TransformComp case puts a sound "bad" journal in the first space, so an object has already been
// read when the error comes.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneFiles,
    ::testing::Values(
        BadFileCase{"truncated", R"({"name": "Bad", "spaces": [ {"name": "Main", "children": [)",
                    "not a JSON document"},
        BadFileCase{"empty", "", "not a JSON document"},
        BadFileCase{"not an object", R"([1, 2, 3])", "the document is not an object"},
        BadFileCase{"spaces not an array", R"({"spaces": "Main"})",
                    "key \"spaces\": type must be array, but is string"},
        BadFileCase{"name a number", R"({"name": 5, "spaces": null})",
                    "key \"name\": type must be string, but is number"},
        BadFileCase{"object name a number", R"({"spaces": [{"name": "Main", "children": [{"name": 12}]}]})",
                    "spaces[0](\"Main\").children[0].\"name\": type must be string, but is number"},
        BadFileCase{
            "component key of the wrong type",
            R"({"spaces": [{"name": "Main", "children": [{"name": "Ok", "components": [{"_type": "JournalComp", "Label": "bad"}]}]},
                                   {"name": "Second", "children": [{"name": "Box", "components": [{"_type": "TransformComp", "Position": "far"}]}]}]})",
            "spaces[1](\"Second\").children[0](\"Box\").components[0](TransformComp).\"Position\": type must be array, "
            "but is string"},
        BadFileCase{
            "strict component after a sound one",
            R"({"spaces": [{"name": "Main", "children": [
                {"name": "Camera", "components": [{"_type": "StrictComp", "Count": 1, "On": true, "Word": "w"}]},
                {"name": "Box", "components": [{"_type": "StrictComp", "Count": 2, "On": "yes", "Word": "w"}]}]}]})",
            "spaces[0](\"Main\").children[1](\"Box\").components[0](StrictComp).\"On\": type must be boolean, but is "
            "string"},
        BadFileCase{"strict component missing a key",
                    R"({"spaces": [{"name": "Main", "children": [
                {"name": "Box", "components": [{"_type": "StrictComp", "Count": 2, "Word": "w"}]}]}]})",
                    "spaces[0](\"Main\").children[0](\"Box\").components[0](StrictComp): key 'On' not found"},
        BadFileCase{"children not an array", R"({"spaces": [{"name": "Main", "children": {"a": 1}}]})",
                    "spaces[0](\"Main\").\"children\""}),
    [](const ::testing::TestParamInfo<BadFileCase>& info)
    {
        // Parameter names in GoogleTest may hold only letters, digits and underscores, so "not an
        // object" becomes "not_an_object". Labels must still differ after this, since duplicate
        // names are rejected.
        std::string name = info.param.label;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// A null list of spaces is valid input, not an error. The scene still ends up with a current
// space, so code that adds objects has somewhere to put them.
TEST_F(SceneTest, SpacesNullGivesAnEmptySceneWithAMainSpaceToWorkIn)
{
    WriteFile("data/Scenes/Empty.json", R"({"name": "Empty", "spaces": null})");
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Empty.json"));
    ASSERT_EQ(mScene->mSpaces.size(), 1u);
    EXPECT_EQ(mScene->mSpaces[0]->mName, "Main");
    EXPECT_EQ(mScene->mCurrentSpace, mScene->mSpaces[0]);
    EXPECT_EQ(mScene->mCamera, nullptr);
}

// A file without "spaces" ends the old scene when it is loaded. That differs from calling FromJson
// with such a document, which leaves the existing spaces in place, as a later test shows.
TEST_F(SceneTest, AFileWithoutSpacesReplacesTheSceneWithOneWithoutSpaces)
{
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Fixture.json"));
    WriteFile("data/Scenes/Bare.json", R"({"name": "Bare"})");
    mScene->ChangeScene("Bare");
    ASSERT_TRUE(mScene->ApplyPendingChange());
    EXPECT_EQ(CountLog("player.Shutdown"), 1);
    EXPECT_EQ(mScene->mName, "Bare");
    // The same as an empty list: only the working space every scene gets.
    ASSERT_EQ(mScene->mSpaces.size(), 1u);
    EXPECT_EQ(mScene->mSpaces[0]->mName, "Main");
    EXPECT_TRUE(mScene->mSpaces[0]->mChildren.empty());
    EXPECT_EQ(mScene->mCurrentSpace, mScene->mSpaces[0]);
    EXPECT_EQ(mScene->mCamera, nullptr);
    // The document kept for a restart is the file as it was read.
    EXPECT_FALSE(mScene->mSceneJson->contains("spaces"));
}

// Both blocks fall back to the name "dflt". They must still become two spaces: were the second
// block matched to the first by name, there would be one space, and object "a" could be started
// twice.
TEST_F(SceneTest, SpaceBlocksWithoutNameGetASpaceEachAndStartOnce)
{
    WriteJson("data/Scenes/Unnamed.json", json{{"spaces",
                                                {{{"children", {Object("A", "", {Journal("a")})}}},
                                                 {{"children", {Object("B", "", {Journal("b")})}}}}}});
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Unnamed.json"));
    ASSERT_EQ(mScene->mSpaces.size(), 2u);
    EXPECT_EQ(mScene->mSpaces[0]->mName, "dflt");
    EXPECT_EQ(mScene->mSpaces[1]->mName, "dflt");
    EXPECT_EQ(CountLog("a.Initialize"), 1);
    EXPECT_EQ(CountLog("b.Initialize"), 1);
}

// The nested camera comes first in the file but sits under Holder, so it is passed over. The
// second file has cameras only in places that don't count, and the result must be null rather than
// a camera left from the previous scene.
TEST_F(SceneTest, TheSceneCameraIsTheFirstTopLevelCameraOfTheFirstSpace)
{
    WriteJson("data/Scenes/Cameras.json",
              json{{"spaces",
                    {Object("Main", "", {},
                            {Object("Holder", "", {}, {Object("Camera", "", {Journal("nested")})}),
                             Object("Camera", "", {Journal("first")}), Object("Camera", "", {Journal("second")})}),
                     Object("Other", "", {}, {Object("Camera", "", {Journal("otherspace")})})}}});
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Cameras.json"));
    ASSERT_NE(mScene->mCamera, nullptr);
    EXPECT_EQ(mScene->mCamera->GetComp<JournalComp>()->mLabel, "first");

    WriteJson("data/Scenes/NoCamera.json",
              json{{"spaces",
                    {Object("Main", "", {}, {Object("Holder", "", {}, {Object("Camera", "", {})})}),
                     Object("Other", "", {}, {Object("Camera", "", {})})}}});
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/NoCamera.json"));
    EXPECT_EQ(mScene->mCamera, nullptr);
}

TEST_F(SceneTest, ClearSceneEndsEveryObjectRunsTheHooksAndLeavesNoSubscription)
{
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Fixture.json"));
    GameObject* player = FindObject("Player", mScene->mSpaces[0]);
    // Confirms that the player's subscription exists before the clear.
    ASSERT_EQ(GetInstance<EventSystem>()->HandlerCount(player, "SFXEvent"), 1u);
    struct Outsider
    {
        bool On(IEvent*) { return false; }
    } outsider;
    // The outsider belongs to no object, so no component's shutdown would remove its handler. The
    // zero count at the end shows that the clear drops such subscriptions as well.
    GetInstance<EventSystem>()->Subscribe<Outsider, IEvent>(nullptr, &outsider, &Outsider::On);
    std::vector<std::string> hookRuns;
    Scene::SetClearHook("test",
                        [&]
                        {
                            // The objects are gone when the hooks run.
                            hookRuns.push_back(mScene->mSpaces.empty() && !mScene->mCurrentSpace ? "after" : "before");
                        });

    CollisionSystem* collision = GetInstance<CollisionSystem>();
    Collider standalone; // filed, but not part of any object: only the clear can take it out
    Collider* collider = &standalone;
    collision->AddCollider(collider, "Main");
    Graphics* graphics = GetInstance<Graphics>();
    // A null entry is enough, because the check is just that the list is empty afterwards.
    graphics->mCameras.push_back(nullptr);
    // Indexing by the space creates an entry with nothing in it, which already makes the container
    // non-empty.
    graphics->mOpaqueRenderables[mScene->mSpaces[0]];
    graphics->mTranslucentRenderables[mScene->mSpaces[1]];
    mScene->ClearScene();
    EXPECT_EQ(hookRuns, std::vector<std::string>{"after"});
    EXPECT_FALSE(collision->IsFiled(collider));
    EXPECT_TRUE(graphics->mCameras.empty());
    EXPECT_TRUE(graphics->mOpaqueRenderables.empty());
    EXPECT_TRUE(graphics->mTranslucentRenderables.empty());
    EXPECT_TRUE(mScene->mSpaces.empty());
    EXPECT_EQ(mScene->mCamera, nullptr);
    // Each ending step must be logged exactly once; two entries would mean an object was ended
    // twice.
    EXPECT_EQ(CountLog("weapon.OnDestroy"), 1);
    EXPECT_EQ(CountLog("weapon.Shutdown"), 1);
    EXPECT_EQ(CountLog("weapon.delete"), 1);
    EXPECT_EQ(GetInstance<EventSystem>()->HandlerCount(nullptr, "IEvent"), 0u);
}

// Fixes the order of a clear: release hooks, then the end of the objects, then clear hooks. Each
// run is logged with whether spaces still existed at that moment.
TEST_F(SceneTest, ReleaseHooksRunWhileTheObjectsStandAndClearHooksOnceTheyAreGone)
{
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Fixture.json"));
    std::vector<std::string> runs;
    auto record = [&](const char* hook)
    { runs.push_back(std::string(hook) + (mScene->mSpaces.empty() ? " after" : " before")); };
    // These hooks are filed under a key of their own, which TearDown doesn't reset. The test
    // removes them itself, as they capture its locals.
    Scene::SetReleaseHook("order test", [&] { record("release"); });
    Scene::SetClearHook("order test", [&] { record("clear"); });
    mScene->ClearScene();
    EXPECT_EQ(runs, (std::vector<std::string>{"release before", "clear after"}));
    // The objects still ended normally, their components leaving lists already let go of.
    EXPECT_EQ(CountLog("weapon.Shutdown"), 1);
    EXPECT_EQ(CountLog("weapon.delete"), 1);

    // The spaces destroyed alone (the editor's new scene): the systems let go of their lists first there too.
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Fixture.json"));
    // Drops whatever the clear and the reload recorded, so the list below holds the runs of
    // DestroySpaces alone.
    runs.clear();
    mScene->DestroySpaces();
    Scene::SetReleaseHook("order test", nullptr);
    Scene::SetClearHook("order test", nullptr);
    // DestroySpaces runs the release hooks but not the clear hooks; those belong to ClearScene.
    EXPECT_EQ(runs, (std::vector<std::string>{"release before"}));
    // The log runs on through the whole test: one deletion from ClearScene and one from
    // DestroySpaces.
    EXPECT_EQ(CountLog("weapon.delete"), 2);
}

// Counts the window-size announcements it hears from the moment its object starts.
class SizeListener : public IComp
{
    KRO_RTTI(SizeListener, IComp)
  public:
    // Subscribing in OnCreate is early enough to hear the announcement, since LoadScene runs
    // OnCreate itself. A subscription made at the late start would miss it.
    void OnCreate() override { GetInstance<EventSystem>()->Subscribe(nullptr, this, &SizeListener::OnSize); }
    bool OnSize(WindowEvent* event)
    {
        ++sHeard;
        sLastFlag = event->mbFlag;
        return false;
    }
    // Static, so the test can read the results without looking up the component that the factory
    // made. The count carries over between loads and has to be reset before use.
    static inline int sHeard = 0;
    // Starts as true, so a false value afterwards must have come from an event.
    static inline bool sLastFlag = true;
};

TEST_F(SceneTest, ALoadAnnouncesTheWindowSizeToTheNewSceneOnce)
{
    GetInstance<Factory>()->Register<SizeListener>();
    WriteJson("data/Scenes/Listening.json",
              json{{"spaces", {Object("Main", "", {}, {Object("Ear", "", {json{{"_type", "SizeListener"}}})})}}});
    SizeListener::sHeard = 0;
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Listening.json"));
    EXPECT_EQ(SizeListener::sHeard, 1);
    EXPECT_FALSE(SizeListener::sLastFlag);
}

TEST_F(SceneTest, FromJsonWithoutSpacesOnlyTakesTheName)
{
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Fixture.json"));
    Space* main = mScene->mSpaces[0];
    mScene->FromJson(json{{"name", "Renamed"}});
    EXPECT_EQ(mScene->mName, "Renamed");
    EXPECT_EQ(mScene->mSpaces[0], main);
}

TEST_F(SceneTest, EditorRestartReadsTheKeptDocumentAgain)
{
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Fixture.json"));
    // A copy, not a reference: the next call hands the scene its own kept document, and comparing
    // that with itself would prove nothing.
    const json kept = *mScene->mSceneJson;
    mScene->FromJson(*mScene->mSceneJson);
    EXPECT_EQ(*mScene->mSceneJson, kept);
    EXPECT_EQ(CountLog("player.Shutdown"), 1);
    // Once for the first load and once for the restart.
    EXPECT_EQ(CountLog("player.Initialize"), 2);
    EXPECT_EQ(mScene->mSpaces.size(), 2u);
}

TEST_F(SceneTest, LookupsFollowTheirDepthRules)
{
    ASSERT_TRUE(mScene->LoadScene("data/Scenes/Fixture.json"));
    Space* main = mScene->mSpaces[0];
    // By name at any depth, never the root itself.
    EXPECT_EQ(LabelIn(main, "Weapon"), "weapon");
    EXPECT_EQ(FindObject("Main", main), nullptr);
    EXPECT_EQ(FindObject("Nobody", main), nullptr);
    // By tag: children and grandchildren only.
    ASSERT_NE(FindByTag("Blade", main), nullptr);
    EXPECT_EQ(FindByTag("Blade", main)->mName, "Weapon");
    GameObject* weapon = FindObject("Weapon", main);
    // The weapon is a grandchild of the space, the deepest level a tag search reaches. The gem
    // goes one level below it, so its name is found but its tag is not.
    GameObject* gem = GetInstance<Factory>()->Create<GameObject>();
    gem->mName = "Gem";
    gem->mTag = "Shiny";
    weapon->AddChild(gem);
    EXPECT_EQ(FindByTag("Shiny", main), nullptr);
    EXPECT_EQ(FindObject("Gem", main), gem);
    // Names and tags are different keys.
    EXPECT_EQ(FindByTag("Weapon", main), nullptr);
    EXPECT_EQ(FindObject("Blade", main), nullptr);

    EXPECT_EQ(FindGameStateManagerObject(), FindObject("Manager", main));
    std::vector<GameObject*> cameras = mScene->FindAllByTag("");
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras[0]->mParent, mScene->mSpaces[1]);
    // The manager lookup depends on a space being named "Main", not on its place in the list: the
    // object is still there, but it is no longer found.
    main->mName = "NotMain";
    EXPECT_EQ(FindGameStateManagerObject(), nullptr);
}

// Both calls can be repeated without harm. A second EnsureMainSpace adds nothing, and a second
// GetOrCreateSpace returns the space made by the first, so the count ends at two: Main and Extra.
TEST_F(SceneTest, EnsureMainSpaceAndGetOrCreateSpace)
{
    mScene->EnsureMainSpace();
    ASSERT_EQ(mScene->mSpaces.size(), 1u);
    EXPECT_EQ(mScene->mSpaces[0]->mName, "Main");
    mScene->EnsureMainSpace();
    EXPECT_EQ(mScene->mSpaces.size(), 1u);
    Space* extra = mScene->GetOrCreateSpace("Extra");
    EXPECT_EQ(mScene->GetOrCreateSpace("Extra"), extra);
    EXPECT_EQ(mScene->FindSpace("Extra"), extra);
    EXPECT_EQ(mScene->mSpaces.size(), 2u);
    // A space is its own mSpace, so the field can be read the same way on a space as on the
    // objects inside it.
    EXPECT_EQ(extra->mSpace, extra);
}

} // namespace
