// On screen: every pairing of two different characters from the game's data, the computer against the
// computer, drawn mid-fight. One frame per pairing goes into a grid image (rows: Player 1 as Yokai, Moth,
// Cat, Mafia; columns: its three opponents), and each frame must show both fighters where they stand.
#include "Engine/Animation/SkeletonGLSupport.h"
#include "Support/GfxTestSupport.h"

#include "Engine/Animation/spine/spine.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/CharacterScenes.h"
#include "Fight/FrameDriver.h"
#include "Game/AI/KROCharacterAIComps.h"
#include "Game/Fighters/KROCharacterProfiles.h"
#include "Game/Fighters/KROFighter.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>

namespace KRO::Test
{
namespace
{

using namespace KROTest::Fight;

// Plays out each pairing as a computer fight, draws one frame of it and judges that frame by
// counting pixels. The fixture sets up a GL context of a known size and the frame driver; Scene
// makes a fight visible by adding a camera and skeleton renderables. For each pairing the test
// loads such a scene, steps it towards a close-range attack, renders, counts with Drawn and
// shrinks the pixels into the grid. mCameraX links these steps: it must hold the camera's position
// in the rendered frame before Drawn converts world positions to pixels.
constexpr int kShotWidth = 960;
constexpr int kShotHeight = 540;
// Same 16:9 shape as the shot, so one world unit is 0.4 pixels both across and up (960 / 2400 and
// 540 / 1350).
constexpr float kViewWidth = 2400.0f, kViewHeight = 1350.0f, kViewX = 0.0f, kViewY = 100.0f;
constexpr int kTileWidth = kShotWidth / 2, kTileHeight = kShotHeight / 2;

bool IsAttack(const std::string& s)
{
    return s == "Kick" || s == "Horizontal" || s == "Vertical" || s == "Special1" || s == "Special2";
}

class CharacterScreenshotTest : public GfxTest
{
  protected:
    void SetUp() override
    {
        // Comes before the base set-up because the first request for the context fixes its size;
        // the test asserts that no earlier one chose another.
        GLTestContext::Get(kShotWidth, kShotHeight);
        GfxTest::SetUp();
        if (HasFatalFailure())
            return;
        mDriver = std::make_unique<FrameDriver>(31u, true);
        Window* window = GetInstance<Window>();
        window->mWidth = mGL->mWidth;
        window->mHeight = mGL->mHeight;
    }
    void TearDown() override
    {
        ReturnBorrowedPrograms();
        mDriver.reset();
        GfxTest::TearDown();
    }
    static std::string Scene(const Characters::Profile& one, const Characters::Profile& two)
    {
        nlohmann::json scene =
            nlohmann::json::parse(CharacterPairScene(one.mType, two.mType, one.mAIComp, two.mAIComp));
        nlohmann::json& children = scene["spaces"][0]["children"];
        children[0]["components"][0]["Position"] = {kViewX, kViewY, 20.0};
        // The clear colour must stay equal to the sky colour in Drawn, or the whole background
        // would count as fighter.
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
            auto& comps = children[i]["components"];
            comps.insert(comps.end() - 1, renderable);
        }
        return scene.dump();
    }
    int PixelX(float worldX) const
    {
        // With the camera at 0, world x 600 gives 600 / 2400 * 960 + 480 = pixel 720.
        return static_cast<int>((worldX - mCameraX) / kViewWidth * static_cast<float>(mGL->mWidth) +
                                mGL->mWidth / 2.0f);
    }
    int PixelY(float worldY) const
    {
        // Uses the fixed kViewY, as the camera follows the fighters sideways only. Rows count from
        // the bottom: world y 100 gives row 270, the middle.
        return static_cast<int>((worldY - kViewY) / kViewHeight * static_cast<float>(mGL->mHeight) +
                                mGL->mHeight / 2.0f);
    }
    // Pixels unlike the sky in a band around the fighter's body box (a third of its width, its height).
    int Drawn(const std::vector<uint8_t>& pixels, const Fighter& f) const
    {
        const Transform body = f.BodyBoxWorld();
        // Without fabs a negative scale would give a negative half size, and both loops below
        // would be empty.
        const float halfW = std::fabs(body.scale.x) / 3.0f, halfH = std::fabs(body.scale.y) / 2.0f;
        const Rgba sky = ToRgba8(0.85f, 0.88f, 0.92f, 1.0f);
        int count = 0;
        // Clamping to the framebuffer keeps the index in range and lets a fighter wholly out of
        // view count 0.
        for (int y = std::max(0, PixelY(body.position.y - halfH));
             y < std::min(mGL->mHeight, PixelY(body.position.y + halfH)); ++y)
            for (int x = std::max(0, PixelX(body.position.x - halfW));
                 x < std::min(mGL->mWidth, PixelX(body.position.x + halfW)); ++x)
            {
                const uint8_t* p = &pixels[(static_cast<size_t>(y) * mGL->mWidth + x) * 4];
                // The channel differences are summed: 10 off in each of three channels makes 30
                // and still passes as sky.
                if (std::abs(p[0] - sky.r) + std::abs(p[1] - sky.g) + std::abs(p[2] - sky.b) > 30)
                    ++count;
            }
        return count;
    }
    std::unique_ptr<FrameDriver> mDriver;
    float mCameraX = kViewX;
};

TEST_F(CharacterScreenshotTest, EveryPairingOfTwoCharactersShowsBothMidFight)
{
    ASSERT_EQ(mGL->mWidth, kShotWidth) << "another test made the context first";
    LoadTexture("data/Images/KRO.png");
    for (int id = 0; id < 4; ++id)
    {
        const std::string skeleton = Characters::ById(id)->mSkeleton;
        // Cuts by length alone, so the name must end in .spinedata. For the Cat, "cat
        // skeleton.spinedata" gives the stem "cat skeleton", and the page name becomes
        // "cat_skeleton" because the image has an underscore where the json and atlas keep the
        // space.
        const std::string stem = skeleton.substr(0, skeleton.size() - std::string(".spinedata").size());
        std::string page = stem;
        for (char& c : page)
            if (c == ' ')
                c = '_';
        LoadTexture("data/Atlas/" + page + ".png");
        ProvideSkeleton(skeleton, "data/Atlas/" + stem + ".json", "data/Atlas/" + stem + ".atlas");
    }
    LoadTexture("data/Atlas/vfx_effects.png");
    ProvideSkeleton("VFX.spinedata", "data/Atlas/VFX.json", "data/Atlas/VFX.atlas");
    // The game has no hit-flash program of its own yet; the sprite program stands in, so a hit fighter shows.
    // A program of its own: a wrapper owns its object, so two wrappers never share one.
    ProvideResource<ShaderProgram>("GlitchEffectscopia.shader",
                                   mGfx->CreateShaderProgram("data/Shaders/GlitchEffectscopia.shader",
                                                             GetResource<Shader>("VertexTransform.vert"),
                                                             GetResource<Shader>("TextureMap.frag")),
                                   "data/Shaders/TextureMap.shader");
    GetInstance<MainEngine>()->mSettings["AI"] = 3;
    // The scene names its computer opponents by type, and the factory knows these two only after a
    // typed create. The objects themselves are not wanted, so they are deleted at once; this has
    // to precede the first scene load.
    delete GetInstance<Factory>()->Create<CatAIComp>();
    delete GetInstance<Factory>()->Create<MafiaAIComp>();

    ASSERT_TRUE(LoadFightScene(Scene(*Characters::ById(2), *Characters::ById(3))));
    mDriver->Step();
    const int columns = 3, rows = 4;
    std::vector<uint8_t> grid(static_cast<size_t>(kTileWidth * columns * kTileHeight * rows) * 4, 255);
    for (int a = 0; a < 4; ++a)
    {
        // Counted apart from b because the diagonal is skipped: for a = 1, b = 0, 2, 3 fill
        // columns 0, 1, 2.
        int column = 0;
        for (int b = 0; b < 4; ++b)
        {
            if (a == b)
                continue;
            const Characters::Profile& one = *Characters::ById(a);
            const Characters::Profile& two = *Characters::ById(b);
            SCOPED_TRACE(std::string(one.mType) + " vs " + two.mType);
            ASSERT_TRUE(LoadFightScene(Scene(one, two)));
            Fighter* p1 = FindFighter("Player1");
            Fighter* p2 = FindFighter("Player2");
            ASSERT_TRUE(p1 && p2 && p1->mSkeletonRenderable && p2->mSkeletonRenderable);
            // The skins the spawner gives them: the first skin of the data is an empty default.
            p1->mSkeleton->SetSkin("NEUTRAL");
            p2->mSkeleton->SetSkin("CORRUPTED");
            // Makes the slots look up their attachments in the new skin; otherwise some could keep
            // what they had before the change.
            p1->mSkeleton->mSkeleton->setSlotsToSetupPose();
            p2->mSkeleton->mSkeleton->setSlotsToSetupPose();
            // The view follows the pair every frame, as the fight camera does (its walk and dash limits read it).
            TransformComp* camera = FindFighterObject("Camera")->GetComp<TransformComp>();
            mDriver->mKeyScript = [&](int, Input&) {
                camera->mLocal.position.x =
                    (p1->mTransform->mWorld.position.x + p2->mTransform->mWorld.position.x) / 2.0f;
            };
            // Two seconds of fighting, then the first frame in which one of them attacks the other up close.
            mDriver->Step(120);
            mDriver->StepUntil(
                [&]
                {
                    const float apart =
                        std::fabs(p1->mTransform->mWorld.position.x - p2->mTransform->mWorld.position.x);
                    // Below 1400 apart each fighter is less than 700 from the midpoint the camera
                    // follows, inside the 1200 visible to either side. Without such an attack in
                    // 900 frames (15 s) the last frame is drawn all the same.
                    return apart < 1400.0f && (IsAttack(p1->CurrentStateName()) || IsAttack(p2->CurrentStateName()));
                },
                900);
            // The script refers to this pairing's fighters and camera, which the next scene load
            // replaces, so it must not stay set.
            mDriver->mKeyScript = nullptr;
            mCameraX = camera->mWorld.position.x;
            mGfx->RenderCameras();
            const std::vector<uint8_t> pixels = mGL->ReadAll();
            std::cout << one.mType << " (" << p1->CurrentStateName() << ") vs " << two.mType << " ("
                      << p2->CurrentStateName() << ") at frame " << mDriver->mFrame << ", x "
                      << p1->mTransform->mWorld.position.x << " / " << p2->mTransform->mWorld.position.x << ", y "
                      << p1->mTransform->mWorld.position.y << " / " << p2->mTransform->mWorld.position.y << ", camera "
                      << mCameraX << "\n";
            EXPECT_GT(Drawn(pixels, *p1), 400) << one.mType << " is not on screen";
            EXPECT_GT(Drawn(pixels, *p2), 400) << two.mType << " is not on screen";
            // Half size into its tile; the grid's rows go top to bottom, the framebuffer's bottom to top.
            for (int y = 0; y < kTileHeight; ++y)
                for (int x = 0; x < kTileWidth; ++x)
                {
                    // Takes every second pixel of every second row, without averaging.
                    const uint8_t* src = &pixels[(static_cast<size_t>(y * 2) * mGL->mWidth + x * 2) * 4];
                    // Flips the rows: y = 0, the bottom of the frame, lands on row 269 of the
                    // first tile, and y = 269 on row 0.
                    const int gy = a * kTileHeight + (kTileHeight - 1 - y);
                    const int gx = column * kTileWidth + x;
                    uint8_t* dst = &grid[(static_cast<size_t>(gy) * kTileWidth * columns + gx) * 4];
                    const bool edge = x < 2 || y < 2 || x >= kTileWidth - 2 || y >= kTileHeight - 2;
                    for (int k = 0; k < 4; ++k)
                        dst[k] = edge ? (k == 3 ? 255 : 60) : src[k];
                }
            ++column;
        }
    }
    const std::string path = GLTestContext::ArtifactDir() + "/characters_mid_fight.png";
    // Zero means the file could not be written. The last argument is the length of a row in bytes,
    // 1440 * 4 = 5760. A fatal assertion in the loop ends the test before this, so no grid is
    // written then.
    EXPECT_NE(stbi_write_png(path.c_str(), kTileWidth * columns, kTileHeight * rows, 4, grid.data(),
                             kTileWidth * columns * 4),
              0)
        << path;
    std::cout << "screenshot grid: " << path << "\n";
}

} // namespace
} // namespace KRO::Test
