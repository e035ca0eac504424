// On screen: the test stage's walk-in kick in a real window, loaded through the engine's scene loader with
// the game's own data. Frames are saved before the kick, during the hit-stop and after it; the pixels show
// Player 1 moved in, the fighters held still through the freeze, the struck Cat flashing, the impact effect
// drawn at the hit point and gone afterwards, and the camera zoomed on the fighters.
#include "Support/GfxTestSupport.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/FrameDriver.h"
#include "Fight/TestStage.h"
#include "Game/Fighters/KROCameraController.h"
#include "Game/Fighters/KROCat.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFrameFreeze.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

namespace KRO::Test
{
namespace
{

using namespace KROTest::Fight;

constexpr int kShotWidth = 1920; // the window size the fighters' walk limits are made for
constexpr int kShotHeight = 1080;

struct Shot
{
    std::vector<uint8_t> mPixels;
};

struct ImpactWatch
{
    bool OnImpact(ImpactEvent* e)
    {
        ++mCount;
        mPoint = e->mHitPoint;
        return false;
    }
    int mCount = 0;
    KRVec2 mPoint;
};

class TestStageScreenshotTest : public GfxTest
{
  protected:
    void SetUp() override
    {
        GLTestContext::Get(kShotWidth, kShotHeight);
        GfxTest::SetUp();
        if (HasFatalFailure())
            return;
        mDriver = std::make_unique<FrameDriver>(2024u, true);
        Window* window = GetInstance<Window>(); // the passes cover the test framebuffer
        window->mWidth = mGL->mWidth;
        window->mHeight = mGL->mHeight;
        // The game's importers over the folders a fight reads, as the boot scan registers them.
        ResourceManager* resources = GetInstance<ResourceManager>();
        resources->RegisterImporters();
        for (const char* folder : {"data/Images/", "data/Atlas/", "data/Archetypes/", "data/Shaders/"})
            resources->LoadFolder(folder);
        GetInstance<MainEngine>()->mSettings["Camera Shake"] = true;
    }
    void TearDown() override
    {
        ReturnBorrowedPrograms();
        mDriver.reset();
        GfxTest::TearDown();
    }

    Shot Render(const std::string& name)
    {
        mGfx->RenderCameras();
        const std::string path = GLTestContext::ArtifactDir() + "/" + name;
        EXPECT_TRUE(mGL->SavePng(path)) << path;
        std::cout << "screenshot: " << path << "\n";
        return {mGL->ReadAll()};
    }
    Shot RenderQuiet()
    {
        mGfx->RenderCameras();
        return {mGL->ReadAll()};
    }
    // The pixels where two renders of the same frame differ: what the switched-off part drew.
    static std::vector<int> Mask(const Shot& with, const Shot& without)
    {
        std::vector<int> mask;
        for (size_t i = 0; i + 3 < with.mPixels.size(); i += 4)
        {
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d += std::abs(static_cast<int>(with.mPixels[i + c]) - static_cast<int>(without.mPixels[i + c]));
            if (d > 24)
                mask.push_back(static_cast<int>(i / 4));
        }
        return mask;
    }
    static float MeanX(const std::vector<int>& mask)
    {
        double sum = 0;
        for (int i : mask)
            sum += i % kShotWidth;
        return mask.empty() ? -1.0f : static_cast<float>(sum / mask.size());
    }
    // Where a world point of the fighters' space shows on screen with the main camera as it is now.
    KRVec2 ToPixel(KRVec2 world) const
    {
        const KRVec3& at = mCamera->mTransform->mWorld.position;
        const KRVec2& view = mCamera->ViewRectangle;
        return KRVec2((world.x - at.x) / view.x * kShotWidth + kShotWidth / 2.0f,
                      (world.y - at.y) / view.y * kShotHeight + kShotHeight / 2.0f);
    }
    // What `renderer` adds to the current frame.
    std::vector<int> Drawn(SkeletonRenderable* renderer)
    {
        const Shot with = RenderQuiet();
        renderer->SetEnabled(false);
        const Shot without = RenderQuiet();
        renderer->SetEnabled(true);
        return Mask(with, without);
    }

    std::unique_ptr<FrameDriver> mDriver;
    Camera* mCamera = nullptr;
};

TEST_F(TestStageScreenshotTest, TheKickShowsItsFreezeFlashAndEffect)
{
    ASSERT_EQ(mGL->mWidth, kShotWidth) << "another test made the context first";
    // As a button starts a stage: a change request, carried out at the top of the next frame.
    GetInstance<Scene>()->ChangeScene("TestStage");
    mDriver->Step(1);
    ASSERT_EQ(GetInstance<Scene>()->mSpaces.size(), 4u);
    auto* p1 = dynamic_cast<Cat*>(FindFighter("Player1"));
    auto* p2 = dynamic_cast<Cat*>(FindFighter("Player2"));
    ASSERT_TRUE(p1 && p2);
    ASSERT_NE(p1->mSkeleton->mSkeleton, nullptr);
    ASSERT_NE(p1->mSkeletonRenderable, nullptr);
    // The skins the spawner gives them.
    p1->mSkeleton->SetSkin("NEUTRAL");
    p2->mSkeleton->SetSkin("CORRUPTED");
    p1->mSkeleton->mSkeleton->setSlotsToSetupPose();
    p2->mSkeleton->mSkeleton->setSlotsToSetupPose();
    GameObject* cameraObject = FindByTag("MainCamera", GetInstance<Scene>()->mSpaces[2]);
    mCamera = cameraObject->GetComp<Camera>();
    auto* controller = cameraObject->GetComp<CameraController>();
    auto* freeze = cameraObject->GetComp<FrameFreeze>();
    ImpactWatch impacts;
    GetInstance<EventSystem>()->Subscribe(nullptr, &impacts, &ImpactWatch::OnImpact);
    WalkInAndKick script;
    mDriver->mKeyScript = [&script](int frame, Input& input) { script.Script(frame, input); };

    mDriver->Step(1);
    Render("stage_start.png");
    const std::vector<int> p1AtStart = Drawn(p1->mSkeletonRenderable);
    const KRVec2 startPixel = ToPixel(KRVec2(p1->mTransform->mWorld.position.x, 0.0f));

    ASSERT_TRUE(mDriver->StepUntil([&] { return script.mKickFrame >= 0; }, 400));
    Render("stage_before_kick.png");
    const std::vector<int> p1BeforeKick = Drawn(p1->mSkeletonRenderable);
    ASSERT_FALSE(p1AtStart.empty());
    ASSERT_FALSE(p1BeforeKick.empty());
    // Player 1 walked in: its pixels moved right by about the distance walked (measured on the screen).
    const KRVec2 beforePixel = ToPixel(KRVec2(p1->mTransform->mWorld.position.x, 0.0f));
    EXPECT_GT(MeanX(p1BeforeKick) - MeanX(p1AtStart), 0.0f);
    EXPECT_NEAR(MeanX(p1BeforeKick) - MeanX(p1AtStart), beforePixel.x - startPixel.x, 120.0f);

    ASSERT_TRUE(mDriver->StepUntil([&] { return impacts.mCount > 0; }, 120));
    ASSERT_TRUE(freeze->IsFreezing());
    mDriver->Step(2);
    ASSERT_TRUE(freeze->IsFreezing());
    const Shot during = Render("stage_during_freeze.png");
    // The impact effect is drawn at the hit point, in front of the fighters.
    GameObject* effect = FindObject("ImpactFX", GetInstance<Scene>()->mSpaces[2]);
    ASSERT_NE(effect, nullptr);
    auto* effectRenderer = effect->GetComp<SkeletonRenderable>();
    ASSERT_NE(effectRenderer, nullptr);
    const std::vector<int> effectPixels = Drawn(effectRenderer);
    EXPECT_GT(effectPixels.size(), 800u) << "the impact effect shows";
    const KRVec2 hitPixel = ToPixel(impacts.mPoint);
    EXPECT_NEAR(MeanX(effectPixels), hitPixel.x, 120.0f);
    // The struck Cat flashes: its pixels with the flash program differ from the same pose drawn plainly.
    ShaderProgram* flash = p2->mSkeletonRenderable->GetShaderProgram();
    ASSERT_NE(flash, nullptr);
    TResource<ShaderProgram>* flashing = p2->mSkeletonRenderable->mShaderProgram;
    p2->mSkeletonRenderable->mShaderProgram =
        GetInstance<ResourceManager>()->GetResource<ShaderProgram>("TextureMap.shader");
    const Shot plain = RenderQuiet();
    p2->mSkeletonRenderable->mShaderProgram = flashing;
    EXPECT_GT(Mask(during, plain).size(), 2000u) << "the hit flash is visible";
    // The camera: zoomed on the fighters (or in its punch), within its limits.
    const float zoom = mCamera->ViewRectangle.x / controller->mBaseView.x;
    EXPECT_TRUE(std::fabs(zoom - 1.2f) < 0.01f || std::fabs(zoom - 1.0f) < 0.01f) << zoom;
    EXPECT_GT(mCamera->mTransform->mLocal.position.x, controller->mLeftLimit);
    EXPECT_LT(mCamera->mTransform->mLocal.position.x, controller->mRightLimit);
    // Frozen: once the camera's punch is over, two frames later the struck Cat has not moved a pixel (the
    // effect, which keeps playing, is left out of both pictures).
    mDriver->Step(3);
    ASSERT_TRUE(freeze->IsFreezing());
    // The flash program glitches by the clock, so the pose is compared drawn plainly.
    TResource<ShaderProgram>* plainProgram =
        GetInstance<ResourceManager>()->GetResource<ShaderProgram>("TextureMap.shader");
    auto plainPose = [&]
    {
        TResource<ShaderProgram>* program = p2->mSkeletonRenderable->mShaderProgram;
        p2->mSkeletonRenderable->mShaderProgram = plainProgram;
        std::vector<int> pose = Drawn(p2->mSkeletonRenderable);
        p2->mSkeletonRenderable->mShaderProgram = program;
        return pose;
    };
    effectRenderer->SetEnabled(false);
    const std::vector<int> p2Frozen = plainPose();
    mDriver->Step(2);
    ASSERT_TRUE(freeze->IsFreezing());
    EXPECT_FALSE(p2Frozen.empty());
    EXPECT_TRUE(plainPose() == p2Frozen) << "the frozen Cat moved";
    effectRenderer->SetEnabled(true);

    ASSERT_TRUE(mDriver->StepUntil([&] { return !freeze->IsFreezing(); }, 60));
    mDriver->Step(60);
    const Shot after = Render("stage_after.png");
    EXPECT_EQ(FindObject("ImpactFX", GetInstance<Scene>()->mSpaces[2]), nullptr) << "the effect is gone";
    EXPECT_EQ(p2->mSkeletonRenderable->GetShaderProgram(),
              GetInstance<ResourceManager>()->GetResource<ShaderProgram>("TextureMap.shader")->GetRawResource())
        << "the flash ended with the freeze";
    EXPECT_GT(Mask(during, after).size(), 4000u);
    EXPECT_EQ(impacts.mCount, 1);
    EXPECT_FLOAT_EQ(p2->mHealth, 940.0f);
}

} // namespace
} // namespace KRO::Test
