/*
 * Plays the intro as a chain of small states that keep no data of their own: the scene references,
 * the sprites whose alpha they change and the one timer all live on the manager, their actor.
 * Setup looks the objects up, each timed state adds frame time until its limit, zeroes the timer
 * and asks for the next state by name, and the last one asks the scene for the main menu. Because
 * the timer is shared, a state that finishes normally has to hand it on at zero. Every lookup may
 * yield null, and the alpha helpers absorb that, so the chain keeps moving.
 */
#include "Game/Flow/KROGameIntroManager.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Game/Flow/KROScreenInput.h"

namespace KRO
{

namespace
{

constexpr const char* kScreen = "GameIntroManager";

class IntroState : public Logic::State
{
  protected:
    // The cast is unchecked: it relies on LateInitialize having set the machine's actor to the
    // manager before any state runs.
    GameIntroManager& Intro() const { return *static_cast<GameIntroManager*>(mActor); }
    float& Timer() const { return Intro().mTimer; }
    void Advance() const { Timer() += static_cast<float>(GetInstance<FRC>()->mDt); }
    void Request(const char* name) const { mMachine->ChangeState(name); }
    void SkipCheck() const
    {
        if (GameIntroManager::SkipRequested())
            Request("ExitIntro");
    }
};

class State_SetupIntro : public IntroState
{
  public:
    void LogicEnter() override
    {
        GameIntroManager& intro = Intro();
        intro.mFirstLogo = Screen::FindInScene("HVLogo", kScreen);
        intro.mFirstSprite = intro.mFirstLogo ? intro.mFirstLogo->GetComp<Renderable>() : nullptr;
        GameObject* second = Screen::FindInScene("TeamLogo", kScreen);
        intro.mSecondSprite = second ? second->GetComp<Renderable>() : nullptr;
        GameObject* text = Screen::FindInScene("Text", kScreen);
        intro.mText = text ? text->GetComp<LangText>() : nullptr;
        // Catches objects that were found but lack the needed component. An object that was not
        // found leaves both pointers null and does not match here.
        if ((intro.mFirstLogo && !intro.mFirstSprite) || (second && !intro.mSecondSprite) || (text && !intro.mText))
            Report(kScreen, "a logo without a Renderable or a text without a LangText; it is skipped");
        // Hidden until FadingTeamIntro enables it, so that it does not show during the first logo.
        if (intro.mSecondSprite)
            intro.mSecondSprite->SetEnabled(false);
    }
    void LogicUpdate() override { Request("HVIntro"); }
};

class State_HVIntro : public IntroState
{
  public:
    void LogicUpdate() override
    {
        // No SkipCheck in this state: a key already held when the intro starts takes effect only
        // once the fade begins.
        if (Timer() < 0.75f)
            Advance();
        else
        {
            Timer() = 0.0f;
            Request("FadingHVIntro");
        }
    }
};

class State_FadingHVIntro : public IntroState
{
  public:
    void LogicUpdate() override
    {
        GameIntroManager& intro = Intro();
        // Without the first logo there is nothing to fade: its hold starts at once.
        const float alpha = GameIntroManager::AlphaOf(intro.mFirstSprite);
        // A step needs the timer at 0.01 s, and the update that steps adds no time. With 0.016 s
        // frames one update adds and the next steps, so alpha 1 takes about 200 updates to fade.
        if (alpha >= 0.01f)
        {
            if (Timer() < 0.01f)
                Advance();
            else
            {
                Timer() = 0.0f;
                GameIntroManager::SetAlpha(intro.mFirstSprite, alpha - 0.01f);
                GameIntroManager::SetAlpha(intro.mText, GameIntroManager::AlphaOf(intro.mText) - 0.01f);
            }
        }
        // Alpha is read again because the step above may have just lowered it. That step also
        // zeroed the timer, so the one second hold starts from nothing in the same update.
        if (GameIntroManager::AlphaOf(intro.mFirstSprite) <= 0.01f)
        {
            if (Timer() < 1.0f)
                Advance();
            else
            {
                Timer() = 0.0f;
                GameIntroManager::SetAlpha(intro.mFirstSprite, 0.0f);
                GameIntroManager::SetAlpha(intro.mText, 0.0f);
                Request("FadingTeamIntro");
            }
        }
        SkipCheck();
    }
    // The clean-up sits here rather than beside the request for the next state, so leaving by a
    // skip also removes the logo and the text.
    void LogicExit() override
    {
        GameIntroManager& intro = Intro();
        if (intro.mFirstLogo)
            intro.mFirstLogo->SetEnabled(false);
        if (intro.mText)
            intro.mText->SetText("");
    }
};

class State_FadingTeamIntro : public IntroState
{
  public:
    void LogicEnter() override
    {
        GameIntroManager& intro = Intro();
        if (intro.mSecondSprite)
            intro.mSecondSprite->SetEnabled(true);
        // Starts fully transparent; the scene's own alpha would otherwise flash for a moment
        // before the fade in.
        GameIntroManager::SetAlpha(intro.mSecondSprite, 0.0f);
    }
    void LogicUpdate() override
    {
        GameIntroManager& intro = Intro();
        // A missing second logo counts as fully shown, so its hold still paces the intro.
        const float alpha = intro.mSecondSprite ? GameIntroManager::AlphaOf(intro.mSecondSprite) : 1.0f;
        // Repeated float additions of 0.01 need not land exactly on 1, so 0.998 counts as full and
        // the exact 1 is written when the hold ends.
        if (alpha <= 0.998f)
        {
            if (Timer() < 0.01f)
                Advance();
            else
            {
                Timer() = 0.0f;
                GameIntroManager::SetAlpha(intro.mSecondSprite, alpha + 0.01f);
            }
        }
        const float now = intro.mSecondSprite ? GameIntroManager::AlphaOf(intro.mSecondSprite) : 1.0f;
        if (now >= 0.998f)
        {
            if (Timer() < 2.0f)
                Advance();
            else
            {
                Timer() = 0.0f;
                GameIntroManager::SetAlpha(intro.mSecondSprite, 1.0f);
                Request("LogoIntro");
            }
        }
        SkipCheck();
    }
};

class State_LogoIntro : public IntroState
{
  public:
    void LogicUpdate() override
    {
        GameIntroManager& intro = Intro();
        const float alpha = GameIntroManager::AlphaOf(intro.mSecondSprite);
        // The end check below also adds time, so with 0.016 s frames the timer is past 0.01 at
        // nearly every update and alpha falls each time, about 100 updates in all. Those steps
        // keep zeroing the timer, which holds the end check back until the fade is over.
        if (alpha >= 0.01f)
        {
            if (Timer() < 0.01f)
                Advance();
            else
            {
                Timer() = 0.0f;
                GameIntroManager::SetAlpha(intro.mSecondSprite, alpha - 0.01f);
            }
        }
        if (GameIntroManager::AlphaOf(intro.mSecondSprite) <= 0.01f)
        {
            if (Timer() < 1.0f)
                Advance();
            else
            {
                Timer() = 0.0f;
                GameIntroManager::SetAlpha(intro.mSecondSprite, 0.0f);
                Request("ExitIntro");
            }
        }
        SkipCheck();
        // The end check shares the step timer, so this state's clock runs about twice as fast.
        if (Timer() < 1.0f)
            Advance();
        else
        {
            Timer() = 0.0f;
            Request("ExitIntro");
        }
    }
};

class State_ExitIntro : public IntroState
{
  public:
    // Asked again every update until the change is carried out at the top of the next frame.
    void LogicUpdate() override { GetInstance<Scene>()->ChangeScene(GameIntroManager::kMainMenuScene); }
};

} // namespace

// mbStatesBuilt is left alone, so a later LateInitialize reuses the states already added.
void GameIntroManager::OnCreate()
{
    mFirstLogo = nullptr;
    mFirstSprite = nullptr;
    mSecondSprite = nullptr;
    mText = nullptr;
    mTimer = 0.0f;
}

void GameIntroManager::LateInitialize()
{
    Logic::StateMachine& machine = mMachines[0];
    if (!mbStatesBuilt)
    {
        machine.mActor = this;
        machine.AddState("SetupIntro", new State_SetupIntro());
        machine.AddState("HVIntro", new State_HVIntro());
        machine.AddState("FadingHVIntro", new State_FadingHVIntro());
        machine.AddState("FadingTeamIntro", new State_FadingTeamIntro());
        machine.AddState("LogoIntro", new State_LogoIntro());
        machine.AddState("ExitIntro", new State_ExitIntro());
        mbStatesBuilt = true;
    }
    // The initial state has to be looked up after the states are added and set before Reset, which
    // starts from it.
    machine.mInitial = machine.GetState("SetupIntro");
    machine.Reset();
}

bool GameIntroManager::SkipRequested()
{
    return Screen::KeyDown(kVkSpace) || Screen::PadButtonPressed(0, XINPUT_GAMEPAD_A) ||
           Screen::PadButtonPressed(1, XINPUT_GAMEPAD_A);
}

float GameIntroManager::AlphaOf(const Renderable* sprite)
{
    // Zero for a null sprite reads as already faded out, which lets the fade-out states go
    // straight to their hold; the fade-in state substitutes 1 itself for the same reason.
    return sprite ? sprite->mModulationColor.w : 0.0f;
}

void GameIntroManager::SetAlpha(Renderable* sprite, float alpha)
{
    if (sprite)
        sprite->mModulationColor.w = alpha;
}

} // namespace KRO
