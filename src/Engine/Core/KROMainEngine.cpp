#include "Engine/Core/KROMainEngine.h"

#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROGameState.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Platform/KROWindow.h"

namespace KRO
{

bool gEditorMode = false;

namespace
{
constexpr double kMaxFps = 2000.0;
}

bool MainEngine::Initialize()
{
    GetInstance<Factory>();

    if (!GetInstance<Window>()->Create())
        return false;
    if (!GetInstance<Input>()->Initialize())
        return false;
    if (!GetInstance<FRC>()->Initialize())
        return false;

    // Still to come, in this order, each stopping start-up when it fails: the resource importers, graphics
    // with the GUI context, the language tables, the audio system (100 channels), the collision settings
    // (50 iterations, restitution 0.908, the shape-pair table), the logic system, and the scene's main space.

    FRC* frc = GetInstance<FRC>();
    frc->mbLimitFrameRate = true;
    frc->mMaxFps = kMaxFps;
    frc->mMinFrameTime = 1.0 / kMaxFps;

    // The setting is applied whatever the driver does by default, so "Vsync" on really means on. (Graphics
    // keeps the state it was given once it exists.)
    const bool vsync = ReadSettingBool(mSettings, "Vsync", true);
    GetInstance<Window>()->SetVsync(vsync);
    return true;
}

void MainEngine::Run(IGameState* state)
{
    if (!state)
        return;

    state->LoadResources();
    state->Load();
    LateInitializeSpaces();

    FRC* frc = GetInstance<FRC>();
    frc->mFrameCount = 0;
    frc->mFps = frc->mMaxFps;
    frc->mDt = 1.0 / frc->mMaxFps;
    frc->mMinFrameTime = frc->mDt;

    Window* window = GetInstance<Window>();
    while (window->mbOpen)
        RunFrame(state);

    state->Unload();
    ReleaseAudio();
    ClearScene();
    state->FreeResources();
    delete state;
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

    // The desktop's own Alt+F4 never reaches the game as a close; the loop tests the keys itself.
    if (input->mKeys[kAltKeyIndex] != 0 && input->mKeys[kVkF4] != 0)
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
    {
        // The scene's full-screen flag drives this toggle once scenes exist; until then the window's own state.
        window->SetFullscreen(!window->mbFullscreen);
    }

    Render(mbPaused || gEditorMode);
    ClearDebugLines();
    RenderGui();
    Present();
    frc->FrameEnd();
}

void MainEngine::LoadPendingScene(IGameState* state)
{
    // Scenes: a change requested last pass loads here, then every space late-initialises and the state's
    // OnSceneStart runs (also when the file was missing).
}

void MainEngine::UpdateLogic()
{
    // Logic system: UpdateEnabledByIndex over its components.
}

void MainEngine::UpdatePhysics()
{
    // Physics: every enabled rigid body.
}

void MainEngine::UpdateAudio()
{
    // Audio: the runtime's update, while the system exists and is enabled.
}

void MainEngine::UpdateColliders()
{
    // Collision: every collider of every space's dynamic list, then of the static lists.
}

void MainEngine::ResolveCollisions()
{
    // Collision system update.
}

void MainEngine::DrawColliderOutlines()
{
    // Collision: the outlines of the colliders whose render flag is set, dynamic lists first.
}

void MainEngine::UpdateSpaces()
{
    // Scene: every space's update, in order.
}

void MainEngine::Render(bool editorView)
{
    // Graphics: the editor camera's view when editorView, else every camera.
}

void MainEngine::ClearDebugLines()
{
    // Graphics: the debug-line batch back to zero vertices.
}

void MainEngine::RenderGui()
{
    // GUI: draw this frame's GUI data, then feed this frame's input and start the next GUI frame.
}

void MainEngine::Present()
{
    GetInstance<Window>()->SwapBuffers();
}

void MainEngine::LateInitializeSpaces()
{
    // Scene: every space's late initialisation, in the scene's order.
}

void MainEngine::ReleaseAudio()
{
    // Audio: empty the component list and release the runtime, when there is one.
}

void MainEngine::ClearScene()
{
    // Scene: clear it.
}

} // namespace KRO
