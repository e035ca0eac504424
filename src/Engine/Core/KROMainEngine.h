#pragma once
// MainEngine: starts every system in a fixed order, runs the frame loop around the one game state until the
// window's open flag drops, and shuts the game down. Reached through GetInstance<MainEngine>().
//
// One pass of the frame loop, in this order:
//   1 Alt+F4 (keys 10 and 115 both down) clears the window's open flag; the pass still runs to its end
//   2 a scene change requested during the previous pass; the game state's OnSceneStart follows one that loaded
//   3 the frame clock starts (so a scene load never counts in a frame's time)
//   4 the window's messages
//   5 Input::Update, whose input events are handled at once, paused or not
//   6 unless paused: logic, rigid bodies, the audio update, collider updates, collision resolution
//   7 while paused (read again after 6): the collider outlines
//   8 the game state's Update, only while gEditorMode is set
//   9 every space: deferred destruction and world transforms
//  10 F11 newly pressed toggles full screen
//  11 render: through the editor camera while paused or in editor mode, else every camera
//  12 empty the debug-line batch   13 the GUI frame   14 swap buffers   15 frame end (limiter and dt)
// The first pass sees dt = 0.0005 s.
#include "Engine/Core/KROBase.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace FMOD
{
class Channel;
}

namespace KRO
{

class IGameState;

// Would run the editor panels every pass and draw through the editor camera. Nothing sets it.
extern bool gEditorMode;

class MainEngine : public IBase
{
    KRO_RTTI(MainEngine, IBase)
  public:
    ~MainEngine() override = default;

    // Starts the systems in order, stopping at the first that fails (which shows its own message): factory,
    // window, input, frame-rate controller, resource importers, graphics (with the GUI), language tables,
    // audio (100 channels), collision settings, logic system, the scene's main space; then the frame-rate
    // limiter (2000 fps, 0.0005 s minimum frame) and the "Vsync" setting. False at the first failing step.
    virtual bool Initialize();
    // Boots `state`, runs the frame loop until the window's open flag drops or a quit is requested
    // (QuitRequested: SIGTERM, SIGINT, a message box closed by the window manager), shuts down and deletes `state`,
    // then frees every resource (while the GL context lives). A null state returns at once.
    void Run(IGameState* state);
    // Writes mSettings to the settings file (creating the settings folder when missing). Reports nothing.
    void SaveSettings();

    bool mbPaused = false;                  // set while the window has lost the focus (and by the editor tools)
    int32_t mStoryProgress = 0;             // which story fight comes next; kept by the story flow
    FMOD::Channel* mMusicChannel = nullptr; // the background music playing or paused; not owned
    json mSettings;                         // the per-user settings document

  protected:
    // One pass of the frame loop (steps 1 to 15 above).
    void RunFrame(IGameState* state);

    // The systems' share of a pass, one call per step, in the loop's order (overridable, so tests can watch
    // or replace a system's step).
    virtual void LoadPendingScene(IGameState* state);
    virtual void UpdateLogic();
    virtual void UpdatePhysics();
    virtual void UpdateAudio();
    virtual void UpdateColliders();
    virtual void ResolveCollisions();
    virtual void DrawColliderOutlines();
    virtual void UpdateSpaces();
    virtual void ToggleFullscreen();
    virtual void Render(bool editorView);
    virtual void ClearDebugLines();
    virtual void RenderGui();
    virtual void Present();

    // Before the first pass, after the state's Load, and after the last, around the state's Unload.
    virtual void LateInitializeSpaces();
    virtual void ReleaseAudio();
    virtual void ClearScene();
    // Last, once the state is deleted and while the window's GL context still lives: every resource freed.
    virtual void ReleaseResources();
};

} // namespace KRO
