// A screenshot of the data generator's test skeleton, animated, in three poses side by side: "Idle" with the
// "NEUTRAL" skin, "Attack" at its first hit with the "CORRUPTED" skin, and "Attack" at its second hit
// mirrored by a negative x scale. It draws every attachment kind our data uses: regions (one trimmed in the
// atlas), a weighted mesh (the tail), an unweighted mesh (the banner) cut by a clipping attachment, and the
// bounding box as black debug lines. The image lands in the build folder's artifacts.
#include "SkeletonGLSupport.h"

#include "Engine/Animation/spine/spine.h"

#include <fstream>
#include <gtest/gtest.h>

namespace KRO::Test
{
namespace
{

constexpr int kShotWidth = 1200;
constexpr int kShotHeight = 400;
// World rectangle of the camera: 1500 x 500 units centred on (0, 180).
constexpr float kViewWidth = 1500.0f, kViewHeight = 500.0f, kViewX = 0.0f, kViewY = 180.0f;

class SkeletonScreenshotTest : public GfxTest
{
  protected:
    void SetUp() override
    {
        // The first request makes the process's context, so this binary gets a wide one.
        GLTestContext::Get(kShotWidth, kShotHeight);
        GfxTest::SetUp();
    }

    Rgba AtWorld(float x, float y) const
    {
        const float px = (x - kViewX) / kViewWidth * static_cast<float>(mGL->mWidth) + mGL->mWidth / 2.0f;
        const float py = (y - kViewY) / kViewHeight * static_cast<float>(mGL->mHeight) + mGL->mHeight / 2.0f;
        return ReadPixel(static_cast<int>(px), static_cast<int>(py));
    }
};

TEST_F(SkeletonScreenshotTest, TheTestSkeletonAnimatedInThreePoses)
{
    ASSERT_EQ(mGL->mWidth, kShotWidth) << "another test made the context first";
    LoadTexture("data/Images/KRO.png");
    LoadTexture("data/Spine/test/test_skeleton.png");
    std::ifstream file("data/Spine/test/test_skeleton.spinedata");
    ASSERT_TRUE(file.good()) << "the data generator makes this file";
    const nlohmann::json descriptor = nlohmann::json::parse(file);
    TResource<SpineData>* resource =
        ProvideSkeleton("test_skeleton.spinedata", descriptor.at("jsonPath").get<std::string>(),
                        descriptor.at("atlasFile").get<std::string>());
    ASSERT_NE(resource->GetRawResource()->mSkeletonData, nullptr);

    const KRVec4 background(0.82f, 0.86f, 0.9f, 1.0f);
    GameObject* space = NewSpace();
    AddCamera(space, KRVec2(kViewWidth, kViewHeight), KRVec3(kViewX, kViewY, 20), 0, background);

    struct Pose
    {
        float mX;
        bool mMirrored;
        const char* mSkin;
        const char* mAnimation;
        double mTime;
    };
    const Pose poses[] = {
        {-500.0f, false, "NEUTRAL", "Idle", 0.6},
        {0.0f, false, "CORRUPTED", "Attack", 0.3},
        {500.0f, true, "NEUTRAL", "Attack", 0.5},
    };
    gDebugLineCount = 0;
    for (const Pose& pose : poses)
    {
        SkeletonObject skeleton =
            AddSkeleton(space, resource, KRVec3(pose.mX, 0, 0), KRVec2(pose.mMirrored ? -1.0f : 1.0f, 1.0f));
        SkeletonAnimComp* anim = skeleton.mAnim;
        ASSERT_NE(anim->mSkeleton, nullptr);
        // A skin change keeps the pose; the setup slots then show the skin's head.
        anim->SetSkin(pose.mSkin);
        anim->mSkeleton->setSlotsToSetupPose();
        spine::Animation* animation = anim->FindAnimation(pose.mAnimation);
        ASSERT_NE(animation, nullptr);
        anim->mAnimState->setAnimation(0, animation, true);
        // One frame of the game: the measured frame time, the logic update, then the pass.
        GetInstance<FRC>()->mDt = pose.mTime;
        anim->Update();
    }
    mGfx->RenderCameras();
    const std::string path = GLTestContext::ArtifactDir() + "/skeleton_screenshot.png";
    EXPECT_TRUE(mGL->SavePng(path)) << path;
    std::cout << "screenshot: " << path << "\n";

    const Rgba sky = ToRgba8(background.x, background.y, background.z, background.w);
    EXPECT_RGBA_NEAR(AtWorld(-740, 420), sky, 2);
    EXPECT_RGBA_NEAR(AtWorld(250, 20), sky, 2);
    // The body of every pose covers the middle of its torso; the lunge moves the hips 40 forward.
    for (const float x : {-500.0f, 0.0f - 40.0f, 500.0f + 40.0f})
    {
        SCOPED_TRACE(x);
        const Rgba body = AtWorld(x, 190);
        EXPECT_GT(std::abs(body.r - sky.r) + std::abs(body.g - sky.g) + std::abs(body.b - sky.b), 60);
    }
    // Four outline segments per pose.
    EXPECT_EQ(gDebugLineCount, 3 * 4 * 2);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
    gDebugLineCount = 0;
}

} // namespace
} // namespace KRO::Test
