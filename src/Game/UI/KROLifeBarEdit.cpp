// The life bar's inspector panel; kept apart so the run-time code never includes the GUI header.
#include "Game/UI/KROLifeBar.h"

#include <imgui.h>

namespace KRO
{

bool LifeBar::Edit()
{
    ImGui::DragFloat("Duration", &mLerpDuration, 0.01f, 0.1f, 1.0f, "%.3f");
    return false;
}

} // namespace KRO
