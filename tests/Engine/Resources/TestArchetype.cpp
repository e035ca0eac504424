// Archetypes: the importer, and the one instantiation helper every placing piece of code uses.
#include "Engine/Scene/DataTreeFixture.h"

#include "Engine/Resources/KROArchetype.h"
#include "Engine/Resources/KROArchetypeImporter.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROSpace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace KRO;
using namespace KROTest;

namespace
{

// Builds the document that the tests write to disk: one object with a JournalComp, and one child
// with another. The child's name and label are the parent's with "Child" appended, so
// ObjectBlock("Crate", "c") yields CrateChild with the label cChild, the labels the expected logs
// spell out. `number` reaches only the parent's component; the child has no tag, uid or Number.
json ObjectBlock(const std::string& name, const std::string& label, double number = 1.0)
{
    json block;
    block["name"] = name;
    block["tag"] = "Tagged";
    block["uid"] = 7;
    block["locked"] = false;
    // nlohmann turns a braced list of string-keyed pairs into an object, so this is an array of
    // one component object, not an array of pairs.
    block["components"] = json::array({{{"_type", "JournalComp"}, {"Label", label}, {"Number", number}}});
    json child;
    child["name"] = name + "Child";
    child["components"] = json::array({{{"_type", "JournalComp"}, {"Label", label + "Child"}}});
    block["children"] = json::array({child});
    return block;
}

class ArchetypeTest : public DataTreeTest
{
  protected:
    // The base fixture comes up before anything of this class and goes down after it, so the space
    // lives wholly within the base's lifetime.
    void SetUp() override
    {
        DataTreeTest::SetUp();
        RegisterFixtureTypes();
        GetInstance<ResourceManager>()->RegisterImporters();
        mSpace = GetInstance<Factory>()->Create<Space>();
        mSpace->mName = "Main";
    }
    // No test deletes the objects it places: they hang under mSpace, which is shut down before it
    // is deleted and before the base fixture is torn down.
    void TearDown() override
    {
        mSpace->Shutdown();
        delete mSpace;
        DataTreeTest::TearDown();
    }
    // A plain placement finds only what a scan has registered, so tests write their files before
    // calling this, unless a late file is the point.
    void Scan() { GetInstance<ResourceManager>()->LoadFolder("data/Archetypes/"); }

    Space* mSpace = nullptr;
};

TEST_F(ArchetypeTest, ImporterKeepsACopyOfTheWholeDocument)
{
    const json block = ObjectBlock("Crate", "c");
    WriteJson("data/Archetypes/Crate.arch", block);
    Scan();
    // The manager is asked by file name with its extension, while InstantiateArchetype takes the
    // bare name "Crate".
    TResource<Archetype>* wrapper = GetInstance<ResourceManager>()->GetResource<Archetype>("Crate.arch");
    ASSERT_NE(wrapper->GetRawResource(), nullptr);
    // json compares by value and in depth, so a lost child or component would show here.
    EXPECT_EQ(wrapper->GetRawResource()->mDocument, block);
    EXPECT_STREQ(wrapper->ResourceTypeName(), "Archetype");
    EXPECT_EQ(ArchetypeImporter::GetStaticType()->mParent->mName, "IResourceImporter");
}

TEST_F(ArchetypeTest, StepsRunInOrderAttachBeforeReadAndStartAfter)
{
    WriteJson("data/Archetypes/Crate.arch", ObjectBlock("Crate", "c"));
    Scan();
    GameObject* object = InstantiateArchetype("Crate", mSpace);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->mParent, mSpace);
    EXPECT_EQ(object->mSpace, mSpace);
    // The whole tree is read before anything starts. Then OnCreate and Initialize run as a pair,
    // parent first, and LateInitialize follows in a second pass once parent and child have both
    // been initialized.
    EXPECT_EQ(Log(), (std::vector<std::string>{"c.FromJson(attached)", "cChild.FromJson(attached)", "c.OnCreate",
                                               "c.Initialize", "cChild.OnCreate", "cChild.Initialize",
                                               "c.LateInitialize", "cChild.LateInitialize"}));
}

TEST_F(ArchetypeTest, DoNotStartStopsAfterReading)
{
    WriteJson("data/Archetypes/Crate.arch", ObjectBlock("Crate", "c"));
    Scan();
    // The third argument is the refresh flag, spelled out here only to reach the start mode behind
    // it.
    GameObject* object = InstantiateArchetype("Crate", mSpace, false, ArchetypeStart::DoNotStart);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{"c.FromJson(attached)", "cChild.FromJson(attached)"}));
}

TEST_F(ArchetypeTest, TwoPlacementsAreIndependentObjectsWithEqualNamesTagsAndUids)
{
    const json block = ObjectBlock("Crate", "c");
    WriteJson("data/Archetypes/Crate.arch", block);
    Scan();
    GameObject* a = InstantiateArchetype("Crate", mSpace);
    GameObject* b = InstantiateArchetype("Crate", mSpace);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->mName, b->mName);
    EXPECT_EQ(a->mTag, b->mTag);
    // The uid comes straight from the document and is not made unique per placement, so it can't
    // tell two placed copies apart.
    EXPECT_EQ(a->mUid, 7);
    EXPECT_EQ(b->mUid, 7);
    EXPECT_NE(a->mComponents[0], b->mComponents[0]);
    EXPECT_EQ(mSpace->mChildren.size(), 2u);
    // The stored document is read, never changed.
    EXPECT_EQ(GetInstance<ResourceManager>()->GetResource<Archetype>("Crate.arch")->GetRawResource()->mDocument, block);
}

// Both files go from 1.0 to 2.0 between two placements. Fighter is placed with refresh and reads
// 2.0; Menu is placed without it and still gets 1.0 from the document read the first time.
TEST_F(ArchetypeTest, RefreshPlacementUsesTheEditedFileAndPlainPlacementKeepsTheFirstRead)
{
    WriteJson("data/Archetypes/Fighter.arch", ObjectBlock("Fighter", "f", 1.0));
    WriteJson("data/Archetypes/Menu.arch", ObjectBlock("Menu", "m", 1.0));
    Scan();
    ASSERT_NE(InstantiateArchetype("Fighter", mSpace, true), nullptr);
    ASSERT_NE(InstantiateArchetype("Menu", mSpace), nullptr);

    WriteJson("data/Archetypes/Fighter.arch", ObjectBlock("Fighter", "f", 2.0));
    WriteJson("data/Archetypes/Menu.arch", ObjectBlock("Menu", "m", 2.0));
    GameObject* fighter = InstantiateArchetype("Fighter", mSpace, true);
    GameObject* menu = InstantiateArchetype("Menu", mSpace);
    ASSERT_TRUE(fighter && menu);
    EXPECT_EQ(fighter->GetComp<JournalComp>()->mNumber, 2.0);
    EXPECT_EQ(menu->GetComp<JournalComp>()->mNumber, 1.0);
    // The first fighter holds its own copy and is unaffected by the reload.
    EXPECT_EQ(mSpace->mChildren[0]->GetComp<JournalComp>()->mNumber, 1.0);
}

TEST_F(ArchetypeTest, RefreshRegistersAFileWrittenAfterTheScan)
{
    Scan();
    WriteJson("data/Archetypes/Late.arch", ObjectBlock("Late", "l"));
    // The failed plain placement comes first on purpose: it must not keep the refresh after it
    // from finding the file.
    EXPECT_EQ(InstantiateArchetype("Late", mSpace), nullptr);
    EXPECT_NE(InstantiateArchetype("Late", mSpace, true), nullptr);
}

TEST_F(ArchetypeTest, NothingIsPlacedForAMissingFileAnUnsafeNameOrNoTarget)
{
    Scan();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(InstantiateArchetype("Nowhere", mSpace, true), nullptr);
    EXPECT_EQ(InstantiateArchetype("Nowhere", mSpace), nullptr);
    // Refresh is on here, so it is the name itself that is refused: neither kind of slash can lead
    // out of the archetype folder.
    EXPECT_EQ(InstantiateArchetype("../Scenes/Intro", mSpace, true), nullptr);
    EXPECT_EQ(InstantiateArchetype("..\\x", mSpace, true), nullptr);
    // Crate is a good file with a good name, which leaves the null space as the only reason for
    // the next placement to fail.
    WriteJson("data/Archetypes/Crate.arch", ObjectBlock("Crate", "c"));
    EXPECT_EQ(InstantiateArchetype("Crate", nullptr, true), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(mSpace->mChildren.empty());
    EXPECT_NE(err.find("\"../Scenes/Intro\" is not a plain archetype name"), std::string::npos) << err;
    EXPECT_TRUE(Log().empty());
}

TEST_F(ArchetypeTest, ADocumentOfWrongTypesIsReportedWithFileAndKeyAndPlacesNothing)
{
    json block = ObjectBlock("Crate", "c");
    // The fault sits in the child, whose block had no Number until now. The parent's component has
    // valid data, so the expected message must name the way down to the child, and the parent must
    // not stay behind in the space.
    block["children"][0]["components"][0]["Number"] = "lots";
    WriteJson("data/Archetypes/Crate.arch", block);
    Scan();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(InstantiateArchetype("Crate", mSpace), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(mSpace->mChildren.empty());
    EXPECT_NE(err.find("data\\Archetypes\\Crate.arch"), std::string::npos) << err;
    EXPECT_NE(err.find("children[0](\"CrateChild\").components[0](JournalComp).\"Number\""), std::string::npos) << err;
    EXPECT_NE(err.find("type must be number, but is string"), std::string::npos) << err;
    // Nothing started, so nothing but the reads and the deletions happened.
    EXPECT_EQ(CountLog("c.OnCreate"), 0);
}

TEST_F(ArchetypeTest, AnUnreadableFileGivesAnArchetypeWithANullDocumentAndAnEmptyObject)
{
    WriteFile("data/Archetypes/Broken.arch", "{ \"name\": ");
    Scan();
    ::testing::internal::CaptureStderr();
    // Unlike a value of the wrong type, a file that is not JSON does not stop the placement: the
    // caller gets a real object without name or components, so a non-null result does not prove
    // that the file was readable.
    GameObject* object = InstantiateArchetype("Broken", mSpace);
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->mName.empty());
    EXPECT_TRUE(object->mComponents.empty());
}

TEST_F(ArchetypeTest, PlacingFromAKeptArchetypeObjectNeedsNoLookup)
{
    WriteJson("data/Archetypes/Spark.arch", ObjectBlock("Spark", "s"));
    Scan();
    TResource<Archetype>* wrapper = GetInstance<ResourceManager>()->GetResource<Archetype>("Spark.arch");
    ASSERT_NE(wrapper->GetRawResource(), nullptr);
    // This overload takes the archetype itself instead of a name. With no start mode given the
    // object is started in full, hence the one LateInitialize below.
    GameObject* object = InstantiateArchetype(*wrapper->GetRawResource(), mSpace);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->mName, "Spark");
    EXPECT_EQ(CountLog("s.LateInitialize"), 1);
}

} // namespace
