// The "Renderable" block: resources by file name, the modulation colour and the blend state.
#include "Engine/Graphics/Components/KRORenderable.h"

#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Graphics/Components/KROComponentResources.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Graphics/KROTextureAtlas.h"

#include <nlohmann/json.hpp>

namespace KRO
{

using namespace ComponentResources;

namespace
{
// Blocks name resources by path; only the file name counts.
std::string ReadResourceName(const json& j, const char* key)
{
    // A missing key gives an empty name, which FromJson uses to tell which source was given; a
    // value that is not a string throws.
    auto it = j.find(key);
    if (it == j.end())
        return std::string();
    return FileNameWithExtension(it->get<std::string>());
}

// A missing key leaves out untouched, so the member keeps its current value: without
// "mBlendDstRGB" a fresh renderable stays at 0x303.
void ReadInt(const json& j, const char* key, int32_t& out)
{
    auto it = j.find(key);
    if (it != j.end())
        out = CheckedNumber<int32_t>(*it);
}
} // namespace

void Renderable::FromJson(const json& j)
{
    const std::string model = ReadResourceName(j, "Model");
    const std::string texture = ReadResourceName(j, "Texture");
    const std::string program = ReadResourceName(j, "ShaderProgram");
    const std::string atlas = ReadResourceName(j, "AtlasTexture");
    // An atlas entry makes "AtlasRegion" mandatory: at throws without it, before any resource has
    // been replaced.
    if (j.contains("AtlasTexture"))
        mAtlasRegion = j.at("AtlasRegion").get<std::string>();

    mModel = Resource<Model>(model);
    // A named texture wins over a named atlas, which is then not fetched.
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
        // With neither source named, a stock image stands in and mbUseTexture keeps its value.
        mTexture = Resource<Texture>("KRO.png");
    }
    mShaderProgram = Resource<ShaderProgram>(program);

    mModulationColor = KRVec4(CheckedNumber<float>(j.at("Color R")), CheckedNumber<float>(j.at("Color G")),
                              CheckedNumber<float>(j.at("Color B")), CheckedNumber<float>(j.at("Color A")));
    ReadInt(j, "mBlendSrcRGB", mBlendSrcRGB);
    ReadInt(j, "mBlendDstRGB", mBlendDstRGB);
    ReadInt(j, "mBlendSrcA", mBlendSrcA);
    ReadInt(j, "mBlendDstA", mBlendDstA);
    // The equation and its index are read independently. ApplyBlendState uses mBlendEq; the index
    // only places the inspector's slider.
    ReadInt(j, "mBlendEq", mBlendEq);
    ReadInt(j, "mBlendEqIdx", mBlendEqIdx);
    ReadInt(j, "Blending Mode", mBlendMode);
}

void Renderable::ToJson(json& j) const
{
    // A renderable added in the editor may not have read a block yet: empty names rather than a crash.
    j["Model"] = mModel ? "data\\Models\\" + mModel->mName : std::string();
    // Only one source is written, chosen by mbUseTexture. Full paths go out, and FromJson cuts
    // them back to file names.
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
    // This number is what FromJson restores. The text below knows two values, so custom blending
    // is written as 2 here and as "AlphaBlending" there.
    j["Blending Mode"] = mBlendMode;
    j["BlendMode"] = mBlendMode == kAdditive ? "Additive" : "AlphaBlending";
}

} // namespace KRO
