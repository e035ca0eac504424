// The test stage in the fight harness: loaded through the engine's scene reader, a scripted opening (Player 1
// walks in and kicks) with its one impact, hit-stop, effect and camera, and a minute of a scripted player
// against the computer with nothing going wrong.
#include "CameraEffectsRig.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/TestStage.h"
#include "Game/AI/KROAIComp.h"
#include "Game/AI/KROCharacterAIComps.h"
#include "Game/Fighters/KROCameraController.h"
#include "Game/Fighters/KROCat.h"
#include "Game/Fighters/KROEffectHandle.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFrameFreeze.h"
#include "Game/Fighters/KROVFX.h"
#include "Game/Fighters/KROVFXManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace KRO;
using namespace KROTest::CameraEffects;
using namespace KROTest::Fight;

namespace
{

struct ImpactLog
{
    bool OnImpact(ImpactEvent* e)
    {
        mStrengths.push_back(e->mStrength);
        mPoints.push_back(e->mHitPoint);
        return false;
    }
    std::vector<float> mStrengths;
    std::vector<KRVec2> mPoints;
};

class TestStageTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mDriver = std::make_unique<FrameDriver>(2024u);
        GetInstance<MainEngine>()->mSettings["Camera Shake"] = true;
    }
    void TearDown() override { mDriver.reset(); }
    std::unique_ptr<FrameDriver> mDriver;
};

TEST_F(TestStageTest, TheStageHasTheSpacesAndObjectsAFightNeeds)
{
    ASSERT_TRUE(LoadTestStage(false));
    Scene* scene = GetInstance<Scene>();
    ASSERT_EQ(scene->mSpaces.size(), 4u);
    EXPECT_EQ(scene->mSpaces[2]->mName, "Main"); // the fighters' space is the second-last
    Space* main = scene->mSpaces[2];
    GameObject* camera = FindByTag("MainCamera", main);
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->GetComp<CameraController>(), nullptr);
    EXPECT_NE(camera->GetComp<FrameFreeze>(), nullptr);
    EXPECT_NE(camera->GetComp<VFXManager>(), nullptr);
    EXPECT_NE(FindByTag("Floor", main), nullptr);
    EXPECT_EQ(main->FindAllByTag("Wall").size(), 2u);
    for (const char* name : {"Player1", "Player2"})
    {
        GameObject* fighter = FindByTag(name, main);
        ASSERT_NE(fighter, nullptr) << name;
        EXPECT_EQ(fighter->mName, name);
        EXPECT_NE(fighter->GetComp<Cat>(), nullptr) << name;
    }
    for (Space* space : scene->mSpaces) // a camera with its controller in every space
    {
        GameObject* object = FindObject("Camera", space);
        ASSERT_NE(object, nullptr) << space->mName;
        EXPECT_NE(object->GetComp<Camera>(), nullptr) << space->mName;
        EXPECT_NE(object->GetComp<CameraController>(), nullptr) << space->mName;
    }
}

TEST_F(TestStageTest, PlayerOneWalksInAndKicks)
{
    ASSERT_TRUE(LoadTestStage(false));
    Scene* scene = GetInstance<Scene>();
    Space* main = scene->mSpaces[2];
    auto* p1 = dynamic_cast<Cat*>(FindFighter("Player1"));
    auto* p2 = dynamic_cast<Cat*>(FindFighter("Player2"));
    ASSERT_TRUE(p1 && p2);
    ASSERT_NE(p1->mSkeleton->mSkeleton, nullptr) << "the generated Cat skeleton";
    GameObject* cameraObject = FindByTag("MainCamera", main);
    auto* camera = cameraObject->GetComp<Camera>();
    auto* controller = cameraObject->GetComp<CameraController>();
    auto* cameraTransform = cameraObject->GetComp<TransformComp>();
    auto* freeze = cameraObject->GetComp<FrameFreeze>();
    auto* effects = cameraObject->GetComp<VFXManager>();
    ImpactLog impacts;
    GetInstance<EventSystem>()->Subscribe(nullptr, &impacts, &ImpactLog::OnImpact);

    WalkInAndKick script;
    mDriver->mKeyScript = [&script](int frame, Input& input) { script.Script(frame, input); };

    // The walk: the camera keeps the midpoint, zoomed 1.2 times while the Cats are within 1200 of each other.
    const float startX = p1->mTransform->mLocal.position.x;
    bool walked = false, dashed = false;
    ASSERT_TRUE(mDriver->StepUntil(
        [&]
        {
            walked |= p1->CurrentStateName() == "WalkF";
            dashed |= p1->CurrentStateName() == "DashF";
            return script.mKickFrame >= 0;
        },
        400));
    EXPECT_TRUE(walked);
    EXPECT_FALSE(dashed);
    EXPECT_GT(p1->mTransform->mLocal.position.x, startX + 200.0f) << "Player 1 walked in";
    const float mid = (p1->mTransform->mLocal.position.x + p2->mTransform->mLocal.position.x) / 2;
    EXPECT_NEAR(cameraTransform->mLocal.position.x, mid, 40.0f); // last frame's midpoint
    EXPECT_NEAR(camera->ViewRectangle.x, 1.2f * controller->mBaseView.x, 0.01f);
    EXPECT_NEAR(camera->ViewRectangle.y, 1.2f * controller->mBaseView.y, 0.01f);

    // The kick lands: one impact of 60, a freeze of 0.2 s, the impact effect, the camera's punch.
    GameObject* effect = nullptr;
    EffectHandle effectHandle;
    int impactFrame = -1, releaseFrame = -1;
    bool punched = false;
    for (int i = 0; i < 240; ++i)
    {
        mDriver->Step();
        if (impactFrame < 0 && !impacts.mStrengths.empty())
        {
            impactFrame = mDriver->mFrame;
            EXPECT_TRUE(freeze->IsFreezing());
            EXPECT_FALSE(p1->mEnabled);
            EXPECT_FALSE(p2->mEnabled);
            ASSERT_EQ(effects->LiveCount("Impact"), 1u);
            for (GameObject* child : main->mChildren)
                if (child->mName == "ImpactFX")
                    effect = child;
            ASSERT_NE(effect, nullptr);
            effectHandle = effect->GetComp<VFX>()->mHandle;
            const KRVec3& at = effect->GetComp<TransformComp>()->mLocal.position;
            EXPECT_FLOAT_EQ(at.x, impacts.mPoints[0].x);
            EXPECT_FLOAT_EQ(at.y, impacts.mPoints[0].y);
            EXPECT_FLOAT_EQ(at.z, 1.5f);
        }
        if (impactFrame >= 0 && std::fabs(camera->ViewRectangle.x - controller->mBaseView.x) < 0.001f)
            punched = true;
        if (impactFrame >= 0 && releaseFrame < 0 && !freeze->IsFreezing())
        {
            releaseFrame = mDriver->mFrame;
            EXPECT_TRUE(p1->mEnabled);
            EXPECT_TRUE(p2->mEnabled);
        }
    }
    ASSERT_EQ(impacts.mStrengths.size(), 1u) << "exactly one impact";
    EXPECT_FLOAT_EQ(impacts.mStrengths[0], 60.0f);
    EXPECT_FLOAT_EQ(p2->mHealth, 940.0f);
    EXPECT_FLOAT_EQ(p1->mHealth, 1060.0f);
    // 0.2 s of 1/60 frames: released at the first update past it, the 12th or 13th frame after the impact.
    ASSERT_GT(releaseFrame, 0);
    EXPECT_GE(releaseFrame - impactFrame, 12);
    EXPECT_LE(releaseFrame - impactFrame, 13);
    EXPECT_TRUE(punched) << "the camera shake punched the view back to the base view";
    // The effect went at the end of its animation and its handle with it; the count is 0 again.
    EXPECT_EQ(EffectHandles::Resolve(effectHandle), nullptr);
    EXPECT_EQ(effects->LiveCount("Impact"), 0u);
    for (GameObject* child : main->mChildren)
        EXPECT_NE(child->mName, "ImpactFX");
    // The camera again on the midpoint within its limits, zoomed.
    const float midAfter = (p1->mTransform->mLocal.position.x + p2->mTransform->mLocal.position.x) / 2;
    EXPECT_NEAR(cameraTransform->mLocal.position.x, midAfter, 40.0f);
    EXPECT_GT(cameraTransform->mLocal.position.x, controller->mLeftLimit);
    EXPECT_LT(cameraTransform->mLocal.position.x, controller->mRightLimit);
    EXPECT_NEAR(camera->ViewRectangle.x, 1.2f * controller->mBaseView.x, 0.01f);
    // The deeper spaces' cameras moved less; the UI camera not at all.
    const float followedX = midAfter; // no x offset on this stage
    auto* far = FindObject("Camera", scene->mSpaces[0])->GetComp<TransformComp>();
    auto* hills = FindObject("Camera", scene->mSpaces[1])->GetComp<TransformComp>();
    auto* ui = FindObject("Camera", scene->mSpaces[3])->GetComp<TransformComp>();
    EXPECT_NEAR(far->mLocal.position.x, 0.4f * followedX, 20.0f);
    EXPECT_NEAR(hills->mLocal.position.x, 0.5f * followedX, 20.0f);
    EXPECT_FLOAT_EQ(ui->mLocal.position.x, 0.0f);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

// The scripted player of the minute: walks, attacks, blocks, jumps and dashes in a 6 s loop.
void HumanScript(int frame, Input& input)
{
    struct Press
    {
        int mFrom, mTo;
        int mKey;
    };
    static constexpr Press kScript[] = {
        {0, 40, 'D'},    {44, 50, 'F'},   {80, 86, 'G'},   {110, 150, kVkShift}, {160, 166, 'R'},
        {190, 196, 'W'}, {230, 236, 'D'}, {244, 250, 'D'}, {270, 300, 'A'},      {310, 316, 'F'},
    };
    const int t = frame % 360;
    for (const Press& p : kScript)
    {
        if (t == p.mFrom)
            input.mKeys[p.mKey] = 1;
        else if (t == p.mTo)
            input.mKeys[p.mKey] = 0;
    }
}

TEST_F(TestStageTest, AMinuteAgainstTheComputerConservesHealthAndEndsEveryFreezeAndEffect)
{
    GetInstance<MainEngine>()->mSettings["AI"] = 2;
    delete GetInstance<Factory>()->Create<CatAIComp>(); // known to the factory from its first typed create on
    ASSERT_TRUE(LoadTestStage(false, "CatAIComp"));
    Fighter* human = FindFighter("Player1");
    Fighter* computer = FindFighter("Player2");
    ASSERT_TRUE(human && computer);
    ASSERT_NE(computer->mOwner->GetComp<AIComp>(true), nullptr);
    Space* main = GetInstance<Scene>()->mSpaces[2];
    GameObject* cameraObject = FindByTag("MainCamera", main);
    auto* freeze = cameraObject->GetComp<FrameFreeze>();
    auto* effects = cameraObject->GetComp<VFXManager>();
    auto* controller = cameraObject->GetComp<CameraController>();
    auto* cameraTransform = cameraObject->GetComp<TransformComp>();
    ImpactLog impacts;
    GetInstance<EventSystem>()->Subscribe(nullptr, &impacts, &ImpactLog::OnImpact);
    mDriver->mKeyScript = HumanScript;

    int frozenFrames = 0, longestFreeze = 0;
    const int frames = 3600;
    for (int i = 0; i < frames; ++i)
    {
        mDriver->Step();
        // A Cat hits hard: both are refilled now and then, as training does, so nobody is knocked out.
        if (i % 120 == 0)
            human->mHealth = computer->mHealth = 1000.0f;
        ASSERT_NEAR(human->mHealth + computer->mHealth, 2000.0f, 0.05f) << "frame " << i;
        frozenFrames = freeze->IsFreezing() ? frozenFrames + 1 : 0;
        longestFreeze = std::max(longestFreeze, frozenFrames);
        for (const auto& [key, entry] : effects->mTable)
            ASSERT_LE(effects->LiveCount(key), static_cast<size_t>(entry.mMaxAlive)) << key << " frame " << i;
        const float x = cameraTransform->mLocal.position.x;
        ASSERT_GT(x, controller->mLeftLimit);
        ASSERT_LT(x, controller->mRightLimit);
        ASSERT_TRUE(std::isfinite(human->mTransform->mLocal.position.x));
        ASSERT_TRUE(std::isfinite(computer->mTransform->mLocal.position.x));
    }
    std::printf("a minute on the test stage: %zu impacts, longest freeze %d frames\n", impacts.mStrengths.size(),
                longestFreeze);
    EXPECT_GT(impacts.mStrengths.size(), 3u) << "the fight had hits";
    // No freeze outlasts its longest possible length (a heavy hit's 0.5 s and a re-impact) by much.
    EXPECT_LT(longestFreeze, 90);
    mDriver->Step(120);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

} // namespace
