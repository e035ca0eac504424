/*
 * Runs the menu pages reached from a paused story conversation: entering a page locks the input,
 * shows its menu and enables its ButtonsManager, and leaving undoes the last two. The lock is
 * released by the pause page's exit, so when the player moves from it to another page, that page's
 * LogicEnter has to take the lock again.
 */
#include "Game/Flow/KROStoryPauseStates.h"

#include "Engine/Audio/KROAudio.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Scene/KROGameObject.h"
#include "Game/Flow/KRODialogueManager.h"
#include "Game/Flow/KROFlowInput.h"
#include "Game/UI/KROPanelButtons.h"

namespace KRO
{

GameObject* DialogueMenuState::Menu() const
{
    return mMenu >= 0 && mMenu < 7 ? Manager()->mMenus[mMenu] : nullptr;
}

// The menu object itself is tried first, then its descendants, and the first ButtonsManager found
// wins; callers must accept null, as a menu index outside 0 to 6 or a menu without a manager gives
// none.
IComp* DialogueMenuState::MenuManager() const
{
    GameObject* menu = Menu();
    if (!menu)
        return nullptr;
    if (IComp* manager = menu->GetComp("ButtonsManager", true))
        return manager;
    for (GameObject* child : menu->GetDescendants())
        if (IComp* manager = child->GetComp("ButtonsManager", true))
            return manager;
    return nullptr;
}

bool DialogueMenuState::BackInput()
{
    return FlowInput::KeyPressed(kVkEscape) || FlowInput::PadPressed(0, XINPUT_GAMEPAD_B) ||
           FlowInput::PadPressed(1, XINPUT_GAMEPAD_B);
}

void DialogueMenuState::LogicEnter()
{
    GetInstance<Input>()->mbLocked = true;
    DialogueManager::Show(Menu(), true);
    if (IComp* manager = MenuManager())
        manager->SetEnabled(true);
}

void DialogueMenuState::LogicUpdate()
{
    if (!BackInput())
        return;
    DialogueManager* m = Manager();
    m->SetOverlayAlpha(0.0f);
    // From the sound page this goes to "Settings", then "Pause", then the stored story state,
    // since the pause page's own mBack is empty.
    mMachine->ChangeState(mBack.empty() ? m->mReturnState : mBack);
}

void DialogueMenuState::LogicExit()
{
    DialogueManager::Show(Menu(), false);
    if (IComp* manager = MenuManager())
        manager->SetEnabled(false);
}

void State_DialoguePause::LogicEnter()
{
    DialogueManager* m = Manager();
    GetInstance<Input>()->mbLocked = true;
    GetInstance<Audio>()->PauseGroup(0);
    // The resume button goes back to the paused story state.
    if (m->mResumeButton)
        m->mResumeButton->mStateName = m->mReturnState;
    if (IComp* manager = MenuManager())
        manager->SetEnabled(true);
    DialogueManager::Show(Menu(), true);
}

void State_DialoguePause::LogicExit()
{
    if (IComp* manager = MenuManager())
        manager->SetEnabled(false);
    DialogueManager::Show(Menu(), false);
    GetInstance<Input>()->mbLocked = false;
    GetInstance<Audio>()->ResumeGroup(0);
}

void State_DialogueControls1::LogicExit()
{
    DialogueMenuState::LogicExit();
    GetInstance<Input>()->mbLocked = true;
}

} // namespace KRO
