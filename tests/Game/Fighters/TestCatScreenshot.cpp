// On screen: two Cats from the game's data stand on a floor; Player 1's kick chains into its horizontal
// attack, which lands with the kick's box at its "hit" frame. The frame is saved with the attack box (debug
// mode) and both body boxes drawn, and the pixels show the attack box over the defender's body box.
#include "Engine/Animation/SkeletonGLSupport.h"
#include "Support/GfxTestSupport.h"

#include "Engine/Animation/spine/spine.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Physics/KROCollider.h"
#include "Fight/FrameDriver.h"
#include "Game/Fighters/KROCat.h"
#include "Game/Fighters/KROFightEvents.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

namespace KRO::Test
{
namespace
{

using namespace KROTest::Fight;

constexpr int kShotWidth = 960;
constexpr int kShotHeight = 540;
constexpr float kViewWidth = 1600.0f, kViewHeight = 900.0f, kViewX = -300.0f, kViewY = 0.0f;

struct HitWatch
{
    bool OnHit(HitEvent* e)
    {
        if (e->mAttackKind == 2) // the horizontal attack
        {
            mHorizontalLanded = true;
            mDefenderHealth = mDefender->mHealth;
        }
        return false;
    }
    Fighter* mDefender = nullptr;
    bool mHorizontalLanded = false;
    float mDefenderHealth = 0.0f;
};

class CatScreenshotTest : public GfxTest
{
  protected:
    void SetUp() override
    {
        GLTestContext::Get(kShotWidth, kShotHeight);
        GfxTest::SetUp();
        if (HasFatalFailure())
            return;
        mDriver = std::make_unique<FrameDriver>(7u, true);
        Window* window = GetInstance<Window>(); // the passes cover the test framebuffer
        window->mWidth = mGL->mWidth;
        window->mHeight = mGL->mHeight;
    }
    void TearDown() override
    {
        ReturnBorrowedPrograms();
        mDriver.reset();
        GfxTest::TearDown();
    }
    KRVec2 ToPixel(float x, float y) const
    {
        return KRVec2((x - kViewX) / kViewWidth * static_cast<float>(mGL->mWidth) + mGL->mWidth / 2.0f,
                      (y - kViewY) / kViewHeight * static_cast<float>(mGL->mHeight) + mGL->mHeight / 2.0f);
    }
    Rgba AtWorld(float x, float y) const
    {
        const KRVec2 p = ToPixel(x, y);
        return ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static std::string Scene()
    {
        nlohmann::json scene =
            nlohmann::json::parse(TwoFighterScene("Cat", kViewX, true, true, "", "cat skeleton.spinedata"));
        nlohmann::json& children = scene["spaces"][0]["children"];
        children[0]["components"].push_back({{"_type", "Camera"},
                                             {"ViewRectangle", {kViewWidth, kViewHeight}},
                                             {"Viewport", {0.0, 0.0, kShotWidth, kShotHeight}},
                                             {"ClearViewport", true},
                                             {"ViewportColor", {0.85, 0.88, 0.92, 1.0}},
                                             {"DrawOrder", 0}});
        for (size_t i : {2u, 3u})
        {
            nlohmann::json renderable = SkeletonBlock();
            renderable["_type"] = "SkeletonRenderable";
            children[i]["components"].push_back(renderable);
        }
        return scene.dump();
    }
    std::unique_ptr<FrameDriver> mDriver;
};

float Difference(const Rgba& a, const Rgba& b)
{
    return static_cast<float>(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b));
}

TEST_F(CatScreenshotTest, TheHorizontalAttackLandsWithItsBoxOverTheDefendersBody)
{
    ASSERT_EQ(mGL->mWidth, kShotWidth) << "another test made the context first";
    LoadTexture("data/Images/KRO.png");
    LoadTexture("data/Atlas/cat_skeleton.png");
    ProvideSkeleton("cat skeleton.spinedata", "data/Atlas/cat skeleton.json", "data/Atlas/cat skeleton.atlas");
    // The game has no hit-flash program of its own yet; the sprite program stands in, so a hit fighter shows.
    // A program of its own: a wrapper owns its object, so two wrappers never share one.
    ProvideResource<ShaderProgram>("GlitchEffectscopia.shader",
                                   mGfx->CreateShaderProgram("data/Shaders/GlitchEffectscopia.shader",
                                                             GetResource<Shader>("VertexTransform.vert"),
                                                             GetResource<Shader>("TextureMap.frag")),
                                   "data/Shaders/TextureMap.shader");
    GetInstance<KRO::Scene>()->mbDebugMode = true;
    ASSERT_TRUE(LoadFightScene(Scene()));
    auto* attacker = dynamic_cast<Cat*>(FindFighter("Player1"));
    auto* defender = dynamic_cast<Cat*>(FindFighter("Player2"));
    ASSERT_NE(attacker, nullptr);
    ASSERT_NE(defender, nullptr);
    ASSERT_NE(attacker->mSkeleton->mSkeleton, nullptr) << "the data generator makes the Cat's skeleton";
    // The skins the spawner gives them.
    attacker->mSkeleton->SetSkin("NEUTRAL");
    defender->mSkeleton->SetSkin("CORRUPTED");
    attacker->mSkeleton->mSkeleton->setSlotsToSetupPose();
    defender->mSkeleton->mSkeleton->setSlotsToSetupPose();
    mDriver->Step(2);
    // Player 2 stands within the reach of Player 1's kick box (x -250, 175 wide) and stays there through the
    // kick's push-back; the body boxes just do not touch.
    defender->mTransform->mLocal.position.x = -240.0f;
    mDriver->Step(20);

    HitWatch watch;
    watch.mDefender = defender;
    GetInstance<EventSystem>()->Subscribe(attacker, &watch, &HitWatch::OnHit);
    InputCompEvent kick(true, "Kick");
    attacker->OnInputCompEvent(&kick);
    ASSERT_TRUE(
        mDriver->StepUntil([&] { return attacker->mbComboWindow && attacker->CurrentStateName() == "Kick"; }, 60));
    InputCompEvent horizontal(true, "Horizontal");
    attacker->OnInputCompEvent(&horizontal);
    ASSERT_EQ(attacker->mQueuedAttack, ActionId::kHorizontal);
    // The health before the frame of the horizontal's "hit" (the kick and the invisible bullet came before).
    float before = defender->mHealth;
    ASSERT_TRUE(mDriver->StepUntil(
        [&]
        {
            if (!watch.mHorizontalLanded)
                before = defender->mHealth;
            return watch.mHorizontalLanded;
        },
        120));
    EXPECT_EQ(attacker->CurrentStateName(), "Horizontal");
    EXPECT_LT(defender->mHealth, 1000.0f - 60.0f - 70.0f + 0.01f); // the kick and the horizontal both landed
    EXPECT_FLOAT_EQ(before - watch.mDefenderHealth, 70.0f);
    EXPECT_NEAR(attacker->mHealth + defender->mHealth, 2000.0f, 0.01f);

    // The frame as the player sees it in debug mode, with the body boxes outlined.
    attacker->mBodyBox->DrawDebugBox();
    defender->mBodyBox->DrawDebugBox();
    attacker->mAttackBoxCollider->DrawDebugBox();
    mGfx->RenderCameras();
    const std::string path = GLTestContext::ArtifactDir() + "/cat_horizontal_hit.png";
    EXPECT_TRUE(mGL->SavePng(path)) << path;
    std::cout << "screenshot: " << path << "\n";

    // The boxes alone: where they overlap the attack box's quad shows, beside it the background.
    const Transform attack = attacker->AttackBoxWorld();
    const Transform body = defender->BodyBoxWorld();
    const float left =
        std::max(attack.position.x - std::fabs(attack.scale.x) / 2, body.position.x - std::fabs(body.scale.x) / 2);
    const float right =
        std::min(attack.position.x + std::fabs(attack.scale.x) / 2, body.position.x + std::fabs(body.scale.x) / 2);
    const float bottom =
        std::max(attack.position.y - std::fabs(attack.scale.y) / 2, body.position.y - std::fabs(body.scale.y) / 2);
    const float top =
        std::min(attack.position.y + std::fabs(attack.scale.y) / 2, body.position.y + std::fabs(body.scale.y) / 2);
    ASSERT_LT(left, right);
    ASSERT_LT(bottom, top);
    attacker->mSkeletonRenderable->SetEnabled(false);
    defender->mSkeletonRenderable->SetEnabled(false);
    mGfx->RenderCameras();
    const Rgba sky = ToRgba8(0.85f, 0.88f, 0.92f, 1.0f);
    const Rgba overlap = AtWorld((left + right) / 2, (bottom + top) / 2);
    EXPECT_GT(Difference(overlap, sky), 30.0f) << "the attack box's quad covers the defender's body there";
    const float outsideX = body.position.x + std::fabs(body.scale.x) / 2 - 20.0f; // in the body, right of the box
    ASSERT_GT(outsideX, right + 5.0f);
    EXPECT_LT(Difference(AtWorld(outsideX, body.position.y), sky), 6.0f);
    const std::string boxes = GLTestContext::ArtifactDir() + "/cat_horizontal_hit_boxes.png";
    EXPECT_TRUE(mGL->SavePng(boxes)) << boxes;
}

} // namespace
} // namespace KRO::Test
