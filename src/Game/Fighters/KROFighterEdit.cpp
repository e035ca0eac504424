// The fighter's inspector panel; kept apart so the run-time code never includes the GUI header.
#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Game/Fighters/KROFighter.h"

#include <imgui.h>

namespace KRO
{

// Widgets write straight into the live members, so an edit takes effect the next time the game
// code reads them.
bool Fighter::Edit()
{
    // Equal minimum and maximum mean no limits in ImGui, so this value can be dragged below zero.
    ImGui::DragInt("Force X ", &mSpeedX, 1.0f, 0, 0, "%d");
    ImGui::DragInt("Force Y ", &mSpeedY, 1.0f, 0, 0, "%d");
    ImGui::NewLine();
    ImGui::DragFloat("Kick Translation", &mKickTranslation, 0.1f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Horizontal Translation", &mHorizontalTranslation, 0.1f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Vertical Translation", &mVerticalTranslation, 0.1f, 0.0f, 0.0f, "%.3f");
    // Dragging keeps this and the dash speed between 0.1 and 5.
    ImGui::DragFloat("Distance in air X", &mDistanceInAirX, 0.1f, 0.1f, 5.0f, "%.3f");
    ImGui::DragFloat("Dash Speed", &mDashSpeed, 0.1f, 0.1f, 5.0f, "%.3f");
    ImGui::NewLine();
    // The names are read through these pointers, so the whole block is left out until both
    // machines have their states.
    if (mActionMachine && mActionMachine->mCurrent && mActionMachine->mNext && mActionMachine->mPrevious &&
        mVulnerabilityMachine && mVulnerabilityMachine->mCurrent)
    {
        ImGui::Text("Current state: %s", mActionMachine->mCurrent->mName.c_str());
        ImGui::Text("Next state: %s", mActionMachine->mNext->mName.c_str());
        ImGui::Text("Prev state: %s", mActionMachine->mPrevious->mName.c_str());
        ImGui::Text("Condition: %s", mVulnerabilityMachine->mCurrent->mName.c_str());
    }
    // At a speed of 0.1 an integer moves by one for about ten pixels of dragging.
    ImGui::DragInt("Fall Force x", &mFallForceX, 0.1f, 0, 50, "%d");
    ImGui::DragInt("Fall Force y", &mFallForceY, 0.1f, 0, 50, "%d");
    ImGui::DragFloat("ComboTime for Slow mo", &mComboTimeForSlowMo, 0.1f, 0.1f, 2.0f, "%.3f");
    ImGui::Separator();
    ImGui::Text("Attack Collider");
    ImGui::Separator();
    // Changes the number alone: no health event is sent and no knock-out is checked, as TakeDamage
    // would do.
    ImGui::DragFloat("Health", &mHealth, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::Separator();
    ImGui::Text(mbComboWindow ? "In Combo window" : "Not in Combo window");
    ImGui::Separator();
    ImGui::Text(mFacing == 1 ? "Facing right" : "Facing left");
    ImGui::Separator();
    ImGui::Text(mbGrounded ? "On Ground" : "On Air");
    ImGui::Separator();
    // Shows zeros for a fighter without a rigid body.
    ImGui::Text("%f, %f", mRigidBody ? mRigidBody->mVelocity.x : 0.0f, mRigidBody ? mRigidBody->mVelocity.y : 0.0f);
    ImGui::Separator();
    ImGui::DragFloat("SlowDown Damage: ", &mSlowTime, 10.0f, 0.0f, 1000.0f, "%.3f");
    if (mSkeleton)
        ImGui::DragFloat("Animation Speed", &mSkeleton->mSpeed, 0.1f, 0.0f, 0.0f, "%.3f");
    return false;
}

} // namespace KRO
