// A whole match in the real window on the stage "BGCat", booted by the game from its own data: the computer
// opponent against a scripted player (walking in and kicking) at a raised fixed frame time. Screenshots of the
// countdown, a mid-round moment after hits, the slowed round end, the pause menu (opened by a real Escape key
// event) and the result go to build/artifacts; the run ends in the dialogue scene's request with the result
// saved in the settings file. The fighters stay inside the fight camera's view throughout. Also: what every
// stage holds for the match, and the pause page's title.
#include "StageMatchSupport.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/AI/KROAIComp.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/UI/KROLifeBar.h"
#include "Game/UI/KROSettingsButtons.h"

using namespace KRO;

namespace
{

class StageMatchTest : public KROTest::StageTest
{
  protected:
    // The scripted player: walks toward the opponent and kicks when close.
    void PlayerScript()
    {
        InGameStatesManager* m = Match();
        if (!m || !m->mFighterTransforms[0] || !m->mFighterTransforms[1])
            return;
        const float dx = m->mFighterTransforms[1]->mLocal.position.x - m->mFighterTransforms[0]->mLocal.position.x;
        ++mTick;
        const bool close = std::fabs(dx) < 420.0f;
        KeyUp('A');
        KeyUp('D');
        if (!close)
            (dx > 0 ? KeyDown('D') : KeyDown('A'));
        if (close && mTick % 6 == 0)
            KeyDown('F');
        else
            KeyUp('F');
    }
    bool Play(const std::function<bool()>& done, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            PinFrameTime(kStep);
            PlayerScript();
            FrameWithViewCheck();
            for (int side = 0; side < 2; ++side)
                EXPECT_LT(mOutFrames[side], 2) << "Player" << side + 1 << " out of view in " << State();
            if (done())
                return true;
        }
        return false;
    }

    static constexpr double kStep = 1.0 / 30.0; // twice the usual game speed per frame
    int mTick = 0;
};

TEST_F(StageMatchTest, AWholeMatchOnTheCatStageEndsInTheLobbyRequestWithTheResultSaved)
{
    Settings()["Player1"] = 2;
    Settings()["Player2"] = 3;
    Settings()["Player1Skin"] = 0;
    Settings()["Player2Skin"] = 1;
    Settings()["GameMode"] = 1;
    Settings()["AI"] = 2;
    LoadMenu("BGCat");
    mEngine->mDrawEvery = 8; // the picture of every eighth frame, and of every screenshot
    ASSERT_NE(Match(), nullptr);
    ASSERT_NE(Named("Player1"), nullptr);
    ASSERT_NE(Named("Player2"), nullptr);
    EXPECT_NE(Named("Player2")->GetComp<AIComp>(true), nullptr);

    ASSERT_TRUE(Play([&] { return State() == "Counter" && Match()->mCountdownStep >= 2; }, 2000));
    Shot("match_countdown.png");

    ASSERT_TRUE(Play([&] { return State() == "GameLoop"; }, 2000));
    // Mid-round: until the health has moved between the fighters, or a few seconds.
    Play(
        [&]
        {
            return State() == "GameLoop" && Match()->mHealths[0] && *Match()->mHealths[0] != 1000.0f &&
                   Match()->mRoundTime < 50.0f;
        },
        600);
    // The fighter reports its health at its next update, and the bar glides from the frame after: a few
    // frames on it stands off the middle.
    Play([&] { return State() != "GameLoop"; }, 6);
    ASSERT_EQ(State(), "GameLoop");
    Shot("match_mid_round.png");
    auto* bar = Named("LifeBar")->GetComp<LifeBar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->mBarBone, nullptr);
    const float h1 = *Match()->mHealths[0], h2 = *Match()->mHealths[1];
    if (h1 != h2)
    {
        EXPECT_NE(bar->mBarBone->getX(), 0.0f);
    }

    // The pause menu through a real Escape key event.
    Push(SDLK_ESCAPE, true);
    Frame();
    Push(SDLK_ESCAPE, false);
    Frame();
    ASSERT_EQ(State(), "Pause");
    Shot("match_pause.png");
    Push(SDLK_ESCAPE, true);
    Frame();
    Push(SDLK_ESCAPE, false);
    Frame();
    ASSERT_EQ(State(), "GameLoop");

    // The round ends by a knock-out or the clock; the slowed fall.
    Match()->mRoundTime = std::min(Match()->mRoundTime, 3.0f);
    ASSERT_TRUE(Play([&] { return State() == "RoundEnd"; }, 3000));
    Play([&] { return false; }, 20);
    Shot("match_round_end.png");

    // Then the rounds to the result, each cut short by the clock.
    const bool ended = Play(
        [&]
        {
            if (State() == "GameLoop" && Match()->mRoundTime > 3.0f)
                Match()->mRoundTime = 3.0f;
            return State() == "EndingWinner";
        },
        8000);
    ASSERT_TRUE(ended);
    Play([&] { return false; }, 3);
    Shot("match_result.png");
    ASSERT_TRUE(Play([&] { return RequestedScene().find("FixedLobby") != std::string::npos; }, 200));
    const json saved = SavedSettings();
    ASSERT_TRUE(saved.is_object());
    EXPECT_TRUE(saved.contains("Winner"));
    EXPECT_TRUE(saved.contains("Looser"));
    EXPECT_EQ(saved.value("GameState", -1), 1);
    EXPECT_NE(saved.value("Winner", -1), saved.value("Looser", -1));
}

TEST_F(StageMatchTest, ThePausePageTitleFollowsTheLanguageChosenOnItsLanguagePage)
{
    LoadMenu("BGMoth");
    auto* title = Named("PauseTitle")->GetComp<LangText>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->mText, "Pause");
    struct Case
    {
        const char* button;
        const char* title;
    };
    for (const Case& c :
         {Case{"LanguageSpanish", "Pausa"}, Case{"LanguageBasque", "Pausa"}, Case{"LanguageEnglish", "Pause"}})
    {
        auto* button = ButtonNamed<LanguageButton>(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        button->Action();
        Frame();
        EXPECT_EQ(title->mText, c.title) << c.button;
        // Never the label of the button under it.
        EXPECT_NE(title->mText, LangText::LookUp("Button", "Resume")) << c.button;
    }
}

TEST_F(StageMatchTest, EveryStageSpawnsTheChosenFightersAndHoldsWhatTheMatchLooksUp)
{
    struct Case
    {
        const char* scene;
        int p1, p2;
        const char* p1Type;
        const char* p2Type;
    };
    const Case cases[] = {{"BGYokai", 0, 1, "Yokai", "Moth"},
                          {"BGMoth", 1, 3, "Moth", "Mafia"},
                          {"BGCat", 2, 0, "Cat", "Yokai"},
                          {"BGMafia", 3, 3, "Mafia", "Mafia"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scene);
        Settings()["Player1"] = c.p1;
        Settings()["Player2"] = c.p2;
        Settings()["GameMode"] = 1;
        LoadMenu(c.scene);
        Frames(3);
        ASSERT_NE(Match(), nullptr);
        EXPECT_EQ(State(), "Fading");
        ASSERT_NE(Named("Player1"), nullptr);
        ASSERT_NE(Named("Player2"), nullptr);
        EXPECT_NE(Named("Player1")->GetComp(c.p1Type), nullptr);
        EXPECT_NE(Named("Player2")->GetComp(c.p2Type), nullptr);
        EXPECT_NE(Named("Player2")->GetComp<AIComp>(true), nullptr);
        for (const char* name : {"vr", "BlackBG", "LWin1", "LWin2", "RWin1", "RWin2", "LifeBar", "Timer"})
            EXPECT_NE(Named(name), nullptr) << name;
        for (const char* tag : {"Pause", "Settings", "ScreenSettings", "Controls1", "Controls2", "SoundSettings",
                                "LanguageSettings", "LIcon", "RIcon", "MainCamera", "Floor", "Wall", "Spawner"})
        {
            GameObject* object = Menu::FindTagged(tag);
            EXPECT_NE(object, nullptr) << tag;
        }
        EXPECT_FALSE(Menu::FindTagged("Pause")->mEnabled);
        // The pause page is titled by its own key, in the current language.
        auto* title = Named("PauseTitle") ? Named("PauseTitle")->GetComp<LangText>() : nullptr;
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->mKey, "Button");
        EXPECT_EQ(title->mInnerKey, "Pause");
        EXPECT_EQ(title->mText, "Pause");
        EXPECT_NE(Match()->mAnnouncerAnim, nullptr);
        EXPECT_NE(Named("LifeBar")->GetComp<LifeBar>()->mBarBone, nullptr);
    }
}

} // namespace
