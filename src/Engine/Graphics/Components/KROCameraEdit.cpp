// The camera's inspector panel.
#include "Engine/Graphics/Components/KROCamera.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFRC.h"

#include <imgui.h>

namespace KRO
{

bool Camera::Edit()
{
    const bool toggled = ImGui::Checkbox("Clear Viewport", &ClearViewport);
    ImGui::DragFloat4("viewport", &Viewport.x, 0.01f, 0.0f, 0.0f, "%.3f");
    // The engine-wide game-time scale, kept here where the view is tuned.
    ImGui::DragFloat("Slow mulplier", &GetInstance<FRC>()->mTimeScale, 0.1f, 0.1f, 1.0f, "%.3f");
    ImGui::ColorEdit4("Viewport Color", &ViewportColor.x);
    return toggled;
}

} // namespace KRO
