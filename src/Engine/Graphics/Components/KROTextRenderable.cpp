#include "Engine/Graphics/Components/KROTextRenderable.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROComponentResources.h"
#include "Engine/Graphics/KROFont.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Platform/KROFilePath.h"
#include "Engine/Resources/KROResourceManager.h"

#include <GL/glew.h>
#include <algorithm>
#include <set>

namespace KRO
{

using namespace ComponentResources;

namespace
{
void ReportMissingFont(const TResource<FontInfo>* font)
{
    // Names, not wrappers: a scene change frees and makes wrappers, but a name missing once stays missing.
    static std::set<std::string> reported;
    if (font && !font->mFilePath.mFullPath.empty())
        return;
    const std::string name = font ? font->mName : std::string();
    if (reported.insert(name).second)
        Report("Text", "there is no font file \"%s\"; its texts draw nothing", name.c_str());
}
} // namespace

// The atlas texture of a font resource: the image named after the font's stem. A font baked for the first time writes
// its atlas after the boot scan, so the image is registered from beside the font when the scan did not find it;
// otherwise a fresh install would draw no text until its second start.
TResource<Texture>* TextRenderable::AtlasTextureOf(const std::string& fontName, TResource<FontInfo>* font)
{
    FilePath name;
    name.SetPath(fontName.c_str());
    TResource<Texture>* texture = Resource<Texture>(name.mName + ".png");
    if (!texture->GetRawResource() && font && font->GetRawResource() && !font->mFilePath.mFullPath.empty())
    {
        const std::string atlas = FontAtlasPath(font->mFilePath.mFullPath);
        if (FileNameWithExtension(atlas) == name.mName + ".png" && PathExists(atlas))
            GetInstance<ResourceManager>()->LoadResource(atlas.c_str(), true, false);
    }
    return texture;
}

TextRenderable::TextRenderable()
{
    mShaderProgram = Resource<ShaderProgram>(kDefaultProgram);
    SetFont(kDefaultFont);
}

TextRenderable::~TextRenderable()
{
    ReleaseOwnMesh();
}

void TextRenderable::SetFont(const std::string& name)
{
    mFontRes = Resource<FontInfo>(name);
    mTexture = AtlasTextureOf(name, mFontRes);
}

FontInfo* TextRenderable::GetFont() const
{
    return mFontRes ? mFontRes->GetRawResource() : nullptr;
}

Model* TextRenderable::GetOwnMesh() const
{
    return mOwnMesh ? mOwnMesh->GetRawResource() : nullptr;
}

void TextRenderable::OnCreate()
{
    Renderable::OnCreate();
    // A block without "ShaderProgram" leaves an unnamed resource: that is no program either.
    if (!mShaderProgram || mShaderProgram->mName.empty())
        mShaderProgram = Resource<ShaderProgram>(kDefaultProgram);
    ReleaseOwnMesh();
    Factory* factory = GetInstance<Factory>();
    mOwnMesh = factory->Create<TResource<Model>>();
    mOwnMesh->SetRawResource(factory->Create<Model>(), false);
    mModel = mOwnMesh;
    if (!mFontRes)
        SetFont(kDefaultFont);
    SetText(mText);
}

void TextRenderable::OnDestroy()
{
    ReleaseOwnMesh();
    mText.clear();
}

void TextRenderable::ReleaseOwnMesh()
{
    if (!mOwnMesh)
        return;
    if (mModel == mOwnMesh)
        mModel = nullptr;
    delete mOwnMesh; // deletes its Model
    mOwnMesh = nullptr;
}

void TextRenderable::SetText(const std::string& text)
{
    mText = text;
    RebuildMesh();
}

void TextRenderable::AppendChar(char c)
{
    mText.push_back(c);
    RebuildMesh();
}

void TextRenderable::RebuildMesh()
{
    Model* mesh = GetOwnMesh();
    if (!mesh)
        return; // before OnCreate: the mesh is built from the text then
    mesh->mVertices.clear();
    // Without a font the text draws nothing. A refused font file was reported when it was refused; a font
    // name no file was found for is reported here, once.
    if (GetFont())
        ComputeTextMesh(mText.c_str(), mFontRes, mesh, &mBoundsMin, &mBoundsMax);
    else
        ReportMissingFont(mFontRes);
    mesh->Upload();
}

KRMtx44 TextRenderable::AlignmentOffset(int32_t alignment, const KRVec2& boundsMin, const KRVec2& boundsMax)
{
    const KRVec2 size = boundsMax - boundsMin;
    switch (static_cast<TextAlignment>(alignment))
    {
    case TextAlignment::Center:
        return KRMtx44::Translate(-size.x * 0.5f, -size.y * 0.5f, 0.0f);
    case TextAlignment::Right:
        return KRMtx44::Translate(-size.x, 0.0f, 0.0f);
    default:
        return KRMtx44::Identity();
    }
}

void TextRenderable::Render()
{
    Model* model = GetModel();
    ShaderProgram* program = GetShaderProgram();
    // Nothing to draw: an empty text (or one the font could not lay out) has no vertices, and its bounds are the empty
    // box, which would make no sensible offset.
    if (!model || !program || model->mVertices.empty())
        return;

    const Texture* atlas = Loaded(mTexture);
    // A font baked during this run writes its atlas after the boot scan, so a texture named before the image
    // existed (a text built in code, such as the match clock) holds no image: take the one beside the font.
    if (!atlas && GetFont())
    {
        mTexture = AtlasTextureOf(mFontRes->mName, mFontRes);
        atlas = Loaded(mTexture);
    }
    // Without its atlas the glyphs would sample whatever image the last draw left bound and show as boxes.
    if (!mbFilled && (!atlas || !atlas->mTextureId))
        return;
    if (atlas && atlas->mTextureId)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlas->mTextureId);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(mMinFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(mMagFilter));
    }
    glUseProgram(program->mProgramId);
    program->SetUniform(ShaderProgram::kFilled, mbFilled ? 1 : 0);
    program->SetUniform(ShaderProgram::kModulationColor, mModulationColor);

    Bind(true, AlignmentOffset(mAlignment, mBoundsMin, mBoundsMax));
    PreDraw();
    Draw();
    PostDraw();
    Bind(false, KRMtx44::Identity());

    if (Model* own = GetOwnMesh())
        own->mFillMode = Model::kFill;
    // A core profile takes only both faces together.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

} // namespace KRO
