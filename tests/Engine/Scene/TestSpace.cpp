// Spaces: deferred destruction, the world-transform pass and the late start.
#include "Engine/Scene/DataTreeFixture.h"

#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace KRO;
using namespace KROTest;

namespace
{

// Drives a single space by hand, without a scene, and reads the outcome from the journal its
// objects write and from a count of deleted journal components. Destruction is in two steps:
// DestroyObject marks and queues, and the space's Update deletes. The tests stress that queue with
// duplicates, nested objects, objects in other spaces and objects queued during the pass. The rest
// covers world transforms, the late start, Shutdown and the search by tag.
class SpaceTest : public DataTreeTest
{
  protected:
    // sDeleted is static and keeps its value from test to test, so it is set back to zero here.
    void SetUp() override
    {
        DataTreeTest::SetUp();
        mSpace = GetInstance<Factory>()->Create<Space>();
        mSpace->mName = "Main";
        JournalComp::sDeleted = 0;
    }
    // Shutdown deletes the children; the space itself was made by SetUp and is deleted here. A
    // test may have called Shutdown already, so a second call on an empty space has to work.
    void TearDown() override
    {
        mSpace->Shutdown();
        delete mSpace;
        DataTreeTest::TearDown();
    }

    // The journal label is the object's name, which is why log entries read like "Crate.Shutdown".
    // The parent owns the object from AddChild on; tests don't delete the result themselves unless
    // that is what they try out.
    GameObject* Add(GameObject* parent, const std::string& name, bool journal = true)
    {
        GameObject* object = GetInstance<Factory>()->Create<GameObject>();
        object->mName = name;
        if (journal)
            object->AddComp<JournalComp>()->mLabel = name;
        parent->AddChild(object);
        return object;
    }

    Space* mSpace = nullptr;
};

TEST_F(SpaceTest, ADestroyedObjectLivesAndIsFoundUntilTheSpaceUpdate)
{
    GameObject* crate = Add(mSpace, "Crate");
    mSpace->DestroyObject(crate);
    // Until the update, the flag and the queue entry are the only signs: the object is still a
    // child and can still be found.
    EXPECT_TRUE(crate->mbPendingDestroy);
    EXPECT_EQ(FindObject("Crate", mSpace), crate);
    EXPECT_EQ(JournalComp::sDeleted, 0);
    mSpace->Update();
    EXPECT_EQ(FindObject("Crate", mSpace), nullptr);
    EXPECT_TRUE(mSpace->mChildren.empty());
    EXPECT_TRUE(mSpace->mPendingDestroy.empty());
    // The order matters: the component hears OnDestroy and Shutdown while its object is still
    // whole, and the delete comes last.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Crate.OnDestroy", "Crate.Shutdown", "Crate.delete"}));
}

TEST_F(SpaceTest, DestroyingTwiceQueuesAndDeletesOnce)
{
    GameObject* crate = Add(mSpace, "Crate");
    mSpace->DestroyObject(crate);
    mSpace->DestroyObject(crate);
    EXPECT_EQ(mSpace->mPendingDestroy.size(), 1u);
    mSpace->Update();
    // The second update would delete again if an entry had stayed behind.
    mSpace->Update();
    EXPECT_EQ(JournalComp::sDeleted, 1);
}

TEST_F(SpaceTest, AQueuedObjectBelowAnotherQueuedObjectGoesWithItOnce)
{
    GameObject* parent = Add(mSpace, "Parent");
    GameObject* child = Add(parent, "Child");
    GameObject* grandchild = Add(child, "Grandchild");
    GameObject* sibling = Add(mSpace, "Sibling");
    // Deepest first, so a naive pass would delete the grandchild and then meet it again below its parent.
    mSpace->DestroyObject(grandchild);
    mSpace->DestroyObject(parent);
    mSpace->DestroyObject(child);
    mSpace->Update();
    // Three entries were queued for three objects of one branch. Deleting Parent takes the other
    // two along, so their own entries must not lead to a second delete.
    EXPECT_EQ(JournalComp::sDeleted, 3);
    EXPECT_EQ(CountLog("Grandchild.delete"), 1);
    ASSERT_EQ(mSpace->mChildren.size(), 1u);
    EXPECT_EQ(mSpace->mChildren[0], sibling);
}

TEST_F(SpaceTest, AnObjectQueuedWhileTheQueueIsWorkedOffGoesInTheSamePass)
{
    GameObject* bomb = Add(mSpace, "Bomb");
    GameObject* neighbour = Add(mSpace, "Neighbour");
    GameObject* inside = Add(bomb, "Inside");
    // This hook runs inside mSpace->Update(), so the queue grows while it is being worked off.
    // Neighbour is new to it and must go in this same pass, not at the next update.
    bomb->GetComp<JournalComp>()->mOnDestroy = [&](JournalComp&)
    {
        mSpace->DestroyObject(neighbour);
        // Already going with the bomb: must not be deleted a second time later.
        mSpace->DestroyObject(inside);
    };
    mSpace->DestroyObject(bomb);
    mSpace->Update();
    EXPECT_TRUE(mSpace->mChildren.empty());
    EXPECT_EQ(CountLog("Neighbour.delete"), 1);
    EXPECT_EQ(CountLog("Inside.delete"), 1);
    // Bomb, Inside and Neighbour, one each.
    EXPECT_EQ(JournalComp::sDeleted, 3);
}

TEST_F(SpaceTest, AnObjectQueuedOutsideTheTreeIsStillDeletedWhereverItLives)
{
    // Queued before it was attached anywhere, then attached to another space; and one moved away while queued.
    Space* other = GetInstance<Factory>()->Create<Space>();
    GameObject* early = GetInstance<Factory>()->Create<GameObject>();
    early->mName = "Early";
    early->AddComp<JournalComp>()->mLabel = "Early";
    // At this moment the object has no parent, so the queue can't depend on finding it below the
    // space.
    mSpace->DestroyObject(early);
    other->AddChild(early);
    GameObject* mover = Add(mSpace, "Mover");
    mSpace->DestroyObject(mover);
    other->AddChild(mover);
    GameObject* loose = GetInstance<Factory>()->Create<GameObject>();
    loose->AddComp<JournalComp>()->mLabel = "Loose";
    // Never attached to anything: the queue entry is the only way left to reach and delete it.
    mSpace->DestroyObject(loose);

    mSpace->Update();
    EXPECT_EQ(CountLog("Early.delete"), 1);
    EXPECT_EQ(CountLog("Mover.delete"), 1);
    EXPECT_EQ(CountLog("Loose.delete"), 1);
    // Both objects were deleted by mSpace's queue, yet they had to be taken off the child list of
    // the space they lived in, or other->Shutdown() would meet deleted objects.
    EXPECT_TRUE(other->mChildren.empty());
    EXPECT_TRUE(mSpace->mPendingDestroy.empty());
    other->Shutdown();
    delete other;
}

TEST_F(SpaceTest, AnObjectThatLeavesTheQueueWithoutBeingDeletedCanBeDestroyedAgain)
{
    Space* other = GetInstance<Factory>()->Create<Space>();
    GameObject* traveller = Add(mSpace, "Traveller");
    // The entry goes into the queue of the space that was asked, although the object is a child of
    // mSpace.
    other->DestroyObject(traveller);
    // The queueing space goes first: the object lives on, no longer queued.
    other->Shutdown();
    delete other;
    // A flag left set would mark the object as queued when no queue holds it any more.
    EXPECT_FALSE(traveller->mbPendingDestroy);
    EXPECT_EQ(JournalComp::sDeleted, 0);
    mSpace->DestroyObject(traveller);
    EXPECT_TRUE(traveller->mbPendingDestroy);
    mSpace->Update();
    EXPECT_EQ(CountLog("Traveller.delete"), 1);
}

TEST_F(SpaceTest, AQueuedObjectDeletedBeforeTheUpdateLeavesTheQueue)
{
    GameObject* parent = Add(mSpace, "Parent");
    GameObject* child = Add(parent, "Child");
    mSpace->DestroyObject(child);
    // Deletes Child as well, while it is still queued. The entry has to go with it, or the update
    // would follow a pointer to a deleted object.
    delete parent;
    EXPECT_TRUE(mSpace->mPendingDestroy.empty());
    mSpace->Update();
    EXPECT_EQ(CountLog("Child.delete"), 1);
}

TEST_F(SpaceTest, WorldTransformsFollowParentsAndPassThroughObjectsWithoutOne)
{
    GameObject* parent = Add(mSpace, "Parent", false);
    auto* parentTransform = parent->AddComp<TransformComp>();
    parentTransform->mLocal.position = KRVec3(100.0f, 0.0f, 0.0f);
    parentTransform->mLocal.scale = KRVec2(2.0f, 2.0f);
    GameObject* child = Add(parent, "Child", false);
    auto* childTransform = child->AddComp<TransformComp>();
    childTransform->mLocal.position = KRVec3(10.0f, 0.0f, 0.0f);

    GameObject* plain = Add(mSpace, "Plain", false);
    GameObject* below = Add(plain, "Below", false);
    auto* belowTransform = below->AddComp<TransformComp>();
    belowTransform->mLocal.position = KRVec3(5.0f, 6.0f, 7.0f);

    mSpace->Initialize();
    parentTransform->mLocal.position = KRVec3(200.0f, 0.0f, 0.0f); // moved after the start
    mSpace->Update();
    EXPECT_FLOAT_EQ(parentTransform->mWorld.position.x, 200.0f);
    // Parent x 200 plus the child's 10 times the parent's scale 2 gives 220; with the position
    // from before the move it would be 120.
    EXPECT_FLOAT_EQ(childTransform->mWorld.position.x, 220.0f);
    EXPECT_FLOAT_EQ(childTransform->mWorld.scale.x, 2.0f);
    // Plain has no transform, so Below's world position is simply its local one.
    EXPECT_FLOAT_EQ(belowTransform->mWorld.position.y, 6.0f);
    EXPECT_FLOAT_EQ(belowTransform->mWorld.position.z, 7.0f);
}

TEST_F(SpaceTest, LateStartReachesObjectsAttachedDuringItAndVisitsEachObjectOnce)
{
    GameObject* first = Add(mSpace, "First");
    Add(mSpace, "Second");
    mSpace->AddComp<JournalComp>()->mLabel = "SpaceOwn";
    // Adds children to the space while the pass is walking them, so the pass has to cope with a
    // list that grows.
    first->GetComp<JournalComp>()->mOnLate = [&](JournalComp&)
    {
        // An instancer that starts what it places completely (archetype placement does)...
        GameObject* started = Add(mSpace, "Started");
        started->Initialize();
        started->LateInitialize();
        // ...and one that leaves the late start to the pass.
        Add(mSpace, "Attached")->Initialize();
    };
    mSpace->LateInitialize();
    EXPECT_EQ(CountLog("First.LateInitialize"), 1);
    EXPECT_EQ(CountLog("Second.LateInitialize"), 1);
    EXPECT_EQ(CountLog("Started.LateInitialize"), 1);
    EXPECT_EQ(CountLog("Attached.LateInitialize"), 1);
    // The pass starts the objects below the space, not the space's own components.
    EXPECT_EQ(CountLog("SpaceOwn.LateInitialize"), 0);
    // After "Second", in the order they were attached.
    const std::vector<std::string> log = Log();
    // Gives the index of an entry, or the log's size when it is missing; the counts above make
    // sure both entries exist.
    auto at = [&](const std::string& entry) { return std::find(log.begin(), log.end(), entry) - log.begin(); };
    EXPECT_LT(at("Second.LateInitialize"), at("Attached.LateInitialize"));
}

TEST_F(SpaceTest, AnObjectAttachedDuringTheLateStartThatAttachesAnotherReachesBoth)
{
    GameObject* first = Add(mSpace, "First");
    first->GetComp<JournalComp>()->mOnLate = [&](JournalComp&)
    {
        GameObject* spawner = Add(mSpace, "Spawner");
        // The inner hook may run after the outer one has returned, so it uses only mSpace, reached
        // through the fixture, and no local of the outer hook.
        spawner->GetComp<JournalComp>()->mOnLate = [&](JournalComp&) { Add(mSpace, "Spawned"); };
    };
    mSpace->LateInitialize();
    EXPECT_EQ(CountLog("Spawner.LateInitialize"), 1);
    EXPECT_EQ(CountLog("Spawned.LateInitialize"), 1);
    // First, Spawner and Spawned.
    EXPECT_EQ(mSpace->mChildren.size(), 3u);
}

TEST_F(SpaceTest, ShutdownEndsAndDeletesTheChildrenButNotTheSpaceComponents)
{
    Add(mSpace, "A");
    Add(mSpace, "B");
    mSpace->AddComp<JournalComp>()->mLabel = "SpaceOwn";
    mSpace->Shutdown();
    EXPECT_TRUE(mSpace->mChildren.empty());
    EXPECT_EQ(JournalComp::sDeleted, 2);
    // The space's component is neither shut down nor deleted: sDeleted counts only A and B, and
    // the component is still listed.
    EXPECT_EQ(CountLog("SpaceOwn.Shutdown"), 0);
    EXPECT_EQ(mSpace->mComponents.size(), 1u);
}

TEST_F(SpaceTest, FindAllByTagTakesChildrenAndGrandchildrenInOrder)
{
    GameObject* a = Add(mSpace, "A");
    a->mTag = "Enemy";
    GameObject* a1 = Add(a, "A1");
    a1->mTag = "Enemy";
    GameObject* a11 = Add(a1, "A11");
    a11->mTag = "Enemy";
    GameObject* b = Add(mSpace, "B");
    b->mTag = "Enemy";
    // A11 has the tag too but lies three levels down, and the search stops at two. A1 comes before
    // B because each child is followed by its own children.
    EXPECT_EQ(mSpace->FindAllByTag("Enemy"), (std::vector<GameObject*>{a, a1, b}));
}

} // namespace
