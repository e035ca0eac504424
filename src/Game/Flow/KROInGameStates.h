#pragma once
// The states of the match flow's machine (KROInGameStatesManager.h), registered under these names in this
// order: "Setup", "Fading", "Delay", "Counter", "GameStart", "GameLoop", "GameEnd", "EndingWinner",
// "EndingLoser", "EndingScreen", "RoundEnd", "RoundFadeIn", then the pause pages "Pause", "Settings",
// "Controls1", "Controls2", "ShowControls", "LanguageMenu", "SoundMenu", "ScreenMenu" (KROPauseStates.cpp).
//
// A request only names the next state; the machine switches at the end of its current update, and a later
// request in the same update replaces an earlier one (so a round end beats a pause asked for in the same
// frame). Every state's actor is the InGameStatesManager.
#include "Engine/Logic/KROState.h"

namespace KRO
{

class Fighter;
class GameObject;
class InGameStatesManager;

// The manager's states reach it through this base.
class MatchState : public Logic::State
{
  public:
    InGameStatesManager& Match() const;
};

class State_Setup : public MatchState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

class State_Fading : public MatchState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

class State_Delay : public MatchState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
};

class State_Countdown : public MatchState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
};

class State_GameStart : public MatchState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

class State_GameLoop : public MatchState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
    InGameStatesManager* mManager = nullptr;
};

class State_GameEnd : public MatchState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
};

class State_EndingWinner : public MatchState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
};

class State_EndingLoser : public MatchState
{
  public:
    void LogicUpdate() override;
};

class State_EndingScreen : public MatchState
{
  public:
    void LogicEnter() override;
};

// The slowed fall of the round's loser; mDuration holds the end time.
class State_RoundEnd : public MatchState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
    Fighter* mFalling = nullptr;
    Fighter* mOpponent = nullptr;
    float mFadeAccumulator = 0.0f;
    bool mbRestorePending = false;
};

class State_RoundFadeIn : public MatchState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

// ---- The pause pages (KROPauseStates.cpp) ----

class State_PauseScreen : public MatchState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

class State_Settings : public MatchState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

class State_Controls1 : public MatchState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

class State_Controls2 : public MatchState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

// "SoundMenu", "LanguageMenu" and "ScreenMenu": one page each, back to "Settings".
class State_SubMenu : public MatchState
{
  public:
    explicit State_SubMenu(GameObject* InGameStatesManager::*page) : mPage(page) {}
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
    GameObject* InGameStatesManager::*mPage;
};
class State_SoundMenu : public State_SubMenu
{
  public:
    State_SoundMenu();
};
class State_LanguageMenu : public State_SubMenu
{
  public:
    State_LanguageMenu();
};
class State_ScreenMenu : public State_SubMenu
{
  public:
    State_ScreenMenu();
};

// The controls pages shown before a match when a state button names it; back to "Setup".
class OnEnterShowControls : public MatchState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
    bool mbPageSwitched = false;
};

// Shows or hides a page object together with its ButtonsManager (when it has one).
void ShowPage(GameObject* page, bool shown, bool withButtons = true);

} // namespace KRO
