// The Cat: its set-up, hit table, projectiles, specials, lunges and stun phases, on an in-memory skeleton with
// the Cat's animation names.
#include "FightTestSupport.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/KROSpineData.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KROCollisionSystem.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Resources/KROResource.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/SkeletonBuilder.h"
#include "Game/Fighters/KROBullet.h"
#include "Game/Fighters/KROCat.h"
#include "Game/Fighters/KROFighterStates.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace KROTest::Fight
{
namespace
{

using namespace KRO;

// Stages a fight between two Cats and checks their behaviour from inside, by reading members
// rather than by what a player would see. LoadCats registers the skeletons before it loads the
// scene, since the scene refers to them by name, and leaves both fighters in mCat1 and mCat2. A
// test then forces a state with Enter, fires a named animation event with FireSpineEvent, or steps
// mDriver until a condition holds. Player 1 faces right and Player 2 left, which decides which
// dash or walk animation is asked for.
class CatTest : public FightTest
{
  protected:
    // The 0.5 is the length in seconds given to the animations, which the expected durations below
    // rest on. Names in leaveOut are absent from the skeleton. A second call in one test replaces
    // the fight and both pointers.
    void LoadCats(const std::vector<std::string>& leaveOut = {})
    {
        CharacterSkeleton("Cat", 0.5f, leaveOut).Register("cat skeleton.spinedata");
        EffectsSkeleton().Register("VFX.spinedata");
        ASSERT_TRUE(LoadFightScene(TwoFighterScene("Cat", 0.0f, true, true, "", "cat skeleton.spinedata")));
        mCat1 = dynamic_cast<Cat*>(FindFighter("Player1"));
        mCat2 = dynamic_cast<Cat*>(FindFighter("Player2"));
        ASSERT_NE(mCat1, nullptr);
        ASSERT_NE(mCat2, nullptr);
    }
    Cat* mCat1 = nullptr;
    Cat* mCat2 = nullptr;
};

TEST_F(CatTest, ACatTakesItsSkeletonSoundsDurationsAndSpeeds)
{
    LoadCats();
    EXPECT_EQ(Cat::GetStaticType()->mParent->mName, "Fighter");
    EXPECT_EQ(mCat1->mCharacterId, 2);
    EXPECT_EQ(mCat1->mSkeleton->mSpineData->mName, "cat skeleton.spinedata");
    EXPECT_EQ(mCat1->mSounds.at(3), "CAT JUMP UP.wav");
    EXPECT_EQ(mCat1->mSounds.at(26), "MOTH SWORD SPECIAL 2.wav");
    EXPECT_EQ(mCat1->mSounds.at(27), "BLOCK CAT.wav");
    EXPECT_EQ(mCat1->mSounds.size(), 16u);
    EXPECT_FLOAT_EQ(mCat1->Duration("Kick"), 0.5f);
    EXPECT_FLOAT_EQ(mCat1->Duration("Stun"), 2.5f); // "Stun_2idle" + 2
    EXPECT_FLOAT_EQ(mCat1->Duration("StunStart"), 0.5f);
    EXPECT_FLOAT_EQ(mCat1->Duration("Win"), 0.0f); // the Cat has no win animation length
    EXPECT_EQ(mCat1->mCounterMoves.at("Vertical"), std::vector<std::string>{"Block"});
    EXPECT_FLOAT_EQ(mCat1->mTimeScale, 1.2f);
    EXPECT_FLOAT_EQ(mCat1->mVerticalTimeScale, 1.5f);
    EXPECT_FLOAT_EQ(mCat1->mKickTimeScale, 1.4f);
    EXPECT_FLOAT_EQ(mCat1->mSkeleton->mSpeed, 1.2f);
    EXPECT_FLOAT_EQ(mCat1->mBodyBox->mLocal.scale.x, 1000.0f);
    EXPECT_FLOAT_EQ(mCat1->mBodyBox->mLocal.position.y, 500.0f);
    // The Cat listens to its own animation state, which is how events such as "hit" reach it;
    // OnDestroy has to take this back.
    EXPECT_EQ(mCat1->mSkeleton->mAnimState->getListener(), mCat1);
    EXPECT_EQ(Playing(mCat1), "Idle");
    EXPECT_EQ(State(mCat1), "Idle");
    EXPECT_EQ(mCat1->mOpponent, mCat2);
    EXPECT_EQ(mCat1->mActionMachine->mStates.size(), 24u);
    for (size_t i = 0; i < 24; ++i)
        EXPECT_EQ(mCat1->mActionMachine->mStates[i]->mName, kActionStateNames[i]);
    // Cross-fades registered from the Cat's table.
    spine::AnimationStateData* mixes = mCat1->mSkeleton->mAnimState->getData();
    // Spine answers with the default mix for a pair that was never registered, so two pairs with
    // different values prove that the table was applied.
    EXPECT_FLOAT_EQ(
        mixes->getMix(mCat1->mSkeleton->FindAnimation("Block_2idle"), mCat1->mSkeleton->FindAnimation("Idle")), 0.15f);
    EXPECT_FLOAT_EQ(mixes->getMix(mCat1->mSkeleton->FindAnimation("Fall"), mCat1->mSkeleton->FindAnimation("Idle")),
                    0.25f);
}

TEST_F(CatTest, TheCatsOwnSpeedsReplaceTheFilesTimeScale)
{
    CharacterSkeleton("Cat").Register("cat skeleton.spinedata");
    json scene = json::parse(TwoFighterScene("Cat", 0.0f, true, true, "", "cat skeleton.spinedata"));
    // Child 2 of the space is Player 1's object and the fighter is its last component, so these
    // values reach the Cat under test and not its opponent.
    scene["spaces"][0]["children"][2]["components"].back()["Time Scale"] = 0.5;
    scene["spaces"][0]["children"][2]["components"].back()["Speed X"] = 500;
    Load(scene.dump());
    Fighter* cat = FindFighter("Player1");
    EXPECT_FLOAT_EQ(cat->mTimeScale, 1.2f);
    EXPECT_EQ(cat->mSpeedX, 1000);
    json out;
    cat->ToJson(out);
    // The saved value is the Cat's own 1.2, not the 0.5 that was loaded. It is compared with the
    // float 1.2f because a float widened to double differs from the double 1.2.
    EXPECT_EQ(out["Time Scale"], 1.2f);
}

// Each row sets the action id by hand and fires "hit" without entering a state, so the outcome
// follows from the id and not from a running attack.
TEST_F(CatTest, TheHitTableByActionId)
{
    LoadCats();
    HitLog log;
    GetInstance<EventSystem>()->Subscribe(mCat1, &log, &HitLog::OnHit);
    struct Case
    {
        int mId;
        bool mSends;
        int mKind, mDamage;
        const char* mReaction;
    };
    const Case cases[] = {{2, true, 6, 80, "FallDown"},
                          {4, true, 6, 80, "FallDown"},
                          {6, true, 6, 80, "FallDown"},
                          {15, true, 6, 80, "FallDown"},
                          {17, true, 1, 60, "GetHitLow"},
                          {20, true, 3, 130, "FallDown"},
                          {23, true, 2, 70, "GetHitHigh"},
                          {26, true, 5, 240, "FallDown"},
                          {25, false, 0, 0, ""},
                          {0, false, 0, 0, ""},
                          {27, false, 0, 0, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mId);
        log.mHits.clear();
        // Marker values: a box that the hit leaves alone still reads 1, 2 and 3 afterwards, while
        // a jump attack overwrites them with -500, 100 and 800. Setting them again for each row
        // keeps one jump from leaking into the next.
        mCat1->mAttackBoxTransform->mLocal = Transform(KRVec3(1.0f, 2.0f, 0.0f), KRVec2(3.0f, 4.0f), 0.0f);
        mCat1->mActionId = c.mId;
        mCat1->mbAttackIncoming = true;
        FireSpineEvent(*mCat1, "hit");
        // The flag goes down even for ids that send nothing.
        EXPECT_FALSE(mCat1->mbAttackIncoming);
        ASSERT_EQ(log.mHits.size(), c.mSends ? 1u : 0u);
        if (!c.mSends)
            continue;
        EXPECT_EQ(log.mHits[0].mKind, c.mKind);
        EXPECT_EQ(log.mHits[0].mDamage, c.mDamage);
        EXPECT_EQ(log.mHits[0].mReaction, c.mReaction);
        EXPECT_TRUE(log.mAttackerIsPlayer1);
        // Covers rows 2, 4 and 6. Id 15 has the same kind, damage and reaction but leaves the box
        // as it was.
        const bool jump = c.mId >= 2 && c.mId <= 6;
        EXPECT_FLOAT_EQ(mCat1->mAttackBoxTransform->mLocal.scale.x, jump ? 800.0f : 3.0f);
        EXPECT_FLOAT_EQ(mCat1->mAttackBoxTransform->mLocal.position.x, jump ? -500.0f : 1.0f);
        EXPECT_FLOAT_EQ(mCat1->mAttackBoxTransform->mLocal.position.y, jump ? 100.0f : 2.0f);
    }
}

TEST_F(CatTest, AComputerRequestOfTheCurrentStateChangesNothing)
{
    LoadCats();
    ChangeStateEvent same("Idle");
    mCat1->OnChangeStateEvent(&same);
    // Asking for the current state queues nothing, which Pending shows as "-". A different state
    // is queued but not yet entered, since entering takes an update.
    EXPECT_EQ(Pending(mCat1), "-");
    ChangeStateEvent other("Kick");
    mCat1->OnChangeStateEvent(&other);
    EXPECT_EQ(Pending(mCat1), "Kick");
}

TEST_F(CatTest, SpecialOneShowsAtkSpecialTwoButLastsTheLengthOfAtkSpecialOne)
{
    CharacterSkeleton("Cat").Register("cat skeleton.spinedata");
    SkeletonBuilder b = CharacterSkeleton("Cat");
    // One length has to differ from the other, or a state that timed itself by the animation on
    // screen would pass as well. With 0.9 against 0.5 the swap shows in both specials.
    for (AnimationSpec& a : b.mAnimations)
        if (a.mName == "Atk_special1")
            a.mDuration = 0.9f;
    b.Register("cat skeleton.spinedata");
    EffectsSkeleton().Register("VFX.spinedata");
    Load(TwoFighterScene("Cat", 0.0f, true, true, "", "cat skeleton.spinedata"));
    Fighter* cat = FindFighter("Player1");
    Enter(cat, "Special1");
    EXPECT_EQ(Playing(cat), "Atk_special2");
    EXPECT_FLOAT_EQ(cat->mStateDuration, 0.9f);
    Enter(cat, "Special2");
    EXPECT_EQ(Playing(cat), "Atk_special1");
    // The mirror case: Atk_special1, 0.9 s long, is on screen, yet the state lasts the 0.5 s of
    // Atk_special2.
    EXPECT_FLOAT_EQ(cat->mStateDuration, 0.5f);
    EXPECT_FLOAT_EQ(cat->mAttackBoxTransform->mLocal.scale.x, 1800.0f);
    EXPECT_FLOAT_EQ(cat->mAttackBoxTransform->mLocal.scale.y, 2200.0f);
}

TEST_F(CatTest, KickStepsBackAndVerticalLungesForwardForTheirFirstMoments)
{
    LoadCats();
    mDriver->Step();
    for (const char* attack : {"Kick", "Vertical"})
    {
        SCOPED_TRACE(attack);
        mCat1->mTransform->mLocal.position.x = -600.0f;
        mCat1->mActionMachine->ChangeState(attack);
        // ChangeState has only queued the attack; this update enters it, so x0 is the place where
        // the measured lunge starts.
        mCat1->Update(); // entered
        const float x0 = mCat1->mTransform->mLocal.position.x;
        std::vector<float> steps;
        for (int i = 0; i < 6; ++i)
        {
            // The state is updated directly with a fixed time step, bypassing the driver, so
            // physics and the other fighter take no part in the distance.
            GetInstance<FRC>()->mDt = 0.02;
            mCat1->mActionMachine->mCurrent->InternalUpdate();
            steps.push_back(mCat1->mTransform->mLocal.position.x);
        }
        const bool kick = std::string(attack) == "Kick";
        const float speed = kick ? -3000.0f : 4000.0f;
        // Updates of 0.02 s whose time in state is still below 0.03 s (one) or 0.05 s (two).
        const int frames = kick ? 1 : 2;
        // Kick: 0.02 s is below 0.03 and moves, 0.04 is not, giving -3000 * 0.02 = -60. Vertical:
        // 0.02 and 0.04 are below 0.05, 0.06 is not, giving 4000 * 0.02 * 2 = 160. The tolerance
        // of 0.5 is far less than one frame's travel, so a frame too many or too few fails.
        EXPECT_NEAR(steps.back() - x0, speed * 0.02f * static_cast<float>(frames), 0.5f);
        Enter(mCat1, "Idle");
    }
    Enter(mCat1, "Kick");
    EXPECT_FLOAT_EQ(mCat1->mAttackBoxTransform->mLocal.position.x, -1000.0f);
    EXPECT_FLOAT_EQ(mCat1->mAttackBoxTransform->mLocal.scale.x, 500.0f);
    Enter(mCat1, "Vertical");
    EXPECT_FLOAT_EQ(mCat1->mAttackBoxTransform->mLocal.position.x, -400.0f);
    EXPECT_FLOAT_EQ(mCat1->mAttackBoxTransform->mLocal.scale.y, 500.0f);
}

TEST_F(CatTest, ABackDashFacingLeftAsksForDashAWhichMayBeMissing)
{
    LoadCats();
    Enter(mCat2, "DashB"); // Player 2 faces left
    EXPECT_EQ(Playing(mCat2), "Dash_A");
    Enter(mCat1, "DashB");
    EXPECT_EQ(Playing(mCat1), "Dash_B");

    LoadCats({"Dash_A"});
    // Walking first makes a known animation current, so the dash that finds no Dash_A has
    // something to leave playing.
    Enter(mCat2, "WalkF");
    EXPECT_EQ(Playing(mCat2), "Move_B"); // facing left: the forward walk plays the backward animation
    Enter(mCat2, "DashB");
    EXPECT_EQ(Playing(mCat2), "Move_B"); // no "Dash_A": the previous animation plays on
}

TEST_F(CatTest, TheStunStartsItsIdleOnceAfterTheStartPhase)
{
    LoadCats();
    Enter(mCat1, "Stunned");
    EXPECT_EQ(Playing(mCat1), "Stun_1start");
    mDriver->StepUntil([&] { return Playing(mCat1) == "Stun_2idle"; }, 60);
    ASSERT_EQ(Playing(mCat1), "Stun_2idle");
    const float started = mCat1->mSkeleton->mAnimState->getCurrent(0)->getTrackTime();
    // Twenty frames are about 0.33 s. Starting the idle anew each frame would hold its track time
    // near zero instead of letting it grow by 0.3.
    mDriver->Step(20);
    EXPECT_GT(mCat1->mSkeleton->mAnimState->getCurrent(0)->getTrackTime(), started + 0.3f); // not restarted
    // At time scale 1 the state ends (2.5 s) before the finish phase (3.0 s) could show.
    EXPECT_TRUE(mDriver->StepUntil([&] { return State(mCat1) == "Idle"; }, 200));
    EXPECT_NE(Playing(mCat1), "Stun_3finish");
}

TEST_F(CatTest, TheGuardRestartsItsHoldEachTimeItEnds)
{
    LoadCats();
    Enter(mCat1, "Block");
    EXPECT_EQ(Playing(mCat1), "Block_1start");
    mDriver->StepUntil([&] { return Playing(mCat1) == "Block_2idle"; }, 60);
    ASSERT_EQ(Playing(mCat1), "Block_2idle");
    // A restart keeps the animation name, so the test recognises it by a different track entry
    // becoming current.
    const spine::TrackEntry* first = mCat1->mSkeleton->mAnimState->getCurrent(0);
    mDriver->StepUntil([&] { return mCat1->mSkeleton->mAnimState->getCurrent(0) != first; }, 60);
    EXPECT_EQ(Playing(mCat1), "Block_2idle");
    EXPECT_LT(mCat1->mSkeleton->mAnimState->getCurrent(0)->getTrackTime(), 0.1f);
}

TEST_F(CatTest, TheMiniBombIsThrownOnlyInSpecialOne)
{
    LoadCats();
    Space* space = GetInstance<Scene>()->mSpaces[0];
    const size_t before = space->mChildren.size();
    // The same animation event is ignored here: the current action id decides whether a bomb is
    // thrown.
    mCat1->mActionId = ActionId::kKick;
    FireSpineEvent(*mCat1, "CatFX_minibomb");
    EXPECT_EQ(space->mChildren.size(), before);
    mCat1->mActionId = ActionId::kSpecial1;
    FireSpineEvent(*mCat1, "CatFX_minibomb");
    ASSERT_EQ(space->mChildren.size(), before + 1);
    ASSERT_NE(mCat1->mProjectile, nullptr);
    auto* bomb = mCat1->mProjectile->GetComp<Bullet>();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->mName, "Cat");
    EXPECT_TRUE(bomb->mbOwnerIsPlayer1);
    EXPECT_EQ(bomb->mTarget, mCat2);
    EXPECT_EQ(mCat1->mProjectile->mTag, "Bullet");
    const KRVec3 p = mCat1->mProjectile->GetComp<TransformComp>()->mLocal.position;
    EXPECT_FLOAT_EQ(p.x, mCat1->mTransform->mLocal.position.x + 100.0f);
    EXPECT_FLOAT_EQ(p.y, mCat1->mTransform->mLocal.position.y - 20.0f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
}

TEST_F(CatTest, TheHorizontalAttackThrowsTheInvisibleBulletWhichHitsOnce)
{
    LoadCats();
    FightLog log;
    log.Listen();
    mDriver->Step();
    Enter(mCat1, "Horizontal");
    ASSERT_NE(mCat1->mProjectile, nullptr);
    auto* bullet = mCat1->mProjectile->GetComp<Bullet>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->mName, "Cat2");
    ASSERT_EQ(bullet->mSkeletonRenderable, nullptr); // headless: its invisibility is checked on screen
    EXPECT_FLOAT_EQ(bullet->mSkeleton->mSpeed, 1.5f);
    EXPECT_EQ(bullet->mDirection, 1); // towards Player 2, who faces left
    // It flies until it reaches Player 2, then shows its bomb and is spent when that ends.
    ASSERT_TRUE(mDriver->StepUntil([&] { return bullet->mbHit; }, 120));
    // The tag is dropped with the hit, while the object lives on to show its bomb.
    EXPECT_EQ(bullet->mOwner->mTag, "");
    EXPECT_LT(mCat2->mHealth, 1000.0f);
    EXPECT_NEAR(mCat1->mHealth + mCat2->mHealth, 2000.0f, 0.01f);
    const float health = mCat2->mHealth;
    // The spent bullet's object is disabled rather than deleted, so the pointer can still be read
    // here.
    ASSERT_TRUE(mDriver->StepUntil([&] { return !bullet->mOwner->mEnabled; }, 60));
    EXPECT_FLOAT_EQ(mCat2->mHealth, health); // one hit only
}

TEST_F(CatTest, OnDestroyRemovesTheFiveSubscriptions)
{
    LoadCats();
    EventSystem* events = GetInstance<EventSystem>();
    GameObject* owner = mCat2->mOwner;
    // Called directly, so the object stays alive and its members can be read after it has
    // unsubscribed.
    mCat2->OnDestroy();
    // Nothing reaches the destroyed Cat any more: no grounded flag from a floor contact, no hit.
    mCat2->mbGrounded = false;
    CollisionEvent touch;
    touch.mKind = 0;
    events->Trigger(touch, owner);
    EXPECT_FALSE(mCat2->mbGrounded);
    const float health = mCat2->mHealth;
    mCat1->mActionId = ActionId::kKick;
    FireSpineEvent(*mCat1, "hit");
    EXPECT_FLOAT_EQ(mCat2->mHealth, health);
    EXPECT_EQ(mCat2->mSkeleton->mAnimState->getListener(), nullptr);
}

} // namespace
} // namespace KROTest::Fight
