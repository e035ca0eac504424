/*
 * Sets up a playable fighter on top of Fighter from fixed test data and turns its animations'
 * "hit" events into HitEvents. OnCreate finds the skeleton and fills the names; LateInitialize
 * then subscribes to events, listens to the animation state, builds the states and reads their
 * durations. Each action state is a common state wrapped in Played, which starts its animation and
 * places the attack box on entry. The skeleton registered under kTestSkeletonName has to hold the
 * animations named here.
 */
#include "Fight/TestFighter.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/KROSpineData.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Logic/KROStateMachine.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/SkeletonBuilder.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFighterStates.h"

namespace KROTest::Fight
{

using namespace KRO;

namespace
{

struct Box
{
    bool mbSet = false;
    float mX = 0, mY = 0, mW = 0, mH = 0;
};

void PlaceBox(Fighter& f, const Box& box)
{
    // An unset box leaves the attack box where an earlier state put it; nothing here clears it.
    if (!box.mbSet || !f.mAttackBoxTransform)
        return;
    f.mAttackBoxTransform->mLocal.position = KRVec3(box.mX, box.mY, 0.0f);
    f.mAttackBoxTransform->mLocal.scale = KRVec2(box.mW, box.mH);
    f.mAttackBoxTransform->mLocal.rotation = 0.0f;
}

// A common state that plays one animation: attacks place their box and start the animation before the
// common entry (as the characters do), the others after it; the jump phases skip theirs during an air attack.
template <typename Base> class Played : public Base
{
  public:
    // With first set, the box and animation are in place before the common entry code runs;
    // otherwise that code runs first and may change what Play sees. A box left out is unset, so
    // PlaceBox does nothing.
    Played(const char* animation, bool loop, bool first = false, Box box = {}, bool jump = false)
        : mAnimation(animation), mbLoop(loop), mbFirst(first), mBox(box), mbJump(jump)
    {
    }
    void LogicEnter() override
    {
        // The base class depends on the template parameter, so its members are found only through
        // this-> or Base::.
        Fighter& f = this->F();
        if (mbFirst)
        {
            PlaceBox(f, mBox);
            Play(f);
            Base::LogicEnter();
            return;
        }
        Base::LogicEnter();
        PlaceBox(f, mBox);
        Play(f);
    }

  private:
    void Play(Fighter& f)
    {
        // A jump phase entered during an air attack would otherwise replace the attack's
        // animation, and the "hit" at 0.15 s in Atk_vertical could be lost. The jump states do not
        // set mbFirst, so the flag is read as the common entry left it.
        if (mbJump && f.mbAirAttackUsed)
            return;
        if (mAnimation)
            f.PlayAnimation(mAnimation, mbLoop);
    }
    const char* mAnimation;
    bool mbLoop;
    bool mbFirst;
    Box mBox;
    bool mbJump;
};

// The values are the set flag, x, y, width and height: this box sits at (-1000, 500) and measures
// 500 by 500, relative to the attack box's parent.
constexpr Box kKickBox{true, -1000.0f, 500.0f, 500.0f, 500.0f};
constexpr Box kHorizontalBox{true, -900.0f, 600.0f, 700.0f, 400.0f};
constexpr Box kVerticalBox{true, -400.0f, 300.0f, 400.0f, 500.0f};
constexpr Box kAirBox{true, -400.0f, 100.0f, 400.0f, 600.0f};
constexpr Box kSpecial2Box{true, 0.0f, 100.0f, 1800.0f, 2200.0f};

const int kSoundIds[] = {3, 6, 7, 8, 10, 13, 15, 17, 20, 23, 25, 26, 27, 28, 29, 30};

} // namespace

std::string TestSoundName(int id)
{
    return "test " + std::to_string(id) + ".wav";
}

void TestFighter::OnCreate()
{
    Fighter::OnCreate();
    if (!mOwner)
        return;
    mSkeleton = mOwner->GetComp<SkeletonAnimComp>();
    mSkeletonRenderable = mOwner->GetComp<SkeletonRenderable>();
    if (mSkeleton)
    {
        // Spine data that is already set is kept, so a test can give the fighter another skeleton.
        // The lookup uses the name a test passes to SkeletonBuilder::Register.
        if (!mSkeleton->mSpineData)
            mSkeleton->mSpineData = GetInstance<ResourceManager>()->GetResource<SpineData>(kTestSkeletonName);
        // A null transform is taken to mean the component has not been created yet. The spine data
        // is assigned above first, so it is there when OnCreate runs.
        if (!mSkeleton->mTransform)
            mSkeleton->OnCreate();
    }
    if (mOwner->mTag == "Player2")
        mbIsPlayer1 = false;
    // Only the listed ids get a name from here; id 3, for example, becomes "test 3.wav".
    for (int id : kSoundIds)
        mSounds[id] = TestSoundName(id);
    mCharacterId = CharacterId::kCat;
}

void TestFighter::LateInitialize()
{
    Fighter::LateInitialize();
    if (mBodyBox)
    {
        mBodyBox->mLocal.scale = KRVec2(1000.0f, 1000.0f);
        mBodyBox->mLocal.position = KRVec3(0.0f, 500.0f, 0.0f);
    }
    // The input component is passed on only when mbHasInputComp is set, while the AI component is
    // looked up for any fighter with an owner. Either pointer may be null.
    IComp* input = mbHasInputComp && mOwner ? mOwner->GetComp("InputComp", true) : nullptr;
    IComp* ai = mOwner ? mOwner->GetComp("AIComp", true) : nullptr;
    SubscribeFightEvents(input, ai);
    if (mSkeleton && mSkeleton->mAnimState)
    {
        PlayAnimation("Idle", true);
        // From here on the animation state reports to OnSpineEvent, which is what sends the hits.
        // It keeps a raw pointer, so this fighter must outlive its use as listener.
        mSkeleton->mAnimState->setListener(this);
    }
    BuildStates();
    // Pairs a duration key with the animation it is measured from. The lengths come from the
    // loaded skeleton, so Special1 gets 0.9 with the standard test skeleton; an animation that is
    // not found leaves its key untouched.
    const std::pair<const char*, const char*> durations[] = {{"IdleBreak", "Idle_break"},
                                                             {"Kick", "Atk_fast"},
                                                             {"Horizontal", "Atk_horizontal"},
                                                             {"Vertical", "Atk_vertical"},
                                                             {"Special1", "Atk_special1"},
                                                             {"Special2", "Atk_special2"},
                                                             {"DashF", "Dash_F"},
                                                             {"DashB", "Dash_B"},
                                                             {"Win", "Win"},
                                                             {"HitLow", "Hit_low"},
                                                             {"HitHigh", "Hit_high"},
                                                             {"Stun", "Stun"},
                                                             {"Fall", "Fall"},
                                                             {"StandUp", "StandUp"}};
    for (const auto& [key, animation] : durations)
        if (mSkeleton)
            if (spine::Animation* found = mSkeleton->FindAnimation(animation))
                mStateDurations[key] = found->getDuration();
    // Block is the one listed answer to each of these three attacks; the assignment replaces any
    // earlier list.
    for (const char* attack : {"Kick", "Horizontal", "Vertical"})
        mCounterMoves[attack] = {"Block"};
    // At a scale of 1 nothing is stretched, so the event times written in the skeleton can be used
    // directly when reasoning about frames.
    mTimeScale = mVerticalTimeScale = mKickTimeScale = mHorizontalTimeScale = 1.0f;
    mSpecial1TimeScale = mSpecial2TimeScale = mDashTimeScale = mWalkTimeScale = 1.0f;
    SetPlaybackSpeed(1.0f);
}

void TestFighter::OnDestroy()
{
    // Unsubscribes before the base class tears down, so that no fight event arrives at a
    // half-destroyed fighter.
    UnsubscribeFightEvents();
    Fighter::OnDestroy();
}

void TestFighter::BuildStates()
{
    // Without both machines no state is added at all, not even to the one that exists.
    if (!mActionMachine || !mVulnerabilityMachine)
        return;
    Logic::StateMachine& m = *mActionMachine;
    m.AddState("Idle", new Played<State_Idle>("Idle", true));
    m.AddState("IdleBreak", new Played<State_IdleBreak>("Idle_break", false));
    m.AddState("Win", new Played<State_Win>("Win", false));
    m.AddState("WalkF", new Played<State_WalkF>("Move_F", true));
    m.AddState("WalkB", new Played<State_WalkB>("Move_B", true));
    m.AddState("Block", new Played<State_Block>("Block", false));
    // From here the true after the loop flag is mbFirst, followed by the attack's box. Special1
    // passes neither, so it enters like an ordinary state and leaves the attack box alone.
    m.AddState("Kick", new Played<State_Kick>("Atk_fast", false, true, kKickBox));
    m.AddState("Horizontal", new Played<State_Horizontal>("Atk_horizontal", false, true, kHorizontalBox));
    m.AddState("Vertical", new Played<State_Vertical>("Atk_vertical", false, true, kVerticalBox));
    // Shares the animation of Vertical, and so its event times, but has a box of its own.
    m.AddState("AirAttack", new Played<State_AirAttack>("Atk_vertical", false, true, kAirBox));
    m.AddState("Special1", new Played<State_Special_1>("Atk_special1", false));
    m.AddState("Special2", new Played<State_Special_2>("Atk_special2", false, true, kSpecial2Box));
    m.AddState("DashF", new Played<State_DashF>("Dash_F", false));
    m.AddState("DashB", new Played<State_DashB>("Dash_B", false));
    // The empty braces stand for an unset box; the last true is mbJump, which the five jump phases
    // need to leave an air attack's animation running.
    m.AddState("JumpPrep", new Played<State_JumpPrep>("Jump_1prep", false, false, {}, true));
    m.AddState("JumpUp", new Played<State_JumpUp>("Jump_2up", false, false, {}, true));
    m.AddState("JumpApex", new Played<State_JumpApex>("Jump_3apex", false, false, {}, true));
    m.AddState("JumpDown", new Played<State_JumpDown>("Jump_4down", false, false, {}, true));
    m.AddState("JumpLanding", new Played<State_JumpLanding>("Jump_5recuperation", false, false, {}, true));
    m.AddState("GetHitLow", new Played<State_GetHitLow>("Hit_low", false));
    m.AddState("GetHitHigh", new Played<State_GetHitHigh>("Hit_high", false));
    m.AddState("Stunned", new Played<State_Stunned>("Stun", true));
    m.AddState("FallDown", new Played<State_FallDown>("Fall", false));
    m.AddState("StandUp", new Played<State_StandUp>("StandUp", false));
    // GetState looks the state up by name, so this has to follow the AddState calls.
    m.mInitial = m.GetState("Idle");
    m.Reset();

    Logic::StateMachine& v = *mVulnerabilityMachine;
    v.AddState("Vulnerable", new State_Vulnerable);
    v.AddState("Invincible", new State_Invincible);
    v.mInitial = v.GetState("Vulnerable");
    v.ChangeState("Vulnerable");
    v.Reset();
}

void TestFighter::OnSpineEvent(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                               spine::Event* event)
{
    Fighter::OnSpineEvent(state, type, entry, event);
    // Spine also reports starts, ends and other changes through this call, with no event attached,
    // so the type and the pointer are tested before the name is read.
    if (type != spine::EventType_Event || !event || event->getData().getName() != "hit")
        return;
    // These flags are cleared on any "hit", even when the table has no row for the action and no
    // HitEvent follows.
    mbAttackIncoming = false;
    mbCanAct = false;
    // All ids from kJumpPrep to kJumpLanding share the row stored under kJumpPrep, so a test fills
    // in one row for an attack made in any jump phase. Other ids are looked up as they are.
    auto row = mHitTable.find(
        mActionId >= ActionId::kJumpPrep && mActionId <= ActionId::kJumpLanding ? ActionId::kJumpPrep : mActionId);
    if (row == mHitTable.end())
        return;
    // Replaces the box set on entering the state, for instance the 400 by 600 kAirBox. It is done
    // before Trigger so that a handler testing the box sees the new one.
    if (mActionId >= ActionId::kJumpPrep && mActionId <= ActionId::kJumpLanding && mAttackBoxTransform)
    {
        mAttackBoxTransform->mLocal.position = KRVec3(-500.0f, 100.0f, 0.0f);
        mAttackBoxTransform->mLocal.scale = KRVec2(800.0f, 800.0f);
        mAttackBoxTransform->mLocal.rotation = 0.0f;
    }
    HitEvent hit;
    hit.mAttackKind = row->second.mKind;
    hit.mbAttackerIsPlayer1 = mbIsPlayer1;
    hit.mDamage = row->second.mDamage;
    hit.mReaction = row->second.mReaction;
    // Counts events sent, not hits landed, and goes up before the handlers run.
    ++mHitEventsSent;
    GetInstance<EventSystem>()->Trigger(hit, this);
}

bool TestFighter::OnChangeStateEvent(ChangeStateEvent* event)
{
    // Passing on a request for the current state could enter it again and restart its animation.
    // The null test comes first because mName is read right after it.
    if (!event || event->mName == CurrentStateName())
        return false;
    return Fighter::OnChangeStateEvent(event);
}

} // namespace KROTest::Fight
