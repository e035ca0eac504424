#include "Engine/Scene/KROScene.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROJsonFile.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFilePath.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROBlockCheck.h"
#include "Engine/Scene/KROSpace.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

namespace KRO
{

namespace
{
const std::string kScenesFolder = "data/Scenes/";

using HookList = std::vector<std::pair<std::string, std::function<void()>>>;

HookList& ClearHooks()
{
    static HookList hooks;
    return hooks;
}

HookList& ReleaseHooks()
{
    static HookList hooks;
    return hooks;
}

HookList& LoadedHooks()
{
    static HookList hooks;
    return hooks;
}

void SetHook(HookList& hooks, const std::string& name, std::function<void()> hook)
{
    for (auto it = hooks.begin(); it != hooks.end(); ++it)
        if (it->first == name)
        {
            if (hook)
                it->second = std::move(hook);
            else
                hooks.erase(it);
            return;
        }
    if (hook)
        hooks.emplace_back(name, std::move(hook));
}

void RunHooks(const HookList& hooks)
{
    // A copy: a hook may set or remove hooks.
    const HookList copy = hooks;
    for (const auto& entry : copy)
        entry.second();
}

void ReportScene(const std::string& source, const std::string& text)
{
    Report("Scene", "%s: %s", source.c_str(), text.c_str());
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// "data\Scenes\" or "data/Scenes/", the separators of either kind.
bool StartsWithScenesFolder(const std::string& path)
{
    if (path.size() < kScenesFolder.size())
        return false;
    for (size_t i = 0; i < kScenesFolder.size(); ++i)
        if (path[i] != kScenesFolder[i] && !(IsSeparator(kScenesFolder[i]) && IsSeparator(path[i])))
            return false;
    return true;
}

// A path below the scenes folder: every segment after the folder is a plain name (no "..", ".", empty
// segment, drive or colon), and the last one names a file.
bool StaysInScenesFolder(const std::string& path)
{
    if (!StartsWithScenesFolder(path))
        return false;
    const std::string rest = path.substr(kScenesFolder.size());
    if (rest.empty())
        return false;
    size_t begin = 0;
    while (true)
    {
        size_t end = begin;
        while (end < rest.size() && !IsSeparator(rest[end]))
            ++end;
        const std::string segment = rest.substr(begin, end - begin);
        if (!IsPlainFileName(segment))
            return false;
        if (end == rest.size())
        {
            FilePath split;
            split.SetPath(segment.c_str());
            return !split.mName.empty();
        }
        begin = end + 1;
    }
}

json WithNoSpaces(const json& document)
{
    json copy = document;
    copy["spaces"] = nullptr;
    return copy;
}

// The window while one exists; a scene loaded without one (tests, tools) announces a size of 0 x 0.
Window* LiveWindow()
{
    return FindInstance<Window>();
}

// Makes sure the folder of `path` exists; false when it cannot be made.
bool MakeFolderOf(const std::string& path)
{
    FilePath split;
    split.SetPath(path.c_str());
    if (split.mDirectory.empty() || PathExists(split.mDirectory))
        return true;
    return CreateDir(split.mDirectory.c_str());
}
} // namespace

Scene::Scene() : mSceneJson(std::make_unique<json>()) {}

Scene::~Scene() = default;

void Scene::SetClearHook(const std::string& name, std::function<void()> hook)
{
    SetHook(ClearHooks(), name, std::move(hook));
}

void Scene::SetLoadedHook(const std::string& name, std::function<void()> hook)
{
    SetHook(LoadedHooks(), name, std::move(hook));
}

void Scene::SetReleaseHook(const std::string& name, std::function<void()> hook)
{
    SetHook(ReleaseHooks(), name, std::move(hook));
}

void Scene::ChangeScene(const std::string& name)
{
    std::string path = name;
    if (!StartsWithScenesFolder(path))
    {
        path = kScenesFolder + path;
        if (path.find(".json") == std::string::npos)
            path += ".json";
    }
    // Scene names come from data (scene buttons) and from the editor: only a file inside the scenes folder
    // (subfolders included) is taken, never one that climbs out of it.
    if (!StaysInScenesFolder(path))
    {
        ReportScene(name, "not a scene of " + kScenesFolder + "; the change is refused");
        return;
    }
    mNextScenePath = path;
    mbChangeScene = true;
}

bool Scene::LoadScene(const std::string& path)
{
    mbChangeScene = false;
    if (!PathExists(path))
        return false;

    json document;
    std::string error;
    switch (ReadJsonFile(document, path, &error))
    {
    case JsonReadResult::Loaded:
        break;
    case JsonReadResult::Damaged:
        ReportScene(path, "not a JSON document (" + JsonErrorText(error.c_str()) + "); the current scene stays");
        return false;
    default:
        ReportScene(path, "cannot be read; the current scene stays");
        return false;
    }
    // A file without "spaces" holds a scene without spaces: it replaces the running one, as an empty list
    // does (reading the document alone would only rename the running scene).
    const bool noSpaces = document.is_object() && !document.contains("spaces");
    if (!ReadScene(noSpaces ? WithNoSpaces(document) : document, path))
        return false;

    FilePath split;
    split.SetPath(path.c_str());
    mName = split.mName;
    *mSceneJson = std::move(document);
    const Window* window = LiveWindow();
    WindowEvent size(window ? static_cast<float>(window->mWidth) : 0.0f,
                     window ? static_cast<float>(window->mHeight) : 0.0f, false);
    GetInstance<EventSystem>()->Trigger(size, nullptr);
    RunHooks(LoadedHooks());
    ChooseCurrentSpace();
    return true;
}

void Scene::FromJson(const json& j)
{
    ReadScene(j, mName.empty() ? "scene" : mName);
}

bool Scene::ReadScene(const json& j, const std::string& source)
{
    if (!j.is_object())
    {
        ReportScene(source, "the document is not an object; the current scene stays");
        return false;
    }

    // Everything is read into new spaces before the old scene goes, so a bad file leaves it running. Nothing
    // starts while reading (FromJson calls no lifecycle operation), so no system sees the new objects yet.
    std::string name = mName;
    std::vector<Space*> staged;
    auto dropStaged = [&staged]
    {
        for (Space* space : staged)
            delete space;
        staged.clear();
    };
    const json* spaces = nullptr;
    try
    {
        if (auto it = j.find("name"); it != j.end())
            name = it->get<std::string>();
        auto it = j.find("spaces");
        if (it == j.end())
        {
            mName = name;
            return true;
        }
        if (!it->is_null() && !it->is_array())
        {
            ReportScene(source, "key \"spaces\": " + std::string("type must be array, but is ") + it->type_name() +
                                    "; the current scene stays");
            return false;
        }
        spaces = it->is_null() ? nullptr : &*it;
        if (spaces)
            for (const json& block : *spaces)
            {
                // Each block gets a space of its own; a block without "name" keeps "dflt".
                Space* space = GetInstance<Factory>()->Create<Space>();
                space->mName = "dflt";
                staged.push_back(space);
                space->FromJson(block);
            }
    }
    catch (const json::exception& e)
    {
        std::string where;
        if (spaces)
        {
            const size_t index = staged.empty() ? 0 : staged.size() - 1;
            const json& block = (*spaces)[index];
            std::string blockName;
            if (block.is_object())
                if (auto n = block.find("name"); n != block.end() && n->is_string())
                    blockName = "(\"" + n->get<std::string>() + "\")";
            where = FindUnreadableKey(block, "spaces[" + std::to_string(index) + "]" + blockName);
        }
        else
            where = "\"name\"";
        ReportScene(source, "key " + (where.empty() ? std::string("?") : where) + ": " + JsonErrorText(e.what()) +
                                "; the current scene stays");
        dropStaged();
        return false;
    }
    catch (const std::exception& e)
    {
        // Anything else a damaged file provokes while its objects are read (a pool too large for memory)
        // refuses the file the same way.
        ReportScene(source, std::string("cannot be read (") + e.what() + "); the current scene stays");
        dropStaged();
        return false;
    }

    ClearScene();
    mName = name;
    // Each space joins the list just before it starts, as if the file were read space by space.
    for (Space* space : staged)
    {
        mSpaces.push_back(space);
        space->Initialize();
    }
    ChooseCurrentSpace();
    return true;
}

void Scene::ChooseCurrentSpace()
{
    // A scene without spaces still gets a current space, so whatever attaches to it has somewhere to go.
    EnsureMainSpace();
    mCurrentSpace = mSpaces.empty() ? nullptr : mSpaces.front();
    mCamera = nullptr;
    if (mCurrentSpace)
        for (GameObject* child : mCurrentSpace->mChildren)
            if (child && child->mName == "Camera")
            {
                mCamera = child;
                break;
            }
}

void Scene::ToJson(json& j) const
{
    j["name"] = mName;
    json& spaces = j["spaces"];
    for (const Space* space : mSpaces)
    {
        if (!space || !space->mbSave)
            continue;
        json block = json::object();
        space->ToJson(block);
        spaces.push_back(std::move(block));
    }
}

bool Scene::SaveScene(const std::string& path)
{
    json scene;
    ToJson(scene);
    bool ok = MakeFolderOf(path) && SaveJsonFile(scene, path);
    if (!ok)
        ReportScene(path, "the scene could not be saved");

    FilePath split;
    split.SetPath(path.c_str());
    const std::string listPath = "data/Resources/" + split.mName + "_resources.json";
    json list;
    GetInstance<ResourceManager>()->ToJson(list);
    if (!MakeFolderOf(listPath) || !SaveJsonFile(list, listPath))
    {
        ReportScene(listPath, "the resource list could not be saved");
        ok = false;
    }
    return ok;
}

void Scene::ClearScene()
{
    // Every system that keeps lists of scene objects forgets them in a clear hook of its own once the objects
    // are gone (those that each leaving component would search let go of theirs first, in DestroySpaces).
    DestroySpaces();
    mCamera = nullptr;
    mCurrentSpace = nullptr;
    RunHooks(ClearHooks());
    GetInstance<EventSystem>()->Clear();
}

void Scene::DestroySpaces()
{
    // The systems that each leaving component would search let go of their lists first.
    RunHooks(ReleaseHooks());
    // Taken out of the list (and out of the current-space and camera pointers) first: code running during the
    // shutdown must not reach a half-deleted space.
    mCurrentSpace = nullptr;
    mCamera = nullptr;
    std::vector<Space*> spaces;
    spaces.swap(mSpaces);
    for (Space* space : spaces)
    {
        if (!space)
            continue;
        space->Shutdown();
        delete space;
    }
}

void Scene::EnsureMainSpace()
{
    if (!mSpaces.empty() || FindSpace("Main"))
        return;
    Space* space = GetInstance<Factory>()->Create<Space>();
    space->mName = "Main";
    mSpaces.push_back(space);
}

Space* Scene::FindSpace(const std::string& name) const
{
    for (Space* space : mSpaces)
        if (space && space->mName == name)
            return space;
    return nullptr;
}

Space* Scene::GetOrCreateSpace(const std::string& name)
{
    if (Space* space = FindSpace(name))
        return space;
    Space* space = GetInstance<Factory>()->Create<Space>();
    space->mName = name;
    mSpaces.push_back(space);
    return space;
}

std::vector<GameObject*> Scene::FindAllByTag(const std::string& tag) const
{
    std::vector<GameObject*> found;
    for (const Space* space : mSpaces)
        if (space)
        {
            std::vector<GameObject*> part = space->FindAllByTag(tag);
            found.insert(found.end(), part.begin(), part.end());
        }
    return found;
}

bool Scene::ApplyPendingChange()
{
    if (!mbChangeScene)
        return false;
    // A change to a missing or bad file keeps the running scene as it is: it is not started again.
    const std::string path = mNextScenePath;
    if (!LoadScene(path))
        return false;
    LateInitializeSpaces();
    return true;
}

void Scene::LateInitializeSpaces()
{
    // By index: a space's late start may add spaces (the editor does).
    for (size_t i = 0; i < mSpaces.size(); ++i)
        if (mSpaces[i])
            mSpaces[i]->LateInitialize();
}

void Scene::UpdateSpaces()
{
    for (size_t i = 0; i < mSpaces.size(); ++i)
        if (mSpaces[i])
            mSpaces[i]->Update();
}

GameObject* FindObject(const std::string& name, const GameObject* root)
{
    if (!root)
        return nullptr;
    for (GameObject* object : root->GetDescendants())
        if (object->mName == name)
            return object;
    return nullptr;
}

GameObject* FindByTag(const std::string& tag, const GameObject* space)
{
    if (!space)
        return nullptr;
    for (GameObject* child : space->mChildren)
    {
        if (!child)
            continue;
        if (child->mTag == tag)
            return child;
        for (GameObject* grandchild : child->mChildren)
            if (grandchild && grandchild->mTag == tag)
                return grandchild;
    }
    return nullptr;
}

GameObject* FindGameStateManagerObject()
{
    Space* main = GetInstance<Scene>()->FindSpace("Main");
    return main ? FindByTag("InGameStateManager", main) : nullptr;
}

} // namespace KRO
