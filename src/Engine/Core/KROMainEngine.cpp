#include "Engine/Core/KROMainEngine.h"

#include "Engine/Audio/KROAudio.h"
#include "Engine/Core/KROBootTimeline.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROGameState.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROGUI.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Language/KROLanguage.h"
#include "Engine/Logic/KROLogicSystem.h"
#include "Engine/Physics/KROCollisionSystem.h"
#include "Engine/Physics/KROPhysics.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Platform/KROQuitSignal.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROScene.h"

#include <exception>
#include <string>

namespace KRO
{

bool gEditorMode = false;

namespace
{
constexpr double kMaxFps = 2000.0;
constexpr int kAudioChannels = 100;
} // namespace

bool MainEngine::Initialize()
{
    GetInstance<Factory>();

    if (!GetInstance<Window>()->Create())
        return false;
    MarkBootStage("window");
    if (!GetInstance<Input>()->Initialize())
        return false;
    if (!GetInstance<FRC>()->Initialize())
        return false;
    if (!GetInstance<ResourceManager>()->RegisterImporters())
        return false;
    // Also makes the GUI context, which from now on reads Caps Lock through the window layer.
    if (!GetInstance<Graphics>()->Initialize())
        return false;
    MarkBootStage("gl_context");
    gCapsLockToggled = &CapsLockToggled;
    if (!GetInstance<Language>()->Initialize(mSettings))
        return false;
    MarkBootStage("language");
    if (!GetInstance<Audio>()->InitSystem(kAudioChannels))
        return false;
    MarkBootStage("audio");
    // 50 passes, restitution 0.908 and the shape-pair table.
    if (!GetInstance<CollisionSystem>()->Initialize())
        return false;
    GetInstance<LogicSystem>()->Initialize();

    Scene* scene = GetInstance<Scene>();
    scene->EnsureMainSpace();
    if (scene->mSpaces.empty() || !scene->mSpaces.front())
        return false;

    FRC* frc = GetInstance<FRC>();
    frc->mbLimitFrameRate = true;
    frc->mMaxFps = kMaxFps;
    frc->mMinFrameTime = 1.0 / kMaxFps;

    // The setting is applied whatever the driver does by default, so "Vsync" on really means on.
    const bool vsync = ReadSettingBool(mSettings, "Vsync", true);
    GetInstance<Graphics>()->mVsync = vsync;
    GetInstance<Window>()->SetVsync(vsync);
    MarkBootStage("systems");
    return true;
}

void MainEngine::Run(IGameState* state)
{
    if (!state)
        return;

    state->LoadResources();
    state->Load();
    LateInitializeSpaces();
    MarkBootStage("late_initialize");

    FRC* frc = GetInstance<FRC>();
    frc->mFrameCount = 0;
    frc->mFps = frc->mMaxFps;
    frc->mDt = 1.0 / frc->mMaxFps;
    frc->mMinFrameTime = frc->mDt;

    Window* window = GetInstance<Window>();
    while (window->mbOpen && !QuitRequested())
        RunFrame(state);

    state->Unload();
    ReleaseAudio();
    ClearScene();
    state->FreeResources();
    delete state;
    ReleaseResources();
}

void MainEngine::SaveSettings()
{
    SaveSettingsDocument(mSettings);
}

void MainEngine::RunFrame(IGameState* state)
{
    Window* window = GetInstance<Window>();
    Input* input = GetInstance<Input>();
    FRC* frc = GetInstance<FRC>();

    // Tested on the key table too, so Alt+F4 ends the game also where no window manager turns it into a close.
    if (input->mKeys[kAltKeyIndex] != 0 && input->mKeys[kVkF4] != 0)
        window->mbOpen = false;
    // SIGTERM, SIGINT, or a message box closed by the window manager.
    if (QuitRequested())
        window->mbOpen = false;

    LoadPendingScene(state);

    frc->mFrameStartTime = Now();
    window->PumpMessages();
    input->Update();

    if (!mbPaused)
    {
        UpdateLogic();
        UpdatePhysics();
        UpdateAudio();
        UpdateColliders();
        ResolveCollisions();
    }
    if (mbPaused)
        DrawColliderOutlines();

    if (gEditorMode)
        state->Update();

    UpdateSpaces();

    if (input->mKeys[kVkF11] == 2)
        ToggleFullscreen();

    Render(mbPaused || gEditorMode);
    ClearDebugLines();
    RenderGui();
    Present();
    // The boot's pictures, decoding in the background while the first frame was built, are in from here on.
    if (ResourceManager* resources = FindInstance<ResourceManager>())
        resources->FinishPendingLoad();
    frc->FrameEnd();
}

void MainEngine::LoadPendingScene(IGameState* state)
{
    // A change to a missing or damaged file keeps the running scene, which is then not started again.
    // Whatever a scene's objects throw while they start is reported with the file and ends no frame.
    Scene* scene = GetInstance<Scene>();
    const std::string path = scene->mNextScenePath;
    try
    {
        if (scene->ApplyPendingChange())
            state->OnSceneStart();
    }
    catch (const std::exception& e)
    {
        Report("Scene", "%s: the scene failed to start (%s)", path.c_str(), e.what());
    }
}

void MainEngine::UpdateLogic()
{
    GetInstance<LogicSystem>()->Update();
}

void MainEngine::UpdatePhysics()
{
    GetInstance<Physics>()->Update();
}

void MainEngine::UpdateAudio()
{
    GetInstance<Audio>()->Update();
}

void MainEngine::UpdateColliders()
{
    GetInstance<CollisionSystem>()->UpdateColliders();
}

void MainEngine::ResolveCollisions()
{
    GetInstance<CollisionSystem>()->Update();
}

void MainEngine::DrawColliderOutlines()
{
    GetInstance<CollisionSystem>()->DrawDebugOutlines();
}

void MainEngine::UpdateSpaces()
{
    GetInstance<Scene>()->UpdateSpaces();
}

void MainEngine::ToggleFullscreen()
{
    Scene* scene = GetInstance<Scene>();
    scene->mbFullscreen = !scene->mbFullscreen;
    GetInstance<Window>()->SetFullscreen(scene->mbFullscreen);
}

void MainEngine::Render(bool editorView)
{
    if (editorView)
        GetInstance<Graphics>()->RenderEditorView();
    else
        GetInstance<Graphics>()->RenderCameras();
}

void MainEngine::ClearDebugLines()
{
    gDebugLineCount = 0;
}

void MainEngine::RenderGui()
{
    GetInstance<GUI>();
    RenderGuiDrawData();
    FeedGuiInput();
}

void MainEngine::Present()
{
    GetInstance<Window>()->SwapBuffers();
}

void MainEngine::LateInitializeSpaces()
{
    GetInstance<Scene>()->LateInitializeSpaces();
}

void MainEngine::ReleaseAudio()
{
    // Before the scene is cleared: the audio components' destroy steps then find no system and do nothing.
    if (Audio* audio = Audio::Live(); audio && audio->mSystem)
        audio->ReleaseSystem();
}

void MainEngine::ClearScene()
{
    GetInstance<Scene>()->ClearScene();
}

void MainEngine::ReleaseResources()
{
    // Textures and models free their GL objects as they go, so this runs before the window (and its
    // context) is torn down with the other singletons.
    if (ResourceManager* resources = FindInstance<ResourceManager>())
        resources->Shutdown();
}

} // namespace KRO
