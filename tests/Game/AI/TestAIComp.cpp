// The computer opponent's decisions, driven by scripted state reports of its opponent, on a fake clock and
// the seeded random service. A test that needs particular rolls seeds the service with a seed that gives
// them (SeedWhere), so every draw still comes from the one service the game uses.
#include "AITestRig.h"

#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROInput.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <set>

using namespace KRO;
using KROTest::AI::AIRig;
using KROTest::AI::Draws;
using KROTest::AI::RollOf;
using KROTest::AI::SeedWhere;

namespace
{

using Names = std::vector<std::string>;

bool Kick(int32_t d)
{
    return d % 3 == 0;
}

// The next draw of the service equals the first of `draws`: nothing was drawn since the seed.
void ExpectNothingDrawn(const Draws& draws)
{
    EXPECT_EQ(GameRandom::Next15(), draws[0]) << "a roll was spent";
}

// ---------------------------------------------------------------------------------------------------------
// The edge cases of the decision procedure

struct ApproachCase
{
    int mFacing;
    float mSide; // +1: the opponent stands to the right
    const char* mWalk;
};

class AIApproach : public ::testing::TestWithParam<ApproachCase>
{
};

TEST_P(AIApproach, FarKickWalksOnceThenKicksInReach)
{
    const ApproachCase& c = GetParam();
    AIRig rig;
    rig.mOwnFighter->mFacing = c.mFacing;
    auto* ai = rig.Start<YokaiAIComp>(); // no "AI": difficulty 2, Kick 90 %, reach 550
    // Kick drawn, its chance passed.
    SeedWhere(2, [](const Draws& d) { return Kick(d[0]) && RollOf(d[1]) < 90.0f; });

    rig.Report("Idle", 2000.0f * c.mSide);
    EXPECT_EQ(rig.mSent, Names{c.mWalk});
    EXPECT_FLOAT_EQ(ai->mTargetDistance, 550.0f);
    EXPECT_EQ(ai->mQueuedMove, AIMove::kKick);
    EXPECT_TRUE(ai->mbPausing);

    // During the pause nothing more goes out while the distance closes...
    for (float d : {1500.0f, 900.0f, 600.0f, 551.0f})
        rig.Report("Idle", d * c.mSide);
    EXPECT_EQ(rig.mSent, Names{c.mWalk});
    // ...until it is inside the Kick's reach.
    rig.Report("Idle", 540.0f * c.mSide);
    EXPECT_EQ(rig.mSent, (Names{c.mWalk, "Kick"}));
}

INSTANTIATE_TEST_SUITE_P(BothFacings, AIApproach,
                         ::testing::Values(ApproachCase{1, 1.0f, "WalkF"}, ApproachCase{-1, -1.0f, "WalkB"}));

struct DefenceCase
{
    float mDistance;
    bool mbReactionPasses;
    bool mbChancePasses;
    const char* mDefence; // null: no defence goes out
};

class AIHorizontalDefence : public ::testing::TestWithParam<DefenceCase>
{
};

TEST_P(AIHorizontalDefence, BandBetween725And800DashesAwayCloserBlocks)
{
    const DefenceCase& c = GetParam();
    AIRig rig;
    auto* ai = rig.Start<YokaiAIComp>();
    // Difficulty 2: Horizontal reaction 70 %, dash away 85 %, block 95 %.
    SeedWhere(2,
              [&](const Draws& d)
              {
                  const bool reaction = RollOf(d[0]) < 70.0f;
                  const bool chance = RollOf(d[1]) < 85.0f;
                  const bool noChance = RollOf(d[1]) >= 95.0f;
                  return reaction == c.mbReactionPasses && (c.mbChancePasses ? chance : noChance);
              });
    rig.Report("Horizontal", c.mDistance);
    const bool blocked = std::count(rig.mSent.begin(), rig.mSent.end(), "Block") > 0;
    const bool dashed = std::count(rig.mSent.begin(), rig.mSent.end(), "DashB") > 0;
    if (c.mDefence)
    {
        EXPECT_EQ(rig.mSent, Names{c.mDefence});
        EXPECT_TRUE(ai->mbDefended);
    }
    else
    {
        EXPECT_FALSE(blocked || dashed);
        EXPECT_FALSE(ai->mbDefended);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Yokai, AIHorizontalDefence,
    ::testing::Values(DefenceCase{750.0f, true, true, "DashB"}, DefenceCase{726.0f, true, true, "DashB"},
                      DefenceCase{725.0f, true, true, "Block"}, DefenceCase{300.0f, true, true, "Block"},
                      DefenceCase{750.0f, true, false, nullptr}, DefenceCase{750.0f, false, true, nullptr},
                      DefenceCase{800.0f, true, true, nullptr}, DefenceCase{950.0f, true, true, nullptr}));

TEST(AIComp, FailedDefenceIsTriedAgainAtTheNextReport)
{
    AIRig rig;
    auto* ai = rig.Start<YokaiAIComp>();
    ai->mbPausing = true; // no attack decisions: only the defence draws
    SeedWhere(4,
              [](const Draws& d) {
                  return RollOf(d[0]) < 70.0f && RollOf(d[1]) >= 95.0f && RollOf(d[2]) < 70.0f && RollOf(d[3]) < 95.0f;
              });
    rig.Report("Horizontal", 300.0f);
    EXPECT_EQ(rig.mSent, Names{"Idle"}) << "the pause's idle, no defence";
    EXPECT_FALSE(ai->mbReactionRolled);
    rig.Report("Horizontal", 300.0f);
    EXPECT_EQ(rig.mSent, (Names{"Idle", "Block"}));
}

TEST(AIComp, DashAwayThatTurnsIntoNoMoveLeavesNoDecisionStanding)
{
    AIRig rig;
    auto* ai = rig.Start<YokaiAIComp>();
    // The dash away against a Horizontal at 750, then the same attack again: its reaction roll passes once
    // more while the defence still stands, and the dash has turned into no move.
    SeedWhere(3, [](const Draws& d) { return RollOf(d[0]) < 70.0f && RollOf(d[1]) < 85.0f && RollOf(d[2]) < 70.0f; });
    rig.Report("Horizontal", 750.0f);
    EXPECT_EQ(rig.mSent, Names{"DashB"});
    rig.Report("Horizontal", 750.0f);
    EXPECT_EQ(rig.mSent, Names{"DashB"});
    EXPECT_FALSE(ai->mbActed);

    // The opponent idles far off; once the pause is over the computer decides again and comes closer.
    rig.mSent.clear();
    KROTest::AI::gNow += 2.0;
    rig.Report("Idle", 1500.0f); // ends the pause
    rig.Report("Idle", 1500.0f);
    ASSERT_FALSE(rig.mSent.empty());
    EXPECT_TRUE(rig.mSent.back() == "WalkF" || rig.mSent.back() == "DashF") << rig.mSent.back();
}

class AIBullet : public ::testing::TestWithParam<float>
{
};

TEST_P(AIBullet, CloseBulletIsOnlyEverBlocked)
{
    AIRig rig;
    auto* ai = rig.Start<YokaiAIComp>();
    rig.Bullet(GetParam());
    // Bullet reaction 80 %, block 95 %.
    SeedWhere(2, [](const Draws& d) { return RollOf(d[0]) < 80.0f && RollOf(d[1]) < 95.0f; });
    rig.Report("Idle", 2000.0f);
    EXPECT_EQ(ai->mOpponentMove, AIMove::kBullet);
    EXPECT_FLOAT_EQ(ai->mDistance, std::fabs(GetParam()));
    EXPECT_EQ(rig.mSent, Names{"Block"});
}

// 490 + 75 lies beyond the bullet's reach of 550, where an attack would be dashed away from.
INSTANTIATE_TEST_SUITE_P(Distances, AIBullet, ::testing::Values(100.0f, 490.0f, -300.0f));

TEST(AIComp, FarBulletIsNoBullet)
{
    AIRig rig;
    auto* ai = rig.Start<YokaiAIComp>();
    ai->mbPassive = true;
    rig.Bullet(600.0f);
    const Draws draws = SeedWhere(1, [](const Draws&) { return true; });
    rig.Report("Idle", 2000.0f);
    EXPECT_EQ(ai->mOpponentMove, AIMove::kIdle);
    EXPECT_EQ(rig.mSent, Names{"Idle"});
    ExpectNothingDrawn(draws);
}

TEST(AIComp, JumpPrepResetsWithoutADefenceRoll)
{
    AIRig rig;
    auto* ai = rig.Start<YokaiAIComp>();
    ai->mbPausing = true;
    ai->mbDefended = true;
    ai->mbReactionRolled = true;
    ai->mChosenMove = AIMove::kBlock;
    const Draws draws = SeedWhere(1, [](const Draws&) { return true; });
    const size_t moves = ai->mMoves.size();
    rig.Report("JumpPrep", 2000.0f);
    EXPECT_EQ(ai->mOpponentMove, AIMove::kNone);
    EXPECT_EQ(ai->mMoves.size(), moves) << "classifying must not add names to the move table";
    EXPECT_FALSE(ai->mbDefended);
    EXPECT_FALSE(ai->mbReactionRolled);
    EXPECT_EQ(ai->mChosenMove, AIMove::kNone);
    EXPECT_TRUE(rig.mSent.empty());
    ExpectNothingDrawn(draws);
}

TEST(AIComp, OwnHitReactionIgnoresReportsAndEndsThePause)
{
    AIRig rig;
    auto* ai = rig.Start<YokaiAIComp>();
    rig.mOwnFighter->mHitMarker = 20;
    ai->Update();
    ai->mAttackCount = 2;
    ai->mbPausing = true;
    const Draws draws = SeedWhere(1, [](const Draws&) { return true; });
    rig.Report("Kick", 300.0f);
    EXPECT_TRUE(rig.mSent.empty());
    EXPECT_EQ(ai->mAttackCount, 0u);
    EXPECT_FALSE(ai->mbPausing);
    ExpectNothingDrawn(draws);

    rig.mOwnFighter->mHitMarker = 30;
    ai->Update();
    rig.Report("Idle", 2000.0f);
    EXPECT_FALSE(rig.mSent.empty()) << "reports count again once the reaction is over";
}

struct SpecialRollCase
{
    int mDifficulty;
    unsigned mDecisionWithRoll; // the first decision that rolls for a special
    float mSpecial1Chance;
    float mAttackChance; // the lowest of Kick, Vertical, Horizontal
    float mPause;
};

class AISpecialRoll : public ::testing::TestWithParam<SpecialRollCase>
{
};

TEST_P(AISpecialRoll, DecisionAfterAttacksBeforeSpecialRollsForASpecial)
{
    const SpecialRollCase& c = GetParam();
    AIRig rig(c.mDifficulty);
    auto* ai = rig.Start<YokaiAIComp>();
    ASSERT_EQ(ai->mAttacksBeforeSpecial + 1, c.mDecisionWithRoll);
    const unsigned n = c.mDecisionWithRoll;
    // Each decision: a move and its passing roll; then the special draw: Special1 (even) and its passing roll.
    SeedWhere(2 * n + 2,
              [&](const Draws& d)
              {
                  for (unsigned i = 0; i < n; ++i)
                      if (RollOf(d[2 * i + 1]) >= c.mAttackChance)
                          return false;
                  return d[2 * n] % 2 == 0 && RollOf(d[2 * n + 1]) < c.mSpecial1Chance;
              });

    // The opponent idles 300 away, inside every attack's reach; the pauses end on the clock.
    for (unsigned decision = 1; decision <= n; ++decision)
    {
        rig.mSent.clear();
        rig.Report("Idle", 300.0f);
        ASSERT_EQ(rig.mSent.size(), 1u);
        if (decision < n)
        {
            EXPECT_NE(rig.mSent[0], "Special1");
            EXPECT_EQ(ai->mAttackCount, decision);
        }
        else
        {
            EXPECT_EQ(rig.mSent[0], "Special1") << "decision " << decision;
            EXPECT_EQ(ai->mAttackCount, 0u);
            EXPECT_FLOAT_EQ(ai->mTargetDistance, 400.0f) << "Special1 wants 100 more than the distance";
        }
        KROTest::AI::gNow += c.mPause + 0.01;
        rig.Report("Idle", 300.0f); // ends the pause: sends the idle of the pause, draws nothing
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, AISpecialRoll,
                         ::testing::Values(SpecialRollCase{0, 6, 5.0f, 75.0f, 3.0f},
                                           SpecialRollCase{1, 5, 10.0f, 80.0f, 2.0f},
                                           SpecialRollCase{3, 4, 25.0f, 90.0f, 1.0f}));

TEST(AIComp, InactiveSendsNothingAtAll)
{
    AIRig rig;
    auto* ai = rig.Start<YokaiAIComp>();
    ai->mbInactive = true;
    rig.Bullet(200.0f);
    for (const char* state : {"Idle", "Kick", "Horizontal", "AirAttack", "JumpPrep", "Special1"})
        for (float d : {100.0f, 600.0f, 2000.0f})
            rig.Report(state, d);
    EXPECT_TRUE(rig.mSent.empty());

    ai->mbInactive = false;
    ai->SetEnabled(false);
    rig.Report("Idle", 2000.0f);
    EXPECT_TRUE(rig.mSent.empty()) << "a disabled component is as silent";
}

TEST(AIComp, CtrlMMakesItPassiveForGood)
{
    AIRig rig;
    auto* ai = rig.Start<YokaiAIComp>();
    Input* input = GetInstance<Input>();
    input->mKeys['M'] = 2;
    ai->Update();
    EXPECT_FALSE(ai->mbPassive) << "M alone";
    input->mKeys[kVkControl] = 1;
    input->mKeys['M'] = 1;
    ai->Update();
    EXPECT_FALSE(ai->mbPassive) << "M held, not pressed this frame";
    input->mKeys['M'] = 2;
    ai->Update();
    EXPECT_TRUE(ai->mbPassive);
    input->mKeys[kVkControl] = input->mKeys['M'] = 0;
    ai->Update();
    EXPECT_TRUE(ai->mbPassive);

    // Through every kind of report, near and far: only blocks, dashes away and idles.
    GameRandom::Seed(77);
    const char* states[] = {"Idle", "Kick", "Horizontal", "Vertical", "Special1", "Special2", "WalkF", "JumpPrep"};
    std::set<std::string> sent;
    for (int i = 0; i < 2000; ++i)
    {
        rig.mOpponent->mbAirAttackUsed = (i % 17) == 0;
        rig.Report(states[GameRandom::Next15() % 8], static_cast<float>(GameRandom::Next15() % 1500));
        KROTest::AI::gNow += 0.05;
    }
    for (const std::string& name : rig.mSent)
        sent.insert(name);
    EXPECT_EQ(sent, (std::set<std::string>{"Block", "DashB", "Idle"}));
}

// ---------------------------------------------------------------------------------------------------------
// Think pause, names, wiring

TEST(AIComp, ThinkPauseEndsByRealTimeSinceThePreviousEnd)
{
    AIRig rig; // difficulty 2: pause 1.25 s; the stopwatch runs from the component's construction
    auto* ai = rig.Start<YokaiAIComp>();
    GetInstance<FRC>()->mTimeScale = 0.5f; // game time plays no part
    GameRandom::Seed(5);
    const double start = KROTest::AI::gNow;

    ai->mbPausing = true;
    KROTest::AI::gNow = start + 1.2;
    rig.Report("Idle", 2000.0f);
    EXPECT_TRUE(ai->mbPausing);
    KROTest::AI::gNow = start + 1.3;
    rig.Report("Idle", 2000.0f);
    EXPECT_FALSE(ai->mbPausing);

    // The next pause is measured from 1.3 s, when the stopwatch restarted, not from the next decision.
    ai->mbPausing = true;
    KROTest::AI::gNow = start + 2.5;
    rig.Report("Idle", 2000.0f);
    EXPECT_TRUE(ai->mbPausing);
    KROTest::AI::gNow = start + 2.56;
    rig.Report("Idle", 2000.0f);
    EXPECT_FALSE(ai->mbPausing);
}

TEST(AIComp, WalkAndDashNamesFollowTheFacing)
{
    AIRig rig;
    auto* ai = rig.Start<YokaiAIComp>();
    EXPECT_EQ(ai->mMoves[AIMove::kWalkToward], "WalkF");
    EXPECT_EQ(ai->mMoves[AIMove::kWalkAway], "WalkB");
    EXPECT_EQ(ai->mMoves[AIMove::kDashToward], "DashF");
    EXPECT_EQ(ai->mMoves[AIMove::kDashAway], "DashB");
    rig.mOwnFighter->mFacing = -1;
    ai->Update();
    EXPECT_EQ(ai->mMoves[AIMove::kWalkToward], "WalkB");
    EXPECT_EQ(ai->mMoves[AIMove::kWalkAway], "WalkF");
    EXPECT_EQ(ai->mMoves[AIMove::kDashToward], "DashB");
    EXPECT_EQ(ai->mMoves[AIMove::kDashAway], "DashF");
    rig.mOwnFighter->mFacing = 0;
    ai->Update();
    EXPECT_EQ(ai->mMoves[AIMove::kWalkToward], "WalkB") << "another facing leaves the names";
}

TEST(AIComp, OpponentAirAttackIsDefendedAgainst)
{
    AIRig rig;
    auto* ai = rig.Start<YokaiAIComp>();
    rig.mOpponent->mbAirAttackUsed = true;
    // Air attack reaction 80 %, reach 700; at 650 + 75 > 700: the dash away, 85 %.
    SeedWhere(2, [](const Draws& d) { return RollOf(d[0]) < 80.0f && RollOf(d[1]) < 85.0f; });
    rig.Report("JumpUp", 650.0f);
    EXPECT_EQ(ai->mOpponentMove, AIMove::kAirAttack);
    EXPECT_EQ(rig.mSent, Names{"DashB"});
    EXPECT_TRUE(ai->mbReactionRolled);
}

TEST(AIComp, MissingFightersOrPlaceSkipTheReport)
{
    {
        AIRig rig;
        rig.mOpponentObject->RemoveComp(rig.mOpponent);
        auto* ai = rig.Start<YokaiAIComp>();
        EXPECT_TRUE(ai->mbSubscribed);
        EXPECT_EQ(ai->mOpponent, nullptr);
        rig.Report("Kick", 300.0f);
        EXPECT_TRUE(rig.mSent.empty());
    }
    {
        AIRig rig;
        rig.mAIObject->RemoveComp(rig.mOwnFighter);
        auto* ai = rig.Start<YokaiAIComp>();
        ai->Update();
        rig.Report("Kick", 300.0f);
        EXPECT_TRUE(rig.mSent.empty());
    }
    {
        AIRig rig;
        rig.mAIObject->RemoveComp(rig.mOwnTransform);
        auto* ai = rig.Start<YokaiAIComp>();
        EXPECT_EQ(ai->mOwnTransform, nullptr);
        rig.Report("Kick", 300.0f);
        EXPECT_TRUE(rig.mSent.empty());
    }
}

TEST(AIComp, NoOpponentObjectNoSubscription)
{
    {
        AIRig rig;
        rig.mOpponentObject->mTag = "Spectator";
        auto* ai = rig.Start<YokaiAIComp>();
        EXPECT_FALSE(ai->mbSubscribed);
        rig.Report("Idle", 2000.0f);
        EXPECT_TRUE(rig.mSent.empty());
    }
    {
        AIRig rig;
        rig.mAIObject->mTag = "Boss"; // neither player: no search at all
        auto* ai = rig.Start<YokaiAIComp>();
        EXPECT_FALSE(ai->mbSubscribed);
        EXPECT_EQ(ai->mOpponent, nullptr);
    }
}

TEST(AIComp, SecondLateStartSubscribesOnceAndRemovalLeavesNoHandler)
{
    AIRig rig;
    auto* ai = rig.Start<YokaiAIComp>();
    ai->LateInitialize();
    ai->mbPassive = true; // every report sends exactly one "Idle"
    rig.Report("Idle", 2000.0f);
    EXPECT_EQ(rig.mSent, Names{"Idle"});

    rig.mAIObject->RemoveComp(ai); // a handler left behind would reach freed memory
    rig.mSent.clear();
    rig.Report("Idle", 2000.0f);
    EXPECT_TRUE(rig.mSent.empty());
}

TEST(AIComp, RequestIdleSendsIdleUnderTheListener)
{
    AIRig rig;
    auto* ai = rig.Start<YokaiAIComp>();
    RequestIdle(ai);
    EXPECT_EQ(rig.mSent, Names{"Idle"});
}

TEST(AIComp, JsonReachesReadWhenPresentAndAllSixWritten)
{
    AIRig rig;
    AIComp plain;
    plain.FromJson(json{{"Kick_Dis", 321.5}, {"Horizontal_Dis", 800}, {"Vertical_Dis", "far"}});
    EXPECT_FLOAT_EQ(plain.Reach(AIMove::kKick), 321.5f);
    EXPECT_FLOAT_EQ(plain.Reach(AIMove::kHorizontal), 800.0f);
    EXPECT_EQ(plain.mReaches.count(AIMove::kVertical), 0u) << "a value of the wrong type is left out";

    json out;
    plain.ToJson(out);
    for (const char* key :
         {"Kick_Dis", "Horizontal_Dis", "Vertical_Dis", "Special1_Dis", "Special2_Dis", "DashOpposite_Dis"})
        EXPECT_TRUE(out.contains(key)) << key;
    EXPECT_FLOAT_EQ(out["Kick_Dis"].get<float>(), 321.5f);
    EXPECT_FLOAT_EQ(out["Special1_Dis"].get<float>(), 0.0f);

    // A character overwrites the file's reaches when it starts.
    auto* object = new GameObject();
    auto* cat = object->AddComp<CatAIComp>();
    cat->FromJson(json{{"Kick_Dis", 5.0}});
    cat->OnCreate();
    EXPECT_FLOAT_EQ(cat->Reach(AIMove::kKick), 550.0f);
    delete object;
}

// ---------------------------------------------------------------------------------------------------------
// Decision rates by difficulty, over many scripted reports

struct Rates
{
    double mAttack = 0, mDefence = 0, mDashToward = 0;
};

template <typename T> Rates MeasureRates(int difficulty)
{
    constexpr int kTrials = 4000;
    AIRig rig(difficulty);
    auto* ai = rig.Start<T>();
    GameRandom::Seed(4242u + static_cast<uint32_t>(difficulty));
    Rates r;
    for (int i = 0; i < kTrials; ++i)
    {
        // An attack decision with the opponent idle in reach of every attack.
        ai->mbPausing = false;
        ai->mLastAttack = ai->mQueuedMove = AIMove::kNone;
        rig.mSent.clear();
        rig.Report("Idle", 300.0f);
        r.mAttack += (!rig.mSent.empty() && rig.mSent.back() != "Idle" && rig.mSent.back() != "WalkF") ? 1 : 0;

        // A fresh Kick at 300 during a pause: one defence roll.
        ai->mbPausing = true;
        rig.Report("Idle", 2000.0f);
        rig.mSent.clear();
        rig.Report("Kick", 300.0f);
        r.mDefence += ai->mbDefended ? 1 : 0;

        // An approach from afar.
        ai->mbActed = false;
        ai->mDistance = 2000.0f;
        ai->mTargetDistance = 700.0f;
        ai->Approach();
        r.mDashToward += ai->mChosenMove == AIMove::kDashToward ? 1 : 0;
    }
    r.mAttack /= kTrials;
    r.mDefence /= kTrials;
    r.mDashToward /= kTrials;
    return r;
}

TEST(AIComp, DecisionRatesRiseWithTheDifficulty)
{
    Rates yokai[4], moth[4];
    for (int d = 0; d < 4; ++d)
    {
        yokai[d] = MeasureRates<YokaiAIComp>(d);
        moth[d] = MeasureRates<MothAIComp>(d);
        std::printf("difficulty %d: attacks on %.0f %% of decisions, defends %.0f %% of kicks in reach, dashes on "
                    "%.0f %% (Moth %.0f %%) of approaches\n",
                    d, 100 * yokai[d].mAttack, 100 * yokai[d].mDefence, 100 * yokai[d].mDashToward,
                    100 * moth[d].mDashToward);
    }
    for (int d = 1; d < 4; ++d)
    {
        EXPECT_GT(yokai[d].mAttack, yokai[d - 1].mAttack) << d;
        EXPECT_GT(yokai[d].mDefence, yokai[d - 1].mDefence) << d;
        EXPECT_GT(moth[d].mDashToward, moth[d - 1].mDashToward) << d;
        // The standard tables dash toward at 50 % whatever the difficulty.
        EXPECT_NEAR(yokai[d].mDashToward, 0.5, 0.03) << d;
    }
    // Reaction times chance: 60 % x 75 % at difficulty 0, 85 % x 95 % at 3.
    EXPECT_NEAR(yokai[0].mDefence, 0.45, 0.03);
    EXPECT_NEAR(yokai[3].mDefence, 0.81, 0.03);
    EXPECT_NEAR(moth[0].mDashToward, 0.15, 0.03);
}

TEST(AIComp, RollNeverExceedsAHundred)
{
    GameRandom::Seed(12345);
    float lowest = 100.0f, highest = 0.0f;
    int below50 = 0;
    constexpr int kRolls = 200000;
    for (int i = 0; i < kRolls; ++i)
    {
        const float roll = AIComp::Roll();
        lowest = std::min(lowest, roll);
        highest = std::max(highest, roll);
        below50 += roll < 50.0f ? 1 : 0;
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 100.0f);
    EXPECT_GT(highest, 99.9f) << "the whole range is reached";
    // A 50 % chance passes about half the time (a roll scaled by a wider generator would almost never pass).
    EXPECT_NEAR(static_cast<double>(below50) / kRolls, 0.5, 0.01);
}

} // namespace
