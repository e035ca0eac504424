// The fight camera's inspector panel; kept apart so the run-time code never includes the GUI header.
#include "Engine/Scene/KROGameObject.h"
#include "Game/Fighters/KROCameraController.h"

#include <imgui.h>

namespace KRO
{

bool CameraController::Edit()
{
    if (ImGui::Button("Remove Component"))
    {
        if (GameObject* owner = mOwner)
            owner->RemoveComp(this); // shuts down and deletes this component: nothing of it is touched after
        return false;
    }
    ImGui::Checkbox("Enabled", &mEnabled);
    ImGui::Checkbox("LimitingMainCam", &mbLimitingMainCam);
    ImGui::DragFloat("Offset X", &mOffset.x, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Offset Y", &mOffset.y, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Left Limit", &mLeftLimit, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Rigth Limit", &mRightLimit, 1.0f, 0.0f, 0.0f, "%.3f");
    float zoom = mZoomReference;
    if (ImGui::DragFloat("Zoom", &zoom, 1.0f, 0.0f, 0.0f, "%.3f"))
        SetZoomReference(zoom);
    ImGui::DragFloat("Camera Speed (< 1, slow, > 1 faster)", &mXSpeed, 0.01f, 0.0f, 0.0f, "%.3f");
    return false;
}

} // namespace KRO
