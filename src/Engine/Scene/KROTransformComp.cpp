#include "Engine/Scene/KROTransformComp.h"

#include "Engine/Core/KROJsonRead.h"
#include "Engine/Scene/KROGameObject.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

namespace KRO
{

namespace
{
void UnlinkFrom(const TransformComp* gone, GameObject* object)
{
    for (IComp* comp : object->mComponents)
        if (auto* transform = dynamic_cast<TransformComp*>(comp))
            if (transform->mParentTransform == gone)
                transform->mParentTransform = nullptr;
}
} // namespace

TransformComp::~TransformComp()
{
    // Whatever linked to this transform (the children's transforms, a collider on the same object) must not
    // keep reading it once it is gone.
    if (!mOwner)
        return;
    UnlinkFrom(this, mOwner);
    for (GameObject* child : mOwner->mChildren)
        if (child)
            UnlinkFrom(this, child);
}

void TransformComp::OnCreate()
{
    if (mOwner && mOwner->mParent)
        mParentTransform = mOwner->mParent->GetComp<TransformComp>();
    UpdateWorld();
}

void TransformComp::UpdateWorld()
{
    mWorld = mParentTransform ? mParentTransform->mWorld * mLocal : mLocal;
}

void TransformComp::SetWorldRotation(float angle)
{
    if (!mParentTransform)
    {
        mLocal.rotation = angle;
        return;
    }
    const Transform target(KRVec3(0.0f, 0.0f, 0.0f), KRVec2(1.0f, 1.0f), angle);
    mLocal.rotation = mParentTransform->mWorld.InverseConcat(target).rotation;
}

void TransformComp::FromJson(const json& j)
{
    if (!j.is_object())
        return;
    JsonRead::ReadTransform(j, mLocal);
}

void TransformComp::ToJson(json& j) const
{
    json& position = j["Position"];
    position.push_back(mLocal.position.x);
    position.push_back(mLocal.position.y);
    position.push_back(mLocal.position.z);
    json& scale = j["Scale"];
    scale.push_back(mLocal.scale.x);
    scale.push_back(mLocal.scale.y);
    j["Rotation"] = mLocal.rotation;
}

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
