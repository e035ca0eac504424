// The health ledger the soak and the replays keep: every hit's loss is tallied where TakeDamage applies it,
// health moves between the two by exactly that, and a health that changes any other way is named.
#include "Engine/Core/KROSingleton.h"
#include "Fight/FrameDriver.h"
#include "Fight/HealthLedger.h"
#include "Game/Fighters/KROFighter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace KROTest::Fight
{
namespace
{

using namespace KRO;

class HealthLedgerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mDriver = std::make_unique<FrameDriver>();
        ASSERT_TRUE(LoadFightScene(TwoFighterScene()));
        mDriver->Step();
        mP1 = FindFighter("Player1");
        mP2 = FindFighter("Player2");
        ASSERT_TRUE(mP1 && mP2);
        ASSERT_EQ(mP1->mOpponent, mP2);
        mLedger.Rebase(*mP1, *mP2);
    }

    std::unique_ptr<FrameDriver> mDriver;
    Fighter* mP1 = nullptr;
    Fighter* mP2 = nullptr;
    HealthLedger mLedger;
};

TEST_F(HealthLedgerTest, EveryHitIsTalliedOnTheDefenderAndTheLedgerHoldsThroughCombos)
{
    EXPECT_EQ(mP1->mDamageTaken, 0.0);
    mP2->TakeDamage(60.0f);
    EXPECT_DOUBLE_EQ(mP2->mDamageTaken, 60.0); // 4 / (1 + 3) x 60
    EXPECT_EQ(mP1->mDamageTaken, 0.0);
    EXPECT_EQ(mLedger.Check(*mP1, *mP2), "");
    // Later hits of a combo take less; each is tallied as taken.
    mP2->mHitsInCombo = 5;
    mP2->TakeDamage(80.0f);
    EXPECT_NEAR(mP2->mDamageTaken, 60.0 + 40.0, 1e-4);
    mP1->TakeDamage(30.0f);
    EXPECT_NEAR(mP1->mDamageTaken, 30.0, 1e-4);
    EXPECT_EQ(mLedger.Check(*mP1, *mP2), "");
    EXPECT_NEAR(mP1->mHealth + mP2->mHealth, 2000.0f, 1e-3f);
}

TEST_F(HealthLedgerTest, AHealthChangedOutsideAHitIsNamed)
{
    struct Case
    {
        const char* mName;
        std::function<void(Fighter&, Fighter&)> mChange;
        const char* mExpected;
    };
    const Case cases[] = {
        {"a rise with no hit", [](Fighter& a, Fighter&) { a.mHealth += 5.0f; }, "Player1 health rose"},
        {"a loss with no hit", [](Fighter&, Fighter& b) { b.mHealth -= 5.0f; }, "Player2 health 995"},
        {"a gain without the loss",
         [](Fighter& a, Fighter& b)
         {
             a.mHealth += 20.0f;
             b.mDamageTaken += 20.0;
         },
         "health sum 2020"},
        {"NaN", [](Fighter& a, Fighter&) { a.mHealth = std::nanf(""); }, "Player1 health is nan"},
        {"a hit tallied but not taken", [](Fighter&, Fighter& b) { b.mDamageTaken += 10.0; }, "Player2 health 1000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mP1->mHealth = mP2->mHealth = 1000.0f;
        mLedger.Rebase(*mP1, *mP2);
        c.mChange(*mP1, *mP2);
        const std::string broken = mLedger.Check(*mP1, *mP2);
        EXPECT_NE(broken.find(c.mExpected), std::string::npos) << broken;
    }
}

TEST_F(HealthLedgerTest, ARebaseTakesAnOutsideResetAsTheNewRoundStart)
{
    mP2->TakeDamage(60.0f);
    ASSERT_EQ(mLedger.Check(*mP1, *mP2), "");
    // The flow's reset before a round: both back to the start health, the tallies run on.
    mP1->mHealth = mP2->mHealth = 1000.0f;
    EXPECT_NE(mLedger.Check(*mP1, *mP2), "");
    mLedger.Rebase(*mP1, *mP2);
    EXPECT_EQ(mLedger.Check(*mP1, *mP2), "");
    mP1->TakeDamage(40.0f);
    EXPECT_EQ(mLedger.Check(*mP1, *mP2), "");
    EXPECT_FLOAT_EQ(mP2->mHealth, 1040.0f);
}

} // namespace
} // namespace KROTest::Fight
