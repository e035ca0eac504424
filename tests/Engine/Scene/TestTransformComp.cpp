// Transforms: world = parent world * local, the parent link through re-parenting and deletion, the block.
#include "Engine/Core/KROSingleton.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Support/EngineTest.h"

#include "SceneTestComps.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <memory>
#include <nlohmann/json.hpp>

using namespace KRO;

namespace
{

// A transform-derived component that links to its sibling, as a collider does.
class OffsetComp : public TransformComp
{
    KRO_RTTI(OffsetComp, TransformComp)
};

// The trees are built by hand: the root is mostly a local object, and the children made with new
// belong to their parent once AddChild has taken them.
class TransformCompTest : public KROTest::EngineTest
{
  protected:
    // Sets the local transform only. The world transform follows when the tree is initialised or
    // UpdateWorld is called, so a test must do one of these before it reads mWorld.
    static TransformComp* WithTransform(GameObject& object, const KRVec3& position, const KRVec2& scale = {1, 1},
                                        float rotation = 0)
    {
        auto* t = object.AddComp<TransformComp>();
        t->mLocal = Transform(position, scale, rotation);
        return t;
    }
};

// Compares within a few float steps, which leaves almost no room around zero; results that only
// come near zero need EXPECT_NEAR.
void ExpectVec3(const KRVec3& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

// A new transform is the identity: scale 1, not 0, so an object without a block neither vanishes
// nor collapses its children.
TEST_F(TransformCompTest, DefaultsAndTypeRecord)
{
    TransformComp t;
    EXPECT_EQ(t.GetType()->mName, "TransformComp");
    EXPECT_EQ(t.GetType()->mParent->mName, "IComp");
    EXPECT_EQ(t.mParentTransform, nullptr);
    EXPECT_EQ(t.mLocal.scale.x, 1.0f);
    EXPECT_EQ(t.mLocal.scale.y, 1.0f);
    ExpectVec3(t.mLocal.position, 0, 0, 0);
    EXPECT_EQ(t.mLocal.rotation, 0.0f);
    EXPECT_EQ(t.mWorld.scale.x, 1.0f);
}

TEST_F(TransformCompTest, TopLevelObjectHasWorldEqualToLocal)
{
    GameObject space; // a space never has a transform
    auto* object = new GameObject();
    space.AddChild(object);
    auto* t = WithTransform(*object, KRVec3(3, 4, 5), KRVec2(2, 3), 0.5f);
    // Links the transforms to their parents and works out the world values for the first time.
    space.Initialize();
    EXPECT_EQ(t->mParentTransform, nullptr);
    ExpectVec3(t->mWorld.position, 3, 4, 5);
    EXPECT_FLOAT_EQ(t->mWorld.scale.y, 3.0f);
    EXPECT_FLOAT_EQ(t->mWorld.rotation, 0.5f);
}

TEST_F(TransformCompTest, ParentWithoutTransformGivesNoLinkEvenBelowATransformedGrandparent)
{
    GameObject grandparent;
    WithTransform(grandparent, KRVec3(50, 0, 0));
    auto* parent = new GameObject();
    grandparent.AddChild(parent);
    auto* child = new GameObject();
    parent->AddChild(child);
    auto* t = WithTransform(*child, KRVec3(1, 2, 3));
    grandparent.Initialize();
    // Only the direct parent is asked for a transform. The grandparent's 50 is not added, so x
    // stays 1 and does not become 51.
    EXPECT_EQ(t->mParentTransform, nullptr);
    ExpectVec3(t->mWorld.position, 1, 2, 3);
}

TEST_F(TransformCompTest, ChildWorldIsParentWorldTimesLocal)
{
    GameObject parent;
    auto* parentT = WithTransform(parent, KRVec3(100, 0, 0), KRVec2(2, 2));
    auto* child = new GameObject();
    parent.AddChild(child);
    auto* childT = WithTransform(*child, KRVec3(10, 0, 0));
    parent.Initialize();
    EXPECT_EQ(childT->mParentTransform, parentT);
    // 100 + 2 * 10: the parent's scale stretches the child's offset before the parent's position
    // is added.
    ExpectVec3(childT->mWorld.position, 120, 0, 0);
    EXPECT_FLOAT_EQ(childT->mWorld.scale.x, 2.0f);

    // The per-frame pass runs parents before children.
    parentT->mLocal.position = KRVec3(0, 10, 1);
    parentT->mLocal.rotation = 1.5707964f;
    // The parent must come first, as the child's update reads the parent's world transform and
    // would otherwise use the old one.
    parentT->UpdateWorld();
    childT->UpdateWorld();
    // The offset 10 is scaled to 20 and turned a quarter circle from x to y: (0, 10) + (0, 20) =
    // (0, 30). The float for half pi is not exact, so a tiny x remains and a tolerance is needed.
    EXPECT_NEAR(childT->mWorld.position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(childT->mWorld.position.y, 30.0f, 1e-4f);
    EXPECT_FLOAT_EQ(childT->mWorld.position.z, 1.0f);
}

TEST_F(TransformCompTest, OnCreateWithoutAParentKeepsTheLink)
{
    TransformComp other;
    GameObject lone;
    auto* t = WithTransform(lone, KRVec3(1, 0, 0));
    // Linked by hand to a transform outside any tree. The object has no parent to look up, so
    // OnCreate must leave this link alone and use it: 5 + 1 = 6.
    t->mParentTransform = &other;
    other.mWorld.position = KRVec3(5, 0, 0);
    t->OnCreate();
    EXPECT_EQ(t->mParentTransform, &other);
    ExpectVec3(t->mWorld.position, 6, 0, 0);
    // What was linked by hand is unlinked by hand before the locals are destroyed.
    t->mParentTransform = nullptr;
}

TEST_F(TransformCompTest, LinkFollowsReparenting)
{
    GameObject root;
    auto* a = new GameObject();
    auto* b = new GameObject();
    auto* bare = new GameObject();
    root.AddChild(a);
    root.AddChild(b);
    root.AddChild(bare);
    auto* aT = WithTransform(*a, KRVec3(1, 0, 0));
    auto* bT = WithTransform(*b, KRVec3(2, 0, 0));
    auto* child = new GameObject();
    a->AddChild(child);
    auto* childT = WithTransform(*child, KRVec3(0, 1, 0));
    root.Initialize();
    EXPECT_EQ(childT->mParentTransform, aT);

    // AddChild takes the child away from its former parent and renews the link at once, without
    // another Initialize.
    b->AddChild(child);
    EXPECT_EQ(childT->mParentTransform, bT);
    // The former parent can now go without leaving anything pointing into it.
    delete a;
    childT->UpdateWorld();
    // b's x of 2 plus the child's own y of 1. The child survives the delete because it no longer
    // belonged to a.
    ExpectVec3(childT->mWorld.position, 2, 1, 0);

    bare->AddChild(child);
    // Moving below an object without a transform has to clear the link, not keep the one to b.
    EXPECT_EQ(childT->mParentTransform, nullptr);
}

TEST_F(TransformCompTest, DeletedTransformUnlinksChildrenAndSiblings)
{
    GameObject parent;
    auto* parentT = WithTransform(parent, KRVec3(7, 0, 0));
    auto* offset = parent.AddComp<OffsetComp>();
    offset->mParentTransform = parentT; // linked the way a collider links its owner's transform
    auto* child = new GameObject();
    parent.AddChild(child);
    auto* childT = WithTransform(*child, KRVec3(1, 0, 0));
    parent.Initialize();
    ASSERT_EQ(childT->mParentTransform, parentT);

    // Deletes the transform while its object, the other component and the child live on. Both
    // kinds of link into it have to be cleared: from the child object and from the sibling
    // component.
    parent.RemoveComp(parentT);
    EXPECT_EQ(childT->mParentTransform, nullptr);
    EXPECT_EQ(offset->mParentTransform, nullptr);
    childT->UpdateWorld();
    // Without a link, world equals local: x is 1, not 7 + 1.
    ExpectVec3(childT->mWorld.position, 1, 0, 0);
}

TEST_F(TransformCompTest, WholeTreeGoesDownCleanly)
{
    // Parent transform deleted before the children's: their links are cleared before anything reads them.
    auto root = std::make_unique<GameObject>();
    WithTransform(*root, KRVec3(1, 0, 0));
    auto* child = new GameObject();
    root->AddChild(child);
    WithTransform(*child, KRVec3(1, 0, 0));
    child->AddComp<OffsetComp>()->mParentTransform = child->GetComp<TransformComp>();
    root->Initialize();
    root.reset();
    // There is nothing to compare afterwards; the test passes by getting here without a crash.
    SUCCEED();
}

TEST_F(TransformCompTest, SetWorldRotationCompensatesTheParent)
{
    GameObject parent;
    auto* parentT = WithTransform(parent, KRVec3(0, 0, 0), KRVec2(1, 1), 0.5f);
    auto* child = new GameObject();
    parent.AddChild(child);
    auto* childT = WithTransform(*child, KRVec3(0, 0, 0));
    parent.Initialize();
    childT->SetWorldRotation(2.0f);
    // 2.0 wanted in the world minus the parent's 0.5 leaves 1.5 as local rotation.
    EXPECT_FLOAT_EQ(childT->mLocal.rotation, 1.5f);
    EXPECT_FLOAT_EQ(childT->mWorld.rotation, 0.5f); // follows at the next pass
    childT->UpdateWorld();
    EXPECT_FLOAT_EQ(childT->mWorld.rotation, 2.0f);

    parent.RemoveComp(parentT);
    childT->SetWorldRotation(-1.0f);
    // With the parent's transform gone there is nothing to subtract, so the local value is the
    // world value.
    EXPECT_FLOAT_EQ(childT->mLocal.rotation, -1.0f);
}

TEST_F(TransformCompTest, BlockRoundTripKeepsRadians)
{
    TransformComp t;
    // These values have exact binary forms, so the text comes out short and the reads below can be
    // compared with ==.
    t.mLocal = Transform(KRVec3(1.5f, -2.0f, 3.0f), KRVec2(2.0f, 0.25f), 0.5f);
    json block;
    t.ToJson(block);
    EXPECT_EQ(block.dump(), R"({"Position":[1.5,-2.0,3.0],"Rotation":0.5,"Scale":[2.0,0.25]})");
    EXPECT_TRUE(block["Rotation"].is_number_float());

    TransformComp back;
    back.FromJson(block);
    ExpectVec3(back.mLocal.position, 1.5f, -2.0f, 3.0f);
    EXPECT_EQ(back.mLocal.scale.x, 2.0f);
    EXPECT_EQ(back.mLocal.scale.y, 0.25f);
    EXPECT_EQ(back.mLocal.rotation, 0.5f);
    // Reading sets the local transform only.
    ExpectVec3(back.mWorld.position, 0, 0, 0);

    // Whole numbers in a file are read like floating ones.
    const json integers = json::parse(R"({"Position": [1, 2, 3], "Scale": [4, 5], "Rotation": 1})");
    back.FromJson(integers);
    ExpectVec3(back.mLocal.position, 1, 2, 3);
    EXPECT_EQ(back.mLocal.rotation, 1.0f);
}

TEST_F(TransformCompTest, MissingKeysAndShortArraysKeepTheCurrentValues)
{
    TransformComp t;
    t.mLocal = Transform(KRVec3(1, 2, 3), KRVec2(4, 5), 6);
    const json block = json::parse(R"({"Position": [9], "Scale": []})");
    // A copy to show that reading adds no missing keys to the block.
    const json before = block;
    t.FromJson(block);
    EXPECT_EQ(block, before);
    // One number in the array sets x only, while y and z keep 2 and 3. The empty Scale and the
    // absent Rotation change nothing.
    ExpectVec3(t.mLocal.position, 9, 2, 3);
    EXPECT_EQ(t.mLocal.scale.x, 4.0f);
    EXPECT_EQ(t.mLocal.scale.y, 5.0f);
    EXPECT_EQ(t.mLocal.rotation, 6.0f);
}

TEST_F(TransformCompTest, WrongTypesRaiseTypeErrors)
{
    TransformComp t;
    for (const char* text :
         {R"({"Position": 5})", R"({"Position": ["a", 1, 2]})", R"({"Rotation": "r"})", R"({"Scale": {"x": 1}})"})
        EXPECT_THROW(t.FromJson(json::parse(text)), json::type_error) << text;
}

TEST_F(TransformCompTest, ObjectRoundTripThroughTheFactory)
{
    // The copy creates its component from the type name in the block, which works only for
    // registered types.
    GetInstance<Factory>()->Register<TransformComp>();
    GameObject object;
    WithTransform(object, KRVec3(-4, 8, 0.5f), KRVec2(1, -1), -0.75f);
    json block;
    object.ToJson(block);
    GameObject copy;
    copy.FromJson(block);
    auto* t = copy.GetComp<TransformComp>();
    ASSERT_NE(t, nullptr);
    ExpectVec3(t->mLocal.position, -4, 8, 0.5f);
    EXPECT_EQ(t->mLocal.scale.y, -1.0f);
    EXPECT_EQ(t->mLocal.rotation, -0.75f);
}

TEST_F(TransformCompTest, InspectorReportsNoChangeWithoutInput)
{
    // The context has to exist before GetIO can be called.
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // never write GUI state into the working folder
    io.DisplaySize = ImVec2(640, 480);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Builds the font atlas, which NewFrame needs; no renderer is there to do it. The pixels
    // themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);

    GameObject object;
    auto* t = WithTransform(object, KRVec3(1, 2, 3), KRVec2(1, 1), 0.5f);
    ImGui::NewFrame();
    ImGui::Begin("Inspector");
    // Edit draws widgets, so it has to run inside a frame and between Begin and End.
    EXPECT_FALSE(t->Edit());
    ImGui::End();
    ImGui::Render();
    ImGui::DestroyContext();
    // Showing the value must not write it back, not even slightly rounded.
    EXPECT_EQ(t->mLocal.rotation, 0.5f);
}

} // namespace
