// The four characters side by side: their set-up, one hit table across all of them, the lunges and double
// sounds, and each character's own rules (the Mafia's rock and stun, the Moth's dash and slash, the Yokai's
// cancel window, guard loop and silent second special), on in-memory skeletons with the characters' names.
#include "FightTestSupport.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/KROSpineData.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Resources/KROResource.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/CharacterScenes.h"
#include "Fight/SkeletonBuilder.h"
#include "Game/Fighters/KROBullet.h"
#include "Game/Fighters/KROCat.h"
#include "Game/Fighters/KROFighterStates.h"
#include "Game/Fighters/KROMafia.h"
#include "Game/Fighters/KROMoth.h"
#include "Game/Fighters/KROYokai.h"
#include "Game/Fighters/KROYokaiStates.h"
#include "Game/KROGameRandom.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace KROTest::Fight
{
namespace
{

using namespace KRO;

const char* kTypes[] = {"Yokai", "Moth", "Cat", "Mafia"};

// A skeleton with the character's names where every animation has a length of its own (0.5 s, 0.51 s, ...;
// none shorter than the attack events' last one),
// so a duration read from the wrong animation shows; `lengths` overrides single ones.
SkeletonBuilder DistinctSkeleton(const std::string& type, const std::map<std::string, float>& lengths = {})
{
    SkeletonBuilder b = CharacterSkeleton(type);
    float length = 0.5f;
    for (AnimationSpec& a : b.mAnimations)
    {
        auto it = lengths.find(a.mName);
        a.mDuration = it != lengths.end() ? it->second : length;
        length += 0.01f;
    }
    return b;
}

float LengthIn(const SkeletonBuilder& b, const std::string& name)
{
    for (const AnimationSpec& a : b.mAnimations)
        if (a.mName == name)
            return a.mDuration;
    ADD_FAILURE() << "no " << name;
    return 0.0f;
}

class CharacterTest : public FightTest
{
  protected:
    // Both fighters of `type`, every skeleton in memory (the character's may be given).
    void LoadPair(const std::string& type, const SkeletonBuilder* skeleton = nullptr, const std::string& p2 = "")
    {
        RegisterCharacterSkeletons();
        const Characters::Profile* profile = nullptr;
        for (int id = 0; id < 4; ++id)
            if (Characters::ById(id)->mType == type)
                profile = Characters::ById(id);
        ASSERT_NE(profile, nullptr);
        if (skeleton)
            skeleton->Register(profile->mSkeleton);
        ASSERT_TRUE(LoadFightScene(CharacterPairScene(type, p2.empty() ? type : p2)));
        mA = FindFighter("Player1");
        mB = FindFighter("Player2");
        ASSERT_NE(mA, nullptr);
        ASSERT_NE(mB, nullptr);
        ASSERT_EQ(mA->GetType()->mName, type);
    }
    // Runs the current state's update alone with the frame time `dt`.
    void UpdateState(Fighter* f, double dt)
    {
        GetInstance<FRC>()->mDt = dt;
        f->mActionMachine->mCurrent->InternalUpdate();
    }
    Fighter* mA = nullptr;
    Fighter* mB = nullptr;
};

// ---- Set-up ----

struct SetUpCase
{
    const char* mType;
    int mId;
    const char* mSkeleton;
    float mScale; // the object's scale after LateInitialize (the harness file gives 0.35)
    float mSpeeds[8];
    float mDashSpeed;
    const char* mStates[3]; // the first three action states, in order
};

const SetUpCase kSetUps[] = {
    {"Yokai",
     0,
     "yokai skeleton.spinedata",
     0.4f,
     {1.0f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.0f, 1.0f},
     5.0f,
     {"Idle", "Win", "IdleBreak"}},
    {"Moth",
     1,
     "moth skeleton.spinedata",
     0.33f,
     {0.8f, 0.8f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
     3.0f,
     {"Idle", "IdleBreak", "Win"}},
    {"Cat",
     2,
     "cat skeleton.spinedata",
     0.35f,
     {1.2f, 1.5f, 1.4f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f},
     3.0f,
     {"Idle", "IdleBreak", "Win"}},
    {"Mafia",
     3,
     "mafia skeleton.spinedata",
     0.3f,
     {1.0f, 1.0f, 0.8f, 1.0f, 1.0f, 1.3f, 2.0f, 1.0f},
     3.0f,
     {"Idle", "IdleBreak", "Win"}},
};

TEST_F(CharacterTest, EachCharacterTakesItsIdSkeletonScaleSpeedsAndStateOrder)
{
    for (const SetUpCase& c : kSetUps)
    {
        SCOPED_TRACE(c.mType);
        LoadPair(c.mType);
        IBase* made = GetInstance<Factory>()->Create(c.mType); // registered with the factory by the boot
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetType()->mName, c.mType);
        delete made;
        EXPECT_EQ(mA->GetType()->mParent->mName, "Fighter");
        EXPECT_EQ(mA->mCharacterId, c.mId);
        EXPECT_EQ(mA->mSkeleton->mSpineData->mName, c.mSkeleton);
        EXPECT_FLOAT_EQ(std::fabs(mA->mTransform->mLocal.scale.x), c.mScale);
        EXPECT_FLOAT_EQ(mA->mTransform->mLocal.scale.y, c.mScale);
        // The art faces left: the fighter facing right (Player 1) is mirrored.
        EXPECT_LT(mA->mTransform->mLocal.scale.x, 0.0f);
        EXPECT_GT(mB->mTransform->mLocal.scale.x, 0.0f);
        const float speeds[8] = {mA->mTimeScale,           mA->mVerticalTimeScale, mA->mKickTimeScale,
                                 mA->mHorizontalTimeScale, mA->mSpecial1TimeScale, mA->mSpecial2TimeScale,
                                 mA->mDashTimeScale,       mA->mWalkTimeScale};
        for (int i = 0; i < 8; ++i)
            EXPECT_FLOAT_EQ(speeds[i], c.mSpeeds[i]) << i;
        EXPECT_FLOAT_EQ(mA->mSkeleton->mSpeed, c.mSpeeds[0]);
        EXPECT_FLOAT_EQ(mA->mDashSpeed, c.mDashSpeed);
        EXPECT_FLOAT_EQ(mA->mBodyBox->mLocal.position.y, 500.0f);
        EXPECT_EQ(mA->mSkeleton->mAnimState->getListener(), mA);
        EXPECT_EQ(mA->mActionMachine->mStates.size(), 24u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(mA->mActionMachine->mStates[i]->mName, c.mStates[i]);
        EXPECT_EQ(State(mA), "Idle");
        EXPECT_EQ(Playing(mA), "Idle");
        EXPECT_EQ(Vulnerability(mA), "Vulnerable");
        EXPECT_EQ(mA->mOpponent, mB);
        EXPECT_FALSE(mB->mbIsPlayer1);
        EXPECT_EQ(mA->mCounterMoves.at("Horizontal"), std::vector<std::string>{"Block"});
    }
}

// Sound tables: a few entries each, the Mafia's walk files swapped as the data was cut, no second-special
// sound for the Yokai.
struct SoundCase
{
    const char* mType;
    int mId;
    const char* mFile; // null: no entry
};

const SoundCase kSoundCases[] = {
    {"Yokai", 25, "YOKAI_SPECIAL_ATTACK 1.1.wav"},
    {"Yokai", 26, nullptr},
    {"Yokai", 7, "YOKAI_WALK 1.wav"},
    {"Moth", 8, "MOTH WALK STEP 3.wav"},
    {"Moth", 30, "GET_HIT_MOTH.wav"},
    {"Cat", 26, "MOTH SWORD SPECIAL 2.wav"},
    {"Mafia", 7, "MAFIA BOOS WALK BACK.wav"},
    {"Mafia", 8, "MAFIA BOOS WALK F.wav"},
    {"Mafia", 17, "MAFIA BOOS FAST ATTACK.mp3"},
    {"Mafia", 3, "JUMP_START_YOKAI.wav"},
};

TEST_F(CharacterTest, SoundTablesKeepTheirFilesTheMafiasWalksSwappedAndTheYokaiSilentOnItsSecondSpecial)
{
    const std::pair<const char*, size_t> sizes[] = {{"Yokai", 15u}, {"Moth", 16u}, {"Cat", 16u}, {"Mafia", 16u}};
    for (const auto& [type, size] : sizes)
    {
        SCOPED_TRACE(type);
        LoadPair(type);
        EXPECT_EQ(mA->mSounds.size(), size);
        for (const SoundCase& c : kSoundCases)
        {
            if (std::string(c.mType) != type)
                continue;
            SCOPED_TRACE(c.mId);
            if (c.mFile)
            {
                ASSERT_EQ(mA->mSounds.count(c.mId), 1u);
                EXPECT_EQ(mA->mSounds.at(c.mId), c.mFile);
            }
            else
            {
                EXPECT_EQ(mA->mSounds.count(c.mId), 0u);
            }
        }
    }
}

// Durations by key: the animation (and the one added) named, plus seconds; the crossed names kept.
struct DurationCase
{
    const char* mType;
    const char* mKey;
    const char* mAnimation;
    const char* mPlus;
    float mSeconds;
};

const DurationCase kDurations[] = {
    {"Yokai", "IdleBreak", "Idle_Break", nullptr, 0.0f},
    {"Yokai", "Special1", "Atk_special", nullptr, 0.0f},
    {"Yokai", "Special2", "Atk_special 2", nullptr, 0.0f},
    {"Yokai", "DashF", nullptr, nullptr, 0.1f},
    {"Yokai", "DashB", nullptr, nullptr, 0.1f},
    {"Yokai", "Stun", "Stun", nullptr, 2.0f},
    {"Moth", "DashF", "Dash_B", nullptr, 0.0f},
    {"Moth", "DashB", "Dash_F", nullptr, 0.0f},
    {"Moth", "Stun", "Stun_2idle", nullptr, 2.0f},
    {"Moth", "Special1", "Atk_special1", nullptr, 0.0f},
    {"Cat", "Special1", "Atk_special1", nullptr, 0.0f},
    {"Cat", "DashF", "Dash_F", nullptr, 0.0f},
    {"Cat", "StunStart", "Stun_1start", nullptr, 0.0f},
    {"Mafia", "Horizontal", "Atk_horizontal", "Dash_F", 0.0f},
    {"Mafia", "DashF", nullptr, nullptr, 0.2f},
    {"Mafia", "DashB", nullptr, nullptr, 0.2f},
    {"Mafia", "Stun", "Stun_2idle", nullptr, 2.0f},
    {"Mafia", "StunStart", "Stun_1start", nullptr, 0.0f},
    {"Mafia", "Kick", "Atk_fast", nullptr, 0.0f},
};

TEST_F(CharacterTest, DurationsComeFromTheirNamedAnimationsCrossedWhereTheDataIsCrossed)
{
    for (const char* type : kTypes)
    {
        const SkeletonBuilder skeleton = DistinctSkeleton(type);
        LoadPair(type, &skeleton);
        for (const DurationCase& c : kDurations)
        {
            if (std::string(c.mType) != type)
                continue;
            SCOPED_TRACE(std::string(type) + " " + c.mKey);
            float expected = c.mSeconds;
            if (c.mAnimation)
                expected += LengthIn(skeleton, c.mAnimation);
            if (c.mPlus)
                expected += LengthIn(skeleton, c.mPlus);
            EXPECT_NEAR(mA->Duration(c.mKey), expected, 1e-4f);
        }
    }
}

// ---- One hit table across the four ----

struct HitCase
{
    const char* mType;
    int mId;
    int mKind; // 0: sends nothing
    int mDamage;
    const char* mReaction;
};

// The jump ids 2..6 share one row per character; the box they place is in kJumpBoxes.
const HitCase kHits[] = {
    {"Yokai", 2, 6, 100, "FallDown"},
    {"Yokai", 5, 6, 100, "FallDown"},
    {"Yokai", 15, 6, 80, "FallDown"},
    {"Yokai", 17, 1, 60, "GetHitLow"},
    {"Yokai", 20, 3, 50, "FallDown"},
    {"Yokai", 23, 2, 100, "GetHitHigh"},
    {"Yokai", 25, 4, 150, "Stunned"},
    {"Yokai", 26, 5, 200, "FallDown"},
    {"Yokai", 27, 0, 0, ""},
    {"Moth", 3, 6, 100, "FallDown"},
    {"Moth", 6, 6, 100, "FallDown"},
    {"Moth", 15, 6, 100, "FallDown"},
    {"Moth", 17, 1, 70, "GetHitLow"},
    {"Moth", 20, 3, 80, "FallDown"},
    {"Moth", 23, 2, 80, "GetHitHigh"},
    {"Moth", 25, 0, 0, ""},
    {"Moth", 26, 5, 200, "Stunned"},
    {"Moth", 0, 0, 0, ""},
    {"Cat", 4, 6, 80, "FallDown"},
    {"Cat", 15, 6, 80, "FallDown"},
    {"Cat", 17, 1, 60, "GetHitLow"},
    {"Cat", 20, 3, 130, "FallDown"},
    {"Cat", 23, 2, 70, "GetHitHigh"},
    {"Cat", 25, 0, 0, ""},
    {"Cat", 26, 5, 240, "FallDown"},
    {"Mafia", 2, 6, 80, "FallDown"},
    {"Mafia", 6, 6, 80, "FallDown"},
    {"Mafia", 15, 6, 80, "FallDown"},
    {"Mafia", 17, 1, 60, "GetHitLow"},
    {"Mafia", 20, 3, 60, "FallDown"},
    {"Mafia", 23, 2, 130, "GetHitHigh"},
    {"Mafia", 25, 4, 120, "Stunned"},
    {"Mafia", 26, 5, 140, "FallDown"},
    {"Mafia", 31, 0, 0, ""},
};

struct JumpBox
{
    const char* mType;
    float mX, mY;
};
const JumpBox kJumpBoxes[] = {{"Yokai", -400, 0}, {"Moth", -700, 0}, {"Cat", -500, 100}, {"Mafia", -700, 0}};

TEST_F(CharacterTest, OneHitTableAcrossTheFourByActionIdWithTheJumpBoxes)
{
    for (const char* type : kTypes)
    {
        LoadPair(type);
        HitLog log;
        GetInstance<EventSystem>()->Subscribe(mA, &log, &HitLog::OnHit);
        const JumpBox* box = nullptr;
        for (const JumpBox& b : kJumpBoxes)
            if (std::string(b.mType) == type)
                box = &b;
        for (const HitCase& c : kHits)
        {
            if (std::string(c.mType) != type)
                continue;
            SCOPED_TRACE(std::string(type) + " id " + std::to_string(c.mId));
            log.mHits.clear();
            mA->mAttackBoxTransform->mLocal = Transform(KRVec3(1.0f, 2.0f, 0.0f), KRVec2(3.0f, 4.0f), 0.0f);
            mA->mActionId = c.mId;
            mA->mbAttackIncoming = true;
            mA->mbCanAct = true;
            FireSpineEvent(*mA, "hit");
            EXPECT_FALSE(mA->mbAttackIncoming);
            EXPECT_FALSE(mA->mbCanAct);
            ASSERT_EQ(log.mHits.size(), c.mKind ? 1u : 0u);
            if (!c.mKind)
                continue;
            EXPECT_EQ(log.mHits[0].mKind, c.mKind);
            EXPECT_EQ(log.mHits[0].mDamage, c.mDamage);
            EXPECT_EQ(log.mHits[0].mReaction, c.mReaction);
            const bool jump = c.mId >= 2 && c.mId <= 6;
            const Transform& local = mA->mAttackBoxTransform->mLocal;
            EXPECT_FLOAT_EQ(local.position.x, jump ? box->mX : 1.0f);
            EXPECT_FLOAT_EQ(local.position.y, jump ? box->mY : 2.0f);
            EXPECT_FLOAT_EQ(local.scale.x, jump ? 800.0f : 3.0f);
            EXPECT_FLOAT_EQ(local.scale.y, jump ? 800.0f : 4.0f);
        }
    }
}

// ---- Attack boxes, lunges and sounds on entering ----

struct AttackCase
{
    const char* mType;
    const char* mState;
    float mBoxX, mBoxY, mBoxW, mBoxH; // mBoxW 0: the box is left as it was
    float mLungeUntil;                // 0: no lunge
    float mLungeSpeed;                // along the facing
    std::vector<std::string> mSounds; // requested on entering, in order
};

const std::vector<AttackCase>& AttackCases()
{
    static const std::vector<AttackCase> cases = {
        {"Yokai", "Kick", -800, 500, 500, 500, 0.05f, 5400.0f, {"YOKAI_PUNCH_1.wav"}},
        {"Yokai", "Horizontal", -1100, 1000, 800, 500, 0, 0, {"YOKAI_PUNCH_2.wav"}},
        {"Yokai", "Vertical", -800, 500, 400, 3000, 0, 0, {"YOKAI_PUNCH_2.wav"}},
        {"Yokai", "Special2", -400, 100, 2400, 500, 0, 0, {""}}, // no table sound: an empty name, silence
        {"Yokai", "Block", 0, 0, 0, 0, 0, 0, {"MOTH BLOCK.wav"}},
        {"Moth", "Kick", -800, 500, 700, 700, 0.05f, 3000.0f, {"MOTH SPECIAL 2 MISS.wav", "MOTH SPECIAL 2 MISS.wav"}},
        {"Moth",
         "Vertical",
         -800,
         300,
         1000,
         500,
         0.05f,
         4400.0f,
         {"MOTH SWORD VERTICAL.wav", "MOTH SWORD GROUND.wav"}},
        {"Moth",
         "Special2",
         -400,
         100,
         1000,
         1000,
         0.05f,
         3400.0f,
         {"MOTH SWORD SPECIAL 2.wav", "MOTH SWORD SPECIAL 2.wav"}},
        {"Moth", "Block", 0, 0, 0, 0, 0, 0, {"MOTH BLOCK.wav"}},
        {"Cat", "Kick", -1000, 500, 500, 500, 0.03f, -3000.0f, {"CAT FAST ATTACK.wav"}},
        {"Cat", "Vertical", -400, 300, 400, 500, 0.05f, 4000.0f, {"CAT VERTICAL.wav"}},
        {"Mafia",
         "Kick",
         -1000,
         500,
         1000,
         500,
         0.05f,
         4000.0f,
         {"MAFIA BOOS FAST ATTACK.mp3", "MAFIA BOOS FAST ATTACK.mp3"}},
        {"Mafia",
         "Vertical",
         -1000,
         800,
         1000,
         1200,
         0.04f,
         3000.0f,
         {"MAFIA BOOS VERTICAL ATTACK.wav", "MOTH SWORD GROUND.wav"}},
        {"Mafia",
         "Special1",
         -1000,
         500,
         1000,
         1300,
         0.05f,
         3000.0f,
         {"MAFIA BOOS SPECIAL ATTACK 1.wav", "MAFIA BOOS SPECIAL ATTACK 1.wav"}},
        {"Mafia",
         "Special2",
         -1000,
         500,
         1000,
         2000,
         0.05f,
         4000.0f,
         {"MAFIA BOOS SPECIAL ATTACK 2.wav", "MAFIA BOOS SPECIAL ATTACK 2.wav"}},
        {"Mafia", "Horizontal", 0, 0, 0, 0, 0, 0, {"MAFIA BOOS HORIZONTAL ATTACK.mp3"}},
        {"Mafia", "Block", 0, 0, 0, 0, 0, 0, {"MOTH BLOCK.wav"}},
    };
    return cases;
}

TEST_F(CharacterTest, AttacksPlaceTheirBoxLungeAlongTheFacingAndRequestTheirSounds)
{
    for (const char* type : kTypes)
    {
        LoadPair(type);
        mDriver->Step();
        SoundLog sounds;
        sounds.Listen(mA->mOwner);
        for (const AttackCase& c : AttackCases())
        {
            if (std::string(c.mType) != type)
                continue;
            SCOPED_TRACE(std::string(type) + " " + c.mState);
            Enter(mA, "Idle");
            mA->mAttackBoxTransform->mLocal = Transform(KRVec3(7.0f, 8.0f, 0.0f), KRVec2(9.0f, 9.0f), 0.0f);
            mA->mTransform->mLocal.position.x = -600.0f;
            sounds.mSounds.clear();
            mA->mActionMachine->ChangeState(c.mState);
            mA->mActionMachine->Update(); // entered
            ASSERT_EQ(State(mA), c.mState);
            EXPECT_EQ(sounds.mSounds, c.mSounds);
            const Transform& box = mA->mAttackBoxTransform->mLocal;
            EXPECT_FLOAT_EQ(box.position.x, c.mBoxW > 0 ? c.mBoxX : 7.0f);
            EXPECT_FLOAT_EQ(box.position.y, c.mBoxW > 0 ? c.mBoxY : 8.0f);
            EXPECT_FLOAT_EQ(box.scale.x, c.mBoxW > 0 ? c.mBoxW : 9.0f);
            EXPECT_FLOAT_EQ(box.scale.y, c.mBoxW > 0 ? c.mBoxH : 9.0f);
            // Updates of 0.011 s (no time in state lands on a lunge's end): the lunge runs while the time in
            // state is below its end.
            const float x0 = mA->mTransform->mLocal.position.x;
            for (int i = 0; i < 8; ++i)
                UpdateState(mA, 0.011);
            const int frames = static_cast<int>(std::floor(c.mLungeUntil / 0.011f));
            EXPECT_NEAR(mA->mTransform->mLocal.position.x - x0, c.mLungeSpeed * 0.011f * frames, 0.5f);
        }
    }
}

// ---- The Mafia ----

TEST_F(CharacterTest, MafiaThrowsItsRockOnlyInTheHorizontalAttackWhichStillHits)
{
    LoadPair("Mafia");
    HitLog log;
    GetInstance<EventSystem>()->Subscribe(mA, &log, &HitLog::OnHit);
    Space* space = GetInstance<Scene>()->mSpaces[0];
    const size_t before = space->mChildren.size();
    for (int id : {ActionId::kKick, ActionId::kSpecial1, ActionId::kIdle})
    {
        mA->mActionId = id;
        FireSpineEvent(*mA, "MafiaFX_Rock");
        EXPECT_EQ(space->mChildren.size(), before) << id;
    }
    mA->mActionId = ActionId::kHorizontal;
    FireSpineEvent(*mA, "MafiaFX_Rock");
    ASSERT_EQ(space->mChildren.size(), before + 1);
    ASSERT_NE(mA->mProjectile, nullptr);
    auto* rock = mA->mProjectile->GetComp<Bullet>();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->mTarget, mB);
    const KRVec3 p = mA->mProjectile->GetComp<TransformComp>()->mLocal.position;
    EXPECT_FLOAT_EQ(p.x, mA->mTransform->mLocal.position.x + 300.0f);
    EXPECT_FLOAT_EQ(p.y, mA->mTransform->mLocal.position.y - 80.0f);
    EXPECT_TRUE(log.mHits.empty()) << "the rock's event sends no hit of its own";
    FireSpineEvent(*mA, "hit");
    ASSERT_EQ(log.mHits.size(), 1u);
    EXPECT_EQ(log.mHits[0].mKind, 2);
    EXPECT_EQ(log.mHits[0].mDamage, 130);
    EXPECT_EQ(log.mHits[0].mReaction, "GetHitHigh");
}

TEST_F(CharacterTest, MafiaAndMothWaitAFixedIdleBreakDelayTheYokaiItsOwnTheCatARandomOne)
{
    const std::pair<const char*, float> cases[] = {{"Mafia", 4.7f}, {"Moth", 4.7f}, {"Yokai", 3.9f}, {"Cat", 0.0f}};
    for (const auto& [type, delay] : cases)
    {
        SCOPED_TRACE(type);
        LoadPair(type);
        for (uint32_t seed : {1u, 99u, 4242u})
        {
            GameRandom::Seed(seed);
            Enter(mA, "Kick");
            Enter(mA, "Idle");
            if (delay > 0.0f)
            {
                EXPECT_FLOAT_EQ(mA->mStateDuration, delay);
            }
            else
            {
                EXPECT_GE(mA->mStateDuration, 8.0f);
                EXPECT_LE(mA->mStateDuration, 11.0f);
            }
        }
        if (delay > 0.0f)
        {
            const int frames = static_cast<int>(delay * 60.0f);
            mDriver->Step(frames - 3);
            EXPECT_EQ(State(mA), "Idle");
            EXPECT_TRUE(mDriver->StepUntil([&] { return State(mA) == "IdleBreak"; }, 6));
        }
    }
}

TEST_F(CharacterTest, MafiaDashesLastAFifthOfASecondAtDoubleSpeed)
{
    LoadPair("Mafia");
    mDriver->Step();
    Enter(mA, "DashF");
    EXPECT_FLOAT_EQ(mA->mStateDuration, 0.2f);
    EXPECT_FLOAT_EQ(mA->mSkeleton->mSpeed, 2.0f);
    EXPECT_EQ(Playing(mA), "Dash_F");
    EXPECT_FALSE(mA->mSkeleton->mAnimState->getCurrent(0)->getLoop());
    EXPECT_TRUE(mDriver->StepUntil([&] { return State(mA) == "Idle"; }, 20));
    Enter(mB, "DashB"); // facing left
    EXPECT_EQ(Playing(mB), "Dash_F");
}

TEST_F(CharacterTest, TheMafiasStunTurnsToStun2StartOrKeepsItsStartWithoutIt)
{
    LoadPair("Mafia");
    Enter(mA, "Stunned");
    EXPECT_EQ(Playing(mA), "Stun_1start");
    EXPECT_TRUE(mDriver->StepUntil([&] { return Playing(mA) == "Stun_2start"; }, 60));

    SkeletonBuilder without;
    for (const AnimationSpec& a : CharacterSkeleton("Mafia").mAnimations)
        if (a.mName != "Stun_2start")
            without.mAnimations.push_back(a);
    LoadPair("Mafia", &without);
    Enter(mA, "Stunned");
    mDriver->StepUntil([&] { return State(mA) != "Stunned"; }, 240);
    EXPECT_EQ(State(mA), "Idle");
    // Throughout, the start animation played on: nothing replaced it before the stun ended.
    LoadPair("Mafia", &without);
    Enter(mA, "Stunned");
    mDriver->Step(60);
    EXPECT_EQ(State(mA), "Stunned");
    EXPECT_EQ(Playing(mA), "Stun_1start");
}

TEST_F(CharacterTest, TheGuardsHoldRepeatsForMafiaAndMoth)
{
    const std::pair<const char*, const char*> cases[] = {{"Mafia", "Block2_idle"}, {"Moth", "Block_Idle"}};
    for (const auto& [type, hold] : cases)
    {
        SCOPED_TRACE(type);
        LoadPair(type);
        Enter(mA, "Block");
        mDriver->Step();
        EXPECT_EQ(Vulnerability(mA), "Invincible");
        ASSERT_TRUE(mDriver->StepUntil([&] { return Playing(mA) == hold; }, 60));
        const spine::TrackEntry* first = mA->mSkeleton->mAnimState->getCurrent(0);
        if (std::string(type) == "Moth")
        {
            // Played once and started again each time it ends.
            EXPECT_FALSE(first->getLoop());
            ASSERT_TRUE(mDriver->StepUntil([&] { return mA->mSkeleton->mAnimState->getCurrent(0) != first; }, 60));
            EXPECT_EQ(Playing(mA), hold);
        }
        else
        {
            EXPECT_TRUE(first->getLoop());
        }
        mDriver->Step(60);
        EXPECT_EQ(State(mA), "Block");
        EXPECT_EQ(Playing(mA), hold);
    }
}

// ---- The Moth ----

class MothTest : public CharacterTest
{
  protected:
    void LoadMoths()
    {
        // DashF lasts by "Dash_B" (0.6 s), DashB by "Dash_F" (0.3 s).
        mSkeleton = DistinctSkeleton("Moth", {{"Dash_B", 0.6f}, {"Dash_F", 0.3f}, {"Atk_horizontal", 0.5f}});
        LoadPair("Moth", &mSkeleton);
        mMoth = dynamic_cast<Moth*>(mA);
        mMoth2 = dynamic_cast<Moth*>(mB);
        ASSERT_NE(mMoth, nullptr);
        mDriver->Step();
    }
    SkeletonBuilder mSkeleton;
    Moth* mMoth = nullptr;
    Moth* mMoth2 = nullptr;
};

TEST_F(MothTest, HorizontalFromIdleDashesTheWayItFacesAndSlashesAtHalfTheCrossedDuration)
{
    // Player 1 faces right: DashF, which lasts by "Dash_B" (0.6 s); Player 2 faces left: DashB, by "Dash_F".
    const std::pair<const char*, float> cases[] = {{"DashF", 0.3f}, {"DashB", 0.15f}};
    for (const auto& [dash, half] : cases)
    {
        SCOPED_TRACE(dash);
        LoadMoths();
        Moth* moth = std::string(dash) == "DashF" ? mMoth : mMoth2;
        Command(moth, "Horizontal");
        EXPECT_EQ(Pending(moth), dash);
        EXPECT_EQ(moth->mQueuedFollowUp, "Horizontal");
        mDriver->Step();
        ASSERT_EQ(State(moth), dash);
        float lastDashTime = 0.0f;
        ASSERT_TRUE(mDriver->StepUntil(
            [&]
            {
                if (State(moth) == dash)
                    lastDashTime = moth->mActionMachine->mCurrent->mTimeInState;
                return State(moth) == "Horizontal";
            },
            60));
        // The slash began at the first dash update past half the dash's length.
        const float frame = static_cast<float>(mDriver->mDt);
        EXPECT_LE(lastDashTime, half + 1e-4f);
        EXPECT_GT(lastDashTime + frame, half);
        EXPECT_TRUE(moth->mQueuedFollowUp.empty());
        EXPECT_EQ(Playing(moth), "Atk_horizontal");
        EXPECT_FLOAT_EQ(moth->mAttackBoxTransform->mLocal.position.x, -1200.0f);
        // It slides at the horizontal translation, set by every update.
        moth->mRigidBody->mVelocity.x = 0.0f;
        UpdateState(moth, 1.0 / 60.0);
        EXPECT_FLOAT_EQ(moth->mRigidBody->mVelocity.x, static_cast<float>(moth->mFacing) * 100.0f);
    }
}

TEST_F(MothTest, ADashCommandAfterTheQueuedSlashCancelsIt)
{
    LoadMoths();
    Command(mMoth, "Horizontal");
    mDriver->Step();
    ASSERT_EQ(State(mMoth), "DashF");
    Command(mMoth, "DashB");
    EXPECT_TRUE(mMoth->mQueuedFollowUp.empty());
    mDriver->Step(50);
    EXPECT_NE(State(mMoth), "Horizontal");
}

TEST_F(MothTest, TheComputersHorizontalIsTheSameDashAndSlashAndItsCurrentStateChangesNothing)
{
    LoadMoths();
    ChangeStateEvent same("Idle");
    mMoth->OnChangeStateEvent(&same);
    EXPECT_EQ(Pending(mMoth), "-");
    ChangeStateEvent slash("Horizontal");
    mMoth->OnChangeStateEvent(&slash);
    EXPECT_EQ(Pending(mMoth), "DashF");
    EXPECT_EQ(mMoth->mQueuedFollowUp, "Horizontal");
}

TEST_F(MothTest, TheSlashRuleSkipsJumpsHurtsDashesAndTheSlashItself)
{
    LoadMoths();
    for (const char* state : {"JumpUp", "GetHitLow", "Stunned", "FallDown", "DashF", "DashB"})
    {
        SCOPED_TRACE(state);
        Enter(mMoth, "Idle");
        Enter(mMoth, state);
        mMoth->mQueuedFollowUp.clear();
        Command(mMoth, "Horizontal");
        EXPECT_TRUE(mMoth->mQueuedFollowUp.empty());
        const std::string pending = Pending(mMoth);
        EXPECT_TRUE(pending == "-" || pending == "Horizontal") << pending;
    }
    // During an attack the dash still cuts in, as the Moth's attacks always allowed.
    Enter(mMoth, "Idle");
    Enter(mMoth, "Kick");
    Command(mMoth, "Horizontal");
    EXPECT_EQ(Pending(mMoth), "DashF");
}

TEST_F(MothTest, TheSlashDashPassesTheCommandTestOfEveryOtherRequest)
{
    LoadMoths();
    // A change already pending: the first request of the frame stands.
    mMoth->mActionMachine->ChangeState("Block");
    Command(mMoth, "Horizontal");
    EXPECT_EQ(Pending(mMoth), "Block");
    EXPECT_TRUE(mMoth->mQueuedFollowUp.empty());
    mDriver->Step();
    Enter(mMoth, "Idle");
    // Input locked: nothing.
    GetInstance<Input>()->mbLocked = true;
    Command(mMoth, "Horizontal");
    EXPECT_EQ(Pending(mMoth), "-");
    EXPECT_TRUE(mMoth->mQueuedFollowUp.empty());
    GetInstance<Input>()->mbLocked = false;
    Command(mMoth, "Horizontal");
    EXPECT_EQ(Pending(mMoth), "DashF");
}

TEST_F(MothTest, TheFirstSpecialThrowsItsBulletSoundsTwiceSlidesItsBoxAndHitsOnlyThroughTheBullet)
{
    LoadMoths();
    SoundLog sounds;
    sounds.Listen(mMoth->mOwner);
    HitLog log;
    GetInstance<EventSystem>()->Subscribe(mMoth, &log, &HitLog::OnHit);
    Enter(mMoth, "Special1");
    EXPECT_EQ(Playing(mMoth), "Atk_special1");
    EXPECT_EQ(sounds.mSounds, (std::vector<std::string>{"MOTH SWORD SPECIAL 1.wav", "MOTH SWORD SPECIAL 1.wav"}));
    ASSERT_NE(mMoth->mProjectile, nullptr);
    ASSERT_NE(mMoth->mProjectile->GetComp<Bullet>(), nullptr);
    const float x0 = mMoth->mAttackBoxTransform->mLocal.position.x;
    UpdateState(mMoth, 0.01);
    EXPECT_NEAR(mMoth->mAttackBoxTransform->mLocal.position.x, x0 - 20.0f, 1e-3f);
    FireSpineEvent(*mMoth, "hit");
    EXPECT_TRUE(log.mHits.empty());
}

// ---- The Yokai ----

class YokaiTest : public CharacterTest
{
  protected:
    void LoadYokais(const std::map<std::string, float>& lengths = {{"Atk_horizontal", 0.8f}, {"Atk_fast", 0.8f}})
    {
        mSkeleton = DistinctSkeleton("Yokai", lengths);
        LoadPair("Yokai", &mSkeleton);
        mYokai = dynamic_cast<Yokai*>(mA);
        ASSERT_NE(mYokai, nullptr);
        mDriver->Step();
    }
    SkeletonBuilder mSkeleton;
    Yokai* mYokai = nullptr;
};

TEST_F(YokaiTest, ADashLateInHorizontalCancelsItEarlyOrInKickItDoesNot)
{
    LoadYokais();
    // Early: a quarter of 0.8 s is 0.2 s.
    Enter(mYokai, "Horizontal");
    mDriver->Step(6); // 0.1 s
    EXPECT_FALSE(mYokai->mbCancelWindow);
    Command(mYokai, "DashF");
    EXPECT_EQ(Pending(mYokai), "-");
    // Late.
    mDriver->Step(8);
    ASSERT_EQ(State(mYokai), "Horizontal");
    EXPECT_TRUE(mYokai->mbCancelWindow);
    Command(mYokai, "DashF");
    EXPECT_EQ(Pending(mYokai), "DashF");
    mDriver->Step();
    EXPECT_EQ(State(mYokai), "DashF");
    EXPECT_FALSE(mYokai->mbCancelWindow) << "the attack's exit cleared it";
    Command(mYokai, "DashB"); // a plain command again: the dash is busy
    EXPECT_EQ(Pending(mYokai), "-");
    // Kick has no window.
    Enter(mYokai, "Idle");
    Enter(mYokai, "Kick");
    mDriver->Step(15);
    ASSERT_EQ(State(mYokai), "Kick");
    EXPECT_FALSE(mYokai->mbCancelWindow);
    Command(mYokai, "DashF");
    EXPECT_EQ(Pending(mYokai), "-");
}

TEST_F(YokaiTest, TheComputersDashCancelsLikeThePlayersAndItsCurrentStateChangesNothing)
{
    LoadYokais();
    Enter(mYokai, "Vertical");
    mDriver->StepUntil([&] { return mYokai->mbCancelWindow; }, 60);
    ASSERT_TRUE(mYokai->mbCancelWindow);
    ChangeStateEvent same("Vertical");
    mYokai->OnChangeStateEvent(&same);
    EXPECT_EQ(Pending(mYokai), "-");
    ChangeStateEvent dash("DashB");
    mYokai->OnChangeStateEvent(&dash);
    EXPECT_EQ(Pending(mYokai), "DashB");
}

TEST_F(YokaiTest, TheCancelPassesTheCommandTestOfEveryOtherRequest)
{
    LoadYokais();
    Enter(mYokai, "Horizontal");
    mDriver->StepUntil([&] { return mYokai->mbCancelWindow; }, 60);
    ASSERT_TRUE(mYokai->mbCancelWindow);
    GetInstance<Input>()->mbLocked = true;
    Command(mYokai, "DashF");
    EXPECT_EQ(Pending(mYokai), "-");
    GetInstance<Input>()->mbLocked = false;
    mYokai->mActionMachine->ChangeState("Block");
    Command(mYokai, "DashF");
    EXPECT_EQ(Pending(mYokai), "Block");
}

TEST_F(YokaiTest, DashesCrossTheirAnimationsLastATenthAndRunAtFiveThousand)
{
    LoadYokais();
    Enter(mYokai, "DashF");
    EXPECT_EQ(Playing(mYokai), "dash backward");
    EXPECT_FLOAT_EQ(mYokai->mStateDuration, 0.1f);
    UpdateState(mYokai, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(mYokai->mRigidBody->mVelocity.x, 5000.0f);
    EXPECT_TRUE(mDriver->StepUntil([&] { return State(mYokai) == "Idle"; }, 10));
    Enter(mYokai, "DashB");
    EXPECT_EQ(Playing(mYokai), "dash forward");
}

TEST_F(YokaiTest, TheGuardLoopsBetweenItsTwoTimesAndAShortGuardHoldsItsLastFrame)
{
    LoadYokais({{"Block", 1.2f}});
    Enter(mYokai, "Block");
    EXPECT_EQ(Playing(mYokai), "Block");
    float highest = 0.0f;
    bool wrapped = false;
    float previous = 0.0f;
    for (int i = 0; i < 120; ++i)
    {
        mDriver->Step();
        const float t = YokaiAnimationTime(*mYokai);
        highest = std::max(highest, t);
        if (t < previous)
        {
            wrapped = true;
            EXPECT_NEAR(t, 0.34f, 1.5f / 60.0f);
        }
        previous = t;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_LE(highest, 0.8f + 1.0f / 60.0f + 1e-4f);
    EXPECT_EQ(State(mYokai), "Block");

    LoadYokais({{"Block", 0.6f}});
    Enter(mYokai, "Block");
    mDriver->Step(90);
    EXPECT_FLOAT_EQ(YokaiAnimationTime(*mYokai), 0.6f);
    EXPECT_GT(mYokai->mSkeleton->mAnimState->getCurrent(0)->getTrackTime(), 1.0f) << "never sent back";
}

TEST_F(YokaiTest, TheFirstSpecialHurtsDirectlyAndPushesItsBoxBackOnce)
{
    LoadYokais();
    GetInstance<FRC>()->mDt = 0.02;
    mYokai->mActionMachine->ChangeState("Special1");
    mYokai->mActionMachine->Update();
    EXPECT_EQ(Playing(mYokai), "Atk_special");
    EXPECT_NEAR(mYokai->mAttackBoxTransform->mLocal.position.x, -30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(mYokai->mAttackBoxTransform->mLocal.scale.x, 1700.0f);
    UpdateState(mYokai, 0.02);
    EXPECT_NEAR(mYokai->mAttackBoxTransform->mLocal.position.x, -30.0f, 1e-3f);
}

} // namespace
} // namespace KROTest::Fight
