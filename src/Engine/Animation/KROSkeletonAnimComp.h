#pragma once
// SkeletonAnimComp: the logic component that owns one skeleton instance and its animation state, built on the
// skeleton data of a SpineData resource (see KROSpineData.h). Each frame the logic system runs, it advances
// the animation by game time (the measured frame time times the time scale, times mSpeed), raises
// PostAnimEvent, computes the bones' world transforms and queues the outlines of bounding-box attachments as
// debug lines. SkeletonRenderable on the same object draws the result.
//
// Game code works on the public members directly: it names the descriptor in mSpineData before OnCreate, sets
// mSpeed, plays animations on track 0 of mAnimState (after FindAnimation found them), installs its own
// listener object on mAnimState to receive the animations' events, and reads the skeleton's bones.
//
// A component without a built skeleton (no TransformComp, no resource, or a resource whose skeleton did not
// load) has null mSkeleton and mAnimState; every operation below then does nothing, and FindAnimation
// returns null, so the usual "find, then play when found" never reaches the missing state.
//
// Block: {"spineData": "<descriptor file name with extension>"}; written as "null" when the resource holds
// nothing. The state machines of the LogicComp base never run and no "Brain" is read or written.
#include "Engine/Core/KROEvents.h"
#include "Engine/Logic/KROLogicComp.h"

namespace spine
{
class Animation;
class AnimationState;
class Skeleton;
} // namespace spine

namespace KRO
{

class SpineData;
class TransformComp;
template <typename T> class TResource;

// Sent by a SkeletonAnimComp, with the component itself as the listener key, after its animation state was
// applied and before the world transforms are computed: a subscriber may still move bones for this frame.
class PostAnimEvent : public IEvent
{
    KRO_RTTI(PostAnimEvent, IEvent)
};

class SkeletonAnimComp : public LogicComp
{
    KRO_RTTI(SkeletonAnimComp, LogicComp)
  public:
    SkeletonAnimComp() = default;
    // Frees a skeleton and state still held (a component deleted without its destroy step).
    ~SkeletonAnimComp() override;

    // Finds the owner's TransformComp (exact type). With it and a resource: builds the skeleton, puts it in
    // its setup pose at (0, 0) in the owner's model space, loops the first animation on track 0 and applies
    // the first skin.
    void OnCreate() override;
    // Deletes the skeleton and the animation state.
    void OnDestroy() override;
    // Advance(frame time x time scale), then DrawBoundingBoxes.
    void Update() override;
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    // Inspector: bones, animations (selecting one loops it), skins, and the descriptors of "data/Atlas/" to
    // switch to. Always false.
    bool Edit() override;

    // (Re)builds the skeleton and the animation state from mSpineData's skeleton data and mix table; both are
    // deleted and left null when the resource holds no loaded skeleton.
    void CreateSkeleton();
    // Moves the animation by seconds x mSpeed, applies it (the installed listener gets the animations' events
    // here), triggers PostAnimEvent and computes the world transforms.
    void Advance(float seconds);
    // Queues each bounding-box outline of the draw order as debug lines in opaque black, offset by the
    // owner's world position (its rotation and scale are not applied). At most 64 points per box are drawn.
    void DrawBoundingBoxes();
    // The animation of exactly that name, searched in order; null when there is none or no skeleton.
    spine::Animation* FindAnimation(const char* name) const;
    // Sets or replaces the cross-fade time from `from` to `to` in the resource's shared mix table. Names that
    // match no animation give an entry that never applies.
    void SetMix(const char* from, const char* to, float seconds);
    // Makes that skin the skeleton's skin; an empty or unknown name leaves it with no skin. The pose is kept.
    void SetSkin(const char* name);

    TransformComp* mTransform = nullptr;         // the owner's, found in OnCreate
    TResource<SpineData>* mSpineData = nullptr;  // the skeleton resource; not owned
    spine::Skeleton* mSkeleton = nullptr;        // owned
    spine::AnimationState* mAnimState = nullptr; // owned, over the resource's mix table
    float mSpeed = 1.0f;                         // multiplied into every advance

  private:
    // Builds the skeleton and starts it: setup pose at (0, 0), first animation looping, first skin.
    void StartSkeleton();
    void DeleteSkeleton();
    // The resource's SpineData when its skeleton data and mix table loaded, else null.
    static SpineData* LoadedData(const TResource<SpineData>* resource);
};

} // namespace KRO
