// The whole draw path against a committed picture: a busy scene (hundreds of sprites of two images at tied and
// scattered depths, every blend mode, translucent ones, an atlas region, a second program, a sprite whose
// pre-draw listener retints it, a disabled sprite, a particle emitter and a second camera drawing over the
// first) must come out pixel for pixel as the golden image, which the straightforward one-draw-per-sprite
// renderer made. Set KRO_WRITE_GOLDEN=1 to write the golden image anew from the current renderer.
#include "Support/GfxTestSupport.h"
#include "Support/TestFiles.h"

#include "Engine/Core/KROEvents.h"
#include "Engine/Graphics/Components/KROParticleEmitter.h"
#include "Engine/Graphics/KROEmitterProperties.h"
#include "Engine/Graphics/KROSpriteBatch.h"
#include "Engine/Graphics/KROTextureAtlas.h"

#include <cstdlib>
#include <cstring>
#include <stb_image.h>

using namespace KRO;
using namespace KRO::Test;

namespace
{
const char* const kGolden = "tests/Engine/Graphics/Golden/DrawPath.png";

// A small deterministic generator, so the scene does not depend on the C library's rand.
struct Lcg
{
    uint32_t mState = 12345u;
    uint32_t Next()
    {
        mState = mState * 1664525u + 1013904223u;
        return mState >> 8;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 10001u) / 10000.0f; }
    int Pick(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

// A w x h image whose every texel differs, so a wrong texture coordinate shows.
std::vector<uint8_t> Pattern(int w, int h, int seed)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t* px = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            px[0] = static_cast<uint8_t>(x * 255 / (w - 1));
            px[1] = static_cast<uint8_t>(y * 255 / (h - 1));
            px[2] = static_cast<uint8_t>(((x + y + seed) % 3) * 120);
            px[3] = static_cast<uint8_t>(((x ^ y) & 1) ? 255 : 160 + seed * 20);
        }
    return rgba;
}

// Retints the sprite it listens on, through the program bound for its draw.
struct Retint
{
    bool OnPreDraw(PreDrawEvent*)
    {
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glUniform4f(glGetUniformLocation(static_cast<GLuint>(program), "uModulationColor"), 0.2f, 1.0f, 0.3f, 1.0f);
        ++mCalls;
        return false;
    }
    int mCalls = 0;
};

class GfxDrawPathTest : public GfxTest
{
  protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        if (HasFatalFailure())
            return;
        LoadTexture(WriteTempPng("draw/a.png", 16, 16, 4, Pattern(16, 16, 0)));
        LoadTexture(WriteTempPng("draw/b.png", 8, 8, 4, Pattern(8, 8, 1)));
        LoadTexture(WriteTempPng("draw/page.png", 32, 32, 4, Pattern(32, 32, 2)));
        const std::string atlasPath = WriteTempFile("draw/page.atlas", "page.png\n"
                                                                       "size: 32, 32\n"
                                                                       "format: RGBA8888\n"
                                                                       "filter: Linear, Linear\n"
                                                                       "repeat: none\n"
                                                                       "corner\n"
                                                                       "  bounds: 4, 2, 20, 12\n");
        auto* atlas = new TextureAtlas;
        atlas->Load(atlasPath.c_str());
        mAtlas = ProvideResource<TextureAtlas>("page.atlas", atlas, atlasPath);
        BorrowBuiltinProgram("VertexColor.shader");
        SolidTexture("white.png", 255, 255, 255, 255);
    }

    // The busy scene described at the top of the file.
    void BuildScene()
    {
        Space* back = NewSpace("Back");
        Space* front = NewSpace("Front");
        AddPixelCamera(back, 0, KRVec4(0.1f, 0.12f, 0.2f, 1.0f));
        AddPixelCamera(front, 1, KRVec4(0, 0, 0, 1), false);
        Texture* a = GetResource<Texture>("a.png")->GetRawResource();
        Texture* b = GetResource<Texture>("b.png")->GetRawResource();

        Lcg rng;
        for (int i = 0; i < 400; ++i)
        {
            // Runs of one image, broken now and then by the other.
            Texture* image = (i / 7) % 5 == 4 ? b : a;
            const float z = static_cast<float>(rng.Pick(9) - 4); // many equal depths
            Renderable* sprite = AddSprite(back, image, KRVec3(rng.Range(-170, 170), rng.Range(-130, 130), z),
                                           KRVec2(rng.Range(4, 48), rng.Range(4, 48)));
            sprite->mTransform->mLocal.rotation = rng.Range(-3.1f, 3.1f);
            sprite->mTransform->UpdateWorld();
            sprite->mModulationColor =
                KRVec4(rng.Range(0.3f, 1), rng.Range(0.3f, 1), rng.Range(0.3f, 1), rng.Range(0.4f, 1));
            const int mode = rng.Pick(10);
            if (mode == 8)
                sprite->mBlendMode = Renderable::kAdditive;
            else if (mode == 9)
            {
                sprite->mBlendMode = Renderable::kCustomBlending;
                sprite->mBlendEq = GL_FUNC_ADD;
                sprite->mBlendSrcRGB = GL_ONE;
                sprite->mBlendDstRGB = GL_ONE_MINUS_SRC_COLOR;
                sprite->mBlendSrcA = GL_ONE;
                sprite->mBlendDstA = GL_ZERO;
            }
            if (i % 37 == 5)
                sprite->SetTranslucent(true);
        }

        // An atlas region, a sprite of another program, a disabled one and a retinted one.
        Renderable* region = AddSprite(back, nullptr, KRVec3(-60, 40, 2), KRVec2(40, 20));
        region->mAtlas = mAtlas;
        region->mAtlasRegion = "corner";
        region->mbUseTexture = false;
        Renderable* coloured = AddSprite(back, a, KRVec3(70, -50, 1), KRVec2(50, 30));
        coloured->mShaderProgram = GetResource<ShaderProgram>("VertexColor.shader");
        Renderable* disabled = AddSprite(back, b, KRVec3(0, 0, 4), KRVec2(300, 300));
        disabled->mEnabled = false;
        Renderable* retinted = AddSprite(back, a, KRVec3(30, 30, 0), KRVec2(36, 36));
        GetInstance<EventSystem>()->Subscribe(retinted->mOwner, &mRetint, &Retint::OnPreDraw);

        // The front space: a few sprites and an emitter over the back picture.
        for (int i = 0; i < 20; ++i)
            AddSprite(front, i % 2 ? a : b, KRVec3(rng.Range(-150, 150), rng.Range(-100, 100), rng.Range(-1, 1)),
                      KRVec2(12, 12), i % 3 ? Renderable::kAlphaBlending : Renderable::kAdditive);
        EmitterProperties* settings = new EmitterProperties;
        settings->mMaxActiveCount = 120;
        settings->mEmitRate = -1;
        settings->mLifeTimeRange[0] = 100.0f;
        settings->mEmitShapeType = ES_RECT;
        settings->mEmitShapeSize = KRVec2(260, 180);
        for (int k = 0; k < 4; ++k)
        {
            settings->mScaleRange[k] = KRVec2(5.0f + k, 4.0f + k);
            settings->mColorRange[k] = KRVec4(1.0f, 0.4f + 0.15f * k, 0.2f, 0.7f);
            settings->mRotRange[k] = 0.4f * k;
        }
        settings->mParticleTexture = GetResource<Texture>("white.png");
        auto* emitterObject = new GameObject;
        front->AddChild(emitterObject);
        AddTransform(emitterObject, KRVec3(0, 0, 3), KRVec2(1, 1));
        auto* emitter = emitterObject->AddComp<ParticleEmitter>();
        emitter->mModel = GetResource<Model>("Quad.model");
        emitter->mShaderProgram = GetResource<ShaderProgram>("TextureMap.shader");
        emitter->mBlendMode = Renderable::kAdditive;
        emitter->mProperties = ProvideResource<EmitterProperties>("draw.gfx", settings, "draw.gfx");
        emitter->SetParticleCount(120);
        emitterObject->Initialize();
        emitterObject->LateInitialize();
        // The start-up burst is not placed: the rate places them all at the first draw.
        for (Particle& p : emitter->mParticles)
            p.mbActive = false;
    }

    TResource<TextureAtlas>* mAtlas = nullptr;
    Retint mRetint;
};

// Counts the draws of the engine by standing between it and the driver's entry points.
PFNGLDRAWELEMENTSBASEVERTEXPROC gRealDraw = nullptr;
PFNGLDRAWELEMENTSINSTANCEDBASEVERTEXPROC gRealInstancedDraw = nullptr;
int gDraws = 0;
int gInstances = 0;
void GLAPIENTRY CountDraw(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint base)
{
    ++gDraws;
    ++gInstances;
    gRealDraw(mode, count, type, indices, base);
}
void GLAPIENTRY CountInstancedDraw(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances,
                                   GLint base)
{
    ++gDraws;
    gInstances += instances;
    gRealInstancedDraw(mode, count, type, indices, instances, base);
}
struct DrawCounter
{
    DrawCounter()
    {
        gRealDraw = glDrawElementsBaseVertex;
        gRealInstancedDraw = glDrawElementsInstancedBaseVertex;
        glDrawElementsBaseVertex = CountDraw;
        glDrawElementsInstancedBaseVertex = CountInstancedDraw;
        gDraws = gInstances = 0;
    }
    ~DrawCounter()
    {
        glDrawElementsBaseVertex = gRealDraw;
        glDrawElementsInstancedBaseVertex = gRealInstancedDraw;
    }
};

// Two frames, so that whatever the first leaves behind (bound objects, blend state, uniforms) is drawn over.
std::vector<uint8_t> DrawTwoFrames(Graphics* gfx, int& draws, int& instances)
{
    gfx->RenderCameras();
    DrawCounter counter;
    gfx->RenderCameras();
    draws = gDraws;
    instances = gInstances;
    return GLTestContext::Get()->ReadAll();
}
} // namespace

TEST_F(GfxDrawPathTest, ABusySceneMatchesTheGoldenPicturePixelForPixel)
{
    std::srand(7);
    BuildScene();
    int draws = 0, instances = 0;
    const std::vector<uint8_t> pixels = DrawTwoFrames(mGfx, draws, instances);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The picture is made by runs (the emitter's 120 particles and the longer runs of one image each one
    // draw), not one draw per sprite.
    EXPECT_EQ(instances, 543);
    EXPECT_LT(draws, 300);
    EXPECT_EQ(mRetint.mCalls, 2) << "the listener hears its sprite's draw once a frame";

    if (const char* write = std::getenv("KRO_WRITE_GOLDEN"); write && *write == '1')
    {
        ASSERT_TRUE(mGL->SavePng(kGolden));
        GTEST_SKIP() << "wrote " << kGolden;
    }

    int w = 0, h = 0, channels = 0;
    stbi_uc* golden = stbi_load(kGolden, &w, &h, &channels, 4);
    ASSERT_NE(golden, nullptr) << kGolden;
    ASSERT_EQ(w, mGL->mWidth);
    ASSERT_EQ(h, mGL->mHeight);
    // The golden file is top row first; the read-back is bottom row first.
    int differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint8_t* got = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            const uint8_t* want = &golden[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
            if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2] || got[3] != want[3])
            {
                if (differing++ == 0)
                {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    stbi_image_free(golden);
    if (differing > 0)
        mGL->SavePng(GLTestContext::ArtifactDir() + "/DrawPath-actual.png");
    EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << "); the picture is in artifacts";
}

TEST_F(GfxDrawPathTest, ConsecutiveSpritesOfOneStateGoOutAsOneDrawAndAnythingElseEndsTheRun)
{
    // A program with a uniform of its own ("T") cannot take its per-sprite values from a run.
    ResourceManager* resources = GetInstance<ResourceManager>();
    resources->LoadResource("data/Shaders/Slider.frag", true, true);
    ProvideResource<ShaderProgram>("Slider.shader",
                                   mGfx->CreateShaderProgram("data/Shaders/Slider.shader",
                                                             GetResource<Shader>("VertexTransform.vert"),
                                                             GetResource<Shader>("Slider.frag")),
                                   "data/Shaders/Slider.shader");
    struct Case
    {
        const char* name;
        int sprites;
        int imageEvery; // every n-th sprite (by depth) shows the other image; 0 never
        int listenerAt; // the sprite whose owner a PreDrawEvent listener watches; -1 none
        const char* program;
        int expectedDraws;
    };
    const Case cases[] = {
        {"one run", 50, 0, -1, "TextureMap.shader", 1},
        {"images alternating", 10, 1, -1, "TextureMap.shader", 10},
        {"images in runs of five", 20, 5, -1, "TextureMap.shader", 4},
        {"a listener in the middle", 10, 0, 5, "TextureMap.shader", 3},
        {"a listener first", 10, 0, 0, "TextureMap.shader", 2},
        {"a program with a uniform of its own", 10, 0, -1, "Slider.shader", 10},
    };
    for (const Case& c : cases)
    {
        Space* space = NewSpace(c.name);
        AddPixelCamera(space);
        Texture* a = GetResource<Texture>("a.png")->GetRawResource();
        Texture* b = GetResource<Texture>("b.png")->GetRawResource();
        Retint retint;
        for (int i = 0; i < c.sprites; ++i)
        {
            const bool other = c.imageEvery > 0 && i % (c.imageEvery * 2) >= c.imageEvery;
            Renderable* sprite =
                AddSprite(space, other ? b : a, KRVec3(static_cast<float>(i * 5 - 100), 0, static_cast<float>(i)),
                          KRVec2(20, 20));
            sprite->mShaderProgram = GetResource<ShaderProgram>(c.program);
            if (i == c.listenerAt)
                GetInstance<EventSystem>()->Subscribe(sprite->mOwner, &retint, &Retint::OnPreDraw);
        }
        {
            DrawCounter counter;
            mGfx->RenderCameras();
            EXPECT_EQ(gDraws, c.expectedDraws) << c.name;
            EXPECT_EQ(gInstances, c.sprites) << c.name << ": every sprite drawn once";
        }
        EXPECT_EQ(retint.mCalls, c.listenerAt >= 0 ? 1 : 0) << c.name;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.name;
        GetInstance<Scene>()->ClearScene();
    }
}

// Counts the driver's uniform look-ups by name.
PFNGLGETUNIFORMLOCATIONPROC gRealGetUniformLocation = nullptr;
int gLookUps = 0;
GLint GLAPIENTRY CountLookUp(GLuint program, const GLchar* name)
{
    ++gLookUps;
    return gRealGetUniformLocation(program, name);
}

TEST_F(GfxDrawPathTest, AfterTheFirstFrameNoDrawLooksAUniformUpByName)
{
    std::srand(7);
    BuildScene();
    mGfx->RenderCameras();
    const int listenerCalls = mRetint.mCalls;
    gRealGetUniformLocation = glGetUniformLocation;
    glGetUniformLocation = CountLookUp;
    gLookUps = 0;
    mGfx->RenderCameras();
    mGfx->RenderCameras();
    glGetUniformLocation = gRealGetUniformLocation;
    // The test's own listener asks once per call; the engine never.
    EXPECT_EQ(gLookUps, mRetint.mCalls - listenerCalls);
    EXPECT_EQ(mRetint.mCalls - listenerCalls, 2);
}

TEST_F(GfxDrawPathTest, AProgramLinkedAgainLooksItsUniformsUpAgain)
{
    ShaderProgram* program = GetResource<ShaderProgram>("TextureMap.shader")->GetRawResource();
    ASSERT_NE(program, nullptr);
    const int32_t colour = program->Location("uModulationColor");
    EXPECT_GE(colour, 0);
    EXPECT_EQ(program->Location(ShaderProgram::kModulationColor), colour);
    EXPECT_EQ(program->Location("noSuchUniform"), -1);
    EXPECT_EQ(program->Location(ShaderProgram::kGlobalTime), -1) << "declared nowhere in the sprite shaders";

    const uint32_t links = program->LinkCount();
    program->LinkProgram();
    EXPECT_EQ(program->LinkCount(), links + 1);
    glUseProgram(program->mProgramId);
    program->SetUniform(ShaderProgram::kModulationColor, KRVec4(0.25f, 0.5f, 0.75f, 1.0f));
    program->SetUniform("offset", KRVec2(0.125f, 0.375f));
    float value[4] = {};
    glGetUniformfv(program->mProgramId, glGetUniformLocation(program->mProgramId, "uModulationColor"), value);
    EXPECT_EQ(value[0], 0.25f);
    EXPECT_EQ(value[2], 0.75f);
    glGetUniformfv(program->mProgramId, glGetUniformLocation(program->mProgramId, "offset"), value);
    EXPECT_EQ(value[1], 0.375f);
    glUseProgram(0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Sprites in runs of one colour (which draw with the program's own fragment stage) and of mixed colours,
// upright and turned, and an emitter of one colour: the batched picture and the one-draw-per-renderable
// picture of the same scene, each drawn from a fresh build, are the same to the bit.
TEST_F(GfxDrawPathTest, RunsOfOneColourDrawTheSamePixelsAsOneDrawPerSprite)
{
    auto build = [this]()
    {
        std::srand(7);
        Space* space = NewSpace("Colours");
        AddPixelCamera(space, 0, KRVec4(0.2f, 0.1f, 0.1f, 1.0f));
        Texture* a = GetResource<Texture>("a.png")->GetRawResource();
        Texture* b = GetResource<Texture>("b.png")->GetRawResource();
        const KRVec4 colours[3] = {KRVec4(1, 1, 1, 1), KRVec4(0.5f, 0.8f, 1.0f, 0.7f), KRVec4(1, 0.3f, 0.2f, 0.9f)};
        Lcg rng;
        for (int i = 0; i < 300; ++i)
        {
            Renderable* sprite =
                AddSprite(space, (i / 25) % 4 == 3 ? b : a,
                          KRVec3(rng.Range(-160, 160), rng.Range(-120, 120), static_cast<float>(i / 10)),
                          KRVec2(rng.Range(6, 40), rng.Range(6, 40)), i % 50 < 40 ? 0 : Renderable::kAdditive);
            sprite->mModulationColor = colours[(i / 20) % 3];
            if (i % 3 == 0)
            {
                sprite->mTransform->mLocal.rotation = rng.Range(-1.5f, 1.5f);
                sprite->mTransform->UpdateWorld();
            }
        }
        Renderable* region = AddSprite(space, nullptr, KRVec3(40, -30, 40), KRVec2(60, 36));
        region->mAtlas = mAtlas;
        region->mAtlasRegion = "corner";
        region->mbUseTexture = false;

        auto* settings = new EmitterProperties;
        settings->mMaxActiveCount = 80;
        settings->mEmitRate = -1;
        settings->mLifeTimeRange[0] = 100.0f;
        settings->mEmitShapeType = ES_RECT;
        settings->mEmitShapeSize = KRVec2(200, 150);
        for (int k = 0; k < 4; ++k)
        {
            settings->mScaleRange[k] = KRVec2(7, 7);
            settings->mColorRange[k] = KRVec4(0.3f, 0.9f, 0.4f, 0.8f);
            settings->mRotRange[k] = 0.5f * k;
        }
        settings->mParticleTexture = GetResource<Texture>("white.png");
        auto* emitterObject = new GameObject;
        space->AddChild(emitterObject);
        AddTransform(emitterObject, KRVec3(0, 0, 35), KRVec2(1, 1));
        auto* emitter = emitterObject->AddComp<ParticleEmitter>();
        emitter->mModel = GetResource<Model>("Quad.model");
        emitter->mShaderProgram = GetResource<ShaderProgram>("TextureMap.shader");
        emitter->mProperties = ProvideResource<EmitterProperties>("colours.gfx", settings, "colours.gfx");
        emitter->SetParticleCount(80);
        emitterObject->Initialize();
        emitterObject->LateInitialize();
        for (Particle& p : emitter->mParticles)
            p.mbActive = false;
    };

    build();
    int batchedDraws = 0, instances = 0;
    const std::vector<uint8_t> batched = DrawTwoFrames(mGfx, batchedDraws, instances);
    GetInstance<Scene>()->ClearScene();

    GetInstance<SpriteBatch>()->mEnabled = false;
    build();
    int ownDraws = 0, ownInstances = 0;
    const std::vector<uint8_t> own = DrawTwoFrames(mGfx, ownDraws, ownInstances);
    EXPECT_EQ(ownDraws, ownInstances) << "disabled, the batch draws nothing itself";
    EXPECT_EQ(instances, ownInstances);
    EXPECT_LT(batchedDraws * 4, ownDraws);

    ASSERT_EQ(batched.size(), own.size());
    size_t differing = 0;
    for (size_t i = 0; i < batched.size(); i += 4)
        differing += std::memcmp(&batched[i], &own[i], 4) != 0;
    if (differing > 0)
        mGL->SavePng(GLTestContext::ArtifactDir() + "/DrawPathColours-own.png");
    EXPECT_EQ(differing, 0u);
}
