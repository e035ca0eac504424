// Rules of the sprite, camera and GUI code that need no OpenGL: JSON blocks, list membership, the GUI's
// character table and scissor maths, and start-up without a GL context.
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/KROGUI.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Graphics/KROTextureAtlas.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace KRO;

namespace
{
// The fixture owns one GameObject at a time, and a component made through it belongs to that
// object, so a test never deletes the component itself. The object is deleted before the base
// fixture tears down.
class GfxComponentTest : public KROTest::EngineTest
{
  protected:
    void TearDown() override
    {
        // Tests that make no component leave this null, and deleting null does nothing.
        delete mObject;
        EngineTest::TearDown();
    }
    // Overwrites mObject without deleting the old one, so a test that calls this twice must delete
    // mObject first or the first object leaks. Passing false leaves out the transform, for tests
    // of what a component does without one.
    template <typename T> T* MakeComponent(bool withTransform = true)
    {
        mObject = new GameObject;
        if (withTransform)
            mObject->AddComp<TransformComp>();
        return mObject->AddComp<T>();
    }
    // Gives the texture resource of this name a file path, because a sprite writes the path of its
    // resource, not the bare name it looks it up by.
    static void RegisterPath(const char* name, const char* path)
    {
        GetInstance<ResourceManager>()->GetResource<Texture>(name)->mFilePath.SetPath(path);
    }
    GameObject* mObject = nullptr;
};

// The three paths use backslashes, forward slashes and a mix of both, so reading must cut the file
// name at either kind. Inside the raw string a double backslash is JSON's escape for one. The two
// blend keys disagree on purpose of the check: "Blending Mode" is 2 while the "BlendMode" label
// says Additive.
json SpriteBlock()
{
    return json::parse(R"({
        "Model": "data\\Models\\Quad.model",
        "Texture": "data/Images/Player.png",
        "ShaderProgram": "data/Shaders\\TextureMap.shader",
        "Color R": 0.25, "Color G": 0.5, "Color B": 0.75, "Color A": 1.0,
        "mBlendSrcRGB": 1, "mBlendDstRGB": 772, "mBlendSrcA": 0, "mBlendDstA": 1,
        "mBlendEq": 32778, "mBlendEqIdx": 1, "Blending Mode": 2,
        "BlendMode": "Additive"
    })");
}
} // namespace

TEST_F(GfxComponentTest, ASpriteBlockReadsNamesColourAndBlendAndWritesThemBack)
{
    RegisterPath("Player.png", "data/Images/Player.png");
    auto* sprite = MakeComponent<Renderable>();
    sprite->FromJson(SpriteBlock());
    ASSERT_NE(sprite->mModel, nullptr);
    EXPECT_EQ(sprite->mModel->mName, "Quad.model");
    EXPECT_EQ(sprite->mShaderProgram->mName, "TextureMap.shader");
    EXPECT_EQ(sprite->mTexture->mName, "Player.png");
    EXPECT_TRUE(sprite->mbUseTexture);
    EXPECT_EQ(sprite->mModulationColor.y, 0.5f);
    // The number 2 under "Blending Mode" decides; had the label been read, this would be additive
    // blending.
    EXPECT_EQ(sprite->mBlendMode, Renderable::kCustomBlending);
    EXPECT_EQ(sprite->mBlendDstRGB, 772);
    EXPECT_EQ(sprite->mBlendEq, 32778);

    json written;
    sprite->ToJson(written);
    // Paths come out with backslashes whichever separator they were given with: the texture was
    // registered as data/Images/Player.png.
    EXPECT_EQ(written["Model"], "data\\Models\\Quad.model");
    EXPECT_EQ(written["Texture"], "data\\Images\\Player.png");
    EXPECT_EQ(written["ShaderProgram"], "data\\Shaders\\TextureMap.shader");
    // Custom blending is saved under the alpha-blending label, which is never read back.
    EXPECT_EQ(written["BlendMode"], "AlphaBlending");
    EXPECT_FALSE(written.contains("AtlasTexture"));
    EXPECT_FALSE(written.contains("Translucent"));

    // Everything read is written back unchanged.
    json original = SpriteBlock();
    // Exact comparison works for the colours because 0.25, 0.5, 0.75 and 1.0 have exact float
    // values; a colour such as 0.1 would come back slightly changed after passing through a float.
    for (const char* key : {"Color R", "Color G", "Color B", "Color A", "mBlendSrcRGB", "mBlendDstRGB", "mBlendSrcA",
                            "mBlendDstA", "mBlendEq", "mBlendEqIdx", "Blending Mode"})
        EXPECT_EQ(written[key], original[key]) << key;
}

TEST_F(GfxComponentTest, TheTextureWinsOverTheAtlasAndNeitherMeansTheEngineImage)
{
    // A null texture or atlas means the sprite must hold none. In the row with both, the atlas is
    // dropped but its region name "knob" is still read, so a region name alone does not show that
    // an atlas is in use.
    struct Case
    {
        const char* what;
        const char* extra;
        bool useTexture;
        const char* texture;
        const char* atlas;
        const char* region;
    } cases[] = {
        {"texture only", R"("Texture": "Images/a.png")", true, "a.png", nullptr, ""},
        {"atlas only", R"("AtlasTexture": "data\\Atlas\\ui.atlas", "AtlasRegion": "button")", false, nullptr,
         "ui.atlas", "button"},
        {"both", R"("Texture": "b.png", "AtlasTexture": "ui.atlas", "AtlasRegion": "knob")", true, "b.png", nullptr,
         "knob"},
        {"neither", R"("Model": "Quad.model")", true, "KRO.png", nullptr, ""},
    };
    for (const Case& c : cases)
    {
        // The object of the previous row goes before MakeComponent overwrites the pointer; on the
        // first pass it is still null.
        delete mObject;
        auto* sprite = MakeComponent<Renderable>();
        // The row's keys are joined to the four required colours. The text after them starts with
        // a comma, so a row with an empty extra would not parse.
        json block =
            json::parse(std::string("{") + c.extra + R"(, "Color R": 1, "Color G": 1, "Color B": 1, "Color A": 1})");
        sprite->FromJson(block);
        EXPECT_EQ(sprite->mbUseTexture, c.useTexture) << c.what;
        // Null is turned into the word "none" on both sides, so a missing texture compares as text
        // and a failure prints readably.
        EXPECT_EQ(sprite->mTexture ? sprite->mTexture->mName : std::string("none"), c.texture ? c.texture : "none")
            << c.what;
        if (c.atlas)
            EXPECT_EQ(sprite->mAtlas->mName, c.atlas) << c.what;
        else
            EXPECT_EQ(sprite->mAtlas, nullptr) << c.what;
        EXPECT_EQ(sprite->mAtlasRegion, c.region) << c.what;
    }
}

TEST_F(GfxComponentTest, AnAtlasSpriteWritesItsAtlasAndRegionAndAdditiveIsLabelled)
{
    // The path is set under the bare name ui.atlas, the same name the block's path is cut down to,
    // so the sprite finds this resource and can write its full path.
    GetInstance<ResourceManager>()->GetResource<TextureAtlas>("ui.atlas")->mFilePath.SetPath("data/Atlas/ui.atlas");
    auto* sprite = MakeComponent<Renderable>();
    sprite->FromJson(json::parse(R"({"AtlasTexture": "data/Atlas/ui.atlas", "AtlasRegion": "button",
        "Color R": 1, "Color G": 1, "Color B": 1, "Color A": 0.5, "Blending Mode": 1})"));
    json written;
    sprite->ToJson(written);
    EXPECT_EQ(written["AtlasTexture"], "data\\Atlas\\ui.atlas");
    EXPECT_EQ(written["AtlasRegion"], "button");
    EXPECT_FALSE(written.contains("Texture"));
    EXPECT_EQ(written["BlendMode"], "Additive");
    EXPECT_EQ(written["Color A"], 0.5);
}

TEST_F(GfxComponentTest, ASpriteWithoutResourcesWritesEmptyNamesInsteadOfFailing)
{
    // FromJson is not called, so the sprite still has its initial state, and the blend values
    // below are the defaults of a new sprite.
    auto* sprite = MakeComponent<Renderable>();
    json written;
    sprite->ToJson(written);
    EXPECT_EQ(written["Model"], "");
    EXPECT_EQ(written["ShaderProgram"], "");
    EXPECT_FALSE(written.contains("Texture"));
    EXPECT_EQ(written["BlendMode"], "AlphaBlending");
    EXPECT_EQ(written["mBlendSrcRGB"], 0x302);
    EXPECT_EQ(written["mBlendEq"], 0x8006);
}

TEST_F(GfxComponentTest, ASpriteBlockNeedsItsFourColours)
{
    auto* sprite = MakeComponent<Renderable>();
    EXPECT_THROW(sprite->FromJson(json::parse(R"({"Color R": 1, "Color G": 1, "Color B": 1})")), json::exception);
    // This block has all four colours. It is refused because it names an atlas without an
    // "AtlasRegion", which is required as soon as an atlas is used.
    EXPECT_THROW(sprite->FromJson(json::parse(R"({"AtlasTexture": "a.atlas", "Color R": 1, "Color G": 1,
        "Color B": 1, "Color A": 1})")),
                 json::exception);
}

TEST_F(GfxComponentTest, BlendFactorNamesFollowTheInspectorTable)
{
    EXPECT_STREQ(BlendFactorNameOf(0x303), "GL_ONE_MINUS_SRC_ALPHA");
    EXPECT_STREQ(BlendFactorNameOf(0x308), "GL_SRC_ALPHA_SATURATE");
    // GL_CONSTANT_COLOR is not offered, so it shows as the first entry.
    EXPECT_STREQ(BlendFactorNameOf(0x8001), "GL_ZERO");
    EXPECT_EQ(kBlendEquations[2], 0x800B);
}

TEST_F(GfxComponentTest, ACameraBlockRoundTripsAllFiveKeys)
{
    auto* camera = MakeComponent<Camera>();
    // Each key differs from what a fresh camera holds, so a key that FromJson skipped would show
    // up as a default.
    const json block = json::parse(R"({"ViewRectangle": [1920.0, 1080.0], "Viewport": [0.25, 0.5, 0.75, 1.0],
        "ClearViewport": false, "ViewportColor": [0.1, 0.2, 0.3, 0.4], "DrawOrder": -3})");
    camera->FromJson(block);
    EXPECT_EQ(camera->ViewRectangle.x, 1920.0f);
    EXPECT_EQ(camera->Viewport.y, 0.5f);
    EXPECT_FALSE(camera->ClearViewport);
    EXPECT_EQ(camera->ViewportColor.w, 0.4f);
    EXPECT_EQ(camera->DrawOrder, -3);
    json written;
    camera->ToJson(written);
    EXPECT_EQ(written.size(), 5u);
    for (const char* key : {"ViewRectangle", "Viewport", "ViewportColor"})
    {
        // The sizes must agree before the loop: indexing the written array past its end would
        // append nulls instead of reporting a short array.
        ASSERT_EQ(written[key].size(), block[key].size()) << key;
        for (size_t i = 0; i < block[key].size(); ++i)
            EXPECT_FLOAT_EQ(written[key][i].get<float>(), block[key][i].get<float>()) << key << i;
    }
    EXPECT_EQ(written["ClearViewport"], false);
    EXPECT_EQ(written["DrawOrder"], -3);
}

TEST_F(GfxComponentTest, AFreshCameraWritesItsDefaultsAndAnIncompleteBlockIsRefused)
{
    auto* camera = MakeComponent<Camera>();
    json written;
    camera->ToJson(written);
    // The default viewport has a width of 0 and a height of 1, so a camera needs its viewport set
    // before it covers an area.
    EXPECT_EQ(written, json::parse(R"({"ViewRectangle": [0.0, 0.0], "Viewport": [0.0, 0.0, 0.0, 1.0],
        "ClearViewport": true, "ViewportColor": [0.0, 0.0, 0.0, 1.0], "DrawOrder": 0})"));
    EXPECT_THROW(camera->FromJson(json::parse(R"({"ViewRectangle": [1, 1], "Viewport": [0, 0, 0, 1],
        "ClearViewport": true, "ViewportColor": [0, 0, 0, 1]})")),
                 json::exception);
    // All five keys are present here, but "ClearViewport" is a number. The JSON library does not
    // turn 1 into true and throws a type error.
    EXPECT_THROW(camera->FromJson(json::parse(R"({"ViewRectangle": [1, 1], "Viewport": [0, 0, 0, 1],
        "ClearViewport": 1, "ViewportColor": [0, 0, 0, 1], "DrawOrder": 0})")),
                 json::type_error);
}

TEST_F(GfxComponentTest, VectorsGoToJsonArraysAndNullBecomesOne)
{
    json value;
    PushVec4ToJson(value, KRVec4(1, 2, 3, 4));
    EXPECT_EQ(value, json::parse("[1.0, 2.0, 3.0, 4.0]"));
    // Pushing appends to what is there: the four numbers from above plus two make six. A caller
    // that reuses a value must clear it first.
    PushVec2ToJson(value, KRVec2(5, 6));
    EXPECT_EQ(value.size(), 6u);
    json text = "not an array";
    EXPECT_THROW(PushVec4ToJson(text, KRVec4()), json::type_error);
    KRVec4 read = ReadVec4FromJson(json::parse("[0.5, 1, 2, 3]"));
    EXPECT_EQ(read.x, 0.5f);
    EXPECT_EQ(read.w, 3.0f);
}

TEST_F(GfxComponentTest, ACameraJoinsOnceAtTheEndAndLeavesOnShutdown)
{
    auto* camera = MakeComponent<Camera>();
    auto* other = mObject->AddComp<Camera>();
    mObject->Initialize();
    Graphics* gfx = GetInstance<Graphics>();
    EXPECT_EQ(gfx->mCameras, (std::list<Camera*>{camera, other}));
    // Initializing a camera again moves it to the end of the list instead of listing it twice, so
    // the order changes from camera, other to other, camera.
    camera->Initialize();
    EXPECT_EQ(gfx->mCameras, (std::list<Camera*>{other, camera}));
    mObject->LateInitialize();
    // One handler for each of the two cameras, subscribed with no particular object.
    EXPECT_EQ(GetInstance<EventSystem>()->HandlerCount(nullptr, "WindowEvent"), 2u);
    camera->Shutdown();
    // The list holds raw pointers, so a camera still in it after its object was deleted would
    // dangle.
    EXPECT_EQ(gfx->mCameras, (std::list<Camera*>{other}));
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(GfxComponentTest, ACameraWithoutTransformAssertsAtCreateAndLateInitialize)
{
    auto* camera = MakeComponent<Camera>(false);
    // Both calls return after their failed assertion, which is recorded as a box, so the test can
    // count one box from each.
    camera->OnCreate();
    camera->LateInitialize();
    ASSERT_EQ(RecordedMessageBoxes().size(), 2u);
    for (const RecordedBox& box : RecordedMessageBoxes())
    {
        EXPECT_EQ(box.mCaption, "ASSERT FAILED!");
        EXPECT_NE(box.mText.find("Camera needs transform!"), std::string::npos);
        EXPECT_NE(box.mText.find("KROCamera"), std::string::npos);
    }
}

TEST_F(GfxComponentTest, StartUpWithoutAnOpenGLContextFailsAfterItsBox)
{
    EXPECT_FALSE(GetInstance<Graphics>()->Initialize());
    ASSERT_FALSE(RecordedMessageBoxes().empty());
    // Only the last box is examined, as others may come before it. The check above matters because
    // back() on an empty list is undefined.
    const RecordedBox& box = RecordedMessageBoxes().back();
    EXPECT_EQ(box.mCaption, "ERROR!");
    EXPECT_NE(box.mText.find("OpenGL Failed to initialize"), std::string::npos);
    EXPECT_NE(box.mText.find("KROGfxSystem"), std::string::npos);
    // Initialize gave up before it made the debug line model.
    EXPECT_EQ(gDebugLineModel, nullptr);
}

TEST(GuiCharacters, FollowTheVirtualKeyTable)
{
    // An expected 0 means the key types nothing, as for Backspace (8) and the arrows (37, 40).
    // Letters gain 32 when neither Caps Lock nor Shift is on: 65 becomes 97, 'a'. Both together
    // still give a capital rather than cancelling out. Number pad digits count from 96, so 101 is
    // '5'.
    struct Case
    {
        uint8_t code;
        bool caps, shift;
        uint16_t expected;
    } cases[] = {
        {65, false, false, 'a'},
        {65, true, false, 'A'},
        {65, false, true, 'A'},
        {65, true, true, 'A'},
        {90, false, false, 'z'},
        {101, false, false, '5'},
        {96, true, true, '0'},
        {190, false, false, '.'},
        {110, false, false, '.'},
        {106, false, false, '*'},
        {107, false, false, '+'},
        {187, false, true, '+'},
        {109, false, false, '-'},
        {189, false, false, '-'},
        {111, false, false, '/'},
        {186, false, false, ';'},
        {188, false, false, ','},
        {8, false, false, 0},
        {37, false, false, 0},
        {40, false, false, 0},
        {46, false, false, 0},
        {0, false, false, 0},
        // The digit row ignores Shift, and other codes pass through as they are.
        {49, false, true, '1'},
        {32, false, false, ' '},
        {13, false, false, 13},
        {220, false, false, 220},
    };
    // The code is printed as an int because a uint8_t would be streamed as a character.
    for (const Case& c : cases)
        EXPECT_EQ(GuiCharacterFor(c.code, c.caps, c.shift), c.expected)
            << int(c.code) << " caps " << c.caps << " shift " << c.shift;
    // Four codes give three characters: Backspace maps to 0 and is left out of the result.
    EXPECT_EQ(GuiCharactersFor({8, 65, 101, 190}, true, false), (std::vector<uint16_t>{'A', '5', '.'}));
}

TEST(GuiScissor, FlipsTheClipRectangleIntoFramebufferRows)
{
    // The clip rectangle counts rows from the top, OpenGL's scissor box from the bottom, so the
    // box starts at the clip's lower edge: 1080 - 70 = 1010. Its height is 70 - 20 = 50.
    GuiScissor box = GuiScissorRect(10, 20, 110, 70, 1080);
    EXPECT_EQ(box.mX, 10);
    EXPECT_EQ(box.mY, 1010);
    EXPECT_EQ(box.mWidth, 100);
    EXPECT_EQ(box.mHeight, 50);
    // Fractions are cut off after the subtraction for the row: 1080 - 70.5 = 1009.5 gives 1009,
    // whereas cutting 70.5 to 70 first would give 1010.
    GuiScissor cut = GuiScissorRect(10.7f, 20.2f, 110.9f, 70.5f, 1080);
    EXPECT_EQ(cut.mX, 10);
    EXPECT_EQ(cut.mY, 1009);
    EXPECT_EQ(cut.mWidth, 100);
    EXPECT_EQ(cut.mHeight, 50);
}

TEST(GuiProjection, MapsTheTopLeftAndBottomRightCorners)
{
    float m[16];
    GuiProjection(1920, 1080, m);
    // Column-major: clip = M * (x, y, 0, 1).
    auto apply = [&](float x, float y, int row) { return m[row] * x + m[4 + row] * y + m[12 + row]; };
    // GUI y grows downwards and clip y upwards, so y is scaled by a negative factor: row 0 lands
    // on 1 and row 1080 on 1 - 2 * 1080 / 1080 = -1. For x, 1920 lands on 2 * 1920 / 1920 - 1 = 1.
    EXPECT_FLOAT_EQ(apply(0, 0, 0), -1.0f);
    EXPECT_FLOAT_EQ(apply(0, 0, 1), 1.0f);
    EXPECT_FLOAT_EQ(apply(1920, 1080, 0), 1.0f);
    EXPECT_FLOAT_EQ(apply(1920, 1080, 1), -1.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
}
