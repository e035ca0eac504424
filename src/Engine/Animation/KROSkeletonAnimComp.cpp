/*
 * Turns a loaded skeleton resource into a posed skeleton of its own, moves it by game time and
 * queues debug outlines. FromJson picks the resource, OnCreate builds from it through
 * StartSkeleton and CreateSkeleton, and Update runs Advance before DrawBoundingBoxes, so the
 * outlines follow the pose just computed. The skeleton and the animation state are built and
 * deleted as a pair, but both point into data the resource keeps, so that data must outlive them.
 */
#include "Engine/Animation/KROSkeletonAnimComp.h"

#include "Engine/Animation/KROSpineData.h"
#include "Engine/Animation/spine/Animation.h"
#include "Engine/Animation/spine/AnimationState.h"
#include "Engine/Animation/spine/AnimationStateData.h"
#include "Engine/Animation/spine/BoundingBoxAttachment.h"
#include "Engine/Animation/spine/Skeleton.h"
#include "Engine/Animation/spine/SkeletonData.h"
#include "Engine/Animation/spine/Skin.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Math/KRVec2.h"
#include "Engine/Math/KRVec4.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROFilePath.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace KRO
{

namespace
{
// Outline points per bounding box: the buffer is fixed so that drawing outlines never allocates. Larger boxes
// are drawn through their first 64 points.
constexpr size_t kOutlinePoints = 64;
// Holds the x, y pairs of one box at a time and is shared by every component, so two threads must
// not draw outlines at once.
float gOutline[kOutlinePoints * 2];
} // namespace

SpineData* SkeletonAnimComp::LoadedData(const TResource<SpineData>* resource)
{
    // Both parts are needed: the skeleton is built from the first, the animation state from the
    // second.
    SpineData* data = resource ? resource->GetRawResource() : nullptr;
    return data && data->mSkeletonData && data->mStateData ? data : nullptr;
}

SkeletonAnimComp::~SkeletonAnimComp()
{
    DeleteSkeleton();
}

// Nulling both pointers lets this run twice, as when OnDestroy is followed by the destructor.
void SkeletonAnimComp::DeleteSkeleton()
{
    // The state's destructor calls no listener, so a listener component deleted before us is never reached.
    delete mAnimState;
    delete mSkeleton;
    mAnimState = nullptr;
    mSkeleton = nullptr;
}

void SkeletonAnimComp::CreateSkeleton()
{
    // With no resource named, a skeleton already built stays; the old one is dropped only when
    // there is a resource to build from.
    if (!mSpineData)
        return;
    DeleteSkeleton();
    SpineData* data = LoadedData(mSpineData);
    if (!data)
        return;
    mSkeleton = new spine::Skeleton(data->mSkeletonData.get());
    mAnimState = new spine::AnimationState(data->mStateData.get());
}

void SkeletonAnimComp::StartSkeleton()
{
    CreateSkeleton();
    if (!mSkeleton)
        return;
    mSkeleton->setToSetupPose();
    // The skeleton's origin is the origin of the owner's model space; the owner's transform places it.
    mSkeleton->setPosition(0.0f, 0.0f);
    spine::SkeletonData* data = mSkeleton->getData();
    // Data without animations leaves track 0 empty, so the skeleton keeps its setup pose.
    if (!data->getAnimations().empty())
        mAnimState->setAnimation(0, data->getAnimations().front(), true);
    if (!data->getSkins().empty())
        mSkeleton->setSkin(data->getSkins().front());
}

void SkeletonAnimComp::OnCreate()
{
    mTransform = mOwner ? mOwner->GetComp<TransformComp>(false) : nullptr;
    if (!mTransform || !mSpineData)
        return;
    StartSkeleton();
}

void SkeletonAnimComp::OnDestroy()
{
    DeleteSkeleton();
}

void SkeletonAnimComp::Update()
{
    const FRC* frc = GetInstance<FRC>();
    // A 0.016 s frame at time scale 0.5 gives 0.008 s, which Advance multiplies by mSpeed. At
    // scale 0 the pose is still applied and the event still raised.
    Advance(static_cast<float>(frc->mDt * static_cast<double>(frc->mTimeScale)));
    DrawBoundingBoxes();
}

void SkeletonAnimComp::Advance(float seconds)
{
    if (!mSkeleton || !mAnimState)
        return;
    mAnimState->update(seconds * mSpeed);
    mAnimState->apply(*mSkeleton);
    PostAnimEvent event;
    GetInstance<EventSystem>()->Trigger(event, this);
    // A handler may have rebuilt or dropped the skeleton.
    if (mSkeleton)
        mSkeleton->updateWorldTransform();
}

void SkeletonAnimComp::DrawBoundingBoxes()
{
    if (!mSkeleton || !mTransform)
        return;
    const KRVec2 origin(mTransform->mWorld.position.x, mTransform->mWorld.position.y);
    const KRVec4 black(0.0f, 0.0f, 0.0f, 1.0f);
    Graphics* gfx = GetInstance<Graphics>();
    std::vector<spine::Slot*>& drawOrder = mSkeleton->getDrawOrder();
    for (size_t index = 0; index < drawOrder.size(); ++index)
    {
        spine::Slot* slot = drawOrder[index];
        spine::Attachment* attachment = slot ? slot->getAttachment() : nullptr;
        if (!attachment || attachment->getType() != spine::AttachmentType_Boundingbox)
            continue;
        auto* box = static_cast<spine::BoundingBoxAttachment*>(attachment);
        // The length counts floats, two per point: a four-corner box gives 8 / 2 = 4 points. The
        // cap keeps the write inside gOutline.
        const size_t points = std::min(box->getWorldVerticesLength() / 2, kOutlinePoints);
        if (points == 0)
            continue;
        box->computeWorldVertices(*slot, 0, points * 2, gOutline, 0, 2);
        for (size_t k = 0; k < points; ++k)
        {
            const size_t next = (k + 1) % points;
            gfx->DrawDebugLine(KRVec2(gOutline[k * 2], gOutline[k * 2 + 1]) + origin,
                               KRVec2(gOutline[next * 2], gOutline[next * 2 + 1]) + origin, black);
        }
    }
}

spine::Animation* SkeletonAnimComp::FindAnimation(const char* name) const
{
    if (!mSkeleton || !mAnimState || !name)
        return nullptr;
    return mSkeleton->getData()->findAnimation(name);
}

void SkeletonAnimComp::SetMix(const char* from, const char* to, float seconds)
{
    if (!mSkeleton || !mAnimState || !from || !to)
        return;
    mAnimState->getData()->setMix(spine::String(from), spine::String(to), seconds);
}

void SkeletonAnimComp::SetSkin(const char* name)
{
    if (!mSkeleton)
        return;
    mSkeleton->setSkin(spine::String(name ? name : ""));
}

void SkeletonAnimComp::FromJson(const json& j)
{
    auto it = j.find("spineData");
    // A block without the key keeps the current resource. Nothing is built here, so a running
    // skeleton stays until the next build.
    if (it == j.end())
        return;
    const std::string name = it->get<std::string>();
    mSpineData = GetInstance<ResourceManager>()->GetResource<SpineData>(name.c_str());
}

void SkeletonAnimComp::ToJson(json& j) const
{
    if (mSpineData && mSpineData->GetRawResource())
        j["spineData"] = mSpineData->mName;
    else
        j["spineData"] = "null";
}

} // namespace KRO
