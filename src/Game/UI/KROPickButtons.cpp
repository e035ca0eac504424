/*
 * Selection-screen buttons that turn a confirm into entries of the settings document. Character
 * and skin buttons serve two cursors at once: the under-cursor flags decide the colour in Select
 * and Deselect, while the acting flags tell Action whose choice to store. Action clears an acting
 * flag once it has used it, so the flag has to be raised again before the next confirm counts for
 * that player.
 */
#include "Game/UI/KROPickButtons.h"

#include "Engine/Platform/KROGamepad.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Game/UI/KROMenuCommon.h"
#include <nlohmann/json.hpp>

namespace KRO
{

void CharacterButton::FromJson(const json& j)
{
    Button::FromJson(j);
    Menu::ReadRequiredInt(j, "ButtonCharacter", mCharacter, "CharacterButton");
}

void CharacterButton::ToJson(json& j) const
{
    Button::ToJson(j);
    j["ButtonCharacter"] = mCharacter;
}

bool CharacterButton::ApplyCursorColor()
{
    // The shared case has to be tested first, since a single-cursor test would also match it and
    // paint the button in one player's colour.
    if (mbUnderCursor1 && mbUnderCursor2)
        SetColor(CursorColor::kBoth, CursorColor::kBoth, CursorColor::kBoth);
    else if (mbUnderCursor1)
        SetColor(CursorColor::kPlayer1[0], CursorColor::kPlayer1[1], CursorColor::kPlayer1[2]);
    else if (mbUnderCursor2)
        SetColor(CursorColor::kPlayer2[0], CursorColor::kPlayer2[1], CursorColor::kPlayer2[2]);
    else
        return false;
    return true;
}

void CharacterButton::Select(bool playSound)
{
    Button::Select(playSound);
    // With neither cursor flag set the selection is taken back: the base deselect runs and the
    // saved colour returns, so a plain select leaves no highlight.
    if (!ApplyCursorColor())
    {
        Button::Deselect();
        SetColor(mSavedColor[0], mSavedColor[1], mSavedColor[2]);
    }
}

void CharacterButton::Deselect()
{
    // When one cursor leaves while the other stays, the button takes the remaining cursor's colour
    // and the base deselect is not run. This needs the leaving cursor's flag to be cleared before
    // the call.
    if (!ApplyCursorColor())
    {
        Button::Deselect();
        SetColor(mSavedColor[0], mSavedColor[1], mSavedColor[2]);
    }
}

void CharacterButton::Action()
{
    Button::Action();
    if (mbP1Acting)
    {
        Menu::Settings()["Player1"] = mCharacter;
        Menu::SaveSettings();
        mbChosenByP1 = true;
        mbP1Acting = false;
    }
    // Tested on its own rather than as an alternative, so one confirm can store the character for
    // both players.
    if (mbP2Acting)
    {
        Menu::Settings()["Player2"] = mCharacter;
        Menu::SaveSettings();
        mbChosenByP2 = true;
        mbP2Acting = false;
    }
}

void SkinButton::FromJson(const json& j)
{
    Button::FromJson(j);
    Menu::ReadRequiredInt(j, "SkinColor1", mSkin1, "SkinButton");
    Menu::ReadRequiredInt(j, "SkinColor2", mSkin2, "SkinButton");
}

void SkinButton::ToJson(json& j) const
{
    Button::ToJson(j);
    j["SkinColor1"] = mSkin1;
    j["SkinColor2"] = mSkin2;
}

void SkinButton::Select(bool playSound)
{
    Button::Select(playSound);
    if (mbUnderCursor1 && mbUnderCursor2)
        SetColor(CursorColor::kBoth, CursorColor::kBoth, CursorColor::kBoth);
    else if (mbUnderCursor1)
        SetColor(CursorColor::kPlayer1[0], CursorColor::kPlayer1[1], CursorColor::kPlayer1[2]);
    else if (mbUnderCursor2)
        SetColor(CursorColor::kPlayer2[0], CursorColor::kPlayer2[1], CursorColor::kPlayer2[2]);
    // Neither: the highlight of the base select stays.
}

void SkinButton::Deselect()
{
    if (mbUnderCursor1 && mbUnderCursor2)
        return; // both cursors: the colour is left as it is
    // Reached with at most one cursor left on the button, whose colour then replaces the
    // highlight.
    if (mbUnderCursor1)
        SetColor(CursorColor::kPlayer1[0], CursorColor::kPlayer1[1], CursorColor::kPlayer1[2]);
    else if (mbUnderCursor2)
        SetColor(CursorColor::kPlayer2[0], CursorColor::kPlayer2[1], CursorColor::kPlayer2[2]);
    else
    {
        Button::Deselect();
        SetColor(mSavedColor[0], mSavedColor[1], mSavedColor[2]);
    }
}

namespace
{
int32_t Toggled(int32_t skin)
{
    return skin == 0 ? 1 : skin == 1 ? 0 : skin;
}
} // namespace

void SkinButton::Action()
{
    Button::Action();
    if (mbP1Acting)
    {
        // The toggle works on the button's own value, not on the settings entry. A button loaded
        // with "SkinColor1" 0 stores 1 at the first confirm and 0 at the second, whatever
        // "Player1Skin" held before. Player 2's value is kept apart, so the two skins change
        // independently.
        mSkin1 = Toggled(mSkin1);
        Menu::Settings()["Player1Skin"] = mSkin1;
        Menu::SaveSettings();
        mbChosenByP1 = true;
        mbP1Acting = false;
    }
    if (mbP2Acting)
    {
        mSkin2 = Toggled(mSkin2);
        Menu::Settings()["Player2Skin"] = mSkin2;
        Menu::SaveSettings();
        mbChosenByP2 = true;
        mbP2Acting = false;
    }
}

void AIDifficulty::FromJson(const json& j)
{
    Button::FromJson(j);
    Menu::ReadOptionalInt(j, "Difficulty", mDifficulty);
}

void AIDifficulty::ToJson(json& j) const
{
    Button::ToJson(j);
    j["Difficulty"] = mDifficulty;
}

void AIDifficulty::Action()
{
    Button::Action();
    if (Menu::KeyPressed(kVkSpace) || Menu::PadPressed(0, XINPUT_GAMEPAD_A))
        Menu::Settings()["AI"] = mDifficulty;
}

} // namespace KRO
