#pragma once
// VFX: one combat effect, a skeleton animation on a small object made from an effect archetype. It plays its
// animation on track 0, looping, and asks its space to destroy its object once the animation's duration has
// passed in real time (a Stopwatch started at construction, so slow motion cuts an effect short) or as soon
// as the animation fires the event "Timer ends"; the object is queued at most once. Asking releases the
// effect's handle at once, so the manager that counts it stops seeing it in the same frame.
//
// Block: "animationName" (read when present; written as the name of the animation now playing on track 0,
// else the name read). An effect whose skeleton plays nothing has duration 0 and goes at its first update.
#include "Engine/Animation/spine/AnimationState.h"
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Platform/KROFRC.h"
#include "Game/Fighters/KROEffectHandle.h"

#include <string>

namespace KRO
{

class SkeletonAnimComp;
class SkeletonRenderable;

class VFX : public LogicComp, public spine::AnimationStateListenerObject
{
    KRO_RTTI(VFX, LogicComp)
  public:
    ~VFX() override;
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    // Takes the owner's SkeletonAnimComp and SkeletonRenderable (exact types).
    void OnCreate() override;
    // Setup pose, this component as the animation state's listener, the named animation looping; then the
    // duration of whatever plays on track 0.
    void LateInitialize() override;
    // Releases the handle (the object is going, however it goes).
    void OnDestroy() override;
    void Update() override;

    void callback(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                  spine::Event* event) override;

    // Queues the owner for destruction (once) and releases the handle.
    void RequestDestroy();

    SkeletonRenderable* mSkeletonRenderable = nullptr;
    SkeletonAnimComp* mSkeleton = nullptr;
    std::string mAnimationName;
    float mDuration = 0.0f;
    Stopwatch mLife;
    EffectHandle mHandle; // given by the manager that made the effect; none otherwise
};

} // namespace KRO
