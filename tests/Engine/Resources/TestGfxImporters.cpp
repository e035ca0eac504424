// The graphics importers on real files in a real GL context: what each makes of a good file, of a bad one,
// and of a path in the engine's backslash form.
#include "BootTestSupport.h"

#include "Engine/Animation/KROSpineData.h"
#include "Engine/Graphics/KROEmitterProperties.h"
#include "Engine/Graphics/KROFont.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Resources/KROGfxImporters.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Resources/KROTextureLoading.h"

#include <GL/glew.h>
#include <chrono>

#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <vector>

using namespace KRO;

namespace
{

// The smallest pair of stages that links: the vertex stage hands nothing on but the position and
// the fragment stage reads no input, so the two need no matching names.
constexpr const char* kVertexSource = "#version 330 core\n"
                                      "layout(location = 0) in vec2 aPos;\n"
                                      "void main() { gl_Position = vec4(aPos, 0.0, 1.0); }\n";
constexpr const char* kFragmentSource = "#version 330 core\n"
                                        "out vec4 color;\n"
                                        "void main() { color = vec4(1.0); }\n";

class GfxImporterTest : public KROTest::BootGLTest
{
  protected:
    // The base brings up the GL context first. The importers must be registered before a test
    // scans a folder or loads a file, as they are what turns a file into a resource.
    void SetUp() override
    {
        BootGLTest::SetUp();
        Resources()->RegisterImporters();
    }

    static ResourceManager* Resources() { return GetInstance<ResourceManager>(); }

    // The repository's own data folder (the tests run in a folder of their own).
    std::filesystem::path RepoData(const std::string& relative) const { return mOldCwd / "data" / relative; }
};

} // namespace

TEST_F(GfxImporterTest, TexturesLoadThroughTheEngineFormOfTheirPath)
{
    WritePng("data/Images/pic.png", 4, 3, 7);
    WriteFile(Path("data/Images/bad.jpg"), "no image here");
    // The scan registers a wrapper per file and reads no picture yet; the import happens at the
    // first GetResource.
    Resources()->LoadFolder("data/Images/");
    // The wrapper's path is stored with backslashes; the import still finds the file.
    TResource<Texture>* pic = Resources()->GetResource<Texture>("pic.png");
    ASSERT_EQ(pic->mFilePath.mFullPath, "data\\Images\\pic.png");
    ASSERT_NE(pic->GetRawResource(), nullptr);
    EXPECT_EQ(pic->GetRawResource()->mWidth, 4);
    EXPECT_EQ(pic->GetRawResource()->mHeight, 3);
    EXPECT_NE(pic->GetRawResource()->mTextureId, 0u);

    TResource<Texture>* bad = Resources()->GetResource<Texture>("bad.jpg");
    // Even a picture that can't be decoded gives a Texture object, so callers can't tell failure
    // by a null pointer. No Default.png lies in this folder, which leaves the size at 0 by 0.
    ASSERT_NE(bad->GetRawResource(), nullptr);
    EXPECT_EQ(bad->GetRawResource()->mWidth, 0);
    EXPECT_EQ(bad->GetRawResource()->mHeight, 0);
}

TEST_F(GfxImporterTest, ADamagedImageImportedOnDemandShowsTheDefaultImage)
{
    // The default picture gets a size of its own, 2 by 3, so that the size alone shows below which
    // picture the damaged file ended up with.
    WritePng("data/Images/Default.png", 2, 3, 5);
    // The PNG signature with nothing after it: the file passes for a PNG by its first bytes and
    // fails only when decoded.
    WriteFile(Path("data/Images/cut.png"), "\x89PNG\r\n\x1a\n");
    Resources()->LoadFolder("data/Images/");
    // Not loaded yet: the first ask imports the file, and the default image with it.
    TResource<Texture>* cut = Resources()->GetResource<Texture>("cut.png");
    ASSERT_NE(cut->GetRawResource(), nullptr);
    EXPECT_EQ(cut->GetRawResource()->mWidth, 2);
    EXPECT_EQ(cut->GetRawResource()->mHeight, 3);
    EXPECT_NE(cut->GetRawResource()->mTextureId, 0u);
    // The default picture must be loaded under its own name as well, not just copied into the
    // damaged one.
    ASSERT_NE(Resources()->FindResource("Texture", "Default.png"), nullptr);
    EXPECT_NE(Resources()->FindResource("Texture", "Default.png")->GetRawResource(), nullptr);
}

TEST_F(GfxImporterTest, ShaderStagesFollowTheExtension)
{
    WriteFile(Path("data/Shaders/s.vert"), kVertexSource);
    WriteFile(Path("data/Shaders/s.frag"), kFragmentSource);
    Resources()->LoadFolder("data/Shaders/");
    // Both files are asked for as Shader; nothing but the extension tells the importer which stage
    // to compile.
    Shader* vertex = Resources()->GetResource<Shader>("s.vert")->GetRawResource();
    Shader* fragment = Resources()->GetResource<Shader>("s.frag")->GetRawResource();
    ASSERT_NE(vertex, nullptr);
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(vertex->mType, Shader::kVertex);
    EXPECT_EQ(fragment->mType, Shader::kFragment);
    EXPECT_EQ(vertex->mSource, kVertexSource);
    EXPECT_NE(vertex->mShaderId, 0u);
}

TEST_F(GfxImporterTest, AShaderProgramLinksTheTwoStagesItNames)
{
    WriteFile(Path("data/Shaders/s.vert"), kVertexSource);
    WriteFile(Path("data/Shaders/s.frag"), kFragmentSource);
    WriteFile(Path("data/Shaders/Good.shader"), R"({"VtxShader": "s.vert", "FragShader": "s.frag"})");
    // missing.frag is never written, so neither the scan nor the import can find a file for it.
    WriteFile(Path("data/Shaders/Half.shader"), R"({"VtxShader": "s.vert", "FragShader": "missing.frag"})");
    Resources()->LoadFolder("data/Shaders/");

    // Nothing has asked for the stages yet; importing the program is what loads them.
    ShaderProgram* good = Resources()->GetResource<ShaderProgram>("Good.shader")->GetRawResource();
    ASSERT_NE(good, nullptr);
    // The name is the file name with its extension.
    EXPECT_EQ(good->mName, "Good.shader");
    EXPECT_NE(good->mProgramId, 0u);

    // A stage no scan registered: an empty shader wrapper is made for it, and the program is made without it.
    ShaderProgram* half = Resources()->GetResource<ShaderProgram>("Half.shader")->GetRawResource();
    ASSERT_NE(half, nullptr);
    // FindResource only looks up and creates nothing, so a wrapper found here was made by the
    // import of Half.shader.
    IResource* missing = Resources()->FindResource("Shader", "missing.frag");
    ASSERT_NE(missing, nullptr);
    // The wrapper has neither an object nor a path, so there is no file it could be loaded from
    // later.
    EXPECT_EQ(missing->GetRawResource(), nullptr);
    EXPECT_TRUE(missing->mFilePath.mFullPath.empty());
}

TEST_F(GfxImporterTest, ABrokenShaderProgramDescriptorGivesNoProgram)
{
    WriteFile(Path("data/Shaders/s.vert"), kVertexSource);
    WriteFile(Path("data/Shaders/s.frag"), kFragmentSource);
    // One way of failing each: a missing key, a number and a null in place of a name, an array in
    // place of the object, and text that is not JSON. Both stages exist on disk, so only the
    // descriptor can be at fault.
    const std::pair<const char*, const char*> broken[] = {
        {"NoFrag.shader", R"({"VtxShader": "s.vert"})"},
        {"NumberFrag.shader", R"({"VtxShader": "s.vert", "FragShader": 3})"},
        {"NullVtx.shader", R"({"VtxShader": null, "FragShader": "s.frag"})"},
        {"Array.shader", R"(["s.vert", "s.frag"])"},
        {"NotJson.shader", "VtxShader = s.vert"},
    };
    for (const auto& [name, text] : broken)
        WriteFile(Path(std::string("data/Shaders/") + name), text);
    for (const auto& [name, text] : broken)
    {
        const std::string path = std::string("data/Shaders/") + name;
        // The folder is not scanned here, so no wrapper exists beforehand and a failed import has
        // to return null.
        EXPECT_EQ(Resources()->LoadResource(path.c_str(), false, false), nullptr) << name;
        // The failure must not leave an empty wrapper registered under the name either.
        EXPECT_EQ(Resources()->FindResource("ShaderProgram", name), nullptr) << name;
    }
}

TEST_F(GfxImporterTest, ImportingAFontWritesItsAtlasBesideIt)
{
    std::filesystem::create_directories(Path("data/Fonts"));
    std::filesystem::copy_file(RepoData("Fonts/Cynax_V1.ttf"), Path("data/Fonts/Face.ttf"));
    // The scan runs before Face.png is written. In the other order it would register the picture
    // as a Texture, and the last check of this test could not hold.
    Resources()->LoadFolder("data/Fonts/");
    WriteFile(Path("data/Fonts/Face.png"), "an older atlas"); // replaced by the import

    TResource<FontInfo>* font = Resources()->GetResource<FontInfo>("Face.ttf");
    ASSERT_NE(font->GetRawResource(), nullptr);
    // FontInfo reports the type record of IBase, so a font has to be looked up under "IBase" and
    // its file name.
    EXPECT_EQ(font->ResourceTypeName(), std::string("IBase"));
    EXPECT_EQ(Resources()->FindResource("IBase", "Face.ttf"), font);
    EXPECT_EQ(font->GetRawResource()->mFontSize, 96.0f);

    int width = 0;
    int height = 0;
    int channels = 0;
    // stbi_info reads just the header and returns 1 on success. The older atlas was plain text, so
    // success alone proves that the import replaced it.
    ASSERT_EQ(stbi_info(Path("data/Fonts/Face.png").c_str(), &width, &height, &channels), 1);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 1024);
    EXPECT_EQ(channels, 4);
    // The written atlas is not registered by the import.
    EXPECT_EQ(Resources()->FindResource("Texture", "Face.png"), nullptr);
}

TEST_F(GfxImporterTest, AFontThatCannotBeBakedStillGivesItsWrapper)
{
    WriteFile(Path("data/Fonts/Broken.ttf"), "not a font");
    Resources()->LoadFolder("data/Fonts/");
    IResource* wrapper = Resources()->LoadResource("data/Fonts/Broken.ttf", true, false);
    // A font keeps its wrapper when the bake fails, whereas a broken shader program gives none.
    // Callers have to check the raw resource, not just the wrapper.
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetRawResource(), nullptr);
    EXPECT_FALSE(Exists(Path("data/Fonts/Broken.png")));
}

TEST_F(GfxImporterTest, AModelIsTheUnitQuadWhateverTheFileHolds)
{
    WriteFile(Path("data/Models/Anything.model"), "ignored");
    Resources()->LoadFolder("data/Models/");
    Model* model = Resources()->GetResource<Model>("Anything.model")->GetRawResource();
    ASSERT_NE(model, nullptr);
    // Six vertices: two triangles of three, with the shared corners repeated.
    EXPECT_EQ(model->mVertices.size(), 6u);
    EXPECT_EQ(model->mName, "Anything.model");
}

TEST_F(GfxImporterTest, ASkeletonDescriptorLoadsTheSkeletonItNames)
{
    // The files go to the same relative place as in the repository, because a descriptor names its
    // files by paths such as data/Spine/test/test_skeleton.json, counted from the working folder.
    std::filesystem::create_directories(Path("data/Spine/test"));
    for (const char* file :
         {"test_skeleton.json", "test_skeleton.atlas", "test_skeleton.png", "test_skeleton.spinedata"})
        std::filesystem::copy_file(RepoData(std::string("Spine/test/") + file),
                                   Path(std::string("data/Spine/test/") + file));
    // Names an existing skeleton file but no atlas, so the missing key is the only thing wrong
    // with it.
    WriteFile(Path("data/Spine/test/NoAtlas.spinedata"), R"({"jsonPath": "data/Spine/test/test_skeleton.json"})");
    WriteFile(Path("data/Spine/test/Unreadable.spinedata"), "{");
    Resources()->LoadFolder("data/Spine/test/");

    SpineData* good = Resources()->GetResource<SpineData>("test_skeleton.spinedata")->GetRawResource();
    ASSERT_NE(good, nullptr);
    EXPECT_NE(good->mSkeletonData, nullptr);
    // Bad descriptors are reported and give an empty skeleton resource, never an end of the game.
    for (const char* name : {"NoAtlas.spinedata", "Unreadable.spinedata"})
    {
        // The SpineData object exists even when its descriptor is bad, so code that uses it must
        // check mSkeletonData and not only the pointer to the resource.
        SpineData* empty = Resources()->GetResource<SpineData>(name)->GetRawResource();
        ASSERT_NE(empty, nullptr) << name;
        EXPECT_EQ(empty->mSkeletonData, nullptr) << name;
    }
}

TEST_F(GfxImporterTest, ParticleSettingsThatCannotBeReadGiveAnEmptyWrapper)
{
    WriteFile(Path("data/Particles/Bad.gfx"), "{");
    Resources()->LoadFolder("data/Particles/");
    // An emitter over an empty wrapper draws nothing, instead of running defaults as if they had been read.
    EXPECT_EQ(Resources()->GetResource<EmitterProperties>("Bad.gfx")->GetRawResource(), nullptr);
}

TEST_F(GfxImporterTest, EveryProgramTheGameShipsCompilesAndLinks)
{
    std::filesystem::create_directories(Path("data/Shaders"));
    std::vector<std::string> programs;
    for (const auto& entry : std::filesystem::directory_iterator(RepoData("Shaders")))
    {
        // Every entry is copied, not only the .shader files, since each program names its stages
        // by file and they must be there for the scan.
        std::filesystem::copy_file(entry.path(), Path("data/Shaders/" + entry.path().filename().string()));
        if (entry.path().extension() == ".shader")
            programs.push_back(entry.path().filename().string());
    }
    Resources()->LoadFolder("data/Shaders/");
    // Without this an empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(programs.empty());
    for (const std::string& name : programs)
    {
        ShaderProgram* program = Resources()->GetResource<ShaderProgram>(name.c_str())->GetRawResource();
        ASSERT_NE(program, nullptr) << name;
        GLint linked = GL_FALSE;
        // Asks GL itself for the link status; a program object alone does not prove a link, as a
        // program is also made when a stage is missing.
        glGetProgramiv(program->mProgramId, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << name;
    }
    // The streamed text is evaluated only when the check fails, and then the list has an entry, so
    // front() is never called on an empty list.
    EXPECT_TRUE(RecordedMessageBoxes().empty()) << RecordedMessageBoxes().front().mText;
}

TEST_F(GfxImporterTest, TheBootLeavesAFontAtlasToItsBakeWhichFillsItWithTheRasterisedPixels)
{
    std::filesystem::create_directories(Path("data/Fonts"));
    std::filesystem::copy_file(RepoData("Fonts/Cynax_V1.ttf"), Path("data/Fonts/Face.ttf"));
    // Called for the Face.png it writes next to the font. The caller owns the returned FontInfo,
    // which is not needed here, and deleting a null result would do no harm.
    delete BakeFontFile(Path("data/Fonts/Face.ttf").c_str()); // the atlas a former start left
    WritePng("data/Images/pic.png", 4, 3, 7);
    // Face.png is already on disk at this point, so the scan registers a Texture wrapper for it
    // next to the font's own.
    Resources()->LoadFolder("data/Fonts/");
    Resources()->LoadFolder("data/Images/");

    // The decode stage takes every picture but the atlas of the font that is still to be baked.
    const TextureLoadReport report = LoadTexturesParallel(TextureLoadOptions());
    // Two pictures are registered, pic.png and Face.png, and only the first is counted.
    EXPECT_EQ(report.mTextures, 1u);
    // Looked up with FindResource because GetResource would import the atlas from its file and
    // spoil the next check.
    auto* atlas = dynamic_cast<TResource<Texture>*>(Resources()->FindResource("Texture", "Face.png"));
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetRawResource(), nullptr);

    // Baking the font hands its pixels to that very wrapper: the same picture the PNG holds.
    ASSERT_NE(Resources()->GetResource<FontInfo>("Face.ttf")->GetRawResource(), nullptr);
    const Texture* texture = atlas->GetRawResource();
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->mTextureId, 0u);
    ASSERT_EQ(texture->mWidth, 1024);
    ASSERT_EQ(texture->mHeight, 1024);
    uint8_t* decoded = nullptr;
    int32_t w = 0, h = 0;
    // LoadImageRGBA allocates the pixels and leaves them to the caller, who frees them with
    // delete[].
    ASSERT_TRUE(LoadImageRGBA(Path("data/Fonts/Face.png").c_str(), decoded, w, h));
    // 1024 x 1024 pixels of 4 bytes, 4194304 in all. The rows are compared without flipping, so
    // the loader and the bake's hand-over must agree on the row order.
    EXPECT_EQ(std::memcmp(decoded, texture->mPixels, 1024u * 1024u * 4u), 0);
    delete[] decoded;
    // What the GPU got is the same picture.
    std::vector<uint8_t> uploaded(1024u * 1024u * 4u);
    glBindTexture(GL_TEXTURE_2D, texture->GLName());
    // A row is 4096 bytes, a multiple of GL's default pack alignment of 4, so the rows arrive
    // without padding and the block can be compared in one go.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
    EXPECT_EQ(std::memcmp(uploaded.data(), texture->mPixels, uploaded.size()), 0);
}

TEST_F(GfxImporterTest, AnAtlasAskedForBeforeItsFontIsBakedLoadsFromItsFile)
{
    std::filesystem::create_directories(Path("data/Fonts"));
    std::filesystem::copy_file(RepoData("Fonts/Cynax_V1.ttf"), Path("data/Fonts/Face.ttf"));
    delete BakeFontFile(Path("data/Fonts/Face.ttf").c_str());
    Resources()->LoadFolder("data/Fonts/");
    // Skips the atlas, as the font is not baked yet, so the wrapper is still empty when the next
    // line asks for it.
    LoadTexturesParallel(TextureLoadOptions());
    // GetResource can't wait for the bake: it imports the PNG that the earlier bake left on disk.
    const Texture* texture = Resources()->GetResource<Texture>("Face.png")->GetRawResource();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->mWidth, 1024);
    // The font baked afterwards leaves the loaded texture alone.
    ASSERT_NE(Resources()->GetResource<FontInfo>("Face.ttf")->GetRawResource(), nullptr);
    // Compares the pointer, not the pixels: whoever already holds this texture must not have it
    // replaced by a later bake.
    EXPECT_EQ(Resources()->GetResource<Texture>("Face.png")->GetRawResource(), texture);
}

// The boot's bakes ahead of the import: the same font, metrics and atlas as a bake at the import; a font that
// cannot be baked reported once; a file changed after its bake started baked anew.
TEST_F(GfxImporterTest, AFontBakedAheadIsTheFontTheImportWouldBake)
{
    std::filesystem::create_directories(Path("data/Fonts"));
    std::filesystem::copy_file(RepoData("Fonts/Cynax_V1.ttf"), Path("data/Fonts/Face.ttf"));
    std::filesystem::copy_file(RepoData("Fonts/Cynax_V1.ttf"), Path("data/Fonts/Later.ttf"));
    WriteFile(Path("data/Fonts/Broken.ttf"), "not a font");
    uint8_t* expectedAtlas = nullptr;
    // The reference bake, made directly and without the importer. The second argument receives the
    // rasterised pixels, which then belong to the caller.
    std::unique_ptr<FontInfo> expected(BakeFontFile(Path("data/Fonts/Face.ttf").c_str(), &expectedAtlas));
    ASSERT_NE(expected, nullptr);
    // The array form of unique_ptr, so that the pixels are released with delete[].
    std::unique_ptr<uint8_t[]> expectedPixels(expectedAtlas);
    Resources()->LoadFolder("data/Fonts/");
    // Removed only after the scan: the scan needs the file to register the atlas wrapper, and its
    // absence now makes the later Exists check prove that a bake wrote it again.
    std::filesystem::remove(Path("data/Fonts/Face.png")); // written again by the bake ahead

    // Importers are kept by extension, dot included. StartBakes belongs to FontInfoImporter, hence
    // the cast, which gives null for an importer of another type.
    auto* fonts = dynamic_cast<FontInfoImporter*>(Resources()->mImporters[".ttf"].get());
    ASSERT_NE(fonts, nullptr);
    // Recording starts before the bakes do, so a report from the bake ahead and one from the
    // import would both be counted.
    SetReportRecording(true);
    ClearRecordedReports();
    fonts->StartBakes(FontsToBake());
    // Face, Later and Broken are still waiting: a started bake does not take a font off the list,
    // only its import does.
    EXPECT_EQ(FontsToBake().size(), 3u) << "nothing is imported by starting the bakes";
    // Changed after its bake started: baked again at the import, from what the file holds then.
    const auto written = std::filesystem::last_write_time(Path("data/Fonts/Later.ttf"));
    WriteFile(Path("data/Fonts/Later.ttf"), "no longer a font");
    // The time is set by hand because a rewrite straight after the copy could fall within the file
    // system's time resolution and keep the old stamp.
    std::filesystem::last_write_time(Path("data/Fonts/Later.ttf"), written + std::chrono::seconds(5));

    const FontInfo* face = Resources()->GetResource<FontInfo>("Face.ttf")->GetRawResource();
    EXPECT_EQ(Resources()->GetResource<FontInfo>("Broken.ttf")->GetRawResource(), nullptr);
    // The bake that was started saw a good font, so a null here shows that its result was dropped
    // and the new content was tried instead.
    EXPECT_EQ(Resources()->GetResource<FontInfo>("Later.ttf")->GetRawResource(), nullptr);
    // Copied out before the recorder is switched off and cleared; the counting at the end works on
    // this copy.
    std::vector<RecordedReport> reports = RecordedReports();
    SetReportRecording(false);
    ClearRecordedReports();

    ASSERT_NE(face, nullptr);
    json got, want;
    // The two fonts are separate objects, so they are compared by what they write to JSON.
    face->ToJson(got);
    expected->ToJson(want);
    EXPECT_EQ(got, want);
    EXPECT_TRUE(Exists(Path("data/Fonts/Face.png")));
    // The atlas wrapper the scan registered holds the rasterised pixels (bottom row first).
    const auto* atlas = dynamic_cast<TResource<Texture>*>(Resources()->FindResource("Texture", "Face.png"));
    ASSERT_NE(atlas, nullptr);
    ASSERT_NE(atlas->GetRawResource(), nullptr);
    ASSERT_EQ(atlas->GetRawResource()->mWidth, 1024);
    const size_t row = 1024u * 4u;
    int differingRows = 0;
    // The wrapper's rows run from the bottom up and the reference from the top down, so row 0 is
    // compared with row 1023 and row 1023 with row 0. Counting the differing rows, where one
    // memcmp would only say no, shows how far off a failure is.
    for (size_t y = 0; y < 1024; ++y)
        differingRows +=
            std::memcmp(atlas->GetRawResource()->mPixels + y * row, expectedPixels.get() + (1023 - y) * row, row) != 0;
    EXPECT_EQ(differingRows, 0);
    int broken = 0;
    // Later.ttf fails as well and may be reported, so only reports naming Broken.ttf count. Two of
    // them would mean that the import repeated the failure the bake ahead had already reported.
    for (const RecordedReport& r : reports)
        broken += r.mText.find("Broken.ttf") != std::string::npos;
    EXPECT_EQ(broken, 1);
}
