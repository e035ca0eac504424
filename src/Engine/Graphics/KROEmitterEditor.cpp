// The "Emitter Editor" window, the only part of the particle settings that draws with the GUI.
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROEmitterProperties.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Platform/KROFilePath.h"
#include "Engine/Resources/KROResourceManager.h"

#include <imgui.h>
#include <string>
#include <vector>

namespace KRO
{

namespace
{
// One name for every editor window, kept while the program runs.
char gEditorSaveName[256] = "";
} // namespace

// Draws the window for one frame and returns true only in the frame where Save or Exit closes it,
// clearing mbEditorOpen as well. The widgets write straight into the members, so edits take effect
// at once and Exit does not undo them.
bool EmitterProperties::ShowEditor()
{
    bool done = false;
    // No open flag is passed, so the title bar has no close button and the window ends through the
    // two buttons below.
    ImGui::Begin("Emitter Editor");
    ImGui::InputInt("MaxActiveCount", &mMaxActiveCount);
    ImGui::InputInt("Emit Rate", &mEmitRate);
    ImGui::Separator();
    ImGui::Checkbox("Use Physics", &mbUsePhysics);
    ImGui::Checkbox("Animate Properties", &mbAnimateProperties);
    ImGui::Checkbox("Animate Physic Properties", &mbAnimatePhxProperties);
    ImGui::Checkbox("Locked Rotation", &mbLockedRotation);
    ImGui::Separator();
    ImGui::DragFloat2("mLifeTimeRange", mLifeTimeRange, 1.0f);
    ImGui::Separator();
    ImGui::TextUnformatted("Color Range");
    // ImGui hides the text after "##" but uses it in the widget's id, which keeps the Start and
    // End fields of colour, velocity and scale apart. The address of x stands for four consecutive
    // floats here and two in the DragFloat2 calls, so the vector's components must stay adjacent.
    ImGui::ColorEdit4("Start##color", &mColorRange[0].x);
    ImGui::ColorEdit4("End##color", &mColorRange[1].x);
    ImGui::Separator();
    ImGui::TextUnformatted("Velocity Range");
    ImGui::DragFloat2("Start##vel", &mVelRange[0].x, 1.0f);
    ImGui::DragFloat2("End##vel", &mVelRange[1].x, 1.0f);
    ImGui::Separator();
    ImGui::DragFloat2("Ang Vel Range", mAngVelRange, 1.0f);
    ImGui::DragFloat2("Drag Range", mDragRange, 1.0f);
    ImGui::DragFloat2("Ang Drag Range", mAngDragRange, 1.0f);
    ImGui::Separator();
    ImGui::TextUnformatted("Scale Range");
    ImGui::DragFloat2("Start##scale", &mScaleRange[0].x, 1.0f);
    ImGui::DragFloat2("End##scale", &mScaleRange[1].x, 1.0f);
    ImGui::Separator();
    ImGui::TextUnformatted("Rotation Range");
    ImGui::DragFloat2("Rotation Range", mRotRange, 1.0f);
    ImGui::Separator();
    if (ImGui::TreeNode("Emit Shape"))
    {
        if (ImGui::TreeNode("Type"))
        {
            // The position in this list is the value stored, so picking "ES_LINE" stores 3;
            // reordering the names would change what they select.
            static const char* const kShapes[] = {"ES_POINT", "ES_RECT", "ES_CIRCLE", "ES_LINE", "ES_COUNT"};
            for (int32_t i = 0; i < 5; ++i)
                if (ImGui::Selectable(kShapes[i], mEmitShapeType == i))
                    mEmitShapeType = i;
            ImGui::TreePop();
        }
        ImGui::Checkbox("Fill", &mbEmitShapeFill);
        ImGui::DragFloat2("Offset", &mEmitShapeOffset.x, 1.0f);
        ImGui::DragFloat2("Size", &mEmitShapeSize.x, 1.0f);
        ImGui::DragFloat2("Angle", mEmitShapeAngle, 1.0f);
        ImGui::DragFloat2("Line Start", &mEmitShapeLineStart.x, 1.0f);
        ImGui::DragFloat2("Line End", &mEmitShapeLineEnd.x, 1.0f);
        ImGui::TreePop();
    }
    ImGui::Separator();
    if (ImGui::TreeNode("Select Particle"))
    {
        std::vector<std::string> images;
        // The folder is listed again in every frame the node is open, so new images show up
        // without a restart.
        ListFolder(kParticleFolder, images, nullptr);
        for (const std::string& entry : images)
        {
            FilePath file;
            file.SetPath(entry.c_str());
            // Matches ".png" in lower case anywhere in the name.
            if ((file.mName + file.mExtension).find(".png") == std::string::npos)
                continue;
            if (ImGui::Selectable(file.mName.c_str()))
            {
                // The list shows the bare stem, but the resource is looked up with its extension.
                mParticleTexture =
                    GetInstance<ResourceManager>()->GetResource<Texture>((file.mName + file.mExtension).c_str());
            }
        }
        ImGui::TreePop();
    }
    ImGui::Separator();
    ImGui::InputText("Name", gEditorSaveName, sizeof gEditorSaveName);
    // Settings are saved in the form and under the extension the importer reads, so a saved emitter can be picked at
    // once; the name must stay a plain file name inside the particle folder.
    const std::string name = gEditorSaveName;
    if (ImGui::Button("Save"))
    {
        // A refused name writes nothing and leaves the window open. An accepted name such as
        // "spark" is saved as "spark.gfx" in the particle folder.
        if (IsPlainFileName(name))
        {
            Save((std::string(kParticleFolder) + name + ".gfx").c_str());
            mbEditorOpen = false;
            done = true;
        }
    }
    else
    {
        ImGui::SameLine();
        if (ImGui::Button("Exit"))
        {
            mbEditorOpen = false;
            done = true;
        }
    }
    // An empty field gets no message, so the hint appears only once something unsuitable is typed.
    if (!name.empty() && !IsPlainFileName(name))
        ImGui::TextUnformatted("The name must be a plain file name");
    // ImGui needs an End for each Begin, so closing sets a flag instead of returning early.
    ImGui::End();
    return done;
}

} // namespace KRO
