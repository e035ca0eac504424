// Particle emitters in a real GL context: a known emitter drawn through the camera pass and read back, with
// the expected colours computed from the blend equations.
#include "Support/GfxTestSupport.h"
#include "Support/TestFiles.h"

#include "Engine/Core/KROMainEngine.h"
#include "Engine/Graphics/Components/KROParticleEmitter.h"
#include "Engine/Graphics/KROEmitterProperties.h"
#include "Engine/Resources/KROGfxImporters.h"

#include <algorithm>
#include <nlohmann/json.hpp>

using namespace KRO;
using namespace KRO::Test;

namespace
{
constexpr int kCx = GLTestContext::kWidth / 2;
constexpr int kCy = GLTestContext::kHeight / 2;
constexpr float kBg = 0.1f; // the background grey

// Still particles of one colour, each a 20 x 20 quad, living long enough for every test.
EmitterProperties StillSettings(const KRVec4& color)
{
    EmitterProperties s;
    s.mLifeTimeRange[0] = 100.0f;
    for (int i = 0; i < 4; ++i)
    {
        s.mColorRange[i] = color;
        s.mScaleRange[i] = KRVec2(20, 20);
    }
    return s;
}

class ParticleGLTest : public GfxTest
{
  protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        if (HasFatalFailure())
            return;
        mSpace = NewSpace();
        AddPixelCamera(mSpace, 0, KRVec4(kBg, kBg, kBg, 1));
        SolidTexture("white.png", 255, 255, 255, 255);
        ResourceManager* resources = GetInstance<ResourceManager>();
        resources->AddImporter(".gfx", new EmitterPropertyImporter());
    }

    // Writes `settings` as a ".gfx" file, imports it and returns its resource, as a scene would get it.
    TResource<EmitterProperties>* ImportSettings(const std::string& name, EmitterProperties settings,
                                                 const std::string& image)
    {
        json j;
        settings.Write(j);
        j["mParticlePath"] = image;
        const std::string path = WriteTempFile("particles/" + name, j.dump());
        GetInstance<ResourceManager>()->LoadResource(path.c_str(), false, false);
        return GetResource<EmitterProperties>(name);
    }

    // A started emitter at `position` with a pool of `count`.
    ParticleEmitter* AddEmitter(TResource<EmitterProperties>* settings, int32_t count, const KRVec3& position,
                                int32_t blendMode = Renderable::kAlphaBlending)
    {
        auto* object = new GameObject;
        object->mName = "Emitter";
        mSpace->AddChild(object);
        AddTransform(object, position, KRVec2(1, 1));
        auto* emitter = object->AddComp<ParticleEmitter>();
        emitter->mModel = GetResource<Model>("Quad.model");
        emitter->mShaderProgram = GetResource<ShaderProgram>("TextureMap.shader");
        emitter->mBlendMode = blendMode;
        emitter->mProperties = settings;
        emitter->SetParticleCount(count);
        object->Initialize();
        object->LateInitialize();
        return emitter;
    }

    static Rgba Grey(float v) { return ToRgba8(v, v, v, 1.0f); }

    GameObject* mSpace = nullptr;
};
} // namespace

TEST_F(ParticleGLTest, EveryLiveParticleIsDrawnInItsColourAndAddsUpUnderAdditiveBlending)
{
    const KRVec4 color(0.2f, 0.1f, 0.05f, 1.0f);
    EmitterProperties settings = StillSettings(color);
    settings.mEmitRate = 4;
    ParticleEmitter* emitter =
        AddEmitter(ImportSettings("sparks.gfx", settings, "white.png"), 4, KRVec3(0, 0, 0), Renderable::kAdditive);
    ASSERT_NE(emitter->GetProperties(), nullptr);
    ASSERT_NE(emitter->GetProperties()->ParticleTexture(), nullptr);
    mGfx->RenderCameras();
    // Four quads at the emitter, each adding its colour to the grey background.
    EXPECT_RGBA_NEAR(ReadPixel(kCx, kCy), ToRgba8(kBg + 4 * 0.2f, kBg + 4 * 0.1f, kBg + 4 * 0.05f, 1), 2);
    EXPECT_RGBA_NEAR(ReadPixel(kCx + 8, kCy - 8), ToRgba8(kBg + 4 * 0.2f, kBg + 4 * 0.1f, kBg + 4 * 0.05f, 1), 2);
    // Nothing outside the 20 x 20 quads.
    EXPECT_RGBA_NEAR(ReadPixel(kCx + 14, kCy), Grey(kBg), 1);
    EXPECT_RGBA_NEAR(ReadPixel(kCx, kCy + 14), Grey(kBg), 1);

    // Two of the four die and are never revived at a rate of 2: half the light.
    emitter->mParticles[2].mbActive = false;
    emitter->mParticles[3].mbActive = false;
    EmitterProperties* live = emitter->GetProperties();
    live->mEmitRate = 2;
    mGfx->RenderCameras();
    EXPECT_EQ(CountLiveParticles(emitter->mParticles, 4), 2);
    EXPECT_RGBA_NEAR(ReadPixel(kCx, kCy), ToRgba8(kBg + 2 * 0.2f, kBg + 2 * 0.1f, kBg + 2 * 0.05f, 1), 2);
}

TEST_F(ParticleGLTest, RevivedParticlesAppearAtTheEmitterShape)
{
    EmitterProperties settings = StillSettings(KRVec4(1, 1, 1, 1));
    settings.mEmitRate = 1;
    settings.mEmitShapeType = ES_RECT;
    settings.mEmitShapeOffset = KRVec2(60, -40); // a rectangle of size 0: exactly this point
    ParticleEmitter* emitter =
        AddEmitter(ImportSettings("offset.gfx", settings, "white.png"), 1, KRVec3(-50, 20, 0), Renderable::kAdditive);
    // The start-up burst revives in place (at the world origin); a particle revived by the rate is placed.
    emitter->mParticles[0].mbActive = false;
    mGfx->RenderCameras();
    EXPECT_RGBA_NEAR(ReadPixel(kCx + 10, kCy - 20), Grey(1.0f), 1);
    EXPECT_RGBA_NEAR(ReadPixel(kCx, kCy), Grey(kBg), 1);
}

TEST_F(ParticleGLTest, TheEmitterSetsItsOwnBlendStateAndImageMapping)
{
    // A 4 x 1 image, red on the left half and green on the right.
    const std::vector<uint8_t> halves = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    LoadTexture(WriteTempPng("halves.png", 4, 1, 4, halves));
    EmitterProperties settings = StillSettings(KRVec4(1, 1, 1, 0.5f));
    settings.mEmitRate = 1;
    settings.mScaleRange[0] = settings.mScaleRange[1] = KRVec2(80, 20);
    AddEmitter(ImportSettings("halves.gfx", settings, "halves.png"), 1, KRVec3(0, 0, 0), Renderable::kAlphaBlending);

    // Whatever an earlier draw left behind: additive blending and an atlas region's mapping on the shared
    // sprite program.
    ShaderProgram* program = GetResource<ShaderProgram>("TextureMap.shader")->GetRawResource();
    glUseProgram(program->mProgramId);
    program->SetUniform("offset", KRVec2(0.5f, 0.0f));
    program->SetUniform("scale", KRVec2(0.5f, 1.0f));
    glBlendFunc(GL_ONE, GL_ONE);
    mGfx->RenderCameras();

    // Alpha blending at half alpha, red on the left quarter and green on the right quarter.
    EXPECT_RGBA_NEAR(ReadPixel(kCx - 20, kCy), ToRgba8(0.5f + kBg * 0.5f, kBg * 0.5f, kBg * 0.5f, 0.75f), 2);
    EXPECT_RGBA_NEAR(ReadPixel(kCx + 20, kCy), ToRgba8(kBg * 0.5f, 0.5f + kBg * 0.5f, kBg * 0.5f, 0.75f), 2);
}

TEST_F(ParticleGLTest, SettingsThatAreNotLoadedDrawNothing)
{
    auto* object = new GameObject;
    mSpace->AddChild(object);
    AddTransform(object, KRVec3(0, 0, 0), KRVec2(1, 1));
    auto* emitter = object->AddComp<ParticleEmitter>();
    emitter->FromJson(json{{"Model", "data\\Models\\Quad.model"},
                           {"ShaderProgram", "data\\Shaders\\TextureMap.shader"},
                           {"Color R", 1.0},
                           {"Color G", 1.0},
                           {"Color B", 1.0},
                           {"Color A", 1.0},
                           {"ParticleCount", 10},
                           {"EmitterProperty", "data\\Particles\\nowhere.gfx"}});
    object->Initialize();
    object->LateInitialize();
    EXPECT_EQ(emitter->mProperties->mName, "nowhere.gfx");
    EXPECT_EQ(emitter->GetProperties(), nullptr);
    EXPECT_EQ(emitter->mParticles.size(), 10u);
    EXPECT_EQ(CountLiveParticles(emitter->mParticles, 10), 0);
    mGfx->RenderCameras();
    EXPECT_RGBA_NEAR(ReadPixel(kCx, kCy), Grey(kBg), 1);
    EXPECT_EQ(CountLiveParticles(emitter->mParticles, 10), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(ParticleGLTest, WhilePausedParticlesStandStillButAreStillDrawn)
{
    EmitterProperties settings = StillSettings(KRVec4(1, 1, 1, 1));
    settings.mEmitRate = 1;
    settings.mAngDragRange[0] = settings.mAngDragRange[1] = 1.0f;
    settings.mAngDragRange[2] = settings.mAngDragRange[3] = 1.0f;
    settings.mVelRange[0] = settings.mVelRange[1] = KRVec2(60, 0);
    settings.mVelRange[2] = settings.mVelRange[3] = KRVec2(60, 0);
    ParticleEmitter* emitter =
        AddEmitter(ImportSettings("moving.gfx", settings, "white.png"), 1, KRVec3(0, 0, 0), Renderable::kAdditive);
    GetInstance<FRC>()->mDt = 0.5;
    GetInstance<MainEngine>()->mbPaused = true;
    for (int frame = 0; frame < 3; ++frame)
        mGfx->RenderCameras();
    EXPECT_EQ(emitter->mParticles[0].mTransform.position.x, 0.0f);
    EXPECT_RGBA_NEAR(ReadPixel(kCx, kCy), Grey(1.0f), 1);

    GetInstance<MainEngine>()->mbPaused = false;
    GetInstance<FRC>()->mTimeScale = 0.5f; // slow motion does not slow particles
    mGfx->RenderCameras();
    EXPECT_NEAR(emitter->mParticles[0].mTransform.position.x, 30.0f, 1e-4f);
    EXPECT_RGBA_NEAR(ReadPixel(kCx + 30, kCy), Grey(1.0f), 1);
    EXPECT_RGBA_NEAR(ReadPixel(kCx - 5, kCy), Grey(kBg), 1);
}
