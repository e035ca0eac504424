#pragma once
// The buttons that work on the menu panels and the match around them: StateButton (moves the match's or the
// dialogue's menu machine to a named state), WarningButton and CloseButton (open and close the warning box)
// and ToggleAIButton (switches the computer opponent on and off in training).
//
// Blocks: StateButton, after the Button keys, "StateName" (string; empty when absent). ToggleAIButton "HasAI"
// (boolean; false when absent) and the four Button keys when a block holds them (older blocks without them
// still load, and then the cursor has no way off the button). WarningButton and CloseButton: Button keys only.
#include "Game/UI/KROButton.h"

#include <string>

namespace KRO
{

class GameObject;
class LogicComp;

class StateButton : public Button
{
    KRO_RTTI(StateButton, Button)
  public:
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    bool Edit() override;
    // The component of exact type "InGameStatesManager", else "DialogueManager", on the match object (TAGGED
    // "InGameStateManager" in the space "Main") becomes the target; its first machine is asked for the
    // state. Without a match object nothing but the sound.
    void Action() override;

    std::string mStateName;
    LogicComp* mTarget = nullptr; // not owned

    char mEditBuffer[64] = {};
};

// The warning box and the menu it covers: the box NAMED "Warning", the menu TAGGED "Pause", else TAGGED
// "ButtonManager".
class WarningButton : public Button
{
    KRO_RTTI(WarningButton, Button)
  public:
    // Button's OnCreate; the box found by NAME or made from "Warning.arch" in the button's space, named
    // "Warning", placed at (0, 0, 18) and hidden; then the menu it covers.
    void OnCreate() override;
    // Shows the box and hides the menu.
    void Action() override;

    GameObject* mWarning = nullptr; // not owned
    class TransformComp* mWarningTransform = nullptr;
    GameObject* mTarget = nullptr; // not owned
};

class CloseButton : public Button
{
    KRO_RTTI(CloseButton, Button)
  public:
    // Button's OnCreate; then the box and the menu, when not yet set.
    void OnCreate() override;
    // The first confirm after creation or the last close only arms the button (the confirm that opened the
    // box reaches it in the same frame); the next hides the box and gives the menu back.
    void Action() override;

    bool mbArmed = false;
    GameObject* mTarget = nullptr;  // not owned
    GameObject* mWarning = nullptr; // not owned
};

class ToggleAIButton : public Button
{
    KRO_RTTI(ToggleAIButton, Button)
  public:
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    bool Edit() override;
    // Flips has-AI; the opponent TAGGED "Player2" (any component deriving from "AIComp") goes inactive when
    // has-AI is off; the match flow is sent to "GameLoop" with its saved freeze flag set to match.
    void Action() override;

    bool mbHasAI = false;
};

} // namespace KRO
