// The editor's files in a scratch working folder: the name rules, saving with its overwrite question, loading
// and "New Scene", the autosave cadence on a hand-set frame clock, archetypes written, listed, placed and
// deleted only inside their folder.
#include "EditorFixture.h"

#include "Engine/Core/KROJsonFile.h"
#include "Engine/Editor/KROEditorNames.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Resources/KROArchetypeImporter.h"
#include "Engine/Resources/KROResourceManager.h"

#include <filesystem>
#include <fstream>

using namespace KRO;
using KROTest::EditorFixture;

namespace
{

// One row of the name table: a name and whether CheckEditorName should let it through.
struct NameCase
{
    std::string mName;
    bool mAccepted;
};

// The fixture is empty because the checker is a free function that needs no editor, only the row
// from GetParam().
class EditorNames : public ::testing::TestWithParam<NameCase>
{
};

class EditorFilesTest : public EditorFixture
{
  protected:
    // EXPECT is used because an ASSERT cannot stand in a function that returns a value. A failed
    // load is therefore recorded with its path, and the caller carries on with whatever the
    // document holds.
    json ReadJson(const std::string& relative)
    {
        json doc;
        EXPECT_TRUE(LoadJsonFile(doc, Path(relative))) << relative;
        return doc;
    }
};

} // namespace

TEST_P(EditorNames, OnlyShortPlainNamesPass)
{
    const NameCase& c = GetParam();
    // The checker returns a message, so an empty string means the name is accepted. The quotes in
    // the output keep the empty name and names with blanks visible on failure.
    EXPECT_EQ(CheckEditorName(c.mName).empty(), c.mAccepted) << "\"" << c.mName << "\"";
}

// The rows pin the limits: 64 characters pass and 65 do not. A dot is refused even without a
// separator, as in "name.json", and so is a colon. The last row spells accented letters as UTF-8
// bytes, so letters outside ASCII are refused too; the plain t there is no hex digit and ends the
// escape before it.
INSTANTIATE_TEST_SUITE_P(Table, EditorNames,
                         ::testing::Values(NameCase{"Stage", true}, NameCase{"My Stage_2-b", true},
                                           NameCase{std::string(64, 'a'), true}, NameCase{"", false},
                                           NameCase{std::string(65, 'a'), false}, NameCase{"..", false},
                                           NameCase{"../Scenes/IntroScene", false}, NameCase{"a/b", false},
                                           NameCase{"a\\b", false}, NameCase{".hidden", false},
                                           NameCase{"tab\there", false}, NameCase{"name.json", false},
                                           NameCase{"C:evil", false}, NameCase{"\xc3\xa9t\xc3\xa9", false}));

TEST_F(EditorFilesTest, SavingWritesTheSceneAndAsksBeforeReplacingAFile)
{
    AddObject("Prop", 1, 2, 3);
    // The second argument confirms overwriting, and an empty return means the save went through.
    EXPECT_EQ(mEditor->SaveSceneAs("Level One", false), "");
    ASSERT_TRUE(Exists(Path("data/Scenes/Level One.json")));
    EXPECT_TRUE(Exists(Path("data/Resources/Level One_resources.json")));
    json saved = ReadJson("data/Scenes/Level One.json");
    EXPECT_EQ(saved["name"], "Level One");
    EXPECT_NE(saved.dump().find("Prop"), std::string::npos);
    // The editor's camera is a child of the space like the scene's own objects, so saving has to
    // leave it out or it would end up in the game's data.
    EXPECT_EQ(saved.dump().find("EditorCamera"), std::string::npos);

    // A second save under the name asks first and leaves the file alone until confirmed.
    AddObject("Later", 0, 0, 0);
    const std::string question = mEditor->SaveSceneAs("Level One", false);
    EXPECT_NE(question.find("exists"), std::string::npos);
    EXPECT_EQ(ReadJson("data/Scenes/Level One.json").dump().find("Later"), std::string::npos);
    EXPECT_EQ(mEditor->SaveSceneAs("Level One", true), "");
    EXPECT_NE(ReadJson("data/Scenes/Level One.json").dump().find("Later"), std::string::npos);

    // Refused names write nothing at all.
    for (const char* bad : {"", "../escape", "a/b"})
        EXPECT_NE(mEditor->SaveSceneAs(bad, true), "") << bad;
    // These are the paths the refused names would have produced: an empty name gives ".json", and
    // "../escape" climbs from data/Scenes to data. The loop passes true for overwriting, so the
    // refusals cannot come from the question about an existing file.
    EXPECT_FALSE(Exists(Path("data/Scenes/.json")));
    EXPECT_FALSE(Exists(Path("data/escape.json")));
}

TEST_F(EditorFilesTest, AFailedWriteIsReportedAndNotTakenForASave)
{
    // A folder where the file should go: the write fails.
    std::filesystem::create_directories(Path("data/Scenes/Blocked.json"));
    // Overwriting is confirmed, so the folder in the way does not end in the question and the
    // write itself is tried.
    const std::string message = mEditor->SaveSceneAs("Blocked", true);
    EXPECT_NE(message.find("could not be written"), std::string::npos);
}

TEST_F(EditorFilesTest, TheAutosaveComesAfterThirtySecondsOfFrameTime)
{
    FRC* frc = GetInstance<FRC>();
    // Half a second is exact in binary, so the sums below carry no rounding error and the frame
    // counts are exact.
    frc->mDt = 0.5;
    int saves = 0;
    int firstSaveFrame = -1;
    for (int frame = 1; frame <= 130; ++frame)
        if (mEditor->Autosave())
        {
            ++saves;
            // The files are checked at the first save only, so the second cannot make up for a
            // first one that wrote nothing.
            if (firstSaveFrame < 0)
            {
                firstSaveFrame = frame;
                EXPECT_TRUE(Exists(Path("data/SaveFiles/tmp.json")));
                EXPECT_TRUE(Exists(Path("data/Resources/tmp_resources.json")));
            }
        }
    // 30 s is not above 30 s: the first save comes on the 61st half-second frame, then every 61 frames.
    EXPECT_EQ(firstSaveFrame, 61);
    EXPECT_EQ(saves, 2);
    // The clock restarts from zero at a save and does not keep the excess. Saves fall on frames 61
    // and 122, and the 8 frames left of 130 add 8 * 0.5 = 4 s. Carrying the half second over would
    // save on frame 121 and end at 5 s.
    EXPECT_FLOAT_EQ(mEditor->mAutosaveClock, 4.0f);
}

TEST_F(EditorFilesTest, LoadingFromTheMenuLeavesTheScenePausedAndStopped)
{
    AddObject("Saved", 0, 0, 0);
    ASSERT_EQ(mEditor->SaveSceneAs("Loadable", false), "");
    mSpace = MakeScene("Other");
    mEditor->OnSceneStart();
    // Something is selected beforehand so that the null selection checked below is the work of the
    // load.
    mEditor->mSelected = AddObject("Selected", 0, 0, 0);

    // The menu hands over paths with backslashes, while the files were written with forward
    // slashes, so the load has to accept both forms.
    mEditor->LoadSceneFromMenu("data\\Scenes\\Loadable.json");
    Scene* scene = GetInstance<Scene>();
    // The save name is the file name without folder and extension, so the next save suggests the
    // loaded scene.
    EXPECT_EQ(mEditor->mSaveName, "Loadable");
    EXPECT_EQ(mEditor->mSelected, nullptr);
    EXPECT_TRUE(GetInstance<MainEngine>()->mbPaused);
    EXPECT_TRUE(mEditor->mbStopped);
    ASSERT_NE(scene->mCurrentSpace, nullptr);
    EXPECT_NE(FindObject("Saved", scene->mCurrentSpace), nullptr);
    EXPECT_NE(mEditor->mEditorCamera, nullptr);
}

TEST_F(EditorFilesTest, ANewSceneIsOneMainSpaceWithASpriteAndACamera)
{
    AddObject("Old", 0, 0, 0);
    // The selection points into the old scene, so NewScene must not leave it there.
    mEditor->mSelected = mSpace->mChildren.back();
    mEditor->NewScene();
    Scene* scene = GetInstance<Scene>();
    // An ASSERT, because the lines below index the first space.
    ASSERT_EQ(scene->mSpaces.size(), 1u);
    EXPECT_EQ(scene->mSpaces[0]->mName, "Main");
    EXPECT_EQ(scene->mCurrentSpace, scene->mSpaces[0]);
    std::vector<std::string> names;
    for (GameObject* child : scene->mSpaces[0]->mChildren)
        names.push_back(child->mName);
    EXPECT_EQ(names, (std::vector<std::string>{"EditorCamera", "Game Object", "Camera"}));
    EXPECT_EQ(scene->mCamera, scene->mSpaces[0]->mChildren[2]);
    EXPECT_TRUE(GetInstance<MainEngine>()->mbPaused);
    // The selection is the new camera object; the old scene's steps went with it.
    EXPECT_EQ(mEditor->mSelected, scene->mSpaces[0]->mChildren[2]);
    // Two steps remain, as many as the objects the new scene holds besides the editor's camera.
    EXPECT_EQ(mEditor->mUndoActions.size(), 2u);
}

TEST_F(EditorFilesTest, AnArchetypeHoldsTheObjectWithItsComponentsAndChildren)
{
    GameObject* object = AddObject("Crate", 4, 5, 6);
    AddObject("Lid", 0, 1, 0, 1, 1, object);
    EXPECT_EQ(mEditor->CreateArchetype(object, "Crate", false), "");
    const json block = ReadJson("data/Archetypes/Crate.arch");
    json expected;
    object->ToJson(expected);
    // The file must equal the object's own ToJson output, with nothing wrapped around it.
    EXPECT_EQ(block, expected);
    // Four-space indentation.
    EXPECT_NE(ReadFile(Path("data/Archetypes/Crate.arch")).find("\n    \""), std::string::npos);
    EXPECT_NE(mEditor->CreateArchetype(object, "Crate", false).find("exists"), std::string::npos);
    EXPECT_NE(mEditor->CreateArchetype(object, "../Crate", true), "");
    // From data/Archetypes, "../Crate" would land here.
    EXPECT_FALSE(Exists(Path("data/Crate.arch")));
}

TEST_F(EditorFilesTest, AListedArchetypeBecomesAStartedObjectOfTheCurrentSpace)
{
    // The importer is tied to the extension and has to be registered before LoadFolder meets the
    // .arch file.
    GetInstance<ResourceManager>()->AddImporter(".arch", new ArchetypeImporter());
    GameObject* object = AddObject("Crate", 4, 5, 6);
    ASSERT_EQ(mEditor->CreateArchetype(object, "Crate", false), "");
    GetInstance<ResourceManager>()->LoadFolder("data/Archetypes/");
    mEditor->mSelected = nullptr;
    GameObject* placed = mEditor->InstantiateArchetypeFromMenu("data\\Archetypes\\Crate.arch");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->mParent, mSpace);
    EXPECT_EQ(placed->mName, "Crate");
    EXPECT_EQ(placed->GetComp<TransformComp>()->mLocal.position.y, 5.0f);
    // Placing from the menu neither selects the new object nor records an undo step.
    EXPECT_EQ(mEditor->mSelected, nullptr);
    EXPECT_TRUE(mEditor->mUndoActions.empty());
}

TEST_F(EditorFilesTest, DeletingAnArchetypeTouchesOnlyARegularFileInItsFolderAndDropsTheCache)
{
    ResourceManager* resources = GetInstance<ResourceManager>();
    resources->AddImporter(".arch", new ArchetypeImporter());
    GameObject* object = AddObject("Crate", 0, 0, 0);
    ASSERT_EQ(mEditor->CreateArchetype(object, "Crate", false), "");
    resources->LoadFolder("data/Archetypes/");
    TResource<Archetype>* cached = resources->GetResource<Archetype>("Crate.arch");
    // The cache must be filled first, or the null check after the deletion would prove nothing.
    ASSERT_NE(cached->GetRawResource(), nullptr);

    // Outside the folder, a folder, a link pointing out: refused, nothing removed.
    WriteFile(Path("data/Scenes/Keep.json"), "{}");
    std::filesystem::create_directories(Path("data/Archetypes/Folder.arch"));
    std::filesystem::create_symlink(Path("data/Scenes/Keep.json"), Path("data/Archetypes/Link.arch"));
    // Each path fails for its own reason: outside the folder, inside by its spelling but outside
    // once ".." is resolved, a folder, a link, and a file that does not exist.
    for (const char* refused :
         {"data\\Scenes\\Keep.json", "data\\Archetypes\\..\\Scenes\\Keep.json", "data\\Archetypes\\Folder.arch",
          "data\\Archetypes\\Link.arch", "data\\Archetypes\\Missing.arch"})
        EXPECT_NE(mEditor->DeleteArchetypeFile(refused), "") << refused;
    // Three of the refused paths lead to this file: the direct one, the one with ".." and the
    // link.
    EXPECT_TRUE(Exists(Path("data/Scenes/Keep.json")));
    EXPECT_TRUE(Exists(Path("data/Archetypes/Folder.arch")));

    EXPECT_EQ(mEditor->DeleteArchetypeFile("data\\Archetypes\\Crate.arch"), "");
    EXPECT_FALSE(Exists(Path("data/Archetypes/Crate.arch")));
    // The wrapper stays for whoever keeps it; its copy of the deleted file is gone.
    EXPECT_EQ(resources->FindResource("Archetype", "Crate.arch"), cached);
    EXPECT_EQ(cached->GetRawResource(), nullptr);
    // With the cached copy gone, placing gives null instead of an object from the deleted file.
    EXPECT_EQ(mEditor->InstantiateArchetypeFromMenu("data\\Archetypes\\Crate.arch"), nullptr);
}
