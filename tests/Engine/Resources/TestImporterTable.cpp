// The importer table: thirteen extensions, one importer object each, nothing else registers. No display:
// making the importers touches no file and no GPU.
#include "BootTestSupport.h"

#include "Engine/Resources/KROResourceManager.h"

#include <set>

using namespace KRO;

namespace
{

using ImporterTableTest = KROTest::BootFolderTest;

} // namespace

// The size check and the row lookups work together: thirteen entries, each of the thirteen
// distinct extensions found, so a fourteenth extension or a swapped one fails the test. A new
// importer therefore needs a new row here.
TEST_F(ImporterTableTest, ThirteenExtensionsEachWithAnImporterOfItsOwn)
{
    ResourceManager* resources = GetInstance<ResourceManager>();
    EXPECT_TRUE(resources->RegisterImporters());

    struct Row
    {
        const char* mExtension;
        const char* mImporter;
        const char* mResourceType;
    };
    const Row rows[] = {
        {".wav", "SoundImporter", "Sound"},
        {".mp3", "SoundImporter", "Sound"},
        {".arch", "ArchetypeImporter", "Archetype"},
        {".png", "TextureImporter", "Texture"},
        {".jpg", "TextureImporter", "Texture"},
        {".atlas", "TextureAtlasImporter", "TextureAtlas"},
        {".spinedata", "SpineDataImporter", "SpineData"},
        {".gfx", "EmitterPropertyImporter", "EmitterProperties"},
        {".vert", "ShaderImporter", "Shader"},
        {".frag", "ShaderImporter", "Shader"},
        {".model", "ModelImporter", "Model"},
        {".shader", "ShaderProgramImporter", "ShaderProgram"},
        {".ttf", "FontInfoImporter", "IBase"},
    };
    EXPECT_EQ(resources->mImporters.size(), std::size(rows));
    std::set<const IResourceImporter*> objects;
    for (const Row& row : rows)
    {
        auto it = resources->mImporters.find(row.mExtension);
        // Fatal on purpose: the iterator is dereferenced on the next line, and end() has no entry
        // to read.
        ASSERT_NE(it, resources->mImporters.end()) << row.mExtension;
        const IResourceImporter* importer = it->second.get();
        ASSERT_NE(importer, nullptr) << row.mExtension;
        EXPECT_EQ(importer->GetType()->mName, row.mImporter) << row.mExtension;
        // The parent is compared as a type object, so an importer must name IResourceImporter
        // itself as its RTTI parent, even when its C++ base is a template in between.
        EXPECT_EQ(importer->GetType()->mParent, IResourceImporter::GetStaticType()) << row.mExtension;
        EXPECT_STREQ(importer->ResourceTypeName(), row.mResourceType) << row.mExtension;
        // The empty wrapper is of the importer's type, and files under the same name.
        IResource* empty = it->second->CreateEmpty();
        ASSERT_NE(empty, nullptr) << row.mExtension;
        EXPECT_STREQ(empty->ResourceTypeName(), row.mResourceType) << row.mExtension;
        EXPECT_EQ(empty->GetRawResource(), nullptr);
        // CreateEmpty hands over a new wrapper that was never filed with the manager, so the test
        // has to delete it.
        delete empty;
        // The set keeps distinct addresses. If ".wav" and ".mp3" shared one SoundImporter object,
        // it would end with 12 entries instead of 13.
        objects.insert(importer);
    }
    // An importer class that serves two extensions is there twice.
    EXPECT_EQ(objects.size(), std::size(rows));
}

TEST_F(ImporterTableTest, OtherExtensionsRegisterNothing)
{
    ResourceManager* resources = GetInstance<ResourceManager>();
    resources->RegisterImporters();
    // Near misses: extensions match by exact case (".PNG", ".Wav", ".TTF"), ".jpeg" is not ".jpg",
    // "f.png.bak" counts as ".bak", and "d" has no extension at all.
    const char* files[] = {"data/Misc/a.PNG",  "data/Misc/b.Wav",     "data/Misc/c.json", "data/Misc/d",
                           "data/Misc/e.jpeg", "data/Misc/f.png.bak", "data/Misc/g.TTF",  "data/Misc/h.txt"};
    for (const char* file : files)
        WriteFile(Path(file), "x");
    resources->LoadFolder("data/Misc/");
    // The files exist, so a null result here comes from the extension and not from the
    // missing-file rule.
    for (const char* file : files)
        EXPECT_EQ(resources->LoadResource(file, false, true), nullptr) << file;
    // A type's table may exist after the scan; what matters is that it holds no wrapper.
    for (const auto& table : resources->mResources)
        EXPECT_TRUE(table.second.empty()) << table.first;
}

TEST_F(ImporterTableTest, TheBootScanRegistersWithoutReading)
{
    ResourceManager* resources = GetInstance<ResourceManager>();
    resources->RegisterImporters();
    // Contents no importer could read: registering must not look inside.
    for (const char* file : {"data/Misc/a.png", "data/Misc/b.shader", "data/Misc/c.ttf", "data/Misc/d.wav",
                             "data/Misc/e.spinedata", "data/Misc/f.arch", "data/Misc/g.model"})
        WriteFile(Path(file), "not what the extension says");
    resources->LoadFolder("data/Misc/");
    // Wrappers are filed by the importer's resource type and then by bare file name, without the
    // folder.
    const std::pair<const char*, const char*> expected[] = {
        {"Texture", "a.png"},         {"ShaderProgram", "b.shader"}, {"IBase", "c.ttf"},  {"Sound", "d.wav"},
        {"SpineData", "e.spinedata"}, {"Archetype", "f.arch"},       {"Model", "g.model"}};
    for (const auto& [type, name] : expected)
    {
        IResource* wrapper = resources->FindResource(type, name);
        ASSERT_NE(wrapper, nullptr) << name;
        EXPECT_EQ(wrapper->GetRawResource(), nullptr) << name;
        // The folder was given with forward slashes, but the stored path uses backslashes.
        EXPECT_EQ(wrapper->mFilePath.mFullPath, std::string("data\\Misc\\") + name);
    }
    // The loop wrote no "c.png", so one could only appear if c.ttf had been imported.
    EXPECT_FALSE(Exists(Path("data/Misc/c.png"))) << "the font was baked by the scan";
}
