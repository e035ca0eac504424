#pragma once
// The in-dialogue pause menu of the story and its pages: "Pause", "Settings", "Controls1", "Controls2",
// "SoundMenu", "LanguageMenu" and "ScreenMenu". Each shows its menu object (DialogueManager::mMenus, instanced
// hidden by the story set-up) and hides it again on leaving; the menus' own buttons switch between the pages by
// state name. The back input (Escape pressed, or B newly pressed on pad 1 or 2) goes one page up: the pages to
// "Pause" or "Settings", and "Pause" back to the story state that opened it (DialogueManager::mReturnState),
// which carries on where it stopped. While the pause page is open the player input is locked and the music
// group is paused.
#include "Game/Flow/KRODialogueVersusStates.h"

#include <string>

namespace KRO
{

class GameObject;
class IComp;

class DialogueMenuState : public DialogueState
{
  public:
    // `menu` indexes DialogueManager::mMenus; `back` is the state the back input asks for (empty: the state
    // that opened the pause menu).
    DialogueMenuState(int menu, const char* back) : mMenu(menu), mBack(back) {}
    void LogicEnter() override;
    void LogicUpdate() override;
    void LogicExit() override;

  protected:
    GameObject* Menu() const;
    // The menu's ButtonsManager (on the menu object or below it), or null.
    IComp* MenuManager() const;
    static bool BackInput();

    int mMenu;
    std::string mBack;
};

class State_DialoguePause : public DialogueMenuState
{
  public:
    State_DialoguePause() : DialogueMenuState(6, "") {}
    void LogicEnter() override;
    void LogicExit() override;
};

class State_DialogueSettings : public DialogueMenuState
{
  public:
    State_DialogueSettings() : DialogueMenuState(0, "Pause") {}
};

class State_DialogueControls1 : public DialogueMenuState
{
  public:
    State_DialogueControls1() : DialogueMenuState(3, "Pause") {}
    void LogicExit() override;
};

class State_DialogueControls2 : public DialogueMenuState
{
  public:
    State_DialogueControls2() : DialogueMenuState(2, "Pause") {}
};

class State_DialogueSoundMenu : public DialogueMenuState
{
  public:
    State_DialogueSoundMenu() : DialogueMenuState(4, "Settings") {}
};

class State_DialogueLanguageMenu : public DialogueMenuState
{
  public:
    State_DialogueLanguageMenu() : DialogueMenuState(5, "Settings") {}
};

class State_DialogueScreenMenu : public DialogueMenuState
{
  public:
    State_DialogueScreenMenu() : DialogueMenuState(1, "Settings") {}
};

} // namespace KRO
