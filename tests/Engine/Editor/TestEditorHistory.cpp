// Undo and redo: the stacks and their key rules, the five steps, what a step holds and destroys, and the
// history going with every scene clear. Run under ASan too: a step applied to or deleting a freed object fails
// there.
#include "EditorFixture.h"

#include "Engine/Editor/KROEditorActions.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Scene/KROComponent.h"

#include <vector>

using namespace KRO;
using KROTest::EditorFixture;

namespace
{

// A step that only counts what happens to it.
struct CountingAction : EditorAction
{
    CountingAction(std::vector<std::string>& log, std::string name) : mLog(log), mName(std::move(name)) {}
    ~CountingAction() override { mLog.push_back("delete " + mName); }
    void Undo() override { mLog.push_back("undo " + mName); }
    void Redo() override { mLog.push_back("redo " + mName); }
    std::vector<std::string>& mLog;
    std::string mName;
};

// A component that tells when it is destroyed and which lifecycle calls it saw.
struct ProbeComp : IComp
{
    explicit ProbeComp(int* deleted = nullptr) : mDeleted(deleted) {}
    ~ProbeComp() override
    {
        if (mDeleted)
            ++*mDeleted;
        // As real components do (a body unlinks its object's colliders): under ASan a freed owner shows here.
        if (mOwner)
            sOwnerComponents = mOwner->mComponents.size();
    }
    static inline size_t sOwnerComponents = 0;
    void OnDestroy() override { ++mOnDestroy; }
    void Shutdown() override { ++mShutdowns; }
    int* mDeleted;
    int mOnDestroy = 0;
    int mShutdowns = 0;
};

// Gives `object` a probe (components without a type record of their own are not made by the factory).
ProbeComp* AttachProbe(GameObject* object, int* deleted = nullptr)
{
    auto* probe = new ProbeComp(deleted);
    object->mComponents.push_back(probe);
    probe->mOwner = object;
    return probe;
}

class HistoryTest : public EditorFixture
{
  protected:
    void Push(const std::string& name) { mEditor->PushAction(new CountingAction(mLog, name)); }

    std::vector<std::string> Stack(const std::vector<EditorAction*>& actions) const
    {
        std::vector<std::string> names;
        for (EditorAction* action : actions)
            names.push_back(static_cast<CountingAction*>(action)->mName);
        return names;
    }

    std::vector<std::string> mLog;
};

struct KeyCase
{
    const char* mName;
    std::vector<uint8_t> mDown;
    std::vector<uint8_t> mPressed;
    std::vector<std::string> mUndo; // the undo stack afterwards, from [a, b, c] with [d] on the redo stack
    std::vector<std::string> mRedo;
};

class HistoryKeys : public HistoryTest, public ::testing::WithParamInterface<KeyCase>
{
};

} // namespace

TEST_P(HistoryKeys, OneFrameOfKeysMovesTheStacksAsTheRulesSay)
{
    const KeyCase& c = GetParam();
    Push("a");
    Push("b");
    Push("c");
    Push("d");
    mEditor->Undo(); // d on the redo stack
    mLog.clear();

    Input* input = GetInstance<Input>();
    std::memset(input->mKeys, 0, sizeof input->mKeys);
    for (uint8_t key : c.mDown)
        input->mKeys[key] = 1;
    for (uint8_t key : c.mPressed)
        input->mKeys[key] = 2;
    mEditor->UndoRedoKeys();
    EXPECT_EQ(Stack(mEditor->mUndoActions), c.mUndo);
    EXPECT_EQ(Stack(mEditor->mRedoActions), c.mRedo);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HistoryKeys,
    ::testing::Values(KeyCase{"CtrlZ", {kVkControl}, {'Z'}, {"a", "b"}, {"d", "c"}},
                      KeyCase{"ZWithoutCtrl", {}, {'Z'}, {"a", "b", "c"}, {"d"}},
                      KeyCase{"CtrlHeldZHeld", {kVkControl, 'Z'}, {}, {"a", "b", "c"}, {"d"}},
                      // Both the press rule and the held-with-Alt rule apply on the first frame.
                      KeyCase{"CtrlAltZFirstFrame", {kVkControl, kAltKeyIndex}, {'Z'}, {"a"}, {"d", "c", "b"}},
                      KeyCase{"CtrlAltZHeld", {kVkControl, kAltKeyIndex, 'Z'}, {}, {"a", "b"}, {"d", "c"}},
                      KeyCase{"CtrlY", {kVkControl}, {'Y'}, {"a", "b", "c", "d"}, {}},
                      KeyCase{"CtrlAltYHeld", {kVkControl, kAltKeyIndex, 'Y'}, {}, {"a", "b", "c", "d"}, {}},
                      // Undo first, then the redo brings the same step back.
                      KeyCase{"CtrlZAndCtrlY", {kVkControl}, {'Z', 'Y'}, {"a", "b", "c"}, {"d"}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.mName); });

TEST_F(HistoryTest, AnEmptyUndoStackEndsTheWholeKeyStepForTheFrame)
{
    Push("a");
    mEditor->Undo();
    ASSERT_TRUE(mEditor->mUndoActions.empty());
    mLog.clear();
    Keys({kVkControl}, {'Z', 'Y'});
    mEditor->UndoRedoKeys();
    EXPECT_TRUE(mLog.empty()); // the redo of the same frame was skipped
    EXPECT_EQ(Stack(mEditor->mRedoActions), (std::vector<std::string>{"a"}));
    // The next frame's Ctrl+Y alone redoes.
    Keys({kVkControl}, {'Y'});
    mEditor->UndoRedoKeys();
    EXPECT_EQ(mLog, (std::vector<std::string>{"redo a"}));
}

TEST_F(HistoryTest, APushAfterAnUndoFreesTheRedoStepsAndKeepsTheUndoStack)
{
    Push("a");
    Push("b");
    Push("c");
    mEditor->Undo();
    mEditor->Undo();
    mEditor->Redo(); // a redo leaves the undone mark: the next push still drops what is left
    mLog.clear();
    Push("d");
    EXPECT_EQ(mLog, (std::vector<std::string>{"delete c"}));
    EXPECT_EQ(Stack(mEditor->mUndoActions), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_TRUE(mEditor->mRedoActions.empty());
    EXPECT_FALSE(mEditor->mbUndone);
    mLog.clear();
    Push("e"); // no undo since: nothing dropped
    EXPECT_TRUE(mLog.empty());
}

TEST_F(HistoryTest, UndoingACreationDetachesAndDisablesAndRedoPutsItBackUnderTheSameParent)
{
    GameObject* parent = AddObject("Parent", 0, 0, 0);
    GameObject* object = AddObject("Child", 0, 0, 0, 10, 10, parent);
    IComp* extra = AttachProbe(object);
    mEditor->PushAction(new CreateObjectAction(object, parent));

    mEditor->Undo();
    EXPECT_EQ(object->mParent, nullptr);
    EXPECT_TRUE(parent->mChildren.empty());
    for (IComp* comp : object->mComponents)
        EXPECT_FALSE(comp->mEnabled);

    mEditor->Redo();
    EXPECT_EQ(object->mParent, parent);
    EXPECT_EQ(parent->mChildren, (std::vector<GameObject*>{object}));
    EXPECT_TRUE(extra->mEnabled);
    EXPECT_TRUE(object->GetComp<TransformComp>()->mEnabled);
}

TEST_F(HistoryTest, UndoingADeletionReattachesWithoutStartingTheComponentsAgain)
{
    GameObject* object = AddObject("Doomed", 0, 0, 0);
    auto* probe = AttachProbe(object);
    mEditor->mSelected = object;
    mEditor->DeleteSelected();
    EXPECT_EQ(mEditor->mSelected, nullptr);
    EXPECT_EQ(object->mParent, nullptr);
    EXPECT_EQ(probe->mShutdowns, 1);
    ASSERT_EQ(mEditor->mUndoActions.size(), 1u);
    EXPECT_NE(dynamic_cast<DeleteObjectAction*>(mEditor->mUndoActions[0]), nullptr);

    mEditor->Undo();
    EXPECT_EQ(object->mParent, mSpace);
    EXPECT_TRUE(probe->mEnabled);
    EXPECT_EQ(probe->mShutdowns, 1);
    mEditor->Redo();
    EXPECT_EQ(object->mParent, nullptr);
    EXPECT_FALSE(probe->mEnabled);
}

TEST_F(HistoryTest, AnUndoneCreationMovedElsewhereStaysWhereItIs)
{
    GameObject* object = AddObject("Moved", 0, 0, 0);
    GameObject* other = AddObject("Other", 0, 0, 0);
    mEditor->PushAction(new CreateObjectAction(object, mSpace));
    ASSERT_TRUE(mEditor->DropOnto(object, other)); // not undoable
    mEditor->Undo();
    EXPECT_EQ(object->mParent, other);
    EXPECT_FALSE(object->GetComp<TransformComp>()->mEnabled);
    auto* create = static_cast<CreateObjectAction*>(mEditor->mRedoActions.back());
    EXPECT_FALSE(create->HoldsObject()); // still the scene's: never deleted by the step
}

TEST_F(HistoryTest, AddingAndRemovingComponentsUndoAndRedo)
{
    GameObject* object = AddObject("Host", 0, 0, 0);
    mEditor->mSelected = object;
    IComp* sprite = mEditor->AddComponent("Renderable");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(object->mComponents.back(), sprite);

    mEditor->Undo();
    EXPECT_EQ(std::count(object->mComponents.begin(), object->mComponents.end(), sprite), 0);
    EXPECT_FALSE(sprite->mEnabled);
    mEditor->Redo();
    EXPECT_EQ(object->mComponents.back(), sprite);
    EXPECT_EQ(sprite->mOwner, object);
    EXPECT_TRUE(sprite->mEnabled);

    mEditor->RemoveComponent(sprite);
    EXPECT_EQ(std::count(object->mComponents.begin(), object->mComponents.end(), sprite), 0);
    mEditor->Undo();
    EXPECT_EQ(object->mComponents.back(), sprite);
    EXPECT_TRUE(sprite->mEnabled);
}

TEST_F(HistoryTest, APropertyEditUndoneRestoresTheWholeBlock)
{
    GameObject* object = AddObject("Edited", 1, 2, 3, 4, 5);
    TransformComp* transform = object->GetComp<TransformComp>();
    json before;
    transform->ToJson(before);
    transform->mLocal.position = KRVec3(7, 8, 9);
    transform->mLocal.rotation = 1.5f;
    json after;
    transform->ToJson(after);
    mEditor->PushAction(new SerializeEditorAction(transform, before, after));

    mEditor->Undo();
    EXPECT_EQ(transform->mLocal.position.x, 1.0f);
    EXPECT_EQ(transform->mLocal.position.z, 3.0f);
    EXPECT_EQ(transform->mLocal.rotation, 0.0f);
    EXPECT_EQ(transform->mLocal.scale.y, 5.0f);
    mEditor->Redo();
    EXPECT_EQ(transform->mLocal.position.y, 8.0f);
    EXPECT_EQ(transform->mLocal.rotation, 1.5f);
}

TEST_F(HistoryTest, DiscardedStepsDestroyWhatTheyHoldAndNothingElse)
{
    // A component added then undone is held by its step; a push after the undo destroys it, properly
    // shut down, while the object it came from lives on.
    GameObject* object = AddObject("Host", 0, 0, 0);
    int deleted = 0;
    auto* probe = AttachProbe(object, &deleted);
    mEditor->PushAction(new AddCompAction(object, probe));
    mEditor->Undo();
    mEditor->PushAction(new SerializeEditorAction(object->GetComp<TransformComp>(), json()));
    EXPECT_EQ(deleted, 1);

    // An object whose creation was undone goes with the redo stack; a deleted one that was brought back does
    // not.
    GameObject* gone = AddObject("Gone", 0, 0, 0);
    int goneDeleted = 0;
    AttachProbe(gone, &goneDeleted);
    mEditor->PushAction(new CreateObjectAction(gone, mSpace));
    GameObject* kept = AddObject("Kept", 0, 0, 0);
    mEditor->mSelected = kept;
    mEditor->DeleteSelected();
    mEditor->Undo(); // kept back in the scene
    mEditor->Undo(); // gone out of it
    mEditor->PushAction(new SerializeEditorAction(kept->GetComp<TransformComp>(), json()));
    EXPECT_EQ(goneDeleted, 1);
    EXPECT_EQ(kept->mParent, mSpace);
    EXPECT_EQ(mSpace->mChildren.back(), kept);
}

TEST_F(HistoryTest, EverySceneClearEmptiesTheSelectionTheStacksAndThePendingDrag)
{
    // Steps of every kind, some holding detached objects and components, some pointing into the scene.
    GameObject* kept = AddObject("Kept", 0, 0, 0);
    GameObject* deleted = AddObject("Deleted", 0, 0, 0);
    int probesDeleted = 0;
    auto* probe = AttachProbe(kept, &probesDeleted);
    mEditor->RemoveComponent(probe); // held by its step; its object dies with the scene
    RigidBody* body = kept->AddComp<RigidBody>();
    mEditor->RemoveComponent(body); // its destructor looks at its object's components
    mEditor->mSelected = deleted;
    mEditor->DeleteSelected();
    mEditor->mSelected = kept;
    mEditor->AddComponent("Renderable");
    mEditor->Undo(); // the sprite is held by a redo step
    mEditor->PushAction(new CreateObjectAction(AddObject("New", 0, 0, 0), mSpace));
    mEditor->mPendingGizmoAction = new SerializeEditorAction(kept->GetComp<TransformComp>(), json());
    mEditor->mSelected = kept;
    mEditor->mDragged = kept;

    GetInstance<Scene>()->ClearScene();
    EXPECT_EQ(mEditor->mSelected, nullptr);
    EXPECT_EQ(mEditor->mDragged, nullptr);
    EXPECT_EQ(mEditor->mPendingGizmoAction, nullptr);
    EXPECT_TRUE(mEditor->mUndoActions.empty());
    EXPECT_TRUE(mEditor->mRedoActions.empty());
    EXPECT_EQ(probesDeleted, 1);

    // Keys on the next frame find nothing to apply.
    mSpace = MakeScene("Next");
    Keys({kVkControl}, {'Z'});
    mEditor->UndoRedoKeys();
    Keys({kVkControl}, {'Y'});
    mEditor->UndoRedoKeys();
}

TEST_F(HistoryTest, RestartingTheSceneClearsTheHistoryToo)
{
    AddObject("Prop", 0, 0, 0);
    Scene* scene = GetInstance<Scene>();
    *scene->mSceneJson = json();
    scene->ToJson(*scene->mSceneJson);
    mEditor->mSelected = mSpace->mChildren.front();
    mEditor->DeleteSelected();
    ASSERT_EQ(mEditor->mUndoActions.size(), 1u);
    mEditor->RestartScene();
    EXPECT_TRUE(mEditor->mUndoActions.empty());
    EXPECT_EQ(mEditor->mSelected, nullptr);
    ASSERT_NE(scene->mCurrentSpace, nullptr);
    EXPECT_NE(FindObject("Prop", scene->mCurrentSpace), nullptr);
}

TEST_F(HistoryTest, UnloadDeletesEveryHeldObject)
{
    GameObject* object = AddObject("Held", 0, 0, 0);
    int deletedProbes = 0;
    AttachProbe(object, &deletedProbes);
    mEditor->mSelected = object;
    mEditor->DeleteSelected();
    mEditor->Unload();
    EXPECT_EQ(deletedProbes, 1);
    EXPECT_TRUE(mEditor->mUndoActions.empty());
}
