// Sprites in a real GL context: the three blend modes against a known background (expected values computed
// from the blend equations), atlas regions, the fallback texture and the draw hooks.
#include "GfxTestSupport.h"
#include "TestFiles.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Graphics/KROTextureAtlas.h"
#include "Engine/Resources/KROGfxImporters.h"
#include "Engine/Resources/KROResourceManager.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>

using namespace KRO;
using namespace KRO::Test;

namespace
{
// World origin lands on this pixel under the fixture's camera, so a sprite placed at world (x, y)
// is read back at (kCx + x, kCy + y). The last test, which shrinks the window, halves these
// offsets.
constexpr int kCx = GLTestContext::kWidth / 2;
constexpr int kCy = GLTestContext::kHeight / 2;

// The background and sprite colours as the 8-bit framebuffer and texture hold them.
struct Color
{
    float r, g, b, a;
};
constexpr Color kBackground{51 / 255.0f, 102 / 255.0f, 204 / 255.0f, 1.0f};
// Must stay equal to the bytes SetUp gives SolidTexture (200, 100, 50, 128), because the expected
// values are computed from this constant and the drawn ones from the texture.
constexpr Color kSource{200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 128 / 255.0f};

// A fixed-point framebuffer clamps each blended channel to 0..1, so expected sums and differences
// need the same treatment: alpha 128 + 255 becomes 255, and red 51 - 200 becomes 0.
float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

Rgba ToRgba8(const Color& c)
{
    // The qualification is needed: an unqualified call would find this one-argument overload first
    // and stop looking, since the inner namespace hides the names brought in by the using
    // directive.
    return KRO::Test::ToRgba8(c.r, c.g, c.b, c.a);
}

class GfxSpriteTest : public GfxTest
{
  protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        // A fatal assertion inside the base SetUp only returns from that function, so without this
        // check the lines below would go on without a working context.
        if (HasFatalFailure())
            return;
        mSpace = NewSpace();
        // Every frame starts from this colour, which makes it the destination term in each blend
        // equation below.
        AddPixelCamera(mSpace, 0, KRVec4(kBackground.r, kBackground.g, kBackground.b, kBackground.a));
        mSource = SolidTexture("source.png", 200, 100, 50, 128);
    }
    Space* mSpace = nullptr;
    Texture* mSource = nullptr;
};
} // namespace

TEST_F(GfxSpriteTest, AlphaBlendingMixesByTheSourceAlpha)
{
    // The same factors apply to alpha as to colour. Red gives 200 * 0.502 + 51 * 0.498, about 126,
    // and alpha gives 128 * 0.502 + 255 * 0.498, about 191, so the framebuffer does not stay
    // opaque.
    AddSprite(mSpace, mSource, KRVec3(0, 0, 0), KRVec2(40, 40), Renderable::kAlphaBlending);
    mGfx->RenderCameras();
    const float sa = kSource.a;
    const Color expected{kSource.r * sa + kBackground.r * (1 - sa), kSource.g * sa + kBackground.g * (1 - sa),
                         kSource.b * sa + kBackground.b * (1 - sa), sa * sa + kBackground.a * (1 - sa)};
    // Two levels of slack cover the rounding of the texture, the blend and the 8-bit store.
    EXPECT_RGBA_NEAR(ReadPixel(kCx, kCy), ToRgba8(expected), 2);
}

TEST_F(GfxSpriteTest, AdditiveBlendingAddsWhateverTheCustomFactorsHold)
{
    Renderable* sprite = AddSprite(mSpace, mSource, KRVec3(0, 0, 0), KRVec2(40, 40), Renderable::kAdditive);
    // Zero factors would turn the sprite black if the additive mode read them, so the plain sum
    // can only appear when these three fields are ignored.
    sprite->mBlendSrcRGB = GL_ZERO;
    sprite->mBlendDstRGB = GL_ZERO;
    sprite->mBlendEq = GL_FUNC_REVERSE_SUBTRACT;
    mGfx->RenderCameras();
    // The sums are 251, 202 and 254 for the colours, all still in range, so a wrong factor shows
    // up in each channel. Only alpha (128 + 255) reaches the clamp.
    const Color expected{Clamp01(kSource.r + kBackground.r), Clamp01(kSource.g + kBackground.g),
                         Clamp01(kSource.b + kBackground.b), Clamp01(kSource.a + kBackground.a)};
    EXPECT_RGBA_NEAR(ReadPixel(kCx, kCy), ToRgba8(expected), 2);
}

TEST_F(GfxSpriteTest, CustomBlendingUsesItsEquationAndSeparateFactors)
{
    // Expected bytes by case: reverse subtract is destination minus source, giving 0 (from 51 -
    // 200), 2 and 154 with alpha kept at 255; max gives 200, 102, 204 and 255; multiply gives 40
    // in all three colours (200 * 51 / 255 and so on) with the source alpha of 128.
    struct Case
    {
        const char* what;
        int32_t equation, srcRGB, dstRGB, srcA, dstA;
        Color expected;
    } cases[] = {
        {"reverse subtract, ONE/ONE for colour, ZERO/ONE for alpha",
         GL_FUNC_REVERSE_SUBTRACT,
         GL_ONE,
         GL_ONE,
         GL_ZERO,
         GL_ONE,
         {Clamp01(kBackground.r - kSource.r), Clamp01(kBackground.g - kSource.g), Clamp01(kBackground.b - kSource.b),
          kBackground.a}},
        {"max ignores the factors",
         GL_MAX,
         GL_ZERO,
         GL_ZERO,
         GL_ZERO,
         GL_ZERO,
         {std::max(kSource.r, kBackground.r), std::max(kSource.g, kBackground.g), std::max(kSource.b, kBackground.b),
          std::max(kSource.a, kBackground.a)}},
        {"add with DST_COLOR/ZERO multiplies",
         GL_FUNC_ADD,
         GL_DST_COLOR,
         GL_ZERO,
         GL_ONE,
         GL_ZERO,
         {kSource.r * kBackground.r, kSource.g * kBackground.g, kSource.b * kBackground.b, kSource.a}},
    };
    // The sprites sit at -120, -40 and 40. Each is 40 wide, so there are 40 clear units between
    // neighbours and no sprite blends over another one.
    int x = -120;
    std::vector<std::pair<int, Color>> probes;
    for (const Case& c : cases)
    {
        // All three are drawn in one frame, so the blend state has to be set again for each draw;
        // state left over from a neighbour would show up as a wrong colour.
        Renderable* sprite = AddSprite(mSpace, mSource, KRVec3(static_cast<float>(x), 0, 0), KRVec2(40, 40),
                                       Renderable::kCustomBlending);
        sprite->mBlendEq = c.equation;
        sprite->mBlendSrcRGB = c.srcRGB;
        sprite->mBlendDstRGB = c.dstRGB;
        sprite->mBlendSrcA = c.srcA;
        sprite->mBlendDstA = c.dstA;
        probes.emplace_back(x, c.expected);
        x += 80;
    }
    mGfx->RenderCameras();
    // Probes were appended in the order of the cases, so the same index finds the matching label.
    for (size_t i = 0; i < probes.size(); ++i)
        EXPECT_RGBA_NEAR(ReadPixel(kCx + probes[i].first, kCy), ToRgba8(probes[i].second), 2) << cases[i].what;
}

TEST_F(GfxSpriteTest, AnUnknownBlendModeKeepsThePreviousDrawsBlending)
{
    AddSprite(mSpace, mSource, KRVec3(-60, 0, 0), KRVec2(40, 40), Renderable::kAdditive);
    // Mode 3 is none of the modes the renderer knows. The check needs the additive sprite to be
    // drawn before this one: the kept state then gives red 251, where alpha blending would give
    // about 126.
    AddSprite(mSpace, mSource, KRVec3(60, 0, 1), KRVec2(40, 40), 3);
    mGfx->RenderCameras();
    const Color additive{Clamp01(kSource.r + kBackground.r), Clamp01(kSource.g + kBackground.g),
                         Clamp01(kSource.b + kBackground.b), 1.0f};
    EXPECT_RGBA_NEAR(ReadPixel(kCx + 60, kCy), ToRgba8(additive), 2);
}

TEST_F(GfxSpriteTest, TheModulationColourTintsTheImage)
{
    Texture* white = SolidTexture("white.png", 255, 255, 255, 255);
    Renderable* sprite = AddSprite(mSpace, white, KRVec3(0, 0, 0), KRVec2(40, 40));
    // With a white image the result is the tint itself. Half of 255 is 127.5, which may round
    // either way, hence the tolerance of one level.
    sprite->mModulationColor = KRVec4(1.0f, 0.5f, 0.0f, 1.0f);
    mGfx->RenderCameras();
    EXPECT_RGBA_NEAR(ReadPixel(kCx, kCy), (Rgba{255, 128, 0, 255}), 1);
}

TEST_F(GfxSpriteTest, AnAtlasRegionShowsUprightWithItsOwnPixelsOnly)
{
    // A 64 x 64 page, green everywhere except the region at (16, 8) from the top-left, 32 x 32: red in its
    // upper half, blue in its lower half.
    std::vector<uint8_t> page = SolidRgba(64, 64, 0, 255, 0, 255);
    for (int y = 8; y < 40; ++y)
        for (int x = 16; x < 48; ++x)
        {
            // Rows run from the top, four bytes per pixel: the region's first pixel (16, 8) starts
            // at byte (8 * 64 + 16) * 4 = 2112. Alpha is left at the 255 of the fill.
            uint8_t* px = &page[(static_cast<size_t>(y) * 64 + x) * 4];
            px[0] = y < 24 ? 255 : 0;
            // Green is cleared in the whole region, so any green in a pixel read later must have
            // come from the surrounding page.
            px[1] = 0;
            px[2] = y < 24 ? 0 : 255;
        }
    LoadTexture(WriteTempPng("atlas/page.png", 64, 64, 4, page));
    // The bounds are left, top, width and height, and must match the loops above. The page is
    // named without a folder and was loaded just before, which lets the region's texture be
    // compared with the resource of that name.
    const std::string atlasPath = WriteTempFile("atlas/page.atlas", "page.png\n"
                                                                    "size: 64, 64\n"
                                                                    "format: RGBA8888\n"
                                                                    "filter: Linear, Linear\n"
                                                                    "repeat: none\n"
                                                                    "flag\n"
                                                                    "  bounds: 16, 8, 32, 32\n");
    auto* atlas = new TextureAtlas;
    atlas->Load(atlasPath.c_str());
    TResource<TextureAtlas>* atlasResource = ProvideResource<TextureAtlas>("page.atlas", atlas, atlasPath);
    // Checked on its own first, because two null pointers would also pass the comparison that
    // follows.
    ASSERT_NE(atlas->FindRegionTexture("flag"), nullptr);
    EXPECT_EQ(atlas->FindRegionTexture("flag"), GetResource<Texture>("page.png"));

    // Taking the size from the region makes the sprite 32 x 32 pixels, one texel per pixel, so the
    // linear filter mixes no neighbours in and the colours can be compared exactly. With no
    // texture of its own, the sprite can only take its image from the atlas.
    Renderable* sprite = AddSprite(mSpace, nullptr, KRVec3(0, 0, 0), atlas->GetRegionSize("flag"));
    sprite->mAtlas = atlasResource;
    sprite->mAtlasRegion = "flag";
    sprite->mbUseTexture = false;
    mGfx->RenderCameras();
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    // Framebuffer rows count upwards, so +8 lies in the upper half. A vertically flipped region
    // would swap the two colours.
    EXPECT_EQ(ReadPixel(kCx, kCy + 8), red);
    EXPECT_EQ(ReadPixel(kCx, kCy - 8), blue);
    // Near the region's corners: still the region, never the page around it.
    EXPECT_EQ(ReadPixel(kCx - 14, kCy + 13), red);
    // The sprite covers offsets -16 to 15 from the centre pixel, which is why the probes are at
    // -14 and +13: both are two pixels inside an edge.
    EXPECT_EQ(ReadPixel(kCx + 13, kCy + 13), red);
    EXPECT_EQ(ReadPixel(kCx - 14, kCy - 14), blue);
    EXPECT_EQ(ReadPixel(kCx + 13, kCy - 14), blue);

    // A region name the atlas lacks binds no page and no texture transform: whatever was bound before draws
    // (here the last page), and nothing breaks.
    sprite->mAtlasRegion = "FLAG";
    mGfx->RenderCameras();
    // An error flag stays set until it is read, so this also catches errors raised by earlier
    // calls in the test.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GfxSpriteTest, ABlockWithoutTextureOrAtlasDrawsTheEngineImage)
{
    Texture* kro = LoadTexture("data/Images/KRO.png");
    ASSERT_NE(kro->mPixels, nullptr) << "data/Images/KRO.png is made by the data generator";
    auto* object = new GameObject;
    mSpace->AddChild(object);
    // The transform goes in before the Renderable, which depends on it. Its size equals the
    // image's, so that texels and pixels line up one to one.
    AddTransform(object, KRVec3(0, 0, 0), KRVec2(static_cast<float>(kro->mWidth), static_cast<float>(kro->mHeight)));
    auto* sprite = object->AddComp<Renderable>();
    // The block has neither a texture nor an atlas key, which is the situation that selects the
    // engine image.
    sprite->FromJson(json::parse(R"({"Model": "data\\Models\\Quad.model",
                                     "ShaderProgram": "data\\Shaders\\TextureMap.shader",
                                     "Color R": 1, "Color G": 1, "Color B": 1, "Color A": 1})"));
    object->Initialize();
    ASSERT_EQ(sprite->mTexture, GetResource<Texture>("KRO.png"));
    mGfx->RenderCameras();

    // One texel per pixel at texel centres: every opaque texel shows exactly.
    const int left = kCx - kro->mWidth / 2, bottom = kCy - kro->mHeight / 2;
    std::vector<uint8_t> frame = mGL->ReadAll();
    int compared = 0, mismatched = 0;
    for (int y = 0; y < kro->mHeight; ++y)
        for (int x = 0; x < kro->mWidth; ++x)
        {
            // Texture row y is compared with screen row bottom + y, so both buffers are taken to
            // begin with their lowest row.
            const uint8_t* texel = kro->mPixels + (static_cast<size_t>(y) * kro->mWidth + x) * 4;
            // Texels that are not fully opaque may mix with the background, so their screen colour
            // would not equal the stored one.
            if (texel[3] != 255)
                continue;
            const uint8_t* px = &frame[(static_cast<size_t>(bottom + y) * GLTestContext::kWidth + left + x) * 4];
            ++compared;
            if (std::abs(px[0] - texel[0]) > 1 || std::abs(px[1] - texel[1]) > 1 || std::abs(px[2] - texel[2]) > 1)
                ++mismatched;
        }
    // Guards against an empty pass: with hardly any opaque texels the mismatch count would be zero
    // whatever was drawn.
    EXPECT_GT(compared, kro->mWidth * kro->mHeight / 4);
    EXPECT_EQ(mismatched, 0);
}

namespace
{
// Image files that are there but give no picture.
struct DamagedImageCase
{
    // Serves as both the file name and the suffix of the test name, so each label must be unique
    // and use only letters, digits and underscores.
    const char* mLabel;
    std::string mBytes;
};

// GoogleTest finds this by argument lookup, so it must stay in the same namespace as the type.
// Failures then print the label instead of the raw bytes.
void PrintTo(const DamagedImageCase& c, std::ostream* os)
{
    *os << c.mLabel;
}

// Reads in binary mode so no byte is translated. A file that cannot be opened gives an empty
// string.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DamagedImages : public GfxSpriteTest, public ::testing::WithParamInterface<DamagedImageCase>
{
};
} // namespace

TEST_P(DamagedImages, DrawTheDefaultImageWithOneMessageNamingTheFile)
{
    // The engine's own default image, as the game loads it, to compare the screen with.
    Texture* reference = new Texture;
    reference->Load("data/Images/Default.png");
    ASSERT_NE(reference->mPixels, nullptr) << "data/Images/Default.png is made by the data generator";
    // This copy is loaded directly and not through the resource manager, so the test owns it and
    // frees it here.
    std::unique_ptr<Texture> keep(reference);

    GetInstance<ResourceManager>()->AddImporter(".png", new TextureImporter());
    const std::string path = WriteTempFile("damaged/" + std::string(GetParam().mLabel) + ".png", GetParam().mBytes);
    GetInstance<ResourceManager>()->LoadResource(path.c_str(), false, true);

    // Recording starts after LoadResource with an empty list, so the messages counted below come
    // from the sprite's set-up and its draw.
    SetReportRecording(true);
    ClearRecordedReports();
    auto* object = new GameObject;
    mSpace->AddChild(object);
    AddTransform(object, KRVec3(0, 0, 0),
                 KRVec2(static_cast<float>(reference->mWidth), static_cast<float>(reference->mHeight)));
    auto* sprite = object->AddComp<Renderable>();
    // The folder in the block is not the temporary folder the file was written to; the two meet by
    // file name alone.
    sprite->FromJson(json{{"Model", "data\\Models\\Quad.model"},
                          {"ShaderProgram", "data\\Shaders\\TextureMap.shader"},
                          {"Texture", std::string("data\\Images\\") + GetParam().mLabel + ".png"},
                          {"Color R", 1},
                          {"Color G", 1},
                          {"Color B", 1},
                          {"Color A", 1}});
    object->Initialize();
    mGfx->RenderCameras();
    // Only reports that contain the full path count. Exactly one is wanted: none would hide the
    // damage, and several would repeat it.
    int naming = 0;
    for (const RecordedReport& report : RecordedReports())
        if (report.mText.find(path) != std::string::npos)
        {
            ++naming;
            EXPECT_NE(report.mText.find("the default image stands in"), std::string::npos) << report.mText;
        }
    SetReportRecording(false);
    ClearRecordedReports();
    EXPECT_EQ(naming, 1);
    EXPECT_TRUE(RecordedMessageBoxes().empty());

    const Texture* shown = sprite->mTexture ? sprite->mTexture->GetRawResource() : nullptr;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->mWidth, reference->mWidth);
    EXPECT_EQ(shown->mHeight, reference->mHeight);
    // On screen, texel for pixel, the default image and not a black square.
    const int left = kCx - reference->mWidth / 2, bottom = kCy - reference->mHeight / 2;
    std::vector<uint8_t> frame = mGL->ReadAll();
    int compared = 0, mismatched = 0, dark = 0;
    for (int y = 0; y < reference->mHeight; ++y)
        for (int x = 0; x < reference->mWidth; ++x)
        {
            const uint8_t* texel = reference->mPixels + (static_cast<size_t>(y) * reference->mWidth + x) * 4;
            if (texel[3] != 255)
                continue;
            const uint8_t* px = &frame[(static_cast<size_t>(bottom + y) * GLTestContext::kWidth + left + x) * 4];
            ++compared;
            if (std::abs(px[0] - texel[0]) > 1 || std::abs(px[1] - texel[1]) > 1 || std::abs(px[2] - texel[2]) > 1)
                ++mismatched;
            // The texel comparison alone would still pass if the reference itself were black.
            // Counting near-black pixels, with a channel sum below 12, rules that out.
            if (px[0] + px[1] + px[2] < 12)
                ++dark;
        }
    EXPECT_GT(compared, reference->mWidth * reference->mHeight / 4);
    EXPECT_EQ(mismatched, 0);
    EXPECT_LT(dark, compared / 2);
}

// The cases fail at different depths: a real PNG cut after 120 bytes, a valid signature followed
// by filler, no bytes at all, and text without a signature.
INSTANTIATE_TEST_SUITE_P(
    Images, DamagedImages,
    ::testing::Values(DamagedImageCase{"truncated", FileBytes("data/Images/KRO.png").substr(0, 120)},
                      DamagedImageCase{"garbage", std::string("\x89PNG\r\n\x1a\n") + std::string(200, '\x5a')},
                      DamagedImageCase{"empty", ""}, DamagedImageCase{"text", "this is not a picture"}),
    [](const ::testing::TestParamInfo<DamagedImageCase>& info) { return info.param.mLabel; });

namespace
{
struct PreDrawListener : IBase
{
    bool OnPreDraw(PreDrawEvent*)
    {
        ++mCalls;
        // Changes the bound program's tint for this one draw.
        GLint program = 0;
        // Asking GL for the bound program works only because the event is sent after the program
        // is bound. The tint must also have been set by then, or the draw would overwrite this
        // one.
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glUniform4f(glGetUniformLocation(static_cast<GLuint>(program), "uModulationColor"), 0, 1, 0, 1);
        return false;
    }
    int mCalls = 0;
};
} // namespace

TEST_F(GfxSpriteTest, APreDrawSubscriberOfTheOwnerChangesUniformsForThatDraw)
{
    Texture* white = SolidTexture("white.png", 255, 255, 255, 255);
    Renderable* sprite = AddSprite(mSpace, white, KRVec3(0, 0, 0), KRVec2(40, 40));
    PreDrawListener listener;
    // The listener lives on the stack, so it must be unsubscribed before the test returns. The
    // checks in between are EXPECTs, which let a failing test still reach that line.
    GetInstance<EventSystem>()->Subscribe(sprite->mOwner, &listener, &PreDrawListener::OnPreDraw);
    mGfx->RenderCameras();
    EXPECT_EQ(listener.mCalls, 1);
    EXPECT_EQ(ReadPixel(kCx, kCy), (Rgba{0, 255, 0, 255}));
    GetInstance<EventSystem>()->Unsubscribe(sprite->mOwner, &listener, &PreDrawListener::OnPreDraw);
}

TEST_F(GfxSpriteTest, WithoutALoadedModelOnlyTheHookAndTheEventRun)
{
    Renderable* sprite = AddSprite(mSpace, mSource, KRVec3(0, 0, 0), KRVec2(40, 40));
    // Nothing was loaded under this name, so the sprite holds a resource without a model. The
    // event must still arrive once while the centre pixel keeps the background.
    sprite->mModel = GetResource<Model>("NoSuchModel.model");
    PreDrawListener listener;
    GetInstance<EventSystem>()->Subscribe(sprite->mOwner, &listener, &PreDrawListener::OnPreDraw);
    mGfx->RenderCameras();
    EXPECT_EQ(listener.mCalls, 1);
    EXPECT_RGBA_NEAR(ReadPixel(kCx, kCy), ToRgba8(kBackground), 1);
    GetInstance<EventSystem>()->Unsubscribe(sprite->mOwner, &listener, &PreDrawListener::OnPreDraw);
}

TEST_F(GfxSpriteTest, TimeAdvancesAtEveryBindSoTwoCamerasAdvanceItTwice)
{
    GetInstance<FRC>()->mDt = 0.25;
    // A second camera on the same space draws the sprite again in the same frame, so the time
    // grows by 0.25 twice and reaches 0.5.
    AddPixelCamera(mSpace, 1, KRVec4(0, 0, 0, 1), false);
    Renderable* sprite = AddSprite(mSpace, mSource, KRVec3(0, 0, 0), KRVec2(40, 40));
    mGfx->RenderCameras();
    EXPECT_FLOAT_EQ(sprite->mGlobalTime, 0.5f);
    sprite->OnCreate();
    EXPECT_FLOAT_EQ(sprite->mGlobalTime, 0.0f);
}

TEST_F(GfxSpriteTest, ARenderableWithoutTransformAssertsAndIsNeitherListedNorDrawn)
{
    auto* object = new GameObject;
    mSpace->AddChild(object);
    auto* sprite = object->AddComp<Renderable>();
    object->Initialize();
    // Fatal on failure, because the lines below index the first recorded box.
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].mCaption, "ASSERT FAILED!");
    EXPECT_NE(RecordedMessageBoxes()[0].mText.find("Renderable depends on TransformComp"), std::string::npos);
    EXPECT_NE(RecordedMessageBoxes()[0].mText.find("KRORenderable"), std::string::npos);
    EXPECT_FALSE(sprite->mbGfxListed);
    EXPECT_TRUE(mGfx->mOpaqueRenderables[mSpace->mSpace].empty());
}

TEST_F(GfxSpriteTest, AResizedWindowShowsTheSameWorldAreaInTheNewSize)
{
    AddSprite(mSpace, SolidTexture("white.png", 255, 255, 255, 255), KRVec3(0, 0, 0), KRVec2(40, 40));
    Window* window = GetInstance<Window>();
    window->mWidth = GLTestContext::kWidth / 2;
    window->mHeight = GLTestContext::kHeight / 2;
    // Fills the whole framebuffer with a colour no sprite or camera uses. glClear ignores the
    // viewport, so the corner probe also shows that the camera's own clear stays inside the
    // smaller window.
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    mGfx->RenderCameras();
    // Half the pixels for the same 320 x 240 world units: the 40-unit sprite spans 20 pixels.
    EXPECT_EQ(ReadPixel(kCx / 2, kCy / 2), (Rgba{255, 255, 255, 255}));
    // The centre is now pixel (80, 60) and the sprite covers offsets -10 to 9, so +9 is its last
    // column and +11 is already background.
    EXPECT_EQ(ReadPixel(kCx / 2 + 9, kCy / 2), (Rgba{255, 255, 255, 255}));
    EXPECT_RGBA_NEAR(ReadPixel(kCx / 2 + 11, kCy / 2), ToRgba8(kBackground), 1);
    // Outside the new client area nothing was touched.
    EXPECT_EQ(ReadPixel(kCx + 40, kCy + 40), (Rgba{255, 0, 255, 255}));
}
