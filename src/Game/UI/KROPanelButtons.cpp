/*
 * Buttons that act on objects found in the live scene: the match, the opponent, the warning box
 * and the menu it covers are looked up by tag, name or component type. A confirm runs the Button
 * action first and then the button's own effect, and a failed lookup skips just the steps that
 * depend on it. The warning and close buttons resolve their pointers in OnCreate and work on the
 * same box and menu, so one undoes what the other did. The AI toggle reaches the match code
 * through the two function slots defined here.
 */
#include "Game/UI/KROPanelButtons.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/UI/KROMatchSwitches.h"
#include "Game/UI/KROMenuCommon.h"

#include <nlohmann/json.hpp>

namespace KRO
{

namespace MatchSwitches
{
// Both slots start empty, and calling an empty std::function throws, so ToggleAIButton tests each
// one before the call.
std::function<void(IComp*, bool)> gSetAIInactive;
std::function<void(IComp*, bool)> gSetSavedAIFreeze;
} // namespace MatchSwitches

void StateButton::FromJson(const json& j)
{
    Button::FromJson(j);
    Menu::ReadOptionalString(j, "StateName", mStateName);
}

void StateButton::ToJson(json& j) const
{
    Button::ToJson(j);
    j["StateName"] = mStateName;
}

void StateButton::Action()
{
    Button::Action();
    GameObject* match = FindGameStateManagerObject();
    if (!match)
        return;
    IComp* comp = match->GetComp("InGameStatesManager");
    if (!comp)
        comp = match->GetComp("DialogueManager");
    // The cast gives null for a missing component as well as for one that is no LogicComp, so the
    // test below covers both cases.
    mTarget = dynamic_cast<LogicComp*>(comp);
    if (mTarget && !mTarget->mMachines.empty())
        mTarget->mMachines[0].ChangeState(mStateName);
}

namespace
{
// The menu a warning box covers: a pause panel, else the menu's own navigation object.
GameObject* CoveredMenu()
{
    if (GameObject* pause = Menu::FindTagged("Pause"))
        return pause;
    return Menu::FindTagged("ButtonManager");
}
} // namespace

void WarningButton::OnCreate()
{
    Button::OnCreate();
    if (!mWarning)
    {
        mWarning = Menu::FindNamed("Warning");
        if (!mWarning)
        {
            // An owner outside any space takes the place of the space itself.
            GameObject* space = mOwner->mSpace ? static_cast<GameObject*>(mOwner->mSpace) : mOwner;
            mWarning = InstantiateArchetype("Warning", space, true);
            if (!mWarning)
                Report("WarningButton", "no \"Warning.arch\"; the button opens nothing");
        }
        if (mWarning)
        {
            // Both OnCreate methods look the box up by this name, so it must match their search
            // text.
            mWarning->mName = "Warning";
            mWarningTransform = mWarning->GetComp<TransformComp>();
            if (mWarningTransform)
            {
                mWarningTransform->mLocal.position = KRVec3(0.0f, 0.0f, 18.0f);
                mWarningTransform->UpdateWorld();
            }
            // Only a box made here is hidden; one found by name keeps the enabled state it had.
            mWarning->SetEnabled(false);
        }
    }
    if (!mTarget)
        mTarget = CoveredMenu();
}

void WarningButton::Action()
{
    Button::Action();
    if (mWarning)
        mWarning->SetEnabled(true);
    if (mTarget)
        mTarget->SetEnabled(false);
}

void CloseButton::OnCreate()
{
    Button::OnCreate();
    if (!mWarning)
        mWarning = Menu::FindNamed("Warning");
    if (!mTarget)
        mTarget = CoveredMenu();
}

void CloseButton::Action()
{
    Button::Action();
    if (!mbArmed)
    {
        mbArmed = true;
        return;
    }
    if (mWarning)
    {
        // The flag is cleared only when there is a box to hide. Without one the button stays
        // armed, and later confirms go straight to enabling the menu.
        mbArmed = false;
        mWarning->SetEnabled(false);
    }
    if (mTarget)
        mTarget->SetEnabled(true);
}

void ToggleAIButton::FromJson(const json& j)
{
    // The Button keys are optional here, so a cursor that lands on the button can leave it again.
    Button::FromJson(j);
    Menu::ReadOptionalBool(j, "HasAI", mbHasAI);
}

void ToggleAIButton::ToJson(json& j) const
{
    j["HasAI"] = mbHasAI;
    // A button without a single named neighbour writes "HasAI" alone; one non-empty name is enough
    // to write the Button keys as well.
    bool anyNeighbour = false;
    for (const std::string& name : mNeighbourNames)
        anyNeighbour = anyNeighbour || !name.empty();
    if (anyNeighbour)
        Button::ToJson(j);
}

void ToggleAIButton::Action()
{
    Button::Action();
    GameObject* opponent = Menu::FindTagged("Player2");
    // The flag flips before the match is looked up, so it changes even when the scene has none.
    // Going from false to true, both slots receive false: not inactive, not frozen.
    mbHasAI = !mbHasAI;
    if (opponent)
        if (IComp* ai = opponent->GetComp("AIComp", true); ai && MatchSwitches::gSetAIInactive)
            MatchSwitches::gSetAIInactive(ai, !mbHasAI);
    if (GameObject* match = FindGameStateManagerObject())
    {
        auto* flow = dynamic_cast<LogicComp*>(match->GetComp("InGameStatesManager"));
        if (flow)
        {
            if (!flow->mMachines.empty())
                flow->mMachines[0].ChangeState("GameLoop");
            if (MatchSwitches::gSetSavedAIFreeze)
                MatchSwitches::gSetSavedAIFreeze(flow, !mbHasAI);
        }
    }
}

} // namespace KRO
