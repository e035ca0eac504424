/*
 * Draws consecutive sprites that share program, model, textures and blend state with one instanced
 * call. Submit asks Batchable for a sprite's key and instance data and adds it to the pending run;
 * a different key or an unsuitable sprite flushes the run first, so the drawing order holds. Flush
 * draws through a twin, a rebuilt copy of the sprite's program that reads per-sprite values as
 * attributes, then restores the source program's uniforms. A run stays pending until something
 * flushes it, so Flush must follow the last Submit, while the program and model it points to still
 * exist.
 */
#include "Engine/Graphics/KROSpriteBatch.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Graphics/KROTextureAtlas.h"
#include "Engine/Math/KRMtx44.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Resources/KROResource.h"
#include "Engine/Scene/KROTransformComp.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace KRO
{

namespace
{
// The per-instance attributes follow the model's three per-vertex ones.
constexpr GLuint kModelAttribute = 3; // four columns: 3 to 6
// A mat4 attribute takes four locations, so the next free one is 7. The shader text written in
// BuildTwin repeats these numbers; change both together.
constexpr GLuint kOffsetAttribute = 7;
constexpr GLuint kScaleAttribute = 8;
constexpr GLuint kColorAttribute = 9;

// Uniforms a program may have and still draw as a twin: the view is shared by the run, the sampler unit is 0
// for every sprite, and the other four come per instance.
bool TwinCanCarry(const char* name)
{
    // A program with any other active uniform, such as GlobalTime, gets no twin and its sprites
    // draw one by one.
    static const char* const kCarried[] = {"mtxViewProj", "ts_diffuse", "mtxModel",
                                           "offset",      "scale",      "uModulationColor"};
    for (const char* carried : kCarried)
        if (std::strcmp(name, carried) == 0)
            return true;
    return false;
}

// Replaces the one occurrence of `what`; false when there is none or more than one.
bool ReplaceOnce(std::string& text, const char* what, const char* with)
{
    // The match is on exact text, so a declaration with different spacing counts as absent. The
    // text is left untouched on failure.
    const size_t at = text.find(what);
    if (at == std::string::npos || text.find(what, at + 1) != std::string::npos)
        return false;
    text.replace(at, std::strlen(what), with);
    return true;
}

// Returns 0 without showing a message, because a twin that does not compile only means the sprites
// are drawn singly.
GLuint CompileStage(GLenum stage, const std::string& source)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE)
    {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// A twin is made from source text, so a compiled shader whose mSource is empty does not qualify.
const Shader* StageOf(const ShaderProgram& program, int32_t stage)
{
    const TResource<Shader>* resource = program.mShaders[stage];
    const Shader* shader = resource ? resource->GetRawResource() : nullptr;
    return shader && !shader->mSource.empty() ? shader : nullptr;
}

// Whether the linked program reads only what a twin carries, through attributes 0 to 2 only.
bool SuitsTwin(GLuint program)
{
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
        return false;
    GLint uniforms = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniforms);
    bool hasView = false;
    for (GLint i = 0; i < uniforms; ++i)
    {
        // A name longer than 63 characters is cut, and then matches none of the carried names, so
        // the program is turned down.
        char name[64] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        if (!TwinCanCarry(name))
            return false;
        hasView = hasView || std::strcmp(name, "mtxViewProj") == 0;
    }
    GLint attributes = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &attributes);
    for (GLint i = 0; i < attributes; ++i)
    {
        char name[64] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        const GLint location = glGetAttribLocation(program, name);
        // Locations from 3 up would collide with the instance attributes. Built-in inputs such as
        // gl_VertexID report -1 and also rule the program out.
        if (location < 0 || location >= static_cast<GLint>(kModelAttribute))
            return false;
    }
    // The view uniform is required because DrawInstanced reads its value back from the source
    // program.
    return hasView;
}

// A twin of a program: its own two stages with mtxModel, offset and scale read as instance attributes and,
// with `flatColor`, uModulationColor handed from the vertex stage as a flat varying. 0 when the sources do not
// declare those exactly as the engine's sprite shaders do, or the twin does not build.
GLuint BuildTwin(const ShaderProgram& source, bool flatColor)
{
    const Shader* vertexStage = StageOf(source, Shader::kVertex);
    const Shader* fragmentStage = StageOf(source, Shader::kFragment);
    if (!vertexStage || !fragmentStage || !SuitsTwin(source.mProgramId))
        return 0;
    std::string vertex = vertexStage->mSource;
    std::string fragment = fragmentStage->mSource;
    // The names stay the same and only the storage changes, so the rest of the shader body works
    // unedited. These edits are made on copies, so giving up halfway leaves the source program's
    // text alone.
    if (!ReplaceOnce(vertex, "uniform mat4 mtxModel;", "layout(location = 3) in mat4 mtxModel;") ||
        !ReplaceOnce(vertex, "uniform vec2 offset;", "layout(location = 7) in vec2 offset;") ||
        !ReplaceOnce(vertex, "uniform vec2 scale;", "layout(location = 8) in vec2 scale;"))
        return 0;
    if (flatColor)
    {
        // Renaming main lets a new main, appended below, run the original body and then pass the
        // colour on. In the fragment stage the define redirects each later use of uModulationColor
        // to the varying. It is flat so that the whole sprite receives the exact instance value
        // without interpolation.
        if (!ReplaceOnce(vertex, "void main()", "void SpriteMain()") ||
            !ReplaceOnce(fragment, "uniform vec4 uModulationColor;",
                         "flat in vec4 vInstanceColor;\n#define uModulationColor vInstanceColor"))
            return 0;
        vertex += "\nlayout(location = 9) in vec4 aInstanceColor;\n"
                  "flat out vec4 vInstanceColor;\n"
                  "void main()\n{\n    SpriteMain();\n    vInstanceColor = aInstanceColor;\n}\n";
    }

    const GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex);
    // The fragment stage is not compiled when the vertex stage has failed; the clean-up below
    // copes with either id being 0.
    const GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, fragment) : 0;
    GLuint twin = 0;
    if (vs && fs)
    {
        twin = glCreateProgram();
        glAttachShader(twin, vs);
        glAttachShader(twin, fs);
        glLinkProgram(twin);
        GLint linked = GL_FALSE;
        glGetProgramiv(twin, GL_LINK_STATUS, &linked);
        // A linked program keeps its own code, so the stages can be detached and deleted whatever
        // the outcome.
        glDetachShader(twin, vs);
        glDetachShader(twin, fs);
        if (linked != GL_TRUE)
        {
            glDeleteProgram(twin);
            twin = 0;
        }
    }
    if (vs)
        glDeleteShader(vs);
    if (fs)
        glDeleteShader(fs);
    return twin;
}

bool SameColor(const KRVec4& a, const KRVec4& b)
{
    // Compares bytes, so 0.0 and -0.0 count as different. That only sends the run to the
    // per-instance colour twin, which draws it correctly as well.
    return std::memcmp(&a, &b, sizeof(KRVec4)) == 0;
}

template <typename T> T* Loaded(const TResource<T>* resource)
{
    return resource ? resource->GetRawResource() : nullptr;
}

} // namespace

// Two sprites may share a draw only when this holds. Batchable writes mBlend for custom blending
// alone, so for other modes the comparison relies on RunKey giving those values a fixed start.
bool SpriteBatch::RunKey::operator==(const RunKey& o) const
{
    return mProgram == o.mProgram && mModel == o.mModel && mTexture == o.mTexture &&
           mbUnbindTexture == o.mbUnbindTexture && mNoise == o.mNoise && mBlendMode == o.mBlendMode &&
           std::equal(std::begin(mBlend), std::end(mBlend), std::begin(o.mBlend));
}

// The GL context must still be current here, since the twins and buffers are deleted through it.
SpriteBatch::~SpriteBatch()
{
    for (const Twin& twin : mTwins)
    {
        if (twin.mFlat)
            glDeleteProgram(twin.mFlat);
        if (twin.mUniform)
            glDeleteProgram(twin.mUniform);
    }
    if (mInstanceBuffer)
        glDeleteBuffers(1, &mInstanceBuffer);
    if (mVertexArray)
        glDeleteVertexArrays(1, &mVertexArray);
}

void SpriteBatch::BuildTwins(Twin& twin, ShaderProgram* program)
{
    if (twin.mFlat)
        glDeleteProgram(twin.mFlat);
    if (twin.mUniform)
        glDeleteProgram(twin.mUniform);
    twin.mSource = program;
    twin.mLinkCount = program->LinkCount();
    twin.mFlat = BuildTwin(*program, true);
    // The one-colour twin is tried only after the flat one succeeds, so mFlat alone tells whether
    // a program can be instanced. A failure is remembered with the link count and not retried for
    // each sprite, only after the next link.
    twin.mUniform = twin.mFlat ? BuildTwin(*program, false) : 0;
    twin.mFlatViewProj = twin.mFlat ? glGetUniformLocation(twin.mFlat, "mtxViewProj") : -1;
    twin.mUniformViewProj = twin.mUniform ? glGetUniformLocation(twin.mUniform, "mtxViewProj") : -1;
    twin.mUniformColor = twin.mUniform ? glGetUniformLocation(twin.mUniform, "uModulationColor") : -1;
}

void SpriteBatch::SetInstance(Instance& out, const KRMtx44& model, const KRVec2& offset, const KRVec2& scale,
                              const KRVec4& color)
{
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            out.mModelColumns[column * 4 + row] = model.m[row][column];
    out.mOffset = offset;
    out.mScale = scale;
    out.mColor = color;
}

// Builds the twins on the first request for a program, so that request bears the cost of
// compiling. Use the pointer at once instead of keeping it, since a later call may add to mTwins
// or rebuild the entry.
const SpriteBatch::Twin* SpriteBatch::TwinOf(ShaderProgram* program)
{
    for (Twin& twin : mTwins)
    {
        if (twin.mSource != program)
            continue;
        // Linked again: the sources may have changed.
        if (twin.mLinkCount != program->LinkCount())
            BuildTwins(twin, program);
        return &twin;
    }
    mTwins.emplace_back();
    BuildTwins(mTwins.back(), program);
    return &mTwins.back();
}

bool SpriteBatch::CanDrawInstanced(ShaderProgram* program, const Model* model)
{
    // DrawInstanced draws filled, indexed triangles from these buffers, so a model with another
    // primitive or fill mode, or with nothing uploaded, must be refused here.
    if (!mEnabled || !program || !model || !model->mVAO || !model->mVBO || !model->mIBO || model->mVertices.empty() ||
        model->mPrimitive != Model::kTriangles || model->mFillMode != Model::kFill)
        return false;
    const Twin* twin = TwinOf(program);
    return twin && twin->mFlat;
}

// Fills the key, instance and model matrix for one sprite. On false they may be partly written and
// must not be used.
bool SpriteBatch::Batchable(Renderable* renderable, RunKey& key, Instance& instance, KRMtx44& model)
{
    // A subclass draws in its own way; a mode outside the three keeps the previous draw's blend state.
    if (renderable->GetType() != Renderable::GetStaticType() || renderable->mBlendMode < Renderable::kAlphaBlending ||
        renderable->mBlendMode > Renderable::kCustomBlending)
        return false;
    ShaderProgram* program = renderable->GetShaderProgram();
    Model* mesh = renderable->GetModel();
    if (!CanDrawInstanced(program, mesh) || renderable->HasPreDrawListener())
        return false;

    // The texture choice of Renderable::Bind; a case that would draw with whatever was bound before is left to it.
    KRVec2 offset(0.0f, 0.0f), scale(1.0f, 1.0f);
    // A loaded texture wins over the atlas. A texture resource that holds no image yet falls
    // through to the atlas, if there is one.
    const Texture* image = Loaded(renderable->mTexture);
    const TextureAtlas* atlas = Loaded(renderable->mAtlas);
    if (image)
    {
        if (!image->GLName())
            return false;
        key.mTexture = image->GLName();
    }
    else if (atlas)
    {
        const Texture* page = Loaded(atlas->FindRegionTexture(renderable->mAtlasRegion));
        if (!page || !page->GLName())
            return false;
        key.mTexture = page->GLName();
        KRVec2 first, second;
        atlas->GetRegionUV(renderable->mAtlasRegion, first, second);
        // The corners become an origin and an extent: a region from (0.25, 0.5) to (0.5, 1.0)
        // gives offset (0.25, 0.5) and scale (0.25, 0.5). A plain texture keeps offset 0 and scale
        // 1, which covers the whole image.
        offset = first;
        scale = second - first;
    }
    else
    {
        return false;
    }
    key.mProgram = program;
    key.mModel = mesh;
    // Tests the resource and not the loaded image, so it is true even when the atlas page was
    // chosen because the texture had no image.
    key.mbUnbindTexture = renderable->mTexture != nullptr;
    const Texture* noise = Loaded(renderable->mNoiseTexture);
    key.mNoise = noise ? noise->GLName() : 0;
    key.mBlendMode = renderable->mBlendMode;
    if (key.mBlendMode == Renderable::kCustomBlending)
    {
        key.mBlend[0] = renderable->mBlendEq;
        key.mBlend[1] = renderable->mBlendSrcRGB;
        key.mBlend[2] = renderable->mBlendDstRGB;
        key.mBlend[3] = renderable->mBlendSrcA;
        key.mBlend[4] = renderable->mBlendDstA;
    }

    Transform world = renderable->mTransform ? renderable->mTransform->mWorld : Transform();
    // Atlas sprites are mirrored vertically through the scale. `world` is a copy, so the transform
    // component keeps its own value.
    if (!image && atlas)
        world.scale.y = -world.scale.y;
    model = world.GetMatrix44() * KRMtx44::Identity();
    SetInstance(instance, model, offset, scale, renderable->mModulationColor);
    return true;
}

void SpriteBatch::Submit(Renderable* renderable)
{
    RunKey key;
    Instance instance;
    KRMtx44 model;
    if (!mEnabled || !Batchable(renderable, key, instance, model))
    {
        // The pending run was submitted earlier and must reach the screen first, or this sprite
        // would end up beneath what it should cover.
        Flush();
        renderable->Render();
        return;
    }
    // The key is compared only while a run is pending, since after a flush mKey still describes
    // the finished run.
    if (!mRun.empty() && !(key == mKey))
        Flush();
    mKey = key;
    mRun.push_back(instance);
    // Kept apart from the instance, which holds the matrix transposed; Flush needs the row-major
    // form for SetUniform.
    std::memcpy(mLastModel, model.m, sizeof mLastModel);
    // The sprite's own bind counts its time even though this program does not read it.
    renderable->mGlobalTime += static_cast<float>(GetInstance<FRC>()->mDt);
}

void SpriteBatch::Flush()
{
    // Flushing with nothing pending changes no GL state, so it can be called freely.
    if (mRun.empty())
        return;
    // The blend state of a sprite's own bind (runs hold modes 0 to 2 only).
    ApplyBlendState(mKey.mBlendMode, mKey.mBlend[0], mKey.mBlend[1], mKey.mBlend[2], mKey.mBlend[3], mKey.mBlend[4]);
    KRO_CHECK_GL();
    DrawInstanced(mKey.mProgram, mKey.mModel, mKey.mTexture, mKey.mNoise, mRun.data(), mRun.size());

    // The source program keeps the last sprite's values, as after that sprite's own draw.
    ShaderProgram* program = mKey.mProgram;
    const Instance& last = mRun.back();
    // SetUniform writes to the program in use, and the draw left a twin current, so the source
    // program must be selected first.
    glUseProgram(program->mProgramId);
    program->SetUniform(ShaderProgram::kMtxModel, KRMtx44(&mLastModel[0][0]));
    program->SetUniform(ShaderProgram::kModulationColor, last.mColor);
    program->SetUniform(ShaderProgram::kDiffuse, 0);
    program->SetUniform(ShaderProgram::kOffset, last.mOffset);
    program->SetUniform(ShaderProgram::kScale, last.mScale);

    // The vertex array goes first because the element buffer binding is part of it. Unbinding that
    // buffer earlier would remove it from mVertexArray.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glUseProgram(0);
    if (mKey.mbUnbindTexture)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Cleared last, because `last` refers into the run until the uniforms are written.
    mRun.clear();
}

void SpriteBatch::DrawInstanced(ShaderProgram* program, Model* model, uint32_t texture, uint32_t noise,
                                const Instance* instances, size_t count)
{
    // Blend state is the caller's business and must be set before this call. Without a usable twin
    // nothing is drawn, so CanDrawInstanced should be asked first.
    const Twin* twin = TwinOf(program);
    if (!twin || !twin->mFlat || !model || count == 0)
        return;
    // Done once: each attribute pointer remembers the buffer bound when it was set, and
    // mInstanceBuffer keeps its name while its contents are replaced for each draw.
    if (!mVertexArray)
    {
        glGenVertexArrays(1, &mVertexArray);
        glGenBuffers(1, &mInstanceBuffer);
        glBindVertexArray(mVertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
        for (GLuint column = 0; column < 4; ++column)
        {
            // The matrix is fed as four vec4 attributes, at byte offsets 0, 16, 32 and 48 from
            // mModelColumns. A divisor of 1 advances each attribute once per sprite instead of
            // once per vertex.
            glVertexAttribPointer(
                kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<const void*>(offsetof(Instance, mModelColumns) + column * 4 * sizeof(float)));
            glVertexAttribDivisor(kModelAttribute + column, 1);
            glEnableVertexAttribArray(kModelAttribute + column);
        }
        const struct
        {
            GLuint attribute;
            GLint size;
            size_t offset;
        } kRest[] = {{kOffsetAttribute, 2, offsetof(Instance, mOffset)},
                     {kScaleAttribute, 2, offsetof(Instance, mScale)},
                     {kColorAttribute, 4, offsetof(Instance, mColor)}};
        for (const auto& rest : kRest)
        {
            glVertexAttribPointer(rest.attribute, rest.size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(rest.offset));
            glVertexAttribDivisor(rest.attribute, 1);
            glEnableVertexAttribArray(rest.attribute);
        }
        KRO_CHECK_GL();
    }

    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    // Gives the buffer a new store sized for this run, so an earlier draw still in progress keeps
    // its data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), instances, GL_STREAM_DRAW);
    // The model's own vertices, in the layout Model::Upload gives them.
    glBindBuffer(GL_ARRAY_BUFFER, model->mVBO);
    // Set again on each call because these pointers take the buffer bound at that moment, and each
    // model has its own.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, mPosition)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, mTexCoord)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, mColor)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Must come after mVertexArray is bound, since the index buffer is recorded in it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, model->mIBO);

    // The run sees the view its source program was given for this camera.
    float viewProj[16];
    // GL returns the matrix in column order, so it is passed on with GL_FALSE, unlike the
    // transposing upload in SetUniform.
    glGetUniformfv(program->mProgramId, program->Location(ShaderProgram::kMtxViewProj), viewProj);
    // Starts false when only the flat twin exists. A single instance skips the loop and counts as
    // one colour.
    bool oneColor = twin->mUniform != 0;
    for (size_t i = 1; oneColor && i < count; ++i)
        oneColor = SameColor(instances[i].mColor, instances[0].mColor);
    if (oneColor)
    {
        glUseProgram(twin->mUniform);
        glUniformMatrix4fv(twin->mUniformViewProj, 1, GL_FALSE, viewProj);
        glUniform4f(twin->mUniformColor, instances[0].mColor.x, instances[0].mColor.y, instances[0].mColor.z,
                    instances[0].mColor.w);
    }
    else
    {
        glUseProgram(twin->mFlat);
        glUniformMatrix4fv(twin->mFlatViewProj, 1, GL_FALSE, viewProj);
    }

    if (noise)
    {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, noise);
    }
    // Unit 0 is selected after the noise unit, so it is the active one when the call returns. The
    // twins' sampler is not set here, because GLSL samplers start at 0 after linking.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // The vertex count serves as the index count, capped at kMaxIndexedVertices because the
    // indices are 16-bit.
    const GLsizei vertices =
        static_cast<GLsizei>(std::min(model->mVertices.size(), static_cast<size_t>(Model::kMaxIndexedVertices)));
    glDrawElementsInstancedBaseVertex(GL_TRIANGLES, vertices, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count),
                                      0);
    KRO_CHECK_GL();
}

} // namespace KRO
