#pragma once
// What the fighter tests share: a fixture with the frame driver and the two-fighter scene, readers of a
// fighter's pending state and animation, and recorders of hits, of the fight's broadcast events and of a
// fighter's sounds.
#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Audio/KROAudioEvents.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Logic/KROStateMachine.h"
#include "Engine/Scene/KROGameObject.h"
#include "Fight/FrameDriver.h"
#include "Fight/TestFighter.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFighter.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace KROTest::Fight
{

// The action state the fighter asked to enter and has not entered yet, or "-".
inline std::string Pending(const KRO::Fighter* f)
{
    const KRO::Logic::StateMachine* m = f->mActionMachine;
    return m->mNext != m->mCurrent ? m->mNext->mName : std::string("-");
}

// The animation on the fighter's first track, or "" when none plays.
inline std::string Playing(const KRO::Fighter* f)
{
    const spine::TrackEntry* entry = f->mSkeleton->mAnimState->getCurrent(0);
    return entry ? entry->getAnimation()->getName() : std::string();
}

// Keeps every hit it hears (subscribe OnHit): kind, damage and reaction, and who struck last.
struct HitLog
{
    bool OnHit(KRO::HitEvent* e)
    {
        mHits.push_back({e->mAttackKind, e->mDamage, e->mReaction ? e->mReaction : ""});
        mAttackerIsPlayer1 = e->mbAttackerIsPlayer1;
        return false;
    }
    struct Row
    {
        int mKind;
        int mDamage;
        std::string mReaction;
    };
    std::vector<Row> mHits;
    bool mAttackerIsPlayer1 = false;
};

// Keeps every broadcast fight event it hears, in arrival order, as short text lines.
struct FightLog
{
    void Listen()
    {
        auto* events = KRO::GetInstance<KRO::EventSystem>();
        events->Subscribe(nullptr, this, &FightLog::OnHealth);
        events->Subscribe(nullptr, this, &FightLog::OnImpact);
        events->Subscribe(nullptr, this, &FightLog::OnFloor);
        events->Subscribe(nullptr, this, &FightLog::OnFootStep);
        events->Subscribe(nullptr, this, &FightLog::OnBlock);
        events->Subscribe(nullptr, this, &FightLog::OnStunned);
        events->Subscribe(nullptr, this, &FightLog::OnBomb);
    }
    bool OnHealth(KRO::SendHealthInfoEvent* e)
    {
        mHealth.push_back(std::string(e->mTag) + " " + std::to_string(static_cast<int>(e->mHealth)));
        return false;
    }
    bool OnImpact(KRO::ImpactEvent* e)
    {
        mImpacts.push_back(e->mStrength);
        mLastImpact = *e;
        return false;
    }
    bool OnFloor(KRO::HitFloor* e)
    {
        mFloor.push_back(e->mPosition);
        return false;
    }
    bool OnFootStep(KRO::FootStep* e)
    {
        mSteps.push_back(e->mDirection);
        mStepFighters.push_back(e->mFighter);
        return false;
    }
    bool OnBlock(KRO::BlockAttack* e)
    {
        mBlocks.push_back(e->mPosition);
        return false;
    }
    bool OnStunned(KRO::Stunned* e)
    {
        mStuns.push_back(e->mPosition);
        return false;
    }
    bool OnBomb(KRO::CatBomb* e)
    {
        mBombs.push_back(e->mPosition);
        return false;
    }
    std::vector<std::string> mHealth;
    std::vector<float> mImpacts;
    KRO::ImpactEvent mLastImpact;
    std::vector<KRO::KRVec2> mFloor;
    std::vector<int> mSteps;
    std::vector<KRO::Fighter*> mStepFighters;
    std::vector<KRO::KRVec2> mBlocks;
    std::vector<KRO::KRVec2> mStuns;
    std::vector<KRO::KRVec2> mBombs;
};

// The sounds requested on one object.
struct SoundLog
{
    void Listen(KRO::GameObject* object)
    {
        KRO::GetInstance<KRO::EventSystem>()->Subscribe(object, this, &SoundLog::OnSound);
    }
    bool OnSound(KRO::SFXEvent* e)
    {
        mSounds.push_back(e->mSoundName);
        return false;
    }
    std::vector<std::string> mSounds;
};

class FightTest : public ::testing::Test
{
  protected:
    void SetUp() override { mDriver = std::make_unique<FrameDriver>(); }
    void TearDown() override { mDriver.reset(); }

    // Loads the scene and finds both fighters.
    void Load(const std::string& scene = TwoFighterScene())
    {
        ASSERT_TRUE(LoadFightScene(scene));
        mP1 = dynamic_cast<TestFighter*>(FindFighter("Player1"));
        mP2 = dynamic_cast<TestFighter*>(FindFighter("Player2"));
    }
    static std::string State(const KRO::Fighter* f) { return f->CurrentStateName(); }
    static std::string Vulnerability(const KRO::Fighter* f) { return f->mVulnerabilityMachine->mName; }
    static void Command(KRO::Fighter* f, const std::string& name)
    {
        KRO::InputCompEvent e(true, name);
        f->OnInputCompEvent(&e);
    }
    // Requests `name` and runs frames until the fighter is in it (at most a second).
    void Enter(KRO::Fighter* f, const std::string& name)
    {
        f->mActionMachine->ChangeState(name);
        mDriver->StepUntil([&] { return State(f) == name; }, 60);
        ASSERT_EQ(State(f), name);
    }

    std::unique_ptr<FrameDriver> mDriver;
    TestFighter* mP1 = nullptr;
    TestFighter* mP2 = nullptr;
};

} // namespace KROTest::Fight
