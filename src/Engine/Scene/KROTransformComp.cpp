/*
 * Places an object in the world by applying its local transform to the parent object's world
 * transform. OnCreate links the parent and computes once; after that UpdateWorld reads the
 * parent's world value as it stands, so parents must be updated before their children. Loading and
 * rotating change only the local part.
 */
#include "Engine/Scene/KROTransformComp.h"

#include "Engine/Core/KROJsonRead.h"
#include "Engine/Scene/KROGameObject.h"

#include <nlohmann/json.hpp>

namespace KRO
{

namespace
{
// The cast also matches derived types, and the pointer to the dying transform is only compared.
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
    // Only the rotation of the result is used, so position zero and scale one are neutral fillers.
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
    // push_back turns a new null value into an array, but would lengthen one already stored under
    // this key.
    json& position = j["Position"];
    position.push_back(mLocal.position.x);
    position.push_back(mLocal.position.y);
    position.push_back(mLocal.position.z);
    json& scale = j["Scale"];
    scale.push_back(mLocal.scale.x);
    scale.push_back(mLocal.scale.y);
    j["Rotation"] = mLocal.rotation;
}

} // namespace KRO
