// The rigid body's inspector panel, kept apart so the simulation never includes the GUI.
#include "Engine/Physics/KRORigidBody.h"

#include <imgui.h>

namespace KRO
{

bool RigidBody::Edit()
{
    bool changed = false;
    // An immovable body (inverse mass 0) shows mass 0, and a mass of 0 or less makes the body immovable.
    float mass = mInvMass != 0.0f ? 1.0f / mInvMass : 0.0f;
    if (ImGui::DragFloat("Mass", &mass, 0.1f, 0.0f, 0.0f, "%.3f"))
    {
        mInvMass = mass > 0.0f ? 1.0f / mass : 0.0f;
        changed = true;
    }
    changed |= ImGui::DragFloat("Drag", &mDrag, 0.1f, 0.0f, 1.0f, "%.3f");
    changed |= ImGui::DragFloat3("Gravity", &mGravity.x, 1.0f);
    changed |= ImGui::DragFloat3("Velocity", &mVelocity.x, 1.0f);
    return changed;
}

} // namespace KRO
