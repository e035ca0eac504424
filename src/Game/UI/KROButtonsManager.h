#pragma once
// ButtonsManager: moves the players' cursors through a menu's buttons with the keyboard and the pads, confirms
// and cancels, repeats moves while a stick is held, and goes back one menu when Escape is released. It reads
// Input directly (never InputEvent) and ignores Input::mbLocked, so pause menus work while the fight is locked.
//
// Inputs (keys count when pressed this frame, pad buttons when newly down on a connected pad):
//   player 1: W S A D move, Space confirms, X cancels, pad 1 (d-pad, left stick, A, B)
//   player 2: arrow keys move, Enter confirms, Delete cancels, pad 2
// A stick counts when pushed strictly beyond the reaction range and more than the stick delay has passed since
// the last move of either cursor (one timer for both players). Directions are tried up, down, left, right; a
// cursor moves at most once per update.
//
// Modes: an object NAMED "LeftLines" in the scene (the character and skin screens) gives two cursors, one per
// player (game mode 0) or both driven by player 1, who picks for himself and then for the computer (game modes
// 1 to 3); otherwise one cursor, player 1's inputs only.
//
// Block "ButtonsManager": "Number of buttons" (int), "Stick Delay", "Stick Reaction Range" (numbers; OnCreate
// puts back 0.2 and 0.5, so stored values only count when a block is applied to a live component), and
// "Button0".."Button<n-1>" (button object NAMES, appended to the list). No "Brain".
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Math/KRVec2.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace KRO
{

class Button;
class GameObject;

class ButtonsManager : public LogicComp
{
    KRO_RTTI(ButtonsManager, LogicComp)
  public:
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    // Navigation on, no cursors, stick timer 0, delay 0.2 s, range 0.5.
    void OnCreate() override;
    // Builds the button list from the names and puts both cursors on the first button (selected without a
    // sound). A name count that differs from "Number of buttons", or a first name that finds no button, leaves
    // the menu without cursors for good; a later name without a button is skipped with a warning.
    void LateInitialize() override;
    // Escape, then the mode's navigation (see above). Nothing without cursors.
    void Update() override;
    bool Edit() override;

    // Two players, each with his own cursor; a player standing on his chosen button (other than "LeftArrow")
    // can only cancel.
    void NavigateTwoPlayers();
    // Player 1 picks with cursor 1, then with cursor 2 for the opponent; "LeftArrow" never locks a pick.
    void NavigateOnePlayerTwoPicks();

    // Where Escape leads from `scene` in `gameMode`; "" when it leads nowhere.
    static const char* BackScene(const std::string& scene, int gameMode);

    Button* mCursor1 = nullptr; // not owned
    Button* mCursor2 = nullptr; // not owned
    std::vector<Button*> mButtons;
    bool mbNavigation = false;
    std::list<GameObject*> mTaggedObjects; // editor panel only
    std::vector<Button*> mSecondButtons;
    std::list<std::string> mButtonNames;
    float mStickTimer = 0.0f;
    float mStickDelay = 0.0f;
    float mStickRange = 0.0f;
    KRVec2 mPad1Stick;
    KRVec2 mPad2Stick;
    int32_t mNumberOfButtons = 0;
    bool mbSecondPickDone = false;

  private:
    struct PlayerInputs
    {
        uint8_t mUp, mDown, mLeft, mRight, mConfirm, mCancel;
        int mPad;
    };
    static const PlayerInputs kPlayer1;
    static const PlayerInputs kPlayer2;

    bool Confirmed(const PlayerInputs& player) const;
    bool Cancelled(const PlayerInputs& player) const;
    // The first direction (Button::Direction) that counts this update, or -1.
    int DirectionOf(const PlayerInputs& player, const KRVec2& stick) const;
    // Moves cursor 1 or 2 towards `direction`; `flags` keeps the buttons' cursor flags in step.
    void Move(int cursor, int direction, bool flags);
    // One player of the two-player mode.
    void NavigatePlayer(int cursor, const PlayerInputs& player, const KRVec2& stick);
};

} // namespace KRO
