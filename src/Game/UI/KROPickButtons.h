#pragma once
// The buttons of the selection screens: CharacterButton (a fighter for player 1 or player 2), SkinButton (each
// player's skin toggles) and AIDifficulty (the computer opponent's difficulty). The character and skin buttons
// store a choice only for the player whose acting flag the navigation set, and colour themselves by the two
// cursor flags: cyan for cursor 1, pink for cursor 2, grey for both.
//
// Blocks, after the Button keys: CharacterButton "ButtonCharacter" (0 Yokai, 1 Moth, 2 Cat, 3 Mafia);
// SkinButton "SkinColor1", "SkinColor2" (0 "NEUTRAL", 1 "CORRUPTED"); AIDifficulty "Difficulty" (0 Easy,
// 1 Intermediate, 2 Hard; 0 when absent).
#include "Game/UI/KROButton.h"

namespace KRO
{

class CharacterButton : public Button
{
    KRO_RTTI(CharacterButton, Button)
  public:
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    bool Edit() override;
    void Select(bool playSound) override;
    void Deselect() override;
    // Player 1 acting: "Player1" := the character, saved, chosen by player 1; then the same for player 2.
    void Action() override;

    int32_t mCharacter = 0;

  private:
    // The cursor colour; true when a cursor flag is set (false: nothing was coloured).
    bool ApplyCursorColor();
};

class SkinButton : public Button
{
    KRO_RTTI(SkinButton, Button)
  public:
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    void Select(bool playSound) override;
    void Deselect() override;
    // For each acting player: the skin toggles (0 <-> 1, other values stay), is stored and saved, and the
    // button is marked chosen by that player.
    void Action() override;

    int32_t mSkin1 = 0;
    int32_t mSkin2 = 0;
};

class AIDifficulty : public Button
{
    KRO_RTTI(AIDifficulty, Button)
  public:
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    bool Edit() override;
    // Only with Space pressed this frame or pad 1's A newly down: "AI" := the difficulty, not saved. A mouse
    // click therefore plays the sound alone.
    void Action() override;

    int32_t mDifficulty = 0;
};

// The cursor colours of the selection screens (red, green, blue on 0..1).
namespace CursorColor
{
constexpr float kPlayer1[3] = {0.0f, 1.0f, 1.0f};
constexpr float kPlayer2[3] = {0.95f, 0.0f, 0.63f};
constexpr float kBoth = 157.0f / 255.0f;
} // namespace CursorColor

} // namespace KRO
