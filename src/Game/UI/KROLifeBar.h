#pragma once
// LifeBar: the one bar both fighters share. Health moves from one fighter to the other, so the bar shows a
// single divider at Player 1's share of the total: the bone "lifebar_controler" slides between the bones
// "MIN" and "MAX" of the skeleton "LifeBar.spinedata", gliding to each new place in mLerpDuration seconds of
// unscaled time (so it glides at full speed during the slowed round end), and jumps to an end stop (-610 or
// 610) when a side is knocked out. The skeleton also loops a pose chosen by the two characters, switching to
// the side whose health was reported last.
//
// Driven by two handlers: SendHealthInfoEvent (broadcast) and PostAnimEvent under the owner's
// SkeletonAnimComp. No JSON keys; Update does nothing. Without the bones or the poses the part that needs
// them does nothing. Main thread only.
#include "Engine/Animation/spine/AnimationState.h"
#include "Engine/Logic/KROLogicComp.h"

#include <string>

namespace spine
{
class Bone;
}

namespace KRO
{

class PostAnimEvent;
class SendHealthInfoEvent;
class SkeletonAnimComp;
class SkeletonRenderable;
class TransformComp;

class LifeBar : public LogicComp, public spine::AnimationStateListenerObject
{
    KRO_RTTI(LifeBar, LogicComp)
  public:
    LifeBar() = default;
    ~LifeBar() override;

    void FromJson(const json&) override {}
    void ToJson(json&) const override {}
    // Duration 0.3, healths 0; gives the owner's skeleton components "LifeBar.spinedata" and
    // "TextureMap.shader" and builds them.
    void OnCreate() override;
    // Subscribes both handlers (once), finds the bones, builds the pose names, mixes them and plays Player 1's.
    void LateInitialize() override;
    // Removes both handlers.
    void OnDestroy() override;
    void Update() override {}
    // A drag field "Duration" (KROLifeBarEdit.cpp); always false.
    bool Edit() override;

    // The listener slot of the skeleton: nothing to do.
    void callback(spine::AnimationState*, spine::EventType, spine::TrackEntry*, spine::Event*) override {}

    // "P1<x>_P2<y>_P1Win" and "..._P2Win" from the settings "Player1" and "Player2".
    void BuildWinPoseNames();
    // Stores the reporting side's health and restarts its pose. Returns false.
    bool OnHealthInfo(SendHealthInfoEvent* event);
    // Moves the divider after each animation update of the bar. Returns true.
    bool OnPostAnim(PostAnimEvent* event);

    // The prefix parts of one side by character index (4 is the mirror part); empty outside 0 to 4.
    static std::string PosePart(int side, int character);

    TransformComp* mTransform = nullptr;
    SkeletonRenderable* mSkeletonRenderer = nullptr;
    SkeletonAnimComp* mSkeletonAnim = nullptr;
    std::string mP1WinPose;
    std::string mP2WinPose;
    float mP1Health = 0.0f;
    float mP2Health = 0.0f;
    spine::Bone* mBarBone = nullptr;
    float mLerpTimer = 0.0f;
    float mLerpDuration = 0.3f;
    float mTravel = 0.0f;
    float mTargetX = 0.0f;
    float mCurrentX = 0.0f;

  private:
    void PlayPose(const std::string& name);
    void Unsubscribe();

    SkeletonAnimComp* mSubscribedAnim = nullptr;
    bool mbHealthSubscribed = false;
};

} // namespace KRO
