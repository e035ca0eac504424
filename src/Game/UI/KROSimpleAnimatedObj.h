#pragma once
// SimpleAnimatedObj: a decorative prop of the menus and stages. It plays one animation of its skeleton, or
// with "Change Skin" set moves on through the first three animation names after a hold, and with a
// "Velocity" drifts sideways, reappearing at the other side past "Map Limit".
//
// Placed with a SkeletonAnimComp and a SkeletonRenderable on the same object. Its states Anim_1, Anim_2 and
// Anim_3 are named after the 1st, 2nd and 3rd animation names and play them. A state's hold is "Add Delay"
// + 7 + (a draw of the game's random-number service % 10) seconds, or with "mbUseDefaultDuration" the length
// of the animation it started; a rotating state moves on once its time in state (game time) passes half the
// hold, or the whole length with the default duration: Anim_1 -> 2nd name (two names or more), Anim_2 -> 3rd
// name (three or more), Anim_3 -> 1st name.
//
// Block (keys read only when present; a value of the wrong type is reported and the key skipped):
//   "Add Delay" int (1), "Velocity" float (0), "Skin" int (0, editor only), "SpineDataFile" string (""),
//   "Map Limit" float (2000), "Playback Speed" float (read, not applied; written from the skeleton),
//   "Change Skin" bool (false), "mbLoop" bool (true), "Animation" string (the first name; only "Idle" is
//   kept when the states are built), "mbUseDefaultDuration" bool (false).
#include "Engine/Animation/spine/AnimationState.h"
#include "Engine/Logic/KROLogicComp.h"

#include <string>
#include <vector>

namespace KRO
{

class SkeletonAnimComp;
class SkeletonRenderable;
class TransformComp;

class SimpleAnimatedObj : public LogicComp, public spine::AnimationStateListenerObject
{
    KRO_RTTI(SimpleAnimatedObj, LogicComp)
  public:
    static constexpr const char* kDefaultSpineData = "kodama.spinedata";

    SimpleAnimatedObj() = default;
    ~SimpleAnimatedObj() override;

    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    // Takes the owner's components, gives the skeleton its data ("SpineDataFile", else "kodama.spinedata"
    // when it has none) and the renderer "TextureMap.shader", starts both, then BuildStates.
    void OnCreate() override;
    // Without a skeleton nothing. Else: the last skin and the setup pose, the 1st name on track 0, the prop
    // as the animation state's listener, playback speed 1.
    void LateInitialize() override;
    // The state machine, then the drift.
    void Update() override;
    // Takes the prop off its skeleton's animation state when the skeleton is still there.
    void OnDestroy() override;
    // The editor panel (KROSimpleAnimatedObjEdit.cpp).
    bool Edit() override;

    // Keeps a leading "Idle" only, appends the skeleton's animation and skin names, adds one state per name
    // (up to three) with 0.25 s mixes between them, and enters the first. Runs once per prop.
    virtual void BuildStates();

    // The listener of the animation state: the prop ignores every event.
    void callback(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                  spine::Event* event) override;

    // Plays `name` on track 0 (looping by mbLoop) when the skeleton has it.
    void Play(const std::string& name);
    // A fresh hold time for a state entry, as described above.
    float DrawHoldTime() const;

    TransformComp* mTransform = nullptr;
    SkeletonRenderable* mRenderer = nullptr;
    SkeletonAnimComp* mAnimComp = nullptr;
    std::string mSpineDataFile;
    int mAddDelay = 1;
    float mVelocity = 0.0f;
    float mMapLimit = 2000.0f;
    float mStoredPlaybackSpeed = 1.0f;
    float mHoldTime = 0.0f;
    bool mbLoop = true;
    bool mbRotate = false;
    bool mbUseDefaultDuration = false;
    std::vector<std::string> mAnimationNames;
    std::vector<std::string> mSkinNames;
    int mSkinIndex = 0;

  private:
    bool mbStatesBuilt = false;
};

} // namespace KRO
