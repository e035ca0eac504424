// Text components in a real GL context: the default font baked through its importer from a temporary copy,
// the mesh rebuilt by SetText and AppendChar, and a drawn word read back pixel by pixel.
#include "TextTestSupport.h"

#include "Support/GfxTestSupport.h"

#include "Engine/Core/KROEvents.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"
#include "Engine/Graphics/KROFont.h"
#include "Engine/Language/KROLanguage.h"
#include "Engine/Resources/KROGfxImporters.h"
#include "Support/ScratchFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

using namespace KRO;
using namespace KRO::Test;
namespace fs = std::filesystem;

namespace
{
constexpr int kCx = GLTestContext::kWidth / 2;
constexpr int kCy = GLTestContext::kHeight / 2;
const Rgba kBlack{0, 0, 0, 255};

class TextGLTest : public GfxTest
{
  protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        if (HasFatalFailure())
            return;
        mRoot = KROTest::MakeScratchFolder("kro_textgl");
        ASSERT_FALSE(mRoot.empty());
        fs::create_directories(mRoot + "/Fonts");
        mFontPath = mRoot + "/Fonts/Cynax_V1.ttf";
        fs::copy_file(kSystemTestFont, mFontPath);

        // As the boot does it: the importers of fonts and images, and the font registered without loading.
        ResourceManager* resources = GetInstance<ResourceManager>();
        resources->AddImporter(".png", new TextureImporter());
        resources->AddImporter(".ttf", new FontInfoImporter());
        resources->LoadResource(mFontPath.c_str(), false, true);

        const std::string frag = "data/Shaders/text.frag";
        TResource<Shader>* stage = ProvideResource<Shader>("text.frag", mGfx->LoadShader(frag.c_str()), frag);
        ShaderProgram* program =
            mGfx->CreateShaderProgram("data/Shaders/text.shader", GetResource<Shader>("VertexTransform.vert"), stage);
        ProvideResource<ShaderProgram>("text.shader", program, "data/Shaders/text.shader");

        mSpace = NewSpace();
        AddPixelCamera(mSpace, 0, KRVec4(0, 0, 0, 1));
        ClearRecordedMessageBoxes();
    }
    void TearDown() override
    {
        GfxTest::TearDown();
        KROTest::RemoveScratchFolder(mRoot);
    }

    // A started text object at `position` (scale 1: one pixel of the baked font per world unit).
    template <typename T = TextRenderable>
    T* AddText(const std::string& text, int32_t alignment, const KRVec3& position)
    {
        auto* object = new GameObject;
        object->mName = "Text";
        mSpace->AddChild(object);
        AddTransform(object, position, KRVec2(1, 1));
        T* comp = object->AddComp<T>();
        comp->mText = text;
        comp->mAlignment = alignment;
        object->Initialize();
        object->LateInitialize();
        return comp;
    }

    // Screen pixel of a world point (the pixel camera has its origin at the centre).
    static int PixelX(float x) { return static_cast<int>(std::floor(x + kCx)); }
    static int PixelY(float y) { return static_cast<int>(std::floor(y + kCy)); }

    std::string mRoot;
    std::string mFontPath;
    GameObject* mSpace = nullptr;
};

bool SameVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].mPosition.x != b[i].mPosition.x || a[i].mPosition.y != b[i].mPosition.y ||
            a[i].mTexCoord.x != b[i].mTexCoord.x || a[i].mTexCoord.y != b[i].mTexCoord.y)
            return false;
    return true;
}
} // namespace

TEST_F(TextGLTest, TheFirstTextBakesTheDefaultFontAndFindsTheAtlasWrittenBesideIt)
{
    ASSERT_FALSE(fs::exists(mRoot + "/Fonts/Cynax_V1.png"));
    TextRenderable* text = AddText("Hi", 1, KRVec3(0, 0, 0));
    ASSERT_NE(text->GetFont(), nullptr);
    EXPECT_EQ(text->GetFont()->mCharacterCount, 165);
    EXPECT_TRUE(fs::exists(mRoot + "/Fonts/Cynax_V1.png"));
    // The boot scan did not see that image, yet the text draws with it from its first start.
    ASSERT_NE(text->mTexture, nullptr);
    const Texture* atlas = text->mTexture->GetRawResource();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->mWidth, 1024);
    EXPECT_EQ(atlas->mHeight, 1024);
    EXPECT_NE(atlas->mTextureId, 0u);
    ASSERT_NE(text->GetOwnMesh(), nullptr);
    EXPECT_EQ(text->GetModel(), text->GetOwnMesh());
    EXPECT_EQ(text->GetOwnMesh()->mVertices.size(), 12u);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

// A text built in code may name its font and atlas image by hand, as the match clock does, before the font is
// baked and its atlas written: the image is then found beside the font at the first draw, and the letter is
// drawn as a letter, not as the box of its glyph.
TEST_F(TextGLTest, AnAtlasNamedBeforeItsFontWasBakedIsFoundAtTheFirstDraw)
{
    const std::string clockFont = mRoot + "/Fonts/Clock.ttf";
    fs::copy_file(kSystemTestFont, clockFont);
    GetInstance<ResourceManager>()->LoadResource(clockFont.c_str(), false, true);
    TResource<Texture>* namedEarly = GetResource<Texture>("Clock.png");
    ASSERT_EQ(namedEarly->GetRawResource(), nullptr);
    TResource<FontInfo>* font = GetResource<FontInfo>("Clock.ttf");
    ASSERT_NE(font->GetRawResource(), nullptr);
    ASSERT_TRUE(fs::exists(mRoot + "/Fonts/Clock.png"));

    TextRenderable* text = AddText("", 1, KRVec3(-20, -30, 0));
    text->mFontRes = font;
    text->mTexture = namedEarly;
    text->mModulationColor = KRVec4(1, 0, 0, 1);
    text->SetText("L");
    mGfx->RenderCameras();

    ASSERT_NE(text->mTexture->GetRawResource(), nullptr);
    const float left = -20 + text->mBoundsMin.x, right = -20 + text->mBoundsMax.x;
    const float bottom = -30 + text->mBoundsMin.y, top = -30 + text->mBoundsMax.y;
    ASSERT_GT(top - bottom, 50.0f);
    const Rgba red{255, 0, 0, 255};
    EXPECT_RGBA_NEAR(ReadPixel(PixelX(left + 5), PixelY((bottom + top) / 2)), red, 2);
    EXPECT_RGBA_NEAR(ReadPixel(PixelX(right - 4), PixelY(top - 6)), kBlack, 2);
}

TEST_F(TextGLTest, AppendCharGivesTheSameMeshAsSetText)
{
    TextRenderable* typed = AddText("Hell", 1, KRVec3(0, 0, 0));
    EXPECT_EQ(typed->GetOwnMesh()->mVertices.size(), 24u);
    typed->AppendChar('o');
    TextRenderable* set = AddText("", 1, KRVec3(0, 0, 0));
    set->SetText("Hello");
    EXPECT_EQ(typed->mText, "Hello");
    ASSERT_EQ(typed->GetOwnMesh()->mVertices.size(), 30u);
    EXPECT_TRUE(SameVertices(typed->GetOwnMesh()->mVertices, set->GetOwnMesh()->mVertices));
    EXPECT_EQ(typed->mBoundsMin.x, set->mBoundsMin.x);
    EXPECT_EQ(typed->mBoundsMax.x, set->mBoundsMax.x);

    set->SetText("");
    EXPECT_TRUE(set->GetOwnMesh()->mVertices.empty());
}

TEST_F(TextGLTest, ADrawnLetterIsUprightInItsColourAndLeavesTheRestUntouched)
{
    TextRenderable* text = AddText("L", 1, KRVec3(-20, -30, 0));
    text->mModulationColor = KRVec4(1, 0, 0, 1);
    const KRVec2 min = text->mBoundsMin, max = text->mBoundsMax;
    mGfx->RenderCameras();

    const float left = -20 + min.x, right = -20 + max.x, bottom = -30 + min.y, top = -30 + max.y;
    ASSERT_GT(right - left, 30.0f);
    ASSERT_GT(top - bottom, 50.0f);
    const Rgba red{255, 0, 0, 255};
    // The stem runs up the left side; the foot lies along the bottom; the upper right is empty. Upside down
    // or mirrored, the foot would be elsewhere.
    EXPECT_RGBA_NEAR(ReadPixel(PixelX(left + 5), PixelY((bottom + top) / 2)), red, 2);
    EXPECT_RGBA_NEAR(ReadPixel(PixelX(right - 4), PixelY(bottom + 4)), red, 2);
    EXPECT_RGBA_NEAR(ReadPixel(PixelX(right - 4), PixelY(top - 6)), kBlack, 2);
    EXPECT_RGBA_NEAR(ReadPixel(PixelX(left - 6), PixelY(bottom + 4)), kBlack, 2);
    EXPECT_RGBA_NEAR(ReadPixel(PixelX(left + 5), PixelY(top + 6)), kBlack, 2);
    EXPECT_RGBA_NEAR(ReadPixel(5, 5), kBlack, 2);
}

TEST_F(TextGLTest, AlignmentMovesTheDrawnTextByItsBounds)
{
    const struct
    {
        int32_t alignment;
        const char* name;
    } cases[] = {{1, "Left"}, {2, "Right"}, {4, "Center"}, {3, "3 draws like Left"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextRenderable* text = AddText("I", c.alignment, KRVec3(0, 0, 0));
        const KRVec2 size = text->mBoundsMax - text->mBoundsMin;
        KRVec2 shift(0, 0);
        if (c.alignment == 2)
            shift = KRVec2(-size.x, 0);
        else if (c.alignment == 4)
            shift = KRVec2(-size.x / 2, -size.y / 2);
        mGfx->RenderCameras();
        // The bar of the I is the whole box: lit at its middle, dark just beside it.
        const float left = text->mBoundsMin.x + shift.x, right = text->mBoundsMax.x + shift.x;
        const float middle = (text->mBoundsMin.y + text->mBoundsMax.y) / 2 + shift.y;
        EXPECT_RGBA_NEAR(ReadPixel(PixelX((left + right) / 2), PixelY(middle)), (Rgba{255, 255, 255, 255}), 2);
        EXPECT_RGBA_NEAR(ReadPixel(PixelX(left - 4), PixelY(middle)), kBlack, 2);
        EXPECT_RGBA_NEAR(ReadPixel(PixelX(right + 4), PixelY(middle)), kBlack, 2);
        text->mOwner->SetEnabled(false);
        text->Shutdown();
    }
}

TEST_F(TextGLTest, AnEmptyTextDrawsNothing)
{
    TextRenderable* text = AddText("", 4, KRVec3(0, 0, 0));
    EXPECT_TRUE(text->GetOwnMesh()->mVertices.empty());
    mGfx->RenderCameras();
    for (int y = 0; y < GLTestContext::kHeight; y += 20)
        for (int x = 0; x < GLTestContext::kWidth; x += 20)
            EXPECT_RGBA_NEAR(ReadPixel(x, y), kBlack, 0) << x << "," << y;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextGLTest, AShapeModelPickedInTheEditorIsDrawnButNeverRewritten)
{
    TextRenderable* text = AddText("AB", 1, KRVec3(0, 0, 0));
    text->mModel = GetResource<Model>("Quad.model");
    text->SetText("ABC");
    EXPECT_EQ(mQuad->mVertices.size(), 6u); // the shared quad stays a quad
    EXPECT_EQ(text->GetOwnMesh()->mVertices.size(), 18u);
    text->mOwner->Shutdown(); // OnDestroy frees the own mesh only
    EXPECT_EQ(GetResource<Model>("Quad.model")->GetRawResource(), mQuad);
    EXPECT_EQ(mQuad->mVertices.size(), 6u);
}

TEST_F(TextGLTest, ALanguageSwitchRebuildsTheMesh)
{
    KROTest::XdgDataHomeOverride xdg; // the language switch saves the settings there
    xdg.Set(mRoot);
    json settings = {{"Language", 0}};
    Language* language = GetInstance<Language>();
    language->Initialize(settings);

    auto* object = new GameObject;
    mSpace->AddChild(object);
    AddTransform(object, KRVec3(0, 0, 0), KRVec2(1, 1));
    auto* text = object->AddComp<LangText>();
    text->FromJson(json{{"Color R", 1.0},
                        {"Color G", 1.0},
                        {"Color B", 1.0},
                        {"Color A", 1.0},
                        {"Text", ""},
                        {"Alignment", 1},
                        {"mKey", "Button"},
                        {"mInnerKey", "Play"}});
    object->Initialize();
    object->LateInitialize();
    EXPECT_EQ(text->GetOwnMesh()->mVertices.size(), 24u); // "Play"

    ASSERT_TRUE(language->SetLanguage(1));
    LangEvent event;
    GetInstance<EventSystem>()->Trigger(event, nullptr);
    EXPECT_EQ(text->mText, "Jugar");
    EXPECT_EQ(text->GetOwnMesh()->mVertices.size(), 30u);
}

namespace
{
// Font files the baker refuses: the texts that use them must draw nothing and raise no box.
struct RefusedFontCase
{
    const char* mLabel;
    std::string mBytes;
};

void PrintTo(const RefusedFontCase& c, std::ostream* os)
{
    *os << c.mLabel;
}

class RefusedFonts : public TextGLTest, public ::testing::WithParamInterface<RefusedFontCase>
{
  protected:
    // Reports that mention `needle`.
    static int ReportsNaming(const std::string& needle)
    {
        int count = 0;
        for (const RecordedReport& report : RecordedReports())
            if (report.mText.find(needle) != std::string::npos)
                ++count;
        return count;
    }
    void ExpectScreenBlack()
    {
        for (int y = 0; y < GLTestContext::kHeight; y += 10)
            for (int x = 0; x < GLTestContext::kWidth; x += 10)
                EXPECT_RGBA_NEAR(ReadPixel(x, y), kBlack, 0) << x << "," << y;
    }
};
} // namespace

TEST_P(RefusedFonts, RaiseNoBoxAndTheirTextsDrawNothingWithOneMessage)
{
    {
        std::ofstream out(mFontPath, std::ios::binary | std::ios::trunc);
        out << GetParam().mBytes;
    }
    SetReportRecording(true);
    ClearRecordedReports();
    std::vector<TextRenderable*> texts;
    for (const char* word : {"Hi", "Hello", "L"})
    {
        texts.push_back(AddText(word, 4, KRVec3(0, 0, 0)));
        texts.back()->mModulationColor = KRVec4(1, 0, 0, 1);
    }
    texts[0]->SetText("Again");
    texts[1]->AppendChar('!');
    mGfx->RenderCameras();

    EXPECT_TRUE(RecordedMessageBoxes().empty());
    for (TextRenderable* text : texts)
    {
        EXPECT_EQ(text->GetFont(), nullptr);
        EXPECT_TRUE(text->GetOwnMesh()->mVertices.empty());
    }
    ExpectScreenBlack();
    EXPECT_EQ(ReportsNaming("Cynax_V1.ttf"), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Mended on disk, the font is baked at the next ask and the texts draw again.
    fs::copy_file(kSystemTestFont, mFontPath, fs::copy_options::overwrite_existing);
    fs::last_write_time(mFontPath, fs::last_write_time(mFontPath) + std::chrono::seconds(2));
    TextRenderable* fresh = AddText("I", 4, KRVec3(0, 0, 0));
    EXPECT_NE(fresh->GetFont(), nullptr);
    EXPECT_FALSE(fresh->GetOwnMesh()->mVertices.empty());
    SetReportRecording(false);
    ClearRecordedReports();
}

INSTANTIATE_TEST_SUITE_P(Fonts, RefusedFonts,
                         ::testing::Values(RefusedFontCase{"empty", ""},
                                           RefusedFontCase{"zeros", std::string(64, '\0')},
                                           RefusedFontCase{"text", "this is no font at all"}),
                         [](const ::testing::TestParamInfo<RefusedFontCase>& info) { return info.param.mLabel; });

TEST_F(RefusedFonts, AFontNameWithoutAFileDrawsNothingWithOneMessage)
{
    SetReportRecording(true);
    ClearRecordedReports();
    for (const char* word : {"Hi", "Ho"})
    {
        TextRenderable* text = AddText(word, 4, KRVec3(0, 0, 0));
        text->SetFont("NoSuchFontAnywhere.ttf");
        text->SetText(word);
        EXPECT_TRUE(text->GetOwnMesh()->mVertices.empty());
    }
    mGfx->RenderCameras();
    EXPECT_TRUE(RecordedMessageBoxes().empty());
    ExpectScreenBlack();
    EXPECT_EQ(ReportsNaming("NoSuchFontAnywhere.ttf"), 1);
    SetReportRecording(false);
    ClearRecordedReports();
}
