#pragma once
// Bullet: a thrown projectile. It flies straight along x at a fixed speed while it plays its flight animation,
// picks the opposing fighter as its target when it starts, hits that target at most once when it comes within
// reach (damage through Fighter::TakeDamage, then a reaction), and is spent after its hit animation or when
// its lifetime runs out. Spent means disabled and untagged: the object stays in the space, inert, until the
// scene is cleared. While it flies its object is tagged "Bullet".
//
// Kinds ("mName"): "Cat" 10 damage, reach 200, reaction "GetHitLow", plays "cat minibomb floor" on hit;
// "Cat2" 80 / 200, invisible in flight and at playback speed 1.5, "GetHitHigh", shows "cat yarn bomb" on hit;
// "Moth" 10 / 100, "Stunned", gone at once; "Mafia" 80 / 250, "GetHitHigh", gone at once.
//
// Lifecycle (as the thrower's SpawnProjectile runs it): FromJson, OnCreate (components, skeleton, tag),
// Initialize, owner flag set, LateInitialize (flight animation, kind, target, direction), Update each frame.
//
// Block: "Velocity", "Lifetime", "Skin" (integer), "SpineDataFile", "Playback Speed", "mName" are read when
// present; all of them and "Add Delay" are written. No "Brain".
#include "Engine/Animation/spine/AnimationState.h"
#include "Engine/Logic/KROLogicComp.h"

#include <string>
#include <vector>

namespace KRO
{

class Collider;
class Fighter;
class SkeletonAnimComp;
class SkeletonRenderable;
class TransformComp;

class Bullet : public LogicComp, public spine::AnimationStateListenerObject
{
    KRO_RTTI(Bullet, LogicComp)
  public:
    Bullet();
    ~Bullet() override;

    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    void OnCreate() override;
    // Called by the thrower after the owner flag is set.
    void LateInitialize() override;
    // Detaches the projectile from its skeleton's listener slot.
    void OnDestroy() override;
    void Update() override;
    // The inspector panel (KROBulletEdit.cpp); always false.
    bool Edit() override;
    // Creates no states.
    virtual void BuildStates() {}

    // The listener: every animation event is ignored.
    void callback(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                  spine::Event* event) override;

    // Disabled (object, components and children) and untagged.
    void Spend();

    TransformComp* mTransform = nullptr;
    SkeletonRenderable* mSkeletonRenderable = nullptr;
    SkeletonAnimComp* mSkeleton = nullptr;
    std::string mSpineDataFile; // empty: "VFX.spinedata"
    int mAddDelay = 1;
    float mVelocity = 0.0f;
    float mPlaybackSpeed = 1.0f;
    Collider* mTargetBodyBox = nullptr;
    Fighter* mTarget = nullptr;
    int mDirection = 1;
    bool mbOwnerIsPlayer1 = false;
    float mLifetime = 1.0f;
    std::vector<std::string> mAnimationNames;
    std::string mName;
    int mSkin = 1;
    bool mbHit = false;
    int mDamage = 0;
    int mReach = 0;

  private:
    // The reaction state a hit asks of the target (null for none); also gives the target its hit flash.
    const char* ChooseReaction();
    bool AnimationEnded() const;
    void Play(const char* name, bool loop);
};

} // namespace KRO
