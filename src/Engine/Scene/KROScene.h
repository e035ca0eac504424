#pragma once
// Scene (GetInstance<Scene>()): what the player sees at one time. It owns the spaces, loads them from a
// scene file, saves them back, and carries out a requested scene change at the top of the next frame.
//
// Scene file: data/Scenes/<name>.json = {"name": string, "spaces": [GameObjectBlock, ...] or null}. Beside every
// saved scene the resource list goes to data/Resources/<file stem>_resources.json.
//
// Bad data never ends the game: a scene file that is not a JSON object or holds a key of the wrong JSON type
// is reported once (Report, area "Scene") with the file and the key, and the scene that was running stays as
// it was. A file without "spaces" is a scene without spaces, like an empty list.
//
// Entry points of the frame loop and start-up, in the order they are used:
//   EnsureMainSpace               start-up: a space named "Main" when the scene has none
//   LateInitializeSpaces          before the first frame, after the game state's Load
//   ApplyPendingChange            top of every frame; true when a new scene was loaded and late-initialised,
//                                 and only then does the game state's OnSceneStart follow
//   UpdateSpaces                  every frame, after collision (also while paused)
//   ClearScene                    shutdown, after the audio system is released
// ClearScene knows no system: every system that keeps lists of scene objects (collision, logic, physics,
// graphics, the editor's selection) installs a clear hook of its own (SetClearHook) and forgets them there;
// systems that every leaving component would search empty their lists before the deletion (SetReleaseHook).
// A load broadcasts a WindowEvent with the window's size, then runs the loaded hooks.
#include "Engine/Core/KROBase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KRO
{

class GameObject;
class Space;

class Scene : public IBase
{
    KRO_RTTI(Scene, IBase)
  public:
    Scene();
    // Frees the list and the snapshot only; the spaces are deleted by ClearScene, which runs before.
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Requests a change for the next frame; a second request in the same frame replaces the first. A plain
    // name becomes "data/Scenes/<name>.json" (".json" only added when the text holds none); a path that
    // starts with "data\Scenes\" or "data/Scenes/" is kept, subfolders included. Anything that would leave
    // the scenes folder ("..", "." or empty segments, a root, a drive) is refused and reported, and the
    // request made before it, if any, stands.
    void ChangeScene(const std::string& name);
    // Loads a scene file now, replacing the current scene. False, with the current scene left running, when
    // no file is there (silently) or the file is bad (reported). Lowers the change flag in every case.
    bool LoadScene(const std::string& path);
    // Writes the scene file (temporary file, then renamed over the old one) and the resource list beside it,
    // creating missing folders. False when either could not be written (reported).
    bool SaveScene(const std::string& path);
    // Runs the release hooks, destroys every space, forgets the camera and the current space, runs the clear
    // hooks (the systems empty their lists there) and empties the event system's subscription table.
    void ClearScene();
    // Runs the release hooks, then shuts down and deletes every space; the list ends empty.
    void DestroySpaces();
    // A space named "Main" (not initialised) when the scene has no space at all.
    void EnsureMainSpace();
    // The space named exactly `name`, or null.
    Space* FindSpace(const std::string& name) const;
    // That space, or a new one of that name appended to the list (not initialised).
    Space* GetOrCreateSpace(const std::string& name);

    // Reads a SceneFile, replacing the scene (see LoadScene for the failure rule); a document without
    // "spaces" only takes the name. Every space is initialised as it joins.
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    // FromJson with a result: false (reported under `source`) when the document was refused.
    bool ReadScene(const json& j, const std::string& source);

    // Every object carrying `tag` in every space, children and grandchildren only.
    std::vector<GameObject*> FindAllByTag(const std::string& tag) const;

    // Frame-loop steps (see above).
    bool ApplyPendingChange();
    void LateInitializeSpaces();
    void UpdateSpaces();

    // Plug-in points for other systems, kept for the whole process (not per Scene object). Setting a hook
    // under a name already used replaces it; an empty function removes it. Clear hooks run in the order they
    // were first set.
    static void SetClearHook(const std::string& name, std::function<void()> hook);
    static void SetLoadedHook(const std::string& name, std::function<void()> hook);
    // Run at the start of a clear (and of any DestroySpaces), before any object is deleted: a system whose
    // list every leaving component would otherwise search (making a clear grow with the square of the objects)
    // empties it here at once. Its clear hook still runs after the deletion, for whatever joined meanwhile.
    static void SetReleaseHook(const std::string& name, std::function<void()> hook);

    bool mbFullscreen = true;         // toggled by F11 in the frame loop
    Space* mCurrentSpace = nullptr;   // the first space of the loaded scene
    std::string mNextScenePath;       // the path of the requested change
    bool mbDebugMode = false;         // debug display switch of the editor
    bool mbChangeScene = false;       // a change waits for the next frame
    GameObject* mCamera = nullptr;    // the first top-level object named "Camera" of the first space
    std::unique_ptr<json> mSceneJson; // the document of the last loaded scene (never null)
    std::vector<Space*> mSpaces;      // owned

  private:
    // mCurrentSpace and mCamera from the first space.
    void ChooseCurrentSpace();
};

// The first descendant of `root` (not `root` itself), breadth first, whose name equals `name`; or null.
GameObject* FindObject(const std::string& name, const GameObject* root);
// The first child of `space` carrying `tag`, else the first such child of that child, then the next child;
// deeper objects are never reached. Null when nothing matches.
GameObject* FindByTag(const std::string& tag, const GameObject* space);
// The object tagged "InGameStateManager" in the space named exactly "Main", or null.
GameObject* FindGameStateManagerObject();

} // namespace KRO
