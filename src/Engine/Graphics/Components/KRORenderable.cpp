#include "Engine/Graphics/Components/KRORenderable.h"

#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Graphics/KROTextureAtlas.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROFilePath.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"

#include <GL/glew.h>
#include <algorithm>
#include <imgui.h>
#include <nlohmann/json.hpp>

namespace KRO
{

const BlendFactorName kBlendFactors[kBlendFactorCount] = {
    {"GL_ZERO", 0x0},
    {"GL_ONE", 0x1},
    {"GL_SRC_COLOR", 0x300},
    {"GL_ONE_MINUS_SRC_COLOR", 0x301},
    {"GL_DST_COLOR", 0x306},
    {"GL_ONE_MINUS_DST_COLOR", 0x307},
    {"GL_SRC_ALPHA", 0x302},
    {"GL_ONE_MINUS_SRC_ALPHA", 0x303},
    {"GL_DST_ALPHA", 0x304},
    {"GL_ONE_MINUS_DST_ALPHA", 0x305},
    {"GL_ONE_MINUS_CONSTANT_COLOR", 0x8002},
    {"GL_CONSTANT_ALPHA", 0x8003},
    {"GL_ONE_MINUS_CONSTANT_ALPHA", 0x8004},
    {"GL_SRC_ALPHA_SATURATE", 0x308},
};

const int32_t kBlendEquations[kBlendEquationCount] = {0x8006, 0x800A, 0x800B, 0x8007, 0x8008};

const char* BlendFactorNameOf(int32_t value)
{
    for (const BlendFactorName& factor : kBlendFactors)
        if (factor.mValue == value)
            return factor.mName;
    return kBlendFactors[0].mName;
}

namespace
{
std::string FileNameWithExtension(const std::string& path)
{
    FilePath file;
    file.SetPath(path.c_str());
    return file.mName + file.mExtension;
}

// Blocks name resources by path; only the file name counts.
std::string ReadResourceName(const json& j, const char* key)
{
    auto it = j.find(key);
    if (it == j.end())
        return std::string();
    return FileNameWithExtension(it->get<std::string>());
}

template <typename T> TResource<T>* Resource(const std::string& name)
{
    return GetInstance<ResourceManager>()->GetResource<T>(name.c_str());
}

template <typename T> T* Loaded(const TResource<T>* resource)
{
    return resource ? resource->GetRawResource() : nullptr;
}

void ReadInt(const json& j, const char* key, int32_t& out)
{
    auto it = j.find(key);
    if (it != j.end())
        out = CheckedNumber<int32_t>(*it);
}
} // namespace

Renderable::Renderable() = default;

Renderable::~Renderable()
{
    if (mbGfxListed)
        if (Graphics* gfx = Graphics::Live())
            gfx->RemoveRenderable(this);
}

void Renderable::Initialize()
{
    GetInstance<Graphics>()->AddRenderable(this);
}

void Renderable::Shutdown()
{
    if (mbGfxListed)
        if (Graphics* gfx = Graphics::Live())
            gfx->RemoveRenderable(this);
}

void Renderable::OnCreate()
{
    mTransform = mOwner ? mOwner->GetComp<TransformComp>(false) : nullptr;
    KRO_ASSERT(mTransform, "Renderable depends on TransformComp");
    mGlobalTime = 0.0f;
    mNoiseTexture = Resource<Texture>("noise_map.png");
}

Model* Renderable::GetModel() const
{
    return Loaded(mModel);
}

ShaderProgram* Renderable::GetShaderProgram() const
{
    return Loaded(mShaderProgram);
}

KRVec4 Renderable::GetDefaultColor() const
{
    return KRVec4(0.0f, 0.0f, 0.0f, 1.0f);
}

void Renderable::Render()
{
    Bind(true, KRMtx44::Identity());
    PreDraw();
    PreDrawEvent event;
    GetInstance<EventSystem>()->Trigger(event, mOwner);
    Draw();
    PostDraw();
    Bind(false, KRMtx44::Identity());
}

void Renderable::Bind(bool on, const KRMtx44& parent)
{
    Model* model = GetModel();
    ShaderProgram* program = GetShaderProgram();
    if (!model || !program)
        return;
    if (!on)
    {
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glUseProgram(0);
        if (mTexture)
        {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        return;
    }

    switch (mBlendMode)
    {
    case kAlphaBlending:
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case kAdditive:
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case kCustomBlending:
        glBlendEquation(static_cast<GLenum>(mBlendEq));
        glBlendFuncSeparate(static_cast<GLenum>(mBlendSrcRGB), static_cast<GLenum>(mBlendDstRGB),
                            static_cast<GLenum>(mBlendSrcA), static_cast<GLenum>(mBlendDstA));
        break;
    default:
        break; // any other stored mode keeps the blend state of the previous draw
    }
    KRO_CHECK_GL();

    if (model->mVAO)
    {
        glBindVertexArray(model->mVAO);
        glBindBuffer(GL_ARRAY_BUFFER, model->mVBO);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, model->mIBO);
    }
    glUseProgram(program->mProgramId);

    Transform world = mTransform ? mTransform->mWorld : Transform();
    // Region coordinates run downwards (first corner top-left), so the quad is mirrored to show it upright.
    if (!Loaded(mTexture) && Loaded(mAtlas))
        world.scale.y = -world.scale.y;
    program->SetUniform("mtxModel", world.GetMatrix44() * parent);

    const float dt = static_cast<float>(GetInstance<FRC>()->mDt);
    mGlobalTime += dt;
    program->SetUniform("time", dt);
    program->SetUniform("GlobalTime", mGlobalTime);
    program->SetUniform("uModulationColor", mModulationColor);

    if (const Texture* noise = Loaded(mNoiseTexture); noise && noise->mTextureId)
    {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, noise->mTextureId);
    }
    program->SetUniform("noise_tex", 1);

    const TextureAtlas* atlas = Loaded(mAtlas);
    if (const Texture* texture = Loaded(mTexture))
    {
        glActiveTexture(GL_TEXTURE0);
        if (texture->mTextureId)
            glBindTexture(GL_TEXTURE_2D, texture->mTextureId);
        program->SetUniform("ts_diffuse", 0);
        program->SetUniform("offset", KRVec2(0.0f, 0.0f));
        program->SetUniform("scale", KRVec2(1.0f, 1.0f));
    }
    else if (atlas)
    {
        TResource<Texture>* pageResource = atlas->FindRegionTexture(mAtlasRegion);
        if (!pageResource)
            return;
        if (const Texture* page = pageResource->GetRawResource())
        {
            if (page->mTextureId)
            {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, page->mTextureId);
            }
            program->SetUniform("ts_diffuse", 0);
        }
        KRVec2 first, second;
        atlas->GetRegionUV(mAtlasRegion, first, second);
        program->SetUniform("offset", first);
        program->SetUniform("scale", second - first);
    }
}

void Renderable::Draw()
{
    Model* model = GetModel();
    if (!model || !GetShaderProgram())
        return;
    const int32_t count = std::min(static_cast<int32_t>(model->mVertices.size()), Model::kMaxIndexedVertices);
    if (model->mVAO)
    {
        glBindVertexArray(model->mVAO);
        glBindBuffer(GL_ARRAY_BUFFER, model->mVBO);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, model->mIBO);
    }
    KRO_CHECK_GL();
    if (GLenum mode = GLPolygonModeFor(model->mFillMode))
        glPolygonMode(GL_FRONT_AND_BACK, mode);
    if (GLenum primitive = GLPrimitiveFor(model->mPrimitive))
        glDrawElementsBaseVertex(primitive, count, GL_UNSIGNED_SHORT, nullptr, 0);
    KRO_CHECK_GL();
}

void Renderable::SetTranslucent(bool translucent)
{
    mbTranslucent = translucent;
    Graphics* gfx = GetInstance<Graphics>();
    if (translucent)
    {
        gfx->AddTranslucentRenderable(this);
    }
    else
    {
        gfx->AddRenderable(this);
        gfx->RemoveTranslucentRenderable(this);
        mModulationColor.w = 1.0f;
    }
}

void Renderable::FromJson(const json& j)
{
    const std::string model = ReadResourceName(j, "Model");
    const std::string texture = ReadResourceName(j, "Texture");
    const std::string program = ReadResourceName(j, "ShaderProgram");
    const std::string atlas = ReadResourceName(j, "AtlasTexture");
    if (j.contains("AtlasTexture"))
        mAtlasRegion = j.at("AtlasRegion").get<std::string>();

    mModel = Resource<Model>(model);
    if (!texture.empty())
    {
        mTexture = Resource<Texture>(texture);
        mbUseTexture = true;
    }
    else if (!atlas.empty())
    {
        mAtlas = Resource<TextureAtlas>(atlas);
        mbUseTexture = false;
    }
    else
    {
        mTexture = Resource<Texture>("KRO.png");
    }
    mShaderProgram = Resource<ShaderProgram>(program);

    mModulationColor = KRVec4(CheckedNumber<float>(j.at("Color R")), CheckedNumber<float>(j.at("Color G")),
                              CheckedNumber<float>(j.at("Color B")), CheckedNumber<float>(j.at("Color A")));
    ReadInt(j, "mBlendSrcRGB", mBlendSrcRGB);
    ReadInt(j, "mBlendDstRGB", mBlendDstRGB);
    ReadInt(j, "mBlendSrcA", mBlendSrcA);
    ReadInt(j, "mBlendDstA", mBlendDstA);
    ReadInt(j, "mBlendEq", mBlendEq);
    ReadInt(j, "mBlendEqIdx", mBlendEqIdx);
    ReadInt(j, "Blending Mode", mBlendMode);
}

void Renderable::ToJson(json& j) const
{
    // A renderable added in the editor may not have read a block yet: empty names rather than a crash.
    j["Model"] = mModel ? "data\\Models\\" + mModel->mName : std::string();
    if (mbUseTexture)
    {
        if (mTexture)
            j["Texture"] = mTexture->mFilePath.mFullPath;
    }
    else if (mAtlas)
    {
        j["AtlasTexture"] = mAtlas->mFilePath.mFullPath;
        j["AtlasRegion"] = mAtlasRegion;
    }
    j["ShaderProgram"] = mShaderProgram ? "data\\Shaders\\" + mShaderProgram->mName : std::string();
    j["Color R"] = mModulationColor.x;
    j["Color G"] = mModulationColor.y;
    j["Color B"] = mModulationColor.z;
    j["Color A"] = mModulationColor.w;
    j["mBlendSrcRGB"] = mBlendSrcRGB;
    j["mBlendDstRGB"] = mBlendDstRGB;
    j["mBlendSrcA"] = mBlendSrcA;
    j["mBlendDstA"] = mBlendDstA;
    j["mBlendEq"] = mBlendEq;
    j["mBlendEqIdx"] = mBlendEqIdx;
    j["Blending Mode"] = mBlendMode;
    j["BlendMode"] = mBlendMode == kAdditive ? "Additive" : "AlphaBlending";
}

// ---- Inspector ---------------------------------------------------------------------------------------------

void Renderable::SelectBlendFactor(const char* label, int32_t& value)
{
    if (ImGui::BeginCombo(label, BlendFactorNameOf(value)))
    {
        for (const BlendFactorName& factor : kBlendFactors)
            if (ImGui::Selectable(factor.mName, factor.mValue == value))
                value = factor.mValue;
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
    const ImVec2 origin = ImGui::GetCursorStartPos();
    const float x = origin.x + 200.0f * static_cast<float>(index % 5);
    const float y = origin.y + 300.0f * static_cast<float>(index / 5);
    ImGui::PushID(index);
    ImGui::SetCursorPos(ImVec2(x, y));
    const bool clicked = ImGui::Selectable("##hidden", false, 0, ImVec2(150, 175));
    ImGui::SetCursorPos(ImVec2(x + 25, y));
    if (texture)
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture->mTextureId)), ImVec2(100, 100),
                     ImVec2(uvTopLeft.x, uvTopLeft.y), ImVec2(uvBottomRight.x, uvBottomRight.y));
    ImGui::SetCursorPos(ImVec2(x, y + 125));
    ImGui::TextUnformatted(label.c_str());
    ImGui::PopID();
    return clicked;
}
} // namespace

void Renderable::SelectSprite()
{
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
            if (PickerCell(static_cast<int>(i), Loaded(textures[i]), KRVec2(0, 1), KRVec2(1, 0), textures[i]->mName))
            {
                mTexture = textures[i];
                mbSpritePickerOpen = false;
            }
        }
    }
    ImGui::End();
}

void Renderable::SelectImage()
{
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
            if (PickerCell(static_cast<int>(i), Loaded(atlas->FindRegionTexture(regions[i])), first, second,
                           regions[i]))
            {
                mAtlasRegion = regions[i];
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
        if (ImGui::SliderInt("Equation", &mBlendEqIdx, 0, kBlendEquationCount - 1, "%d"))
            mBlendEq = kBlendEquations[std::clamp(mBlendEqIdx, 0, kBlendEquationCount - 1)];
        SelectBlendFactor("Src RGB", mBlendSrcRGB);
        SelectBlendFactor("Dst RGB", mBlendDstRGB);
        SelectBlendFactor("Src Alpha", mBlendSrcA);
        SelectBlendFactor("Dst Alpha", mBlendDstA);
    }

    ImGui::Separator();
    ImGui::TextUnformatted("Select Image type");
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

    bool translucent = mbTranslucent;
    if (ImGui::Checkbox("Translucent", &translucent))
        SetTranslucent(translucent);

    ResourceManager* resources = GetInstance<ResourceManager>();
    if (ImGui::BeginListBox("SelectShader"))
    {
        for (const auto& [name, resource] : resources->mResources["ShaderProgram"])
            if (ImGui::Selectable(name.c_str(), resource.get() == mShaderProgram))
                mShaderProgram = Resource<ShaderProgram>(name);
        ImGui::EndListBox();
    }
    ImGui::TextUnformatted(mShaderProgram ? mShaderProgram->mFilePath.mFullPath.c_str() : "");
    ImGui::TextUnformatted(mModel ? mModel->mFilePath.mFullPath.c_str() : "");

    ImGui::DragFloat("r", &mModulationColor.x, 0.1f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("g", &mModulationColor.y, 0.1f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("b", &mModulationColor.z, 0.1f, 0.0f, 0.0f, "%.3f");
    ImGui::ColorEdit4("Modulation Color", &mModulationColor.x);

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
            mAtlasRegion = regions.empty() ? std::string() : regions.front();
            if (mTransform && !regions.empty())
                mTransform->mLocal.scale = atlas->GetRegionSize(mAtlasRegion);
            mTexture = nullptr;
        }
        ImGui::EndListBox();
    }
    return false;
}

} // namespace KRO
