/*
 * Simulates a pool of particles and draws the active ones with the emitter's model, shader and
 * texture. SetParticleCount sizes the pool and respawns it, Emit passes a request on to
 * EmitParticles, and Render calls Update to step the pool before drawing. The draw takes one of
 * two paths, a single instanced call or one draw per particle. Without emitter properties nothing
 * is spawned, stepped or drawn.
 */
#include "Engine/Graphics/Components/KROParticleEmitter.h"

#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROSpriteBatch.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Math/KRMtx33.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"

#include <GL/glew.h>
#include <algorithm>

namespace KRO
{

EmitterProperties* ParticleEmitter::GetProperties() const
{
    return mProperties ? mProperties->GetRawResource() : nullptr;
}

KRVec3 ParticleEmitter::Origin() const
{
    return mTransform ? mTransform->mWorld.position : KRVec3();
}

void ParticleEmitter::SetParticleCount(int32_t n)
{
    // The count is clamped before the resize, so a request of -5 gives an empty pool and one above
    // the maximum gives the maximum. Every particle is respawned, not just the added ones, so
    // changing the count restarts those already in flight.
    mParticleCount = std::clamp(n, 0, EmitterProperties::kMaxParticleCount);
    mParticles.resize(static_cast<size_t>(mParticleCount));
    if (const EmitterProperties* settings = GetProperties())
        for (Particle& p : mParticles)
            SpawnParticle(p, *settings);
}

void ParticleEmitter::LateInitialize()
{
    // The loop is bounded by both the count and the vector's size, so a count larger than the pool
    // cannot index past its end.
    if (const EmitterProperties* settings = GetProperties())
        for (int32_t i = 0; i < mParticleCount && static_cast<size_t>(i) < mParticles.size(); ++i)
            SpawnParticle(mParticles[i], *settings);
}

void ParticleEmitter::Emit(int32_t n)
{
    if (const EmitterProperties* settings = GetProperties())
        EmitParticles(mParticles, mParticleCount, n, *settings, Origin());
}

void ParticleEmitter::Update()
{
    // Pausing skips only the step; Render still goes on to draw the particles where they stopped.
    if (GetInstance<MainEngine>()->mbPaused)
        return;
    const EmitterProperties* settings = GetProperties();
    if (!settings)
        return;
    // Particles run on the measured frame time: the game's slow motion does not slow them.
    const float seconds = static_cast<float>(GetInstance<FRC>()->mDt);
    StepParticles(mParticles, mParticleCount, *settings, Origin(), seconds);
}

void ParticleEmitter::Render()
{
    const EmitterProperties* settings = GetProperties();
    Model* model = GetModel();
    if (!settings || mParticleCount <= 0 || mParticles.empty() || !model)
        return;
    if (model->mVAO)
    {
        // The element buffer binding is stored in the bound vertex array, so the array must be
        // bound before the index buffer.
        glBindVertexArray(model->mVAO);
        glBindBuffer(GL_ARRAY_BUFFER, model->mVBO);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, model->mIBO);
    }
    // The step comes before the shader check, so particles keep ageing and moving even while no
    // program is available to draw them.
    Update();

    ShaderProgram* program = GetShaderProgram();
    if (!program)
    {
        glBindVertexArray(0);
        return;
    }
    // The same modes as a sprite's: a particle draw must not inherit whatever blend the previous draw left.
    ApplyBlendState(mBlendMode, mBlendEq, mBlendSrcRGB, mBlendDstRGB, mBlendSrcA, mBlendDstA);
    // Without an image there is nothing to sample: unit 0 is cleared rather than showing the last draw's.
    const Texture* image = settings->ParticleTexture();
    const GLuint imageId = image && image->GLName() ? image->GLName() : 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, imageId);
    glUseProgram(program->mProgramId);
    program->SetUniform(ShaderProgram::kDiffuse, 0);
    // Offset 0 and scale 1 match the values given to each instance below, so both draw paths use
    // the same texture mapping.
    program->SetUniform(ShaderProgram::kOffset, KRVec2(0.0f, 0.0f));
    program->SetUniform(ShaderProgram::kScale, KRVec2(1.0f, 1.0f));

    SpriteBatch* batch = GetInstance<SpriteBatch>();
    if (batch->CanDrawInstanced(program, model))
    {
        // Every live particle in one draw; the program is left with the last one's values, as after its own draw.
        mInstances.clear();
        // Declared outside the loop so that it still holds the last active particle's matrix when
        // the uniforms are set after the draw.
        KRMtx44 world;
        for (int32_t i = 0; i < mParticleCount && static_cast<size_t>(i) < mParticles.size(); ++i)
        {
            const Particle& p = mParticles[i];
            if (!p.mbActive)
                continue;
            world = p.mTransform.GetMatrix(); // the 2D matrix widened to 4 x 4
            mInstances.emplace_back();
            SpriteBatch::SetInstance(mInstances.back(), world, KRVec2(0.0f, 0.0f), KRVec2(1.0f, 1.0f), p.mColor);
        }
        if (!mInstances.empty())
        {
            // With 100 particles of which 40 are active, this is one call with 40 instances, where
            // the other path makes 40 draws.
            batch->DrawInstanced(program, model, imageId, 0, mInstances.data(), mInstances.size());
            // Bound again so that the two uniforms go to this program whatever DrawInstanced left
            // current.
            glUseProgram(program->mProgramId);
            program->SetUniform(ShaderProgram::kMtxModel, world);
            program->SetUniform(ShaderProgram::kModulationColor, mInstances.back().mColor);
        }
    }
    else
    {
        // Only the matrix and colour differ between particles; blend state, texture and the other
        // uniforms were set once above.
        for (int32_t i = 0; i < mParticleCount && static_cast<size_t>(i) < mParticles.size(); ++i)
        {
            const Particle& p = mParticles[i];
            if (!p.mbActive)
                continue;
            KRMtx44 world;
            world = p.mTransform.GetMatrix(); // the 2D matrix widened to 4 x 4
            program->SetUniform(ShaderProgram::kMtxModel, world);
            program->SetUniform(ShaderProgram::kModulationColor, p.mColor);
            Draw();
        }
    }

    // The vertex array is unbound first. Clearing the element buffer while it was still bound
    // would detach the model's index buffer from it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace KRO
