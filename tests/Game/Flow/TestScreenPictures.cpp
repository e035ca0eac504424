// What the screens look like: each of the game's screen scenes drawn by the real graphics passes after a few
// frames, saved under build/artifacts for people to look at, with a few pixel checks of what must show.
#include "Support/ScreenTestScene.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Platform/KROKeyCodes.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROTransformComp.h"

#include <gtest/gtest.h>
#include <set>

using namespace KRO;
using KRO::Test::GLTestContext;
using KRO::Test::Rgba;

namespace
{

constexpr double k60 = 1.0 / 60.0;

class ScreenPictures : public KROTest::ScreenTest
{
  protected:
    void SetUp() override
    {
        // A 16:9 picture, large enough to read: the first request decides the context's size.
        GLTestContext::Get(960, 540);
        ScreenTest::SetUp();
    }

    void Draw(const std::string& name)
    {
        GetInstance<Graphics>()->RenderCameras();
        EXPECT_TRUE(mGL->SavePng(GLTestContext::ArtifactDir() + "/screen_" + name + ".png"));
    }

    // Pixel of a world point of the 1920 x 1080 menu view (camera at the origin).
    Rgba At(float x, float y) const
    {
        const int px = static_cast<int>((x + 960.0f) * mGL->mWidth / 1920.0f);
        const int py = static_cast<int>((y + 540.0f) * mGL->mHeight / 1080.0f);
        return ReadPixel(px, py);
    }

    // Distinct colours in a box of the picture (bottom-left origin, pixels).
    size_t Colours(int x0, int y0, int x1, int y1) const
    {
        std::set<int> colours;
        const std::vector<uint8_t> all = mGL->ReadAll();
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const size_t i = (static_cast<size_t>(y) * mGL->mWidth + x) * 4;
                colours.insert(all[i] << 16 | all[i + 1] << 8 | all[i + 2]);
            }
        return colours.size();
    }
};

TEST_F(ScreenPictures, TheTwoPlayerCharacterScreenShowsBothPreviewsInTheirFrames)
{
    Settings()["GameMode"] = 0;
    ASSERT_TRUE(LoadScene("data/Scenes/MenuCharacterMulti.json"));
    Run(0.5, k60);
    Draw("character_multi");
    // Each side's frame holds a drawn preview: many colours where the skeleton stands.
    const int w = mGL->mWidth, h = mGL->mHeight;
    EXPECT_GT(Colours(w / 10, h / 4, w * 3 / 10, h * 3 / 4), 40u);
    EXPECT_GT(Colours(w * 7 / 10, h / 4, w * 9 / 10, h * 3 / 4), 40u);
}

TEST_F(ScreenPictures, TheOnePlayerCharacterScreenAgainstTheComputerShowsThePanelAfterTwoPicks)
{
    Settings()["GameMode"] = 1;
    ASSERT_TRUE(LoadScene("data/Scenes/MenuCharacterSingle.json"));
    Run(0.5, k60);
    Draw("character_single");
    for (int i = 0; i < 2; ++i)
    {
        Hold(kVkSpace);
        Step(k60);
        Release(kVkSpace);
        Step(k60);
    }
    Run(0.2, k60);
    Draw("character_single_panel");
    // The panel dims the screen around it.
    const Rgba corner = At(-900, 500);
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 60);
}

TEST_F(ScreenPictures, TheStageScreenShowsItsFourStages)
{
    ASSERT_TRUE(LoadScene("data/Scenes/MenuMapS.json"));
    Run(0.5, k60);
    Draw("stages");
    const int w = mGL->mWidth, h = mGL->mHeight;
    for (const auto& [x, y] : {std::pair{w / 4, h * 2 / 3}, {w * 3 / 4, h * 2 / 3}, {w / 4, h / 3}, {w * 3 / 4, h / 3}})
        EXPECT_GT(Colours(x - 40, y - 30, x + 40, y + 30), 10u) << x << "," << y;
}

TEST_F(ScreenPictures, TheCreditsShowTheirFirstLinesAndLaterOnesAsTheCameraSinks)
{
    ASSERT_TRUE(LoadScene("data/Scenes/Credits.json"));
    Run(2.0, k60);
    Draw("credits_start");
    GetInstance<Scene>()->mCamera->GetComp<TransformComp>()->mLocal.position.y = -6000.0f;
    Run(0.1, k60);
    Draw("credits_middle");
    GetInstance<Scene>()->mCamera->GetComp<TransformComp>()->mLocal.position.y = -11600.0f;
    Run(0.1, k60);
    Draw("credits_end");
}

TEST_F(ScreenPictures, TheIntroShowsItsFirstLogo)
{
    ASSERT_TRUE(LoadScene("data/Scenes/IntroScene.json"));
    Run(0.3, k60);
    Draw("intro");
}

} // namespace
