// The boot of the game state with the real engine on a small data tree of its own, under X: what each step
// finds done when it runs (so the steps come in their order), what the boot leaves behind, and the first
// frames drawing the first scene.
#include "BootTestSupport.h"

#include "Engine/Audio/KROAudio.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Support/NoPads.h"
#include "Support/WavFile.h"

#include <GL/glew.h>
#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <fstream>

using namespace KRO;

namespace
{

using KROTest::NoPads;

// What the steps of the boot found when they ran.
struct BootLog
{
    std::vector<std::string> mScanned;   // directory of every registered file, in registration order
    bool mSeenFirstFile = false;         // at the first registration:
    float mMasterAtScan = -1.0f;         //   the master volume,
    float mMusicAtScan = -1.0f;          //   the music group's volume,
    float mEffectsAtScan = -1.0f;        //   the effects group's volume,
    bool mComponentsKnownAtScan = false; //   whether every component type was creatable by name,
    bool mDefaultsKnownAtScan = false;   //   whether the camera defaults were in place
    bool mSceneLoaded = false;           // when the first scene was read:
    bool mTexturesLoadedAtScene = false; //   every registered texture had its image on the way,
    bool mFullScreenAtScene = true;      //   the window was still framed,
    bool mEditorCameraAtScene = true;    //   there was no editor camera yet
    size_t mChildrenAfterLoad = 0;       // objects of the current space right after Load (before late start)
    std::vector<uint8_t> mCorner;        // a pixel of the first frame, read before the swap
    int mFrames = 0;
    bool mTexturesPendingAtSecondFrame = true; // a texture wrapper was still empty when the second frame was shown
    bool mReleasedWithWindowOpen = false;      // the resources were released while the window (its GL context) lived
};

BootLog* gLog = nullptr;

// Records the scan as it goes.
struct ScanListener : IBase
{
    explicit ScanListener(Editor* editor) : mEditor(editor) {}
    bool OnFile(ResourceLoadingEvent* event)
    {
        gLog->mScanned.push_back(event->mDirectory);
        if (gLog->mSeenFirstFile)
            return false;
        gLog->mSeenFirstFile = true;
        Audio* audio = GetInstance<Audio>();
        gLog->mMasterAtScan = audio->mMasterVolume;
        gLog->mMusicAtScan = audio->GetGroupVolume(0);
        gLog->mEffectsAtScan = audio->GetGroupVolume(1);
        bool known = true;
        for (const char* name : {"IComp", "Camera", "Collider", "RigidBody", "AudioComp", "SkeletonAnimComp"})
        {
            IBase* made = GetInstance<Factory>()->Create(name);
            known = known && made;
            delete made;
        }
        gLog->mComponentsKnownAtScan = known;
        gLog->mDefaultsKnownAtScan = mEditor->mComponentDefaults.count("Camera") == 1;
        return false;
    }
    Editor* mEditor;
};

// The game state as main makes it, watched from outside.
class WatchedEditor : public Editor
{
  public:
    void Load() override
    {
        ScanListener listener(this);
        GetInstance<EventSystem>()->Subscribe(nullptr, &listener, &ScanListener::OnFile);
        Scene::SetLoadedHook("boot-test",
                             []
                             {
                                 gLog->mSceneLoaded = true;
                                 // Held, or still decoding in the background: then whoever asks for it
                                 // has it completed first.
                                 ResourceManager* resources = GetInstance<ResourceManager>();
                                 bool loaded = true;
                                 for (const auto& entry : resources->mResources["Texture"])
                                     loaded = loaded && (entry.second->GetRawResource() ||
                                                         resources->IsPending(entry.second.get()));
                                 gLog->mTexturesLoadedAtScene = loaded;
                                 gLog->mFullScreenAtScene = GetInstance<Window>()->mbFullscreen;
                                 gLog->mEditorCameraAtScene = GetInstance<Graphics>()->mEditorCamera != nullptr;
                             });
        Editor::Load();
        Scene::SetLoadedHook("boot-test", nullptr);
        // The scene load emptied the event table, and with it the listener's subscription.
        GetInstance<EventSystem>()->Unsubscribe(nullptr, &listener, &ScanListener::OnFile);

        if (Space* space = GetInstance<Scene>()->mCurrentSpace)
            gLog->mChildrenAfterLoad = space->mChildren.size();
        Check();
    }

    // Everything the boot leaves behind, checked while the state still exists.
    void Check()
    {
        EXPECT_FALSE(mbBootFailed);
        EXPECT_EQ(mScene, GetInstance<Scene>());
        EXPECT_TRUE(GetInstance<Window>()->mbFullscreen);
        EXPECT_TRUE(GetInstance<Scene>()->mbFullscreen);
        EXPECT_EQ(mSaveName, "Default");
        EXPECT_EQ(mMasterVolume, 0.5f);
        EXPECT_EQ(mSfxVolume, 0.5f);
        EXPECT_EQ(mMusicVolume, 0.5f);
        EXPECT_FALSE(mbMusicPaused);
        EXPECT_FALSE(mbSfxPaused);
        EXPECT_EQ(mSelected, nullptr);
        // The audio volumes of step 2 stay as the boot set them.
        EXPECT_EQ(GetInstance<Audio>()->mMasterVolume, 1.0f);
        EXPECT_EQ(GetInstance<Audio>()->GetGroupVolume(0), 0.75f);
        EXPECT_EQ(GetInstance<Audio>()->GetGroupVolume(1), 1.0f);

        ResourceManager* resources = GetInstance<ResourceManager>();
        for (TResource<Texture>* picture : {mPlayPicture, mPausePicture, mStopPicture})
        {
            ASSERT_NE(picture, nullptr);
            EXPECT_NE(picture->GetRawResource(), nullptr) << picture->mName;
        }
        EXPECT_EQ(mPlayPicture, resources->FindResource("Texture", "Play.png"));

        ASSERT_NE(mEditorCamera, nullptr);
        EXPECT_EQ(mEditorCamera->mName, "EditorCamera");
        EXPECT_EQ(mEditorCamera->mParent, GetInstance<Scene>()->mCurrentSpace);
        EXPECT_EQ(GetInstance<Graphics>()->mEditorCamera, mEditorCamera);

        EXPECT_TRUE(std::is_sorted(mComponentTypeNames.begin(), mComponentTypeNames.end()));
        EXPECT_NE(std::find(mComponentTypeNames.begin(), mComponentTypeNames.end(), "IComp"),
                  mComponentTypeNames.end());
        EXPECT_EQ(std::find(mComponentTypeNames.begin(), mComponentTypeNames.end(), "CatAIComp"),
                  mComponentTypeNames.end());
    }
};

// Ends the run after two passes and keeps a pixel of the first frame, read before the buffers are swapped.
class BootEngine : public MainEngine
{
  protected:
    void Present() override
    {
        ++gLog->mFrames;
        if (gLog->mFrames == 2)
        {
            // The pictures still decoding at the first frame were all put in after it.
            bool pending = false;
            for (const auto& entry : GetInstance<ResourceManager>()->mResources["Texture"])
                pending = pending || GetInstance<ResourceManager>()->IsPending(entry.second.get()) ||
                          !entry.second->GetRawResource();
            gLog->mTexturesPendingAtSecondFrame = pending;
        }
        if (gLog->mFrames == 1)
        {
            gLog->mCorner.assign(4, 0);
            glReadBuffer(GL_BACK);
            glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, gLog->mCorner.data());
        }
        MainEngine::Present();
        if (gLog->mFrames == 2)
            GetInstance<Window>()->mbOpen = false;
    }
    // Noted and put off: the test reads the registered resources after the run, then releases them itself.
    void ReleaseResources() override { gLog->mReleasedWithWindowOpen = FindInstance<Window>() != nullptr; }
};

// A 16-bit mono PCM WAV of `frames` samples of silence.
void WriteWav(const std::string& path, int frames)
{
    KROTest::WriteWavFile(path, 22050, 1, std::vector<int16_t>(frames, 0));
}

constexpr const char* kIntroScene = R"({
    "name": "IntroScene",
    "spaces": [{
        "name": "Main", "tag": "", "uid": 4294967295, "locked": false, "components": null,
        "children": [{
            "name": "Camera", "tag": "", "uid": 4294967295, "locked": false, "children": null,
            "components": [
                {"_type": "TransformComp", "Position": [0.0, 0.0, 20.0], "Rotation": 0.0, "Scale": [1.0, 1.0]},
                {"_type": "Camera", "ClearViewport": true, "DrawOrder": 0, "ViewRectangle": [1920.0, 1080.0],
                 "Viewport": [0.0, 0.0, 1920.0, 1080.0], "ViewportColor": [0.2, 0.4, 0.6, 1.0]}
            ]
        }]
    }]
})";

class BootOrderTest : public KROTest::BootFolderTest
{
  protected:
    void SetUp() override
    {
        BootFolderTest::SetUp();
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SetPadSource(&mNoPads);
        gLog = &mLog;

        // The engine's own shaders and one language table, as the systems' start-up reads them.
        std::filesystem::create_directories(Path("data"));
        for (const char* folder : {"Shaders", "Languages"})
            std::filesystem::copy(mOldCwd / "data" / folder, Path(std::string("data/") + folder));
        WritePng("data/Images/Default.png", 2, 2);
        for (const char* picture : {"Play.png", "Pause.png", "Stop.png"})
            WritePng(std::string("data/Images/") + picture, 4, 2);
        WritePng("data/Images/shared.png", 3, 3, 1);
        WritePng("data/Images/Cat_BG/shared.png", 6, 6, 2); // a later folder: its file gives the path
        WritePng("data/Atlas/main_menu/page.jpg", 2, 2);
        WritePng("data/Unscanned/hidden.png", 2, 2);
        WriteWav(Path("data/SFX/click.wav"), 64);
        WriteFile(Path("data/Archetypes/Thing.arch"), R"({"name": "Thing"})");
        WriteFile(Path("data/Images/notes.txt"), "not a resource");
        WriteFile(Path("data/Scenes/IntroScene.json"), kIntroScene);
    }

    void TearDown() override
    {
        gLog = nullptr;
        Scene::SetLoadedHook("boot-test", nullptr);
        mEngine.End(); // the singletons go before the platform does
        ShutdownPlatform();
        SetPadSource(nullptr);
        BootFolderTest::TearDown();
    }

    NoPads mNoPads;
    BootLog mLog;
};

} // namespace

TEST_F(BootOrderTest, TheGameBootsInOrderIntoItsFirstSceneAndDrawsIt)
{
    auto* engine = new BootEngine();
    SingletonRegistry()[MainEngine::GetStaticType()] = engine;
    engine->mSettings = json::object({{"Vsync", false}, {"Language", 0}, {"GameMode", 1}});
    ASSERT_TRUE(engine->Initialize()) << (RecordedMessageBoxes().empty() ? "" : RecordedMessageBoxes()[0].mText);

    engine->Run(new WatchedEditor()); // deletes the state
    ASSERT_GT(mLog.mFrames, 0);
    EXPECT_TRUE(RecordedMessageBoxes().empty());

    // Steps 2 to 4 came before the scan.
    ASSERT_TRUE(mLog.mSeenFirstFile);
    EXPECT_EQ(mLog.mMasterAtScan, 1.0f);
    EXPECT_EQ(mLog.mMusicAtScan, 0.75f);
    EXPECT_EQ(mLog.mEffectsAtScan, 1.0f);
    EXPECT_TRUE(mLog.mDefaultsKnownAtScan);
    EXPECT_TRUE(mLog.mComponentsKnownAtScan);

    // Step 5: the folders in the boot's order, each file registered once, files without an importer and
    // folders off the list never.
    std::vector<std::string> folders;
    for (const std::string& directory : mLog.mScanned)
        if (folders.empty() || folders.back() != directory)
            folders.push_back(directory);
    EXPECT_EQ(folders,
              (std::vector<std::string>{"data\\SFX\\", "data\\Images\\", "data\\Shaders\\", "data\\Archetypes\\",
                                        "data\\Images\\Cat_BG\\", "data\\Atlas\\main_menu\\"}));
    ResourceManager* resources = GetInstance<ResourceManager>();
    EXPECT_EQ(resources->FindResource("Texture", "hidden.png"), nullptr);
    EXPECT_EQ(resources->FindResource("Texture", "notes.txt"), nullptr);
    IResource* shared = resources->FindResource("Texture", "shared.png");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->mFilePath.mFullPath, "data\\Images\\Cat_BG\\shared.png");
    // Registered, never loaded: nothing has asked for the sound or the archetype.
    ASSERT_NE(resources->FindResource("Sound", "click.wav"), nullptr);
    EXPECT_EQ(resources->FindResource("Sound", "click.wav")->GetRawResource(), nullptr);
    ASSERT_NE(resources->FindResource("Archetype", "Thing.arch"), nullptr);
    EXPECT_EQ(resources->FindResource("Archetype", "Thing.arch")->GetRawResource(), nullptr);

    // Step 6 before step 7, and 7 before 8 and 9.
    ASSERT_TRUE(mLog.mSceneLoaded);
    EXPECT_TRUE(mLog.mTexturesLoadedAtScene);
    EXPECT_FALSE(mLog.mFullScreenAtScene);
    EXPECT_FALSE(mLog.mEditorCameraAtScene);
    auto* sharedTexture = dynamic_cast<Texture*>(shared->GetRawResource());
    ASSERT_NE(sharedTexture, nullptr);
    EXPECT_EQ(sharedTexture->mWidth, 6); // the file of the later folder
    // The camera and the editor camera.
    EXPECT_EQ(mLog.mChildrenAfterLoad, 2u);

    // The first frame shows the first scene's camera: its clear colour fills the window.
    ASSERT_EQ(mLog.mCorner.size(), 4u);
    EXPECT_NEAR(mLog.mCorner[0], 51, 2);
    EXPECT_NEAR(mLog.mCorner[1], 102, 2);
    EXPECT_NEAR(mLog.mCorner[2], 153, 2);
    EXPECT_EQ(mLog.mFrames, 2);
    EXPECT_FALSE(mLog.mTexturesPendingAtSecondFrame);

    // The shutdown releases every resource while the window still lives.
    EXPECT_TRUE(mLog.mReleasedWithWindowOpen);
    resources->Shutdown();
    EXPECT_TRUE(resources->mResources.empty());
    EXPECT_EQ(resources->FindResource("Texture", "shared.png"), nullptr);
}
