// Text components without a display: alignment offsets, the component blocks, and language texts following
// the language tables of data/Languages. Nothing here builds a GPU mesh (that happens at OnCreate), so the
// texts are checked through the components' fields.
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROLangText.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"
#include "Engine/Graphics/KROFont.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Language/KROLanguage.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Support/EngineTest.h"
#include "Support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

using namespace KRO;

namespace
{

// The Renderable part every text block carries.
json TextBlock(const std::string& text, int alignment)
{
    return json{{"Model", "data\\Models\\Quad.model"},
                {"ShaderProgram", "data\\Shaders\\text.shader"},
                {"Color R", 1.0},
                {"Color G", 1.0},
                {"Color B", 1.0},
                {"Color A", 1.0},
                {"Text", text},
                {"Alignment", alignment}};
}

class TextComponentTest : public KROTest::EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        mRoot = KROTest::MakeScratchFolder("kro_textcomp");
        ASSERT_FALSE(mRoot.empty());
        mXdg.Set(mRoot); // the language switch saves the settings there
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        mXdg.Restore();
        KROTest::RemoveScratchFolder(mRoot);
    }
    // The game's tables, starting in English (index 0).
    Language* StartLanguages()
    {
        mSettings = json{{"Language", 0}};
        Language* language = GetInstance<Language>();
        language->Initialize(mSettings);
        EXPECT_EQ(language->mCurrent, 0);
        return language;
    }
    static void BroadcastLanguageChange()
    {
        LangEvent event;
        GetInstance<EventSystem>()->Trigger(event, nullptr);
    }

    std::string mRoot;
    KROTest::XdgDataHomeOverride mXdg;
    json mSettings;
};

} // namespace

TEST(TextAlignmentTest, OffsetsMoveTheTextByItsBoundsSize)
{
    const KRVec2 min(0, -20), max(200, 70);
    const struct
    {
        int32_t alignment;
        float x, y;
    } cases[] = {
        {4, -100.0f, -45.0f}, // Center
        {2, -200.0f, 0.0f},   // Right
        {1, 0.0f, 0.0f},      // Left
        {3, 0.0f, 0.0f},      // any other value draws like Left
        {0, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        const KRMtx44 t = TextRenderable::AlignmentOffset(c.alignment, min, max);
        EXPECT_EQ(t.m[0][3], c.x) << c.alignment;
        EXPECT_EQ(t.m[1][3], c.y) << c.alignment;
        EXPECT_EQ(t.m[2][3], 0.0f) << c.alignment;
        EXPECT_EQ(t.m[0][0], 1.0f) << c.alignment;
        EXPECT_EQ(t.m[1][1], 1.0f) << c.alignment;
    }
}

TEST_F(TextComponentTest, NewTextsUseTheDefaultFontItsAtlasAndTheTextProgram)
{
    TextRenderable text;
    ASSERT_NE(text.mFontRes, nullptr);
    EXPECT_EQ(text.mFontRes->mName, "Cynax_V1.ttf");
    ASSERT_NE(text.mTexture, nullptr);
    EXPECT_EQ(text.mTexture->mName, "Cynax_V1.png");
    ASSERT_NE(text.mShaderProgram, nullptr);
    EXPECT_EQ(text.mShaderProgram->mName, "text.shader");
    EXPECT_EQ(text.mAlignment, 1);
    EXPECT_EQ(text.mMinFilter, 0x2601u);
    EXPECT_FALSE(text.mbFilled);
    EXPECT_EQ(text.GetOwnMesh(), nullptr); // made at OnCreate
    EXPECT_EQ(text.GetType()->mName, "TextRenderable");
    EXPECT_EQ(text.GetType()->mParent->mName, "Renderable");
}

TEST_F(TextComponentTest, TheBlockNamesTheFontAndItsAtlas)
{
    TextRenderable text;
    json block = TextBlock("Hello", 4);
    block["FontRes"] = "Mars Landing.ttf";
    text.FromJson(block);
    EXPECT_EQ(text.mText, "Hello");
    EXPECT_EQ(text.mAlignment, 4);
    EXPECT_EQ(text.mFontRes->mName, "Mars Landing.ttf");
    EXPECT_EQ(text.mTexture->mName, "Mars Landing.png");

    // "null" clears the font, so OnCreate takes the default one.
    block["FontRes"] = "null";
    text.FromJson(block);
    EXPECT_EQ(text.mFontRes, nullptr);

    // A block without "FontRes", "Text" or "Alignment" keeps what the component has.
    TextRenderable kept;
    json bare = TextBlock("x", 1);
    bare.erase("Text");
    bare.erase("Alignment");
    kept.mText = "stays";
    kept.mAlignment = 2;
    kept.FromJson(bare);
    EXPECT_EQ(kept.mText, "stays");
    EXPECT_EQ(kept.mAlignment, 2);
    EXPECT_EQ(kept.mFontRes->mName, "Cynax_V1.ttf");

    // A wrong type is the JSON library's type error, for the file loader to report.
    json wrong = TextBlock("x", 1);
    wrong["Alignment"] = "Left";
    EXPECT_THROW(kept.FromJson(wrong), json::type_error);
}

TEST_F(TextComponentTest, SavingAComponentWhoseFontIsNotLoadedWritesNull)
{
    TextRenderable text;
    text.mText = "Hi";
    text.mAlignment = 2;
    json saved;
    text.ToJson(saved);
    EXPECT_EQ(saved.at("Text"), "Hi");
    EXPECT_EQ(saved.at("Alignment"), 2);
    EXPECT_EQ(saved.at("FontRes"), "null"); // no font file is registered in this test

    // With a loaded font the resource's name is written.
    auto* font = new FontInfo;
    text.mFontRes->SetRawResource(font, true);
    json loaded;
    text.ToJson(loaded);
    EXPECT_EQ(loaded.at("FontRes"), "Cynax_V1.ttf");

    text.mFontRes = nullptr;
    json none;
    text.ToJson(none);
    EXPECT_EQ(none.at("FontRes"), "null");
}

TEST_F(TextComponentTest, ALanguageTextShowsTheTableEntryAndFollowsALanguageSwitch)
{
    Language* language = StartLanguages();
    LangText text;
    json block = TextBlock("ignored", 1);
    block["mKey"] = "Button";
    block["mInnerKey"] = "Play";
    text.FromJson(block);
    EXPECT_EQ(text.mText, "Play");
    text.LateInitialize();

    ASSERT_TRUE(language->SetLanguage(1)); // lang_es
    EXPECT_EQ(text.mText, "Play");         // nothing changes until the buttons announce the switch
    BroadcastLanguageChange();
    EXPECT_EQ(text.mText, "Jugar");

    json saved;
    text.ToJson(saved);
    EXPECT_EQ(saved.at("mKey"), "Button");
    EXPECT_EQ(saved.at("mInnerKey"), "Play");
    text.OnDestroy();
}

TEST_F(TextComponentTest, AMissingKeyPairGivesAnEmptyText)
{
    StartLanguages();
    const struct
    {
        const char* name;
        json keys;
        const char* key;
        const char* inner;
    } cases[] = {
        {"no keys at all", json::object(), "NO KEY", "NO INNER KEY"},
        {"inner key only", json{{"mInnerKey", "Play"}}, "NO KEY", "Play"},
        {"unknown inner key", json{{"mKey", "Button"}, {"mInnerKey", "Nope"}}, "Button", "Nope"},
        {"unknown category", json{{"mKey", "Nope"}, {"mInnerKey", "Play"}}, "Nope", "Play"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LangText text;
        json block = TextBlock("old", 1);
        block.update(c.keys);
        text.FromJson(block);
        EXPECT_EQ(text.mKey, c.key);
        EXPECT_EQ(text.mInnerKey, c.inner);
        EXPECT_EQ(text.mText, "");
    }
    // Entries that are not strings, and a table that is not an object, give nothing either.
    Language* language = GetInstance<Language>();
    language->mTexts = json{{"Button", {{"Play", 5}}}, {"Text", "flat"}};
    EXPECT_EQ(LangText::LookUp("Button", "Play"), "");
    EXPECT_EQ(LangText::LookUp("Text", "Play"), "");
    language->mTexts = nullptr;
    EXPECT_EQ(LangText::LookUp("Button", "Play"), "");
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(TextComponentTest, ADestroyedLanguageTextNoLongerHearsLanguageChanges)
{
    Language* language = StartLanguages();
    json block = TextBlock("", 1);
    block["mKey"] = "Button";
    block["mInnerKey"] = "Exit";
    auto* gone = new LangText;
    gone->FromJson(block);
    gone->LateInitialize();
    LangText stays;
    stays.FromJson(block);
    stays.LateInitialize();

    gone->OnDestroy();
    EXPECT_EQ(gone->mText, "");
    delete gone; // a handler still live would now reach freed memory (the sanitizer run catches it)

    ASSERT_TRUE(language->SetLanguage(1));
    BroadcastLanguageChange();
    EXPECT_EQ(stays.mText, "Salir");
    stays.OnDestroy();
}
