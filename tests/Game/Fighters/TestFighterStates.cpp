// The action and vulnerability states: timings, the jump and knock-down curves, the walk limits, push-back.
#include "FightTestSupport.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROFighterStates.h"
#include "Game/KROGameRandom.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace KROTest::Fight
{
namespace
{

using namespace KRO;

// Writes x and y only, so the depth a state has set stays. UpdateWorld runs at once because code
// that reads the world position before the next frame would otherwise still see the old place.
void PlaceAt(Fighter* f, float x, float y = -317.0f)
{
    f->mTransform->mLocal.position.x = x;
    f->mTransform->mLocal.position.y = y;
    f->mTransform->UpdateWorld();
}

TEST_F(FightTest, TheIdleBreakComesAfterEightToElevenSecondsOfGameTime)
{
    Load();
    mDriver->mDt = 0.25;
    std::set<int> delays;
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        SCOPED_TRACE(seed);
        // Seeded before Idle is entered, since entry is where the delay is drawn. Each seed
        // therefore gives a repeatable delay, and twelve of them are enough to show more than one
        // value.
        GameRandom::Seed(seed);
        Enter(mP1, "Win"); // leave Idle to enter it afresh
        Enter(mP1, "Idle");
        const float delay = mP1->mStateDuration;
        ASSERT_TRUE(delay == 8.0f || delay == 9.0f || delay == 10.0f || delay == 11.0f) << delay;
        delays.insert(static_cast<int>(delay));
        const float entered = mP1->mActionMachine->mCurrent->mTimeInState;
        int frames = 0;
        // The cap of 60 frames is 15 s of game time, beyond the longest delay of 11 s, so a break
        // that never comes fails the check below instead of looping forever. With a delay of 8 and
        // a time of 0 at entry, the loop takes 33 frames: 33 * 0.25 = 8.25. Steps of 0.25 add up
        // exactly in floating point.
        while (State(mP1) == "Idle" && frames < 60)
        {
            mDriver->Step();
            ++frames;
        }
        EXPECT_EQ(State(mP1), "IdleBreak");
        // Left in the first update whose time in state is past the delay.
        EXPECT_FLOAT_EQ(entered + frames * 0.25f, delay + 0.25f);
    }
    EXPECT_GE(delays.size(), 2u); // drawn, not fixed
}

// Every value is first moved away from its idle setting, partly by Kick and partly by hand.
// Otherwise a reset that did nothing would go unnoticed.
TEST_F(FightTest, IdleEntryResetsTheFightFlagsAndTheAttackBox)
{
    Load();
    auto* renderable = mP1->mOwner->AddComp<SkeletonRenderable>(); // no OnCreate: only its shader slot is used
    mP1->mSkeletonRenderable = renderable;
    renderable->mShaderProgram = mP1->mHitFlashShader;
    Enter(mP1, "Kick");
    EXPECT_FLOAT_EQ(mP1->mTransform->mLocal.position.z, 1.0f);
    EXPECT_FLOAT_EQ(mP1->mAttackBoxTransform->mLocal.scale.x, 500.0f);
    mP1->mChainCount = 2;
    mP1->mbKnockedOut = true;
    mP1->mHitsInCombo = 3;
    mP1->mJumpDirection = 1;
    Enter(mP1, "Idle");
    EXPECT_EQ(mP1->mActionId, ActionId::kIdle);
    EXPECT_FLOAT_EQ(mP1->mTransform->mLocal.position.z, 0.0f);
    EXPECT_FLOAT_EQ(mP1->mAttackBoxTransform->mLocal.scale.x, 0.0f);
    EXPECT_FLOAT_EQ(mP1->mAttackBoxTransform->mLocal.position.x, 0.0f);
    EXPECT_EQ(mP1->mChainCount, 0);
    EXPECT_FALSE(mP1->mbKnockedOut);
    EXPECT_EQ(mP1->mHitsInCombo, 1);
    EXPECT_EQ(mP1->mJumpDirection, 0);
    EXPECT_TRUE(mP1->mbComboWindow);
    EXPECT_FLOAT_EQ(mP1->mRigidBody->mGravity.y, -50.0f);
    EXPECT_EQ(renderable->mShaderProgram, mP1->mNormalShader); // the hit flash ends
    Enter(mP1, "Block");
    // Gravity belongs to the state: Block uses a weaker pull than the -50 Idle has just set. The
    // combo window, by contrast, stays open from Idle into Block.
    EXPECT_FLOAT_EQ(mP1->mRigidBody->mGravity.y, -20.0f);
    EXPECT_FALSE(mP1->mbComboWindow == false);
}

TEST_F(FightTest, StatesSetTheirActionIds)
{
    Load();
    const std::pair<const char*, int> ids[] = {
        {"IdleBreak", 1},  {"WalkF", 7},       {"WalkB", 8},     {"Block", 27},    {"Kick", 17},    {"Horizontal", 23},
        {"Vertical", 20},  {"AirAttack", 15},  {"Special1", 25}, {"Special2", 26}, {"DashF", 10},   {"DashB", 13},
        {"GetHitLow", 29}, {"GetHitHigh", 30}, {"Stunned", 31},  {"FallDown", 28}, {"StandUp", 27}, {"JumpPrep", 2}};
    // The ids are not unique: Block and StandUp both give 27, so code that reads only the id
    // cannot tell them apart. Passing through Idle after each entry makes the next id come from
    // the named state and not from the one before it.
    for (const auto& [name, id] : ids)
    {
        SCOPED_TRACE(name);
        // ChangeState only files a request; the step that follows carries it out. One step must
        // also leave the fighter in the new state, so none of these states may end on its first
        // frame.
        mP1->mActionMachine->ChangeState(name);
        mDriver->Step();
        EXPECT_EQ(State(mP1), name);
        EXPECT_EQ(mP1->mActionId, id);
        Enter(mP1, "Idle");
    }
    // Win leaves the id as it was.
    Enter(mP1, "Kick");
    Enter(mP1, "Win");
    EXPECT_EQ(mP1->mActionId, ActionId::kKick);
}

// The vulnerability machine follows the action machine with a delay, so each Enter is followed by
// one more step before its state is read. This holds both for becoming invincible and for losing
// it again.
TEST_F(FightTest, BlockAndStandUpAreInvincibleUntilTheyEnd)
{
    Load();
    Enter(mP1, "Block");
    mDriver->Step();
    EXPECT_EQ(Vulnerability(mP1), "Invincible");
    Enter(mP1, "Idle");
    mDriver->Step();
    EXPECT_EQ(Vulnerability(mP1), "Vulnerable");
    Enter(mP1, "StandUp");
    mDriver->Step();
    EXPECT_EQ(Vulnerability(mP1), "Invincible");
    EXPECT_TRUE(mDriver->StepUntil([&] { return State(mP1) == "Idle"; }, 60)); // "StandUp" lasts 0.5 s
    mDriver->Step();
    EXPECT_EQ(Vulnerability(mP1), "Vulnerable");
}

TEST_F(FightTest, WalkingMovesAtTheWalkSpeedAndDashingAtThreeTimesIt)
{
    Load();
    // Set in the state's update, the frame after the one it was entered in, then dragged once by the body.
    Enter(mP1, "WalkF");
    mDriver->Step();
    EXPECT_FLOAT_EQ(mP1->mRigidBody->mVelocity.x, 1000.0f * 0.7f);
    Enter(mP1, "WalkB");
    mDriver->Step();
    EXPECT_FLOAT_EQ(mP1->mRigidBody->mVelocity.x, -1000.0f * 0.7f);
    Enter(mP1, "DashF");
    mDriver->Step();
    // A dash sets 3000 where a walk sets 1000, and one frame of drag leaves 0.7 of it, here 2100.
    // Unlike the walks, a dash also marks the fighter busy until it returns to Idle by itself.
    EXPECT_FLOAT_EQ(mP1->mRigidBody->mVelocity.x, 3000.0f * 0.7f);
    EXPECT_TRUE(mP1->mbBusy);
    EXPECT_TRUE(mDriver->StepUntil([&] { return State(mP1) == "Idle"; }, 60));
    EXPECT_FALSE(mP1->mbBusy);
}

// Contact blocks only movement towards the opponent. If it blocked both directions, two touching
// fighters could never separate by walking.
TEST_F(FightTest, WalkingIntoATouchedOpponentAddsNoSpeedButWalkingAwayDoes)
{
    Load();
    PlaceAt(mP1, 160.0f); // bodies 350 wide: 340 apart they touch
    mDriver->Step();
    Enter(mP1, "WalkF");
    mP1->mRigidBody->mVelocity.x = 0.0f;
    mP1->mbContact = true;
    // The state's update is called directly, so neither drag nor a new collision pass comes in
    // between. That is why the speed below is a full -1000 and not -700. Enter runs frames of its
    // own, so the contact flag has to be set after it each time.
    mP1->mActionMachine->mCurrent->LogicUpdate();
    EXPECT_FLOAT_EQ(mP1->mRigidBody->mVelocity.x, 0.0f);
    Enter(mP1, "WalkB");
    mP1->mbContact = true;
    mP1->mActionMachine->mCurrent->LogicUpdate();
    EXPECT_FLOAT_EQ(mP1->mRigidBody->mVelocity.x, -1000.0f);
    Enter(mP1, "DashF");
    mP1->mRigidBody->mVelocity.x = 0.0f;
    mP1->mbContact = true;
    mP1->mActionMachine->mCurrent->LogicUpdate();
    EXPECT_FLOAT_EQ(mP1->mRigidBody->mVelocity.x, 0.0f);
}

TEST_F(FightTest, BackingAwayStopsHalfAWindowLessTwoHundredFromTheCamera)
{
    Load();
    struct Case
    {
        float mX;
        int mFacing;
        bool mRight;
        float mExpected;
    };
    // Window 1920 wide: h = 960, d = |x - camera x| + 200.
    const Case cases[] = {
        {-759.0f, 1, false, -1000.0f}, // backing away, d 959 < 960
        {-760.0f, 1, false, 0.0f},     // d 960: stop
        {-2000.0f, 1, true, 1000.0f},  // advancing is never limited
        {759.0f, -1, true, 1000.0f},    {760.0f, -1, true, 0.0f},
        {2000.0f, -1, false, -1000.0f}, {0.0f, 0, true, 0.0f}, // no facing at all
    };
    // Whether a move counts as backing away depends on facing and direction together: facing 1
    // with a move to the left, or facing -1 with a move to the right. Only then is the distance
    // checked, and reaching 960 exactly already stops the fighter. A facing of 0 gives no speed in
    // either direction.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mX);
        PlaceAt(mP1, c.mX);
        mP1->mFacing = c.mFacing;
        EXPECT_FLOAT_EQ(mP1->LimitDashSpeed(c.mRight ? 1000.0f : -1000.0f, c.mRight), c.mExpected);
    }
    // The camera moves the limit with it.
    mP1->mCameraTransform->mWorld.position.x = 500.0f;
    mP1->mFacing = 1;
    // With the camera at 500, x -259 is 759 away, and 759 + 200 = 959 is still under 960. One unit
    // further makes 960 and stops the walk.
    PlaceAt(mP1, -259.0f);
    EXPECT_FLOAT_EQ(mP1->LimitDashSpeed(-1000.0f, false), -1000.0f);
    PlaceAt(mP1, -260.0f);
    EXPECT_FLOAT_EQ(mP1->LimitDashSpeed(-1000.0f, false), 0.0f);
}

TEST_F(FightTest, WithoutACameraWalksStandStillAndCurvesStayUnclamped)
{
    json scene = json::parse(TwoFighterScene());
    // Children are removed by position, so this relies on the order in TwoFighterScene: camera
    // first, floor second, Player 1 third. Reordering that scene would make this remove something
    // else.
    scene["spaces"][0]["children"].erase(0); // the camera
    Load(scene.dump());
    EXPECT_EQ(mP1->mCameraTransform, nullptr);
    // A missing camera is handled in two different ways. The speed limit falls back to 0, even for
    // an advance, while the clamp hands x back as it came.
    EXPECT_FLOAT_EQ(mP1->LimitDashSpeed(1000.0f, true), 0.0f);
    EXPECT_FLOAT_EQ(mP1->ClampToCamera(KRVec2(-5000.0f, 0.0f)), -5000.0f);
    Enter(mP1, "WalkF");
    EXPECT_FLOAT_EQ(mP1->mRigidBody->mVelocity.x, 0.0f);
}

TEST_F(FightTest, ClampToCameraKeepsXWithinTheViewLessTwoHundred)
{
    Load();
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f}, {760.0f, 760.0f}, {761.0f, 760.0f}, {-761.0f, -760.0f}, {-3000.0f, -760.0f}};
    for (const auto& [x, expected] : cases)
        EXPECT_FLOAT_EQ(mP1->ClampToCamera(KRVec2(x, 123.0f)), expected) << x;
    // Half of the 1920 window less 200 leaves 760 on each side of the camera. Around -100 the
    // right-hand limit is therefore 660, and 700 is pulled back to it. The y passed in has no
    // influence.
    mP1->mCameraTransform->mWorld.position.x = -100.0f;
    EXPECT_FLOAT_EQ(mP1->ClampToCamera(KRVec2(700.0f, 0.0f)), 660.0f);
}

TEST_F(FightTest, TheJumpCurveRisesFiveHundredTwentyFiveAndLandsAtItsStartHeight)
{
    const KRVec2 start(-600.0f, -317.0f);
    struct Case
    {
        int mDirection;
        float mT;
        KRVec2 mPoint;
    };
    // With these control points the height is 700 * 3t(1 - t) and the sideways share is 3t² - 2t³.
    // At t 0.5 that gives 525 up, so -317 becomes 208, and half the distance. The last case shows
    // that t is not held at 1: at 1.2 the height is 504 below the start, and x has turned back to
    // 0.864 of the way.
    const Case cases[] = {
        {0, 0.0f, KRVec2(-600.0f, -317.0f)},
        {0, 0.5f, KRVec2(-600.0f, 208.0f)},
        {0, 1.0f, KRVec2(-600.0f, -317.0f)},
        {1, 0.5f, KRVec2(-200.0f, 208.0f)},
        {1, 1.0f, KRVec2(200.0f, -317.0f)},
        {-1, 0.25f, KRVec2(-600.0f - 800.0f * 0.15625f, -317.0f + 700.0f * 0.5625f)},
        {1, 1.2f, KRVec2(-600.0f + 800.0f * (3 * 1.44f - 2 * 1.728f), -317.0f + 700.0f * 3 * 1.2f * (1 - 1.2f))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mT);
        const float d = 800.0f * static_cast<float>(c.mDirection);
        const KRVec2 p =
            CurvePoint(start, start + KRVec2(0.0f, 700.0f), start + KRVec2(d, 700.0f), start + KRVec2(d, 0.0f), c.mT);
        EXPECT_NEAR(p.x, c.mPoint.x, 0.01f);
        EXPECT_NEAR(p.y, c.mPoint.y, 0.01f);
    }
}

// Records the state of a fighter at each frame until it is back in Idle.
std::vector<std::string> RunJump(FrameDriver& driver, Fighter* f, int maxFrames = 200)
{
    std::vector<std::string> states;
    for (int i = 0; i < maxFrames; ++i)
    {
        driver.Step();
        states.push_back(f->CurrentStateName());
        // The check follows the step, so a jump commanded just before the call must have left Idle
        // within that first frame, or the recording ends at once. The closing Idle is part of the
        // list.
        if (states.back() == "Idle")
            break;
    }
    return states;
}

int FramesIn(const std::vector<std::string>& states, const std::string& name)
{
    // Counts all frames with that name, whether or not they are consecutive. A phase entered twice
    // would show up as one that is too long.
    return static_cast<int>(std::count(states.begin(), states.end(), name));
}

TEST_F(FightTest, AStraightJumpLandsWhereItStartedThroughItsFourPhases)
{
    Load();
    mDriver->Step(5);
    const float x0 = mP1->mTransform->mLocal.position.x;
    Command(mP1, "JumpU");
    FightLog log;
    log.Listen();
    float top = -1e9f;
    std::vector<std::string> states;
    // The empty check comes first because back() on an empty vector is undefined, and because the
    // fighter is still in Idle before the first step.
    for (int i = 0; i < 120 && (states.empty() || states.back() != "Idle"); ++i)
    {
        mDriver->Step();
        states.push_back(State(mP1));
        top = std::max(top, mP1->mTransform->mLocal.position.y);
        if (State(mP1) == "JumpApex")
        {
            EXPECT_TRUE(mP1->mBodyBox->mbGhost);
            EXPECT_TRUE(mP1->mbBusy);
            EXPECT_FALSE(mP1->mbGrounded);
        }
    }
    ASSERT_EQ(states.back(), "Idle");
    EXPECT_EQ(mP1->mJumpDirection, 0);
    EXPECT_NEAR(mP1->mTransform->mLocal.position.x, x0, 1.0f);
    // The peak lies at half of the curve, which need not fall on a frame, and gravity acts on the
    // body as well. Hence the allowance of 30 around 208.
    EXPECT_NEAR(top, -317.0f + 525.0f, 30.0f);
    // 0.1 s of preparation is more than 6 and at most 7 frames of 1/60 s; each 0.2 s phase 12 or 13.
    EXPECT_GE(FramesIn(states, "JumpPrep"), 6);
    EXPECT_LE(FramesIn(states, "JumpPrep"), 7);
    EXPECT_GE(FramesIn(states, "JumpUp"), 12);
    EXPECT_LE(FramesIn(states, "JumpApex"), 13);
    EXPECT_GE(FramesIn(states, "JumpLanding"), 6);
    ASSERT_EQ(log.mFloor.size(), 1u); // the landing, at the feet lowered by 60
    EXPECT_FALSE(mP1->mBodyBox->mbGhost);
    EXPECT_FALSE(mP1->mbBusy);
    EXPECT_TRUE(mP1->mbCanAct);
}

TEST_F(FightTest, AJumpFromAWalkGoesEightHundredThatWayClampedToTheView)
{
    Load();
    mDriver->Step(2);
    PlaceAt(mP2, 900.0f); // out of the landing's way: overlapping fighters are pushed apart
    Enter(mP1, "WalkF");
    PlaceAt(mP1, -600.0f);
    // Enter has already given the body walking speed. Clearing it keeps the jump's start at the
    // -600 just set, so that the end lies at 200.
    mP1->mRigidBody->mVelocity = KRVec3();
    Command(mP1, "JumpU");
    mDriver->Step();
    EXPECT_EQ(mP1->mJumpDirection, 1);
    EXPECT_FLOAT_EQ(mP1->mJumpEnd.x - mP1->mJumpStart.x, 800.0f);
    RunJump(*mDriver, mP1);
    EXPECT_NEAR(mP1->mTransform->mLocal.position.x, 200.0f, 60.0f);

    // Player 2 jumps right from x 500: the curve's end 1300 is held at the view's edge, 760.
    PlaceAt(mP1, -600.0f);
    // The jump direction is a world direction, not one relative to the facing. DashF gives 1, to
    // the right, for Player 2 as well, although its opponent stands to its left.
    Enter(mP2, "DashF");
    PlaceAt(mP2, 500.0f);
    Command(mP2, "JumpU");
    mDriver->Step();
    EXPECT_EQ(mP2->mJumpDirection, 1);
    float maxX = -1e9f;
    for (int i = 0; i < 80 && State(mP2) != "Idle"; ++i)
    {
        mDriver->Step();
        if (State(mP2) == "JumpDown" || State(mP2) == "JumpApex")
            maxX = std::max(maxX, mP2->mTransform->mLocal.position.x);
    }
    EXPECT_LE(maxX, 760.0f + 1.0f);
    // The upper bound alone would also pass for a jump that fell short. Reaching 759 shows that
    // the fighter really arrived at the clamped end.
    EXPECT_GE(maxX, 759.0f);
}

TEST_F(FightTest, AtHalfTimeScaleThePhasesLastTwiceAsLongButTheCurveRunsOnFrameTime)
{
    Load();
    mDriver->Step(2);
    Command(mP1, "JumpU");
    // A jump at normal speed is recorded first as the measure, so the comparison below does not
    // depend on the exact phase lengths.
    const std::vector<std::string> normal = RunJump(*mDriver, mP1);
    mDriver->Step(2);
    mDriver->SetTimeScale(0.5f);
    Command(mP1, "JumpU");
    mDriver->Step();
    const double clockAtPrep = mP1->mJumpElapsed;
    std::vector<std::string> slow;
    slow.push_back(State(mP1));
    // Three phases come before JumpDown: 0.1 + 0.2 + 0.2 = 0.5 s of game time, which at half scale
    // takes about 60 frames of 1/60 s. The cap of 200 leaves ample room.
    for (int i = 0; i < 200 && slow.back() != "JumpDown"; ++i)
    {
        mDriver->Step();
        slow.push_back(State(mP1));
    }
    EXPECT_NEAR(FramesIn(slow, "JumpUp"), 2 * FramesIn(normal, "JumpUp"), 2);
    EXPECT_NEAR(FramesIn(slow, "JumpApex"), 2 * FramesIn(normal, "JumpApex"), 2);
    // By the time JumpDown starts (1.0 s of frame time) the unscaled curve is already past its end.
    EXPECT_GT(mP1->mJumpElapsed, mP1->mJumpDuration);
    EXPECT_EQ(clockAtPrep, 0.0); // entered at the end of a machine update; the curve starts with the next
}

TEST_F(FightTest, WithoutAFloorAJumpNeverLandsAndFallsOutOfBounds)
{
    json scene = json::parse(TwoFighterScene());
    scene["spaces"][0]["children"].erase(1); // the floor
    Load(scene.dump());
    EXPECT_EQ(mP1->mFloorTransform, nullptr);
    EXPECT_FALSE(mP1->CheckGrounded(true));
    Command(mP1, "JumpU");
    // Long frames carry the fighter far past the curve's end: 100 steps of 0.05 s are 5 s.
    // JumpDown has no time limit of its own and waits for the ground, so without a floor it must
    // still be the state after all of them.
    mDriver->mDt = 0.05;
    float lowest = 0.0f;
    for (int i = 0; i < 100; ++i)
    {
        mDriver->Step();
        EXPECT_NE(State(mP1), "JumpLanding");
        lowest = std::min(lowest, mP1->mTransform->mLocal.position.y);
    }
    EXPECT_EQ(State(mP1), "JumpDown");
    // The curve goes on below its start and outward; nothing stops it.
    EXPECT_LT(lowest, -3000.0f);
    EXPECT_TRUE(std::isfinite(mP1->mTransform->mLocal.position.y));
}

TEST_F(FightTest, CheckGroundedLooksAtTheFloorTopOrTheFlagAndClearsTheAirAttack)
{
    Load();
    struct Case
    {
        float mY;
        bool mUseFloor;
        bool mFlag;
        bool mExpected;
    };
    // When the floor is used, the feet must be less than 50 from its top, above or below: -268 and
    // -366 are 49 from the resting height of -317 and pass, -267 and -367 are 50 away and fail.
    // The flag is then ignored, even if true. Without the floor the flag alone decides, at
    // whatever height.
    const Case cases[] = {{-317.0f, true, false, true}, {-268.0f, true, false, true}, {-267.0f, true, false, false},
                          {-366.0f, true, false, true}, {-367.0f, true, true, false}, {500.0f, false, true, true},
                          {500.0f, false, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mY);
        PlaceAt(mP1, 0.0f, c.mY);
        mP1->mbGrounded = c.mFlag;
        mP1->mbAirAttackUsed = true;
        EXPECT_EQ(mP1->CheckGrounded(c.mUseFloor), c.mExpected);
        // The call is more than a query: a positive answer also gives the air attack back. Asking
        // at the wrong moment would allow a second one in the same jump.
        EXPECT_EQ(mP1->mbAirAttackUsed, !c.mExpected);
    }
}

TEST_F(FightTest, AttacksEndWithTheirAnimationAndWithoutASkeletonAtOnce)
{
    Load();
    Enter(mP1, "Kick");
    EXPECT_TRUE(mP1->mbBusy);
    // The attack's own "fin" (0.4 s) comes before the animation's end (0.5 s).
    EXPECT_TRUE(mDriver->StepUntil([&] { return State(mP1) == "Idle"; }, 40));
    EXPECT_FALSE(mP1->mbBusy);

    json scene = json::parse(TwoFighterScene());
    json& p1 = scene["spaces"][0]["children"][2];
    p1["components"].erase(3); // no skeleton
    Load(scene.dump());
    EXPECT_EQ(mP1->mSkeleton, nullptr);
    // Without a skeleton the animation counts as ended. An attack would otherwise wait forever for
    // an end that cannot come, and the fighter would stay busy.
    EXPECT_TRUE(mP1->AnimationEnded());
    Enter(mP1, "Vertical");
    mDriver->Step();
    EXPECT_EQ(State(mP1), "Idle");
}

TEST_F(FightTest, SpecialOneWaitsItsDurationOverTheTimeScaleSpecialTwoItsPlainDuration)
{
    Load();
    mDriver->mDt = 0.1;
    mDriver->Step();
    mDriver->SetTimeScale(0.5f);
    Enter(mP1, "Special1"); // 0.9 s long
    // Counting starts at 1 because Enter has already spent the frame in which the state began.
    int frames = 1;
    while (State(mP1) == "Special1" && frames < 100)
    {
        mDriver->Step();
        ++frames;
    }
    // Game time 0.05 per frame; waits past 0.9 / 0.5 = 1.8 s of game time: 37 frames.
    EXPECT_NEAR(frames, 37, 1);
    mDriver->SetTimeScale(0.5f);
    Enter(mP1, "Special2"); // 0.6 s
    frames = 1;
    while (State(mP1) == "Special2" && frames < 100)
    {
        mDriver->Step();
        ++frames;
    }
    // At 0.05 s of game time per frame, 0.6 s is 12 frames, and one more takes it past the limit.
    // Dividing by the time scale, as Special1 does, would give 1.2 s and about 25 frames.
    EXPECT_NEAR(frames, 13, 1);
}

TEST_F(FightTest, TheKnockDownCurveTakesOneSecondOnTheFirstHitAndHalfWithFourHits)
{
    Load();
    mDriver->Step();
    for (int hits : {1, 4})
    {
        SCOPED_TRACE(hits);
        PlaceAt(mP1, -600.0f);
        // Set after the fighter has been in Idle, since entering Idle puts the count back to 1.
        // The pass with 4 would otherwise measure a first hit again.
        mP1->mHitsInCombo = hits;
        Enter(mP1, "FallDown");
        auto* fall = static_cast<State_FallDown*>(mP1->mActionMachine->mCurrent);
        // The throw covers 350: -600 - 350 = -950. The first control lies at 0.78 of that
        // distance, which puts it at -873.
        EXPECT_FLOAT_EQ(fall->mCurveEnd.x, -950.0f); // thrown back, away from the side it faces
        EXPECT_FLOAT_EQ(fall->mCurveEnd.y, -310.0f);
        EXPECT_FLOAT_EQ(fall->mControl1.x, -600.0f - 350.0f * 0.78f);
        // Starting above -318: the controls are raised from the landing height.
        EXPECT_NEAR(fall->mControl1.y, (fall->mCurveStart.y + 310.0f) * 0.82f, 0.01f);
        EXPECT_FLOAT_EQ(fall->mDuration, mP1->Duration("StandUp") + mP1->Duration("Fall"));
        EXPECT_TRUE(mP1->mbBusy);
        EXPECT_FALSE(mP1->mbCanAct);
        EXPECT_EQ(mP1->mHitMarker, 20);
        int frames = 1;
        while (State(mP1) == "FallDown" && frames < 200)
        {
            mDriver->Step();
            ++frames;
        }
        EXPECT_EQ(State(mP1), "StandUp");
        // One second is 60 frames and half a second 30. Three frames of slack cover the ones spent
        // on entering and leaving.
        EXPECT_NEAR(frames * (1.0f / 60.0f), hits == 1 ? 1.0f : 0.5f, 3.0f / 60.0f);
        Enter(mP1, "Idle");
    }
}

TEST_F(FightTest, KnockDownControlsFromAHighStartAndAKnockedOutFighterStaysDown)
{
    Load();
    PlaceAt(mP1, 0.0f, 200.0f);
    mP1->mFacing = -1;
    Enter(mP1, "FallDown");
    auto* fall = static_cast<State_FallDown*>(mP1->mActionMachine->mCurrent);
    const float c1 = (mP1->mTransform->mWorld.position.y + 310.0f) * 0.82f;
    // Enter runs at least a frame with gravity acting, so the curve starts a little below the 200
    // asked for. The control heights are therefore worked out from the recorded start.
    EXPECT_NEAR(fall->mCurveStart.y, 200.0f, 25.0f);
    EXPECT_NEAR(fall->mControl1.y, (fall->mCurveStart.y + 310.0f) * 0.82f, 0.01f);
    // Each control is derived from the one before it. From a start of exactly 200, the first is
    // (200 + 310) * 0.82 = 418.2 and the second (418.2 + 310) * 0.82 = 597.1, so the path rises
    // before it drops.
    EXPECT_NEAR(fall->mControl2.y, (fall->mControl1.y + 310.0f) * 0.82f, 0.01f);
    EXPECT_GT(fall->mCurveEnd.x, fall->mCurveStart.x); // facing left: thrown to the right
    (void)c1;
    // Half-way the fighter is on the curve.
    mDriver->Step(29);
    const float t = fall->mTimeInState;
    // The first hit's curve lasts one second, so the time in the state serves directly as t. It is
    // taken one frame back, and the body's own movement explains the wide margin.
    const KRVec2 p = CurvePoint(fall->mCurveStart, fall->mControl1, fall->mControl2, fall->mCurveEnd, t - 1.0f / 60.0f);
    EXPECT_NEAR(mP1->mTransform->mLocal.position.x, p.x, 40.0f);

    mP1->mbKnockedOut = true;
    // Two seconds are twice the length of the curve. An ordinary fall would have gone on to
    // StandUp by now; the knock-out flag is what holds the fighter down.
    mDriver->Step(120);
    EXPECT_EQ(State(mP1), "FallDown");
    // Listening starts only now, so the single event counted can only come from leaving the state,
    // not from the fall before it.
    FightLog log;
    log.Listen();
    Enter(mP1, "Idle");
    EXPECT_EQ(log.mFloor.size(), 1u); // the end of a knock-down meets the floor
}

TEST_F(FightTest, HitPushBackIsPerSecondBackOnlyForLowBackAndDownForHigh)
{
    Load();
    mDriver->Step();
    auto pushOf = [&](const char* state, double dt)
    {
        mDriver->mDt = dt;
        PlaceAt(mP1, 0.0f, 0.0f);
        mP1->mRigidBody->mVelocity = KRVec3();
        mP1->mRigidBody->mGravity = KRVec3();
        mP1->mActionMachine->ChangeState(state);
        const KRVec3 before = mP1->mTransform->mLocal.position;
        KRVec3 moved;
        // The first pass runs regardless of the state, because the change is still only requested
        // and the old state is current until Update. After that the loop follows the reaction to
        // its end, with 400 updates as a limit.
        for (int i = 0; i < 400 && (i == 0 || State(mP1) == state); ++i)
        {
            const KRVec3 p0 = mP1->mTransform->mLocal.position;
            mP1->Update(); // logic only: the body's drift stays out of the sum
            const KRVec3 p1 = mP1->mTransform->mLocal.position;
            moved = moved + (p1 - p0);
            mP1->mRigidBody->mGravity = KRVec3();
        }
        (void)before;
        Enter(mP1, "Idle");
        return moved;
    };
    // The expected push for the low hit is 1 * 2/3 * 0.4 s * 60 = 16 to the left. It depends on
    // the reaction's length, so changing that length in the fixture moves this number too.
    const KRVec3 low60 = pushOf("GetHitLow", 1.0 / 60.0);
    const KRVec3 low240 = pushOf("GetHitLow", 1.0 / 240.0);
    const KRVec3 high60 = pushOf("GetHitHigh", 1.0 / 60.0);
    EXPECT_LT(low60.x, 0.0f); // facing right: pushed to the left
    EXPECT_FLOAT_EQ(low60.y, 0.0f);
    EXPECT_LT(high60.x, 0.0f);
    EXPECT_LT(high60.y, 0.0f);
    // The high hit pushes by equal amounts back and down, so for a fighter facing right both parts
    // have the same sign and size.
    EXPECT_NEAR(high60.x, high60.y, 0.01f);
    // About 2/3 of the force per 1/60 s over the reaction's length, at any frame rate.
    EXPECT_NEAR(low60.x, -1.0f * (2.0f / 3.0f) * 0.4f * 60.0f, 1.5f);
    EXPECT_NEAR(low240.x, low60.x, 1.0f);
}

TEST_F(FightTest, AReactionWithoutALengthPushesNothing)
{
    Load();
    mDriver->Step();
    // The length is stored under "HitHigh", not under the state's name. A missing entry reads as
    // 0, and no infinity or NaN may reach the position from it. Update is called instead of a full
    // step so that gravity cannot disturb the exact zeros.
    mP1->mStateDurations.erase("HitHigh");
    PlaceAt(mP1, 0.0f, 0.0f);
    mP1->mActionMachine->ChangeState("GetHitHigh");
    mP1->Update();
    EXPECT_EQ(State(mP1), "GetHitHigh");
    mP1->Update();
    EXPECT_EQ(State(mP1), "Idle"); // a length of 0 ends at the first update
    EXPECT_TRUE(std::isfinite(mP1->mTransform->mLocal.position.x));
    EXPECT_FLOAT_EQ(mP1->mTransform->mLocal.position.x, 0.0f);
    EXPECT_FLOAT_EQ(mP1->mTransform->mLocal.position.y, 0.0f);
}

TEST_F(FightTest, HitReactionsAndTheStunSetTheMarkerAndPutTheTimeScaleBack)
{
    Load();
    FightLog log;
    log.Listen();
    for (const char* state : {"GetHitLow", "GetHitHigh", "Stunned"})
    {
        SCOPED_TRACE(state);
        Enter(mP1, state);
        EXPECT_EQ(mP1->mHitMarker, 20);
        EXPECT_FALSE(mP1->mbCanAct);
        EXPECT_FLOAT_EQ(mP1->mActionMachine->mCurrent->mDuration, mP1->mStateDuration);
        // The scale is changed only after entry, so the 1.0 found at the end must have been put
        // back by the time the reaction was over. The marker goes from 20 to 30 over the same
        // stretch.
        mDriver->SetTimeScale(0.5f);
        EXPECT_TRUE(mDriver->StepUntil([&] { return State(mP1) == "Idle"; }, 200));
        EXPECT_EQ(mP1->mHitMarker, 30);
        EXPECT_TRUE(mP1->mbCanAct);
        EXPECT_FLOAT_EQ(GetInstance<FRC>()->mTimeScale, 1.0f);
    }
    // All three reactions ran under the same listener, yet only Stunned may send this event. Its
    // point lies 400 above the fighter.
    ASSERT_EQ(log.mStuns.size(), 1u);
    EXPECT_NEAR(log.mStuns[0].y, mP1->mTransform->mWorld.position.y + 400.0f, 30.0f);
}

TEST_F(FightTest, StateSoundsGoToTheFightersOwnObject)
{
    Load();
    SoundLog sounds;
    sounds.Listen(mP1->mOwner);
    Enter(mP1, "Kick");
    Enter(mP1, "DashB");
    // The sound numbers equal the action ids of the two states, 17 for Kick and 13 for DashB. The
    // whole list is compared, so an extra sound, a repeated one or a wrong order fails as well.
    EXPECT_EQ(sounds.mSounds, (std::vector<std::string>{TestSoundName(17), TestSoundName(13)}));
}

} // namespace
} // namespace KROTest::Fight
