// Commands and combos: the command rules as a table, the combo chain through real animation events, air
// attacks once per jump, and the common Spine events.
#include "FightTestSupport.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Scene/KROTransformComp.h"

namespace KROTest::Fight
{
namespace
{

using namespace KRO;

TEST_F(FightTest, CommandRulesTable)
{
    struct Case
    {
        const char* mState;
        const char* mCommand;
        const char* mRequested; // "-": no change requested
        int mJumpDirection;     // checked for JumpPrep
        bool mAirborne = false;
        bool mLocked = false;
    };
    const Case cases[] = {
        {"Idle", "WalkF", "WalkF", 0},
        {"Idle", "Kick", "Kick", 0},
        {"Idle", "JumpU", "JumpPrep", 0},
        {"Idle", "Win", "Win", 0},
        {"Idle", "NoSuchMove", "-", 0},
        {"Idle", "Kick", "-", 0, false, true}, // locked input
        {"WalkF", "JumpU", "JumpPrep", 1},
        {"WalkB", "JumpU", "JumpPrep", -1},
        {"DashF", "JumpU", "JumpPrep", 1},
        {"DashB", "JumpU", "JumpPrep", -1},
        {"Block", "JumpU", "JumpPrep", 0},
        {"StandUp", "JumpU", "JumpPrep", 0},
        {"Kick", "JumpU", "JumpPrep", 0}, // a jump cancels an attack
        {"Special2", "JumpU", "JumpPrep", 0},
        {"JumpUp", "JumpU", "-", 0, true},
        {"JumpLanding", "JumpU", "-", 0},
        {"Kick", "WalkF", "-", 0},
        {"Vertical", "WalkB", "-", 0},
        {"WalkF", "WalkB", "WalkB", 0}, // reversal
        {"WalkB", "WalkF", "WalkF", 0},
        {"WalkF", "DashF", "DashF", 0},
        {"DashF", "Special1", "Special1", 0}, // specials interrupt anything on the ground
        {"Kick", "Special2", "Special2", 0},
        {"JumpUp", "Special1", "-", 0, true},
        {"DashF", "Kick", "-", 0}, // busy
        {"Win", "WalkF", "-", 0},
        {"GetHitLow", "Kick", "-", 0},
        {"GetHitHigh", "Special1", "-", 0},
        {"Stunned", "WalkB", "-", 0},
        {"FallDown", "JumpU", "-", 0},
        {"Block", "Kick", "Kick", 0},
        {"Idle", "Block", "Block", 0},
        {"Idle", "Idle", "-", 0},
    };
    Load();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mState) + " + " + c.mCommand);
        Enter(mP1, c.mState);
        mP1->mbGrounded = !c.mAirborne;
        GetInstance<Input>()->mbLocked = c.mLocked;
        Command(mP1, c.mCommand);
        GetInstance<Input>()->mbLocked = false;
        EXPECT_EQ(Pending(mP1), c.mRequested);
        if (std::string(c.mRequested) == "JumpPrep")
        {
            EXPECT_EQ(mP1->mJumpDirection, c.mJumpDirection);
        }
        mP1->mActionMachine->mNext = mP1->mActionMachine->mCurrent; // drop the request
        mP1->mbGrounded = true;
        Enter(mP1, "Idle");
    }
}

TEST_F(FightTest, TwoCommandsInOneFrameTheFirstWins)
{
    Load();
    Command(mP1, "Kick");
    Command(mP1, "WalkF");
    Command(mP1, "Special1");
    EXPECT_EQ(Pending(mP1), "Kick");
    mDriver->Step();
    EXPECT_EQ(State(mP1), "Kick");
}

TEST_F(FightTest, AComputerRequestIsACommandUnlessItNamesTheCurrentState)
{
    Load();
    EventSystem* events = GetInstance<EventSystem>();
    ChangeStateEvent same("Idle");
    events->Trigger(same, nullptr); // a fighter without an AIComp listens on the broadcast channel
    EXPECT_EQ(Pending(mP1), "-");
    ChangeStateEvent walk("WalkB");
    events->Trigger(walk, nullptr);
    EXPECT_EQ(Pending(mP1), "WalkB");
    EXPECT_EQ(Pending(mP2), "WalkB");
    mDriver->Step();
    GetInstance<Input>()->mbLocked = true;
    ChangeStateEvent kick("Kick");
    events->Trigger(kick, nullptr);
    EXPECT_EQ(Pending(mP1), "-"); // the lock drops the computer's commands too
    GetInstance<Input>()->mbLocked = false;
}

TEST_F(FightTest, TheComboWindowQueuesADifferentAttackOnly)
{
    Load();
    Enter(mP1, "Kick");
    mP1->mbComboWindow = false;
    Command(mP1, "Vertical");
    EXPECT_EQ(mP1->mQueuedAttack, 0); // window closed: falls through to the busy rule
    FireSpineEvent(*mP1, "prep");
    EXPECT_TRUE(mP1->mbComboWindow);
    Command(mP1, "Kick");
    EXPECT_EQ(mP1->mQueuedAttack, 0);
    EXPECT_EQ(Pending(mP1), "-");
    Command(mP1, "Vertical");
    EXPECT_EQ(mP1->mQueuedAttack, ActionId::kVertical);
    Command(mP1, "Horizontal"); // a later press replaces the earlier
    EXPECT_EQ(mP1->mQueuedAttack, ActionId::kHorizontal);
    EXPECT_EQ(Pending(mP1), "-");
}

TEST_F(FightTest, AttacksChainThreeFollowUpsThroughTheirRecoveryEventsAndNoMore)
{
    Load();
    Command(mP1, "Kick");
    mDriver->Step();
    ASSERT_EQ(State(mP1), "Kick");
    ASSERT_TRUE(mDriver->StepUntil([&] { return mP1->mbComboWindow; }, 30)); // "prep"
    Command(mP1, "Vertical");
    ASSERT_TRUE(mDriver->StepUntil([&] { return State(mP1) != "Kick"; }, 60));
    EXPECT_EQ(State(mP1), "Vertical"); // started at Kick's "recovery", before its "fin"
    EXPECT_EQ(mP1->mChainCount, 1);
    Command(mP1, "Horizontal");
    ASSERT_TRUE(mDriver->StepUntil([&] { return State(mP1) != "Vertical"; }, 60));
    EXPECT_EQ(State(mP1), "Horizontal");
    EXPECT_EQ(mP1->mChainCount, 2);
    Command(mP1, "Kick");
    ASSERT_TRUE(mDriver->StepUntil([&] { return State(mP1) != "Horizontal"; }, 60));
    EXPECT_EQ(State(mP1), "Kick");
    EXPECT_EQ(mP1->mChainCount, 3);
    Command(mP1, "Vertical"); // queued, but a fourth follow-up never starts
    EXPECT_EQ(mP1->mQueuedAttack, ActionId::kVertical);
    ASSERT_TRUE(mDriver->StepUntil([&] { return State(mP1) != "Kick"; }, 60));
    EXPECT_EQ(State(mP1), "Idle"); // Kick's own "fin"
    EXPECT_EQ(mP1->mQueuedAttack, 0);
    EXPECT_EQ(mP1->mChainCount, 0);

    // A fresh chain may chain again.
    Command(mP1, "Horizontal");
    mDriver->Step();
    ASSERT_TRUE(mDriver->StepUntil([&] { return mP1->mbComboWindow; }, 30));
    Command(mP1, "Kick");
    ASSERT_TRUE(mDriver->StepUntil([&] { return State(mP1) != "Horizontal"; }, 60));
    EXPECT_EQ(State(mP1), "Kick");
}

TEST_F(FightTest, ARecoveryWithNothingQueuedStillCountsInTheChain)
{
    Load();
    Enter(mP1, "Kick");
    FireSpineEvent(*mP1, "recovery");
    EXPECT_EQ(mP1->mChainCount, 1);
    EXPECT_EQ(Pending(mP1), "-");
    mP1->mQueuedAttack = ActionId::kKick; // the attack already playing is not restarted
    FireSpineEvent(*mP1, "recovery");
    EXPECT_EQ(mP1->mChainCount, 1);
    EXPECT_EQ(mP1->mQueuedAttack, 0);
    EXPECT_EQ(Pending(mP1), "-");
}

TEST_F(FightTest, AnAirAttackPlaysOncePerJumpAndItsFinEndsTheJump)
{
    Load();
    mDriver->Step(2);
    mP1->mQueuedAttack = ActionId::kHorizontal;
    Command(mP1, "JumpU");
    ASSERT_TRUE(mDriver->StepUntil([&] { return State(mP1) == "JumpUp"; }, 30));
    Command(mP1, "Kick");
    EXPECT_TRUE(mP1->mbAirAttackUsed);
    EXPECT_EQ(mP1->mQueuedAttack, ActionId::kJumpUp + 1); // no follow-up has this id
    EXPECT_EQ(Pending(mP1), "-");
    mDriver->Step();
    EXPECT_EQ(State(mP1), "JumpUp");
    EXPECT_EQ(Playing(mP1), "Atk_vertical");
    // The second attack of the jump does nothing.
    const float trackTime = mP1->mSkeleton->mAnimState->getCurrent(0)->getTrackTime();
    Command(mP1, "Vertical");
    EXPECT_EQ(Pending(mP1), "-");
    EXPECT_FLOAT_EQ(mP1->mSkeleton->mAnimState->getCurrent(0)->getTrackTime(), trackTime);
    // The next phases keep the air animation.
    ASSERT_TRUE(mDriver->StepUntil([&] { return State(mP1) == "JumpApex" || State(mP1) == "Idle"; }, 30));
    EXPECT_EQ(Playing(mP1), "Atk_vertical");
    // Its "fin" (a ground attack's) puts the fighter in Idle in mid-air.
    ASSERT_TRUE(mDriver->StepUntil([&] { return State(mP1) == "Idle"; }, 60));
    EXPECT_GT(mP1->mTransform->mLocal.position.y, -250.0f);
    // Back on the ground, the next command clears the flag.
    mDriver->StepUntil([&] { return mP1->mTransform->mLocal.position.y < -300.0f && mP1->mbGrounded; }, 120);
    EXPECT_TRUE(mP1->mbAirAttackUsed);
    Command(mP1, "Block");
    EXPECT_FALSE(mP1->mbAirAttackUsed);
}

TEST_F(FightTest, TheCommonSpineEventsSetTheFlagsAtOnce)
{
    Load();
    Enter(mP1, "Kick");
    mP1->mbCanAct = false;
    mP1->mbComboWindow = false;
    mP1->mbAttackIncoming = false;
    FireSpineEvent(*mP1, "throw");
    EXPECT_TRUE(mP1->mbCanAct);
    EXPECT_EQ(Vulnerability(mP1), "Invincible"); // the text at once, the machine at its next update
    EXPECT_EQ(mP1->mVulnerabilityMachine->mNext->mName, "Invincible");
    FireSpineEvent(*mP1, "prep");
    EXPECT_TRUE(mP1->mbAttackIncoming);
    EXPECT_TRUE(mP1->mbComboWindow);
    EXPECT_EQ(Vulnerability(mP1), "Vulnerable");
    GetInstance<FRC>()->mTimeScale = 0.5f;
    FireSpineEvent(*mP1, "recovery");
    EXPECT_FALSE(mP1->mbCanAct);
    EXPECT_FLOAT_EQ(GetInstance<FRC>()->mTimeScale, 1.0f);
    FireSpineEvent(*mP1, "fin");
    EXPECT_FALSE(mP1->mbComboWindow);
    EXPECT_TRUE(mP1->mbCanAct);
    EXPECT_EQ(Pending(mP1), "Idle");

    // Other callback types and names do nothing.
    mP1->mbCanAct = false;
    spine::EventData data("prep");
    spine::Event event(0.0f, data);
    mP1->callback(nullptr, spine::EventType_Complete, nullptr, &event);
    mP1->callback(nullptr, spine::EventType_Event, nullptr, nullptr);
    FireSpineEvent(*mP1, "Prep");
    EXPECT_FALSE(mP1->mbCanAct);
}

TEST_F(FightTest, FootstepsAndTheYarnBombGoOutAtTheFeet)
{
    Load();
    mDriver->Step();
    FightLog log;
    log.Listen();
    SoundLog sounds;
    sounds.Listen(mP1->mOwner);
    mP1->mRigidBody->mVelocity.x = 10.0f;
    FireSpineEvent(*mP1, "footstep");
    mP1->mRigidBody->mVelocity.x = 0.0f;
    FireSpineEvent(*mP1, "footstep");
    EXPECT_EQ(log.mSteps, (std::vector<int>{-1, 1}));
    EXPECT_EQ(log.mStepFighters[0], mP1);
    FireSpineEvent(*mP1, "CatFX_yarnbomb");
    ASSERT_EQ(log.mBombs.size(), 1u);
    const Transform& world = mP1->mTransform->mWorld;
    EXPECT_FLOAT_EQ(log.mBombs[0].x, world.position.x);
    EXPECT_FLOAT_EQ(log.mBombs[0].y, world.position.y - world.scale.y);
    EXPECT_EQ(sounds.mSounds, std::vector<std::string>{"CATBOMB.wav"});

    // The walk animations' own footsteps reach the effects.
    Enter(mP1, "WalkF");
    mDriver->Step(30);
    EXPECT_GE(log.mSteps.size(), 3u);
}

} // namespace
} // namespace KROTest::Fight
