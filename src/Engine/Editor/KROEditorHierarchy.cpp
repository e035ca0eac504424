// The editor's frame: the order of its panels, the main menu bar with the toolbar, the "Hierarchy" window
// (create buttons, object tree, spaces menu), mouse picking, and the scene restart behind the toolbar.
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Editor/KROEditorActions.h"
#include "Engine/Editor/KROGizmo.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Resources/KROResource.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"

#include <imgui/imgui.h>
#include <imgui/imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace KRO
{

namespace
{

// The drag source and the drop target must use the same type string, or ImGui will not hand the
// payload over.
constexpr const char* kDragPayload = "DND_DEMO_CELL";

bool Pressed(uint8_t key)
{
    return GetInstance<Input>()->mKeys[key] == 2;
}

bool ControlDown()
{
    // Accepts any non-zero state, unlike Pressed, so Control may be held for a while before the
    // letter of a shortcut goes down.
    return GetInstance<Input>()->mKeys[kVkControl] != 0;
}

// An image button for a toolbar picture; a missing picture still gives a clickable button.
bool ToolbarButton(const char* label, TResource<Texture>* picture)
{
    const Texture* texture = picture ? picture->GetRawResource() : nullptr;
    // Zero is no texture name in OpenGL, and the size tests keep the divisions below from dividing
    // by zero.
    if (!texture || texture->GLName() == 0 || texture->mWidth <= 0 || texture->mHeight <= 0)
        return ImGui::Button(label, ImVec2(32, 16));
    // Shows at most 1080 by 1080 pixels from the picture's first corner: a texture 2160 wide gives
    // 1080 / 2160 = 0.5, so half its width is drawn.
    const ImVec2 uv1(1080.0f / static_cast<float>(texture->mWidth), 1080.0f / static_cast<float>(texture->mHeight));
    return ImGui::ImageButton(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture->GLName())), ImVec2(32, 16),
                              ImVec2(0, 0), uv1);
}

GameObject* FirstChildNamed(const GameObject* parent, const char* name)
{
    // Looks at direct children only, not deeper. ChooseSceneCamera relies on the null test when
    // there is no current space.
    if (!parent)
        return nullptr;
    for (GameObject* child : parent->mChildren)
        if (child->mName == name)
            return child;
    return nullptr;
}

// A new "Game Object" at the end of the current space (given back in `space`); null when there is none.
GameObject* NewObjectInCurrentSpace(Space*& space)
{
    space = GetInstance<Scene>()->mCurrentSpace;
    if (!space)
        return nullptr;
    GameObject* object = GetInstance<Factory>()->Create<GameObject>();
    object->mName = "Game Object";
    space->AddChild(object);
    return object;
}

} // namespace

// Stores the screen rectangle of the item drawn last, so it has to follow its widget before
// another one is drawn. That is why callers keep a button's result in a variable, note the item
// and then act. Items with equal keys, such as two rows with the same object name, overwrite each
// other within a frame.
void Editor::NoteItem(const std::string& key)
{
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    mItemRects[key] = {min.x, min.y, max.x, max.y};
}

void Editor::Update()
{
    // ImGui recognises a widget by its id from one frame to the next, so the numbering starts over
    // with each frame.
    mGuiId = 0;
    if (!ImGui::GetCurrentContext())
        return;
    // The rectangles describe a single frame; entries of widgets that are no longer drawn must not
    // stay behind.
    mItemRects.clear();
    DrawMainMenuBar();
    UndoRedoKeys();
    DrawHierarchy();
    PickObject();
    DrawGizmo();
    DrawEditorCameraWindow();
    Autosave();
    DrawAudioWindow();
    // The two dialogs come after the menus that request them, so a request made in the menu bar is
    // answered in the same frame and outside the menu's id scope.
    DrawSaveScenePopup();
    DrawArchetypeDeleteConfirmation();
}

void Editor::DrawMainMenuBar()
{
    if (!ImGui::BeginMainMenuBar())
        return;
    DrawSceneMenu();
    DrawArchetypeMenu();
    ImGui::Checkbox("Enable DebugMode", &GetInstance<Scene>()->mbDebugMode);
    DrawToolbar();
    ImGui::EndMainMenuBar();
}

void Editor::DrawToolbar()
{
    MainEngine* engine = GetInstance<MainEngine>();
    ImGui::PushID(NextId());
    const bool clicked =
        ToolbarButton(engine->mbPaused ? "Play" : "Pause", engine->mbPaused ? mPlayPicture : mPausePicture);
    // The key stays "button/Play" even while the button reads "Pause".
    NoteItem("button/Play");
    ImGui::PopID();
    if (clicked || (ControlDown() && Pressed('P')))
        TogglePlay();

    // An id is taken whether or not the Stop button is drawn, so the ids of later widgets do not
    // shift when the game is paused. mbPaused is read after the toggle above, so Stop shows up in
    // the very frame that starts the game.
    ImGui::PushID(NextId());
    if (!engine->mbPaused)
    {
        const bool stop = ToolbarButton("Stop", mStopPicture);
        NoteItem("button/Stop");
        if (stop)
            Stop();
    }
    ImGui::PopID();
}

void Editor::TogglePlay()
{
    MainEngine* engine = GetInstance<MainEngine>();
    Scene* scene = GetInstance<Scene>();
    // The snapshot for RestartScene is taken only when starting from a stop. Play from a stop
    // stores the scene and clears mbStopped; Pause then sets mbPaused alone; the next Play finds
    // mbStopped false and resumes without touching the snapshot, so Stop still returns to the
    // state before the first Play.
    if (engine->mbPaused && mbStopped)
    {
        *scene->mSceneJson = json();
        scene->ToJson(*scene->mSceneJson);
        for (Space* space : scene->mSpaces)
            space->LateInitialize();
        mbStopped = false;
    }
    engine->mbPaused = !engine->mbPaused;
}

void Editor::Stop()
{
    // Has to be true before RestartScene runs, which puts back the value it found on entry.
    mbStopped = true;
    GetInstance<MainEngine>()->mbPaused = true;
    RestartScene();
    mbStopped = true;
}

void Editor::RestartScene()
{
    Scene* scene = GetInstance<Scene>();
    // The selection points into the scene that is about to be cleared, so it is dropped first.
    mSelected = nullptr;
    // A copy: reading the scene must not read the document it is about to replace.
    const json snapshot = *scene->mSceneJson;
    scene->ClearScene();
    scene->FromJson(snapshot);

    const Window* window = GetInstance<Window>();
    // Sends the current window size to the rebuilt scene, so that its listeners learn it without
    // waiting for a real resize. It must come after FromJson, when the new objects exist.
    WindowEvent sizeEvent(static_cast<float>(window->mWidth), static_cast<float>(window->mHeight), false);
    GetInstance<EventSystem>()->Trigger(sizeEvent, nullptr);

    // The old pointer belonged to the cleared scene. ChooseSceneCamera searches this space, so it
    // is set first.
    scene->mCurrentSpace = scene->mSpaces.empty() ? nullptr : scene->mSpaces.front();
    ChooseSceneCamera();
    // Held across OnSceneStart so that the restart itself does not change whether the game counts
    // as stopped.
    const bool stopped = mbStopped;
    OnSceneStart();
    mbStopped = stopped;
    mbRestarted = true;
}

void Editor::ChooseSceneCamera()
{
    Scene* scene = GetInstance<Scene>();
    // Becomes null when the current space has no direct child named "Camera"; PickObject then
    // ignores clicks.
    scene->mCamera = FirstChildNamed(scene->mCurrentSpace, "Camera");
}

// ---- Creating -------------------------------------------------------------------------------------------------

GameObject* Editor::CreateEmptyObject()
{
    Space* space = nullptr;
    GameObject* object = NewObjectInCurrentSpace(space);
    if (!object)
        return nullptr;
    mSelected = object;
    // Pushed once the object is in its space, since an action stands for a change already in
    // effect.
    PushAction(new CreateObjectAction(object, space));
    return object;
}

GameObject* Editor::CreateSimpleObject()
{
    Space* space = nullptr;
    GameObject* object = NewObjectInCurrentSpace(space);
    if (!object)
        return nullptr;
    Renderable* sprite = object->AddComp<Renderable>();
    auto defaults = mComponentDefaults.find("Renderable");
    // Defaults are optional: the entry may be absent, or hold an empty function that must not be
    // called.
    if (defaults != mComponentDefaults.end() && defaults->second)
        defaults->second(sprite);
    mSelected = object;
    TransformComp* transform = object->GetComp<TransformComp>();
    const TransformComp* cameraTransform = mEditorCamera ? mEditorCamera->GetComp<TransformComp>() : nullptr;
    if (transform && cameraTransform)
    {
        // Places the object where the editor camera is, so it appears in view. Only x and y are
        // taken, which leaves the depth as it was. This happens before Initialize, so the
        // components start at the final position.
        transform->mLocal.position.x = cameraTransform->mLocal.position.x;
        transform->mLocal.position.y = cameraTransform->mLocal.position.y;
    }
    object->Initialize();
    PushAction(new CreateObjectAction(object, space));
    return object;
}

GameObject* Editor::CreateCameraObject()
{
    Space* space = nullptr;
    GameObject* object = NewObjectInCurrentSpace(space);
    if (!object)
        return nullptr;
    Camera* camera = object->AddComp<Camera>();
    // The fight camera controller joins the camera here once its class exists.
    IComp* controller = nullptr;
    if (IBase* made = GetInstance<Factory>()->Create("CameraController"))
    {
        controller = dynamic_cast<IComp*>(made);
        if (controller)
        {
            // The class is known here only by its name, so the component is attached by hand, both
            // in the list and through its owner pointer. An object that turns out not to be a
            // component has no owner and is deleted.
            object->mComponents.push_back(controller);
            controller->mOwner = object;
        }
        else
            delete made;
    }
    auto defaults = mComponentDefaults.find("Camera");
    if (defaults != mComponentDefaults.end() && defaults->second)
        defaults->second(camera);
    // Camera::Initialize only joins the camera list; OnCreate needs the transform the defaults made.
    camera->Initialize();
    // Both components are initialized before either gets OnCreate, so each OnCreate finds its
    // sibling already initialized.
    if (controller)
        controller->Initialize();
    camera->OnCreate();
    if (controller)
        controller->OnCreate();
    mSelected = object;
    PushAction(new CreateObjectAction(object, space));
    return object;
}

Space* Editor::CreateSpace(bool simple)
{
    Scene* scene = GetInstance<Scene>();
    // With mSpaceCount at 3 this asks for "Space 3" and the next call for "Space 4". The space is
    // made current before the objects are created, because they go into the current space, and the
    // camera is chosen last, when it exists.
    Space* space = scene->GetOrCreateSpace("Space " + std::to_string(mSpaceCount));
    scene->mCurrentSpace = space;
    if (simple)
        CreateSimpleObject();
    CreateCameraObject();
    ChooseSceneCamera();
    ++mSpaceCount;
    return space;
}

// Takes the object out of the scene without destroying it: the DeleteObjectAction pushed at the
// end keeps it for Undo. Objects without a parent, such as a space, are refused. The parent is
// remembered before the link is cut, because the action needs it to put the object back.
void Editor::DeleteSelected()
{
    GameObject* object = mSelected;
    if (!object || !object->mParent)
        return;
    mSelected = nullptr;
    for (IComp* comp : object->mComponents)
        comp->Shutdown();
    GameObject* parent = object->mParent;
    auto& siblings = parent->mChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
    object->mParent = nullptr;
    PushAction(new DeleteObjectAction(object, parent));
}

GameObject* Editor::DuplicateSelected()
{
    if (!mSelected || !mSelected->mParent)
        return nullptr;
    // The copy is made by a round trip through JSON, so it holds what ToJson writes and FromJson
    // reads. It is appended to the same parent and becomes the selection.
    json block;
    mSelected->ToJson(block);
    GameObject* copy = GetInstance<Factory>()->Create<GameObject>();
    copy->FromJson(block);
    copy->Initialize();
    mSelected->mParent->AddChild(copy);
    mSelected = copy;
    return copy;
}

bool Editor::CanDrop(const GameObject* dragged, const GameObject* target)
{
    if (!dragged || !target || dragged == target)
        return false;
    // A space is a root: it has no parent to leave and nothing may hold it.
    if (dragged->mSpace == dragged)
        return false;
    // Keeps the tree free of cycles. With A holding B and B holding C, dropping A onto C climbs
    // from B to A, meets the dragged object and is refused; dropping C onto A is allowed.
    for (const GameObject* above = target->mParent; above; above = above->mParent)
        if (above == dragged)
            return false;
    return true;
}

// Moves an object under a new parent while keeping its world position. The world transform is
// taken before the object leaves its old parent, and the local scale and position are then worked
// out against the target. Without a transform on both sides only the tree changes.
bool Editor::DropOnto(GameObject* dragged, GameObject* target)
{
    if (!CanDrop(dragged, target))
        return false;
    TransformComp* draggedTransform = dragged->GetComp<TransformComp>();
    TransformComp* targetTransform = target->GetComp<TransformComp>();
    // The world transform as it is now; the world pass may not have run since the last change.
    Transform world;
    if (draggedTransform)
    {
        draggedTransform->UpdateWorld();
        world = draggedTransform->mWorld;
    }
    if (GameObject* parent = dragged->mParent)
    {
        // Removed from the old list before AddChild, so the object is not listed under two
        // parents.
        auto& siblings = parent->mChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), dragged), siblings.end());
        dragged->mParent = nullptr;
    }
    target->AddChild(dragged);
    if (draggedTransform && targetTransform)
    {
        draggedTransform->mParentTransform = targetTransform;
        // The target's world transform is brought up to date first, because the local values are
        // computed by inverting it.
        targetTransform->UpdateWorld();
        const Transform local = targetTransform->mWorld.InverseConcat(world);
        draggedTransform->mLocal.scale = local.scale;
        draggedTransform->mLocal.position = local.position;
        draggedTransform->UpdateWorld();
    }
    return true;
}

// ---- The Hierarchy window -------------------------------------------------------------------------------------

void Editor::DrawHierarchy()
{
    // Applied once per run, so the user can move and resize the window afterwards.
    ImGui::SetNextWindowPos(ImVec2(0, 20), ImGuiCond_Once);
    ImGui::SetNextWindowSize(ImVec2(300, 1000), ImGuiCond_Once);
    if (ImGui::Begin("Hierarchy", nullptr, ImGuiWindowFlags_MenuBar))
    {
        DrawCreateButtons();
        DrawObjectList();
        DrawSpacesMenu();
    }
    // ImGui requires End for each Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
}

void Editor::DrawCreateButtons()
{
    const float hue = 0.857143f;
    ImGui::PushStyleColor(ImGuiCol_Button, static_cast<ImVec4>(ImColor::HSV(hue, 0.6f, 0.6f)));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, static_cast<ImVec4>(ImColor::HSV(hue, 0.7f, 0.7f)));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, static_cast<ImVec4>(ImColor::HSV(hue, 0.8f, 0.8f)));
    const bool createSpace = ImGui::Button("Create Space");
    NoteItem("button/Create Space");
    if (createSpace)
        ImGui::OpenPopup("scene_popup");
    if (ImGui::BeginPopup("scene_popup"))
    {
        const bool empty = ImGui::Selectable("Empty Space");
        NoteItem("item/Empty Space");
        const bool simple = ImGui::Selectable("Simple Space");
        NoteItem("item/Simple Space");
        if (empty)
            CreateSpace(false);
        if (simple)
            CreateSpace(true);
        ImGui::EndPopup();
    }
    ImGui::SameLine();
    const bool createObject = ImGui::Button("Create GameObject");
    NoteItem("button/Create GameObject");
    if (createObject)
        ImGui::OpenPopup("object_popup");
    // Takes back exactly the three colours pushed above; the count must follow if one is added.
    // The object popup comes afterwards and so is drawn in the normal colours.
    ImGui::PopStyleColor(3);
    if (ImGui::BeginPopup("object_popup"))
    {
        const bool empty = ImGui::Selectable("Empty Object");
        NoteItem("item/Empty Object");
        const bool simple = ImGui::Selectable("Simple Object");
        NoteItem("item/Simple Object");
        const bool camera = ImGui::Selectable("Camera Object");
        NoteItem("item/Camera Object");
        if (empty || Pressed(kVkControl))
            CreateEmptyObject();
        if (simple)
            CreateSimpleObject();
        if (camera)
            CreateCameraObject();
        ImGui::EndPopup();
    }
    // Stands outside the popup, so the shortcut works whether or not the popup is open.
    if (ControlDown() && Pressed('N'))
        CreateSimpleObject();
}

void Editor::DrawObjectList()
{
    Space* space = GetInstance<Scene>()->mCurrentSpace;
    if (!space)
        return;
    ImGui::Separator();
    ImGui::TextColored(ImVec4(1, 0, 1, 1), "Object List:");
    if (!space->mChildren.empty())
    {
        // A copy, because a drop or an edit made while the rows are drawn can change the real list
        // under the loop.
        const std::vector<GameObject*> children = space->mChildren;
        DrawObjectTree(children);
    }
    // The Delete and Ctrl+C shortcuts count only while this window or one of its children has the
    // focus, so keys meant for other windows do not change the scene.
    if (mSelected && ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows))
    {
        if (Pressed(kVkDelete))
            DeleteSelected();
        // mSelected is tested again because DeleteSelected clears it.
        if (ControlDown() && Pressed('C') && mSelected)
            DuplicateSelected();
    }
}

void Editor::DrawObjectTree(const std::vector<GameObject*>& objects)
{
    for (size_t index = 0; index < objects.size(); ++index)
    {
        GameObject* object = objects[index];
        // The editor's own camera gets no row, and its children are skipped with it.
        if (object->mName == "EditorCamera")
            continue;
        ImGui::PushID(NextId());
        if (object == mSelected)
            DrawInspector();
        // Read after DrawInspector, so a selection changed there is already reflected in this row.
        const bool selected = object == mSelected;
        const void* rowId = reinterpret_cast<const void*>(static_cast<intptr_t>(index));
        if (object->mChildren.empty())
        {
            // NoTreePushOnOpen means that a leaf needs no TreePop; the branch for objects with
            // children leaves the flag out and calls TreePop when the node is open.
            const ImGuiTreeNodeFlags flags =
                selected ? ImGuiTreeNodeFlags_Selected | ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen
                         : ImGuiTreeNodeFlags_SpanFullWidth | ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_OpenOnArrow |
                               ImGuiTreeNodeFlags_OpenOnDoubleClick | ImGuiTreeNodeFlags_NoTreePushOnOpen;
            ImGui::TreeNodeEx(rowId, flags, "%s", object->mName.c_str());
            NoteItem("row/" + object->mName);
            DrawArchetypePopup(object);
            if (ImGui::IsItemClicked(ImGuiMouseButton_Left) && !ImGui::IsItemToggledOpen())
                mSelected = object;
        }
        else
        {
            ImGui::PushID(NextId());
            const ImGuiTreeNodeFlags flags = selected
                                                 ? ImGuiTreeNodeFlags_Selected
                                                 : ImGuiTreeNodeFlags_SpanFullWidth | ImGuiTreeNodeFlags_OpenOnArrow |
                                                       ImGuiTreeNodeFlags_OpenOnDoubleClick;
            const bool open = ImGui::TreeNodeEx(rowId, flags, "%s", object->mName.c_str());
            NoteItem("row/" + object->mName);
            DrawArchetypePopup(object);
            // A click that opens or closes the node does not select the object.
            if (ImGui::IsItemClicked(ImGuiMouseButton_Left) && !ImGui::IsItemToggledOpen())
                mSelected = object;
            if (open)
            {
                ImGui::Indent();
                ImGui::PushID(NextId());
                const std::vector<GameObject*> children = object->mChildren;
                DrawObjectTree(children);
                ImGui::PopID();
                ImGui::Unindent();
                ImGui::TreePop();
            }
            ImGui::PopID();
        }

        ImGui::PushID(NextId());
        if (ImGui::BeginDragDropSource())
        {
            const int32_t row = static_cast<int32_t>(index);
            ImGui::SetDragDropPayload(kDragPayload, &row, sizeof row);
            // The payload carries just a row number, which is ambiguous between levels of the
            // tree, so the drop takes the object from here.
            mDragged = object;
            ImGui::Text("Make child");
            ImGui::EndDragDropSource();
        }
        ImGui::PopID();

        ImGui::PushID(NextId());
        if (ImGui::BeginDragDropTarget())
        {
            // Yields a payload only when the mouse is released over this row, so the move runs
            // once. Rows come from copied lists, so the object may still be drawn at its old place
            // until the next frame.
            if (ImGui::AcceptDragDropPayload(kDragPayload))
            {
                DropOnto(mDragged, object);
                mDragged = nullptr;
            }
            ImGui::EndDragDropTarget();
        }
        ImGui::PopID();
        ImGui::PopID();
    }
}

void Editor::DrawSpacesMenu()
{
    Scene* scene = GetInstance<Scene>();
    // Works because DrawHierarchy opens its window with the MenuBar flag.
    if (!ImGui::BeginMenuBar())
        return;
    if (ImGui::BeginMenu("Spaces: "))
    {
        for (size_t i = 0; i < scene->mSpaces.size(); ++i)
        {
            Space* space = scene->mSpaces[i];
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::MenuItem(space->mName.c_str(), nullptr, static_cast<int32_t>(i) == mChosenSpace))
            {
                // Camera and selection belong to the space being left, so both are renewed
                // together with it.
                scene->mCurrentSpace = space;
                ChooseSceneCamera();
                mSelected = nullptr;
                mChosenSpace = static_cast<int32_t>(i);
            }
            ImGui::PopID();
        }
        ImGui::EndMenu();
    }
    ImGui::SameLine();
    ImGui::Spacing();
    if (Space* space = scene->mCurrentSpace)
    {
        ImGui::PushItemWidth(-100);
        // Edits a copy that is refilled each frame; the space takes the new name only on Enter,
        // and text typed without it is dropped.
        std::string name = space->mName;
        if (ImGui::InputText("##hidden", &name, ImGuiInputTextFlags_EnterReturnsTrue))
            space->mName = name;
        ImGui::PopItemWidth();
        ImGui::Spacing();
        if (scene->mCamera)
            ImGui::Checkbox("Enabled", &scene->mCamera->mEnabled);
    }
    ImGui::EndMenuBar();
}

// ---- Picking --------------------------------------------------------------------------------------------------

KRVec2 Editor::MouseToWorld(const KRVec2& mouse, float windowWidth, float windowHeight, const GameObject* editorCamera)
{
    // Turns a mouse position, measured from the window's centre, into world coordinates. Viewport
    // x and y are its left and bottom edges, z and w its right and top. In a 1920 wide window with
    // a viewport from 960 to 1920, o.x is 960 - 960 + 480 = 480: a mouse x of 480 gives 0, the
    // viewport's middle, and 960 gives 480 * 1920 / 960 = 960. The camera's world transform then
    // moves the point into the scene.
    const Camera* camera = editorCamera ? editorCamera->GetComp<Camera>() : nullptr;
    const TransformComp* transform = editorCamera ? editorCamera->GetComp<TransformComp>() : nullptr;
    if (!camera || !transform)
        return mouse;
    const float left = camera->Viewport.x, bottom = camera->Viewport.y;
    const float vw = camera->Viewport.z - camera->Viewport.x;
    const float vh = camera->Viewport.w - camera->Viewport.y;
    // An empty viewport would divide by zero below, so the mouse position is returned unchanged.
    if (vw == 0.0f || vh == 0.0f)
        return mouse;
    const KRVec2 o(left - windowWidth / 2 + vw / 2, bottom - windowHeight / 2 + vh / 2);
    const KRVec2 v((mouse.x - o.x) * windowWidth / vw, (mouse.y - o.y) * windowHeight / vh);
    return transform->mWorld.MultVec(v);
}

GameObject* Editor::PickAt(const GameObject* space, const KRVec2& point)
{
    if (!space)
        return nullptr;
    GameObject* best = nullptr;
    // Also the lower limit: an object at depth -100 or below is not picked. On equal depth the
    // object met first wins, since the comparison is strict.
    float bestZ = -100.0f;
    for (GameObject* object : space->GetDescendants())
    {
        if (object->mName == "EditorCamera" || object->mbLocked)
            continue;
        const TransformComp* transform = object->GetComp<TransformComp>();
        if (!transform)
            continue;
        const Transform& world = transform->mWorld;
        // Tests an upright box around the position, ignoring rotation. The scale is taken without
        // its sign because a mirrored object has a negative one: at x = 50 with scale -40 the box
        // reaches from 30 to 70.
        if (std::fabs(point.x - world.position.x) > std::fabs(world.scale.x) / 2 ||
            std::fabs(point.y - world.position.y) > std::fabs(world.scale.y) / 2)
            continue;
        if (world.position.z > bestZ)
        {
            bestZ = world.position.z;
            best = object;
        }
    }
    return best;
}

void Editor::PickObject()
{
    Scene* scene = GetInstance<Scene>();
    const Input* input = GetInstance<Input>();
    if (!scene->mCamera || !scene->mCamera->GetComp<Camera>() || !scene->mCurrentSpace)
        return;
    if (input->mMouseButtons[0] != 2)
        return;
    // Clicks on the editor's own windows and widgets must not reach the scene behind them. The
    // panels drawn earlier in Update have by then reported what the mouse is over.
    if (ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive() || ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow))
        return;
    // A press on the gizmo's handles belongs to the gizmo, not to whatever lies under them.
    if (Gizmo::IsOver() || Gizmo::IsUsing())
        return;
    const Window* window = GetInstance<Window>();
    const KRVec2 point = MouseToWorld(input->mMousePos, static_cast<float>(window->mWidth),
                                      static_cast<float>(window->mHeight), mEditorCamera);
    // A click on empty space keeps the current selection.
    if (GameObject* hit = PickAt(scene->mCurrentSpace, point))
        mSelected = hit;
}

} // namespace KRO
