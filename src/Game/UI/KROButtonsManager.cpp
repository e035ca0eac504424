/*
 * Steers the menu cursors of two players over a graph of Buttons. LateInitialize turns the
 * configured names into Buttons and puts both cursors on the first one; without that, Update does
 * nothing. Each active Update reads the sticks, handles Escape, then picks one of three schemes:
 * one cursor, two players with a cursor each, or player 1 making both picks in turn. All three
 * share Confirmed, DirectionOf and Move, and they communicate with the buttons through flags
 * stored on the Button objects.
 */
#include "Game/UI/KROButtonsManager.h"

#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Game/UI/KROButton.h"
#include "Game/UI/KROMenuCommon.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace KRO
{

const ButtonsManager::PlayerInputs ButtonsManager::kPlayer1 = {'W', 'S', 'A', 'D', kVkSpace, 'X', 0};
const ButtonsManager::PlayerInputs ButtonsManager::kPlayer2 = {kVkUp,     kVkDown,   kVkLeft, kVkRight,
                                                               kVkReturn, kVkDelete, 1};

void ButtonsManager::FromJson(const json& j)
{
    Menu::ReadOptionalInt(j, "Number of buttons", mNumberOfButtons);
    if (auto it = j.find("Stick Delay"); it != j.end() && !it->is_null())
        mStickDelay = CheckedNumber<float>(*it);
    if (auto it = j.find("Stick Reaction Range"); it != j.end() && !it->is_null())
        mStickRange = CheckedNumber<float>(*it);
    // A missing or null entry is skipped without a placeholder. With a number of 3 and no
    // "Button1", two names are stored, and LateInitialize then refuses the list because 3 differs
    // from 2.
    for (int32_t i = 0; i < mNumberOfButtons; ++i)
        if (auto it = j.find("Button" + std::to_string(i)); it != j.end() && !it->is_null())
            mButtonNames.push_back(it->get<std::string>());
}

void ButtonsManager::ToJson(json& j) const
{
    j["Number of buttons"] = mNumberOfButtons;
    j["Stick Delay"] = mStickDelay;
    j["Stick Reaction Range"] = mStickRange;
    int i = 0;
    for (const std::string& name : mButtonNames)
        j["Button" + std::to_string(i++)] = name;
}

void ButtonsManager::OnCreate()
{
    mbNavigation = true;
    mCursor1 = mCursor2 = nullptr;
    mStickTimer = 0.0f;
    // These defaults overwrite the current values, so a delay or range read by FromJson lasts only
    // if FromJson runs after this.
    mStickDelay = 0.2f;
    mStickRange = 0.5f;
}

void ButtonsManager::LateInitialize()
{
    mButtons.clear();
    mSecondButtons.clear();
    mCursor1 = mCursor2 = nullptr;
    const std::vector<GameObject*> tagged = GetInstance<Scene>()->FindAllByTag("Button");
    mTaggedObjects.assign(tagged.begin(), tagged.end());
    if (mNumberOfButtons != static_cast<int32_t>(mButtonNames.size()))
        return;
    for (const std::string& name : mButtonNames)
    {
        GameObject* object = Menu::FindNamed(name);
        Button* button = object ? object->GetComp<Button>(true) : nullptr;
        if (!button)
        {
            std::fprintf(stderr, "ButtonsManager \"%s\": \"%s\" names no button; %s\n",
                         mOwner ? mOwner->mName.c_str() : "", name.c_str(),
                         mButtons.empty() ? "the menu stays without cursors" : "it is left out");
            // The first name is where both cursors start, so its failure ends the setup with null
            // cursors; a later failure costs only that entry.
            if (mButtons.empty())
                return;
            continue;
        }
        mButtons.push_back(button);
        mSecondButtons = mButtons;
        if (mButtons.size() == 1)
        {
            mCursor1 = mCursor2 = button;
            // Both cursors share the starting button, and it is selected without the move sound
            // because nobody has moved yet.
            button->mbUnderCursor1 = button->mbUnderCursor2 = true;
            button->Select(false);
        }
        else
        {
            button->mbUnderCursor1 = button->mbUnderCursor2 = false;
            button->Deselect();
        }
    }
}

// Returns an empty string, not null, when there is nowhere to go back to; Update tests the first
// character. From "MenuMapS", mode 2 leads to "MenuCharacterSingle", mode 0 to
// "MenuCharacterMulti" and mode 4 nowhere.
const char* ButtonsManager::BackScene(const std::string& scene, int gameMode)
{
    if (scene == "MenuMapS")
    {
        if (gameMode >= 1 && gameMode <= 3)
            return "MenuCharacterSingle";
        return gameMode == 0 ? "MenuCharacterMulti" : "";
    }
    static const char* const kBack[][2] = {
        {"MenuCharacterSingle", "GameModeMenu"},
        {"MenuCharacterMulti", "GameModeMenu"},
        {"GameModeMenu", "MainMenu"},
        {"ControllerMenu", "MainMenu"},
        {"ControlsMenu", "ControllerMenu"},
        {"SettignsMenu", "MainMenu"},
        {"Language", "SettignsMenu"},
        {"SoundMenu", "SettignsMenu"},
        {"ScreenResolution", "SettignsMenu"},
    };
    for (const auto& entry : kBack)
        if (scene == entry[0])
            return entry[1];
    return "";
}

bool ButtonsManager::Confirmed(const PlayerInputs& player) const
{
    return Menu::KeyPressed(player.mConfirm) || Menu::PadPressed(player.mPad, XINPUT_GAMEPAD_A);
}

bool ButtonsManager::Cancelled(const PlayerInputs& player) const
{
    return Menu::KeyPressed(player.mCancel) || Menu::PadPressed(player.mPad, XINPUT_GAMEPAD_B);
}

int ButtonsManager::DirectionOf(const PlayerInputs& player, const KRVec2& stick) const
{
    // The wait applies to the stick only; keys and the directional pad act at once. With a delay
    // of 0.2 and frames of 0.03 s, a held stick moves again on the seventh frame, at 0.21.
    // Vertical is tested first, so a stick at (0.9, 0.6) with range 0.5 gives kTop.
    const bool stickReady = mStickTimer > mStickDelay;
    if (Menu::KeyPressed(player.mUp) || Menu::PadPressed(player.mPad, XINPUT_GAMEPAD_DPAD_UP) ||
        (stickReady && stick.y > mStickRange))
        return Button::kTop;
    if (Menu::KeyPressed(player.mDown) || Menu::PadPressed(player.mPad, XINPUT_GAMEPAD_DPAD_DOWN) ||
        (stickReady && stick.y < -mStickRange))
        return Button::kBottom;
    if (Menu::KeyPressed(player.mLeft) || Menu::PadPressed(player.mPad, XINPUT_GAMEPAD_DPAD_LEFT) ||
        (stickReady && stick.x < -mStickRange))
        return Button::kLeft;
    if (Menu::KeyPressed(player.mRight) || Menu::PadPressed(player.mPad, XINPUT_GAMEPAD_DPAD_RIGHT) ||
        (stickReady && stick.x > mStickRange))
        return Button::kRight;
    return -1;
}

void ButtonsManager::Move(int cursor, int direction, bool flags)
{
    // A reference to the member pointer, so assigning to it below moves the real cursor.
    Button*& at = cursor == 1 ? mCursor1 : mCursor2;
    if (!at)
        return;
    // One timer serves both cursors, so a move by either restarts the stick wait.
    mStickTimer = 0.0f;
    if (flags)
        (cursor == 1 ? at->mbUnderCursor1 : at->mbUnderCursor2) = false;
    at->Deselect();
    // Without a neighbour the cursor stays, and the same button is deselected and selected again,
    // move sound included.
    if (Button* next = at->mNeighbours[direction])
        at = next;
    if (flags)
        (cursor == 1 ? at->mbUnderCursor1 : at->mbUnderCursor2) = true;
    at->Select(true);
}

void ButtonsManager::Update()
{
    if (!mEnabled || !mCursor1 || !mCursor2)
        return;
    mPad1Stick = Menu::PadStick(0);
    mPad2Stick = Menu::PadStick(1);
    mStickTimer += static_cast<float>(GetInstance<FRC>()->mDt);

    if (Menu::KeyReleased(kVkEscape))
    {
        const char* back = BackScene(Menu::CurrentSceneName(), Menu::GameMode());
        if (*back)
            GetInstance<Scene>()->ChangeScene(back);
    }

    // The presence of this object, not the scene's name, marks a screen with two cursors.
    if (Menu::FindNamed("LeftLines"))
    {
        const int mode = Menu::GameMode();
        if (mode >= 1 && mode <= 3)
            NavigateOnePlayerTwoPicks();
        else
            NavigateTwoPlayers();
        return;
    }

    // Confirm comes before the mbNavigation test, so a menu with navigation off can still run its
    // current button.
    if (Confirmed(kPlayer1))
        mCursor1->Action();
    if (!mbNavigation || !mCursor1)
        return;
    const int direction = DirectionOf(kPlayer1, mPad1Stick);
    if (direction >= 0)
        Move(1, direction, false);
}

void ButtonsManager::NavigatePlayer(int cursor, const PlayerInputs& player, const KRVec2& stick)
{
    Button* at = cursor == 1 ? mCursor1 : mCursor2;
    if (!at)
        return;
    // A reference into the button, so cancelling clears the button's own flag. This class clears
    // the chosen flags but does not set them.
    bool& chosen = cursor == 1 ? at->mbChosenByP1 : at->mbChosenByP2;
    // A chosen button locks its cursor until cancel. "LeftArrow" is exempt, so a cursor on it can
    // still move and confirm.
    if (chosen && at->mOwner && at->mOwner->mName != "LeftArrow")
    {
        if (Cancelled(player))
            chosen = false;
        return;
    }
    if (Confirmed(player))
    {
        (cursor == 1 ? at->mbP1Acting : at->mbP2Acting) = true;
        at->Action();
        return;
    }
    const int direction = DirectionOf(player, stick);
    if (direction >= 0)
        Move(cursor, direction, true);
}

void ButtonsManager::NavigateTwoPlayers()
{
    NavigatePlayer(1, kPlayer1, mPad1Stick);
    NavigatePlayer(2, kPlayer2, mPad2Stick);
}

// Player 1's inputs drive three phases. Until the first pick is chosen they move cursor 1; then
// they move cursor 2; once mbSecondPickDone is set and the second button is chosen, only cancel is
// heard. Cancel goes back one phase at a time: from the third it reopens the second pick, and from
// there it reopens the first.
void ButtonsManager::NavigateOnePlayerTwoPicks()
{
    Button* own = mCursor1;
    Button* other = mCursor2;
    const bool ownOnArrow = own->mOwner && own->mOwner->mName == "LeftArrow";
    if (!own->mbChosenByP1 || ownOnArrow)
    {
        if (Confirmed(kPlayer1))
        {
            own->mbP1Acting = true;
            // Drops a leftover second choice, so the second pick starts open.
            other->mbChosenByP2 = false;
            own->Action();
        }
        else
        {
            const int direction = DirectionOf(kPlayer1, mPad1Stick);
            if (direction >= 0)
                Move(1, direction, true);
        }
        return;
    }
    if (Cancelled(kPlayer1) && !mbSecondPickDone)
    {
        own->mbChosenByP1 = false;
        other->mbChosenByP2 = false;
        return;
    }
    if (other->mbChosenByP2 && mbSecondPickDone)
    {
        if (Cancelled(kPlayer1))
        {
            other->mbChosenByP2 = false;
            other->mbP2Acting = false;
            mbSecondPickDone = false;
        }
        return;
    }
    if (mbSecondPickDone)
        return;
    if (Confirmed(kPlayer1))
    {
        other->mbP2Acting = true;
        // Confirming on "LeftArrow" runs its action but does not count as the pick, so cursor 2
        // stays free.
        if (!(other->mOwner && other->mOwner->mName == "LeftArrow"))
            mbSecondPickDone = true;
        other->Action();
        return;
    }
    const int direction = DirectionOf(kPlayer1, mPad1Stick);
    if (direction >= 0)
        Move(2, direction, true);
}

} // namespace KRO
