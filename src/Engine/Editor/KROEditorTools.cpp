// The editor's tools beside the hierarchy: the transform gizmo on the selection (one undo step per drag), the
// "EditorCamera" window with the arrow-key pan, and the "Audio" window.
#include "Engine/Audio/KROAudio.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Editor/KROEditorActions.h"
#include "Engine/Editor/KROGizmo.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Math/KRMtx44.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"

#include <imgui/imgui.h>

namespace KRO
{

namespace
{

// KRMtx44 keeps rows; the gizmo takes columns.
void ToColumns(const KRMtx44& m, float out[16])
{
    // Swapping the index order does the conversion: m[0][3] lands in out[12].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[4 * c + r] = m.m[r][c];
}

} // namespace

// Takes the world matrix of a drag and writes only the part the operation names into the local
// transform, so rounding in the other two parts never reaches the object.
void Editor::ApplyGizmoMatrix(TransformComp* transform, const float* matrix, int32_t operation)
{
    if (!transform)
        return;
    // The angles come back in degrees. Only the z angle is used, turned into radians below: 90
    // becomes about 1.5708.
    float translation[3], rotation[3], scale[3];
    Gizmo::DecomposeMatrixToComponents(matrix, translation, rotation, scale);
    const TransformComp* parent = transform->mParentTransform;
    if (operation == Gizmo::kTranslate)
    {
        // The matrix is in world space while mLocal is relative to the parent, so the position
        // goes through the parent's inverse. Without a parent the two are the same.
        KRVec3 position(translation[0], translation[1], translation[2]);
        if (parent)
            position = parent->mWorld.InvMultVec(position);
        transform->mLocal.position = position;
    }
    else if (operation == Gizmo::kRotate)
        transform->SetWorldRotation(rotation[2] * 0.017453292f);
    else if (operation == Gizmo::kScale)
    {
        // The scale is wrapped in a Transform without offset or turn so that InverseConcat can
        // express it relative to the parent; only the scale is read back.
        KRVec2 local(scale[0], scale[1]);
        if (parent)
            local = parent->mWorld.InverseConcat(Transform(KRVec3(0.0f, 0.0f, 0.0f), local, 0.0f)).scale;
        transform->mLocal.scale = local;
    }
    transform->UpdateWorld();
}

// Completes the pending drag step with the state after the drag and hands it to the undo list.
// Without a pending step it does nothing, so callers need not check.
void Editor::FinishGizmoStep()
{
    if (!mPendingGizmoAction)
        return;
    SerializeEditorAction* action = mPendingGizmoAction;
    // Cleared before the push so the step has one owner at a time; ClearHistory deletes both the
    // pending step and the listed ones.
    mPendingGizmoAction = nullptr;
    if (action->mTarget)
        action->mTarget->ToJson(action->mAfter);
    PushAction(action);
}

// Runs once per frame: close a drag that lost its object, leave if the handles cannot be shown,
// read the keys, let the gizmo change the matrix, apply it, then compare the two in-use flags to
// notice the end of a drag.
void Editor::DrawGizmo()
{
    MainEngine* engine = GetInstance<MainEngine>();
    TransformComp* transform = mSelected ? mSelected->GetComp<TransformComp>() : nullptr;
    // A drag whose object is no longer the one shown (selection changed, play pressed) ends where it is, as
    // one step on the transform it started on; the handles let go, so they never carry it to another object.
    if (mPendingGizmoAction && (mPendingGizmoAction->mTarget != transform || !engine->mbPaused))
    {
        Gizmo::Current().Cancel();
        FinishGizmoStep();
        mbGizmoWasInUse = false;
    }
    const Camera* camera = mEditorCamera ? mEditorCamera->GetComp<Camera>() : nullptr;
    const TransformComp* cameraTransform = mEditorCamera ? mEditorCamera->GetComp<TransformComp>() : nullptr;
    // Read and cleared before the early return, so a restart hides the handles for one call and no
    // longer.
    const bool restarted = mbRestarted;
    mbRestarted = false;
    if (!mSelected || !engine->mbPaused || restarted || mSelected->mbPendingDestroy || !transform || !camera ||
        !cameraTransform)
    {
        // Not drawn this frame: nothing of the handles is under the mouse.
        Gizmo::Current().Cancel();
        // mbGizmoWasInUse is left as it was, so a step still pending here is closed by the next
        // full pass that finds no drag.
        return;
    }

    const Input* input = GetInstance<Input>();
    const bool control = input->mKeys[kVkControl] != 0;
    if (control && input->mKeys['G'] == 2)
        mbShowGizmo = !mbShowGizmo;
    if (input->mKeys['1'] == 2)
        mGizmoOperation = Gizmo::kTranslate;
    if (input->mKeys['2'] == 2)
        mGizmoOperation = Gizmo::kRotate;
    if (input->mKeys['3'] == 2)
        mGizmoOperation = Gizmo::kScale;

    const Window* window = GetInstance<Window>();
    Gizmo::Enable(mbShowGizmo);
    Gizmo::BeginFrame();
    Gizmo::SetOrthographic(true);
    // The rectangle covers the whole window from its top left corner, which ties the handles to
    // the same coordinates as the mouse.
    Gizmo::SetRect(0.0f, 0.0f, static_cast<float>(window->mWidth), static_cast<float>(window->mHeight));

    float view[16], projection[16], model[16];
    ToColumns(cameraTransform->mWorld.GetInvMatrix44(), view);
    ToColumns(KRMtx44::OrthoProjGL(camera->ViewRectangle.x, camera->ViewRectangle.y, 0.01f, 1000.0f), projection);
    // Brings the world transform up to date first, so the handles sit where the latest local
    // values put the object.
    transform->UpdateWorld();
    ToColumns(transform->mWorld.GetMatrix44(), model);
    // `model` goes in as the current world matrix and comes back as the dragged one.
    Gizmo::Manipulate(view, projection, mGizmoOperation, mGizmoMode, model);

    // Holding Control or moving over a window pauses the drag: nothing is applied and the step is
    // closed below. Going on afterwards opens a new step.
    if (Gizmo::IsUsing() && !control && !ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow))
    {
        mbGizmoInUse = true;
        // Only the first frame of a drag records the state, and it does so before ApplyGizmoMatrix
        // writes; recording later would lose where the drag began.
        if (!mbGizmoWasInUse)
        {
            delete mPendingGizmoAction;
            json before;
            transform->ToJson(before);
            mPendingGizmoAction = new SerializeEditorAction(transform, std::move(before));
        }
        ApplyGizmoMatrix(transform, model, mGizmoOperation);
    }
    // In use now but not before means a start, both means a drag going on, and before but not now
    // means the end, which pushes the step.
    if (!mbGizmoInUse && mbGizmoWasInUse)
        FinishGizmoStep();
    mbGizmoWasInUse = mbGizmoInUse;
    mbGizmoInUse = false;
}

void Editor::DrawEditorCameraWindow()
{
    MainEngine* engine = GetInstance<MainEngine>();
    if (!mEditorCamera || !engine->mbPaused)
        return;
    TransformComp* transform = mEditorCamera->GetComp<TransformComp>();
    if (!transform)
        return;
    const float ratio =
        transform->mLocal.scale.y != 0.0f ? transform->mLocal.scale.x / transform->mLocal.scale.y : 1.0f;
    // Beside the inspector, clear of the hierarchy and the middle of the scene.
    ImGui::SetNextWindowPos(ImVec2(1000, 20), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(300, 100), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("EditorCamera"))
    {
        // The widget needs two adjacent floats, so the position is copied out and written back
        // only when it was changed.
        float position[2] = {transform->mLocal.position.x, transform->mLocal.position.y};
        if (ImGui::DragFloat2("Position", position, 1.0f))
        {
            transform->mLocal.position.x = position[0];
            transform->mLocal.position.y = position[1];
        }
        ImGui::SliderFloat("Zoom", &transform->mLocal.scale.x, 0.1f, 20.0f, "%f");
        // Equal limits of 0 mean no limit in Dear ImGui, so a negative speed can be entered, which
        // reverses the arrow keys.
        ImGui::DragFloat("Speed", &mPanSpeed, 1.0f, 0.0f, 0.0f, "%.3f");
        transform->mLocal.scale.y = ratio * transform->mLocal.scale.y;
    }
    ImGui::End();

    const Input* input = GetInstance<Input>();
    // The pan is outside the window's block and works while the window is collapsed. The speed is
    // per frame: at 5, a key held for 60 frames moves the camera 300 units. Opposite keys cancel
    // out.
    if (input->mKeys[kVkLeft] != 0)
        transform->mLocal.position.x -= mPanSpeed;
    if (input->mKeys[kVkRight] != 0)
        transform->mLocal.position.x += mPanSpeed;
    if (input->mKeys[kVkUp] != 0)
        transform->mLocal.position.y += mPanSpeed;
    if (input->mKeys[kVkDown] != 0)
        transform->mLocal.position.y -= mPanSpeed;
}

// Group 0 is the music and group 1 the effects. The editor's own members hold the values shown,
// and the audio engine hears of them only when a control is changed.
void Editor::DrawAudioWindow()
{
    Audio* audio = GetInstance<Audio>();
    ImGui::SetNextWindowPos(ImVec2(1000, 130), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(300, 135), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Audio"))
    {
        // The checkbox has already flipped the flag when it returns true, so the flag tells the
        // state to switch to.
        const bool musicToggled = ImGui::Checkbox("Pause Music", &mbMusicPaused);
        NoteItem("check/Pause Music");
        if (musicToggled)
        {
            if (mbMusicPaused)
                audio->PauseGroup(0);
            else
                audio->ResumeGroup(0);
        }
        ImGui::SameLine();
        if (ImGui::Checkbox("Pause SFX", &mbSfxPaused))
        {
            if (mbSfxPaused)
                audio->PauseGroup(1);
            else
                audio->ResumeGroup(1);
        }
        ImGui::Separator();
        if (ImGui::SliderFloat("Master Vol", &mMasterVolume, 0.0f, 1.0f, "%.3f"))
            audio->SetMasterVolume(mMasterVolume);
        if (ImGui::SliderFloat("SFX Vol", &mSfxVolume, 0.0f, 1.0f, "%.3f"))
            audio->SetGroupVolume(1, mSfxVolume);
        if (ImGui::SliderFloat("Music Vol", &mMusicVolume, 0.0f, 1.0f, "%.3f"))
            audio->SetGroupVolume(0, mMusicVolume);
    }
    ImGui::End();
}

} // namespace KRO
