// The generated test skeleton, loaded with our own skeleton runtime: the atlas and skeleton parse, every
// attachment kind the file is meant to carry is there, the pose matches the art, and the animations play
// with their events.
#include <cmath>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "Engine/Animation/spine/spine.h"
#include "tools/DatagenTestUtil.h"

using namespace DatagenTest;

namespace
{
// The generator runs once per process, on the first call, because its result sits in
// function-local statics; later calls just return the same folder. The temporary directory is
// static too, so the files outlive the test that first asked for them. The status is checked on
// each call, so a failed run marks every test that loads the data.
const fs::path& Generated()
{
    static TempDir dir;
    static const int status = RunGenerator({"--out", (dir.Path() / "data").string()});
    EXPECT_EQ(status, 0);
    static const fs::path root = dir.Path() / "data";
    return root;
}

// Gives each page the size of its decoded image, as the engine's page loader does.
class ImageSizeLoader : public spine::TextureLoader
{
  public:
    // Only the image header is read, which is enough for the size. A page whose image cannot be
    // read keeps its old size and is not counted, and the atlas test detects that by comparing the
    // count with the number of pages.
    void load(spine::AtlasPage& page, const spine::String& path) override
    {
        int w = 0, h = 0, n = 0;
        if (stbi_info(path.c_str(), &w, &h, &n))
        {
            page.width = w;
            page.height = h;
            ++loaded;
        }
    }
    void unload(void*) override {}
    int loaded = 0;
};

// Member order matters: members are destroyed in reverse, so the skeleton data goes before the
// atlas whose regions its attachments use, and the atlas goes before the loader it calls to unload
// its pages.
struct Loaded
{
    ImageSizeLoader loader;
    std::unique_ptr<spine::Atlas> atlas;
    std::unique_ptr<spine::SkeletonData> data;
    std::string error;

    // A failed parse leaves data null and the reason in error. Nothing is asserted here, since a
    // fatal gtest assertion cannot be used in a constructor, so each test checks data before
    // building a skeleton from it.
    Loaded()
    {
        const fs::path folder = Generated() / "Spine/test";
        atlas = std::make_unique<spine::Atlas>((folder / "test_skeleton.atlas").string(), &loader);
        spine::SkeletonJson json(atlas.get());
        data.reset(json.readSkeletonDataFile((folder / "test_skeleton.json").string()));
        error = json.getError();
    }
};

class Recorder : public spine::AnimationStateListenerObject
{
  public:
    // The listener is also called for track changes such as start and complete, which carry no
    // event, hence both checks. The recorded time is that of the key in the animation, not the
    // playback time at which it fired.
    void callback(spine::AnimationState*, spine::EventType type, spine::TrackEntry*, spine::Event* event) override
    {
        if (type == spine::EventType_Event && event)
            events.push_back(
                {event->getData().getName(), event->getTime(), event->getIntValue(), event->getStringValue()});
    }
    struct Fired
    {
        std::string name;
        float time;
        int intValue;
        std::string stringValue;
    };
    std::vector<Fired> events;
};

// Null means the slot is missing, the slot is empty or its attachment is of another kind, so one
// null check in a test covers all three.
template <typename T> T* AttachmentOf(spine::Skeleton& skeleton, const char* slot)
{
    spine::Slot* s = skeleton.findSlot(slot);
    return s ? dynamic_cast<T*>(s->getAttachment()) : nullptr;
}
} // namespace

TEST(TestSkeleton, AtlasLoadsEveryPageAndKeepsRegionsInside)
{
    Loaded l;
    ASSERT_TRUE(l.atlas->getError().empty()) << l.atlas->getError();
    EXPECT_EQ(l.loader.loaded, static_cast<int>(l.atlas->getPages().size()));
    ASSERT_EQ(l.atlas->getRegions().size(), 5u);
    for (spine::AtlasRegion* r : l.atlas->getRegions())
    {
        SCOPED_TRACE(r->name);
        EXPECT_EQ(r->degrees, 0);
        EXPECT_GE(r->u, 0.0f);
        EXPECT_GE(r->v, 0.0f);
        EXPECT_LE(r->u2, 1.0f);
        EXPECT_LE(r->v2, 1.0f);
        // Strict comparison rejects empty and flipped regions, which the range checks above would
        // let through.
        EXPECT_LT(r->u, r->u2);
        EXPECT_LT(r->v, r->v2);
        EXPECT_LE(r->offsetX + r->width, r->originalWidth);
        EXPECT_LE(r->offsetY + r->height, r->originalHeight);
    }
    // The body is drawn with a margin, so the atlas keeps only its visible part.
    const spine::AtlasRegion* body = l.atlas->findRegion("body");
    ASSERT_NE(body, nullptr);
    // Offsets count from the left and bottom edges of the untrimmed image. With 10 px cut from
    // every side, 130 x 150 px of the 150 x 170 image remain.
    EXPECT_EQ(body->offsetX, 10);
    EXPECT_EQ(body->offsetY, 10);
    EXPECT_EQ(body->originalWidth, 150);
    EXPECT_EQ(body->originalHeight, 170);
}

TEST(TestSkeleton, SkeletonLoadsWithEveryAttachmentKind)
{
    Loaded l;
    ASSERT_NE(l.data, nullptr) << l.error;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that accepts any 4.1 patch version.
    EXPECT_EQ(l.data->getVersion().rfind("4.1", 0), 0u);
    EXPECT_EQ(l.data->getBones().size(), 7u);
    ASSERT_EQ(l.data->getSlots().size(), 6u);
    ASSERT_EQ(l.data->getSkins().size(), 3u);
    EXPECT_EQ(l.data->getSkins()[0]->getName(), "default");
    EXPECT_EQ(l.data->getSkins()[1]->getName(), "NEUTRAL");
    EXPECT_EQ(l.data->getSkins()[2]->getName(), "CORRUPTED");
    ASSERT_EQ(l.data->getAnimations().size(), 2u);
    EXPECT_EQ(l.data->getAnimations()[0]->getName(), "Idle");
    EXPECT_EQ(l.data->getAnimations()[1]->getName(), "Attack");
    EXPECT_FLOAT_EQ(l.data->getAnimations()[0]->getDuration(), 1.2f);
    EXPECT_FLOAT_EQ(l.data->getAnimations()[1]->getDuration(), 0.8f);
    ASSERT_NE(l.data->findEvent("hit"), nullptr);
    EXPECT_EQ(l.data->findEvent("hit")->getIntValue(), 10);

    spine::Skeleton skeleton(l.data.get());
    // The skin has to be set first: resetting the slots looks up each setup attachment in the
    // current skin, then in the default one.
    skeleton.setSkin("NEUTRAL");
    skeleton.setSlotsToSetupPose();
    auto* tail = AttachmentOf<spine::MeshAttachment>(skeleton, "tail");
    auto* banner = AttachmentOf<spine::MeshAttachment>(skeleton, "banner");
    auto* clip = AttachmentOf<spine::ClippingAttachment>(skeleton, "clip");
    ASSERT_NE(tail, nullptr);
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(AttachmentOf<spine::RegionAttachment>(skeleton, "body"), nullptr);
    ASSERT_NE(AttachmentOf<spine::RegionAttachment>(skeleton, "head"), nullptr);
    ASSERT_NE(AttachmentOf<spine::BoundingBoxAttachment>(skeleton, "hitbox"), nullptr);
    // A weighted mesh lists the bones that move each vertex, while an unweighted one leaves the
    // list empty and follows its slot's bone.
    EXPECT_FALSE(tail->getBones().empty()) << "the tail is the weighted mesh";
    EXPECT_TRUE(banner->getBones().empty()) << "the banner is the unweighted mesh";
    ASSERT_NE(clip->getEndSlot(), nullptr);
    EXPECT_EQ(clip->getEndSlot()->getName(), "banner");
}

TEST(TestSkeleton, SetupPosePutsThePartsWhereTheyWereDrawn)
{
    Loaded l;
    ASSERT_NE(l.data, nullptr) << l.error;
    spine::Skeleton skeleton(l.data.get());
    skeleton.setSkin("NEUTRAL");
    skeleton.setSlotsToSetupPose();
    // World vertices are computed from the bones' world transforms, so these must be up to date
    // before any attachment is measured.
    skeleton.updateWorldTransform();

    // The body's visible part: the 150 x 170 image centred 75 above the torso (world y 120), less its 10 px
    // margin on every side.
    float quad[8];
    AttachmentOf<spine::RegionAttachment>(skeleton, "body")->computeWorldVertices(*skeleton.findSlot("body"), quad, 0);
    // Taking the extremes of the four x, y pairs makes the check independent of the corner order.
    // Across, 150 / 2 - 10 gives 65 either side; upwards, the centre is 120 + 75 = 195, so the
    // edges lie at 195 - 75 = 120 and 195 + 75 = 270.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 4; ++i)
    {
        minX = std::min(minX, quad[i * 2]);
        maxX = std::max(maxX, quad[i * 2]);
        minY = std::min(minY, quad[i * 2 + 1]);
        maxY = std::max(maxY, quad[i * 2 + 1]);
    }
    EXPECT_NEAR(minX, -65.0f, 0.01f);
    EXPECT_NEAR(maxX, 65.0f, 0.01f);
    EXPECT_NEAR(minY, 120.0f, 0.01f);
    EXPECT_NEAR(maxY, 270.0f, 0.01f);

    // The weighted tail in its bind pose is the straight strip it was built as: each column's top and bottom
    // vertex are the image's 44 px apart, and neighbouring columns 50 px apart along the strip.
    auto* tail = AttachmentOf<spine::MeshAttachment>(skeleton, "tail");
    std::vector<float> v(tail->getWorldVerticesLength());
    // The length counts floats, so 16 means eight vertices of x and y.
    ASSERT_EQ(v.size(), 16u);
    tail->computeWorldVertices(*skeleton.findSlot("tail"), 0, v.size(), v.data(), 0);
    // Vertices 0 to 3 run along one long edge and 4 to 7 come back along the other, so column 0
    // pairs with vertex 7 and column 3 with vertex 4. Distances are compared instead of positions,
    // so the strip's angle does not matter.
    auto distance = [&](int i, int j) { return std::hypot(v[i * 2] - v[j * 2], v[i * 2 + 1] - v[j * 2 + 1]); };
    for (int col = 0; col < 4; ++col)
        EXPECT_NEAR(distance(col, 7 - col), 44.0f, 0.05f) << col;
    for (int col = 0; col < 3; ++col)
        EXPECT_NEAR(distance(col, col + 1), 50.0f, 0.05f) << col;

    // The banner hangs from the pole (torso (-75, 40), world (-75, 160)): its top-right corner is 10 px in
    // front of the pole and 20 px above it.
    auto* banner = AttachmentOf<spine::MeshAttachment>(skeleton, "banner");
    std::vector<float> b(banner->getWorldVerticesLength());
    banner->computeWorldVertices(*skeleton.findSlot("banner"), 0, b.size(), b.data(), 0);
    // Vertex 3 is the top-right corner: x is -75 - 10 = -85 and y is 160 + 20 = 180.
    EXPECT_NEAR(b[3 * 2], -85.0f, 0.01f);
    EXPECT_NEAR(b[3 * 2 + 1], 180.0f, 0.01f);
}

TEST(TestSkeleton, SkinsSwapTheHead)
{
    Loaded l;
    ASSERT_NE(l.data, nullptr) << l.error;
    spine::Skeleton skeleton(l.data.get());
    skeleton.setSkin("NEUTRAL");
    skeleton.setSlotsToSetupPose();
    auto* head = AttachmentOf<spine::RegionAttachment>(skeleton, "head");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(head->getRegion(), nullptr);
    EXPECT_EQ(head->getRegion()->name, "head_neutral");
    // Going from one skin to another replaces attachments that came from the old skin, so no slot
    // reset is needed here. The head must be fetched again, as the old pointer still refers to the
    // neutral attachment.
    skeleton.setSkin("CORRUPTED");
    head = AttachmentOf<spine::RegionAttachment>(skeleton, "head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getRegion()->name, "head_corrupted");
}

TEST(TestSkeleton, AttackPlaysItsHitsAndMovesTheBanner)
{
    Loaded l;
    ASSERT_NE(l.data, nullptr) << l.error;
    spine::Skeleton skeleton(l.data.get());
    skeleton.setSkin("NEUTRAL");
    skeleton.setToSetupPose();
    spine::AnimationStateData mixes(l.data.get());
    spine::AnimationState state(&mixes);
    Recorder recorder;
    state.setListener(&recorder);
    ASSERT_NE(state.setAnimation(0, "Attack", false), nullptr);

    const float setupY = skeleton.findBone("head")->getY();
    // Both flags latch: a single frame with the banner hidden, or not in front of the body,
    // settles the result for the whole run.
    bool bannerHidden = false, bannerInFront = true;
    for (int frame = 0; frame < 60; ++frame) // one second at 60 frames a second
    {
        // The order matters: update advances the track time, apply poses the bones and slots and
        // delivers the events passed, and the world transforms then follow from the new pose.
        state.update(1.0f / 60.0f);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        // The time has already been advanced in this pass, so frame 0 stands at 1/60 s.
        const float t = (frame + 1) / 60.0f;
        if (t > 0.47f && t < 0.58f)
            bannerHidden = bannerHidden || skeleton.findSlot("banner")->getAttachment() == nullptr;
        if (t > 0.22f && t < 0.58f)
        {
            // The draw-order key moves the banner behind the body.
            const auto& order = skeleton.getDrawOrder();
            // Slots later in the draw order are drawn on top, so a higher index means further in
            // front. A missing name gives -1.
            const auto at = [&](const char* name)
            {
                for (size_t i = 0; i < order.size(); ++i)
                    if (order[i]->getData().getName() == name)
                        return static_cast<int>(i);
                return -1;
            };
            bannerInFront = bannerInFront && at("banner") > at("body");
        }
        // Only the frame at 18/60 = 0.3 s qualifies, as its neighbours are about 0.017 s away.
        if (std::fabs(t - 0.3f) < 0.009f)
        {
            EXPECT_GT(skeleton.findBone("head")->getY(), setupY + 10.0f);
        }
    }
    EXPECT_TRUE(bannerHidden);
    EXPECT_FALSE(bannerInFront);
    // The run lasts one second, past the 0.8 s animation, so an event fired twice or after the end
    // would show up in this count.
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].name, "hit");
    EXPECT_FLOAT_EQ(recorder.events[0].time, 0.3f);
    EXPECT_EQ(recorder.events[0].intValue, 10);
    EXPECT_EQ(recorder.events[0].stringValue, "light");
    EXPECT_EQ(recorder.events[1].intValue, 20);
    EXPECT_EQ(recorder.events[1].stringValue, "heavy");
    // With nothing queued behind it, the finished animation stays current on its track and can
    // still be asked.
    EXPECT_TRUE(state.getCurrent(0)->isComplete());
}
