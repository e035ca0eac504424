// The fighters' rig writer and painter: a rig described in world terms of its setup pose comes out of our
// skeleton runtime where it was drawn (bones, region parts and weighted meshes), its key poses play with their
// eased curves and events, and the part painter's outline, glitch and default-skin rules hold.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "AtlasPacker.h"
#include "Engine/Animation/spine/spine.h"
#include "FighterRig.h"
#include "PartPainter.h"

using namespace KRO::DataGen;

namespace
{
// A two-bone arm at an angle, a region part on its upper bone, a strip mesh over both, and one animation.
Rig ArmRig()
{
    Rig rig;
    rig.fileStem = "arm";
    rig.pageStem = "arm";
    rig.bones = {
        {"root", "", 0, 0, 0, 0}, {"upper", "root", 100, 200, 30, 200}, {"lower", "upper", 273.2, 300, 30, 200}};
    const Look look{Color::Hex("#1d1b2e"), 3.0f, 0.3f, 0.2f};
    RigPart part = MakePart("badge", "upper", "badge", look,
                            [](PartPainter& p, bool c)
                            { p.Part(PartPainter::Circle(150, 260, 40), Color::Hex(c ? "#ff0000" : "#00ff00")); });
    rig.parts.push_back(part);
    rig.meshes.push_back(MakeMesh("strip", {"upper", "lower"}, "strip", true, 4, look,
                                  [](PartPainter& p, bool)
                                  { p.Part(PartPainter::Box(80, 400, 480, 300, 10), Color::Hex("#8080ff")); }));
    rig.drawOrder = {"strip", "badge"};
    RigAnimation swing;
    swing.name = "Swing";
    swing.duration = 0.5;
    swing.keys = {
        {0, {{"lower", {0}}}, Ease::Out}, {0.25, {{"lower", {90}}}, Ease::In}, {0.5, {{"lower", {0}}}, Ease::Linear}};
    swing.events = {{0.2, "hit"}, {0.4, "fin"}};
    rig.animations.push_back(swing);
    return rig;
}

class NoPages : public spine::TextureLoader
{
  public:
    void load(spine::AtlasPage& page, const spine::String&) override
    {
        page.width = 1024;
        page.height = 1024;
    }
    void unload(void*) override {}
};

struct Loaded
{
    NoPages loader;
    AtlasPacker packer{AtlasOptions{true, 2, 2048}};
    std::unique_ptr<spine::Atlas> atlas;
    std::unique_ptr<spine::SkeletonData> data;
    std::string error;
    explicit Loaded(const Rig& rig)
    {
        for (const RigPart& p : rig.parts)
        {
            packer.Add(p.region + "_n", p.neutral);
            packer.Add(p.region + "_c", p.corrupted);
        }
        for (const RigMesh& m : rig.meshes)
        {
            packer.Add(m.region + "_n", m.neutral, true);
            packer.Add(m.region + "_c", m.corrupted, true);
        }
        EXPECT_TRUE(packer.Pack(rig.pageStem));
        const std::string text = packer.AtlasText();
        atlas = std::make_unique<spine::Atlas>(text.c_str(), static_cast<int>(text.size()), "", &loader);
        spine::SkeletonJson json(atlas.get());
        const std::string file = RigJson(rig, packer);
        data.reset(json.readSkeletonData(file.c_str()));
        error = json.getError();
    }
};
} // namespace

TEST(FighterRig, SetupPoseHasTheBonesAndPartsWhereTheyWereDescribed)
{
    const Rig rig = ArmRig();
    Loaded loaded(rig);
    ASSERT_NE(loaded.data, nullptr) << loaded.error;
    spine::Skeleton skeleton(loaded.data.get());
    skeleton.setSkin("NEUTRAL");
    skeleton.setSlotsToSetupPose();
    skeleton.updateWorldTransform();
    for (const RigBone& b : rig.bones)
    {
        SCOPED_TRACE(b.name);
        spine::Bone* bone = skeleton.findBone(b.name);
        ASSERT_NE(bone, nullptr);
        EXPECT_NEAR(bone->getWorldX(), b.x, 0.01);
        EXPECT_NEAR(bone->getWorldY(), b.y, 0.01);
        EXPECT_NEAR(bone->getWorldRotationX(), b.rotation, 0.01);
    }
    // The part's picture is centred where it was painted, upright although its bone is turned.
    spine::Slot* badge = skeleton.findSlot("badge");
    auto* region = dynamic_cast<spine::RegionAttachment*>(badge->getAttachment());
    ASSERT_NE(region, nullptr);
    float v[8];
    region->computeWorldVertices(*badge, v, 0);
    EXPECT_NEAR((v[0] + v[4]) / 2, rig.parts[0].cx, 0.5);
    EXPECT_NEAR((v[1] + v[5]) / 2, rig.parts[0].cy, 0.5);
    // Upright: two corners share the lowest height (an edge of the picture stays level).
    std::vector<float> ys = {v[1], v[3], v[5], v[7]};
    std::sort(ys.begin(), ys.end());
    EXPECT_NEAR(ys[0], ys[1], 0.5);
    // The weighted strip's vertices sit on the painted rectangle, whichever bones carry them.
    spine::Slot* strip = skeleton.findSlot("strip");
    auto* mesh = dynamic_cast<spine::MeshAttachment*>(strip->getAttachment());
    ASSERT_NE(mesh, nullptr);
    ASSERT_FALSE(mesh->getBones().empty());
    std::vector<float> w(mesh->getWorldVerticesLength());
    mesh->computeWorldVertices(*strip, 0, w.size(), w.data(), 0, 2);
    const double halfW = rig.meshes[0].neutral.Width() / kPixelsPerUnit / 2;
    const double halfH = rig.meshes[0].neutral.Height() / kPixelsPerUnit / 2;
    for (size_t i = 0; i < w.size(); i += 2)
    {
        EXPECT_GE(w[i], rig.meshes[0].cx - halfW - 0.5);
        EXPECT_LE(w[i], rig.meshes[0].cx + halfW + 0.5);
        EXPECT_TRUE(std::fabs(w[i + 1] - (rig.meshes[0].cy + halfH)) < 0.5 ||
                    std::fabs(w[i + 1] - (rig.meshes[0].cy - halfH)) < 0.5);
    }
}

TEST(FighterRig, KeyPosesPlayEasedWithTheirEvents)
{
    const Rig rig = ArmRig();
    Loaded loaded(rig);
    ASSERT_NE(loaded.data, nullptr) << loaded.error;
    spine::Animation* swing = loaded.data->findAnimation("Swing");
    ASSERT_NE(swing, nullptr);
    EXPECT_FLOAT_EQ(swing->getDuration(), 0.5f);
    spine::Skeleton skeleton(loaded.data.get());
    auto lowerAt = [&](float t)
    {
        skeleton.setToSetupPose();
        swing->apply(skeleton, t);
        skeleton.updateWorldTransform();
        return skeleton.findBone("lower")->getWorldRotationX() - 30.0f;
    };
    EXPECT_NEAR(lowerAt(0), 0, 0.01);
    EXPECT_NEAR(lowerAt(0.25f), 90, 0.01);
    // Fast in, slow out towards the strike: well past half way at half the time...
    EXPECT_GT(lowerAt(0.125f), 55);
    // ...and slow in, fast out away from it.
    EXPECT_GT(lowerAt(0.375f), 55);
    std::vector<std::string> names;
    for (spine::Timeline* t : swing->getTimelines())
        if (auto* events = dynamic_cast<spine::EventTimeline*>(t))
            for (const spine::Event* e : events->getEvents())
                names.push_back(e->getData().getName());
    EXPECT_EQ(names, (std::vector<std::string>{"hit", "fin"}));
}

TEST(FighterRig, WritingTwiceGivesTheSameText)
{
    const Rig rig = ArmRig();
    Loaded a(rig), b(rig);
    EXPECT_EQ(RigJson(rig, a.packer), RigJson(rig, b.packer));
}

TEST(PartPainter, OutlineRimAndFillComeFromOneShape)
{
    PartPainter p(Look{Color::Hex("#000000"), 4.0f, 0.0f, 0.0f});
    p.Part(PartPainter::Circle(0, 0, 100), Color::Hex("#ff0000"));
    double cx = 0, cy = 0;
    const Canvas c = p.Picture(cx, cy);
    EXPECT_NEAR(cx, 0, 1.0 / kPixelsPerUnit);
    EXPECT_NEAR(cy, 0, 1.0 / kPixelsPerUnit);
    const int mid = c.Width() / 2;
    const Color centre = c.Pixel(mid, c.Height() / 2);
    EXPECT_GT(centre.r, 0.95f);
    EXPECT_LT(centre.g, 0.05f);
    // The outline: dark and opaque just outside the fill's edge, clear beyond it.
    const float r = PartPainter::S(100);
    const Color rim = c.Pixel(mid + static_cast<int>(r + 2), c.Height() / 2);
    EXPECT_GT(rim.a, 0.9f);
    EXPECT_LT(rim.r, 0.1f);
    EXPECT_LT(c.Pixel(0, 0).a, 0.01f);
}

TEST(PartPainter, GlitchIsDeterministicAndStaysOnThePaintedPixels)
{
    auto paint = [](unsigned seed)
    {
        PartPainter p(Look{Color::Hex("#000000"), 2.0f, 0.0f, 0.0f});
        p.Part(PartPainter::Box(-200, 200, 200, -200, 0), Color::Hex("#808080"));
        p.Glitch(Color::Hex("#ff00ff"), seed, 0.8f);
        double cx = 0, cy = 0;
        return p.Picture(cx, cy);
    };
    const Canvas a = paint(7), b = paint(7), other = paint(8),
                 plain = []
    {
        PartPainter p(Look{Color::Hex("#000000"), 2.0f, 0.0f, 0.0f});
        p.Part(PartPainter::Box(-200, 200, 200, -200, 0), Color::Hex("#808080"));
        double cx = 0, cy = 0;
        return p.Picture(cx, cy);
    }();
    EXPECT_EQ(a.EncodePng(), b.EncodePng());
    EXPECT_NE(a.EncodePng(), other.EncodePng());
    int tinted = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
        {
            EXPECT_NEAR(a.Pixel(x, y).a, plain.Pixel(x, y).a, 0.01f) << "the glitch never paints outside the part";
            tinted += std::fabs(a.Pixel(x, y).r - plain.Pixel(x, y).r) > 0.1f ? 1 : 0;
        }
    EXPECT_GT(tinted, 100);
}
