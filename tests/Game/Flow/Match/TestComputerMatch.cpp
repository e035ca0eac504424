// A whole match in the real window on each of the four stages, the computer against the computer, booted by
// the game from its own data at a raised fixed frame time. Player 1 gets its character's computer opponent
// from the test (the game gives one to Player 2 only): when the stage has been read, before the scene's late
// start, the test swaps Player 1's InputComp for the AI component the spawner would give that character. The
// match flow freezes and wakes one computer side (Player 1's when it has one); the test keeps Player 2's
// computer in step with it.
//
// Screenshots of the countdown, a mid-round moment after hits, the slowed round end, the pause menu (opened by
// a real Escape key event) and the result go to build/artifacts as match_<stage>_*.png; the run ends in the
// dialogue scene's request with the result saved in the settings file. Both fighters' body boxes must lie
// inside the fight camera's view at every frame but the single frames the camera needs to catch up with a
// push (and its impact punches). Rounds after the first hits are cut short through the clock.
#include "StageMatchSupport.h"

#include "Engine/Animation/spine/spine.h"
#include "Engine/Platform/KROClock.h"
#include "Game/AI/KROAIComp.h"
#include "Game/AI/KROCharacterAIComps.h"
#include "Game/Fighters/KROInputComp.h"
#include "Game/KROGameRandom.h"
#include "Game/UI/KROLifeBar.h"

#include <sstream>

using namespace KRO;

namespace
{

constexpr const char* kHookName = "computer player 1";

// The test's time. Every reading moves it on by a microsecond, so the frame loop's wait for its shortest frame
// ends; each match frame moves it by the fixed frame time. The computers' think pauses (real-time stopwatches)
// then run in frame time, and with the random service seeded a run plays the same way every time.
double gTestTime = 0.0;
double TestClock()
{
    gTestTime += 1e-6;
    return gTestTime;
}

struct StageCase
{
    const char* mScene;
    int mPlayer1, mPlayer2;
};

// Each character once on each side.
const StageCase kStages[] = {{"BGYokai", 0, 1}, {"BGMoth", 1, 2}, {"BGCat", 2, 3}, {"BGMafia", 3, 0}};

AIComp* AddComputer(GameObject* fighter, int character)
{
    switch (character)
    {
    case 0:
        return fighter->AddComp<YokaiAIComp>();
    case 1:
        return fighter->AddComp<MothAIComp>();
    case 2:
        return fighter->AddComp<CatAIComp>();
    case 3:
        return fighter->AddComp<MafiaAIComp>();
    default:
        return nullptr;
    }
}

class ComputerMatchTest : public KROTest::StageTest, public ::testing::WithParamInterface<StageCase>
{
  protected:
    void TearDown() override
    {
        SetClockSource(nullptr);
        Scene::SetLoadedHook(kHookName, nullptr);
        KROTest::StageTest::TearDown();
    }

    // Player 1 as the spawner made it (started, not yet late-started) gets a computer opponent instead of
    // its keys.
    void GiveComputerToPlayer1(int character)
    {
        GameObject* player1 = Menu::FindTagged("Player1");
        if (!player1 || player1->GetComp<AIComp>(true))
            return;
        if (IComp* input = player1->GetComp<InputComp>())
            player1->RemoveComp(input);
        if (AIComp* ai = AddComputer(player1, character))
        {
            ai->OnCreate();
            ai->Initialize();
        }
    }

    static AIComp* Computer(int side)
    {
        GameObject* player = Named(side == 0 ? "Player1" : "Player2");
        return player ? player->GetComp<AIComp>(true) : nullptr;
    }

    // Player 2's computer follows what the match flow did to Player 1's: frozen and stopped, or awake.
    static void KeepComputersInStep()
    {
        AIComp* managed = Match() ? Match()->mOpponentAI : nullptr;
        AIComp* other = Computer(1);
        if (!managed || !other || other == managed || other->mbInactive == managed->mbInactive)
            return;
        other->mbInactive = managed->mbInactive;
        if (other->mbInactive)
            RequestIdle(other);
    }

    // One frame of the match at the raised frame time, then the view check.
    void Step()
    {
        gTestTime += kStep;
        PinFrameTime(kStep);
        KeepComputersInStep();
        FrameWithViewCheck();
        ++mFrames;
        for (int side = 0; side < 2; ++side)
        {
            const float out = OutOfView(side);
            if (mOutFrames[side] >= 2 && out > mWorstOut[side])
            {
                mWorstOut[side] = out;
                std::ostringstream where;
                where << "frame " << mFrames << " in " << State() << ": Player" << side + 1 << " out by " << out
                      << Positions(side);
                mWorstWhere[side] = where.str();
            }
        }
    }
    // Where the camera and the fighter stood, for the failure message.
    static std::string Positions(int side)
    {
        GameObject* cameraObject = Menu::FindTagged("MainCamera");
        GameObject* player = Named(side == 0 ? "Player1" : "Player2");
        auto* camera = cameraObject ? cameraObject->GetComp<Camera>() : nullptr;
        auto* eye = cameraObject ? cameraObject->GetComp<TransformComp>() : nullptr;
        auto* fighter = player ? player->GetComp<Fighter>(true) : nullptr;
        std::ostringstream out;
        if (camera && eye && fighter && fighter->mBodyBox)
            out << " (camera x " << eye->mWorld.position.x << ", view width " << camera->ViewRectangle.x << ", box x "
                << fighter->mBodyBox->mWorld.position.x << ", box width " << fighter->mBodyBox->mWorld.scale.x << ")";
        return out.str();
    }
    bool Play(const std::function<bool()>& done, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            Step();
            if (done())
                return true;
        }
        return false;
    }
    void EscapeTap()
    {
        Push(SDLK_ESCAPE, true);
        Step();
        Push(SDLK_ESCAPE, false);
        Step();
    }
    static bool HealthMoved()
    {
        InGameStatesManager* m = Match();
        return m && m->mHealths[0] && m->mHealths[1] && *m->mHealths[0] != *m->mHealths[1];
    }

    static constexpr double kStep = 1.0 / 30.0; // twice the usual game speed per frame
    static constexpr int kDrawEvery = 8;        // the picture of every eighth frame, and of every screenshot
    int mFrames = 0;
    float mWorstOut[2] = {0.0f, 0.0f};
    std::string mWorstWhere[2];
};

TEST_P(ComputerMatchTest, TheComputerAgainstTheComputerPlaysTheStageToTheLobbyRequestWithBothFightersInView)
{
    const StageCase c = GetParam();
    const std::string stage = c.mScene;
    auto shot = [&](const char* moment)
    {
        gTestTime += kStep;
        PinFrameTime(kStep);
        KeepComputersInStep();
        Shot("match_" + stage + "_" + moment + ".png");
    };
    Settings()["Player1"] = c.mPlayer1;
    Settings()["Player2"] = c.mPlayer2;
    Settings()["Player1Skin"] = 0;
    Settings()["Player2Skin"] = 1;
    Settings()["GameMode"] = 1;
    Settings()["AI"] = 3;
    gTestTime = Now();
    SetClockSource(&TestClock);
    GameRandom::Seed(20261226u + static_cast<uint32_t>(c.mPlayer1));
    Scene::SetLoadedHook(kHookName, [this, c] { GiveComputerToPlayer1(c.mPlayer1); });
    LoadMenu(stage);
    mEngine->mDrawEvery = kDrawEvery;
    ASSERT_NE(Match(), nullptr);
    ASSERT_NE(Computer(0), nullptr);
    ASSERT_NE(Computer(1), nullptr);
    EXPECT_EQ(Named("Player1")->GetComp<InputComp>(), nullptr);
    EXPECT_EQ(Named("Player2")->GetComp<InputComp>(), nullptr);
    EXPECT_EQ(Match()->mOpponentAI, Computer(0));
    ASSERT_GE(OutOfView(0), 0.0f);

    ASSERT_TRUE(Play([&] { return State() == "Counter" && Match()->mCountdownStep >= 2; }, 2000));
    EXPECT_TRUE(Computer(0)->mbInactive);
    EXPECT_TRUE(Computer(1)->mbInactive);
    shot("countdown");

    ASSERT_TRUE(Play([&] { return State() == "GameLoop"; }, 2000));
    EXPECT_FALSE(Computer(0)->mbInactive);
    // Mid-round: once the health has moved between the fighters (the computers find each other).
    ASSERT_TRUE(Play([&] { return State() == "GameLoop" && HealthMoved() && Match()->mRoundTime < 57.0f; }, 2400))
        << "no hit landed in the first round";
    // A little later, so the bar has glided to its place.
    Play([&] { return State() != "GameLoop"; }, 12);
    if (State() == "GameLoop")
    {
        auto* bar = Named("LifeBar")->GetComp<LifeBar>();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->mBarBone, nullptr);
        if (HealthMoved())
            EXPECT_NE(bar->mBarBone->getX(), 0.0f);
        shot("mid_round");
        // No thin line runs along the top of the ground where it meets the stage behind it.
        int columns = 0;
        EXPECT_EQ(GroundEdgeLines(columns), std::vector<std::string>{});
        EXPECT_GT(columns, 0) << "every column had a fighter near it";

        // The pause menu through a real Escape key event: both computers stop.
        EscapeTap();
        ASSERT_EQ(State(), "Pause");
        EXPECT_TRUE(Computer(0)->mbInactive);
        shot("pause");
        EXPECT_TRUE(Computer(1)->mbInactive);
        EscapeTap();
        ASSERT_EQ(State(), "GameLoop");
        EXPECT_FALSE(Computer(0)->mbInactive);
    }

    // The round ends by a knock-out or the clock; the slowed fall.
    if (State() == "GameLoop")
        Match()->mRoundTime = std::min(Match()->mRoundTime, 3.0f);
    ASSERT_TRUE(Play([&] { return State() == "RoundEnd"; }, 3000));
    Play([&] { return false; }, 20);
    shot("round_end");

    // Then the rounds to the result, each cut short by the clock after a few seconds of fighting.
    ASSERT_TRUE(Play(
        [&]
        {
            if (State() == "GameLoop" && Match()->mRoundTime < 52.0f && Match()->mRoundTime > 2.0f)
                Match()->mRoundTime = 2.0f;
            return State() == "EndingWinner";
        },
        12000));
    const int winner = Match()->mLeftWins >= 2 ? 0 : 1;
    Play([&] { return false; }, 3);
    shot("result");
    ASSERT_TRUE(Play([&] { return RequestedScene().find("FixedLobby") != std::string::npos; }, 200));
    const json saved = SavedSettings();
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.value("Winner", -1), winner);
    EXPECT_EQ(saved.value("Looser", -1), 1 - winner);
    EXPECT_EQ(saved.value("GameState", -1), 1);

    EXPECT_EQ(mWorstOut[0], 0.0f) << mWorstWhere[0];
    EXPECT_EQ(mWorstOut[1], 0.0f) << mWorstWhere[1];
    std::printf("%s: %d frames, worst out of view %.1f / %.1f\n", stage.c_str(), mFrames, mWorstOut[0], mWorstOut[1]);
}

INSTANTIATE_TEST_SUITE_P(Stages, ComputerMatchTest, ::testing::ValuesIn(kStages),
                         [](const ::testing::TestParamInfo<StageCase>& info) { return info.param.mScene; });

} // namespace
