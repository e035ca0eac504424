// The in-match pause menu: seven pages as states of the match flow's machine. Escape or pad B goes back one
// level; state buttons inside the pages go deeper. While a page is open input is locked and the computer
// opponent frozen; on the first page the fighters' animations stop too. Every move runs the old page's exit
// before the new page's enter, so going from "Pause" to a page unlocks and resumes for the moment between.
#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Audio/KROAudio.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"
#include "Engine/Logic/KROStateMachine.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/AI/KROAIComp.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Flow/KROInGameStates.h"
#include "Game/Flow/KROInGameStatesManager.h"
#include "Game/UI/KROButtonsManager.h"
#include "Game/UI/KROMenuCommon.h"

namespace KRO
{

namespace
{

constexpr uint16_t kPadA = 0x1000;
constexpr uint16_t kPadB = 0x2000;

Input& Keys()
{
    return *GetInstance<Input>();
}

// Switches the page's ButtonsManager alone and leaves the page's own visibility as it is. A null
// page, or one without that component, is passed over, so callers need no check.
void SetButtons(GameObject* page, bool enabled)
{
    if (!page)
        return;
    if (auto* buttons = page->GetComp<ButtonsManager>())
        buttons->SetEnabled(enabled);
}

// The freeze works one way: the exits of the pages below leave mbInactive set. `idle` also asks
// the opponent to drop into its idle behaviour, which only the first pause page does.
void FreezeOpponent(InGameStatesManager& m, bool idle)
{
    if (!m.mOpponentAI)
        return;
    m.mOpponentAI->mbInactive = true;
    if (idle)
        RequestIdle(m.mOpponentAI);
}

} // namespace

// With `withButtons` false the page's ButtonsManager keeps whatever state it had, which suits a
// page that is only shown to be read.
void ShowPage(GameObject* page, bool shown, bool withButtons)
{
    if (!page)
        return;
    if (shown)
    {
        // The buttons go on before the page appears and, in the other branch, off after it is
        // hidden, so both orders keep the page from being on show with its buttons still off.
        if (withButtons)
            SetButtons(page, true);
        page->SetEnabled(true);
    }
    else
    {
        page->SetEnabled(false);
        if (withButtons)
            SetButtons(page, false);
    }
}

// ---- Pause -------------------------------------------------------------------------------------------------------

void State_PauseScreen::LogicEnter()
{
    InGameStatesManager& m = Match();
    Keys().mbLocked = true;
    GetInstance<Audio>()->PauseGroup(0);
    FreezeOpponent(m, true);
    if (m.mPauseMenu)
    {
        SetButtons(m.mPauseMenu, true);
        m.mPauseMenu->SetEnabled(true);
    }
    if (m.mTimerText)
        m.mTimerText->SetEnabled(false);
    // Speed 0 holds the animation on its current pose. The fighter's mTimeScale is not touched,
    // because LogicExit restores from it: a fighter at 0.5 comes back at 0.5, not at 1.
    for (int side = 0; side < 2; ++side)
        if (Fighter* fighter = m.Player(side))
            fighter->SetPlaybackSpeed(0.0f);
}

void State_PauseScreen::LogicUpdate()
{
    if (InGameStatesManager::BackPressed())
    {
        Match().SetOverlayAlpha(0.0f);
        mMachine->ChangeState("GameLoop");
    }
}

// Undoes what LogicEnter did to the menu, the input lock, audio group 0 and the playback speeds.
// It runs for every way out, towards the match as well as towards a deeper page, so a deeper page
// has to set again whatever it needs. The timer text is not shown again here.
void State_PauseScreen::LogicExit()
{
    InGameStatesManager& m = Match();
    if (m.mPauseMenu)
    {
        SetButtons(m.mPauseMenu, false);
        m.mPauseMenu->SetEnabled(false);
    }
    Keys().mbLocked = false;
    GetInstance<Audio>()->ResumeGroup(0);
    // Each fighter at its own speed: the two may differ.
    for (int side = 0; side < 2; ++side)
        if (Fighter* fighter = m.Player(side))
            fighter->SetPlaybackSpeed(fighter->mTimeScale);
}

// ---- Settings ----------------------------------------------------------------------------------------------------

void State_Settings::LogicEnter()
{
    // Coming from "Pause", that state's exit has just resumed group 0 and released the lock, so
    // both are set again here.
    GetInstance<Audio>()->PauseGroup(0);
    Keys().mbLocked = true;
    if (GameObject* page = Match().mSettingsMenu)
        page->SetEnabled(true);
}

void State_Settings::LogicUpdate()
{
    if (InGameStatesManager::BackPressed())
    {
        Match().SetOverlayAlpha(0.0f);
        mMachine->ChangeState("Pause");
    }
}

// Only the page is hidden. The lock and the paused audio stay, since "Pause" sets both again on
// enter and its exit is what releases them.
void State_Settings::LogicExit()
{
    if (GameObject* page = Match().mSettingsMenu)
        page->SetEnabled(false);
}

// ---- Controls ----------------------------------------------------------------------------------------------------

void State_Controls1::LogicEnter()
{
    GetInstance<Audio>()->PauseGroup(0);
    Keys().mbLocked = true;
    ShowPage(Match().mControls1Menu, true);
}

void State_Controls1::LogicUpdate()
{
    if (InGameStatesManager::BackPressed())
    {
        Match().SetOverlayAlpha(0.0f);
        mMachine->ChangeState("Pause");
    }
}

void State_Controls1::LogicExit()
{
    // The way back leads to "Pause", which locks input on enter too, so the lock holds across the
    // whole move.
    Keys().mbLocked = true;
    ShowPage(Match().mControls1Menu, false);
}

void State_Controls2::LogicEnter()
{
    InGameStatesManager& m = Match();
    Keys().mbLocked = true;
    // Sets the inactive flag again without a new idle request.
    FreezeOpponent(m, false);
    ShowPage(m.mControls2Menu, true);
}

void State_Controls2::LogicUpdate()
{
    if (InGameStatesManager::BackPressed())
    {
        Match().SetOverlayAlpha(0.0f);
        mMachine->ChangeState("Pause");
    }
}

void State_Controls2::LogicExit()
{
    ShowPage(Match().mControls2Menu, false);
}

// ---- Sound, language and screen pages ----------------------------------------------------------------------------

void State_SubMenu::LogicEnter()
{
    GetInstance<Audio>()->PauseGroup(0);
    Keys().mbLocked = true;
    // mPage is a pointer to a member of the match manager, so one state class serves several
    // pages; it is resolved at each enter and exit, which means the page object may be assigned
    // after the state was built.
    ShowPage(Match().*mPage, true);
}

void State_SubMenu::LogicUpdate()
{
    if (InGameStatesManager::BackPressed())
    {
        Match().SetOverlayAlpha(0.0f);
        // These pages sit one level below the settings page, so back leads there and not to
        // "Pause".
        mMachine->ChangeState("Settings");
    }
}

void State_SubMenu::LogicExit()
{
    ShowPage(Match().*mPage, false);
}

// The three classes differ only in the manager field they hand to the base.
State_SoundMenu::State_SoundMenu() : State_SubMenu(&InGameStatesManager::mSoundMenu) {}
State_LanguageMenu::State_LanguageMenu() : State_SubMenu(&InGameStatesManager::mLanguageMenu) {}
State_ScreenMenu::State_ScreenMenu() : State_SubMenu(&InGameStatesManager::mScreenSettingsMenu) {}

// ---- ShowControls ------------------------------------------------------------------------------------------------

void OnEnterShowControls::LogicEnter()
{
    InGameStatesManager& m = Match();
    Keys().mbLocked = true;
    // The overlay, its transform and its renderer are kept in the manager for later use; each
    // stays null when the object is not found.
    m.mOverlay = InGameStatesManager::Named("BlackBG");
    m.mOverlayTransform = m.mOverlay ? m.mOverlay->GetComp<TransformComp>() : nullptr;
    m.mOverlayRenderer = m.mOverlay ? m.mOverlay->GetComp<Renderable>(true) : nullptr;
    // Only the renderer is switched off, so the overlay does not cover the controls pages;
    // LogicExit switches it back on.
    if (m.mOverlayRenderer)
        m.mOverlayRenderer->SetEnabled(false);
    // The first page is for reading only: its buttons are off, and this state's own update handles
    // the keys.
    if (m.mControls1Menu)
    {
        m.mControls1Menu->SetEnabled(true);
        SetButtons(m.mControls1Menu, false);
    }
    // Cleared first, so that an opponent found earlier is not kept. The first of the two players
    // with an AIComp is taken; when neither has one the pointer stays null and FreezeOpponent does
    // nothing.
    m.mOpponentAI = nullptr;
    for (const char* tag : {"Player1", "Player2"})
        if (GameObject* player = InGameStatesManager::Tagged(tag))
            if (auto* ai = player->GetComp<AIComp>(true))
            {
                m.mOpponentAI = ai;
                break;
            }
    FreezeOpponent(m, false);
    mbPageSwitched = false;
}

// Runs by the clock unless a key cuts it short: the first page up to 2.5 seconds, the second up to
// 5, then "Setup". At 3.0 seconds, for example, the second page is already up and mbPageSwitched
// stops the swap from being repeated.
void OnEnterShowControls::LogicUpdate()
{
    InGameStatesManager& m = Match();
    if (Menu::KeyDown(kVkSpace) || Menu::PadPressed(0, kPadA) || Menu::PadPressed(1, kPadA))
    {
        ShowPage(m.mControls1Menu, false, false);
        ShowPage(m.mControls2Menu, false, false);
        // The update goes on after the state change, so the flag is needed here: a press at 2.6
        // seconds, before the swap has run, would otherwise bring the second page up again further
        // down.
        mbPageSwitched = true;
        mMachine->ChangeState("Setup");
    }
    if (mTimeInState > 5.0f)
        mMachine->ChangeState("Setup");
    else if (mTimeInState > 2.5f && !mbPageSwitched)
    {
        ShowPage(m.mControls1Menu, false, false);
        if (m.mControls2Menu)
        {
            m.mControls2Menu->SetEnabled(true);
            SetButtons(m.mControls2Menu, false);
        }
        mbPageSwitched = true;
    }
    if (InGameStatesManager::BackPressed())
    {
        m.SetOverlayAlpha(0.0f);
        mMachine->ChangeState("Setup");
    }
}

// Brings the overlay back fully opaque and frees the input for the next state. The alpha of 1 also
// replaces the 0 that the back key sets on its way out.
void OnEnterShowControls::LogicExit()
{
    InGameStatesManager& m = Match();
    if (m.mControls2Menu)
        m.mControls2Menu->SetEnabled(false);
    if (m.mOverlay)
        m.mOverlay->SetEnabled(true);
    if (m.mOverlayRenderer)
        m.mOverlayRenderer->SetEnabled(true);
    m.SetOverlayAlpha(1.0f);
    Keys().mbLocked = false;
}

} // namespace KRO
