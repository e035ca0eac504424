// The resource manager over a fake importer: when files are read, what gets registered, what a reload
// deletes, the missing-file rule with its default image, folder scans and the resource list.
#include "Engine/Resources/FakeImporter.h"
#include "Engine/Scene/DataTreeFixture.h"

#include "Engine/Core/KROEvents.h"
#include "Engine/Resources/KROResourceManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace KRO;
using namespace KROTest;

namespace
{

// Both extensions lead to FakeThing, so text files and the default image share one table, and
// their content can be compared as plain text. The default image exists from the start; tests
// about its absence remove it.
class ResourceManagerTest : public DataTreeTest
{
  protected:
    void SetUp() override
    {
        DataTreeTest::SetUp();
        // The counters are static and would otherwise carry over from the test before.
        ImportCounts::Reset();
        mManager = GetInstance<ResourceManager>();
        mManager->AddImporter(".png", new FakeImporter());
        mManager->AddImporter(".txt", new FakeImporter());
        WriteFile(kDefaultImagePath, "default");
    }

    // Gives null both for a null wrapper and for one that holds nothing yet, so the result of a
    // failed load can be passed straight in.
    FakeThing* ObjectOf(IResource* wrapper)
    {
        return wrapper ? dynamic_cast<FakeThing*>(wrapper->GetRawResource()) : nullptr;
    }
    IResource* Find(const std::string& key) { return mManager->FindResource("FakeThing", key); }

    ResourceManager* mManager = nullptr;
};

// Keeps the announced paths in the order they arrive, so a test can check which files were
// announced, how often and in what sequence.
class LoadEventCounter
{
  public:
    bool OnLoad(ResourceLoadingEvent* event)
    {
        mPaths.push_back(event->mFullPath);
        return false;
    }
    std::vector<std::string> mPaths;
};

TEST_F(ResourceManagerTest, NewFileDeferredRegistersAnEmptyWrapperAndReadsNothing)
{
    WriteFile("data/Things/a.txt", "one");
    // The second argument asks for a reload, the third defers the import. Deferred and new means
    // the file is only registered.
    IResource* wrapper = mManager->LoadResource("data/Things/a.txt", false, true);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetRawResource(), nullptr);
    EXPECT_EQ(ImportCounts::sImports, 0);
    EXPECT_EQ(wrapper->mName, "a.txt");
    EXPECT_EQ(wrapper->mFilePath.mFullPath, "data\\Things\\a.txt");
    EXPECT_EQ(wrapper->mFilePath.mDirectory, "data\\Things\\");
    // The file's time is taken at registration, although its contents are not read.
    EXPECT_NE(wrapper->mFileTime, 0u);
    EXPECT_EQ(Find("a.txt"), wrapper);
    EXPECT_STREQ(wrapper->ResourceTypeName(), "FakeThing");
    // The wrapper's own RTTI name is not the name it is filed under; lookups use ResourceTypeName.
    EXPECT_EQ(wrapper->GetType()->mName, "FakeThing>");
}

TEST_F(ResourceManagerTest, NewFileNotDeferredImportsAndNamesTheObjectAfterTheKey)
{
    WriteFile("data/Things/a.txt", "one");
    IResource* wrapper = mManager->LoadResource("data/Things/a.txt", false, false);
    ASSERT_NE(ObjectOf(wrapper), nullptr);
    EXPECT_EQ(ObjectOf(wrapper)->mText, "one");
    // The importer gets only a path, yet the object ends up with the same bare file name as its
    // key.
    EXPECT_EQ(ObjectOf(wrapper)->mName, "a.txt");
    EXPECT_EQ(ImportCounts::sImports, 1);
}

TEST_F(ResourceManagerTest, ReloadReplacesAndDeletesTheObjectInsideTheSameWrapper)
{
    WriteFile("data/Things/a.txt", "one");
    IResource* wrapper = mManager->LoadResource("data/Things/a.txt", false, false);
    // The new text shows which version of the file an object was read from.
    WriteFile("data/Things/a.txt", "two");

    // Without reload nothing is read.
    EXPECT_EQ(mManager->LoadResource("data/Things/a.txt", false, false), wrapper);
    EXPECT_EQ(ObjectOf(wrapper)->mText, "one");
    EXPECT_EQ(ImportCounts::sImports, 1);

    // Reload and deferred both set, as the archetype refresh does: read again now, old object deleted.
    EXPECT_EQ(mManager->LoadResource("data/Things/a.txt", true, true), wrapper);
    // Reload wins over deferred: the import happens within the call. The wrapper stays the same,
    // so code that holds it sees "two" without asking again.
    EXPECT_EQ(ObjectOf(wrapper)->mText, "two");
    EXPECT_EQ(FakeThing::sDeleted, 1);
}

TEST_F(ResourceManagerTest, FailedReloadKeepsTheObjectAndFailedFirstImportRegistersNothing)
{
    WriteFile("data/Things/a.txt", "one");
    IResource* wrapper = mManager->LoadResource("data/Things/a.txt", false, false);
    // Swapping the importer makes later imports of ".txt" yield nothing, while the wrapper and
    // object made by the old one stay.
    mManager->AddImporter(".txt", new FakeImporter(/*yieldsNothing=*/true));
    // The old object may only go once a new one exists; deleting it first would leave the wrapper
    // empty after a failed reload.
    EXPECT_EQ(mManager->LoadResource("data/Things/a.txt", true, false), wrapper);
    EXPECT_EQ(ObjectOf(wrapper)->mText, "one");
    EXPECT_EQ(FakeThing::sDeleted, 0);

    WriteFile("data/Things/b.txt", "b");
    // A first import that yields nothing has no older object to fall back on, so no wrapper is
    // filed at all.
    EXPECT_EQ(mManager->LoadResource("data/Things/b.txt", false, false), nullptr);
    EXPECT_EQ(Find("b.txt"), nullptr);
}

TEST_F(ResourceManagerTest, MissingFileGivesNothingAndLoadsTheDefaultImageOnceWithoutEverDeletingIt)
{
    LoadEventCounter counter;
    GetInstance<EventSystem>()->Subscribe(nullptr, &counter, &LoadEventCounter::OnLoad);

    // The caller gets null, not the default image; that one is only made available under its own
    // name.
    EXPECT_EQ(mManager->LoadResource("data/Things/missing.txt", true, false), nullptr);
    EXPECT_EQ(Find("missing.txt"), nullptr);
    IResource* fallback = Find("Default.png");
    ASSERT_NE(fallback, nullptr);
    FakeThing* image = ObjectOf(fallback);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mText, "default");
    // Only the default image's own registration is announced, not the missing file.
    EXPECT_EQ(counter.mPaths, std::vector<std::string>{"data\\Images\\Default.png"});

    // Three more misses, with reload set each time. If that flag were passed on to the default
    // image, it would be imported four times and its object deleted three times, under whoever is
    // using it.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mManager->LoadResource("data/Things/missing.txt", true, true), nullptr);
    EXPECT_EQ(ImportCounts::sByPath[kDefaultImagePath], 1);
    EXPECT_EQ(ObjectOf(Find("Default.png")), image);
    EXPECT_EQ(FakeThing::sDeleted, 0);
}

TEST_F(ResourceManagerTest, MissingFileFillsADefaultImageThatWasOnlyRegistered)
{
    // The scan leaves the default image registered but empty, so the missing-file rule must check
    // for an object and not just for a wrapper.
    mManager->LoadFolder("data/Images/");
    ASSERT_NE(Find("Default.png"), nullptr);
    EXPECT_EQ(ObjectOf(Find("Default.png")), nullptr);
    // This request is deferred, yet the default image is imported at once: one import in total,
    // and it is the image's.
    mManager->LoadResource("nowhere.txt", false, true);
    EXPECT_NE(ObjectOf(Find("Default.png")), nullptr);
    EXPECT_EQ(ImportCounts::sImports, 1);
}

TEST_F(ResourceManagerTest, MissingDefaultImageItselfEndsQuietly)
{
    std::filesystem::remove(kDefaultImagePath);
    EXPECT_EQ(mManager->LoadResource("missing.txt", true, true), nullptr);
    // Here the missing file is the default image itself. The rule must not ask for it again, or
    // the call would never end.
    EXPECT_EQ(mManager->LoadResource(kDefaultImagePath, true, true), nullptr);
    // Indexing creates the table when there is none, so this holds whether or not the failed loads
    // made one.
    EXPECT_TRUE(mManager->mResources["FakeThing"].empty());
}

TEST_F(ResourceManagerTest, GetResourceOfAnUnknownNameGivesOneEmptyWrapperWithoutReadingIt)
{
    // The file is on disk but no scan has seen it: GetResource goes by registered names and does
    // not search folders.
    WriteFile("data/Things/ghost.txt", "not registered");
    TResource<FakeThing>* first = mManager->GetResource<FakeThing>("ghost.txt");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetRawResource(), nullptr);
    EXPECT_EQ(ImportCounts::sImports, 0);
    EXPECT_TRUE(first->mFilePath.mFullPath.empty());

    // The wrapper now exists but is empty, so this call tries to load it. Its path is empty, no
    // such file is found, and the wrapper stays empty.
    TResource<FakeThing>* second = mManager->GetResource<FakeThing>("ghost.txt");
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->GetRawResource(), nullptr);
    // The second ask goes through the missing-file rule: the default image, once.
    EXPECT_EQ(ImportCounts::sByPath[kDefaultImagePath], 1);
}

TEST_F(ResourceManagerTest, GetResourceLoadsARegisteredWrapperOnFirstUse)
{
    WriteFile("data/Things/a.txt", "one");
    mManager->LoadFolder("data/Things/");
    EXPECT_EQ(ImportCounts::sImports, 0);
    TResource<FakeThing>* wrapper = mManager->GetResource<FakeThing>("a.txt");
    ASSERT_NE(wrapper->GetRawResource(), nullptr);
    EXPECT_EQ(wrapper->GetRawResource()->mText, "one");
    // The wrapper holds its object by now, so this call must find it and read nothing: the count
    // stays at 1.
    mManager->GetResource<FakeThing>("a.txt");
    EXPECT_EQ(ImportCounts::sImports, 1);
}

TEST_F(ResourceManagerTest, FolderScanRegistersOnlyExactExtensionsAndSkipsFolders)
{
    // Written out of order, so the sorted result below does not come from the order of creation.
    // "C.TXT" fails on case, ".hidden.txt" is left out despite its ending, and "sub.txt" is a
    // folder, which is neither registered nor entered.
    WriteFile("data/Mixed/b.txt", "");
    WriteFile("data/Mixed/a.txt", "");
    WriteFile("data/Mixed/C.TXT", "");
    WriteFile("data/Mixed/noextension", "");
    WriteFile("data/Mixed/.hidden.txt", "");
    WriteFile("data/Mixed/scene.json", "{}");
    WriteFile("data/Mixed/sub.txt/inner.txt", "");

    LoadEventCounter counter;
    GetInstance<EventSystem>()->Subscribe(nullptr, &counter, &LoadEventCounter::OnLoad);
    mManager->LoadFolder("data/Mixed/");

    std::vector<std::string> keys;
    for (const auto& entry : mManager->mResources["FakeThing"])
        keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"a.txt", "b.txt"}));
    // One event for each registered file, in name order; skipped entries are not announced.
    EXPECT_EQ(counter.mPaths, (std::vector<std::string>{"data\\Mixed\\a.txt", "data\\Mixed\\b.txt"}));
    EXPECT_EQ(ImportCounts::sImports, 0);
}

// The key is the bare file name, so equal names in different folders collide. The second scan
// keeps the wrapper and changes its path, and since nothing was read before, the first use reads
// "second".
TEST_F(ResourceManagerTest, OneNameInTwoFoldersIsOneResourceWithTheLaterPath)
{
    WriteFile("data/First/same.txt", "first");
    WriteFile("data/Second/same.txt", "second");
    mManager->LoadFolder("data/First/");
    mManager->LoadFolder("data/Second/");
    ASSERT_EQ(mManager->mResources["FakeThing"].size(), 1u);
    TResource<FakeThing>* wrapper = mManager->GetResource<FakeThing>("same.txt");
    EXPECT_EQ(wrapper->mFilePath.mFullPath, "data\\Second\\same.txt");
    EXPECT_EQ(wrapper->GetRawResource()->mText, "second");
}

TEST_F(ResourceManagerTest, AddImporterReplacesAndDeletesTheOldImporter)
{
    // The count is static and runs on across tests, so it starts from zero here.
    FakeImporter::sDestroyed = 0;
    auto* replacement = new FakeImporter();
    mManager->AddImporter(".txt", replacement);
    EXPECT_EQ(FakeImporter::sDestroyed, 1);
    // The manager already owns this object. Deleting the old importer without comparing the two
    // would leave the table with a pointer to freed memory.
    mManager->AddImporter(".txt", replacement); // the same object again: kept
    EXPECT_EQ(FakeImporter::sDestroyed, 1);
    EXPECT_EQ(mManager->mImporters[".txt"].get(), replacement);
}

TEST_F(ResourceManagerTest, ShutdownFreesEveryWrapperObjectAndImporterAndLeavesTheManagerUsable)
{
    WriteFile("data/Mixed/a.txt", "a");
    WriteFile("data/Mixed/b.txt", "b");
    mManager->LoadFolder("data/Mixed/");
    ASSERT_NE(mManager->GetResource<FakeThing>("a.txt")->GetRawResource(), nullptr);
    ASSERT_NE(mManager->GetResource<FakeThing>("b.txt")->GetRawResource(), nullptr);
    // Counting starts after the loads, so the figures below belong to Shutdown alone.
    ImportCounts::Reset();
    FakeImporter::sDestroyed = 0;

    mManager->Shutdown();
    // Two objects, from a.txt and b.txt. No request has missed a file, so the default image was
    // never loaded and does not add a third.
    EXPECT_EQ(FakeThing::sDeleted, 2);
    EXPECT_EQ(FakeImporter::sDestroyed, 2); // ".png" and ".txt"
    EXPECT_TRUE(mManager->mResources.empty());
    EXPECT_TRUE(mManager->mImporters.empty());
    // Without importers nothing registers; a request still gets an empty wrapper, never null.
    EXPECT_EQ(mManager->LoadResource("data/Mixed/a.txt", false, false), nullptr);
    // Shutdown cleared the type's table too, so this request has to make it anew along with the
    // wrapper.
    EXPECT_EQ(mManager->GetResource<FakeThing>("a.txt")->GetRawResource(), nullptr);
}

TEST_F(ResourceManagerTest, ResourceListIsOrderedByTypeThenNameAndFontLikeTypesReadIBase)
{
    json empty;
    mManager->ToJson(empty);
    // Importers alone list nothing, and with no wrapper the value is null and not an empty array.
    EXPECT_EQ(empty.dump(), R"({"Resources":null})");

    mManager->AddImporter(".ttf", new PlainImporter());
    WriteFile("data/Fonts/Body.ttf", "");
    WriteFile("data/Things/b.txt", "");
    WriteFile("data/Things/a.txt", "");
    mManager->LoadFolder("data/Things/");
    mManager->LoadFolder("data/Fonts/");
    // A wrapper made by a request alone is listed as well, with an empty path.
    mManager->GetResource<FakeThing>("never.txt");

    json list;
    mManager->ToJson(list);
    // The type sorts first, so Body.ttf under "IBase" comes after all FakeThing entries although
    // "B" sorts before "a". Paths are written with forward slashes, while the wrappers store
    // backslashes.
    EXPECT_EQ(list.dump(), R"({"Resources":[)"
                           R"({"Name":"a.txt","Path":"data/Things/a.txt","Type":"FakeThing"},)"
                           R"({"Name":"b.txt","Path":"data/Things/b.txt","Type":"FakeThing"},)"
                           R"({"Name":"never.txt","Path":"","Type":"FakeThing"},)"
                           R"({"Name":"Body.ttf","Path":"data/Fonts/Body.ttf","Type":"IBase"}]})");
}

TEST_F(ResourceManagerTest, SettingTheHeldObjectAgainNeverDeletesIt)
{
    WriteFile("data/Things/a.txt", "one");
    IResource* wrapper = mManager->LoadResource("data/Things/a.txt", false, false);
    IBase* object = wrapper->GetRawResource();
    // The old and the new object are the same here; deleting the old one would leave the wrapper
    // holding freed memory.
    wrapper->SetRawResource(object, true);
    EXPECT_EQ(wrapper->GetRawResource(), object);
    EXPECT_EQ(FakeThing::sDeleted, 0);
}

struct NameCase
{
    const char* name;
    bool plain;
};

class PlainNames : public ::testing::TestWithParam<NameCase>
{
};

// The name under test is added to the failure message, because the suite numbers its cases instead
// of naming them.
TEST_P(PlainNames, OnlyBareFileNamesPass)
{
    EXPECT_EQ(IsPlainFileName(GetParam().name), GetParam().plain) << GetParam().name;
}

// Spaces and inner dots are fine ("a..b"). Refused are the empty name, "." and "..", either kind
// of slash, a drive colon and control characters such as a tab.
INSTANTIATE_TEST_SUITE_P(Names, PlainNames,
                         ::testing::Values(NameCase{"Yokai", true}, NameCase{"MAFIA BOOS.wav", true},
                                           NameCase{"a..b", true}, NameCase{"", false}, NameCase{".", false},
                                           NameCase{"..", false}, NameCase{"../x", false}, NameCase{"..\\x", false},
                                           NameCase{"a/b", false}, NameCase{"/etc/passwd", false},
                                           NameCase{"C:x", false}, NameCase{"tab\there", false}));

} // namespace
