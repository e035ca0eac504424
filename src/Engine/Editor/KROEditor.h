#pragma once
// Editor: the game state of the program. It boots the game, reacts to every scene start and tears the scene
// down at the end. It also carries the state of the in-game editor tools; their panels run only while
// gEditorMode is set, which nothing in the game does, so Update draws nothing yet.
//
// Boot (Load), in this order:
//   1 remember the scene                      2 master volume 1, music group 0.75, effects group 1
//   3 RegisterComponentDefaults               4 the component types with the factory, in the game's order
//   5 every file of the thirty data folders registered, nothing loaded (kBootFolders)
//   6 LoadTexturesParallel                    7 the first scene, kIntroScenePath
//   8 full screen                             9 OnSceneStart (before the spaces' late start, which the
//  10 the toolbar pictures "Play.png", "Pause.png", "Stop.png"        frame loop runs after Load)
//  11 editor volumes 0.5, pause flags off, save name "Default", nothing selected
//  12 the component type names: every registered type that is IComp or derives from it, in byte order
// Without a loadable first scene the game cannot start: Load shows an error box, stops after step 7, closes
// the window (so the frame loop never runs) and sets mbBootFailed; the program then ends with status 1.
//
// Scene start (OnSceneStart): a WindowEvent with the client size; the space count; the editor camera object
// "EditorCamera" (Camera, set up by the "Camera" default) in the current space, given to the graphics system
// as the camera of the paused view; the scene snapshot in Scene::mSceneJson; then the music by scene name:
//   "MainMenu"                       "Menu_Music.mp3" takes over the music channel
//   "CorruptedLobby", "FixedLobby"   the music pauses; in story mode ("GameMode" 2) "Story_Music.wav" takes over
//   any other name                   the music goes on as it is
// Music that takes over stops the channel it replaces (MainEngine::mMusicChannel), so channels never pile up.
#include "Engine/Core/KROGameState.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace KRO
{

class EditorAction;
class GameObject;
class IComp;
class Scene;
class Texture;
template <typename T> class TResource;

inline constexpr const char* kIntroScenePath = "data/Scenes/IntroScene.json";

// The folders the boot scans, in scan order. A later folder's file of an already registered name gives that
// resource its path.
inline constexpr std::array<const char*, 30> kBootFolders = {
    "data/Fonts/",
    "data/Music/",
    "data/SFX/",
    "data/SFX/CAT/",
    "data/SFX/MAFIA BOOS FAST ATTACK/",
    "data/Images/",
    "data/Shaders/",
    "data/Models/",
    "data/Atlas/",
    "data/Particles/",
    "data/Archetypes/",
    "data/Images/Cat_BG/",
    "data/Atlas/controls_page_1/",
    "data/Atlas/controls_page_2/",
    "data/Atlas/language_settings/",
    "data/Atlas/main_menu/",
    "data/Atlas/mode_menu/",
    "data/Atlas/pause_menu/",
    "data/Atlas/settings_menu/",
    "data/Atlas/sound_menu/",
    "data/Images/Cat_Icons/",
    "data/Images/Hacker_Icons/",
    "data/Images/Mafia_Icons/",
    "data/Images/Moth_Icons/",
    "data/Images/Yokai_Icons/",
    "data/Atlas/CorruptedLobby/",
    "data/Atlas/FixedLobby/",
    "data/StoryModeResources/StoryFrames/",
    "data/StoryModeResources/LoadingScreen/",
    "data/StoryModeResources/StoryBG/",
};

class Editor : public IGameState
{
    // No type operations of its own: the game state reports "IGameState".
  public:
    using ComponentSetup = std::function<void(IComp*)>;

    Editor() = default;
    // Frees the editor's own containers; the undo and redo actions were deleted by Unload.
    ~Editor() override;
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // The editor panels; nothing yet (they come with the editor tools).
    void Update() override {}
    // The boot (see above).
    void Load() override;
    // Clears the scene, then deletes every undo action and every redo action.
    void Unload() override;
    // The scene-start hook (see above).
    void OnSceneStart() override;

    // Fills mComponentDefaults: one set-up per component type name; "Camera" is SetupCameraDefaults.
    void RegisterComponentDefaults();
    // Registers with the factory the component types the game has, in the game's order.
    static void RegisterComponentTypes();
    // Every registered type name that is "IComp" or derives from it, in byte order.
    static std::vector<std::string> CollectComponentTypeNames();
    // The music rule of OnSceneStart for a scene named `sceneName` (no folder, no extension).
    static void StartSceneMusic(const std::string& sceneName);

    GameObject* mSelected = nullptr;     // shown in the inspector, moved by the gizmo
    GameObject* mDragged = nullptr;      // picked up in the hierarchy for re-parenting
    GameObject* mEditorCamera = nullptr; // this scene's "EditorCamera" object; null until a scene starts
    std::string mSaveName;               // offered by the save dialog; "Default" after Load
    Scene* mScene = nullptr;             // the scene singleton after Load
    int32_t mSpaceCount = 0;             // spaces the scene had when it started
    std::map<std::string, ComponentSetup> mComponentDefaults;
    int32_t mGizmoOperation = 7; // translate (120 rotate, 896 scale)
    int32_t mGizmoMode = 1;      // world
    bool mbShowGizmo = true;
    bool mbPlaying = true;
    float mAutosaveClock = 0.0f;                  // seconds since the last autosave
    std::vector<std::string> mComponentTypeNames; // the choices of "Add Component"
    float mMasterVolume = 0.5f;
    float mSfxVolume = 0.5f;
    float mMusicVolume = 0.5f;
    bool mbMusicPaused = false;
    bool mbSfxPaused = false;
    // The toolbar pictures. Kept as their resources, not as the textures inside, so a reload of the file
    // never leaves the toolbar holding a deleted texture.
    TResource<Texture>* mPlayPicture = nullptr;
    TResource<Texture>* mPausePicture = nullptr;
    TResource<Texture>* mStopPicture = nullptr;
    std::vector<EditorAction*> mUndoActions; // owned
    std::vector<EditorAction*> mRedoActions; // owned
    bool mbUndone = false;
    // Set by Load when the first scene could not be loaded.
    bool mbBootFailed = false;

  private:
    // Objects of a cleared scene are gone: forget every pointer into it.
    void ForgetSceneObjects();
};

} // namespace KRO
