// The game state's parts that need no display: the camera defaults, the scene-start hook (editor camera,
// snapshot, size broadcast), the scene music rules on a silent, hand-driven audio system, the component
// registrations and the shutdown of the undo and redo actions.
#include "Engine/Audio/KROAudio.h"
#include "Engine/Audio/KROSound.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROComponentDefaults.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Editor/KROEditorAction.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Platform/Audio/KROAudioRuntime.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Resources/KROSoundImporter.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Support/EngineTest.h"
#include "Support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vector>

using namespace KRO;

namespace
{

// The component types of the engine itself, in the order the boot registers them.
constexpr const char* kRegistered[] = {
    "IComp",    "LogicComp",        "TransformComp",     "Renderable", "Camera",
    "Collider", "RigidBody",        "ParticleEmitter",   "AudioComp",  "TextRenderable",
    "LangText", "SkeletonAnimComp", "SkeletonRenderable"};

// No window is opened in these tests, so this size is written into the Window singleton by hand.
// The camera defaults and the size broadcast are checked against it.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

// Sets up an editor with its component defaults and types registered but without running Load, so
// that a test can call just the step it is about. The scene music tests build on the same fixture.
class EditorTest : public KROTest::TempFolderTest
{
  protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        mEngine.Begin();
        Window* window = GetInstance<Window>();
        window->mWidth = kWindowWidth;
        window->mHeight = kWindowHeight;
        mEditor = new Editor();
        mEditor->RegisterComponentDefaults();
        Editor::RegisterComponentTypes();
    }

    void TearDown() override
    {
        // Empty unless EnterEmptyFolder ran. The process leaves the scratch folder before the base
        // class tears down.
        if (!mOldCwd.empty())
            std::filesystem::current_path(mOldCwd);
        // The hook goes before the scene is cleared and the editor deleted, so no later clear can
        // call into an editor that no longer exists.
        Scene::SetClearHook("Editor", nullptr);
        GetInstance<Scene>()->ClearScene();
        delete mEditor;
        mEngine.End();
        TempFolderTest::TearDown();
    }

    // A scene named `name` with one current space "Main".
    Space* MakeScene(const std::string& name)
    {
        Scene* scene = GetInstance<Scene>();
        // Clearing first means a second call replaces the scene instead of adding another "Main"
        // beside the old one.
        scene->ClearScene();
        Space* space = GetInstance<Factory>()->Create<Space>();
        space->mName = "Main";
        scene->mSpaces.push_back(space);
        // The scene start puts its editor camera into the current space; without this it would
        // make none.
        scene->mCurrentSpace = space;
        // The name matters beyond display: OnSceneStart picks its music rule by it.
        scene->mName = name;
        return space;
    }

    // The boot reads data/ from the working folder: an empty test folder has none of it.
    void EnterEmptyFolder()
    {
        // Storing the old folder is also the signal for TearDown to go back to it.
        mOldCwd = std::filesystem::current_path();
        std::filesystem::current_path(mRoot);
    }

    KROTest::EngineReset mEngine;
    Editor* mEditor = nullptr;
    std::filesystem::path mOldCwd;
};

// Lists type names in the order the components sit on the object, so a comparison checks order and
// duplicates as well as presence.
std::vector<std::string> ComponentTypes(const GameObject* object)
{
    std::vector<std::string> types;
    for (const IComp* comp : object->mComponents)
        types.push_back(comp->GetType()->mName);
    return types;
}

} // namespace

TEST_F(EditorTest, CameraDefaultsGiveABareObjectATransformAndTheWindowView)
{
    GameObject object;
    Camera* camera = object.AddComp<Camera>();
    SetupCameraDefaults(camera);

    EXPECT_EQ(object.mName, "Camera");
    // The transform comes second because SetupCameraDefaults added it to an object that had only
    // the camera.
    EXPECT_EQ(ComponentTypes(&object), (std::vector<std::string>{"Camera", "TransformComp"}));
    const TransformComp* transform = object.GetComp<TransformComp>();
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->mLocal.position.x, 0.0f);
    EXPECT_EQ(transform->mLocal.position.y, 0.0f);
    EXPECT_EQ(transform->mLocal.position.z, 20.0f);
    EXPECT_EQ(transform->mLocal.scale.x, 1.0f);
    EXPECT_EQ(transform->mLocal.scale.y, 1.0f);
    EXPECT_EQ(camera->ViewRectangle.x, float(kWindowWidth));
    EXPECT_EQ(camera->ViewRectangle.y, float(kWindowHeight));
    // The viewport covers the whole window, from (0, 0) to (1280, 720).
    EXPECT_EQ(camera->Viewport.x, 0.0f);
    EXPECT_EQ(camera->Viewport.y, 0.0f);
    EXPECT_EQ(camera->Viewport.z, float(kWindowWidth));
    EXPECT_EQ(camera->Viewport.w, float(kWindowHeight));
    EXPECT_FALSE(camera->ClearViewport);
    EXPECT_EQ(camera->ViewportColor.x, 1.0f);
    EXPECT_EQ(camera->ViewportColor.y, 0.5f);
    EXPECT_EQ(camera->ViewportColor.z, 0.0f);
    EXPECT_EQ(camera->ViewportColor.w, 1.0f);
}

TEST_F(EditorTest, CameraDefaultsKeepATransformThatIsThere)
{
    GameObject object;
    TransformComp* transform = object.AddComp<TransformComp>();
    transform->mLocal.position = KRVec3(5.0f, 6.0f, 7.0f);
    Camera* camera = object.AddComp<Camera>();
    SetupCameraDefaults(camera);
    // Still two components, so no second transform was added, and the z of 7 below shows that the
    // default of 20 did not overwrite the existing one.
    EXPECT_EQ(ComponentTypes(&object), (std::vector<std::string>{"TransformComp", "Camera"}));
    EXPECT_EQ(transform->mLocal.position.z, 7.0f);
    // Through the defaults map, as the scene start uses it.
    ASSERT_EQ(mEditor->mComponentDefaults.count("Camera"), 1u);
    GameObject other;
    // The map holds a callable under the type's name, which takes the new component. The object's
    // new name is enough to show that the camera defaults ran.
    mEditor->mComponentDefaults["Camera"](other.AddComp<Camera>());
    EXPECT_EQ(other.mName, "Camera");
}

TEST_F(EditorTest, SceneStartMakesTheEditorCameraInTheCurrentSpace)
{
    Space* space = MakeScene("Stage");
    GameObject* existing = GetInstance<Factory>()->Create<GameObject>();
    // An ordinary object gives the snapshot something it must contain, next to the editor camera
    // it must not.
    existing->mName = "Prop";
    space->AddChild(existing);

    struct SizeListener : IBase
    {
        bool OnSize(WindowEvent* event)
        {
            // Each event is kept rather than just the last, so the comparison below also proves
            // that exactly one was sent.
            sizes.push_back({event->mWidth, event->mHeight, event->mbFlag ? 1.0f : 0.0f});
            return false;
        }
        std::vector<std::vector<float>> sizes;
    } listener;
    GetInstance<EventSystem>()->Subscribe(nullptr, &listener, &SizeListener::OnSize);

    mEditor->OnSceneStart();

    EXPECT_EQ(listener.sizes, (std::vector<std::vector<float>>{{float(kWindowWidth), float(kWindowHeight), 0.0f}}));
    EXPECT_EQ(mEditor->mSpaceCount, 1);
    ASSERT_EQ(space->mChildren.size(), 2u);
    // The new camera is appended, so it follows "Prop" in the child list.
    GameObject* editorCamera = space->mChildren.back();
    EXPECT_EQ(editorCamera->mName, "EditorCamera");
    EXPECT_EQ(mEditor->mEditorCamera, editorCamera);
    EXPECT_EQ(GetInstance<Graphics>()->mEditorCamera, editorCamera);
    EXPECT_EQ(editorCamera->mSpace, space);
    EXPECT_EQ(ComponentTypes(editorCamera), (std::vector<std::string>{"Camera", "TransformComp"}));
    EXPECT_EQ(editorCamera->GetComp<TransformComp>()->mLocal.position.z, 20.0f);
    auto* camera = editorCamera->GetComp<Camera>();
    // OnCreate ran (it found the transform) but not Initialize: the editor camera draws only the paused view.
    EXPECT_EQ(camera->mTransform, editorCamera->GetComp<TransformComp>());
    EXPECT_TRUE(GetInstance<Graphics>()->mCameras.empty());

    // The snapshot is the scene as saved, without the editor camera.
    json saved;
    // The editor camera is in the space at this moment, so its absence from the result shows that
    // saving itself leaves it out.
    GetInstance<Scene>()->ToJson(saved);
    EXPECT_EQ(*GetInstance<Scene>()->mSceneJson, saved);
    EXPECT_EQ(saved.dump().find("EditorCamera"), std::string::npos);
    EXPECT_NE(saved.dump().find("Prop"), std::string::npos);
    // The listener is a local object; its subscription must end before it goes out of scope.
    GetInstance<EventSystem>()->Unsubscribe(nullptr, &listener, &SizeListener::OnSize);
}

// Load is called here because it installs the clear hook, which the fixture does not do. The hook
// is what resets the pointers to the camera when the scene deletes its objects.
TEST_F(EditorTest, ClearingTheSceneForgetsTheEditorCamera)
{
    EnterEmptyFolder();
    mEditor->Load(); // no data here: the boot stops at the missing first scene, after setting its hook
    EXPECT_TRUE(mEditor->mbBootFailed);
    MakeScene("Stage");
    mEditor->OnSceneStart();
    ASSERT_NE(GetInstance<Graphics>()->mEditorCamera, nullptr);
    // With the camera selected too, three pointers refer to one object: the editor's, the
    // selection and the graphics system's. All must be null after the clear.
    mEditor->mSelected = mEditor->mEditorCamera;
    GetInstance<Scene>()->ClearScene();
    EXPECT_EQ(mEditor->mEditorCamera, nullptr);
    EXPECT_EQ(mEditor->mSelected, nullptr);
    EXPECT_EQ(GetInstance<Graphics>()->mEditorCamera, nullptr);
}

// With no current space there is nowhere to put the camera, so the scene start has to leave both
// camera pointers null instead of using a missing space.
TEST_F(EditorTest, ASceneWithoutSpacesGetsNoEditorCamera)
{
    GetInstance<Scene>()->ClearScene();
    GetInstance<Scene>()->mName = "Empty";
    mEditor->OnSceneStart();
    EXPECT_EQ(mEditor->mEditorCamera, nullptr);
    EXPECT_EQ(GetInstance<Graphics>()->mEditorCamera, nullptr);
    EXPECT_EQ(mEditor->mSpaceCount, 0);
}

TEST_F(EditorTest, AMissingFirstSceneStopsTheBootWithAMessage)
{
    EnterEmptyFolder();
    mEditor->Load();
    EXPECT_TRUE(mEditor->mbBootFailed);
    // A closed window is what ends the main loop, so a failed boot does not go on running without
    // a scene.
    EXPECT_FALSE(GetInstance<Window>()->mbOpen);
    EXPECT_EQ(mEditor->mEditorCamera, nullptr);
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    // The message has to name the file that could not be found, not just report a failure.
    EXPECT_NE(RecordedMessageBoxes()[0].mText.find("data/Scenes/IntroScene.json"), std::string::npos);
}

TEST_F(EditorTest, EveryRegisteredComponentTypeIsCreatableByName)
{
    Factory* factory = GetInstance<Factory>();
    for (const char* name : kRegistered)
    {
        IBase* object = factory->Create(name);
        // A fatal check, since the lines below use the object.
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->GetType()->mName, name);
        EXPECT_NE(dynamic_cast<IComp*>(object), nullptr) << name;
        // The factory hands the object over, and no game object has taken it, so the test deletes
        // it.
        delete object;
    }
    // The two computer opponents are only known once a fighter spawner has made one.
    EXPECT_EQ(factory->Create("CatAIComp"), nullptr);
    EXPECT_EQ(factory->Create("MafiaAIComp"), nullptr);
}

TEST_F(EditorTest, ComponentTypeNamesAreTheComponentsInByteOrder)
{
    const std::vector<std::string> names = Editor::CollectComponentTypeNames();
    // Strings compare by bytes here, so capitals sort before small letters whatever the locale.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const char* expected :
         {"IComp", "LogicComp", "TransformComp", "Renderable", "Camera", "Collider", "RigidBody", "AudioComp"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    // GameObject and Space are made through the factory as well, so the list cannot simply be
    // everything it creates.
    for (const char* notAComponent : {"GameObject", "Space", "Scene", "IBase", "Texture", "CatAIComp"})
        EXPECT_EQ(std::find(names.begin(), names.end(), notAComponent), names.end()) << notAComponent;
}

TEST_F(EditorTest, UnloadDeletesEveryUndoAndRedoActionAndClearsTheScene)
{
    // Counts deletions through a reference to a local of the test, so the actions must be gone
    // before the test returns.
    struct CountingAction : EditorAction
    {
        explicit CountingAction(int& deleted) : mDeleted(deleted) {}
        ~CountingAction() override { ++mDeleted; }
        void Undo() override {}
        void Redo() override {}
        int& mDeleted;
    };
    int deleted = 0;
    mEditor->mUndoActions = {new CountingAction(deleted), new CountingAction(deleted)};
    mEditor->mRedoActions = {new CountingAction(deleted)};
    MakeScene("Stage");
    mEditor->Unload();
    // Two undo actions and one redo action. An action deleted twice or left behind would give
    // another number.
    EXPECT_EQ(deleted, 3);
    EXPECT_TRUE(mEditor->mUndoActions.empty());
    EXPECT_TRUE(mEditor->mRedoActions.empty());
    EXPECT_TRUE(GetInstance<Scene>()->mSpaces.empty());
}

// ---- Scene music ---------------------------------------------------------------------------------------------

namespace
{

// A hand-driven audio system: nothing plays unless the test pulls frames, so what is heard is exact.
class SceneMusicTest : public EditorTest
{
  protected:
    void SetUp() override
    {
        // Runs first, because it begins the engine whose singletons are used below.
        EditorTest::SetUp();
        Audio* audio = GetInstance<Audio>();
        ASSERT_EQ(FMOD_System_Create(&audio->mSystem), FMOD_OK);
        ASSERT_EQ(audio->mSystem->InitManual(100), FMOD_OK);
        audio->SetMasterVolume(1.0f);
        // Group 0 is the music. Its volume is above zero, so silence in a test comes from the
        // channel and not from the mixer setting.
        audio->SetGroupVolume(0, 0.75f);
        ResourceManager* resources = GetInstance<ResourceManager>();
        resources->AddImporter(".wav", new SoundImporter());
        resources->AddImporter(".mp3", new SoundImporter());
        // The importers are in place before the folder is read, as files without one are not
        // registered. The path is relative to the working folder, which this fixture leaves
        // unchanged.
        resources->LoadFolder("data/Music/");
        // Mode 1 is outside story mode; tests that need the story music switch to 2.
        GetInstance<MainEngine>()->mSettings = json::object({{"GameMode", 1}});
    }

    // Read afresh on each call, because a scene start may replace the channel or set it to null.
    FMOD::Channel* Music() const { return GetInstance<MainEngine>()->mMusicChannel; }

    static bool Playing(FMOD::Channel* channel)
    {
        // The result code is ignored, so false is the answer if the call writes nothing. A paused
        // channel still counts as playing, which is why tests check the sound with Peak as well.
        bool playing = false;
        channel->isPlaying(&playing);
        return playing;
    }

    // The loudest sample of the next `seconds` of the mix.
    static float Peak(double seconds)
    {
        FMOD::System* system = GetInstance<Audio>()->mSystem;
        const int frames = static_cast<int>(seconds * system->GetSampleRate());
        // Two samples per frame, one for each side of a stereo mix.
        std::vector<float> buffer(2 * 4096);
        float peak = 0.0f;
        for (int done = 0; done < frames; done += 4096)
        {
            const int n = std::min(4096, frames - done);
            system->Render(buffer.data(), n);
            for (int i = 0; i < 2 * n; ++i)
                peak = std::max(peak, std::fabs(buffer[i]));
        }
        return peak;
    }

    // Goes through a whole scene change: the old scene is cleared, then the scene start applies
    // the music rule for the new name.
    void Enter(const std::string& sceneName)
    {
        MakeScene(sceneName);
        mEditor->OnSceneStart();
    }
};

} // namespace

TEST_F(SceneMusicTest, EnteringTheMainMenuTwiceKeepsOneMenuMusicLooping)
{
    Enter("MainMenu");
    FMOD::Channel* first = Music();
    ASSERT_NE(first, nullptr);
    EXPECT_GT(Peak(0.5), 0.0f);

    Enter("MainMenu");
    FMOD::Channel* second = Music();
    ASSERT_NE(second, nullptr);
    // Entering the same scene again starts a new channel instead of keeping the old one.
    EXPECT_NE(second, first);
    // The replaced channel is stopped, not left paused: channels never pile up scene after scene.
    EXPECT_FALSE(Playing(first));
    EXPECT_TRUE(Playing(second));
    // Looping for ever: still heard long after the loop's own length.
    Peak(40.0);
    EXPECT_GT(Peak(0.5), 0.0f);
    EXPECT_TRUE(Playing(second));
}

TEST_F(SceneMusicTest, TheLobbyPausesTheMusicOutsideStoryMode)
{
    Enter("MainMenu");
    FMOD::Channel* menu = Music();
    ASSERT_NE(menu, nullptr);

    Enter("FixedLobby");
    // The same channel is kept, so the pause does not cost the music its place.
    EXPECT_EQ(Music(), menu);
    EXPECT_TRUE(Playing(menu)); // paused, not ended
    EXPECT_EQ(Peak(0.5), 0.0f);
}

TEST_F(SceneMusicTest, TheLobbyPlaysTheStoryMusicInStoryMode)
{
    Enter("MainMenu");
    FMOD::Channel* menu = Music();
    // Changed after the menu music has started: the mode is read when the next scene starts.
    GetInstance<MainEngine>()->mSettings["GameMode"] = 2;

    for (const char* lobby : {"FixedLobby", "CorruptedLobby"})
    {
        // In the first pass this is the menu music, in the second the story music of "FixedLobby",
        // so going from one lobby to the other also replaces the channel.
        FMOD::Channel* before = Music();
        Enter(lobby);
        FMOD::Channel* story = Music();
        ASSERT_NE(story, nullptr) << lobby;
        EXPECT_NE(story, before) << lobby;
        EXPECT_FALSE(Playing(before)) << lobby;
        EXPECT_TRUE(Playing(story)) << lobby;
        EXPECT_GT(Peak(0.5), 0.0f) << lobby;
    }
    EXPECT_FALSE(Playing(menu));
}

TEST_F(SceneMusicTest, OtherScenesLeaveTheMusicAsItIs)
{
    Enter("MainMenu");
    FMOD::Channel* menu = Music();
    // The name "mainmenu" differs from the menu scene only in case, so this also shows that names
    // are matched exactly.
    for (const char* name : {"IntroScene", "BGYokai", "mainmenu", "Credits"})
    {
        Enter(name);
        EXPECT_EQ(Music(), menu) << name;
        EXPECT_TRUE(Playing(menu)) << name;
    }
    EXPECT_GT(Peak(0.5), 0.0f);
}

TEST_F(SceneMusicTest, MusicThatGivesNoSoundLeavesNoChannel)
{
    Enter("MainMenu");
    FMOD::Channel* menu = Music();
    // The story music file was never registered here.
    auto& sounds = GetInstance<ResourceManager>()->mResources["Sound"];
    // Removed only after the menu music is running, so there is an old channel to replace but no
    // sound to replace it with.
    sounds.erase("Story_Music.wav");
    GetInstance<MainEngine>()->mSettings["GameMode"] = 2;
    Enter("FixedLobby");
    // The old music is stopped even though nothing follows it, and the engine's pointer becomes
    // null instead of keeping the stopped channel.
    EXPECT_EQ(Music(), nullptr);
    EXPECT_FALSE(Playing(menu));
    EXPECT_EQ(Peak(0.5), 0.0f);
}
