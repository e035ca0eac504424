// One composed scene through every part of the drawing path (two cameras, sprites from images and an atlas,
// the three blend modes, a translucent sprite, debug lines and a GUI window), saved as an image beside the
// build for people to look at: artifacts/gfx_scene.png.
#include "GfxTestSupport.h"
#include "TestFiles.h"

#include "Engine/Graphics/KROGUI.h"
#include "Engine/Graphics/KROTextureAtlas.h"

#include <filesystem>
#include <imgui.h>

using namespace KRO;
using namespace KRO::Test;

namespace
{
class GfxSceneTest : public GfxTest
{
};
} // namespace

TEST_F(GfxSceneTest, AComposedSceneIsDrawnAndSaved)
{
    const int w = GLTestContext::kWidth, h = GLTestContext::kHeight;
    Texture* kro = LoadTexture("data/Images/KRO.png");
    Texture* noise = LoadTexture("data/Images/noise_map.png");
    Texture* white = SolidTexture("white.png", 255, 255, 255, 255);
    Texture* orange = SolidTexture("orange.png", 255, 128, 0, 160);
    LoadTexture("data/Spine/test/test_skeleton.png");
    auto* atlas = new TextureAtlas;
    atlas->Load("data/Spine/test/test_skeleton.atlas");
    TResource<TextureAtlas>* atlasResource =
        ProvideResource<TextureAtlas>("test_skeleton.atlas", atlas, "data/Spine/test/test_skeleton.atlas");
    ASSERT_NE(atlas->FindRegion("banner"), nullptr);

    Space* stage = NewSpace("Stage");
    Space* ui = NewSpace("UI");
    AddPixelCamera(stage, 0, KRVec4(0.08f, 0.1f, 0.22f, 1.0f));
    AddPixelCamera(ui, 1, KRVec4(0, 0, 0, 1), false);

    AddSprite(stage, kro, KRVec3(-95, 40, 0), KRVec2(100, 100));
    AddSprite(stage, noise, KRVec3(95, 50, -1), KRVec2(80, 80));
    Renderable* banner = AddSprite(stage, nullptr, KRVec3(0, 45, 1), atlas->GetRegionSize("banner"));
    banner->mAtlas = atlasResource;
    banner->mAtlasRegion = "banner";
    banner->mbUseTexture = false;

    // A white bar with three orange squares over it: alpha, additive and a custom (multiply) blend.
    AddSprite(stage, white, KRVec3(0, -60, 2), KRVec2(300, 30));
    AddSprite(stage, orange, KRVec3(-90, -60, 3), KRVec2(40, 50), Renderable::kAlphaBlending);
    AddSprite(stage, orange, KRVec3(0, -60, 3), KRVec2(40, 50), Renderable::kAdditive);
    Renderable* multiply = AddSprite(stage, orange, KRVec3(90, -60, 3), KRVec2(40, 50), Renderable::kCustomBlending);
    multiply->mBlendSrcRGB = GL_DST_COLOR;
    multiply->mBlendDstRGB = GL_ZERO;
    multiply->mBlendSrcA = GL_ONE;
    multiply->mBlendDstA = GL_ZERO;

    // The UI camera's translucent strip over everything it shares pixels with.
    Renderable* strip = AddSprite(ui, white, KRVec3(0, -100, 0), KRVec2(w, 16));
    strip->mModulationColor = KRVec4(0.4f, 1.0f, 0.6f, 0.5f);
    strip->SetTranslucent(true);

    // A frame of debug lines around the stage, on pixel centres.
    const KRVec4 yellow(1, 1, 0, 1);
    mGfx->DrawDebugLine(KRVec2(-149.5f, -109.5f), KRVec2(149.5f, -109.5f), yellow);
    mGfx->DrawDebugLine(KRVec2(149.5f, -109.5f), KRVec2(149.5f, 109.5f), yellow);
    mGfx->DrawDebugLine(KRVec2(149.5f, 109.5f), KRVec2(-149.5f, 109.5f), yellow);
    mGfx->DrawDebugLine(KRVec2(-149.5f, 109.5f), KRVec2(-149.5f, -109.5f), yellow);

    mGfx->RenderCameras();
    gDebugLineCount = 0;
    ImGui::SetNextWindowPos(ImVec2(210, 8));
    ImGui::SetNextWindowSize(ImVec2(100, 52));
    ImGui::Begin("Fraygrove");
    ImGui::TextUnformatted("GUI frame");
    ImGui::End();
    RenderGuiDrawData();

    const std::string path = GLTestContext::ArtifactDir() + "/gfx_scene.png";
    ASSERT_TRUE(mGL->SavePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    // A few landmarks of the picture.
    const int cx = w / 2, cy = h / 2;
    EXPECT_EQ(ReadPixel(cx, cy - 60 + 15 - 3).r, 255) << "the white bar";
    EXPECT_EQ(ReadPixel(cx - 150, cy + 20), (Rgba{255, 255, 0, 255})) << "the left debug line";
    // Alpha blend of (255, 128, 0, a = 160/255) over white.
    const float a = 160.0f / 255.0f;
    EXPECT_RGBA_NEAR(ReadPixel(cx - 90, cy - 60), ToRgba8(1, (128 / 255.0f) * a + (1 - a), 1 - a, a * a + (1 - a)), 2);
    // Multiply: white x orange.
    EXPECT_RGBA_NEAR(ReadPixel(cx + 90, cy - 60), ToRgba8(1, 128 / 255.0f, 0, a), 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
