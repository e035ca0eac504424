/*
 * Draws one model per component, textured, tinted and blended, and keeps the component listed with
 * the graphics system. OnCreate finds the transform and the noise texture, Initialize joins the
 * lists, and Render then brackets Draw between Bind on and Bind off. Bind and Draw look up the
 * model and program afresh on each call and return early when either is not loaded. What they
 * share is mostly GL state: Bind makes the program current and fills its uniforms, and Draw issues
 * the call against them. Shutdown or the destructor takes the component off the lists.
 */
#include "Engine/Graphics/Components/KRORenderable.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROComponentResources.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Graphics/KROTextureAtlas.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"

#include <GL/glew.h>
#include <algorithm>

namespace KRO
{

// The order is the order of the inspector's combo. The array length is fixed by kBlendFactorCount,
// so a new factor needs the count raised too; a count larger than the list would leave entries
// with a null name.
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

// Indexed by mBlendEqIdx. Entry 0 is 0x8006, which matches the defaults of mBlendEqIdx and
// mBlendEq, so a fresh renderable shows the equation it uses.
const int32_t kBlendEquations[kBlendEquationCount] = {0x8006, 0x800A, 0x800B, 0x8007, 0x8008};

const char* BlendFactorNameOf(int32_t value)
{
    for (const BlendFactorName& factor : kBlendFactors)
        if (factor.mValue == value)
            return factor.mName;
    return kBlendFactors[0].mName;
}

using namespace ComponentResources;

Renderable::Renderable() = default;

Renderable::~Renderable()
{
    // Live may give null, and then there is no list to leave.
    if (mbGfxListed)
        if (Graphics* gfx = Graphics::Live())
            gfx->RemoveRenderable(this);
}

void ApplyBlendState(int32_t mode, int32_t equation, int32_t srcRGB, int32_t dstRGB, int32_t srcA, int32_t dstA)
{
    switch (mode)
    {
    // Source times alpha plus destination times one minus alpha: a source of 0.8 at alpha 0.25
    // over 0.4 gives 0.2 + 0.3 = 0.5.
    case Renderable::kAlphaBlending:
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    // Source alpha has no influence on the sum here: 0.5 over 0.3 gives 0.8 at whatever alpha.
    case Renderable::kAdditive:
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case Renderable::kCustomBlending:
        // One equation serves colour and alpha; only the factors are given separately.
        glBlendEquation(static_cast<GLenum>(equation));
        glBlendFuncSeparate(static_cast<GLenum>(srcRGB), static_cast<GLenum>(dstRGB), static_cast<GLenum>(srcA),
                            static_cast<GLenum>(dstA));
        break;
    default:
        break;
    }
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
    // Without an owner or a transform this stays null, and Bind then draws with a default
    // Transform.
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
    // Bind comes first because PreDraw and the event's handlers may set uniforms, which needs the
    // program current; it stays current until Bind off.
    Bind(true, KRMtx44::Identity());
    PreDraw();
    if (HasPreDrawListener())
    {
        PreDrawEvent event;
        GetInstance<EventSystem>()->Trigger(event, mOwner);
    }
    Draw();
    PostDraw();
    Bind(false, KRMtx44::Identity());
}

bool Renderable::HasPreDrawListener() const
{
    return GetInstance<EventSystem>()->HandlerCount(mOwner, PreDrawEvent::GetStaticType()->mName) > 0;
}

void Renderable::Bind(bool on, const KRMtx44& parent)
{
    Model* model = GetModel();
    ShaderProgram* program = GetShaderProgram();
    // The same test guards on and off, so a call that bound nothing also unbinds nothing.
    if (!model || !program)
        return;
    if (!on)
    {
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glUseProgram(0);
        // The blend state and the noise texture on unit 1 are left as they are.
        if (mTexture)
        {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        return;
    }

    ApplyBlendState(mBlendMode, mBlendEq, mBlendSrcRGB, mBlendDstRGB, mBlendSrcA, mBlendDstA);
    KRO_CHECK_GL();

    if (model->mVAO)
    {
        glBindVertexArray(model->mVAO);
        glBindBuffer(GL_ARRAY_BUFFER, model->mVBO);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, model->mIBO);
    }
    glUseProgram(program->mProgramId);

    // A copy, so the mirroring below does not reach the component's own world transform.
    Transform world = mTransform ? mTransform->mWorld : Transform();
    // Region coordinates run downwards (first corner top-left), so the quad is mirrored to show it upright.
    if (!Loaded(mTexture) && Loaded(mAtlas))
        world.scale.y = -world.scale.y;
    // Render passes the identity as parent, so there the product is just the world matrix.
    program->SetUniform(ShaderProgram::kMtxModel, world.GetMatrix44() * parent);

    const float dt = static_cast<float>(GetInstance<FRC>()->mDt);
    // The clock starts at 0 in OnCreate and advances in this step, so it stands still while the
    // renderable is not drawn.
    mGlobalTime += dt;
    program->SetUniform(ShaderProgram::kTime, dt);
    program->SetUniform(ShaderProgram::kGlobalTime, mGlobalTime);
    program->SetUniform(ShaderProgram::kModulationColor, mModulationColor);

    if (const Texture* noise = Loaded(mNoiseTexture); noise && noise->GLName())
    {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, noise->GLName());
    }
    // The sampler is pointed at unit 1 even when no noise texture was bound above.
    program->SetUniform(ShaderProgram::kNoiseTex, 1);

    const TextureAtlas* atlas = Loaded(mAtlas);
    // A loaded whole texture wins over an atlas when both are set.
    if (const Texture* texture = Loaded(mTexture))
    {
        // The noise step may have left unit 1 active, so unit 0 has to be selected before binding.
        glActiveTexture(GL_TEXTURE0);
        if (texture->GLName())
            glBindTexture(GL_TEXTURE_2D, texture->GLName());
        program->SetUniform(ShaderProgram::kDiffuse, 0);
        // Uniform values persist in the program, so the full range is written each time; otherwise
        // a region set by an earlier atlas sprite would still apply.
        program->SetUniform(ShaderProgram::kOffset, KRVec2(0.0f, 0.0f));
        program->SetUniform(ShaderProgram::kScale, KRVec2(1.0f, 1.0f));
    }
    else if (atlas)
    {
        TResource<Texture>* pageResource = atlas->FindRegionTexture(mAtlasRegion);
        if (!pageResource)
            return;
        if (const Texture* page = pageResource->GetRawResource())
        {
            if (page->GLName())
            {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, page->GLName());
            }
            program->SetUniform(ShaderProgram::kDiffuse, 0);
        }
        KRVec2 first, second;
        atlas->GetRegionUV(mAtlasRegion, first, second);
        // The scale is the region's extent: corners (0.25, 0.5) and (0.5, 0.75) give offset (0.25,
        // 0.5) and scale (0.25, 0.25).
        program->SetUniform(ShaderProgram::kOffset, first);
        program->SetUniform(ShaderProgram::kScale, second - first);
    }
}

void Renderable::Draw()
{
    Model* model = GetModel();
    if (!model || !GetShaderProgram())
        return;
    // The vertex count doubles as the index count, so the index buffer must hold at least that
    // many entries. The cap belongs to the 16-bit indices used in the draw call.
    const int32_t count = std::min(static_cast<int32_t>(model->mVertices.size()), Model::kMaxIndexedVertices);
    // Bound again, so the draw does not depend on the hook or the event's handlers having left
    // these bindings alone.
    if (model->mVAO)
    {
        glBindVertexArray(model->mVAO);
        glBindBuffer(GL_ARRAY_BUFFER, model->mVBO);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, model->mIBO);
    }
    KRO_CHECK_GL();
    if (GLenum mode = GLPolygonModeFor(model->mFillMode))
        glPolygonMode(GL_FRONT_AND_BACK, mode);
    // With an element buffer bound, the null pointer means byte offset 0 in that buffer, which is
    // why the index buffer must be bound above.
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
        // The earlier alpha is not remembered: a tint at 0.4 is still at 1 after switching
        // translucency off and on again.
        mModulationColor.w = 1.0f;
    }
}

} // namespace KRO
