// The "TextRenderable" block: the Renderable keys, the text, its alignment and its font.
#include "Engine/Graphics/Components/KROTextRenderable.h"

#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Graphics/Components/KROComponentResources.h"
#include "Engine/Graphics/KROFont.h"

#include <nlohmann/json.hpp>

namespace KRO
{

using namespace ComponentResources;

void TextRenderable::FromJson(const json& j)
{
    Renderable::FromJson(j);
    if (auto it = j.find("Text"); it != j.end())
        mText = it->get<std::string>();
    if (auto it = j.find("Alignment"); it != j.end())
        mAlignment = CheckedNumber<int32_t>(*it);
    if (auto it = j.find("FontRes"); it != j.end())
    {
        const std::string name = it->get<std::string>();
        if (name == "null")
            mFontRes = nullptr; // OnCreate takes the default font
        else
            SetFont(FileNameWithExtension(name));
    }
    else if (mFontRes)
    {
        // The Renderable block names an image of its own (KRO.png when none), but glyphs can only be drawn
        // from their font's atlas.
        mTexture = AtlasTextureOf(mFontRes->mName, mFontRes);
    }
}

void TextRenderable::ToJson(json& j) const
{
    Renderable::ToJson(j);
    j["Text"] = mText;
    j["Alignment"] = mAlignment;
    j["FontRes"] = GetFont() ? mFontRes->mName : std::string("null");
}

} // namespace KRO
