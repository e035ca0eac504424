// Hits and damage: the box test, blocking, combo scaling, health moved to the attacker, knock-outs and the
// events of a hit.
#include "FightTestSupport.h"

#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROFighterStates.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace KROTest::Fight
{
namespace
{

using namespace KRO;

void PlaceAt(Fighter* f, float x, float y = -317.0f)
{
    f->mTransform->mLocal.position.x = x;
    f->mTransform->mLocal.position.y = y;
    f->mTransform->UpdateWorld();
}

class HitTest : public FightTest
{
  protected:
    void SetUp() override
    {
        FightTest::SetUp();
        Load();
        mDriver->Step();
        for (TestFighter* f : {mP1, mP2})
        {
            f->mHitTable[ActionId::kJumpPrep] = {6, 80, "FallDown"};
            f->mHitTable[ActionId::kKick] = {1, 60, "GetHitLow"};
            f->mHitTable[ActionId::kVertical] = {3, 130, "FallDown"};
            f->mHitTable[ActionId::kHorizontal] = {2, 70, "GetHitHigh"};
            f->mHitTable[ActionId::kSpecial2] = {5, 240, "Stunned"};
        }
        // Player 1's kick box (world x -250, 175 wide) reaches Player 2's body at -100; the bodies stay apart.
        PlaceAt(mP2, -100.0f);
        mLog.Listen();
        mSounds.Listen(mP2->mOwner);
    }
    // Player 1 in `state` (its box placed by the state), then its "hit" event.
    void Hit(const char* state = "Kick")
    {
        if (State(mP1) != state)
        {
            Enter(mP1, state);
            PlaceAt(mP2, -100.0f); // back in reach after the frames that took
        }
        mLog.mHealth.clear();
        FireSpineEvent(*mP1, "hit");
    }
    // Player 2 in `state`, its vulnerability machine caught up.
    void Defend(const char* state)
    {
        Enter(mP2, state);
        mDriver->Step();
        PlaceAt(mP2, -100.0f);
    }
    FightLog mLog;
    SoundLog mSounds;
};

TEST_F(HitTest, AHitOfSixtyOnAFreshFighterMovesSixtyToTheAttacker)
{
    Hit();
    EXPECT_FLOAT_EQ(mP2->mHealth, 940.0f);
    EXPECT_FLOAT_EQ(mP1->mHealth, 1060.0f);
    EXPECT_EQ(mLog.mHealth, (std::vector<std::string>{"Player2 940", "Player1 1060"})); // defender first
    ASSERT_EQ(mLog.mImpacts.size(), 1u);
    EXPECT_FLOAT_EQ(mLog.mImpacts[0], 60.0f);
    EXPECT_FALSE(mLog.mLastImpact.mbDefenderFacesRight);
    EXPECT_TRUE(mLog.mLastImpact.mbFlag);
    // The hit point leans 75 towards the attacking box (to the left of Player 2) and 150 up.
    EXPECT_FLOAT_EQ(mLog.mLastImpact.mHitPoint.x, -175.0f);
    EXPECT_NEAR(mLog.mLastImpact.mHitPoint.y, mP2->mTransform->mLocal.position.y + 150.0f, 0.01f);
    EXPECT_TRUE(mLog.mBlocks.empty());
    EXPECT_EQ(Pending(mP2), "GetHitLow");
    EXPECT_EQ(mP1->mHitEventsSent, 1);
    EXPECT_FALSE(mP1->mbAttackIncoming);
    EXPECT_FALSE(mP1->mbCanAct);
    mDriver->Step();
    EXPECT_EQ(State(mP2), "GetHitLow");
}

TEST_F(HitTest, TheHitPointLeansTowardsTheBoxAndAtTheSameXTheWayTheDefenderFaces)
{
    Enter(mP1, "Kick");
    const float boxX = mP1->AttackBoxWorld().position.x; // -250
    struct Case
    {
        float mDefenderX;
        float mExpected;
    };
    for (const Case& c : {Case{-100.0f, -175.0f}, Case{-400.0f, -325.0f}, Case{boxX, boxX - 75.0f}})
    {
        SCOPED_TRACE(c.mDefenderX);
        PlaceAt(mP2, c.mDefenderX);
        mP2->TakeDamage(10.0f);
        EXPECT_FLOAT_EQ(mLog.mLastImpact.mHitPoint.x, c.mExpected);
    }
}

TEST_F(HitTest, ABlockedHitMovesHalfSlidesTheBlockerBackAndSendsNoImpact)
{
    Defend("Block");
    ASSERT_EQ(Vulnerability(mP2), "Invincible");
    Hit();
    EXPECT_FLOAT_EQ(mP2->mHealth, 970.0f);
    EXPECT_FLOAT_EQ(mP1->mHealth, 1030.0f);
    EXPECT_EQ(mLog.mBlocks.size(), 1u);
    EXPECT_TRUE(mLog.mImpacts.empty());
    EXPECT_EQ(mSounds.mSounds, std::vector<std::string>{TestSoundName(27)});
    EXPECT_FLOAT_EQ(mP2->mTransform->mLocal.position.x, -100.0f + 25.0f); // facing left: slides to the right
    EXPECT_EQ(Pending(mP2), "-");
}

TEST_F(HitTest, AHitDuringStandUpIsBlockedWithTheSoundButNoSlide)
{
    Defend("StandUp");
    ASSERT_EQ(Vulnerability(mP2), "Invincible");
    Hit();
    EXPECT_FLOAT_EQ(mP2->mHealth, 970.0f);
    EXPECT_EQ(mLog.mBlocks.size(), 1u);
    EXPECT_TRUE(mLog.mImpacts.empty());
    EXPECT_EQ(mSounds.mSounds, std::vector<std::string>{TestSoundName(27)});
    EXPECT_FLOAT_EQ(mP2->mTransform->mLocal.position.x, -100.0f);
}

TEST_F(HitTest, HitsOnAFighterDownOnTheGroundRestartItsFallAndScaleFromTheSecond)
{
    Defend("FallDown");
    auto* fall = static_cast<State_FallDown*>(mP2->mActionMachine->mCurrent);
    mDriver->Step(10);
    PlaceAt(mP2, -100.0f);
    ASSERT_GT(fall->mTimeInState, 0.1f);
    mP2->mbGrounded = true;
    const float expected[] = {60.0f, 60.0f * 4.0f / 5.0f, 60.0f * 4.0f / 6.0f};
    float health = mP2->mHealth;
    for (float loss : expected)
    {
        SCOPED_TRACE(loss);
        Hit();
        EXPECT_NEAR(health - mP2->mHealth, loss, 1e-3f);
        health = mP2->mHealth;
        EXPECT_FLOAT_EQ(fall->mTimeInState, 0.0f); // entered again at once
        EXPECT_FLOAT_EQ(fall->mCurveStart.x, -100.0f);
        EXPECT_EQ(State(mP2), "FallDown");
    }
    EXPECT_EQ(mP2->mHitsInCombo, 4);
}

TEST_F(HitTest, AnAirborneFighterAlwaysFallsEvenWhenInvincible)
{
    mP2->mbGrounded = false;
    Hit();
    EXPECT_EQ(Pending(mP2), "FallDown");
    EXPECT_EQ(mP2->mHitsInCombo, 2);
    EXPECT_FLOAT_EQ(mP2->mHealth, 940.0f);

    mP2->mActionMachine->mNext = mP2->mActionMachine->mCurrent;
    mP2->mVulnerabilityMachine->mName = "Invincible";
    mP2->mHitsInCombo = 1;
    const float before = mP2->mHealth;
    Hit();
    EXPECT_EQ(Pending(mP2), "FallDown");
    EXPECT_FLOAT_EQ(before - mP2->mHealth, 30.0f);
}

TEST_F(HitTest, AStunningHitOnAStunnedFighterKnocksItBack)
{
    mP1->mHitTable[ActionId::kKick] = {1, 60, "Stunned"};
    Defend("Stunned");
    Hit();
    EXPECT_EQ(Pending(mP2), "GetHitHigh");
}

TEST_F(HitTest, AKnockOutKeepsTheReactionTheHitAskedFor)
{
    mP2->mHealth = 50.0f;
    Hit();
    EXPECT_FLOAT_EQ(mP2->mHealth, -10.0f); // not clamped
    EXPECT_FLOAT_EQ(mP1->mHealth, 1060.0f);
    EXPECT_TRUE(mP2->mbKnockedOut);
    EXPECT_EQ(Pending(mP2), "GetHitLow"); // requested after the knock-out's "FallDown"
    mDriver->Step();
    EXPECT_EQ(State(mP2), "GetHitLow");
    EXPECT_TRUE(mP2->mbKnockedOut);
}

TEST_F(HitTest, ABoxThatMissesDoesNothingAtAll)
{
    Enter(mP1, "Kick");
    PlaceAt(mP2, 300.0f); // 262.5 is the reach in x; 550 is out of it
    FireSpineEvent(*mP1, "hit");
    EXPECT_FLOAT_EQ(mP2->mHealth, 1000.0f);
    EXPECT_FLOAT_EQ(mP1->mHealth, 1000.0f);
    EXPECT_TRUE(mLog.mHealth.empty());
    EXPECT_TRUE(mLog.mImpacts.empty());
    EXPECT_EQ(Pending(mP2), "-");
    // The edge itself is a miss too (strict comparison): x distance exactly the sum of the half widths.
    PlaceAt(mP2, -250.0f + 262.5f);
    FireSpineEvent(*mP1, "hit");
    EXPECT_FLOAT_EQ(mP2->mHealth, 1000.0f);
}

TEST_F(HitTest, AJumpHitPlacesItsBoxFirstAndTestsItUnscaled)
{
    Enter(mP1, "JumpUp");
    mDriver->Step();
    PlaceAt(mP1, -600.0f, -317.0f);
    // The unscaled 800 box at (-500, 100) from x -600 lies around x -425: Player 2's body at 0 is 425 away,
    // within (350 + 800) / 2 = 575 but out of the object-scaled box's reach, (350 + 280) / 2 = 315.
    PlaceAt(mP2, 0.0f);
    FireSpineEvent(*mP1, "hit");
    EXPECT_FLOAT_EQ(mP1->mAttackBoxTransform->mLocal.scale.x, 800.0f);
    EXPECT_FLOAT_EQ(mP1->mAttackBoxTransform->mLocal.position.x, -500.0f);
    EXPECT_FLOAT_EQ(mP2->mHealth, 920.0f);
    EXPECT_EQ(Pending(mP2), "FallDown");
}

TEST_F(HitTest, ATrainingHitRestartsTheRefill)
{
    mP2->mbTraining = true;
    mP2->mRefillTimer = 2.0f;
    Hit();
    EXPECT_TRUE(mP2->mbRefillRunning);
    EXPECT_FLOAT_EQ(mP2->mRefillTimer, 0.0f);
}

TEST_F(HitTest, ActionIdsWithoutARowSendNothing)
{
    Hit("Special1");
    EXPECT_EQ(mP1->mHitEventsSent, 0);
    EXPECT_FLOAT_EQ(mP2->mHealth, 1000.0f);
}

TEST_F(HitTest, WithoutTheAttackersLinksNoHitIsProcessed)
{
    mP2->mOpponentAttackBox = nullptr;
    Hit();
    EXPECT_FLOAT_EQ(mP2->mHealth, 1000.0f);
    mP2->mOpponentAttackBox = mP1->mAttackBoxTransform;
    mP2->mOpponentHealth = nullptr;
    Hit();
    EXPECT_FLOAT_EQ(mP2->mHealth, 1000.0f);
}

TEST_F(HitTest, TheHitFlashShowsOnAHurtFighterAndIdleEndsIt)
{
    auto* renderable = mP2->mOwner->AddComp<SkeletonRenderable>(); // no OnCreate: only its shader slot is used
    mP2->mSkeletonRenderable = renderable;
    renderable->mShaderProgram = mP2->mNormalShader;
    Hit();
    EXPECT_EQ(renderable->mShaderProgram, mP2->mHitFlashShader);
    EXPECT_TRUE(mDriver->StepUntil([&] { return State(mP2) == "Idle"; }, 120));
    EXPECT_EQ(renderable->mShaderProgram, mP2->mNormalShader);
}

// Over a long scripted exchange of attacks from both sides the two healths always add up to 2000: whatever
// one loses the other gains.
TEST_F(HitTest, TheTwoHealthsAlwaysSumToTwoThousand)
{
    const char* attacks[] = {"Kick", "Vertical", "Horizontal", "Special2", "JumpU", "Block", "Kick"};
    int hits = 0;
    PlaceAt(mP1, -300.0f);
    PlaceAt(mP2, 100.0f);
    for (int frame = 0; frame < 3600; ++frame)
    {
        if (frame % 17 == 0)
            Command(mP1, attacks[(frame / 17) % 7]);
        if (frame % 23 == 5)
            Command(mP2, attacks[(frame / 23 + 3) % 7]);
        if (frame % 240 == 0)
        {
            PlaceAt(mP1, -300.0f);
            PlaceAt(mP2, 100.0f);
        }
        const float before = mP1->mHealth + mP2->mHealth;
        const size_t events = mLog.mHealth.size();
        mDriver->Step();
        if (mLog.mHealth.size() != events)
            ++hits;
        ASSERT_NEAR(mP1->mHealth + mP2->mHealth, 2000.0f, 0.01f) << "frame " << frame;
        ASSERT_NEAR(before, 2000.0f, 0.01f);
    }
    EXPECT_GT(hits, 20); // the script really exchanged blows
}

} // namespace
} // namespace KROTest::Fight
