#pragma once
// Editor: the game state of the program. It boots the game, reacts to every scene start and tears the scene
// down at the end. It also carries the state of the in-game editor tools; their panels run only while
// gEditorMode is set, which nothing in the game does (tests set it).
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
//
// The editor tools live in files of their own: KROEditorHierarchy.cpp (frame, toolbar, hierarchy, picking),
// KROEditorInspector.cpp, KROEditorHistory.cpp (undo and redo), KROEditorFiles.cpp (scenes, autosave,
// archetypes), KROEditorTools.cpp (gizmo, editor camera, audio). Every scene clear forgets the selection, the
// drag, the pending gizmo drag and the whole undo history, since each points into the scene that went.
#include "Engine/Core/KROGameState.h"
#include "Engine/Math/KRVec2.h"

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
class SerializeEditorAction;
class Space;
class Texture;
class TransformComp;
template <typename T> class TResource;

inline constexpr const char* kIntroScenePath = "data/Scenes/IntroScene.json";
inline constexpr const char* kAutosavePath = "data/SaveFiles/tmp.json";
inline constexpr float kAutosavePeriod = 30.0f; // seconds of frame time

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

    // One editor frame, inside the GUI frame the engine opened:
    //   1 the GUI id counter to 0     2 main menu bar: "Scene", "Archetype List", "Enable DebugMode", toolbar
    //   3 UndoRedoKeys                4 window "Hierarchy" (create buttons, object list with the inspector,
    //   5 PickObject                    spaces menu bar)
    //   6 the gizmo, window "EditorCamera"     7 Autosave     8 window "Audio"     9 popup "Save Scene"
    void Update() override;
    // The boot (see above).
    void Load() override;
    // Clears the scene, then deletes every undo action and every redo action.
    void Unload() override;
    // The scene-start hook (see above).
    void OnSceneStart() override;

    // Makes every scene clear forget the selection, the drag, the editor camera and the undo history (Load
    // does this first).
    void WatchSceneClears();
    // Fills mComponentDefaults: one set-up per component type name (KROComponentDefaults.h).
    void RegisterComponentDefaults();
    // Registers with the factory the component types the game has, in the game's order (the list lives in
    // Game/KROComponentTypes.h, so what reads scenes without the editor registers the same types).
    static void RegisterComponentTypes();
    // Every registered type name that is "IComp" or derives from it, in byte order.
    static std::vector<std::string> CollectComponentTypeNames();
    // The music rule of OnSceneStart for a scene named `sceneName` (no folder, no extension).
    static void StartSceneMusic(const std::string& sceneName);

    // ---- Frame, toolbar and hierarchy ----
    // Play/pause (the first toolbar button and Ctrl+P): from stopped and paused, the snapshot and the spaces'
    // late start first; then the engine's pause flag flips.
    void TogglePlay();
    // Stop: stopped, paused, and the scene rebuilt from its snapshot.
    void Stop();
    // Rebuilds the scene from Scene::mSceneJson: selection cleared, scene cleared and read again, a window-size
    // broadcast, first space current with its "Camera", OnSceneStart, and the gizmo skips the next frame.
    void RestartScene();
    // An object "Game Object" in the current space with a sprite (its defaults), placed under the editor
    // camera, initialised, selected, undoable. Null without a current space.
    GameObject* CreateSimpleObject();
    // A camera object in the current space (camera defaults), selected, undoable. Null without a space.
    GameObject* CreateCameraObject();
    // An object without components in the current space, selected, undoable ("Empty Object").
    GameObject* CreateEmptyObject();
    // "Empty Space" / "Simple Space": the space "Space <n>" made current with a camera object (and a simple
    // object first when `simple`); n is the space counter, which then counts up.
    Space* CreateSpace(bool simple);
    // The Delete key on the selection: its components shut down, the object out of its parent, undoable.
    void DeleteSelected();
    // Ctrl+C: a copy of the selection made from its JSON, initialised, beside it under the same parent and
    // selected. Not undoable.
    GameObject* DuplicateSelected();
    // The hierarchy's drop: `dragged` becomes the last child of `target`, keeping its place, scale and depth
    // in the world. Refused (false) for a drop onto itself or one of its own descendants, a missing object, or
    // a space as the dragged object.
    bool DropOnto(GameObject* dragged, GameObject* target);
    static bool CanDrop(const GameObject* dragged, const GameObject* target);
    // A left click in the scene view (not over the GUI) selects what PickAt finds under the mouse.
    void PickObject();
    // The world point under a mouse position given as Input has it (pixels from the window centre, y up),
    // through the editor camera's viewport and transform.
    static KRVec2 MouseToWorld(const KRVec2& mouse, float windowWidth, float windowHeight,
                               const GameObject* editorCamera);
    // Of the objects below `space` (breadth first) that have a TransformComp and are neither locked nor named
    // "EditorCamera", the one whose world box holds `point` with the greatest world z above -100 (the first
    // found of equal z). Null when none.
    static GameObject* PickAt(const GameObject* space, const KRVec2& point);

    // ---- Inspector ----
    // The tags the inspector offers, in order.
    static const std::vector<const char*>& InspectorTags();
    // A component of `typeName` on the selection, started (Collider: Initialize, OnCreate, LateInitialize,
    // defaults; others: defaults, OnCreate, Initialize, LateInitialize), undoable. Null for an unknown type or
    // without a selection.
    IComp* AddComponent(const std::string& typeName);
    // "Remove Component": undoable; the component is shut down and leaves the list.
    void RemoveComponent(IComp* comp);

    // ---- Undo and redo ----
    // Records a change already applied. After an undo, the redo list is dropped first.
    void PushAction(EditorAction* action);
    // Ctrl+Z undoes (and with Alt held, again every frame while Z is down); Ctrl+Y redoes likewise. An empty
    // undo list ends the whole step for the frame.
    void UndoRedoKeys();
    void Undo();
    void Redo();
    // Deletes every action of both lists and the pending gizmo step. With `sceneGone`, the scene they refer to
    // was just cleared.
    void ClearHistory(bool sceneGone);

    // ---- Files ----
    // "Load": the file loaded at once, OnSceneStart, paused and stopped; mSaveName takes its label.
    void LoadSceneFromMenu(const std::string& path);
    // "New Scene": one space "Main" with a simple object and a camera object, paused.
    void NewScene();
    // The save popup's Enter: checks the name, asks before overwriting (`overwrite` false and the file exists),
    // names the scene and writes "data/Scenes/<name>.json". Empty on success, else the text to show.
    std::string SaveSceneAs(const std::string& name, bool overwrite);
    // Adds the frame time to the autosave clock; above 30 s the scene goes to kAutosavePath and the clock
    // restarts. True when it saved.
    bool Autosave();
    // "Create Archetype": the object's block, four-space indented, to "data/Archetypes/<name>.arch", with the
    // same name and overwrite rules as the scene save. Empty on success, else the text to show.
    std::string CreateArchetype(const GameObject* object, const std::string& name, bool overwrite);
    // A menu entry of "Archetype List": the archetype made into a started object of the current space.
    GameObject* InstantiateArchetypeFromMenu(const std::string& path);
    // The confirmed deletion of a listed archetype file: only a regular file directly inside data/Archetypes;
    // its cached copy is dropped. Empty on success, else the reason.
    std::string DeleteArchetypeFile(const std::string& path);

    // ---- Camera, gizmo and audio ----
    void DrawGizmo();
    void DrawEditorCameraWindow();
    void DrawAudioWindow();
    // Applies a gizmo result (a world matrix, sixteen floats in column order) to `transform` by operation.
    static void ApplyGizmoMatrix(TransformComp* transform, const float* matrix, int32_t operation);

    GameObject* mSelected = nullptr;     // shown in the inspector, moved by the gizmo
    GameObject* mDragged = nullptr;      // picked up in the hierarchy for re-parenting
    GameObject* mEditorCamera = nullptr; // this scene's "EditorCamera" object; null until a scene starts
    std::string mSaveName;               // offered by the save dialog; "Default" after Load
    Scene* mScene = nullptr;             // the scene singleton after Load
    int32_t mSpaceCount = 0;             // spaces the scene had when it started; suffix of the next new space
    std::map<std::string, ComponentSetup> mComponentDefaults;
    int32_t mGizmoOperation = 7; // translate (120 rotate, 896 scale)
    int32_t mGizmoMode = 1;      // world
    bool mbShowGizmo = true;
    // The scene's stopped (edit) state. A scene the frame loop started runs, so each scene start clears it;
    // Stop, Reload and Load set it.
    bool mbStopped = false;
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
    std::vector<EditorAction*> mUndoActions; // the undo stack, top last; owned
    std::vector<EditorAction*> mRedoActions; // the redo stack, top last; owned
    bool mbUndone = false;                   // an undo happened since the last push
    // Set by Load when the first scene could not be loaded.
    bool mbBootFailed = false;

    int32_t mGuiId = 0;        // every id the editor pushes takes the next value
    bool mbRestarted = false;  // the gizmo skips the frame after a restart
    int32_t mChosenSpace = -1; // the ticked entry of the "Spaces: " menu
    std::string mSearchText;   // the "Add Component" filter
    float mPanSpeed = 5.0f;    // editor camera units per frame for the arrow keys
    bool mbGizmoInUse = false; // this frame and the previous one
    bool mbGizmoWasInUse = false;
    SerializeEditorAction* mPendingGizmoAction = nullptr; // the drag under way; owned until pushed
    bool mbSaveRequested = false;                         // "Save" was chosen; the popup is open
    std::string mSaveMessage;                             // the save popup's error or question
    bool mbSaveAsksOverwrite = false;                     // the next Enter in the save popup overwrites
    std::string mArchetypeName;                           // the "Create Archetype" field
    std::string mArchetypeMessage;
    bool mbArchetypeAsksOverwrite = false;
    std::string mArchetypeToDelete; // the archetype file waiting for the deletion's confirmation
    // Where the editor's main widgets were drawn in the last frame (GUI pixels: min x, min y, max x, max y),
    // keyed "row/<object>", "button/<label>", "item/<label>", "field/<label>", "add/<type>", "tab/<type>",
    // "check/<label>", "menu/<label>", "load/<scene>", "archetype/<name>": what a tool or test that drives the
    // editor by mouse aims at.
    std::map<std::string, std::array<float, 4>> mItemRects;

  private:
    int32_t NextId() { return mGuiId++; }
    // Records the last drawn item's rectangle under `key` in mItemRects.
    void NoteItem(const std::string& key);
    void DrawMainMenuBar();
    void DrawToolbar();
    void DrawSceneMenu();
    void DrawArchetypeMenu();
    void DrawHierarchy();
    void DrawCreateButtons();
    void DrawObjectList();
    void DrawObjectTree(const std::vector<GameObject*>& objects);
    void DrawSpacesMenu();
    void DrawInspector();
    void DrawArchetypePopup(GameObject* object);
    void DrawSaveScenePopup();
    void DrawArchetypeDeleteConfirmation();
    // Closes the pending gizmo drag as an undo step (its after state taken now).
    void FinishGizmoStep();
    // The first direct child of the current space named "Camera" becomes the scene camera (or none).
    void ChooseSceneCamera();
    // Objects of a cleared scene are gone: forget every pointer into it.
    void ForgetSceneObjects();
};

} // namespace KRO
