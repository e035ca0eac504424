/*
 * Runs the character-independent part of a fighter: its components and attack box, the link to the
 * opponent, the frame update, facing, projectiles and event subscriptions. OnCreate gathers the
 * fighter's own parts and LateInitialize reads the opponent's, so both fighters need OnCreate
 * behind them before either is linked. A linked fighter holds raw pointers into the other and is
 * listed in the other's mLinkedBy, through which OnDestroy clears them. Update runs the base logic
 * first, then facing, clocks and the health refill, and broadcasts health for the life bars.
 */
#include "Game/Fighters/KROFighter.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Audio/KROAudioComp.h"
#include "Engine/Audio/KROAudioEvents.h"
#include "Engine/Core/KROBlockKeys.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROBasicComponentDefaults.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KROCollisionSystem.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROBullet.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/KROGameRandom.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace KRO
{

namespace
{

constexpr float kInvMass = 0.017543859f; // 1 / 57
constexpr float kDrag = 0.7f;
constexpr float kGravityY = -20.0f;
constexpr float kRefillDelay = 3.0f;
constexpr float kOutOfBoundsLow = -3000.0f;
constexpr float kOutOfBoundsHigh = 5000.0f;

// OnCreate installs this as the facing reader. The cast also accepts null, so null or a component
// that is not a Fighter reads as 1, facing +x.
int32_t ReadFacing(const IComp* fighter)
{
    const auto* f = dynamic_cast<const Fighter*>(fighter);
    return f ? f->mFacing : 1;
}

// The first object carrying `tag` over the scene's spaces in order.
GameObject* FindTagInScene(const std::string& tag)
{
    for (Space* space : GetInstance<Scene>()->mSpaces)
        if (GameObject* found = FindByTag(tag, space))
            return found;
    return nullptr;
}

// One reader shared by all fighters. Being a function-local static, it is initialised on first
// use, so installing it does not depend on the order of static initialisation.
Fighter::TrainingFlagReader& TrainingReader()
{
    static Fighter::TrainingFlagReader reader = nullptr;
    return reader;
}

} // namespace

int HalfWindowWidth()
{
    return GetInstance<Window>()->mWidth / 2;
}

void Fighter::SetTrainingFlagReader(TrainingFlagReader reader)
{
    TrainingReader() = reader;
}

Fighter::Fighter()
{
    // The action machine comes with LogicComp; the vulnerability machine is the second.
    mMachines.emplace_back();
    mMachines[1].mActor = this;
    // The hit rules read this text; a fresh fighter is hurt by hits.
    mMachines[1].mName = "Vulnerable";
}

Fighter::~Fighter() = default;

void Fighter::FromJson(const json& j)
{
    // Anything but a JSON object, null included, leaves all members as they are.
    if (!j.is_object())
        return;
    // A key of another JSON type is reported and the member keeps its value, so bad data never ends the frame
    // loop.
    const BlockKeys keys(j, "Fighter block");
    keys.Int("Speed X", mSpeedX);
    keys.Int("Speed Y", mSpeedY);
    keys.Float("Distance in air X", mDistanceInAirX);
    keys.Float("Kick Attack Translation", mKickTranslation);
    keys.Float("Horizontal Attack Translation", mHorizontalTranslation);
    keys.Float("Vertical Attack Translation", mVerticalTranslation);
    keys.Float("Time Scale", mTimeScale);
    keys.Float("Slow Time", mSlowTime);
}

void Fighter::ToJson(json& j) const
{
    j["Speed X"] = mSpeedX;
    j["Speed Y"] = mSpeedY;
    j["Distance in air X"] = mDistanceInAirX;
    j["Kick Attack Translation"] = mKickTranslation;
    j["Horizontal Attack Translation"] = mHorizontalTranslation;
    j["Vertical Attack Translation"] = mVerticalTranslation;
    j["Slow Time"] = mSlowTime;
    j["Time Scale"] = mTimeScale;
}

void Fighter::OnCreate()
{
    GameRandom::SeedOnceFromClock();
    SetFighterFacingReader(&ReadFacing);
    GameObject* owner = mOwner;
    if (!owner)
        return;

    mTransform = owner->GetComp<TransformComp>();
    mRigidBody = owner->GetComp<RigidBody>();
    if (mRigidBody)
    {
        mRigidBody->mInvMass = kInvMass;
        mRigidBody->mDrag = kDrag;
        mRigidBody->mGravity.y = kGravityY;
    }

    mComboTimeForSlowMo = 0.2f;
    // Only raises a flag: LateInitialize sets mHealth to mMaxHealth later, and the first Update
    // then broadcasts the real starting value.
    mbSendHealthPending = true;
    owner->mbFighter = true;
    mBodyBox = owner->GetComp<Collider>();

    mActionMachine = &mMachines[0];
    mVulnerabilityMachine = &mMachines[1];
    // Reaches only the states the machines hold at this moment; states added later need their
    // mActor set by whoever adds them.
    for (Logic::StateMachine* machine : {mActionMachine, mVulnerabilityMachine})
    {
        machine->mActor = this;
        for (Logic::State* state : machine->mStates)
            state->mActor = this;
    }

    // The attack box: a hidden child the states place and the hits test against. Never saved (its name).
    auto* box = GetInstance<Factory>()->Create<GameObject>();
    box->mName = "AttackCollider";
    auto* renderable = box->AddComp<Renderable>();
    auto* collider = box->AddComp<Collider>();
    SetupColliderDefaults(collider);
    SetupRenderableDefaults(renderable);
    // Set after SetupColliderDefaults so that the defaults cannot overwrite these flags.
    collider->mbStatic = true;
    collider->mbGhost = true;
    collider->mbNoResponse = true;
    box->SetEnabled(false);
    // These cached pointers serve AttackBoxWorld and Update, and the opponent copies
    // mAttackBoxTransform in its LateInitialize, so they must be filled before that runs.
    mAttackBox = box;
    mAttackBoxCollider = collider;
    mAttackBoxRenderable = renderable;
    mAttackBoxTransform = box->GetComp<TransformComp>();
    owner->AddChild(box);

    mbGrounded = true;
    mbAirAttackUsed = false;
    mHitMarker = 30;
    mSlowTime = 200.0f;
    mSpeedX = 1000;
    mSpeedY = 2000;
    mDefaultBodyBoxScale = KRVec2(1000.0f, 1000.0f);
}

void Fighter::LateInitialize()
{
    // Stays 0 unless the opponent turns out to be a real character. Update calls UpdateFacing only
    // when it is not 0.
    mOpponentLinks = 0;
    ResourceManager* resources = GetInstance<ResourceManager>();
    mNormalShader = resources->GetResource<ShaderProgram>("TextureMap.shader");
    mHitFlashShader = resources->GetResource<ShaderProgram>("GlitchEffectscopia.shader");
    GameObject* owner = mOwner;
    if (!owner)
        return;

    // A component added this late has missed the owner's earlier start-up passes, so its three
    // start-up calls are made by hand, in their usual order.
    if (!owner->GetComp<AudioComp>())
    {
        auto* audio = owner->AddComp<AudioComp>();
        audio->OnCreate();
        audio->Initialize();
        audio->LateInitialize();
    }

    mbIsPlayer1 = owner->mTag == "Player1";
    GameObject* other = FindTagInScene(mbIsPlayer1 ? "Player2" : "Player1");
    if (other)
    {
        mOpponent = other->GetComp<Fighter>(true);
        // The search keeps a single entry when LateInitialize runs again. The entry is what lets
        // the opponent's OnDestroy find this fighter and clear its pointers.
        if (mOpponent &&
            std::find(mOpponent->mLinkedBy.begin(), mOpponent->mLinkedBy.end(), this) == mOpponent->mLinkedBy.end())
            mOpponent->mLinkedBy.push_back(this);
        if (auto* transform = other->GetComp<TransformComp>())
            mOpponentTransform = transform;
        bool hasInput = false;
        if (IComp* input = other->GetComp("InputComp", true))
        {
            input->LateInitialize();
            hasInput = true;
        }
        // Only a character (a class of its own over Fighter) has a body box, an attack box and a health worth
        // linking; a bare Fighter has no states and takes no part in a fight.
        if (mOpponent && mOpponent->GetType() != Fighter::GetStaticType())
        {
            // Pointers straight into the opponent, its mHealth included: a write through
            // mOpponentHealth changes the other fighter at once. They hold only until the
            // opponent's OnDestroy nulls them.
            mOpponentAttackBox = mOpponent->mAttackBoxTransform;
            mOpponentBodyBox = mOpponent->mBodyBox;
            mOpponentHealth = &mOpponent->mHealth;
            mOpponent->mbHasInputComp = hasInput;
            mOpponentLinks = 1;
        }
    }
    // Own x minus the opponent's, so a negative value means this fighter stands to the left.
    // UpdateFacing watches for the sign to change.
    if (mOpponentLinks != 0 && mTransform && mOpponentTransform)
        mPrevDx = mDx = mTransform->mWorld.position.x - mOpponentTransform->mWorld.position.x;

    mFacing = mbIsPlayer1 ? 1 : -1;
    if (mTransform)
    {
        mTransform->mLocal.position.x = mbIsPlayer1 ? -600.0f : 500.0f;
        mTransform->mLocal.position.y = -317.0f;
        // The skeleton art faces left unflipped.
        mTransform->mLocal.scale.x = static_cast<float>(-mFacing) * std::fabs(mTransform->mLocal.scale.x);
        // The opponent's LateInitialize and UpdateFacing read mWorld, so it has to follow the new
        // local position and scale right away.
        mTransform->UpdateWorld();
    }

    mHealth = mMaxHealth;
    mbComboWindow = false;
    mChainCount = 0;
    mbGrounded = true;
    mbIsAI = owner->GetComp("AIComp", true) != nullptr;
    mbCanAct = true;

    if (GameObject* camera = FindTagInScene("MainCamera"))
        if (auto* transform = camera->GetComp<TransformComp>())
            mCameraTransform = transform;
    if (GameObject* floor = FindTagInScene("Floor"))
        if (auto* transform = floor->GetComp<TransformComp>())
            mFloorTransform = transform;
    // The manager object, its flow component and an installed reader are all needed; if one is
    // absent, mbTraining keeps its value.
    if (GameObject* manager = FindTagInScene("InGameStateManager"))
        if (const IComp* flow = manager->GetComp("InGameStatesManager", true))
            if (TrainingReader())
                mbTraining = TrainingReader()(flow);

    // Looked up through Duration, where a misspelt key gives 0 rather than an error. The five
    // phases add up to 0.8.
    mStateDurations["JumpPrep"] = 0.1f;
    mStateDurations["JumpUp"] = 0.2f;
    mStateDurations["JumpApex"] = 0.2f;
    mStateDurations["JumpDown"] = 0.2f;
    mStateDurations["JumpLanding"] = 0.1f;

    mRefillTimer = 0.0f;
    mHitsInCombo = 1;
}

// Either fighter may go first. The first one clears the survivor's pointers, so the survivor's own
// OnDestroy finds mOpponent null and does not touch the list of a fighter that is gone.
void Fighter::OnDestroy()
{
    // A fighter that outlives this one (its object destroyed later) must keep no pointer into it.
    for (Fighter* other : mLinkedBy)
    {
        // An entry may be out of date because that fighter has since linked to another opponent;
        // its pointers must then stay.
        if (other->mOpponent != this)
            continue;
        other->mOpponent = nullptr;
        other->mOpponentTransform = nullptr;
        other->mOpponentAttackBox = nullptr;
        other->mOpponentBodyBox = nullptr;
        other->mOpponentHealth = nullptr;
        other->mOpponentLinks = 0;
    }
    mLinkedBy.clear();
    if (mOpponent)
    {
        auto& list = mOpponent->mLinkedBy;
        // Without this the opponent's OnDestroy would later follow a list entry to a fighter that
        // no longer exists.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    mOpponent = nullptr;
}

void Fighter::Update()
{
    EventSystem* events = GetInstance<EventSystem>();
    if (mbSendHealthPending)
    {
        SendHealthInfoEvent health;
        health.mHealth = mHealth;
        // Borrows the text of the owner's tag, which is enough because the event is delivered
        // before Trigger returns.
        health.mTag = mOwner ? mOwner->mTag.c_str() : "";
        events->Trigger(health, nullptr);
        mbSendHealthPending = false;
    }

    if (mTransform)
    {
        // A fighter below -3000 or above 5000 is put back at the local origin before the base
        // update works with its position; the two limits themselves still count as inside.
        const float y = mTransform->mLocal.position.y;
        if (y < kOutOfBoundsLow || y > kOutOfBoundsHigh)
            mTransform->mLocal.position = KRVec3(0.0f, 0.0f, 0.0f);
    }

    LogicComp::Update();

    // Asks the opponent for its state on every frame in which the combo window is open and this
    // computer-controlled fighter can act. The opponent's OnAnimationEnded answers inside this
    // call, so the report has arrived when Trigger returns.
    if (mbIsAI && mbComboWindow && mbCanAct && mOpponentTransform && mOpponentTransform->mOwner)
    {
        NoticeAnimationEndedEvent notice;
        events->Trigger(notice, mOpponentTransform->mOwner);
    }

    if (mOpponentLinks != 0)
        UpdateFacing();

    const float dt = static_cast<float>(GetInstance<FRC>()->mDt);
    mLeftClock += dt;
    mRightClock += dt;

    // Shows the attack box in debug mode only. This switches the renderable, not the box object
    // that OnCreate disabled.
    if (mAttackBoxRenderable)
        mAttackBoxRenderable->SetEnabled(GetInstance<Scene>()->mbDebugMode);

    // Cleared after LogicComp::Update, so a contact reported since the last frame is still visible
    // to the base update; clearing it earlier would hide it.
    mbContact = false;

    if (mbRefillRunning)
        mRefillTimer += dt;
    // Tests the timer alone: clearing mbRefillRunning pauses the count but keeps it, so a timer
    // stopped at 2 needs just over 1 more when resumed. Code that wants the whole delay again must
    // zero mRefillTimer too. Both fighters are refilled and both life bars told.
    if (mRefillTimer > kRefillDelay)
    {
        mHealth = mMaxHealth;
        if (mOpponentHealth)
            *mOpponentHealth = mMaxHealth;
        SendHealthInfoEvent own;
        own.mHealth = mHealth;
        own.mTag = mOwner ? mOwner->mTag.c_str() : "";
        events->Trigger(own, nullptr);
        SendHealthInfoEvent other;
        // Without a linked opponent the other life bar is still sent a full value.
        other.mHealth = mOpponentHealth ? *mOpponentHealth : mMaxHealth;
        other.mTag = OtherTag();
        events->Trigger(other, nullptr);
        mbRefillRunning = false;
        mRefillTimer = 0.0f;
    }
}

// A crossing is a sign change of mDx between two calls with both fighters grounded. The early
// return leaves mPrevDx alone during a jump, so jumping over the opponent is noticed on landing:
// -120 before and 80 after set mbCrossed, and mFacing becomes -1 because the opponent now has the
// smaller x.
void Fighter::UpdateFacing()
{
    if (!mOpponent || !mTransform || !mOpponentTransform || !mbGrounded || !mOpponent->mbGrounded)
        return;
    mDx = mTransform->mWorld.position.x - mOpponentTransform->mWorld.position.x;
    if ((mDx < 0.0f && mPrevDx > 0.0f) || (mDx > 0.0f && mPrevDx < 0.0f))
        mbCrossed = true;
    mPrevDx = mTransform->mWorld.position.x - mOpponentTransform->mWorld.position.x;
    if (mbCrossed)
    {
        mbAirAttackUsed = false;
        mFacing = mOpponentTransform->mLocal.position.x > mTransform->mLocal.position.x ? 1 : -1;
        // fabs drops the old sign, so the result depends on mFacing alone: facing -1 turns a
        // scale.x of -0.5 into 0.5, and repeating it leaves 0.5.
        mTransform->mLocal.scale.x = static_cast<float>(-mFacing) * std::fabs(mTransform->mLocal.scale.x);
        mbCrossed = false;
    }
}

// Only raises flags. Update lowers mbContact every frame, but nothing here lowers mbGrounded, so
// whatever takes the fighter off the ground has to do that.
bool Fighter::OnCollisionEvent(CollisionEvent* event)
{
    if (!event)
        return false;
    if (event->mKind == 0)
        mbGrounded = true;
    else if (event->mKind == 1)
        mbContact = true;
    return false;
}

void Fighter::SpawnProjectile(const std::string& name, KRVec3 offset, bool ownerIsPlayer1)
{
    // Cleared first, so that after a failed spawn nobody mistakes the previous projectile for the
    // new one.
    mProjectile = nullptr;
    if (!mOwner || !mOwner->mSpace || !mTransform)
        return;
    // Created unstarted so that the position and mbOwnerIsPlayer1 are in place before
    // LateInitialize runs at the end; Initialize is called by hand in between.
    GameObject* projectile = InstantiateArchetype(name, mOwner->mSpace, true, ArchetypeStart::DoNotStart);
    if (!projectile)
        return;
    auto* bullet = projectile->GetComp<Bullet>(true);
    if (!bullet)
    {
        Report("SpawnProjectile", "archetype \"%s\" has no Bullet; nothing is thrown", name.c_str());
        mOwner->mSpace->DestroyObject(projectile);
        return;
    }
    projectile->Initialize();
    mProjectile = projectile;
    if (auto* transform = projectile->GetComp<TransformComp>())
    {
        // Facing mirrors the x offset: from x 100 an offset of 50 gives 150 when facing right and
        // 50 when facing left. The z offset is used as the z itself, not added to the fighter's.
        KRVec3 point(mTransform->mLocal.position.x + static_cast<float>(mFacing) * offset.x,
                     mTransform->mLocal.position.y + offset.y, offset.z);
        // Local positions are relative to the parent, so a parented projectile needs the point
        // taken through the inverse of its parent's world transform.
        if (transform->mParentTransform)
            point = transform->mParentTransform->mWorld.InvMultVec(point);
        transform->mLocal.position = point;
    }
    bullet->mbOwnerIsPlayer1 = ownerIsPlayer1;
    bullet->LateInitialize();
}

bool Fighter::OnAnimationEnded(NoticeAnimationEndedEvent*)
{
    StateInfoEvent info;
    info.mStateName = CurrentStateName();
    info.mbAttackIncoming = mbAttackIncoming;
    info.mX = mTransform ? mTransform->mWorld.position.x : 0.0f;
    // operator[] adds an empty list for a state without counter moves, so this lookup can grow the
    // map and the method cannot be const.
    info.mCounterMoves = mCounterMoves[info.mStateName];
    GetInstance<EventSystem>()->Trigger(info, mOwner);
    return false;
}

// ---- Helpers ----

bool Fighter::PlayAnimation(const char* name, bool loop)
{
    if (!mSkeleton || !mSkeleton->mAnimState)
        return false;
    spine::Animation* animation = mSkeleton->FindAnimation(name);
    if (!animation)
        return false;
    // Replaces the entry on track 0 even when the same animation is already playing, which starts
    // it again from the beginning.
    mSkeleton->mAnimState->setAnimation(0, animation, loop);
    return true;
}

bool Fighter::AnimationEnded() const
{
    // No skeleton or no entry counts as ended, so a state waiting for its animation does not wait
    // forever.
    if (!mSkeleton || !mSkeleton->mAnimState)
        return true;
    const spine::TrackEntry* entry = mSkeleton->mAnimState->getCurrent(0);
    if (!entry)
        return true;
    // Track time keeps growing on a looping entry, so a loop also counts as ended after its first
    // pass: a clip from 0 to 0.8 reports true from 0.8 onwards.
    return entry->getTrackTime() >= entry->getAnimationEnd() - entry->getAnimationStart();
}

void Fighter::PlaySound(int id)
{
    auto it = mSounds.find(id);
    PlaySoundFile(it == mSounds.end() ? std::string() : it->second);
}

void Fighter::PlaySoundFile(const std::string& file)
{
    if (!mOwner)
        return;
    SFXEvent sound(file);
    GetInstance<EventSystem>()->Trigger(sound, mOwner);
}

void Fighter::SetVulnerability(const char* name, bool now)
{
    if (!mVulnerabilityMachine)
        return;
    mVulnerabilityMachine->ChangeState(name);
    // The hit rules read the machine's mName, not its current state, so writing it here makes the
    // change count for a hit later in the same frame.
    if (now)
        mVulnerabilityMachine->mName = name;
}

float Fighter::Duration(const std::string& key) const
{
    auto it = mStateDurations.find(key);
    return it == mStateDurations.end() ? 0.0f : it->second;
}

const std::string& Fighter::CurrentStateName() const
{
    // The function returns a reference, so the empty result has to be an object that outlives the
    // call.
    static const std::string none;
    if (!mActionMachine || !mActionMachine->mCurrent)
        return none;
    return mActionMachine->mCurrent->mName;
}

void Fighter::SetPlaybackSpeed(float speed)
{
    if (mSkeleton)
        mSkeleton->mSpeed = speed;
}

// Composes the transform afresh because mWorld may lag behind a local position changed this frame.
// The parent's mWorld is used as stored, so only the fighter's own changes are picked up.
Transform Fighter::CurrentWorld() const
{
    if (!mTransform)
        return Transform();
    if (mTransform->mParentTransform)
        return mTransform->mParentTransform->mWorld * mTransform->mLocal;
    return mTransform->mLocal;
}

Transform Fighter::AttackBoxWorld() const
{
    if (!mAttackBoxTransform)
        return Transform();
    return CurrentWorld() * mAttackBoxTransform->mLocal;
}

const char* Fighter::OwnTag() const
{
    return mOwner ? mOwner->mTag.c_str() : "";
}

// Any tag but "Player1", and a fighter without an owner, gives "Player1".
const char* Fighter::OtherTag() const
{
    return mOwner && mOwner->mTag == "Player1" ? "Player2" : "Player1";
}

KRVec2 Fighter::Feet() const
{
    if (!mTransform)
        return KRVec2();
    const Transform& world = mTransform->mWorld;
    return KRVec2(world.position.x, world.position.y - world.scale.y);
}

void Fighter::SubscribeFightEvents(IBase* inputComp, IBase* aiComp)
{
    // A second round of subscriptions would deliver each event twice.
    if (mbSubscribed)
        return;
    EventSystem* events = GetInstance<EventSystem>();
    mInputKey = inputComp;
    mAIKey = aiComp;
    // Needs Fighter::LateInitialize to have found the opponent; before that the key is null and no
    // HitEvent subscription is made.
    mHitKey = mOpponent;
    mOwnKey = mOwner;
    if (mInputKey)
        events->Subscribe(mInputKey, this, &Fighter::OnInputCompEvent);
    if (mHitKey)
        events->Subscribe(mHitKey, this, &Fighter::OnHitEvent);
    events->Subscribe(mAIKey, this, &Fighter::OnChangeStateEvent);
    events->Subscribe(mOwnKey, this, &Fighter::OnCollisionEvent);
    events->Subscribe(mOwnKey, this, &Fighter::OnAnimationEnded);
    mbSubscribed = true;
}

void Fighter::UnsubscribeFightEvents()
{
    if (mbSubscribed)
    {
        EventSystem* events = GetInstance<EventSystem>();
        // Uses the stored keys because mOpponent may have been nulled by the opponent's OnDestroy
        // in the meantime, and a subscription can only be removed under the key it was made with.
        if (mInputKey)
            events->Unsubscribe(mInputKey, this, &Fighter::OnInputCompEvent);
        if (mHitKey)
            events->Unsubscribe(mHitKey, this, &Fighter::OnHitEvent);
        events->Unsubscribe(mAIKey, this, &Fighter::OnChangeStateEvent);
        events->Unsubscribe(mOwnKey, this, &Fighter::OnCollisionEvent);
        events->Unsubscribe(mOwnKey, this, &Fighter::OnAnimationEnded);
        mbSubscribed = false;
    }
    // The skeleton may already be gone (components are destroyed in list order): only a component still on
    // the owner is touched.
    if (mOwner && mSkeleton && mOwner->GetComp<SkeletonAnimComp>() == mSkeleton && mSkeleton->mAnimState &&
        mSkeleton->mAnimState->getListener() == this)
        mSkeleton->mAnimState->setListener(nullptr);
}

} // namespace KRO
