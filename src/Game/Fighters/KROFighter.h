#pragma once
// Fighter: the logic component of a playable fighter, shared by the four characters (Cat, Mafia, Moth, Yokai
// derive from it). It sits on the object tagged and named "Player1" or "Player2", beside a TransformComp, a
// RigidBody, a Collider (the body box), a SkeletonAnimComp, a SkeletonRenderable, an AudioComp and either an
// InputComp or a computer-opponent component.
//
// It owns two state machines: mMachines[0] is the action machine (24 states, made by the character's
// BuildStates), mMachines[1] the vulnerability machine ("Vulnerable", "Invincible"), whose own name text is
// overwritten with "Vulnerable" or "Invincible" whenever the vulnerability changes; the hit rules read it.
//
// Lifecycle: FromJson -> OnCreate (rigid body values, the hidden "AttackCollider" child) -> Initialize ->
// LateInitialize (the character calls this one first: opponent, start position and facing, camera, floor,
// training flag; then subscribes its events and builds its states) -> Update every frame -> OnDestroy (the
// character removes its subscriptions there) -> Shutdown -> destructor.
//
// Block (all keys optional, all eight written in this order): "Speed X", "Speed Y", "Distance in air X",
// "Kick Attack Translation", "Horizontal Attack Translation", "Vertical Attack Translation", "Slow Time",
// "Time Scale". No "Brain": the states come from BuildStates. OnCreate runs after FromJson and sets
// "Speed X" 1000, "Speed Y" 2000 and "Slow Time" 200, so those file values never take effect.
//
// Main thread only; events reach a fighter synchronously inside the sender's call (the other fighter's
// Update, a Spine listener, the collision pass).
#include "Engine/Animation/spine/AnimationState.h"
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Math/KRMath.h"
#include "Game/Fighters/KROFighterIds.h"

#include <map>
#include <string>
#include <vector>

namespace KRO
{

class ChangeStateEvent;
class CollisionEvent;
class GameObject;
class HitEvent;
class InputCompEvent;
class NoticeAnimationEndedEvent;
class Collider;
class Renderable;
class RigidBody;
class ShaderProgram;
class SkeletonAnimComp;
class SkeletonRenderable;
class TransformComp;
template <typename T> class TResource;

class Fighter : public LogicComp, public spine::AnimationStateListenerObject
{
    KRO_RTTI(Fighter, LogicComp)
  public:
    Fighter();
    ~Fighter() override;

    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    void OnCreate() override;
    void LateInitialize() override;
    // Unlinks the opponent from this fighter, so a fighter whose object outlives this one keeps no pointer
    // into it. The characters remove their five subscriptions in theirs and then call this one.
    void OnDestroy() override;
    void Update() override;
    // The inspector panel (KROFighterEdit.cpp); always false.
    bool Edit() override;

    // Creates the states of both machines; nothing in a bare Fighter.
    virtual void BuildStates() {}
    // One command (an action name) under the command rules; always true.
    virtual bool OnInputCompEvent(InputCompEvent* event);
    // The defender's side of a hit: box test, damage, reaction. Returns false.
    virtual bool OnHitEvent(HitEvent* event);
    // A computer opponent's request, handed to OnInputCompEvent as a player command. Returns false.
    virtual bool OnChangeStateEvent(ChangeStateEvent* event);
    // Answers with a StateInfoEvent keyed by the own object. Returns false.
    virtual bool OnAnimationEnded(NoticeAnimationEndedEvent* event);
    // Turns to face the opponent after the fighters crossed, once both are on the ground.
    virtual void UpdateFacing();
    // Kind 0 (floor or wall) sets mbGrounded, kind 1 (the other fighter) sets mbContact. Returns false.
    virtual bool OnCollisionEvent(CollisionEvent* event);
    // Places the projectile of archetype `name` at the offset in front of the fighter; mProjectile := it.
    // A missing archetype, or one without a Bullet, places nothing (mProjectile := null).
    virtual void SpawnProjectile(const std::string& name, KRVec3 offset, bool ownerIsPlayer1);

    // The animation-state listener: timeline events go to OnSpineEvent.
    void callback(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                  spine::Event* event) override;
    // The common Spine events: "prep", "throw", "recovery", "fin", "footstep", "CatFX_yarnbomb". Other
    // callback types do nothing. The characters override it, calling this one first.
    virtual void OnSpineEvent(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                              spine::Event* event);

    // Applies one hit's damage to this fighter (blocking, combo scaling, health moved to the opponent,
    // knock-out, health and impact events).
    void TakeDamage(float damage);

    // ---- Movement rules the states use ----
    // The jump curve from the current position and mJumpDirection.
    void StartJump();
    // One step along the jump curve on unscaled frame time.
    void UpdateJump();
    // With useFloor: within 50 of the floor object's top edge (false without a floor); else mbGrounded.
    // True clears the air-attack flag.
    bool CheckGrounded(bool useFloor);
    // The speed to apply: 0 without a camera, and 0 when backing away past half a screen less 200.
    float LimitDashSpeed(float speed, bool movingRight) const;
    // The point's x kept within the camera's view less 200 on each side; the unclamped x without a camera.
    float ClampToCamera(KRVec2 point) const;

    // ---- Helpers shared by the states and the characters ----
    // Plays `name` on track 0 when the skeleton has it; false (nothing changes) otherwise.
    bool PlayAnimation(const char* name, bool loop);
    // Track 0's current entry has played once through; true when there is no entry at all.
    bool AnimationEnded() const;
    // The sound of action id `id` as an SFXEvent on the own object (an empty name when none is tabled).
    void PlaySound(int id);
    // Any sound file on the own object.
    void PlaySoundFile(const std::string& file);
    // ChangeState on the vulnerability machine; with `now` its name text changes at once too.
    void SetVulnerability(const char* name, bool now = false);
    // mStateDurations[key], 0 for a missing key.
    float Duration(const std::string& key) const;
    // The name of the action machine's current state; empty without one.
    const std::string& CurrentStateName() const;
    // The skeleton's playback speed, when there is a skeleton component.
    void SetPlaybackSpeed(float speed);
    // The attack box's world transform right now: the fighter's world transform times the box's local one.
    Transform AttackBoxWorld() const;
    // The own world transform right now (parent world times local).
    Transform CurrentWorld() const;
    // The body box's world transform right now: the own world transform times the box's local one.
    Transform BodyBoxWorld() const;
    // "Player1" / "Player2" from the own tag, and the other one.
    const char* OwnTag() const;
    const char* OtherTag() const;
    // The feet: world x, world y minus world scale y.
    KRVec2 Feet() const;

    // ---- Members (other Parts read several of them directly) ----
    TransformComp* mTransform = nullptr;
    SkeletonRenderable* mSkeletonRenderable = nullptr;
    SkeletonAnimComp* mSkeleton = nullptr;
    Renderable* mAttackBoxRenderable = nullptr;
    RigidBody* mRigidBody = nullptr;
    Logic::StateMachine* mActionMachine = nullptr;
    Logic::StateMachine* mVulnerabilityMachine = nullptr;
    bool mbIsPlayer1 = true;
    TransformComp* mOpponentTransform = nullptr;
    int mSpeedX = 200;
    int mSpeedY = 0;
    int mFallForceX = 0;
    int mFallForceY = 0;
    float mDistanceInAirX = 1.0f;
    float mKickTranslation = 100.0f;
    float mHorizontalTranslation = 100.0f;
    float mVerticalTranslation = 100.0f;
    std::map<std::string, float> mStateDurations;
    GameObject* mAttackBox = nullptr;
    Collider* mAttackBoxCollider = nullptr;
    Fighter* mOpponent = nullptr;
    float* mOpponentHealth = nullptr;
    Collider* mOpponentBodyBox = nullptr;
    Collider* mBodyBox = nullptr;
    TransformComp* mAttackBoxTransform = nullptr;
    TransformComp* mOpponentAttackBox = nullptr;
    TransformComp* mCameraTransform = nullptr;
    TransformComp* mFloorTransform = nullptr;
    bool mbTraining = false;
    bool mbRefillRunning = false;
    float mRefillTimer = 0.0f;
    bool mbHasInputComp = true; // written by the OPPONENT's LateInitialize
    bool mbIsAI = false;
    bool mbAttackIncoming = false;
    std::map<std::string, std::vector<std::string>> mCounterMoves;
    bool mbCanAct = false;
    int mCharacterId = -1;
    int mHitMarker = 30;
    float mStateDuration = 0.0f;
    float mLeftClock = 0.0f;
    float mRightClock = 0.0f;
    float mSlowTime = 0.0f;
    float mComboTimeForSlowMo = 0.0f;
    float mTimeScale = 0.0f;
    float mVerticalTimeScale = 0.0f;
    float mKickTimeScale = 0.0f;
    float mHorizontalTimeScale = 0.0f;
    float mSpecial1TimeScale = 0.0f;
    float mSpecial2TimeScale = 0.0f;
    float mDashTimeScale = 0.0f;
    float mWalkTimeScale = 0.0f;
    TResource<ShaderProgram>* mHitFlashShader = nullptr;
    TResource<ShaderProgram>* mNormalShader = nullptr;
    bool mbBusy = false;
    bool mbContact = false;
    bool mbSendHealthPending = true;
    float mHealth = 0.0f;
    float mMaxHealth = 1000.0f;
    // Every hit's health loss since the fighter was made, as TakeDamage moved it to the opponent: the tally long
    // runs and replays check the healths against. Never reset; nothing in the fight reads it.
    double mDamageTaken = 0.0;
    bool mbKnockedOut = false;
    bool mbGrounded = false;
    KRVec2 mDefaultBodyBoxScale;
    double mJumpElapsed = 0.0;
    double mJumpDuration = 0.0;
    KRVec2 mJumpStart;
    KRVec2 mJumpEnd;
    KRVec2 mJumpControl1;
    KRVec2 mJumpControl2;
    int mHitsInCombo = 1;
    int mFacing = 1;
    int mJumpDirection = 0;
    bool mbCrossed = false;
    float mPrevDx = 0.0f;
    float mDx = 0.0f;
    bool mbComboWindow = false;
    int mOpponentLinks = 0;
    bool mbAirAttackUsed = false;
    GameObject* mProjectile = nullptr;
    float mDashSpeed = 3.0f;
    std::map<int, std::string> mSounds;
    int mQueuedAttack = 0;
    int mActionId = ActionId::kIdle;
    int mChainCount = 0;

    // The match flow's training flag, read from the component found on the object tagged
    // "InGameStateManager"; the flow installs the reader, and without one the flag stays false.
    using TrainingFlagReader = bool (*)(const IComp* matchFlow);
    static void SetTrainingFlagReader(TrainingFlagReader reader);

  protected:
    // The five subscriptions every character makes, with the keys the fight events name: InputCompEvent
    // under `inputComp` (none when null), HitEvent under the opponent's Fighter (none without one),
    // ChangeStateEvent under `aiComp` (the broadcast channel when null), CollisionEvent and
    // NoticeAnimationEndedEvent under the own object. The keys are kept for UnsubscribeFightEvents.
    void SubscribeFightEvents(IBase* inputComp, IBase* aiComp);
    // Removes what SubscribeFightEvents made and detaches the fighter from its skeleton's listener slot.
    void UnsubscribeFightEvents();

  private:
    // The fighters whose mOpponent is this one, unlinked when this one goes.
    std::vector<Fighter*> mLinkedBy;
    bool mbSubscribed = false;
    IBase* mInputKey = nullptr;
    IBase* mAIKey = nullptr;
    IBase* mHitKey = nullptr;
    IBase* mOwnKey = nullptr;
};

// Window client width / 2 (integer division), the half screen the walk and jump limits use.
int HalfWindowWidth();

} // namespace KRO
