// Bones, attachments and skins: world transforms, world vertices, UVs and the skin-change rules.

#include "SpineTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace spine;

namespace
{

struct Rig
{
    spinetest::RecordingLoader loader;
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
};

std::unique_ptr<Rig> LoadRig()
{
    auto rig = std::make_unique<Rig>();
    rig->atlas = std::make_unique<Atlas>(spinetest::Fixture("parts.atlas"), &rig->loader);
    SkeletonJson reader(rig->atlas.get());
    rig->data.reset(reader.readSkeletonDataFile(spinetest::Fixture("rig.json")));
    EXPECT_NE(rig->data, nullptr) << reader.getError();
    if (rig->data)
        rig->skeleton = std::make_unique<Skeleton>(rig->data.get());
    return rig;
}

} // namespace

TEST(SpinePose, TwoBoneWorldTransform)
{
    auto rig = LoadRig();
    ASSERT_TRUE(rig->skeleton);
    Skeleton& sk = *rig->skeleton;
    sk.setPosition(100, 0);
    sk.updateWorldTransform();
    Bone* hip = sk.findBone("hip");
    Bone* arm = sk.findBone("arm");
    ASSERT_TRUE(hip && arm);
    // hip: (10, 20) in the root, turned 90 degrees.
    EXPECT_NEAR(hip->getWorldX(), 110, 1e-4);
    EXPECT_NEAR(hip->getWorldY(), 20, 1e-4);
    EXPECT_NEAR(hip->getA(), 0, 1e-6);
    EXPECT_NEAR(hip->getB(), -1, 1e-6);
    EXPECT_NEAR(hip->getC(), 1, 1e-6);
    EXPECT_NEAR(hip->getD(), 0, 1e-6);
    // arm: 5 along the hip's x axis (world up), scaled 2 along its own x.
    EXPECT_NEAR(arm->getWorldX(), 110, 1e-4);
    EXPECT_NEAR(arm->getWorldY(), 25, 1e-4);
    EXPECT_NEAR(arm->getWorldRotationX(), 90, 1e-4);
    EXPECT_NEAR(arm->getWorldScaleX(), 2, 1e-5);
    float x, y;
    arm->localToWorld(1, 0, x, y);
    EXPECT_NEAR(x, 110, 1e-4);
    EXPECT_NEAR(y, 27, 1e-4);
    arm->worldToLocal(x, y, x, y);
    EXPECT_NEAR(x, 1, 1e-4);
    EXPECT_NEAR(y, 0, 1e-4);
}

TEST(SpinePose, WorldUpdateUsesLocalValuesWrittenByGameCode)
{
    auto rig = LoadRig();
    Skeleton& sk = *rig->skeleton;
    Bone* hip = sk.findBone("hip");
    hip->setX(-7);
    hip->setRotation(0);
    hip->setShearY(0);
    sk.updateWorldTransform();
    EXPECT_EQ(hip->getAX(), -7);
    EXPECT_NEAR(hip->getWorldX(), -7, 1e-5);
    EXPECT_NEAR(sk.findBone("arm")->getWorldX(), -2, 1e-5);
    sk.setBonesToSetupPose();
    EXPECT_EQ(hip->getX(), 10);
    EXPECT_EQ(hip->getAX(), -7); // applied values change only with the next world update
}

TEST(SpinePose, ShearAndNonUniformScale)
{
    auto loaded = spinetest::LoadText(R"({"bones":[{"name":"root","shearX":30,"shearY":-20,"scaleX":2,"scaleY":3}]})");
    ASSERT_NE(loaded->data, nullptr);
    Skeleton sk(loaded->data.get());
    sk.updateWorldTransform();
    const double d = 3.14159265358979 / 180;
    Bone& b = *sk.getBones()[0];
    EXPECT_NEAR(b.getA(), std::cos(30 * d) * 2, 1e-5);
    EXPECT_NEAR(b.getC(), std::sin(30 * d) * 2, 1e-5);
    EXPECT_NEAR(b.getB(), std::cos(70 * d) * 3, 1e-5);
    EXPECT_NEAR(b.getD(), std::sin(70 * d) * 3, 1e-5);
}

TEST(SpinePose, RegionCornerOrderAndUVs)
{
    auto rig = LoadRig();
    Skeleton& sk = *rig->skeleton;
    sk.setPosition(1000, 500);
    sk.updateWorldTransform();
    Slot* head = sk.findSlot("head");
    auto* region = dynamic_cast<RegionAttachment*>(head->getAttachment());
    ASSERT_NE(region, nullptr);
    // Stride 8 as the renderer writes vertex records: position at 0, junk between.
    float out[32];
    for (float& f : out)
        f = -1234;
    region->computeWorldVertices(*head, out, 0, 8);
    const float expected[8] = {-32, -16, -32, 16, 32, 16, 32, -16}; // BL, UL, UR, BR
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(out[i * 8], 1000 + expected[i * 2], 1e-4) << i;
        EXPECT_NEAR(out[i * 8 + 1], 500 + expected[i * 2 + 1], 1e-4) << i;
        EXPECT_EQ(out[i * 8 + 2], -1234) << "stride gap written";
    }
    const float uv[8] = {0, 0.25f, 0, 0, 0.25f, 0, 0.25f, 0.25f}; // (u,v2) (u,v) (u2,v) (u2,v2)
    for (size_t i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(region->getUVs()[i], uv[i]) << i;
}

TEST(SpinePose, TrimmedAndRotatedRegions)
{
    const std::string json =
        R"({"bones":[{"name":"root"}],"slots":[{"name":"a","bone":"root","attachment":"body"},)"
        R"({"name":"b","bone":"root","attachment":"arm"},{"name":"c","bone":"root","attachment":"armMesh"}],)"
        R"("skins":[{"name":"default","attachments":{"a":{"body":{"width":40,"height":80}},)"
        R"("b":{"arm":{"width":20,"height":40,"x":3,"rotation":90}},)"
        R"("c":{"armMesh":{"type":"mesh","path":"arm","uvs":[0,1,0,0,1,0,1,1],"triangles":[0,1,2,0,2,3],)"
        R"("vertices":[0,0,0,1,1,1,1,0]}}}}]})";
    auto loaded = spinetest::LoadText(json);
    ASSERT_NE(loaded->data, nullptr) << loaded->error;
    Skeleton sk(loaded->data.get());
    sk.updateWorldTransform();

    // Trim offsets put the packed 32x64 pixels where they sat in the 40x80 image.
    float v[8];
    auto* body = dynamic_cast<RegionAttachment*>(sk.getSlots()[0]->getAttachment());
    body->computeWorldVertices(*sk.getSlots()[0], v, 0, 2);
    const float trimmed[8] = {-16, -32, -16, 32, 16, 32, 16, -32};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(v[i], trimmed[i], 1e-4) << i;

    // Attachment rotation and offset: the 20x40 quad turned 90 degrees about its centre, moved by x 3.
    auto* arm = dynamic_cast<RegionAttachment*>(sk.getSlots()[1]->getAttachment());
    arm->computeWorldVertices(*sk.getSlots()[1], v, 0, 2);
    const float turned[8] = {23, -10, -17, -10, -17, 10, 23, 10};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(v[i], turned[i], 1e-4) << i;

    // A region stored turned on the page: the corner UVs turn with it.
    const float u = 100.0f / 256, vv = 10.0f / 128, u2 = 140.0f / 256, v2 = 30.0f / 128;
    const float rotated[8] = {u2, v2, u, v2, u, vv, u2, vv};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(arm->getUVs()[i], rotated[i]) << i;
    // The mesh mapping agrees with the region mapping at the image corners (same BL, UL, UR, BR order).
    auto* mesh = dynamic_cast<MeshAttachment*>(sk.getSlots()[2]->getAttachment());
    ASSERT_NE(mesh, nullptr);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(mesh->getUVs()[i], rotated[i], 1e-6) << i;
}

TEST(SpinePose, MeshUVsCoverTheUntrimmedImage)
{
    auto rig = LoadRig();
    auto* mesh = dynamic_cast<MeshAttachment*>(rig->skeleton->findSlot("skin")->getAttachment());
    ASSERT_NE(mesh, nullptr);
    // File UVs (0,1) (0,0) (1,0) over region "body": packed at x 64, trimmed 4 left, 8 bottom, 40x80 untrimmed.
    const float u0 = 0.25f - 4.0f / 256, v0 = -8.0f / 128;
    const float expected[6] = {u0, v0 + 80.0f / 128, u0, v0, u0 + 40.0f / 256, v0};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(mesh->getUVs()[i], expected[i], 1e-6) << i;
    EXPECT_EQ(mesh->getTriangles(), (Vector<unsigned short>{0, 1, 2}));
    EXPECT_EQ(mesh->getRendererObject(), rig->atlas->findRegion("body"));
    EXPECT_EQ(mesh->getHullLength(), 6);
}

TEST(SpinePose, WeightedMeshVertices)
{
    auto rig = LoadRig();
    Skeleton& sk = *rig->skeleton;
    sk.updateWorldTransform();
    Slot* slot = sk.findSlot("skin");
    auto* mesh = dynamic_cast<MeshAttachment*>(slot->getAttachment());
    ASSERT_EQ(mesh->getWorldVerticesLength(), 6u);
    float out[6];
    mesh->computeWorldVertices(*slot, 0, 6, out, 0, 2);
    // v0: half hip (1,0) -> (10,21), half arm (0,1) -> (9,25); v1: arm (3,4); v2: bone "free" origin.
    const float expected[6] = {9.5f, 23, 6, 31, 3, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-4) << i;
    // A sub-range starts at the right influence.
    float tail[2];
    mesh->computeWorldVertices(*slot, 4, 2, tail, 0, 2);
    EXPECT_NEAR(tail[0], 3, 1e-5);
    EXPECT_NEAR(tail[1], 0, 1e-5);
}

TEST(SpinePose, BoundingBoxWorldVertices)
{
    auto rig = LoadRig();
    Skeleton& sk = *rig->skeleton;
    sk.setPosition(100, 50);
    sk.updateWorldTransform();
    Slot* slot = sk.findSlot("box");
    auto* box = dynamic_cast<BoundingBoxAttachment*>(slot->getAttachment());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getType(), AttachmentType_Boundingbox);
    float out[6];
    box->computeWorldVertices(*slot, 0, box->getWorldVerticesLength(), out, 0, 2);
    const float expected[6] = {100, 50, 110, 50, 100, 60};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(out[i], expected[i]);
}

TEST(SpinePose, SetupPoseRestoresSlotsAndDrawOrder)
{
    auto rig = LoadRig();
    Skeleton& sk = *rig->skeleton;
    Slot* head = sk.findSlot("head");
    EXPECT_EQ(head->getColor(), Color(1, 0, 0, 128 / 255.0f));
    head->getColor().set(0, 1, 0, 1);
    head->setAttachment(nullptr);
    std::swap(sk.getDrawOrder()[0], sk.getDrawOrder()[3]);
    sk.setToSetupPose();
    EXPECT_EQ(head->getColor(), Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(head->getAttachment(), rig->data->getDefaultSkin()->getAttachment(1, "head"));
    EXPECT_EQ(sk.getDrawOrder(), sk.getSlots());
    EXPECT_TRUE(sk.setAttachment("head", "dot"));
    EXPECT_EQ(head->getAttachment()->getName(), "dot");
    EXPECT_FALSE(sk.setAttachment("head", "nothing"));
    EXPECT_FALSE(sk.setAttachment("noslot", "dot"));
}

namespace
{

// Slots: s0 (setup "a"), s1 (setup "b"), s2 (setup "c"). The default skin has only s0 "a" and s2 "c".
const char* kSkinRig = R"({"bones":[{"name":"root"}],
  "slots":[{"name":"s0","bone":"root","attachment":"a"},{"name":"s1","bone":"root","attachment":"b"},
           {"name":"s2","bone":"root","attachment":"c"}],
  "skins":[
    {"name":"default","attachments":{"s0":{"a":{"path":"head"}},"s2":{"c":{"path":"head"}}}},
    {"name":"red","attachments":{"s0":{"a":{"path":"body"}},"s1":{"b":{"path":"body"}}}},
    {"name":"blue","attachments":{"s0":{"a":{"path":"hand"}},"s2":{"c":{"path":"hand"}}}}
  ]})";

} // namespace

TEST(SpineSkins, SetSkinRules)
{
    auto loaded = spinetest::LoadText(kSkinRig);
    ASSERT_NE(loaded->data, nullptr) << loaded->error;
    SkeletonData& data = *loaded->data;
    Skin* def = data.getDefaultSkin();
    Skin* red = data.findSkin("red");
    Skin* blue = data.findSkin("blue");
    Skeleton sk(&data);
    Vector<Slot*>& s = sk.getSlots();
    EXPECT_EQ(sk.getSkin(), nullptr);
    EXPECT_EQ(s[0]->getAttachment(), def->getAttachment(0, "a"));
    EXPECT_EQ(s[1]->getAttachment(), nullptr); // "b" is in no active skin
    EXPECT_EQ(s[2]->getAttachment(), def->getAttachment(2, "c"));

    // Without an old skin: every slot with a setup key takes the new skin's attachment of that key.
    sk.findBone("root")->setX(33); // the pose is never reset by a skin change
    sk.setSkin("red");
    EXPECT_EQ(sk.getSkin(), red);
    EXPECT_EQ(s[0]->getAttachment(), red->getAttachment(0, "a"));
    EXPECT_EQ(s[1]->getAttachment(), red->getAttachment(1, "b"));
    EXPECT_EQ(s[2]->getAttachment(), def->getAttachment(2, "c")); // red has no "c": left as it was
    EXPECT_EQ(sk.findBone("root")->getX(), 33);

    // From an old skin: only slots showing the old skin's attachment switch, and only where the new has one.
    sk.setSkin(blue);
    EXPECT_EQ(s[0]->getAttachment(), blue->getAttachment(0, "a"));
    EXPECT_EQ(s[1]->getAttachment(), red->getAttachment(1, "b")); // blue has no "b"
    EXPECT_EQ(s[2]->getAttachment(), def->getAttachment(2, "c")); // showed the default's, not red's

    // Lookups go to the current skin, then to the default skin.
    EXPECT_EQ(sk.getAttachment(2, "c"), blue->getAttachment(2, "c"));
    EXPECT_EQ(sk.getAttachment(1, "b"), nullptr);
    EXPECT_EQ(sk.getAttachment(0, ""), nullptr);
    sk.setSkin(red);
    EXPECT_EQ(sk.getAttachment(2, "c"), def->getAttachment(2, "c"));

    // The same skin again changes nothing, even where the game changed an attachment.
    s[0]->setAttachment(nullptr);
    sk.setSkin("red");
    EXPECT_EQ(s[0]->getAttachment(), nullptr);

    // A slot that no longer shows the old skin's attachment is left alone.
    s[0]->setAttachment(def->getAttachment(0, "a"));
    sk.setSkin(blue);
    EXPECT_EQ(s[0]->getAttachment(), def->getAttachment(0, "a"));
    EXPECT_EQ(s[1]->getAttachment(), red->getAttachment(1, "b"));

    // "" and unknown names leave no skin, and the attachments stay.
    Attachment* before = s[2]->getAttachment();
    sk.setSkin("");
    EXPECT_EQ(sk.getSkin(), nullptr);
    EXPECT_EQ(s[2]->getAttachment(), before);
    sk.setSkin("blue");
    sk.setSkin("CORRUPTED");
    EXPECT_EQ(sk.getSkin(), nullptr);

    // The setup pose then takes attachments through the skin lookup.
    sk.setSkin(red);
    sk.setSlotsToSetupPose();
    EXPECT_EQ(s[0]->getAttachment(), red->getAttachment(0, "a"));
    EXPECT_EQ(s[1]->getAttachment(), red->getAttachment(1, "b"));
    EXPECT_EQ(s[2]->getAttachment(), def->getAttachment(2, "c"));
}

TEST(SpineSkins, SkinEntriesListAndReplace)
{
    Skin skin("x");
    auto* a = new BoundingBoxAttachment("a");
    skin.setAttachment(3, "a", a);
    skin.setAttachment(1, "b", new BoundingBoxAttachment("b"));
    skin.setAttachment(3, "a", new BoundingBoxAttachment("a2")); // replaces and frees the first
    auto entries = skin.getAttachments();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].slotIndex, 1);
    EXPECT_EQ(entries[1].attachment->getName(), "a2");
    EXPECT_EQ(skin.getAttachment(3, "b"), nullptr);
    EXPECT_EQ(skin.getAttachment(9, "a"), nullptr);
}
