// The inspector panel of InputComp, apart from the run-time code so that does not depend on the GUI.
#include "Game/Fighters/KROInputComp.h"

#include <imgui.h>

namespace KRO
{

bool InputComp::Edit()
{
    if (IsLinked())
    {
        ImGui::Text("Time since A: %f", static_cast<double>(*mLeftClock));
        ImGui::Text("Time since D: %f", static_cast<double>(*mRightClock));
    }
    return false;
}

} // namespace KRO
