// The skeleton's inspector panel, kept apart so the animation code never includes the GUI.
#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/KROSpineData.h"
#include "Engine/Animation/spine/Animation.h"
#include "Engine/Animation/spine/AnimationState.h"
#include "Engine/Animation/spine/BoneData.h"
#include "Engine/Animation/spine/SkeletonData.h"
#include "Engine/Animation/spine/Skin.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFilePath.h"
#include "Engine/Resources/KROResourceManager.h"

#include <imgui.h>
#include <string>
#include <vector>

namespace KRO
{

// The lists read the resource, not the built skeleton, so they show even when the component has
// none.
bool SkeletonAnimComp::Edit()
{
    if (SpineData* data = LoadedData(mSpineData))
    {
        spine::SkeletonData* skeleton = data->mSkeletonData.get();
        // The count is part of the label, from which the GUI derives the header's identity, so a
        // skeleton with another number of bones gets its own open or closed state.
        const std::string nodes = "Nodes: " + std::to_string(skeleton->getBones().size());
        if (ImGui::CollapsingHeader(nodes.c_str()))
            for (const spine::BoneData* bone : skeleton->getBones())
                ImGui::TextUnformatted(bone->getName().c_str());

        // Going through FindAnimation guards mAnimState: it returns null while no skeleton is
        // built, and then nothing is played.
        const std::string animations = "Animations: " + std::to_string(skeleton->getAnimations().size());
        if (ImGui::CollapsingHeader(animations.c_str()))
            for (const spine::Animation* animation : skeleton->getAnimations())
                if (ImGui::Selectable(animation->getName().c_str()))
                    if (spine::Animation* found = FindAnimation(animation->getName().c_str()))
                        mAnimState->setAnimation(0, found, true);

        const std::string skins = "Skins: " + std::to_string(skeleton->getSkins().size());
        if (ImGui::CollapsingHeader(skins.c_str()))
            for (const spine::Skin* skin : skeleton->getSkins())
                ImGui::TextUnformatted(skin->getName().c_str());
    }

    if (ImGui::TreeNode("Select Spine Data"))
    {
        std::vector<std::string> entries;
        ListFolder("data/Atlas/", entries, nullptr);
        for (const std::string& entry : entries)
        {
            // The match is case-sensitive and may sit anywhere in the entry; other files of the
            // folder are passed over.
            if (entry.find("spinedata") == std::string::npos)
                continue;
            FilePath file;
            file.SetPath(entry.c_str());
            const std::string name = file.mName + file.mExtension;
            if (ImGui::Selectable(name.c_str()))
            {
                mSpineData = GetInstance<ResourceManager>()->GetResource<SpineData>(name.c_str());
                // Rebuilding replaces mAnimState, so a listener installed on the old state is no
                // longer called and has to be installed again. A resource that did not load leaves
                // both pointers null.
                StartSkeleton();
            }
        }
        ImGui::TreePop();
    }
    return false;
}

} // namespace KRO
