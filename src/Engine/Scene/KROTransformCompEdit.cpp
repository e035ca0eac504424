// The transform's inspector panel, kept apart so the scene code never includes the GUI.
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"

#include <imgui.h>

namespace KRO
{

bool TransformComp::Edit()
{
    bool changed = false;
    float position[3] = {mLocal.position.x, mLocal.position.y, mLocal.position.z};
    if (ImGui::DragFloat3("Position", position, 1.0f))
    {
        mLocal.position = KRVec3(position[0], position[1], position[2]);
        changed = true;
    }
    float scale[2] = {mLocal.scale.x, mLocal.scale.y};
    if (ImGui::DragFloat2("Scale", scale, 2.0f))
    {
        mLocal.scale = KRVec2(scale[0], scale[1]);
        changed = true;
    }
    float degrees = mLocal.rotation * 57.295776f;
    if (ImGui::DragFloat("Orientation", &degrees, 1.0f, 0.0f, 0.0f, "%.3f"))
    {
        mLocal.rotation = degrees * 0.017453292f;
        changed = true;
    }
    if (changed && mOwner)
    {
        // The drawing lists are sorted by depth when a renderable joins them, so a moved one joins again.
        for (const char* type : {"Renderable", "SkeletonRenderable"})
            if (IComp* drawn = mOwner->GetComp(type))
            {
                drawn->Shutdown();
                drawn->Initialize();
            }
    }
    return changed;
}

} // namespace KRO
