// The editor panel of SimpleAnimatedObj, apart from its run-time code so that only this file sees the GUI.
#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/AnimationState.h"
#include "Engine/Animation/spine/Skeleton.h"
#include "Game/UI/KROSimpleAnimatedObj.h"

#include <cstring>
#include <imgui.h>

namespace KRO
{

namespace
{
// Copies `text` into a fixed buffer for a 50-character text field, and back when it was edited.
bool EditText(const char* label, std::string& text)
{
    // At most 50 characters are copied, and strncpy writes no terminator when the text is longer,
    // so the last byte is set by hand.
    char buffer[51];
    std::strncpy(buffer, text.c_str(), sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    if (!ImGui::InputText(label, buffer, sizeof buffer))
        return false;
    text = buffer;
    return true;
}
} // namespace

bool SimpleAnimatedObj::Edit()
{
    bool changed = false;
    changed |= ImGui::DragFloat("Velocity", &mVelocity, 1.0f, 0.0f, 0.0f, "%.3f");
    if (mAnimComp)
        changed |= ImGui::DragFloat("Playback Speed", &mAnimComp->mSpeed, 0.01f, 0.0f, 0.0f, "%.3f");
    changed |= ImGui::SliderInt("Duration Delay", &mAddDelay, 0, 10, "%d");
    changed |= ImGui::Checkbox("Loop same animation", &mbLoop);
    changed |= ImGui::Checkbox("Use Default Duration", &mbUseDefaultDuration);
    changed |= EditText("Spine Data", mSpineDataFile);
    // The field works on a copy because the list may still be empty; an edit then becomes its
    // first entry, otherwise it replaces the front one.
    std::string first = mAnimationNames.empty() ? std::string() : mAnimationNames.front();
    if (EditText("Animation Name", first))
    {
        if (mAnimationNames.empty())
            mAnimationNames.push_back(first);
        else
            mAnimationNames.front() = first;
        changed = true;
    }
    // An empty list gives the range 0 to 0; subtracting 1 from its unsigned size would wrap.
    const int lastSkin = mSkinNames.empty() ? 0 : static_cast<int>(mSkinNames.size()) - 1;
    if (ImGui::SliderInt("Skin", &mSkinIndex, 0, lastSkin, "%d") && !mSkinNames.empty() && mAnimComp)
    {
        // ImGui lets a value typed into a slider leave its range, so the index is clamped before
        // it is used: with three skins, a typed 7 becomes 2.
        if (mSkinIndex < 0 || mSkinIndex > lastSkin)
            mSkinIndex = mSkinIndex < 0 ? 0 : lastSkin;
        mAnimComp->SetSkin(mSkinNames[static_cast<size_t>(mSkinIndex)].c_str());
        // SetSkin leaves the pose alone, so the setup pose is what makes the slots take the new
        // skin's attachments. It also resets the bones, hence the restart of "Idle" below when the
        // skeleton has it.
        if (mAnimComp->mSkeleton)
            mAnimComp->mSkeleton->setToSetupPose();
        if (mAnimComp->mAnimState)
            if (spine::Animation* idle = mAnimComp->FindAnimation("Idle"))
                mAnimComp->mAnimState->setAnimation(0, idle, true);
        changed = true;
    }
    changed |= ImGui::Checkbox("Rotate Animations", &mbRotate);
    return changed;
}

} // namespace KRO
