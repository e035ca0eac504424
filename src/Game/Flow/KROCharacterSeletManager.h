#pragma once
// CharacterSeletManager: the two-player character screen ("MenuCharacterMulti"). Each player moves a cursor over
// the four character buttons and picks; the buttons store the choices. This component resets the skins and
// the fight state when the screen starts, keeps the previews' skins and the portrait frames in step with the
// cursors and the skin choices, and once both players have picked shows the continue prompt, whose
// confirmation leads to the stage screen "MenuMapS".
//
// States, in order: "SetupChSelt" (initial), "FadingChSelt", "LeftChSelt", "RightChSelt", "ExitChSelt"; only
// the first and the third do anything, and the other three are never asked for.
#include "Engine/Logic/KROLogicComp.h"
#include "Game/Flow/KROSelectionScreen.h"

namespace KRO
{

class CharacterSeletManager : public LogicComp
{
    KRO_RTTI(CharacterSeletManager, LogicComp)
  public:
    CharacterSeletManager() = default;
    ~CharacterSeletManager() override = default;

    // Forgets the references; "GameState", "Player1Skin" and "Player2Skin" := 0, saved at once; adds the five
    // states (once) and enters "SetupChSelt".
    void LateInitialize() override;

    SelectionScreen mScreen;

  private:
    bool mbStatesBuilt = false;
};

} // namespace KRO
