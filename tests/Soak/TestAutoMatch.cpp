// The computer-against-computer match driver in the real engine and window: Player 1 gets its character's
// computer opponent in place of its input, both opponents are frozen together outside active play and play
// together in it, and the flow's request for the dialogue scene after the result ends the match without
// entering it.
#include "Engine/Core/KROSingleton.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Fight/AutoMatch.h"
#include "Game/AI/KROAIComp.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Fighters/KROInputComp.h"

#include <gtest/gtest.h>

namespace KROTest::Fight
{
namespace
{

using namespace KRO;

TEST(AutoMatch, BothSidesPlayTheComputerFrozenTogetherAndTheResultEndsTheMatchOutsideTheLobby)
{
    AutoMatch run(1.0 / 10.0); // a coarse frame time: the countdown is reached in few passes
    ASSERT_TRUE(run.Boot()) << run.mError;
    AutoMatchSetup setup;
    setup.mStage = "BGMafia";
    setup.mPlayer1 = 1;
    setup.mPlayer2 = 2;
    setup.mSeed = 77u;
    run.Start(setup);
    run.Frame();
    ASSERT_EQ(GetInstance<Scene>()->mName, "BGMafia");
    Fighter* one = AutoMatch::FighterOf(0);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(AutoMatch::FighterOf(1), nullptr);
    EXPECT_EQ(one->GetType()->mName, "Moth");
    EXPECT_EQ(AutoMatch::FighterOf(1)->GetType()->mName, "Cat");
    EXPECT_EQ(one->mOwner->GetComp<InputComp>(), nullptr);
    ASSERT_NE(AutoMatch::AIOf(0), nullptr);
    EXPECT_EQ(AutoMatch::AIOf(0)->GetType()->mName, "MothAIComp");
    ASSERT_NE(AutoMatch::AIOf(1), nullptr);
    EXPECT_TRUE(one->mbIsAI);
    EXPECT_TRUE(AutoMatch::FighterOf(1)->mbIsAI);

    bool sawFrozen = false, sawPlaying = false;
    for (int i = 0; i < 1000 && !sawPlaying; ++i)
    {
        AIComp* a = AutoMatch::AIOf(0);
        AIComp* b = AutoMatch::AIOf(1);
        ASSERT_TRUE(a && b);
        run.Frame();
        EXPECT_EQ(a->mbInactive, b->mbInactive) << AutoMatch::FlowState();
        const bool frozen = a->mbInactive;
        sawFrozen = sawFrozen || frozen;
        sawPlaying = sawPlaying || (AutoMatch::FlowState() == "GameLoop" && !a->mbInactive);
    }
    EXPECT_TRUE(sawFrozen);
    ASSERT_TRUE(sawPlaying);

    // The flow's request after the result (SoakMain plays real matches to it).
    EXPECT_FALSE(run.Finished());
    GetInstance<Scene>()->ChangeScene("FixedLobby");
    run.Frame();
    ASSERT_TRUE(run.Finished());
    run.Frame();
    EXPECT_EQ(GetInstance<Scene>()->mName, "BGMafia") << "the dialogue scene is never entered";
    EXPECT_FALSE(GetInstance<Scene>()->mbChangeScene);

    // The next stage replaces the request.
    setup.mStage = "BGYokai";
    setup.mPlayer1 = 3;
    setup.mPlayer2 = 0;
    run.Start(setup);
    EXPECT_FALSE(run.Finished());
    run.Frame();
    EXPECT_EQ(GetInstance<Scene>()->mName, "BGYokai");
    ASSERT_NE(AutoMatch::AIOf(0), nullptr);
    EXPECT_EQ(AutoMatch::AIOf(0)->GetType()->mName, "MafiaAIComp");
    EXPECT_EQ(AutoMatch::FighterOf(1)->GetType()->mName, "Yokai");
}

} // namespace
} // namespace KROTest::Fight
