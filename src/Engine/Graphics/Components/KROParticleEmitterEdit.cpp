// The emitter's inspector panel: pool size, settings picker and the settings' own editor window.
#include "Engine/Graphics/Components/KROParticleEmitter.h"

#include "Engine/Graphics/Components/KROComponentResources.h"
#include "Engine/Scene/KROGameObject.h"

#include <algorithm>
#include <imgui.h>
#include <vector>

namespace KRO
{

using namespace ComponentResources;

bool ParticleEmitter::Edit()
{
    if (ImGui::Button("Remove Component"))
    {
        Shutdown();
        if (mOwner)
        {
            // This object is gone once the owner removed it: nothing more of it may be touched.
            mOwner->RemoveComp(this);
            return false;
        }
    }
    ImGui::Checkbox("Enabled", &mEnabled);

    EmitterProperties* settings = GetProperties();
    int32_t count = mParticleCount;
    if (ImGui::InputInt("Max Particle Count", &count))
    {
        count = std::max(count, 0);
        if (settings)
            count = std::min(count, std::max(settings->mMaxActiveCount, 0));
        if (count != mParticleCount)
            SetParticleCount(count);
    }

    if (ImGui::TreeNode("Emitters"))
    {
        // Settings files are listed in the form the importer reads; others would give no settings.
        std::vector<std::string> files;
        ListFolder("data\\Particles\\", files, "gfx");
        for (const std::string& entry : files)
        {
            FilePath file;
            file.SetPath(entry.c_str());
            const std::string name = file.mName + file.mExtension;
            if (!ImGui::Selectable(name.c_str()))
                continue;
            TResource<EmitterProperties>* chosen = Resource<EmitterProperties>(name);
            if (const EmitterProperties* loaded = chosen->GetRawResource())
            {
                mProperties = chosen;
                SetParticleCount(loaded->mMaxActiveCount);
            }
        }
        ImGui::TreePop();
    }

    if (ImGui::Button("Modify Emitter"))
    {
        mEnabled = false;
        if (settings)
            settings->mbEditorOpen = !settings->mbEditorOpen;
    }
    if (settings && settings->mbEditorOpen)
        mEnabled = settings->ShowEditor();
    return false;
}

} // namespace KRO
