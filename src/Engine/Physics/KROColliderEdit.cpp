// The collider's inspector panel, kept apart so the collision code never includes the GUI.
#include "Engine/Physics/KROCollider.h"

#include <imgui.h>

namespace KRO
{

namespace
{
// The editor's shape list and the codes its entries stand for.
const char* const kShapeNames[] = {"POINT", "AABB", "CIRCLE", "OBB", "LINELIST"};
const int32_t kShapeCodes[] = {kShapePoint, kShapeAABB, kShapeCircle, kShapeOBB, kShapeLineList};
} // namespace

bool Collider::Edit()
{
    bool changed = false;
    changed |= ImGui::DragFloat3("Position", &mLocal.position.x, 1.0f);

    float scale[2] = {mWorld.scale.x, mWorld.scale.y};
    if (ImGui::DragFloat2("Scale", scale, 1.0f))
    {
        // The field shows the world size; the local scale is what gives it under the parent transform.
        if (mParentTransform)
        {
            const Transform wanted(mWorld.position, KRVec2(scale[0], scale[1]), mWorld.rotation);
            mLocal.scale = mParentTransform->mWorld.InverseConcat(wanted).scale;
        }
        else
            mLocal.scale = KRVec2(scale[0], scale[1]);
        changed = true;
    }
    changed |= ImGui::DragFloat("Orientation", &mLocal.rotation, 1.0f, 0.0f, 0.0f, "%.3f");

    bool enabled = mEnabled;
    if (ImGui::Checkbox("Enabled", &enabled))
    {
        SetEnabled(enabled);
        changed = true;
    }
    changed |= ImGui::Checkbox("Render", &mbRender);
    changed |= ImGui::Checkbox("Ghost", &mbGhost);
    bool isStatic = mbStatic;
    if (ImGui::Checkbox("Static", &isStatic))
    {
        SetStatic(isStatic);
        changed = true;
    }

    int current = -1;
    for (int i = 0; i < 5; ++i)
        if (kShapeCodes[i] == mShape)
            current = i;
    if (ImGui::Combo("Collider Type", &current, kShapeNames, 5) && current >= 0)
    {
        mShape = kShapeCodes[current];
        changed = true;
    }

    UpdateWorld();
    return changed;
}

} // namespace KRO
