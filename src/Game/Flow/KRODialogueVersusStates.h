#pragma once
// The versus states of the dialogue screen (DialogueManager): "SetupDialogue", "FadingDialogue",
// "LeftDialogue", "RightDialogue", "PauseDialogue" and "ExitDialogue".
//
// Before a fight: Setup -> Fading (the overlay's alpha falls by 0.01 per step, at most one step per frame and
// per 0.01 s, then 1 s) -> Left (the line revealed one byte per frame, then 4 s) -> Right (the same) -> Exit
// (2 s) -> the stage. After a fight: Setup -> Fading -> Left (the result line, then 4 s) -> Exit (2 s) ->
// "MainMenu". The skip input during either line goes straight to Exit.
#include "Engine/Logic/KROState.h"

namespace KRO
{

class DialogueManager;

// The versus states. Each reaches the manager through its actor and keeps nothing of its own.
class DialogueState : public Logic::State
{
  protected:
    DialogueManager* Manager() const;
    // True when the state comes back from the pause menu (mReturnState is cleared then).
    bool Resuming() const;
};

class State_SetupDialogue : public DialogueState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
};

class State_FadingDialogue : public DialogueState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

class State_LeftDialogue : public DialogueState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

class State_RightDialogue : public DialogueState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;
};

class State_PauseScreenDialogue : public DialogueState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;
};

class State_ExitDialogue : public DialogueState
{
  public:
    void LogicEnter() override;
    void LogicUpdate() override;

  private:
    bool mbRequested = false; // a scene was asked for since the state was entered
};

} // namespace KRO
