// The life bar's editor set-up with the game's own skeleton: added through the editor's defaults table, the
// bar gets its skeleton pair and a transform, and then starts as the fight scenes start it.
#include "Support/ScreenTestScene.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/KROSpineData.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROComponentDefaults.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Resources/KROResource.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROVFX.h"
#include "Game/UI/KROLifeBar.h"
#include "Game/UI/KROSimpleAnimatedObj.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace KRO;

namespace
{

class LifeBarDefaultsTest : public KROTest::ScreenTest
{
  protected:
    void SetUp() override
    {
        KROTest::ScreenTest::SetUp();
        mEditor.RegisterComponentDefaults();
        nlohmann::json space = {{"name", "Space 5"},
                                {"tag", ""},
                                {"uid", 4294967295u},
                                {"locked", false},
                                {"children", nlohmann::json::array()},
                                {"components", nullptr}};
        ASSERT_TRUE(LoadSceneJson({{"name", "LifeBarDefaults"}, {"spaces", {space}}}));
        mSpace = GetInstance<Scene>()->mSpaces.front();
    }
    // A new object in the scene with a life bar set up by the editor's table.
    LifeBar* AddBar(GameObject*& object, bool withTransform)
    {
        object = GetInstance<Factory>()->Create<GameObject>();
        mSpace->AddChild(object);
        if (withTransform)
            object->AddComp<TransformComp>();
        LifeBar* bar = object->AddComp<LifeBar>();
        mEditor.mComponentDefaults.at("LifeBar")(bar);
        return bar;
    }
    static std::vector<std::string> Types(const GameObject* object)
    {
        std::vector<std::string> names;
        for (const IComp* comp : object->mComponents)
            names.push_back(comp->GetType()->mName);
        return names;
    }

    Editor mEditor;
    Space* mSpace = nullptr;
};

TEST_F(LifeBarDefaultsTest, ABareObjectGetsTheSkeletonPairAndATransformAndTheBarStartsOnThem)
{
    GameObject* object = nullptr;
    LifeBar* bar = AddBar(object, false);
    EXPECT_EQ(Types(object),
              (std::vector<std::string>{"LifeBar", "SkeletonAnimComp", "SkeletonRenderable", "TransformComp"}));
    const TransformComp* transform = object->GetComp<TransformComp>();
    EXPECT_EQ(transform->mLocal.scale.x, 150.0f);
    EXPECT_EQ(transform->mLocal.scale.y, 150.0f);

    // The bar starts as in a fight scene: its own skeleton on the pair, the divider bone found.
    object->Initialize();
    object->LateInitialize();
    auto* skeleton = object->GetComp<SkeletonAnimComp>();
    ASSERT_NE(skeleton->mSpineData, nullptr);
    EXPECT_EQ(skeleton->mSpineData->mName, "LifeBar.spinedata");
    EXPECT_NE(skeleton->mSkeleton, nullptr);
    EXPECT_EQ(bar->mSkeletonAnim, skeleton);
    EXPECT_EQ(bar->mSkeletonRenderer, object->GetComp<SkeletonRenderable>());
    EXPECT_NE(bar->mBarBone, nullptr);
}

TEST_F(LifeBarDefaultsTest, AnObjectWithATransformGetsASecondOne)
{
    GameObject* object = nullptr;
    AddBar(object, true);
    EXPECT_EQ(Types(object), (std::vector<std::string>{"TransformComp", "LifeBar", "SkeletonAnimComp",
                                                       "SkeletonRenderable", "TransformComp"}));
}

// The prop's and the effect's set-ups, on a bare object and on one that has a transform: a prop keeps the
// transform it finds, an effect always gets one of its own; the body moves the object's first transform.
TEST_F(LifeBarDefaultsTest, PropsAndEffectsGetTheirSkeletonPairAndABody)
{
    struct Row
    {
        const char* type;
        bool withTransform;
        std::vector<std::string> types;
    };
    const Row rows[] = {
        {"SimpleAnimatedObj",
         false,
         {"SimpleAnimatedObj", "TransformComp", "SkeletonAnimComp", "SkeletonRenderable", "RigidBody"}},
        {"SimpleAnimatedObj",
         true,
         {"TransformComp", "SimpleAnimatedObj", "SkeletonAnimComp", "SkeletonRenderable", "RigidBody"}},
        {"VFX", false, {"VFX", "TransformComp", "SkeletonAnimComp", "SkeletonRenderable", "RigidBody"}},
        {"VFX", true, {"TransformComp", "VFX", "TransformComp", "SkeletonAnimComp", "SkeletonRenderable", "RigidBody"}},
    };
    for (const Row& row : rows)
    {
        GameObject* object = GetInstance<Factory>()->Create<GameObject>();
        mSpace->AddChild(object);
        if (row.withTransform)
            object->AddComp<TransformComp>();
        IComp* comp = row.type == std::string("VFX") ? static_cast<IComp*>(object->AddComp<VFX>())
                                                     : static_cast<IComp*>(object->AddComp<SimpleAnimatedObj>());
        mEditor.mComponentDefaults.at(row.type)(comp);
        EXPECT_EQ(Types(object), row.types) << row.type << (row.withTransform ? " beside a transform" : "");
        const RigidBody* body = object->GetComp<RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->mTransform, object->GetComp<TransformComp>()) << row.type;
    }
}

} // namespace
