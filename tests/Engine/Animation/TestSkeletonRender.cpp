// Pixel tests of the skeleton renderer in the GL test context, and the bounding-box outlines the animation
// component queues as debug lines.
#include "SkeletonGLSupport.h"

#include "Engine/Animation/spine/spine.h"
#include "Engine/Graphics/KROModel.h"

#include <cmath>
#include <gtest/gtest.h>
#include <imgui.h>
#include <string>
#include <vector>

namespace KRO::Test
{
namespace
{

// Opaque black is also what the clear leaves behind, so expecting kBlack means nothing was drawn
// at that pixel.
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// One bone, one slot showing a 64 x 64 region centred on the bone. {COLOR} is the slot colour.
const char* kQuadJson = R"({
  "skeleton": {"spine": "4.1.24"},
  "bones": [{"name": "root"}],
  "slots": [{"name": "s", "bone": "root", "color": "{COLOR}", "attachment": "quad"}],
  "skins": [{"name": "default", "attachments": {"s": {"quad": {"width": 64, "height": 64}}}}]
})";

// The region covers the whole 16 x 16 page, and the skeleton stretches it to 64 x 64 units, so one
// texel spans 4 units. Each quadrant of the page becomes 32 units wide, and the tests sample 16
// units from the centre, well away from the edges where linear filtering mixes colours.
const char* kQuadAtlas = R"(quad.png
size: 16, 16
filter: Linear, Linear
quad
bounds: 0, 0, 16, 16
)";

// The colour is eight hex digits in RGBA order: "80ff40c0" gives red 128, green 255, blue 64,
// alpha 192.
std::string WithColor(const std::string& color)
{
    std::string json = kQuadJson;
    // 7 is the length of "{COLOR}". The placeholder must be present, because replace throws
    // std::out_of_range when find returns npos.
    json.replace(json.find("{COLOR}"), 7, color);
    return json;
}

// Three solid pages, one region each.
const char* kSolidAtlas = R"(red.png
size: 4, 4
filter: Linear, Linear
red
bounds: 0, 0, 4, 4

green.png
size: 4, 4
filter: Linear, Linear
green
bounds: 0, 0, 4, 4

blue.png
size: 4, 4
filter: Linear, Linear
blue
bounds: 0, 0, 4, 4
)";

class SkeletonRenderTest : public GfxTest
{
  protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the space and camera are built on a missing context.
        if (HasFatalFailure())
            return;
        mSpace = NewSpace();
        AddPixelCamera(mSpace);
        // This counter is global and outlives a test, so each test starts from zero.
        gDebugLineCount = 0;
    }

    // The pixel under a world point of the pixel camera.
    Rgba At(float x, float y) const
    {
        // One world unit is one pixel and the world origin lies in the middle of the target, so x
        // = -16 reads column kWidth / 2 - 16. floor also keeps a point left of or below the target
        // negative, where a plain cast would round -0.5 to pixel 0.
        return ReadPixel(static_cast<int>(std::floor(x + GLTestContext::kWidth / 2.0f)),
                         static_cast<int>(std::floor(y + GLTestContext::kHeight / 2.0f)));
    }

    // A 16 x 16 page: red top-left, green top-right, blue bottom-left, white bottom-right.
    void QuadrantPage()
    {
        std::vector<uint8_t> topFirst;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                // Rows are stored from the top, so y < 8 is the upper half of the image.
                const Rgba c = y < 8 ? (x < 8 ? kRed : kGreen) : (x < 8 ? kBlue : kWhite);
                topFirst.insert(topFirst.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                                                 static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.a)});
            }
        LoadTexture(WriteTempPng("pages/quad.png", 16, 16, 4, topFirst));
    }

    // The file names match the three page lines of kSolidAtlas. One page per colour means that a
    // sampled pixel tells which attachment was drawn there.
    void SolidPages()
    {
        SolidTexture("red.png", 255, 0, 0, 255);
        SolidTexture("green.png", 0, 255, 0, 255);
        SolidTexture("blue.png", 0, 0, 255, 255);
    }

    // Writes both files and provides them as the resource name + ".spinedata"; tests that loop
    // over cases pass a different name for each one. The check is an EXPECT because ASSERT macros
    // need a function returning void, so a failed load is reported but the resource is still
    // returned.
    TResource<SpineData>* Skeleton(const std::string& name, const std::string& json, const std::string& atlas)
    {
        const SkeletonFiles files = WriteSkeleton(name, json, atlas);
        TResource<SpineData>* resource = ProvideSkeleton(name + ".spinedata", files.mJson, files.mAtlas);
        EXPECT_NE(resource->GetRawResource()->mSkeletonData, nullptr) << name;
        return resource;
    }

    // Matches a part of the text, so a box may say more than the words searched for.
    static bool BoxRecorded(const std::string& text)
    {
        for (const RecordedBox& box : RecordedMessageBoxes())
            if (box.mText.find(text) != std::string::npos)
                return true;
        return false;
    }

    GameObject* mSpace = nullptr;
};

TEST_F(SkeletonRenderTest, OneRegionIsDrawnUprightAtItsObjectAndMirroredByANegativeXScale)
{
    QuadrantPage();
    TResource<SpineData>* quad = Skeleton("quad", WithColor("ffffffff"), kQuadAtlas);
    struct Case
    {
        KRVec2 mPosition;
        bool mMirrored;
    };
    // In the mirrored case at (-60, -30) the upper left sample is (-76, -14). The negative x scale
    // swaps left and right, so it must be green, the page's top right colour.
    const Case cases[] = {{KRVec2(40, 20), false}, {KRVec2(-60, -30), true}, {KRVec2(-100, 50), false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "at (" << c.mPosition.x << ", " << c.mPosition.y << ")"
                                        << (c.mMirrored ? " mirrored" : ""));
        SkeletonObject skeleton = AddSkeleton(mSpace, quad, KRVec3(c.mPosition.x, c.mPosition.y, 0),
                                              KRVec2(c.mMirrored ? -1.0f : 1.0f, 1.0f));
        mGfx->RenderCameras();
        const float x = c.mPosition.x, y = c.mPosition.y;
        const Rgba left = c.mMirrored ? kGreen : kRed, right = c.mMirrored ? kRed : kGreen;
        EXPECT_RGBA_NEAR(At(x - 16, y + 16), left, 2);
        EXPECT_RGBA_NEAR(At(x + 16, y + 16), right, 2);
        EXPECT_RGBA_NEAR(At(x - 16, y - 16), c.mMirrored ? kWhite : kBlue, 2);
        EXPECT_RGBA_NEAR(At(x + 16, y - 16), c.mMirrored ? kBlue : kWhite, 2);
        // The region reaches 32 units from its centre, so 40 is just outside it. These two samples
        // catch a quad that is too large.
        EXPECT_RGBA_NEAR(At(x + 40, y), kBlack, 2);
        EXPECT_RGBA_NEAR(At(x, y + 40), kBlack, 2);
        // Removed before the next case, so that each pass renders one skeleton alone.
        delete skeleton.mObject;
    }
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(SkeletonRenderTest, ARegionBecomesSixVerticesWithFlippedTexCoordsAndTheSlotColour)
{
    QuadrantPage();
    SkeletonObject skeleton = AddSkeleton(mSpace, Skeleton("tinted", WithColor("80ff40c0"), kQuadAtlas), KRVec3(0));
    Model* model = skeleton.mRenderable->GetModel();
    ASSERT_NE(model, nullptr);
    // The vertex list already has its full size before the first render. The limit test below
    // relies on the same 4096.
    ASSERT_EQ(model->mVertices.size(), 4096u);
    mGfx->RenderCameras();

    spine::Slot* slot = skeleton.mAnim->mSkeleton->findSlot("s");
    auto* region = static_cast<spine::RegionAttachment*>(slot->getAttachment());
    float corners[8];
    // The expected corners come from the spine runtime itself: four x, y pairs, written from
    // offset 0 with a stride of 2.
    region->computeWorldVertices(*slot, corners, 0, 2);
    const std::vector<float>& uvs = region->getUVs();
    // The four corners become two triangles that share the diagonal from corner 0 to corner 2.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE(k);
        const Vertex& v = model->mVertices[static_cast<size_t>(k)];
        const int i = order[k];
        EXPECT_FLOAT_EQ(v.mPosition.x, corners[i * 2]);
        EXPECT_FLOAT_EQ(v.mPosition.y, corners[i * 2 + 1]);
        EXPECT_FLOAT_EQ(v.mTexCoord.x, uvs[static_cast<size_t>(i * 2)]);
        // Atlas v grows downwards from the top of the page while the vertex wants it growing
        // upwards, so v = 0 becomes 1.
        EXPECT_FLOAT_EQ(v.mTexCoord.y, 1.0f - uvs[static_cast<size_t>(i * 2 + 1)]);
        EXPECT_NEAR(v.mColor.x, 128 / 255.0f, 1e-6f);
        EXPECT_NEAR(v.mColor.y, 1.0f, 1e-6f);
        EXPECT_NEAR(v.mColor.z, 64 / 255.0f, 1e-6f);
        EXPECT_NEAR(v.mColor.w, 192 / 255.0f, 1e-6f);
    }
    EXPECT_FLOAT_EQ(model->mVertices[6].mPosition.x, 0.0f); // nothing past the one attachment
    EXPECT_FLOAT_EQ(model->mVertices[6].mColor.w, 1.0f);
    // Slot alpha fades the part over the opaque black clear (alpha blending on every channel); slot RGB does
    // not tint it.
    const float a = 192 / 255.0f;
    // With a = 192 / 255, about 0.753, red over black gives 0.753, or 192. Alpha is blended by the
    // same factors: 0.753 * 0.753 + 0.247 is about 0.814, or 208. If the slot's red of 128 tinted
    // the texture, the red channel would be near 96 instead.
    EXPECT_RGBA_NEAR(At(-16, 16), ToRgba8(a, 0, 0, a * a + (1 - a)), 2);

    // A slot faded out completely is still drawn: its vertices are written again.
    slot->getColor().a = 0.0f;
    // 9 is a marker no slot colour produces. If the renderer skipped the invisible slot, the
    // marker would survive and the alpha check below would fail.
    model->mVertices[0].mColor = KRVec4(9, 9, 9, 9);
    mGfx->RenderCameras();
    EXPECT_FLOAT_EQ(model->mVertices[0].mColor.w, 0.0f);
    EXPECT_RGBA_NEAR(At(-16, 16), kBlack, 2);
}

TEST_F(SkeletonRenderTest, AClipMasksItsSlotsUpToAndIncludingTheEndSlotAndASecondClipInsideIsIgnored)
{
    SolidPages();
    // Draw order: clip (x -100..0, y -60..60, ends at "mid"), red region, a second clip (x -20..100, ends at
    // "b") met while the first is active, green mesh ("mid"), blue region below every clip.
    const char* json = R"({
      "skeleton": {"spine": "4.1.24"},
      "bones": [{"name": "root"}],
      "slots": [{"name": "clip", "bone": "root", "attachment": "clip"},
                {"name": "a", "bone": "root", "attachment": "red"},
                {"name": "clip2", "bone": "root", "attachment": "clip2"},
                {"name": "mid", "bone": "root", "attachment": "green"},
                {"name": "b", "bone": "root", "attachment": "blue"}],
      "skins": [{"name": "default", "attachments": {
        "clip": {"clip": {"type": "clipping", "end": "mid", "vertexCount": 4,
                          "vertices": [-100, -60, 0, -60, 0, 60, -100, 60]}},
        "a": {"red": {"y": 30, "width": 160, "height": 40}},
        "clip2": {"clip2": {"type": "clipping", "end": "b", "vertexCount": 4,
                            "vertices": [-20, -100, 100, -100, 100, 100, -20, 100]}},
        "mid": {"green": {"type": "mesh", "uvs": [0, 1, 1, 1, 1, 0, 0, 0], "triangles": [0, 1, 2, 0, 2, 3],
                          "vertices": [-80, -50, 80, -50, 80, -10, -80, -10], "hull": 4}},
        "b": {"blue": {"y": -80, "width": 160, "height": 20}}}}]
    })";
    AddSkeleton(mSpace, Skeleton("clipped", json, kSolidAtlas), KRVec3(0));
    mGfx->RenderCameras();

    EXPECT_RGBA_NEAR(At(-50, 30), kRed, 2);
    // x = -5 lies inside both clips, while x = -50 above lies only in the first, so the red region
    // shows across the first clip's whole width.
    EXPECT_RGBA_NEAR(At(-5, 30), kRed, 2);
    // The red region spans x -80 to 80, so black here comes from the first clip ending at x = 0.
    // Had the second clip taken over, this point would be red.
    EXPECT_RGBA_NEAR(At(10, 30), kBlack, 2);
    EXPECT_RGBA_NEAR(At(50, 30), kBlack, 2);
    // The end slot is still clipped by the first clip, not by the second.
    EXPECT_RGBA_NEAR(At(-50, -30), kGreen, 2);
    // The green mesh also spans x -80 to 80 and would show here if it were cut by the second clip
    // or by none.
    EXPECT_RGBA_NEAR(At(10, -30), kBlack, 2);
    EXPECT_RGBA_NEAR(At(50, -30), kBlack, 2);
    // After the end slot nothing is clipped.
    EXPECT_RGBA_NEAR(At(-50, -80), kBlue, 2);
    // y = -80 is below the first clip's lower edge of -60, so blue proves that clip has ended. The
    // sample at x = -50 is left of the second clip, which starts at -20, so it proves the second
    // never became active.
    EXPECT_RGBA_NEAR(At(50, -80), kBlue, 2);
    EXPECT_RGBA_NEAR(At(-90, -80), kBlack, 2); // beyond the region itself
}

TEST_F(SkeletonRenderTest, AMeshAtTheVertexLimitIsDrawnAndOnePastItIsRefused)
{
    SolidPages();
    struct Case
    {
        int mIndices;
        bool mDrawn;
    };
    // Index counts go in threes. 4095 is 1365 triangles, the largest whole number that fits 4096
    // vertices, and 4098 is the next step, two vertices too many.
    const Case cases[] = {{4095, true}, {4098, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mIndices);
        // Otherwise a box recorded in an earlier case could satisfy or break this case's check.
        ClearRecordedMessageBoxes();
        // A 100 x 100 square of four vertices whose two triangles repeat until the list has mIndices entries,
        // then a small red region that must draw either way.
        std::string triangles;
        // Even t adds the lower right triangle and odd t the upper left one, so both halves of the
        // square are covered. The comma goes before each entry but the first, which keeps the JSON
        // array valid.
        for (int t = 0; t < c.mIndices / 3; ++t)
            triangles += std::string(t ? "," : "") + (t % 2 ? "0,2,3" : "0,1,2");
        const std::string json = R"({
          "skeleton": {"spine": "4.1.24"},
          "bones": [{"name": "root"}],
          "slots": [{"name": "m", "bone": "root", "attachment": "green"},
                    {"name": "r", "bone": "root", "attachment": "red"}],
          "skins": [{"name": "default", "attachments": {
            "m": {"green": {"type": "mesh", "uvs": [0, 1, 1, 1, 1, 0, 0, 0], "triangles": [)" +
                                 triangles + R"(],
                            "vertices": [-50, -50, 50, -50, 50, 50, -50, 50], "hull": 4}},
            "r": {"red": {"x": 100, "width": 20, "height": 20}}}}]
        })";
        SkeletonObject skeleton =
            AddSkeleton(mSpace, Skeleton("mesh" + std::to_string(c.mIndices), json, kSolidAtlas), KRVec3(0));
        mGfx->RenderCameras();
        EXPECT_RGBA_NEAR(At(0, 0), c.mDrawn ? kGreen : kBlack, 2);
        // This point lies only in the 0,2,3 triangle, whereas (0, 0) is on the diagonal both
        // triangles share.
        EXPECT_RGBA_NEAR(At(-40, 40), c.mDrawn ? kGreen : kBlack, 2);
        // The red region needs 6 more vertices, and 4095 + 6 is over 4096, so it cannot share one
        // filling of the list with the mesh. In the refused case it shows that only the oversized
        // attachment is dropped.
        EXPECT_RGBA_NEAR(At(100, 0), kRed, 2);
        EXPECT_EQ(BoxRecorded("not enough vertex data"), !c.mDrawn);
        delete skeleton.mObject;
    }
}

TEST_F(SkeletonRenderTest, WithoutASkeletonNothingIsDrawnAndNothingReported)
{
    QuadrantPage();
    auto* broken = GetInstance<Factory>()->Create<SpineData>();
    // The JSON is cut off after its opening brace while the atlas is valid, so the skeleton data
    // alone makes the load fail.
    broken->Load(WriteTempFile("skeletons/broken.json", "{").c_str(),
                 WriteTempFile("skeletons/q.atlas", kQuadAtlas).c_str());
    TResource<SpineData>* failed = ProvideResource<SpineData>("broken.spinedata", broken, "broken.json");
    TResource<SpineData>* quad = Skeleton("quad", WithColor("ffffffff"), kQuadAtlas);
    // Cleared after loading, so the final check covers only adding and rendering the objects, not
    // messages from the broken file.
    ClearRecordedMessageBoxes();

    AddSkeleton(mSpace, failed, KRVec3(-80, 0, 0));
    AddSkeleton(mSpace, quad, KRVec3(80, 0, 0), KRVec2(1, 1), 0.0f, false); // no animation component
    mGfx->RenderCameras();
    // This is the middle of the upper left quadrant, which would be red if the quad were drawn.
    EXPECT_RGBA_NEAR(At(-80 - 16, 16), kBlack, 2);
    EXPECT_RGBA_NEAR(At(80 - 16, 16), kBlack, 2);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(SkeletonRenderTest, BlockTextureDefaultsToTheEngineImageAndTheOwnModelStays)
{
    SkeletonObject skeleton = AddSkeleton(mSpace, Skeleton("quad", WithColor("ffffffff"), kQuadAtlas), KRVec3(0));
    ASSERT_NE(skeleton.mRenderable->mTexture, nullptr);
    EXPECT_EQ(skeleton.mRenderable->mTexture->mName, "KRO.png");
    TResource<Model>* own = skeleton.mRenderable->mModel;
    ASSERT_NE(own, nullptr);
    // Each skeleton's vertices are rewritten when it is rendered, so its model must not be the
    // shared quad.
    EXPECT_NE(own, GetResource<Model>("Quad.model"));

    nlohmann::json block = SkeletonBlock();
    block["Texture"] = "data\\Images\\Other.png";
    block["Model"] = "data\\Models\\Quad.model";
    // Applying a second block to a live component must replace the texture but keep the model and
    // the link to the animation component.
    skeleton.mRenderable->FromJson(block);
    EXPECT_EQ(skeleton.mRenderable->mTexture->mName, "Other.png");
    EXPECT_EQ(skeleton.mRenderable->mModel, own); // a shared model never becomes the skeleton's mesh
    EXPECT_EQ(skeleton.mRenderable->mAnimComp, skeleton.mAnim);
}

TEST_F(SkeletonRenderTest, BoundingBoxOutlinesAreShiftedByTheObjectPositionOnly)
{
    struct Case
    {
        int mPoints;
        int mLines;
    };
    // At most 64 points are outlined: a box of 70 gives 64 lines, and the last six points are left
    // out.
    const Case cases[] = {{3, 3}, {64, 64}, {70, 64}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mPoints);
        // A box of mPoints points on a circle of radius 10 around the root.
        std::string vertices;
        std::vector<KRVec2> points;
        const KRVec2 triangle[3] = {KRVec2(0, 0), KRVec2(10, 0), KRVec2(0, 10)};
        for (int k = 0; k < c.mPoints; ++k)
        {
            const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(c.mPoints);
            // The three-point case uses a fixed right triangle instead of the circle, with corners
            // that are easy to check by hand.
            const KRVec2 p = c.mPoints == 3 ? triangle[k] : KRVec2(10.0f * std::cos(angle), 10.0f * std::sin(angle));
            points.push_back(p);
            vertices += (k ? "," : "") + std::to_string(p.x) + "," + std::to_string(p.y);
        }
        const std::string json = R"({
          "skeleton": {"spine": "4.1.24"},
          "bones": [{"name": "root"}],
          "slots": [{"name": "box", "bone": "root", "attachment": "box"}],
          "skins": [{"name": "default", "attachments": {"box": {"box": {"type": "boundingbox", "vertexCount": )" +
                                 std::to_string(c.mPoints) + R"(, "vertices": [)" + vertices + R"(]}}}}]
        })";
        // Rotation and scale of the object do not reach the outline.
        SkeletonObject skeleton = AddSkeleton(mSpace, Skeleton("box" + std::to_string(c.mPoints), json, kQuadAtlas),
                                              KRVec3(100, 50, 0), KRVec2(2, 3), 0.5f);
        // Reset directly before Update, so the count holds just the lines of this one call.
        gDebugLineCount = 0;
        skeleton.mAnim->Update();
        // Every line takes two vertices, so 64 lines count as 128.
        ASSERT_EQ(gDebugLineCount, 2 * c.mLines);
        for (int k = 0; k < c.mLines; ++k)
        {
            const Vertex& start = gDebugLineModel->mVertices[static_cast<size_t>(2 * k)];
            const Vertex& end = gDebugLineModel->mVertices[static_cast<size_t>(2 * k + 1)];
            const KRVec2& a = points[static_cast<size_t>(k)];
            const KRVec2& b = points[static_cast<size_t>((k + 1) % c.mLines)];
            // For the triangle's corner (10, 0) the expected place is (110, 50). The object's
            // scale of 2 would put it near 120 before rotation, so a transform that leaked in
            // would be noticed.
            EXPECT_NEAR(start.mPosition.x, a.x + 100, 1e-3f);
            EXPECT_NEAR(start.mPosition.y, a.y + 50, 1e-3f);
            EXPECT_NEAR(end.mPosition.x, b.x + 100, 1e-3f);
            EXPECT_NEAR(end.mPosition.y, b.y + 50, 1e-3f);
            EXPECT_EQ(start.mColor.x, 0.0f);
            EXPECT_EQ(start.mColor.w, 1.0f);
        }
        delete skeleton.mObject;
    }
    // Leaves no queued lines behind for a later test in the same process.
    gDebugLineCount = 0;
}

TEST_F(SkeletonRenderTest, TheInspectorRunsWithAndWithoutASkeletonAndChangesNothingByItself)
{
    const SkeletonFiles mini = WriteMiniSkeleton();
    SkeletonObject loaded = AddSkeleton(mSpace, ProvideSkeleton("mini.spinedata", mini.mJson, mini.mAtlas), KRVec3(0));
    SkeletonObject empty = AddSkeleton(mSpace, nullptr, KRVec3(0));
    // ImGui::Begin needs a current context, so the test stops here if there is none.
    ASSERT_NE(ImGui::GetCurrentContext(), nullptr) << "the graphics system opens the first GUI frame";
    ImGui::Begin("Inspector");
    // Edit reports whether a value was changed. No input is given, so both calls must return
    // false, including the one on a component without a skeleton.
    EXPECT_FALSE(loaded.mAnim->Edit());
    EXPECT_FALSE(empty.mAnim->Edit());
    ImGui::End();
    // Drawing the inspector must not restart or swap the animation on track 0.
    EXPECT_EQ(loaded.mAnim->mAnimState->getCurrent(0)->getAnimation()->getName(), "walk");
    EXPECT_EQ(empty.mAnim->mSkeleton, nullptr);
}

} // namespace
} // namespace KRO::Test
