// The editor's files: the "Scene" menu (reload, load, new, save) with the save popup, the autosave, the
// per-row "Create Archetype" popup and the "Archetype List" menu. Names typed into a popup pass
// CheckEditorName; an existing file is replaced only after a second Enter, and a failed write keeps the popup
// open with the reason.
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROJsonFile.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Editor/KROEditorNames.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROFilePath.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"

#include <imgui/imgui.h>
#include <imgui/imgui_stdlib.h>

#include <filesystem>
#include <system_error>

namespace KRO
{

namespace
{

constexpr const char* kScenesFolder = "data/Scenes/";
constexpr const char* kArchetypesFolder = "data/Archetypes/";
// Serves as the title and as the ImGui id: OpenPopup and BeginPopupModal find each other through
// this string, so both must be given the same one.
constexpr const char* kDeletePopup = "Delete Archetype";

// Two files that differ only in their extension get the same label, which is why the menu entries
// append the whole path behind "##": ImGui hides that part but counts it in the id.
std::string Label(const std::string& path)
{
    FilePath split;
    split.SetPath(path.c_str());
    return split.mName;
}

bool Pressed(uint8_t key)
{
    // Compares with exactly 2, so a key in another non-zero state does not count as pressed here.
    return GetInstance<Input>()->mKeys[key] == 2;
}

} // namespace

// ---- Scenes ---------------------------------------------------------------------------------------------------

void Editor::DrawSceneMenu()
{
    const bool open = ImGui::BeginMenu("Scene");
    NoteItem("menu/Scene");
    if (!open)
        return;
    MainEngine* engine = GetInstance<MainEngine>();
    // Labels carry an id of their own: an empty name (being typed in the save popup, or a file ".json") must
    // still make a widget with an id.
    ImGui::MenuItem((mSaveName + "##SaveName").c_str(), nullptr, false, false);
    if (ImGui::MenuItem("Reload Scene"))
    {
        engine->mbPaused = true;
        // Set before the restart because RestartScene preserves the mbStopped it finds. With both
        // flags true, the next Play takes a new snapshot of the scene.
        mbStopped = true;
        RestartScene();
    }
    const bool load = ImGui::BeginMenu("Load");
    NoteItem("menu/Load");
    if (load)
    {
        std::vector<std::string> files;
        ListFolder(kScenesFolder, files, "*.*");
        // The choice is acted on after the list is drawn and the submenu ended, so the scene is
        // not replaced while the menu is half built.
        std::string chosen;
        for (const std::string& file : files)
        {
            if (ImGui::MenuItem((Label(file) + "##" + file).c_str()))
                chosen = file;
            NoteItem("load/" + Label(file));
        }
        ImGui::EndMenu();
        if (!chosen.empty())
            LoadSceneFromMenu(chosen);
    }
    if (ImGui::Selectable("New Scene"))
        NewScene();
    const bool save = ImGui::MenuItem("Save");
    NoteItem("menu/Save");
    if (save)
    {
        // Raises a request instead of opening the popup here. ImGui ties a popup's id to the id
        // scope it is opened in, so DrawSaveScenePopup both opens and draws it later in the frame,
        // outside this menu.
        mbSaveRequested = true;
        mSaveMessage.clear();
        mbSaveAsksOverwrite = false;
    }
    ImGui::EndMenu();
}

void Editor::LoadSceneFromMenu(const std::string& path)
{
    // Loading "data/Scenes/Arena.json" makes "Arena" the name that the save popup offers next.
    mSaveName = Label(path);
    Scene* scene = GetInstance<Scene>();
    // A load that finds no file keeps the scene, and with it the selection and the undo steps.
    scene->LoadScene(path);
    OnSceneStart();
    GetInstance<MainEngine>()->mbPaused = true;
    mbStopped = true;
}

// The order matters: the editor drops its references to the old objects before new ones are made,
// and the current space is set before the two Create calls, which put their objects into it and
// return null without one. Both creations take the ordinary route, so each leaves an undo step in
// the new scene.
void Editor::NewScene()
{
    Scene* scene = GetInstance<Scene>();
    scene->DestroySpaces();
    ForgetSceneObjects();
    scene->EnsureMainSpace();
    scene->mCurrentSpace = scene->mSpaces.empty() ? nullptr : scene->mSpaces.front();
    OnSceneStart();
    CreateSimpleObject();
    CreateCameraObject();
    // Cleared first so that no earlier camera remains if the search fails. The spaces are tried in
    // order and the first one holding an object named "Camera" decides.
    scene->mCamera = nullptr;
    for (Space* space : scene->mSpaces)
        if (GameObject* camera = FindObject("Camera", space))
        {
            scene->mCamera = camera;
            break;
        }
    GetInstance<MainEngine>()->mbPaused = true;
    mbStopped = true;
}

// Returns an empty string on success and otherwise the text to show in the popup.
// DrawSaveScenePopup recognises the overwrite question by the words "Press Enter again", so
// rewording that message here means changing the search there too. The scene takes the new name
// only once the name check and the overwrite check have passed.
std::string Editor::SaveSceneAs(const std::string& name, bool overwrite)
{
    const std::string problem = CheckEditorName(name);
    if (!problem.empty())
        return problem;
    const std::string path = SceneSavePath(name);
    if (!overwrite && PathExists(path))
        return "\"" + name + "\" exists. Press Enter again to replace it.";
    Scene* scene = GetInstance<Scene>();
    scene->mName = name;
    if (!scene->SaveScene(path))
        return "The scene could not be written to " + NativePath(path) + ".";
    return {};
}

void Editor::DrawSaveScenePopup()
{
    // The flag, not ImGui, decides whether the popup lives: while it is set, OpenPopup runs each
    // frame, which leaves an already open popup as it is. Closing therefore takes both steps,
    // CloseCurrentPopup and clearing the flag; with the flag left set the popup would be back on
    // the next frame.
    if (!mbSaveRequested)
        return;
    ImGui::OpenPopup("Save Scene");
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal("Save Scene", nullptr, ImGuiWindowFlags_AlwaysAutoResize))
        return;
    const std::string before = mSaveName;
    const bool entered = ImGui::InputText("Filename", &mSaveName, ImGuiInputTextFlags_EnterReturnsTrue);
    NoteItem("field/Filename");
    if (entered)
    {
        mSaveMessage = SaveSceneAs(mSaveName, mbSaveAsksOverwrite);
        // Enter on an existing "Arena" returns the question and sets this flag; a second Enter
        // passes it as `overwrite`, skips the existence check and writes. Any other answer, such
        // as a rejected name or a failed write, clears it, so the next Enter checks for an
        // existing file again.
        mbSaveAsksOverwrite = mSaveMessage.find("Press Enter again") != std::string::npos;
        if (mSaveMessage.empty())
        {
            ImGui::CloseCurrentPopup();
            mbSaveRequested = false;
        }
    }
    else if (mSaveName != before)
        mbSaveAsksOverwrite = false; // the question was about another name
    if (!mSaveMessage.empty())
        ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.3f, 1.0f), "%s", mSaveMessage.c_str());
    if (Pressed(kVkEscape))
    {
        ImGui::CloseCurrentPopup();
        mbSaveRequested = false;
    }
    ImGui::EndPopup();
}

// Adds up frame times and writes once the sum exceeds the period. True means that a save was
// attempted in this call, not that it succeeded.
bool Editor::Autosave()
{
    mAutosaveClock += static_cast<float>(GetInstance<FRC>()->mDt);
    if (mAutosaveClock <= kAutosavePeriod)
        return false;
    // A failed write is reported by the scene and tried again at the next period.
    GetInstance<Scene>()->SaveScene(kAutosavePath);
    mAutosaveClock = 0.0f;
    return true;
}

// ---- Archetypes -----------------------------------------------------------------------------------------------

std::string Editor::CreateArchetype(const GameObject* object, const std::string& name, bool overwrite)
{
    // Answers in the same way as SaveSceneAs: empty for success, otherwise the message to show,
    // with the same "Press Enter again" wording that DrawArchetypePopup searches for.
    if (!object)
        return "Nothing to store.";
    const std::string problem = CheckEditorName(name);
    if (!problem.empty())
        return problem;
    const std::string path = ArchetypeSavePath(name);
    if (!overwrite && PathExists(path))
        return "\"" + name + "\" exists. Press Enter again to replace it.";
    json block;
    object->ToJson(block);
    std::error_code ignored;
    // Makes the folder for the first archetype. An error is not reported from here, because the
    // result of the write below decides what the user is told.
    std::filesystem::create_directories(NativePath(kArchetypesFolder), ignored);
    if (!SaveJsonFile(block, path))
        return "The archetype could not be written to " + NativePath(path) + ".";
    return {};
}

void Editor::DrawArchetypePopup(GameObject* object)
{
    // Asks about the item drawn last, so the caller must call this directly after its tree row.
    // The popup's id depends on the id the row has pushed, which keeps the rows' popups apart,
    // while the name, message and overwrite flag are shared by all rows and are therefore reset on
    // opening.
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right))
    {
        ImGui::OpenPopup("archetype_popup");
        mArchetypeName.clear();
        mArchetypeMessage.clear();
        mbArchetypeAsksOverwrite = false;
    }
    if (!ImGui::BeginPopup("archetype_popup"))
        return;
    const std::string before = mArchetypeName;
    const bool entered = ImGui::InputText("Create Archetype", &mArchetypeName, ImGuiInputTextFlags_EnterReturnsTrue);
    NoteItem("field/Create Archetype");
    if (entered)
    {
        mArchetypeMessage = CreateArchetype(object, mArchetypeName, mbArchetypeAsksOverwrite);
        mbArchetypeAsksOverwrite = mArchetypeMessage.find("Press Enter again") != std::string::npos;
        if (mArchetypeMessage.empty())
            ImGui::CloseCurrentPopup();
    }
    else if (mArchetypeName != before)
        mbArchetypeAsksOverwrite = false;
    if (!mArchetypeMessage.empty())
        ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.3f, 1.0f), "%s", mArchetypeMessage.c_str());
    ImGui::EndPopup();
}

GameObject* Editor::InstantiateArchetypeFromMenu(const std::string& path)
{
    Space* space = GetInstance<Scene>()->mCurrentSpace;
    if (!space)
        return nullptr;
    FilePath split;
    split.SetPath(path.c_str());
    // Resources are looked up by file name with extension, without the folder; DeleteArchetypeFile
    // uses the same form of key.
    const std::string fileName = split.mName + split.mExtension;
    ResourceManager* resources = GetInstance<ResourceManager>();
    TResource<Archetype>* resource = resources->GetResource<Archetype>(fileName.c_str());
    const Archetype* archetype = resource ? resource->GetRawResource() : nullptr;
    if (!archetype)
    {
        // A file made since the boot's scan (by "Create Archetype") is listed but was never registered.
        resources->LoadResource(path.c_str(), true, false);
        // Asked for again because the first lookup may have given no wrapper at all. If there is
        // still no archetype after loading, nothing is created and null is returned.
        resource = resources->GetResource<Archetype>(fileName.c_str());
        archetype = resource ? resource->GetRawResource() : nullptr;
    }
    if (!archetype)
        return nullptr;
    return InstantiateArchetype(*archetype, space, ArchetypeStart::Start, path);
}

// Returns an empty string on success, otherwise the reason for the confirmation dialog. Both paths
// are resolved before they are compared, so "data/Archetypes/../Scenes/A.json" counts as a file in
// Scenes and is refused. The parent must equal the folder itself, which also rules out files in
// subfolders.
std::string Editor::DeleteArchetypeFile(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(NativePath(kArchetypesFolder), error);
    const fs::path file(NativePath(path));
    // symlink_status looks at the entry itself and does not follow a link, so a link is refused
    // even when it leads to a regular file.
    const fs::file_status status = fs::symlink_status(file, error);
    if (error || !fs::is_regular_file(status))
        return "Only archetype files can be deleted.";
    const fs::path resolved = fs::weakly_canonical(file, error);
    if (error || resolved.parent_path() != folder)
        return "Only files inside data/Archetypes can be deleted.";
    // remove returns false without setting an error when the file is already gone, hence the two
    // tests.
    if (!fs::remove(file, error) || error)
        return "The file could not be deleted.";
    // The wrapper stays (others may keep it); what it cached of the deleted file goes.
    ResourceManager* resources = GetInstance<ResourceManager>();
    const std::string fileName = file.filename().string();
    if (IResource* cached = resources->FindResource("Archetype", fileName))
        cached->SetRawResource(nullptr, true);
    return {};
}

void Editor::DrawArchetypeMenu()
{
    const bool open = ImGui::BeginMenu("Archetype List");
    NoteItem("menu/Archetype List");
    if (!open)
        return;
    std::vector<std::string> files;
    ListFolder(kArchetypesFolder, files, "*.*");
    for (const std::string& file : files)
    {
        const bool chosen = ImGui::Selectable((Label(file) + "##" + file).c_str());
        NoteItem("archetype/" + Label(file));
        if (chosen)
            InstantiateArchetypeFromMenu(file);
        // IsItemHovered refers to the Selectable above, so no other widget may be drawn between
        // the two.
        if (ImGui::IsItemHovered() && Pressed(kVkDelete))
        {
            // The question replaces the menu; a modal opened over an open menu is closed with it.
            mArchetypeToDelete = file;
            mArchetypeMessage.clear();
            ImGui::CloseCurrentPopup();
        }
    }
    ImGui::EndMenu();
}

void Editor::DrawArchetypeDeleteConfirmation()
{
    // The path doubles as the open flag: DrawArchetypeMenu fills it, and the dialog is reopened
    // each frame until it is empty. A failed deletion leaves it in place, so the dialog stays and
    // shows the reason.
    if (mArchetypeToDelete.empty())
        return;
    ImGui::OpenPopup(kDeletePopup);
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal(kDeletePopup, nullptr, ImGuiWindowFlags_AlwaysAutoResize))
        return;
    ImGui::Text("Delete the archetype file \"%s\"?", Label(mArchetypeToDelete).c_str());
    if (!mArchetypeMessage.empty())
        ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.3f, 1.0f), "%s", mArchetypeMessage.c_str());
    const bool confirmed = ImGui::Button("Delete");
    NoteItem("button/Delete");
    if (confirmed)
    {
        mArchetypeMessage = DeleteArchetypeFile(mArchetypeToDelete);
        if (mArchetypeMessage.empty())
        {
            mArchetypeToDelete.clear();
            ImGui::CloseCurrentPopup();
        }
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel") || Pressed(kVkEscape))
    {
        mArchetypeToDelete.clear();
        mArchetypeMessage.clear();
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

} // namespace KRO
