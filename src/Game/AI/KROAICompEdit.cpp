// The inspector line of AIComp, apart from the run-time code so that does not depend on the GUI.
#include "Game/AI/KROAIComp.h"

#include <imgui.h>

namespace KRO
{

bool AIComp::Edit()
{
    auto it = mMoves.find(mOpponentMove);
    ImGui::Text("Current Movement:  %s ", it == mMoves.end() ? "" : it->second.c_str());
    return false;
}

} // namespace KRO
