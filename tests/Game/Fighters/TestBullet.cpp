// Projectiles: the block, targeting and direction, the reach test, the reaction rules, one hit, hit animations
// and expiry.
#include "FightTestSupport.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/SkeletonBuilder.h"
#include "Game/Fighters/KROBullet.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace KROTest::Fight
{
namespace
{

using namespace KRO;

// Adds to the fight fixture a way to throw a projectile without a thrower. Tests either step the
// driver, which runs the whole scene, or call the projectile's Update by hand, which isolates one
// hit test from everything else in the frame.
class BulletTest : public FightTest
{
  protected:
    void SetUp() override
    {
        FightTest::SetUp();
        EffectsSkeleton().Register("VFX.spinedata");
    }
    // A projectile of `kind` placed at `at`, started as a thrower starts it.
    Bullet* Make(const std::string& kind, KRVec2 at, bool ownerIsPlayer1 = true, float velocity = 0.0f,
                 float lifetime = 5.0f, int skin = 0, bool withSkeleton = true)
    {
        // The projectile joins the scene's first space, so Load must have run before Make.
        Space* space = GetInstance<Scene>()->mSpaces[0];
        auto* object = GetInstance<Factory>()->Create<GameObject>();
        space->AddChild(object);
        json components = json::array();
        components.push_back(
            {{"_type", "TransformComp"}, {"Position", {at.x, at.y, 3.0}}, {"Scale", {0.35, 0.35}}, {"Rotation", 0.0}});
        if (withSkeleton)
            components.push_back({{"_type", "SkeletonAnimComp"}, {"spineData", "VFX.spinedata"}});
        components.push_back({{"_type", "Bullet"},
                              {"Velocity", velocity},
                              {"Lifetime", lifetime},
                              {"Skin", skin},
                              {"SpineDataFile", "VFX.spinedata"},
                              {"mName", kind}});
        object->FromJson({{"name", "Projectile"}, {"tag", ""}, {"children", nullptr}, {"components", components}});
        object->Initialize();
        auto* bullet = object->GetComp<Bullet>();
        // Set between Initialize and LateInitialize, so the side is known by the time the late
        // start runs; the default of true would otherwise stand for a projectile of Player 2.
        bullet->mbOwnerIsPlayer1 = ownerIsPlayer1;
        bullet->LateInitialize();
        return bullet;
    }
    // The target's body box world position, as the collision pass left it.
    KRVec2 BodyAt(Fighter* f) { return KRVec2(f->mBodyBox->mWorld.position.x, f->mBodyBox->mWorld.position.y); }
};

// Reading and writing are not symmetric: "Add Delay" appears in the output, but the 7 given on
// input leaves the member at 1.
TEST_F(BulletTest, TheBlockReadsItsKeysAndWritesThemWithAddDelay)
{
    Bullet bullet;
    bullet.FromJson(json::parse(R"({"Velocity": 900, "Lifetime": 2.0, "Skin": 3, "SpineDataFile": "x.spinedata",
        "Playback Speed": 4.0, "mName": "Mafia", "Add Delay": 7})"));
    EXPECT_FLOAT_EQ(bullet.mVelocity, 900.0f);
    EXPECT_FLOAT_EQ(bullet.mLifetime, 2.0f);
    EXPECT_EQ(bullet.mSkin, 3);
    EXPECT_EQ(bullet.mSpineDataFile, "x.spinedata");
    EXPECT_FLOAT_EQ(bullet.mPlaybackSpeed, 4.0f);
    EXPECT_EQ(bullet.mName, "Mafia");
    EXPECT_EQ(bullet.mAddDelay, 1); // written only
    // Values of the wrong type, null included, must neither throw nor overwrite what the first
    // read stored.
    EXPECT_NO_THROW(bullet.FromJson(json::parse(R"({"Velocity": "fast", "mName": 3, "Skin": null})")));
    EXPECT_FLOAT_EQ(bullet.mVelocity, 900.0f);
    EXPECT_EQ(bullet.mName, "Mafia");
    json out;
    bullet.ToJson(out);
    for (const char* key : {"Velocity", "Lifetime", "Skin", "SpineDataFile", "Playback Speed", "mName", "Add Delay"})
        EXPECT_TRUE(out.contains(key)) << key;
    EXPECT_EQ(out.size(), 7u);
    EXPECT_FALSE(out.contains("Brain"));
}

// Covers the state right after the start calls, before the projectile's first update: tag, flight
// animation on track 0, and the projectile itself as the animation listener, which is how it can
// learn that an animation ended.
TEST_F(BulletTest, OnCreateTagsItAndStartsTheFlightAtSpeedOneWhateverTheFileSays)
{
    Load();
    mDriver->Step();
    Bullet* b = Make("Cat", KRVec2(-300.0f, -300.0f));
    EXPECT_EQ(b->mOwner->mTag, "Bullet");
    EXPECT_FLOAT_EQ(b->mSkeleton->mSpeed, 1.0f);
    EXPECT_EQ(b->mAnimationNames.size(), 6u);
    EXPECT_EQ(b->mSkeleton->mAnimState->getCurrent(0)->getAnimation()->getName(), "cat yarn thread");
    EXPECT_EQ(b->mSkeleton->mAnimState->getListener(), b);
    EXPECT_EQ(b->mDamage, 10);
    EXPECT_EQ(b->mReach, 200);
}

TEST_F(BulletTest, KindsGiveDamageAndReach)
{
    Load();
    mDriver->Step();
    struct Case
    {
        const char* mKind;
        int mDamage, mReach;
    };
    // The last row shows that kinds are matched by exact case: "cat" is no known kind and gets
    // neither damage nor reach.
    for (const Case& c : {Case{"Cat", 10, 200}, Case{"Cat2", 80, 200}, Case{"Moth", 10, 100}, Case{"Mafia", 80, 250},
                          Case{"cat", 0, 0}})
    {
        SCOPED_TRACE(c.mKind);
        Bullet* b = Make(c.mKind, KRVec2(-2000.0f, 2000.0f));
        EXPECT_EQ(b->mDamage, c.mDamage);
        EXPECT_EQ(b->mReach, c.mReach);
    }
    EXPECT_FLOAT_EQ(Make("Cat2", KRVec2(-2000.0f, 2000.0f))->mSkeleton->mSpeed, 1.5f);
}

TEST_F(BulletTest, EachThrowerAimsAtTheOtherPlayerAndFliesTowardsIt)
{
    // The direction is a sign that multiplies the speed, and the x scale takes the same sign, so a
    // projectile flying left is also drawn mirrored.
    Load();
    mDriver->Step();
    Bullet* fromP1 = Make("Cat", KRVec2(-400.0f, 500.0f), true, 600.0f);
    EXPECT_EQ(fromP1->mTarget, mP2);
    EXPECT_EQ(fromP1->mTargetBodyBox, mP2->mBodyBox);
    EXPECT_EQ(fromP1->mDirection, 1); // Player 2 faces left
    EXPECT_FLOAT_EQ(fromP1->mTransform->mLocal.scale.x, 0.35f);
    Bullet* fromP2 = Make("Cat", KRVec2(400.0f, 500.0f), false, 600.0f);
    EXPECT_EQ(fromP2->mTarget, mP1);
    EXPECT_EQ(fromP2->mDirection, -1);
    EXPECT_FLOAT_EQ(fromP2->mTransform->mLocal.scale.x, -0.35f); // mirrored
    // Six frames at 60 per second are 0.1 s, so a speed of 600 covers 60 units each way.
    mDriver->Step(6);
    EXPECT_NEAR(fromP1->mTransform->mLocal.position.x, -400.0f + 60.0f, 0.01f);
    EXPECT_NEAR(fromP2->mTransform->mLocal.position.x, 400.0f - 60.0f, 0.01f);
}

// The projectile hits when the point of the target's square nearest to it lies within its reach,
// the limit included. The square reaches 50 from the body box's centre on each axis and the Mafia
// kind reaches 250, so straight along an axis the limit is 300. At (201, 250) the nearest corner
// is (151, 200) away, about 250.6, which misses.
TEST_F(BulletTest, TheReachIsACircleAroundTheProjectileAgainstASquareAroundTheBody)
{
    Load();
    mDriver->Step();
    const KRVec2 t = BodyAt(mP2);
    struct Case
    {
        KRVec2 mOffset; // from the body box's centre
        bool mHits;
    };
    const Case cases[] = {
        {KRVec2(-300.0f, 0.0f), true},   // 250 from the square's edge
        {KRVec2(-300.5f, 0.0f), false},  //
        {KRVec2(200.0f, 250.0f), true},  // corner: (150, 200) from it, 250 exactly
        {KRVec2(201.0f, 250.0f), false}, //
        {KRVec2(0.0f, 0.0f), true},      // inside the square
        {KRVec2(0.0f, -301.0f), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mOffset.x) + ", " + std::to_string(c.mOffset.y));
        // Each hit moves health on both sides, so both are put back to 1000 before every case; a
        // hit then leaves 1000 - 80 = 920.
        mP2->mHealth = 1000.0f;
        mP1->mHealth = 1000.0f;
        Bullet* b = Make("Mafia", t + c.mOffset);
        b->Update();
        EXPECT_EQ(b->mbHit, c.mHits);
        EXPECT_FLOAT_EQ(mP2->mHealth, c.mHits ? 920.0f : 1000.0f);
        // No frame runs inside the loop, so the requested reaction would stay pending; pointing
        // next back at the current state drops it before the following case.
        mP2->mActionMachine->mNext = mP2->mActionMachine->mCurrent;
    }
}

// The height above the floor is tested first and the stun second, then the kind decides. At -617
// the target is exactly 200 above -817, which does not count as high; at -616 it is 201 above and
// falls whatever the kind or stun. A target already stunned takes GetHitLow, so Moth cannot stun
// it again.
TEST_F(BulletTest, ReactionsByHeightStunAndKind)
{
    Load();
    mDriver->Step();
    struct Case
    {
        const char* mKind;
        float mTargetY; // the floor's local y is -817
        bool mStunned;
        const char* mReaction;
    };
    const Case cases[] = {
        {"Cat", -617.0f, false, "GetHitLow"}, {"Cat2", -617.0f, false, "GetHitHigh"},
        {"Moth", -617.0f, false, "Stunned"},  {"Mafia", -617.0f, false, "GetHitHigh"},
        {"Moth", -616.0f, false, "FallDown"}, {"Cat", -616.0f, true, "FallDown"}, // more than 200 up: always
        {"Cat", -617.0f, true, "GetHitLow"},  {"Moth", -617.0f, true, "GetHitLow"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mKind) + " " + std::to_string(c.mTargetY));
        // Enter may run frames, so it comes before the height is set; otherwise those frames could
        // move the fighter away from the height under test.
        Enter(mP2, c.mStunned ? "Stunned" : "Idle");
        mP2->mTransform->mLocal.position.y = c.mTargetY;
        // The body box keeps its world position from the last collision pass, so the projectile
        // still lands on it although the fighter's local y was just changed.
        Bullet* b = Make(c.mKind, BodyAt(mP2));
        b->Update();
        ASSERT_TRUE(b->mbHit);
        EXPECT_EQ(Pending(mP2), c.mReaction);
        mP2->mActionMachine->mNext = mP2->mActionMachine->mCurrent;
        // Back to the standing height, so the frames run by the next case's Enter start from the
        // usual place.
        mP2->mTransform->mLocal.position.y = -317.0f;
    }
}

TEST_F(BulletTest, ItHitsOnceStopsAndMothAndMafiaKindsAreGoneAtOnce)
{
    Load();
    mDriver->Step();
    FightLog log;
    log.Listen();
    // Moth reaches 100 and the square adds 50, so at 150 from the centre the projectile starts
    // just within range. The three frames then give it time to strike again if one hit did not
    // stop it.
    Bullet* b = Make("Moth", BodyAt(mP2) + KRVec2(-150.0f, 0.0f), true, 600.0f);
    mDriver->Step(3);
    EXPECT_TRUE(b->mbHit);
    EXPECT_FALSE(b->mOwner->mEnabled);
    EXPECT_EQ(b->mOwner->mTag, "");
    EXPECT_FLOAT_EQ(mP2->mHealth, 990.0f);
    EXPECT_FLOAT_EQ(mP1->mHealth, 1010.0f); // health goes to the thrower's side as for any hit
    ASSERT_EQ(log.mImpacts.size(), 1u);
    const float x = b->mTransform->mLocal.position.x;
    b->Update(); // even driven by hand, a spent projectile neither moves nor hits again
    EXPECT_FLOAT_EQ(b->mTransform->mLocal.position.x, x);
    EXPECT_FLOAT_EQ(mP2->mHealth, 990.0f);
}

// A Cat hit ends in two stages: the tag is cleared at once, while the object stays enabled until
// the hit animation has played out. Cat and Cat2 differ in the animation they switch to.
TEST_F(BulletTest, CatKindsPlayTheirHitAnimationAndAreSpentWhenItEnds)
{
    Load();
    mDriver->Step();
    Bullet* b = Make("Cat", BodyAt(mP2));
    mDriver->Step();
    ASSERT_TRUE(b->mbHit);
    EXPECT_TRUE(b->mOwner->mEnabled);
    EXPECT_EQ(b->mOwner->mTag, "");
    EXPECT_EQ(b->mSkeleton->mAnimState->getCurrent(0)->getAnimation()->getName(), "cat minibomb floor");
    // The animation's 0.3 s are 18 frames at 60 per second; the limit of 40 leaves room while
    // still ending the wait if the object is never disabled.
    EXPECT_TRUE(mDriver->StepUntil([&] { return !b->mOwner->mEnabled; }, 40)); // 0.3 s
    EXPECT_GE(mDriver->mFrame, 18);
    Bullet* yarn = Make("Cat2", BodyAt(mP2));
    mDriver->Step();
    EXPECT_EQ(yarn->mSkeleton->mAnimState->getCurrent(0)->getAnimation()->getName(), "cat yarn bomb");
}

// A block still uses up the projectile: it counts as a hit and is disabled, but only the block
// event goes out, with no impact, no damage and no reaction requested.
TEST_F(BulletTest, AnInvincibleTargetTakesTheBlockPathWithNothingToTake)
{
    Load();
    Enter(mP2, "Block");
    // One more frame after entering Block, before the vulnerability state is checked.
    mDriver->Step();
    ASSERT_EQ(Vulnerability(mP2), "Invincible");
    FightLog log;
    log.Listen();
    Bullet* b = Make("Mafia", BodyAt(mP2));
    b->Update();
    EXPECT_TRUE(b->mbHit);
    EXPECT_FLOAT_EQ(mP2->mHealth, 1000.0f);
    EXPECT_EQ(log.mBlocks.size(), 1u);
    EXPECT_TRUE(log.mImpacts.empty());
    EXPECT_EQ(Pending(mP2), "-");
    EXPECT_FALSE(b->mOwner->mEnabled);
}

TEST_F(BulletTest, AKnockOutTakesTheReactionRequestedAfterIt)
{
    Load();
    mDriver->Step();
    // Less than the 80 damage of the Mafia kind, so this single hit knocks the target out.
    mP2->mHealth = 20.0f;
    // The target stands at -317, so this floor puts it exactly 200 up. With the usual floor at
    // -817 it would be 500 up, and the height rule would request FallDown instead.
    mP2->mFloorTransform->mLocal.position.y = -517.0f; // the target stands within 200 of the floor's y
    Bullet* b = Make("Mafia", BodyAt(mP2));
    b->Update();
    EXPECT_TRUE(mP2->mbKnockedOut);
    // The projectile requests its reaction after the damage is dealt, and the later request
    // replaces whatever state the knock-out had asked for.
    EXPECT_EQ(Pending(mP2), "GetHitHigh");
}

TEST_F(BulletTest, ALifetimeRunOutSpendsItAfterItsHitTest)
{
    Load();
    mDriver->Step();
    // With a lifetime of zero the projectile expires in its first update, yet the hit still lands
    // because the reach is tested before the expiry.
    Bullet* near = Make("Mafia", BodyAt(mP2), true, 0.0f, 0.0f);
    near->Update();
    EXPECT_TRUE(near->mbHit);
    EXPECT_FLOAT_EQ(mP2->mHealth, 920.0f);
    EXPECT_FALSE(near->mOwner->mEnabled);
    // Far from both fighters, so only time can end it: 0.05 s is three frames.
    Bullet* far = Make("Mafia", KRVec2(-3000.0f, 2000.0f), true, 0.0f, 0.05f);
    mDriver->Step(3);
    EXPECT_FALSE(far->mbHit);
    EXPECT_FALSE(far->mOwner->mEnabled);
    EXPECT_EQ(far->mOwner->mTag, "");
}

TEST_F(BulletTest, WithoutATargetItFliesRightAndStillExpires)
{
    json scene = json::parse(TwoFighterScene());
    // Children are removed by position, so this index depends on the order in which
    // TwoFighterScene lists them. Load then leaves mP2 null, and this test must not use it.
    scene["spaces"][0]["children"].erase(3); // no Player 2
    Load(scene.dump());
    mDriver->Step();
    Bullet* b = Make("Cat", KRVec2(0.0f, 0.0f), true, 600.0f, 0.5f);
    EXPECT_EQ(b->mTarget, nullptr);
    EXPECT_EQ(b->mDirection, 1);
    mDriver->Step(10);
    EXPECT_GT(b->mTransform->mLocal.position.x, 0.0f);
    EXPECT_EQ(b->mOwner->mTag, "Bullet");
    // Forty frames in all are about 0.67 s, past the 0.5 s lifetime. Expiry disables even a Cat
    // kind without its hit animation, whose 18 frames would not fit in the ten left over.
    mDriver->Step(30);
    EXPECT_FALSE(b->mOwner->mEnabled);
    EXPECT_EQ(b->mOwner->mTag, "");
}

TEST_F(BulletTest, AnAnimationIndexOutsideTheListPlaysNothingAndAProjectileWithoutSkeletonStillWorks)
{
    Load();
    mDriver->Step();
    // Six names are loaded, so index 9 is out of range and the late start leaves the current
    // animation alone.
    Bullet* b = Make("Cat", KRVec2(-2000.0f, 2000.0f), true, 0.0f, 5.0f, 9);
    EXPECT_EQ(b->mSkeleton->mAnimState->getCurrent(0)->getAnimation()->getName(),
              "cat yarn thread"); // as OnCreate left it
    // Mafia is a kind that needs no hit animation to finish, so even without a skeleton it can
    // strike and be disabled in the same update.
    Bullet* bare = Make("Mafia", BodyAt(mP2), true, 0.0f, 5.0f, 0, false);
    EXPECT_EQ(bare->mSkeleton, nullptr);
    bare->Update();
    EXPECT_TRUE(bare->mbHit);
    EXPECT_FALSE(bare->mOwner->mEnabled);
}

TEST_F(BulletTest, WithoutAFloorTheHeightRuleIsSkipped)
{
    json scene = json::parse(TwoFighterScene());
    // The floor is taken out before loading, so the fighters start without one and there is no
    // height to measure.
    scene["spaces"][0]["children"].erase(1); // no floor
    Load(scene.dump());
    mDriver->Step();
    // With a floor this height would force FallDown; getting Stunned shows that the choice fell
    // through to the rule for the kind.
    mP2->mTransform->mLocal.position.y = 3000.0f;
    Bullet* b = Make("Moth", BodyAt(mP2));
    b->Update();
    EXPECT_EQ(Pending(mP2), "Stunned");
}

} // namespace
} // namespace KROTest::Fight
