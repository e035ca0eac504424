/*
 * Runs the character selection as a state machine. LateInitialize fills machine 0 and restarts it;
 * the setup state prepares the screen and hands over at its first update, and the next state
 * refreshes the screen at each update until a confirmation changes the scene. The states share the
 * component's one SelectionScreen, which they reach through the machine's actor.
 */
#include "Game/Flow/KROCharacterSeletManager.h"

#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Scene/KROScene.h"

namespace KRO
{

namespace
{

class SelectState : public Logic::State
{
  protected:
    // The cast relies on LateInitialize having set the component as the machine's actor.
    SelectionScreen& Screen() const { return static_cast<CharacterSeletManager*>(mActor)->mScreen; }
};

class State_SetupChSelt : public SelectState
{
  public:
    void LogicEnter() override
    {
        Screen().Find("CharacterSeletManager");
        Screen().HidePrompts();
    }
    void LogicUpdate() override { mMachine->ChangeState("LeftChSelt"); }
};

class State_FadingChSelt : public SelectState
{
};

class State_LeftChSelt : public SelectState
{
  public:
    void LogicUpdate() override
    {
        SelectionScreen& screen = Screen();
        // The count is taken anew at each update, so the prompt goes away again should it fall
        // below two.
        if (screen.CountPicks() < 2)
            screen.HidePrompts();
        else
        {
            screen.ShowPrompt();
            if (SelectionScreen::ConfirmPressed())
            {
                GetInstance<Scene>()->ChangeScene("MenuMapS");
                // Once the scene change is requested, the skins and cursors are not refreshed any
                // more in this update.
                return;
            }
        }
        screen.ApplySkins();
        screen.FollowCursor(true);
        screen.FollowCursor(false);
    }
};

class State_RighChSelt : public SelectState
{
};

class State_ExitChSelt : public SelectState
{
};

} // namespace

void CharacterSeletManager::LateInitialize()
{
    mScreen.Clear();
    SelectionScreen::ResetChoices();

    Logic::StateMachine& machine = mMachines[0];
    // A repeated call keeps the states already added and only restarts the machine, so they are
    // not allocated twice.
    if (!mbStatesBuilt)
    {
        machine.mActor = this;
        machine.AddState("SetupChSelt", new State_SetupChSelt());
        machine.AddState("FadingChSelt", new State_FadingChSelt());
        machine.AddState("LeftChSelt", new State_LeftChSelt());
        machine.AddState("RightChSelt", new State_RighChSelt());
        machine.AddState("ExitChSelt", new State_ExitChSelt());
        mbStatesBuilt = true;
    }
    machine.mInitial = machine.GetState("SetupChSelt");
    machine.Reset();
}

} // namespace KRO
