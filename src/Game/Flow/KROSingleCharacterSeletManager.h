#pragma once
// SingleCharacterSeletManager: the one-player character screen ("MenuCharacterSingle") of the modes against
// the computer and training. The player picks the left fighter, then the opponent on the right, with the
// same buttons and previews as the two-player screen. On top of that the screen shows which side is being
// chosen with two spinning markers ("SelectingL", "SelectingR"), the locked-in marks of the picks ("YokaiL"
// .. "MafiaR"), the control hints for keyboard or pad, and, against the computer ("GameMode" 1), the
// difficulty panel made from "AISelection.arch", which must be confirmed (Space, or A on pad 1) before the
// continue prompt leads to "MenuMapS".
//
// The marker spins at 1.8 radians per second at any frame rate (see Screen::RateStep).
//
// States: "SetupChSelt" (initial) and "LeftChSelt".
#include "Engine/Logic/KROLogicComp.h"
#include "Game/Flow/KROSelectionScreen.h"

#include <array>

namespace KRO
{

class GameObject;
class LangText;
class TransformComp;

class SingleCharacterSeletManager : public LogicComp
{
    KRO_RTTI(SingleCharacterSeletManager, LogicComp)
  public:
    static constexpr const char* kPanelArchetype = "AISelection";
    static constexpr const char* kLeftMarks[4] = {"YokaiL", "MothL", "CatL", "MafiaL"};
    static constexpr const char* kRightMarks[4] = {"YokaiR", "MothR", "CatR", "MafiaR"};

    SingleCharacterSeletManager() = default;
    ~SingleCharacterSeletManager() override = default;

    // Places the difficulty panel in this object's space, hidden, and clears its confirmation.
    void OnCreate() override;
    // Forgets the scene references, hides the panel, clears its confirmation, sets "GameState",
    // "Player1Skin" and "Player2Skin" to 0 and saves; adds the two states (once) and enters "SetupChSelt".
    void LateInitialize() override;

    SelectionScreen mScreen;
    GameObject* mPanel = nullptr; // the difficulty panel's root
    bool mbPanelConfirmed = false;
    std::array<GameObject*, 4> mLeftMarks{};
    std::array<GameObject*, 4> mRightMarks{};
    GameObject* mMarkerL = nullptr;
    GameObject* mMarkerR = nullptr;
    TransformComp* mMarkerLTransform = nullptr;
    TransformComp* mMarkerRTransform = nullptr;
    LangText* mPadHints[2] = {};      // "PressAS", "PressB"
    LangText* mKeyboardHints[2] = {}; // "PressSpaceS", "PressX"

    // Finds every reference of the screen by name.
    void FindSceneObjects();

  private:
    bool mbStatesBuilt = false;
};

} // namespace KRO
