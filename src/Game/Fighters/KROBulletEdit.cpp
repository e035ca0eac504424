// The projectile's inspector panel; kept apart so the run-time code never includes the GUI header.
#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/spine.h"
#include "Game/Fighters/KROBullet.h"

#include <cstring>
#include <imgui.h>

namespace KRO
{

// Widgets write straight into the fields, so an edit takes effect at once.
bool Bullet::Edit()
{
    ImGui::DragFloat("Velocity", &mVelocity, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Lifetime", &mLifetime, 0.1f, 0.0f, 0.0f, "%.3f");
    if (mSkeleton)
        ImGui::DragFloat("Playback Speed", &mSkeleton->mSpeed, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::SliderInt("Duration Delay", &mAddDelay, 0, 10, "%d");
    char buffer[50] = {};
    // Copies at most 49 characters and the zeroed buffer ends the string; a longer name shows cut,
    // and the field changes only when the text is edited.
    std::strncpy(buffer, mSpineDataFile.c_str(), sizeof(buffer) - 1);
    if (ImGui::InputText("Spine Data", buffer, sizeof(buffer)))
        mSpineDataFile = buffer;
    // With no names this is -1 and the slider is not drawn; five names give the range 0 to 4.
    const int last = static_cast<int>(mAnimationNames.size()) - 1;
    if (last >= 0 && ImGui::SliderInt("Skin", &mSkin, 0, last, "%d") && mSkeleton && mSkeleton->mAnimState)
        if (spine::Animation* animation = mSkeleton->FindAnimation(mAnimationNames[static_cast<size_t>(mSkin)].c_str()))
            mSkeleton->mAnimState->setAnimation(0, animation, true);
    return false;
}

} // namespace KRO
