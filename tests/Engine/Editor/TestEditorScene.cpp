// The editor's work on the scene without a display: component defaults, picking through the editor camera,
// re-parenting with its refusals, creating, deleting and duplicating, the toolbar's play, pause and stop.
#include "EditorFixture.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Editor/KROComponentDefaults.h"
#include "Engine/Editor/KROEditorActions.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Resources/KROResource.h"
#include "Game/Fighters/KROFighter.h"

#include <cmath>

using namespace KRO;
using KROTest::EditorFixture;

namespace
{

// Names come back in attachment order, so comparing the whole list checks which components a
// set-up added, in what order, and that it added no others.
std::vector<std::string> ComponentTypes(const GameObject* object)
{
    std::vector<std::string> types;
    for (const IComp* comp : object->mComponents)
        types.push_back(comp->GetType()->mName);
    return types;
}

// Tests here write mLocal directly, and such a change reaches mWorld at the next pass. WorldPass
// therefore has to run between an edit and a pick, a mouse conversion or a world comparison.
class EditorSceneTest : public EditorFixture
{
  protected:
    // Brings every world transform up to date, as the frame's space pass does.
    void WorldPass() { mSpace->UpdateWorldTransforms(); }
};

// mX and mY are world coordinates handed straight to PickAt; the mouse conversion has its own
// test.
struct PickCase
{
    const char* mName;
    float mX, mY;
    const char* mExpected; // null: nothing hit
};

class PickTable : public EditorSceneTest, public ::testing::WithParamInterface<PickCase>
{
};

} // namespace

// ---- Defaults --------------------------------------------------------------------------------------------------

TEST_F(EditorSceneTest, TypesWithoutASetUpOrWithAnEmptyOneChangeNothing)
{
    // count is used for the lookup because operator[] would insert an empty entry for a missing
    // name and so hide its absence.
    for (const char* name : {"CameraController", "AudioComp", "TextRenderable", "GameIntroManager"})
        ASSERT_EQ(mEditor->mComponentDefaults.count(name), 1u) << name;
    for (const char* name : {"AudioComp", "TextRenderable"})
    {
        // The component is attached by hand, list entry and owner link both, so whatever else
        // appears on the object afterwards must come from the set-up function.
        GameObject object;
        IComp* comp = dynamic_cast<IComp*>(GetInstance<Factory>()->Create(name));
        ASSERT_NE(comp, nullptr) << name;
        object.mComponents.push_back(comp);
        comp->mOwner = &object;
        mEditor->mComponentDefaults[name](comp);
        EXPECT_EQ(ComponentTypes(&object), (std::vector<std::string>{name})) << name;
        EXPECT_EQ(object.mName, "") << name;
    }
    // These names have no entry at all, unlike the ones above, which have an entry that may do
    // nothing.
    for (const char* name : {"Bullet", "LogicComp", "IComp"})
        EXPECT_EQ(mEditor->mComponentDefaults.count(name), 0u) << name;
}

TEST_F(EditorSceneTest, ASpriteOnABareObjectGetsADefaultTransformAndThePlaceholder)
{
    GameObject object;
    Renderable* sprite = object.AddComp<Renderable>();
    mEditor->mComponentDefaults["Renderable"](sprite);
    // The transform is listed second because the set-up added it to an object that held just the
    // sprite. The sprite's own mTransform must point at that new component too.
    EXPECT_EQ(ComponentTypes(&object), (std::vector<std::string>{"Renderable", "TransformComp"}));
    const TransformComp* transform = object.GetComp<TransformComp>();
    EXPECT_EQ(sprite->mTransform, transform);
    EXPECT_EQ(transform->mLocal.position.x, 0.0f);
    EXPECT_EQ(transform->mLocal.position.z, 0.0f);
    EXPECT_EQ(transform->mLocal.scale.x, 150.0f);
    EXPECT_EQ(transform->mLocal.scale.y, 150.0f);
    ASSERT_NE(sprite->mTexture, nullptr);
    EXPECT_EQ(sprite->mTexture->mName, "KRO.png");
    EXPECT_EQ(sprite->mName, "KRO.png");
    ASSERT_NE(sprite->mModel, nullptr);
    EXPECT_EQ(sprite->mModel->mName, "Quad.model");
    ASSERT_NE(sprite->mShaderProgram, nullptr);
    EXPECT_EQ(sprite->mShaderProgram->mName, "TextureMap.shader");

    // An object with a transform gets no second one.
    GameObject placed;
    // A position other than the default shows that the set-up leaves an existing transform alone:
    // x must still be 3 afterwards, not 0.
    TransformComp* own = placed.AddComp<TransformComp>();
    own->mLocal.position = KRVec3(3, 4, 5);
    SetupRenderableDefaults(placed.AddComp<Renderable>());
    EXPECT_EQ(ComponentTypes(&placed), (std::vector<std::string>{"TransformComp", "Renderable"}));
    EXPECT_EQ(own->mLocal.position.x, 3.0f);
}

TEST_F(EditorSceneTest, AColliderWithoutABodyGetsOneLinkedBothWaysAndStarted)
{
    GameObject object;
    Collider* collider = object.AddComp<Collider>();
    SetupColliderDefaults(collider);
    // From a lone collider the set-up adds two components, the transform ahead of the body, and
    // the checks below follow the links between all three.
    EXPECT_EQ(ComponentTypes(&object), (std::vector<std::string>{"Collider", "TransformComp", "RigidBody"}));
    RigidBody* body = object.GetComp<RigidBody>();
    EXPECT_EQ(collider->mRigidBody, body);
    EXPECT_EQ(body->mTransform, object.GetComp<TransformComp>());
    EXPECT_EQ(collider->mParentTransform, object.GetComp<TransformComp>());
    // The set-up started this body, so it is shut down by hand while its object, a local variable,
    // still exists.
    body->Shutdown();

    // With a body there already, that one is taken.
    GameObject withBody;
    RigidBody* existing = withBody.AddComp<RigidBody>();
    Collider* second = withBody.AddComp<Collider>();
    SetupColliderDefaults(second);
    EXPECT_EQ(second->mRigidBody, existing);
    // The body was there first, so just the transform is new and comes last. The existing body
    // must still be linked to it, although it was attached before any transform existed.
    EXPECT_EQ(ComponentTypes(&withBody), (std::vector<std::string>{"RigidBody", "Collider", "TransformComp"}));
    EXPECT_EQ(existing->mTransform, withBody.GetComp<TransformComp>());
}

TEST_F(EditorSceneTest, AFighterGetsItsBodyAndASkeletonPairEvenBesideOneItHas)
{
    GameObject* object = GetInstance<Factory>()->Create<GameObject>();
    mSpace->AddChild(object);
    // Attaches without running any defaults. A dynamic_cast of null gives null, so an unknown type
    // name and a type that is not a component both return null, and nothing is attached.
    auto attach = [object](const char* type)
    {
        auto* comp = dynamic_cast<IComp*>(GetInstance<Factory>()->Create(type));
        if (comp)
        {
            object->mComponents.push_back(comp);
            comp->mOwner = object;
        }
        return comp;
    };
    IComp* made = attach("Cat");
    ASSERT_NE(made, nullptr);
    // Goes through the table entry for the concrete type, while the second fighter below calls
    // SetupFighterDefaults directly.
    mEditor->mComponentDefaults["Cat"](made);
    auto* fighter = dynamic_cast<Fighter*>(made);
    ASSERT_NE(fighter, nullptr);
    // One attached component becomes seven. The pointers checked next must refer to these same
    // components and not to further copies.
    EXPECT_EQ(ComponentTypes(object), (std::vector<std::string>{"Cat", "TransformComp", "RigidBody", "SkeletonAnimComp",
                                                                "SkeletonRenderable", "Collider", "InputComp"}));
    EXPECT_EQ(fighter->mTransform, object->GetComp<TransformComp>());
    EXPECT_EQ(fighter->mRigidBody, object->GetComp<RigidBody>());
    EXPECT_EQ(fighter->mSkeleton, object->GetComp<SkeletonAnimComp>());
    EXPECT_EQ(fighter->mSkeletonRenderable, object->GetComp<SkeletonRenderable>());
    EXPECT_EQ(object->GetComp<TransformComp>()->mLocal.scale.x, 150.0f);

    // A second fighter component on the same object: the body is shared, a second skeleton pair is added.
    auto* second = dynamic_cast<Fighter*>(attach("Fighter"));
    ASSERT_NE(second, nullptr);
    SetupFighterDefaults(second);
    // Sharing the body while adding a new skeleton pair means the set-up reuses some components
    // and always creates others. The counts below pin this down: two of each skeleton type, one
    // each of collider, transform and input.
    EXPECT_EQ(second->mRigidBody, fighter->mRigidBody);
    EXPECT_NE(second->mSkeleton, fighter->mSkeleton);
    const auto count = [object](const char* type)
    {
        return std::count_if(object->mComponents.begin(), object->mComponents.end(),
                             [type](IComp* c) { return c->GetType()->mName == type; });
    };
    EXPECT_EQ(count("SkeletonAnimComp"), 2);
    EXPECT_EQ(count("SkeletonRenderable"), 2);
    EXPECT_EQ(count("Collider"), 1);
    EXPECT_EQ(count("TransformComp"), 1);
    EXPECT_EQ(count("InputComp"), 1);
}

// ---- Picking ---------------------------------------------------------------------------------------------------

TEST_P(PickTable, TheGreatestDepthUnderThePointWins)
{
    // Two overlapping boxes, a locked one on top, one too deep, a small child of a moved parent.
    AddObject("Low", 0, 0, 1, 100, 100);
    // Scale is the full size, so High covers x from -20 to 80 and Low covers x from -50 to 50. At
    // (10, 0) both are under the point and depth 5 beats depth 1.
    AddObject("High", 30, 0, 5, 100, 100);
    // Covers x from -50 to -10 at depth 9, above both boxes. At (-30, 0) High does not reach, so
    // skipping the locked box leaves Low as the answer.
    AddObject("LockedTop", -30, 0, 9, 40, 40)->mbLocked = true;
    // Depth -100 is the limit and does not count, while -99 does. The two boxes are 200 apart in y
    // and 100 high, so they do not overlap and each case tests one depth.
    AddObject("TooDeep", 300, 0, -100, 100, 100);
    AddObject("Deep", 300, 200, -99, 100, 100);
    // The parent has scale 1, so the child keeps its size of 20 and sits at world x -400 + 10 =
    // -390. Reading its local position instead would miss it at (-390, 5).
    GameObject* parent = AddObject("Parent", -400, 0, 0, 1, 1);
    AddObject("Child", 10, 0, 2, 20, 20, parent);
    // An object without a transform has no place in the world; both the world pass and the pick
    // have to step over it.
    GameObject* bare = GetInstance<Factory>()->Create<GameObject>();
    bare->mName = "NoTransform";
    mSpace->AddChild(bare);
    WorldPass();
    mSpace->UpdateWorldTransforms();

    const PickCase& c = GetParam();
    GameObject* hit = Editor::PickAt(mSpace, KRVec2(c.mX, c.mY));
    if (!c.mExpected)
        EXPECT_EQ(hit, nullptr);
    else
    {
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->mName, c.mExpected);
    }
}

// EdgeCounts is the exact corner of High: 30 + 50 = 80 and 0 + 50 = 50, so a box includes its
// border.
INSTANTIATE_TEST_SUITE_P(
    Table, PickTable,
    ::testing::Values(PickCase{"Overlap", 10, 0, "High"}, PickCase{"OnlyLow", -45, 0, "Low"},
                      PickCase{"EdgeCounts", 80, 50, "High"}, PickCase{"LockedIsSkipped", -30, 0, "Low"},
                      PickCase{"AtMinus100Never", 300, 0, nullptr}, PickCase{"JustAbove", 300, 200, "Deep"},
                      PickCase{"ChildInWorld", -390, 5, "Child"}, PickCase{"Nothing", 900, 900, nullptr}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.mName); });

TEST_F(EditorSceneTest, TheEditorCameraIsNeverPickedAndEqualDepthsKeepTheFirst)
{
    ASSERT_NE(mEditor->mEditorCamera, nullptr);
    WorldPass();
    // The editor camera's transform covers (0, 0) with scale 1 at z 20.
    EXPECT_EQ(Editor::PickAt(mSpace, KRVec2(0, 0)), nullptr);
    GameObject* first = AddObject("First", 0, 0, 3, 50, 50);
    AddObject("Second", 0, 0, 3, 50, 50);
    WorldPass();
    // Depth 20 of the editor camera would beat depth 3 if it were a candidate. Between the two
    // equal boxes the earlier child wins, so a later one must be strictly higher to replace it.
    EXPECT_EQ(Editor::PickAt(mSpace, KRVec2(0, 0)), first);
}

TEST_F(EditorSceneTest, TheMouseGoesToTheWorldThroughTheEditorCamera)
{
    TransformComp* camera = mEditor->mEditorCamera->GetComp<TransformComp>();
    WorldPass();
    // The camera's viewport fills the window: the mouse (from the window centre) is the world point.
    KRVec2 p = Editor::MouseToWorld(KRVec2(100, -50), kWindowWidth, kWindowHeight, mEditor->mEditorCamera);
    EXPECT_FLOAT_EQ(p.x, 100.0f);
    EXPECT_FLOAT_EQ(p.y, -50.0f);
    // Moved and zoomed out two times.
    camera->mLocal.position = KRVec3(500, 200, 20);
    camera->mLocal.scale = KRVec2(2, 2);
    WorldPass();
    p = Editor::MouseToWorld(KRVec2(100, -50), kWindowWidth, kWindowHeight, mEditor->mEditorCamera);
    // The mouse offset is scaled by the camera and then moved by its position: 500 + 100 * 2 =
    // 700, and 200 - 50 * 2 = 100 for y.
    EXPECT_FLOAT_EQ(p.x, 700.0f);
    EXPECT_FLOAT_EQ(p.y, 100.0f);
    // A viewport of half the window at its left: the mouse is stretched over the whole view.
    Camera* view = mEditor->mEditorCamera->GetComp<Camera>();
    view->Viewport = KRVec4(0, 0, kWindowWidth / 2.0f, kWindowHeight);
    camera->mLocal.position = KRVec3(0, 0, 20);
    camera->mLocal.scale = KRVec2(1, 1);
    WorldPass();
    // The centre of the left half lies a quarter of the window width left of the window centre,
    // which is -320 for a width of 1280. That is the middle of the view, so it maps to the
    // camera's own x, 0.
    p = Editor::MouseToWorld(KRVec2(-320, 0), kWindowWidth, kWindowHeight, mEditor->mEditorCamera);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
}

// ---- Re-parenting ----------------------------------------------------------------------------------------------

TEST_F(EditorSceneTest, ADropKeepsTheObjectWhereItIsInTheWorld)
{
    // The offset, rotation and uneven scale of the parent make a drop that merely copied the old
    // local values land somewhere else.
    GameObject* parent = AddObject("Parent", 100, 50, 2, 2, 4);
    parent->GetComp<TransformComp>()->mLocal.rotation = 0.5f;
    GameObject* dragged = AddObject("Dragged", -30, 70, 5, 30, 20);
    dragged->GetComp<TransformComp>()->mLocal.rotation = 0.25f;
    WorldPass();
    // A copy, not a reference: the drop and the next world pass change the transform it is
    // compared with.
    const Transform before = dragged->GetComp<TransformComp>()->mWorld;

    ASSERT_TRUE(mEditor->DropOnto(dragged, parent));
    EXPECT_EQ(dragged->mParent, parent);
    EXPECT_EQ(parent->mChildren, (std::vector<GameObject*>{dragged}));
    // The old parent must let go of the object, otherwise it would be in two child lists at once.
    EXPECT_EQ(std::count(mSpace->mChildren.begin(), mSpace->mChildren.end(), dragged), 0);
    TransformComp* transform = dragged->GetComp<TransformComp>();
    EXPECT_EQ(transform->mParentTransform, parent->GetComp<TransformComp>());
    // Since the parent is rotated, keeping the local rotation means the world rotation is not
    // preserved. That is why the comparison below covers position and scale but leaves rotation
    // out.
    EXPECT_EQ(transform->mLocal.rotation, 0.25f); // the local rotation is kept as it was
    WorldPass();
    EXPECT_NEAR(transform->mWorld.position.x, before.position.x, 1e-3f);
    EXPECT_NEAR(transform->mWorld.position.y, before.position.y, 1e-3f);
    EXPECT_NEAR(transform->mWorld.position.z, before.position.z, 1e-4f);
    EXPECT_NEAR(transform->mWorld.scale.x, before.scale.x, 1e-4f);
    EXPECT_NEAR(transform->mWorld.scale.y, before.scale.y, 1e-4f);
}

TEST_F(EditorSceneTest, ADropOntoItselfOrItsOwnDescendantIsRefused)
{
    GameObject* top = AddObject("Top", 0, 0, 0);
    GameObject* middle = AddObject("Middle", 0, 0, 0, 1, 1, top);
    GameObject* bottom = AddObject("Bottom", 0, 0, 0, 1, 1, middle);
    struct Case
    {
        GameObject* mDragged;
        GameObject* mTarget;
    };
    // The first four pairs would close a loop in the tree, at distances of zero, one and two
    // levels, and a walk down such a tree would not end. The others are a null on either side and
    // a space as the dragged object.
    for (const Case& c : {Case{top, top}, Case{top, middle}, Case{top, bottom}, Case{middle, bottom},
                          Case{nullptr, top}, Case{top, nullptr}, Case{mSpace, top}})
    {
        // CanDrop and DropOnto are asked the same question so that the two cannot drift apart; the
        // parents checked after the loop show that a refused drop changed nothing.
        EXPECT_FALSE(Editor::CanDrop(c.mDragged, c.mTarget));
        EXPECT_FALSE(mEditor->DropOnto(c.mDragged, c.mTarget));
    }
    EXPECT_EQ(top->mParent, mSpace);
    EXPECT_EQ(middle->mParent, top);
    EXPECT_EQ(bottom->mParent, middle);
    // The other way round is a plain move, and the world pass still ends.
    EXPECT_TRUE(mEditor->DropOnto(bottom, top));
    EXPECT_EQ(bottom->mParent, top);
    WorldPass();
    // Top, Middle and Bottom plus the editor camera. A lost object or one listed twice would
    // change the number.
    EXPECT_EQ(mSpace->GetDescendants().size(), 4u); // with the editor camera
}

// ---- Creating, deleting, duplicating ----------------------------------------------------------------------------

TEST_F(EditorSceneTest, TheObjectTemplatesAreSelectedAndUndoable)
{
    TransformComp* camera = mEditor->mEditorCamera->GetComp<TransformComp>();
    // A new object appears where the editor camera looks: it takes x 40 and y -60 from the camera
    // but gets depth 0 instead of the camera's 20.
    camera->mLocal.position = KRVec3(40, -60, 20);
    GameObject* simple = mEditor->CreateSimpleObject();
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->mName, "Game Object");
    EXPECT_EQ(mEditor->mSelected, simple);
    EXPECT_EQ(ComponentTypes(simple), (std::vector<std::string>{"Renderable", "TransformComp"}));
    EXPECT_EQ(simple->GetComp<TransformComp>()->mLocal.position.x, 40.0f);
    EXPECT_EQ(simple->GetComp<TransformComp>()->mLocal.position.y, -60.0f);
    EXPECT_EQ(simple->GetComp<TransformComp>()->mLocal.position.z, 0.0f);

    GameObject* cameraObject = mEditor->CreateCameraObject();
    ASSERT_NE(cameraObject, nullptr);
    EXPECT_EQ(cameraObject->mName, "Camera");
    EXPECT_EQ(ComponentTypes(cameraObject), (std::vector<std::string>{"Camera", "CameraController", "TransformComp"}));
    EXPECT_EQ(cameraObject->GetComp<Camera>()->mTransform, cameraObject->GetComp<TransformComp>());

    GameObject* empty = mEditor->CreateEmptyObject();
    EXPECT_TRUE(empty->mComponents.empty());
    // One step per template, although the first two also attach components: the whole creation is
    // undone at once.
    ASSERT_EQ(mEditor->mUndoActions.size(), 3u);
    for (EditorAction* action : mEditor->mUndoActions)
        EXPECT_NE(dynamic_cast<CreateObjectAction*>(action), nullptr);

    // With no current space there is nowhere to put an object, so all three templates return null
    // instead of creating one.
    GetInstance<Scene>()->mCurrentSpace = nullptr;
    EXPECT_EQ(mEditor->CreateSimpleObject(), nullptr);
    EXPECT_EQ(mEditor->CreateCameraObject(), nullptr);
    EXPECT_EQ(mEditor->CreateEmptyObject(), nullptr);
}

TEST_F(EditorSceneTest, NewSpacesCountOnFromTheSpacesAtSceneStart)
{
    // The count before the increment goes into the name: with one space at the start, the next are
    // "Space 1" and "Space 2".
    ASSERT_EQ(mEditor->mSpaceCount, 1);
    Space* empty = mEditor->CreateSpace(false);
    Space* simple = mEditor->CreateSpace(true);
    EXPECT_EQ(empty->mName, "Space 1");
    EXPECT_EQ(simple->mName, "Space 2");
    EXPECT_EQ(GetInstance<Scene>()->mCurrentSpace, simple);
    // Passing true fills the new space with a simple object and a camera, in that order, and that
    // camera becomes the scene's.
    ASSERT_EQ(simple->mChildren.size(), 2u);
    EXPECT_EQ(simple->mChildren[0]->mName, "Game Object");
    EXPECT_EQ(simple->mChildren[1]->mName, "Camera");
    EXPECT_EQ(GetInstance<Scene>()->mCamera, simple->mChildren[1]);
}

TEST_F(EditorSceneTest, DuplicatingCopiesTheSelectionIntoTheSameParent)
{
    GameObject* parent = AddObject("Parent", 0, 0, 0);
    GameObject* original = AddObject("Original", 5, 6, 7, 8, 9, parent);
    // A child below the original shows that the copy takes the whole subtree and not just the
    // selected object.
    AddObject("Grandchild", 1, 1, 1, 1, 1, original);
    mEditor->mSelected = original;
    GameObject* copy = mEditor->DuplicateSelected();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->mParent, parent);
    EXPECT_EQ(mEditor->mSelected, copy);
    EXPECT_EQ(copy->mName, "Original");
    EXPECT_EQ(copy->GetComp<TransformComp>()->mLocal.position.y, 6.0f);
    ASSERT_EQ(copy->mChildren.size(), 1u);
    EXPECT_EQ(copy->mChildren[0]->mName, "Grandchild");
    EXPECT_TRUE(mEditor->mUndoActions.empty()); // not undoable
}

// ---- Toolbar ---------------------------------------------------------------------------------------------------

TEST_F(EditorSceneTest, PlayFromStoppedTakesTheSnapshotAndStopRestoresIt)
{
    MainEngine* engine = GetInstance<MainEngine>();
    Scene* scene = GetInstance<Scene>();
    GameObject* prop = AddObject("Prop", 10, 0, 0);
    EXPECT_FALSE(mEditor->mbStopped); // the frame loop started this scene

    // Pause and play only pause and resume.
    mEditor->TogglePlay();
    EXPECT_TRUE(engine->mbPaused);
    mEditor->TogglePlay();
    EXPECT_FALSE(engine->mbPaused);

    // Stop: paused, stopped, rebuilt from the snapshot of the scene start (without "Prop").
    mEditor->mSelected = prop;
    // The rebuild replaces the scene's objects, so from here they are looked up by name, and the
    // selection has to be null because it pointed into the old scene.
    mEditor->Stop();
    EXPECT_TRUE(engine->mbPaused);
    EXPECT_TRUE(mEditor->mbStopped);
    EXPECT_EQ(mEditor->mSelected, nullptr);
    EXPECT_TRUE(mEditor->mbRestarted);
    ASSERT_NE(scene->mCurrentSpace, nullptr);
    EXPECT_EQ(FindObject("Prop", scene->mCurrentSpace), nullptr);
    ASSERT_NE(mEditor->mEditorCamera, nullptr);

    // An edit while stopped, then play: the snapshot now holds the edit, so a later stop keeps it.
    mSpace = scene->mCurrentSpace;
    // AddObject attaches to mSpace by default, so mSpace had to be pointed at the rebuilt space
    // first.
    AddObject("Edited", 0, 0, 0);
    // The same button does more when stopped: besides resuming, it writes the current scene into
    // mSceneJson, which the next stop rebuilds from. A resume after a mere pause must not be
    // confused with this.
    mEditor->TogglePlay();
    EXPECT_FALSE(engine->mbPaused);
    EXPECT_FALSE(mEditor->mbStopped);
    EXPECT_NE(scene->mSceneJson->dump().find("Edited"), std::string::npos);
    mEditor->Stop();
    // "Prop" vanished at the first stop because it was added after the snapshot; "Edited" survives
    // the second because play took a new snapshot after it was added.
    EXPECT_NE(FindObject("Edited", scene->mCurrentSpace), nullptr);
}
