// A human-scripted fighter (keys through InputComp) against a computer fighter in the fight harness, 60 s of
// game time at each difficulty, for the Yokai's and the Moth's tunings: nothing breaks, health only ever
// moves between the two, the computer attacks, blocks and dashes at every difficulty and attacks more at the
// highest than at the lowest. The rates are printed.
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/FrameDriver.h"
#include "Fight/SkeletonBuilder.h"
#include "Fight/TestFighter.h"
#include "Game/AI/KROCharacterAIComps.h"
#include "Game/Fighters/KROFightEvents.h"
#include "InputAI/FightScenes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <set>

using namespace KRO;
using namespace KROTest::Fight;

namespace
{

struct FightStats
{
    // What the computer's fighter did (state entries).
    int mAttacks = 0;
    int mBlocks = 0;
    int mDashes = 0;
    // What the computer chose: the human's attacks it saw within their reach, and those it chose to defend
    // against; its approaches, and those made as a dash.
    int mThreats = 0;
    int mDefences = 0;
    int mApproaches = 0;
    int mDashApproaches = 0;
    std::set<std::string> mHumanStates;

    void Add(const FightStats& o)
    {
        mAttacks += o.mAttacks;
        mBlocks += o.mBlocks;
        mDashes += o.mDashes;
        mThreats += o.mThreats;
        mDefences += o.mDefences;
        mApproaches += o.mApproaches;
        mDashApproaches += o.mDashApproaches;
        mHumanStates.insert(o.mHumanStates.begin(), o.mHumanStates.end());
    }
    double DefenceShare() const { return static_cast<double>(mDefences) / std::max(1, mThreats); }
    double DashShare() const { return static_cast<double>(mDashApproaches) / std::max(1, mApproaches); }
};

// What the human plays, in a 6 s loop: three attacks, a block, a jump, the first special, a walk forward with
// a dash (a second press 8 frames after the release) and the same backwards.
void HumanScript(int frame, Input& input)
{
    struct Press
    {
        int mFrom, mTo; // frames within the loop
        int mKey;
    };
    static constexpr Press kScript[] = {
        {0, 6, 'F'},     {36, 42, 'G'},   {72, 108, kVkShift}, {120, 126, 'R'}, {150, 156, 'W'}, {192, 196, 'S'},
        {200, 204, 'D'}, {208, 214, 'F'}, {220, 250, 'D'},     {258, 270, 'D'}, {290, 320, 'A'}, {328, 340, 'A'},
    };
    // Written the way the window procedure writes: 1 on the key-down, 0 on the key-up, nothing in between.
    const int t = frame % 360;
    for (const Press& p : kScript)
    {
        if (t == p.mFrom)
            input.mKeys[p.mKey] = 1;
        else if (t == p.mTo)
            input.mKeys[p.mKey] = 0;
    }
}

bool IsAttack(const std::string& s)
{
    return s == "Kick" || s == "Horizontal" || s == "Vertical" || s == "Special1" || s == "Special2";
}

// Watches the component's decisions: it subscribes after the component, so it sees each report's result.
struct DecisionWatch
{
    bool OnReport(StateInfoEvent*)
    {
        const int move = mAI->mOpponentMove;
        const bool threat = move >= AIMove::kHorizontal && move <= AIMove::kKick && mAI->Reach(move) > mAI->mDistance;
        if (threat && !mbThreatCounted)
        {
            ++mStats->mThreats;
            mbThreatCounted = true;
        }
        if (move > AIMove::kKick || move == AIMove::kNone)
            mbThreatCounted = mbDefenceCounted = false; // the human's attack is over
        if (mbThreatCounted && mAI->mbDefended && !mbDefenceCounted)
        {
            ++mStats->mDefences;
            mbDefenceCounted = true;
        }
        return false;
    }
    bool OnCommand(ChangeStateEvent*)
    {
        // The chosen move is sent again at every report until replaced: count each choice once.
        const int move = mAI->mChosenMove;
        if (move != mLastSent && (move == AIMove::kWalkToward || move == AIMove::kDashToward))
        {
            ++mStats->mApproaches;
            mStats->mDashApproaches += move == AIMove::kDashToward ? 1 : 0;
        }
        mLastSent = move;
        return false;
    }
    AIComp* mAI = nullptr;
    FightStats* mStats = nullptr;
    bool mbThreatCounted = false;
    bool mbDefenceCounted = false;
    int mLastSent = AIMove::kNone;
};

struct FightCase
{
    const char* mAIType;
    const char* mFighterType;
    const char* mSkeleton;
};

FightStats Fight60Seconds(const FightCase& c, int difficulty, uint32_t seed)
{
    FightStats stats;
    FrameDriver driver(seed);
    GetInstance<MainEngine>()->mSettings["AI"] = difficulty;
    const bool testFighter = std::string(c.mFighterType) == "TestFighter";
    if (!testFighter)
    {
        CharacterSkeleton(c.mFighterType).Register(c.mSkeleton);
        EffectsSkeleton().Register("VFX.spinedata");
    }
    // The Cat's and the Mafia's opponents are known to the factory from their first typed create on, as the
    // spawner makes them; a scene naming one before that would lose it.
    delete GetInstance<Factory>()->Create<CatAIComp>();
    delete GetInstance<Factory>()->Create<MafiaAIComp>();
    EXPECT_TRUE(LoadFightScene(KROTest::InputAI::PlayerScene(c.mAIType, c.mFighterType, c.mSkeleton)));
    Fighter* human = FindFighter("Player1");
    Fighter* computer = FindFighter("Player2");
    EXPECT_TRUE(human && computer);
    if (!human || !computer)
        return stats;
    auto* ai = computer->mOwner->GetComp<AIComp>(true);
    EXPECT_TRUE(ai && ai->mbSubscribed && computer->mbIsAI);
    if (!ai)
        return stats;
    // The test fighter's light hits, so nobody is knocked out within the minute and the fight keeps going.
    for (Fighter* f : {human, computer})
        if (auto* t = dynamic_cast<TestFighter*>(f))
            t->mHitTable = {{17, {1, 6, "GetHitLow"}}, {20, {3, 9, "FallDown"}},  {23, {2, 7, "GetHitHigh"}},
                            {25, {4, 10, "Stunned"}},  {26, {5, 12, "FallDown"}}, {15, {6, 8, "FallDown"}},
                            {2, {6, 8, "FallDown"}},   {3, {6, 8, "FallDown"}},   {4, {6, 8, "FallDown"}},
                            {5, {6, 8, "FallDown"}},   {6, {6, 8, "FallDown"}}};
    DecisionWatch watch;
    watch.mAI = ai;
    watch.mStats = &stats;
    EventSystem* events = GetInstance<EventSystem>();
    events->Subscribe<DecisionWatch, StateInfoEvent>(human->mOwner, &watch, &DecisionWatch::OnReport);
    events->Subscribe<DecisionWatch, ChangeStateEvent>(ai, &watch, &DecisionWatch::OnCommand);
    driver.mKeyScript = HumanScript;

    std::string previous = computer->CurrentStateName();
    const int frames = static_cast<int>(std::lround(60.0 / driver.mDt));
    for (int i = 0; i < frames; ++i)
    {
        driver.Step();
        const std::string now = computer->CurrentStateName();
        if (now != previous)
        {
            stats.mAttacks += IsAttack(now) ? 1 : 0;
            stats.mBlocks += now == "Block" ? 1 : 0;
            stats.mDashes += (now == "DashF" || now == "DashB") ? 1 : 0;
            previous = now;
        }
        stats.mHumanStates.insert(human->CurrentStateName());
        // A character hits hard: both are refilled now and then, as training does, so nobody is knocked out.
        if (!testFighter && i % 120 == 0)
            human->mHealth = computer->mHealth = 1000.0f;

        // Health moves from the hit fighter to the hitter: the sum never changes.
        EXPECT_NEAR(human->mHealth + computer->mHealth, 2000.0f, 0.05f) << "frame " << i;
        for (Fighter* f : {static_cast<Fighter*>(human), static_cast<Fighter*>(computer)})
        {
            const KRVec3& p = f->mTransform->mLocal.position;
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "frame " << i;
        }
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_FALSE(human->mbKnockedOut);
    EXPECT_FALSE(computer->mbKnockedOut);
    return stats;
}

class AIFight : public ::testing::TestWithParam<FightCase>
{
};

TEST_P(AIFight, SixtySecondsAtEachDifficultyRatesRiseWithIt)
{
    const FightCase& c = GetParam();
    constexpr uint32_t kSeeds[] = {11u, 2024u, 777u, 5u, 6u, 7u};
    const double minutes = static_cast<double>(std::size(kSeeds));
    FightStats by[4];
    for (int d = 0; d < 4; ++d)
    {
        for (uint32_t seed : kSeeds)
        {
            by[d].Add(Fight60Seconds(c, d, seed));
            ASSERT_FALSE(::testing::Test::HasFailure()) << "difficulty " << d << ", seed " << seed;
        }
        const FightStats& s = by[d];
        std::printf("%s difficulty %d: per minute %.1f attacks, %.1f blocks, %.1f dashes; defends %.0f %% of %d "
                    "attacks in reach; dashes on %.0f %% of %d approaches\n",
                    c.mAIType, d, s.mAttacks / minutes, s.mBlocks / minutes, s.mDashes / minutes,
                    100.0 * s.DefenceShare(), s.mThreats, 100.0 * s.DashShare(), s.mApproaches);
        EXPECT_GT(s.mAttacks, 0) << "difficulty " << d;
        EXPECT_GT(s.mBlocks, 0) << "difficulty " << d;
        EXPECT_GT(s.mDashes, 0) << "difficulty " << d;
    }
    std::fflush(stdout);
    // From the lowest to the highest difficulty the computer attacks more often and defends a larger share of
    // the attacks it sees in reach. Neighbouring difficulties differ by less than the fight's own course
    // shifts the counts, so their steps are only printed; the per-decision rates are held by the
    // scripted-report tests.
    EXPECT_GT(by[3].mAttacks, by[0].mAttacks);
    EXPECT_GT(by[3].DefenceShare(), by[0].DefenceShare());
    // The human's script really played: it attacked, blocked and jumped.
    for (const char* state : {"Kick", "Horizontal", "Vertical", "Special1", "Block", "JumpPrep"})
        EXPECT_EQ(by[0].mHumanStates.count(state), 1u) << state;
    // A character links its input, so the human walks and dashes too.
    if (std::string(c.mFighterType) != "TestFighter")
    {
        for (const char* state : {"WalkF", "DashF", "WalkB", "DashB"})
            EXPECT_EQ(by[0].mHumanStates.count(state), 1u) << state;
    }
}

INSTANTIATE_TEST_SUITE_P(Tunings, AIFight,
                         ::testing::Values(FightCase{"YokaiAIComp", "TestFighter", kTestSkeletonName},
                                           FightCase{"MothAIComp", "TestFighter", kTestSkeletonName},
                                           FightCase{"CatAIComp", "Cat", "cat skeleton.spinedata"}),
                         [](const ::testing::TestParamInfo<FightCase>& info)
                         { return std::string(info.param.mAIType); });

} // namespace
