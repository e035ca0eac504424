// The Renderable's inspector panel and its sprite and atlas pickers.
#include "Engine/Graphics/Components/KRORenderable.h"

#include "Engine/Graphics/Components/KROComponentResources.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Graphics/KROTextureAtlas.h"
#include "Engine/Scene/KROTransformComp.h"

#include <algorithm>
#include <imgui.h>
#include <vector>

namespace KRO
{

using namespace ComponentResources;

// Writes to value only when an entry is clicked, so a factor that is not in the table survives
// opening and closing the combo.
void Renderable::SelectBlendFactor(const char* label, int32_t& value)
{
    if (ImGui::BeginCombo(label, BlendFactorNameOf(value)))
    {
        for (const BlendFactorName& factor : kBlendFactors)
            if (ImGui::Selectable(factor.mName, factor.mValue == value))
                value = factor.mValue;
        // ImGui wants EndCombo only after a BeginCombo that returned true.
        ImGui::EndCombo();
    }
}

namespace
{
// Cells of the picker windows: rows of five, 200 apart across and 300 down, each a 150 x 175 selectable
// with a 100 x 100 thumbnail and the name below it. True when the cell was clicked.
bool PickerCell(int index, Texture* texture, const KRVec2& uvTopLeft, const KRVec2& uvBottomRight,
                const std::string& label)
{
    // Cells are placed from the window's start position and their index alone, whatever was drawn
    // before. Index 7 is column 2, row 1, so it lands 400 across and 300 down.
    const ImVec2 origin = ImGui::GetCursorStartPos();
    const float x = origin.x + 200.0f * static_cast<float>(index % 5);
    const float y = origin.y + 300.0f * static_cast<float>(index / 5);
    // Each cell uses the same "##hidden" label; the pushed index keeps their ids apart, so a click
    // reaches the right cell.
    ImGui::PushID(index);
    ImGui::SetCursorPos(ImVec2(x, y));
    const bool clicked = ImGui::Selectable("##hidden", false, 0, ImVec2(150, 175));
    // Moves back over the selectable to draw on top of it; 25 centres the 100 wide thumbnail in
    // the 150 wide cell.
    ImGui::SetCursorPos(ImVec2(x + 25, y));
    // Without a texture the cell keeps its name and stays clickable.
    if (texture)
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture->GLName())), ImVec2(100, 100),
                     ImVec2(uvTopLeft.x, uvTopLeft.y), ImVec2(uvBottomRight.x, uvBottomRight.y));
    // 125 down leaves a gap of 25 under the thumbnail and still falls inside the 175 high
    // selectable.
    ImGui::SetCursorPos(ImVec2(x, y + 125));
    ImGui::TextUnformatted(label.c_str());
    ImGui::PopID();
    return clicked;
}
} // namespace

// Runs on each Edit while the picker is open, so the folder is listed anew each time.
void Renderable::SelectSprite()
{
    // Steers Edit's heading and makes ToJson write "Texture" instead of the atlas keys; Bind does
    // not look at it and goes by the loaded resources.
    mbUseTexture = true;
    std::vector<std::string> images;
    ListFolder("data\\Images\\", images, "png");
    ListFolder("data\\Images\\", images, "jpg");
    // Fetching a registered texture loads it when it has not been loaded yet.
    std::vector<TResource<Texture>*> textures;
    for (const std::string& path : images)
        textures.push_back(Resource<Texture>(FileNameWithExtension(path)));

    ImGui::SetNextWindowPos(ImVec2(300, 700));
    ImGui::SetNextWindowSize(ImVec2(1125, 315));
    if (ImGui::Begin("Select Sprite") && !images.empty())
    {
        for (size_t i = 0; i < textures.size(); ++i)
        {
            // The corners (0, 1) and (1, 0) flip v, because ImGui takes the first pair as the top
            // left while GL textures start at the bottom row.
            if (PickerCell(static_cast<int>(i), Loaded(textures[i]), KRVec2(0, 1), KRVec2(1, 0), textures[i]->mName))
            {
                mTexture = textures[i];
                mbSpritePickerOpen = false;
            }
        }
    }
    // End must follow every Begin, even one that returned false.
    ImGui::End();
}

void Renderable::SelectImage()
{
    // Without a loaded atlas there are no regions to offer: no window opens and mbUseTexture keeps
    // its value.
    const TextureAtlas* atlas = Loaded(mAtlas);
    if (!atlas)
        return;
    mbUseTexture = false;
    ImGui::SetNextWindowPos(ImVec2(300, 700));
    ImGui::SetNextWindowSize(ImVec2(1125, 315));
    if (ImGui::Begin("Image Selection"))
    {
        const std::vector<std::string> regions = atlas->GetRegionNames();
        for (size_t i = 0; i < regions.size(); ++i)
        {
            KRVec2 first, second;
            atlas->GetRegionUV(regions[i], first, second);
            // Region corners already run from the top left, so they are passed unflipped, unlike
            // the whole images in SelectSprite.
            if (PickerCell(static_cast<int>(i), Loaded(atlas->FindRegionTexture(regions[i])), first, second,
                           regions[i]))
            {
                mAtlasRegion = regions[i];
                // The unit quad takes the region's size, which replaces any scale set by hand. The
                // picker stays open, so several regions can be tried in turn.
                if (mTransform)
                    mTransform->mLocal.scale = atlas->GetRegionSize(regions[i]);
            }
        }
    }
    ImGui::End();
}

bool Renderable::Edit()
{
    ImGui::Separator();
    ImGui::TextUnformatted(mbUseTexture ? "Texture" : "Atlas");

    ImGui::Separator();
    ImGui::TextUnformatted("Select Blend mode");
    // Three checkboxes act as one radio group: the flags are rebuilt from mBlendMode on each call,
    // and any click assigns that box's mode. Clicking the ticked box therefore changes nothing.
    bool alpha = mBlendMode == kAlphaBlending;
    bool additive = mBlendMode == kAdditive;
    bool custom = mBlendMode == kCustomBlending;
    if (ImGui::Checkbox("Alpha Blending", &alpha))
        mBlendMode = kAlphaBlending;
    if (ImGui::Checkbox("Additive", &additive))
        mBlendMode = kAdditive;
    if (ImGui::Checkbox("Custom", &custom))
        mBlendMode = kCustomBlending;
    if (mBlendMode == kCustomBlending)
    {
        // ImGui lets a typed value leave the slider's range, so the index is clamped before the
        // lookup: a typed 9 uses entry 4, 0x8008.
        if (ImGui::SliderInt("Equation", &mBlendEqIdx, 0, kBlendEquationCount - 1, "%d"))
            mBlendEq = kBlendEquations[std::clamp(mBlendEqIdx, 0, kBlendEquationCount - 1)];
        SelectBlendFactor("Src RGB", mBlendSrcRGB);
        SelectBlendFactor("Dst RGB", mBlendDstRGB);
        SelectBlendFactor("Src Alpha", mBlendSrcA);
        SelectBlendFactor("Dst Alpha", mBlendDstA);
    }

    ImGui::Separator();
    ImGui::TextUnformatted("Select Image type");
    // The combo only chooses which picker is open; opening one closes the other.
    if (ImGui::BeginCombo("##combo", nullptr, ImGuiComboFlags_NoPreview))
    {
        if (ImGui::Selectable("Sprite"))
        {
            mbSpritePickerOpen = true;
            mbAtlasPickerOpen = false;
        }
        if (ImGui::Selectable("Atlas"))
        {
            mbSpritePickerOpen = false;
            mbAtlasPickerOpen = true;
        }
        ImGui::EndCombo();
    }
    if (mbSpritePickerOpen)
        SelectSprite();
    if (mbAtlasPickerOpen)
        SelectImage();

    // Edits a copy, because SetTranslucent has to change the flag together with the lists; ticking
    // mbTranslucent directly would leave the renderable in its old list.
    bool translucent = mbTranslucent;
    if (ImGui::Checkbox("Translucent", &translucent))
        SetTranslucent(translucent);

    ResourceManager* resources = GetInstance<ResourceManager>();
    if (ImGui::BeginListBox("SelectShader"))
    {
        // Offers the programs registered with the resource manager, not the files in a folder.
        for (const auto& [name, resource] : resources->mResources["ShaderProgram"])
            if (ImGui::Selectable(name.c_str(), resource.get() == mShaderProgram))
                mShaderProgram = Resource<ShaderProgram>(name);
        ImGui::EndListBox();
    }
    ImGui::TextUnformatted(mShaderProgram ? mShaderProgram->mFilePath.mFullPath.c_str() : "");
    ImGui::TextUnformatted(mModel ? mModel->mFilePath.mFullPath.c_str() : "");

    // Equal limits of 0 mean no limit in ImGui, so a channel can be dragged above 1 or below 0.
    ImGui::DragFloat("r", &mModulationColor.x, 0.1f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("g", &mModulationColor.y, 0.1f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("b", &mModulationColor.z, 0.1f, 0.0f, 0.0f, "%.3f");
    // Reads and writes four floats starting at x, so KRVec4 must keep x, y, z and w adjacent and
    // in that order.
    ImGui::ColorEdit4("Modulation Color", &mModulationColor.x);

    // Comes after the pickers, so SelectImage shows a newly chosen atlas from the next Edit on.
    if (mbAtlasPickerOpen && ImGui::BeginListBox("Select Atlas"))
    {
        std::vector<std::string> atlases;
        ListFolder("data\\Atlas\\", atlases, "atlas");
        for (const std::string& path : atlases)
        {
            FilePath file;
            file.SetPath(path.c_str());
            if (!ImGui::Selectable(file.mName.c_str()))
                continue;
            mAtlas = Resource<TextureAtlas>(file.mName + file.mExtension);
            mAtlas->mName = file.mName + file.mExtension;
            const TextureAtlas* atlas = Loaded(mAtlas);
            const std::vector<std::string> regions = atlas ? atlas->GetRegionNames() : std::vector<std::string>();
            // Starts on the atlas's first region, or on none when the atlas is not loaded or has
            // no regions.
            mAtlasRegion = regions.empty() ? std::string() : regions.front();
            // A non-empty list implies a loaded atlas, which is what permits the dereference
            // below.
            if (mTransform && !regions.empty())
                mTransform->mLocal.scale = atlas->GetRegionSize(mAtlasRegion);
            // Bind prefers a loaded texture, so the atlas would not show while one is still set.
            mTexture = nullptr;
        }
        ImGui::EndListBox();
    }
    return false;
}

} // namespace KRO
