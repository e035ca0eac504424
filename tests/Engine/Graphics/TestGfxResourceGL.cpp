// Models, shaders, programs and textures in a real GL 3.3 core context.
#include "GfxTestSupport.h"
#include "TestFiles.h"

#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Math/KRVec4.h"

#include <memory>
#include <thread>

using namespace KRO;
using namespace KRO::Test;

namespace
{
// Each test creates resources through mGfx or a local Texture, then checks both the C++ object and
// what the GL context reports: link status, pixels read back, texture bytes. Programs are built
// from shader resources that GetResource fetches or ProvideResource files, and FindGfxResource
// finds the finished objects again by file name. Compile and link errors arrive as recorded
// message boxes, so the error tests depend on their number and order. The drawing tests set a
// program first, draw a range of vertices and read single pixels, with y = 0 at the bottom of the
// target.
class GfxResourceTest : public GfxTest
{
};

// Exact comparison is sound here because the expected channels are 0 or 1, which a float holds
// without rounding.
bool ColorIs(const KRVec4& c, float r, float g, float b, float a)
{
    return c.x == r && c.y == g && c.z == b && c.w == a;
}
} // namespace

TEST_F(GfxResourceTest, InitializeBuildsTheThreeBuiltInProgramsAndTheLineBatch)
{
    for (const char* name : {"Line.shader", "TextureMap.shader", "VertexColor.shader"})
    {
        ShaderProgram* program = FindGfxResource<ShaderProgram>(name);
        ASSERT_NE(program, nullptr) << name;
        // Starts as GL_FALSE so that a query which writes nothing cannot pass for a linked
        // program.
        GLint linked = GL_FALSE;
        glGetProgramiv(program->mProgramId, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << name;
        ASSERT_NE(program->mShaders[0], nullptr);
        EXPECT_EQ(program->mShaders[0]->mName, "VertexTransform.vert") << name;
        // Compares the resource pointers, not just the names: the three programs share one vertex
        // shader resource instead of loading a copy each.
        EXPECT_EQ(program->mShaders[0], GetResource<Shader>("VertexTransform.vert")) << name;
    }
    EXPECT_EQ(gLineProgram, FindGfxResource<ShaderProgram>("Line.shader"));
    ASSERT_NE(gDebugLineModel, nullptr);
    // Lines take two vertices each, so 4096 vertices leave room for 2048 debug lines.
    EXPECT_EQ(gDebugLineModel->mVertices.size(), 4096u);
    EXPECT_EQ(gDebugLineModel->mPrimitive, Model::kLines);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
    // Nothing above left an OpenGL error pending (glewInit's leftover included).
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Covers ownership when two programs carry one name. BuiltinProgram answers from the system's own
// programs, while FindGfxResource answers from the registry, where the latest program filed under
// a name wins. Shutdown may therefore remove an entry only if it still points to the system's own
// program.
TEST_F(GfxResourceTest, TheBuiltInProgramsBelongToTheSystemAndLeaveTheRegistryWithIt)
{
    for (const char* name : {"Line.shader", "TextureMap.shader", "VertexColor.shader"})
    {
        ASSERT_NE(mGfx->BuiltinProgram(name), nullptr) << name;
        EXPECT_EQ(mGfx->BuiltinProgram(name), FindGfxResource<ShaderProgram>(name)) << name;
    }
    EXPECT_EQ(mGfx->BuiltinProgram("Slider.shader"), nullptr);
    // A program filed later under a built-in's name (as the importer of a descriptor files one) takes the
    // registry's entry; the system's own program stays its own.
    std::unique_ptr<ShaderProgram> loaded(mGfx->CreateShaderProgram("data/Shaders/VertexColor.shader",
                                                                    GetResource<Shader>("VertexTransform.vert"),
                                                                    GetResource<Shader>("VertexColor.frag")));
    EXPECT_NE(mGfx->BuiltinProgram("VertexColor.shader"), loaded.get());
    EXPECT_EQ(FindGfxResource<ShaderProgram>("VertexColor.shader"), loaded.get());

    ReturnBorrowedPrograms();
    DeleteAllSingletons();
    // The system went with the singletons, so the fixture's pointer is cleared before anything can
    // use it again.
    mGfx = nullptr;
    EXPECT_EQ(FindGfxResource<ShaderProgram>("Line.shader"), nullptr);
    EXPECT_EQ(FindGfxResource<ShaderProgram>("TextureMap.shader"), nullptr);
    EXPECT_EQ(FindGfxResource<ShaderProgram>("VertexColor.shader"), loaded.get()) << "not the system's to remove";
    EXPECT_EQ(gLineProgram, nullptr);
    // The unique_ptr deletes the program only when the test ends, so the entry is taken out while
    // its object is still alive.
    UnregisterGfxObject("ShaderProgram", loaded.get());
    EXPECT_EQ(FindGfxResource<ShaderProgram>("VertexColor.shader"), nullptr);
}

// The content of the file has no influence on the geometry: an empty file, a text describing a
// single triangle and the shipped quad all give the same six vertices.
TEST_F(GfxResourceTest, EveryModelFileGivesTheSixVertexUnitQuad)
{
    std::string empty = WriteTempFile("models/Empty.model", "");
    std::string text = WriteTempFile("models/Other.model", "v 1 2 3\nf 1 2 3\n");
    // The explicit std::string gives the three list elements one type; with a bare literal the
    // loop's initializer list could not be deduced.
    for (const std::string& path : {empty, text, std::string("data/Models/Quad.model")})
    {
        Model* model = mGfx->LoadModel(path.c_str());
        // An assertion that ends the test, because the checks below index up to v[5].
        ASSERT_EQ(model->mVertices.size(), 6u) << path;
        EXPECT_EQ(model->mPrimitive, Model::kTriangles);
        EXPECT_EQ(model->mFillMode, Model::kFill);
        const Vertex* v = model->mVertices.data();
        // The order is top-left, bottom-left, bottom-right for the first triangle, and the second
        // one ends at the top-right. Texture v is 1 at the top edge, which fits images stored with
        // the bottom row first.
        EXPECT_TRUE(v[0].mPosition.x == -0.5f && v[0].mPosition.y == 0.5f && v[0].mTexCoord.y == 1.0f);
        EXPECT_TRUE(ColorIs(v[0].mColor, 1, 0, 0, 1));
        EXPECT_TRUE(ColorIs(v[1].mColor, 1, 1, 0, 1));
        EXPECT_TRUE(ColorIs(v[2].mColor, 0, 1, 0, 1));
        EXPECT_TRUE(v[5].mPosition.x == 0.5f && v[5].mPosition.y == 0.5f && v[5].mTexCoord.x == 1.0f);
        EXPECT_TRUE(ColorIs(v[5].mColor, 0, 0, 1, 1));
        EXPECT_EQ(FindGfxResource<Model>(FileNameOf(path)), model);
    }
}

// The extension is compared with its case, and whatever is not ".frag" becomes a vertex stage. The
// ".FRAG" file therefore holds vertex source: it has to compile as a vertex shader for the final
// check on message boxes to hold.
TEST_F(GfxResourceTest, OnlyTheExactFragExtensionMakesAFragmentStage)
{
    std::string frag = WriteTempFile("stages/a.frag", "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1); }\n");
    std::string upper = WriteTempFile("stages/b.FRAG", "#version 330 core\nvoid main() { gl_Position = vec4(0); }\n");
    std::string vert = WriteTempFile("stages/c.vert", "#version 330 core\nvoid main() { gl_Position = vec4(0); }\n");
    EXPECT_EQ(mGfx->LoadShader(frag.c_str())->mType, Shader::kFragment);
    EXPECT_EQ(mGfx->LoadShader(upper.c_str())->mType, Shader::kVertex);
    Shader* v = mGfx->LoadShader(vert.c_str());
    EXPECT_EQ(v->mType, Shader::kVertex);
    EXPECT_EQ(v->mName, "c.vert");
    EXPECT_EQ(FindGfxResource<Shader>("c.vert"), v);
    // A null path gives a null shader and, as the next check shows, no message box.
    EXPECT_EQ(mGfx->LoadShader(nullptr), nullptr);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(GfxResourceTest, ACompileErrorShowsTheLogUnderThePathAndTheLinkFailsVisibly)
{
    std::string bad = WriteTempFile("broken/Broken.frag", "#version 330 core\nvoid main() { this is not glsl }\n");
    Shader* shader = mGfx->LoadShader(bad.c_str());
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    // The caption is cut to 99 characters. substr leaves a shorter string whole, so the check
    // holds however long the temporary directory's path is.
    EXPECT_EQ(RecordedMessageBoxes()[0].mCaption, ("Shader Compilation Error: " + bad).substr(0, 99));
    EXPECT_FALSE(RecordedMessageBoxes()[0].mText.empty());
    // The GL shader object outlives the failed compile, so the program below can still be built
    // from it.
    EXPECT_NE(shader->mShaderId, 0u);

    // Filing the broken shader as a resource lets the program take it like any other stage.
    // Linking then fails in turn and adds the second message box, after the one from compiling.
    ShaderProgram* program = mGfx->CreateShaderProgram("Broken.shader", GetResource<Shader>("VertexTransform.vert"),
                                                       ProvideResource<Shader>("Broken.frag", shader, bad));
    ASSERT_EQ(RecordedMessageBoxes().size(), 2u);
    EXPECT_EQ(RecordedMessageBoxes()[1].mCaption, "Shader Linking Error");
    // Still made and registered: drawing with it shows nothing but does not stop the game.
    EXPECT_EQ(FindGfxResource<ShaderProgram>("Broken.shader"), program);
}

TEST_F(GfxResourceTest, AVeryLongPathIsCutInTheCompileErrorCaption)
{
    // The file name alone has 125 characters. With the 26 of "Shader Compilation Error: " the full
    // caption would be at least 151 long, so it must be cut to exactly 99.
    std::string bad = WriteTempFile(std::string(120, 'x') + ".frag", "not glsl at all");
    mGfx->LoadShader(bad.c_str());
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].mCaption.size(), 99u);
}

// Loading a missing file still returns a Shader, with its path set and its source empty, and
// reports nothing. The only message box comes from linking, so a caller who wants to notice the
// problem earlier has to look at mSource.
TEST_F(GfxResourceTest, AMissingSourceFileCompilesNothingAndSurfacesAtLink)
{
    Shader* missing = mGfx->LoadShader("data/Shaders/NoSuchFile.frag");
    EXPECT_TRUE(missing->mSource.empty());
    EXPECT_EQ(missing->mFilePath, "data/Shaders/NoSuchFile.frag");
    EXPECT_TRUE(RecordedMessageBoxes().empty());
    mGfx->CreateShaderProgram("Missing.shader", GetResource<Shader>("VertexTransform.vert"),
                              ProvideResource<Shader>("NoSuchFile.frag", missing, "data/Shaders/NoSuchFile.frag"));
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].mCaption, "Shader Linking Error");
}

// CreateShaderProgram places a stage by the shader's own mType, not by the argument position it
// was passed in. When both arguments are of one kind, the later one keeps the slot.
TEST_F(GfxResourceTest, StagesGoToTheSlotOfTheirOwnKind)
{
    TResource<Shader>* vertex = GetResource<Shader>("VertexTransform.vert");
    TResource<Shader>* line = GetResource<Shader>("Line.frag");
    TResource<Shader>* color = GetResource<Shader>("VertexColor.frag");

    // A descriptor whose vertex entry names a fragment file: that file takes the fragment slot, the real
    // fragment entry then replaces it, and the program has no vertex stage.
    ShaderProgram* swapped = mGfx->CreateShaderProgram("Swapped.shader", line, color);
    EXPECT_EQ(swapped->mShaders[Shader::kVertex], nullptr);
    EXPECT_EQ(swapped->mShaders[Shader::kFragment], color);
    EXPECT_EQ(swapped->mName, "Swapped.shader");

    // Without a fragment stage nothing is linked.
    ShaderProgram* vertexOnly = mGfx->CreateShaderProgram("VertexOnly.shader", vertex, nullptr);
    EXPECT_EQ(vertexOnly->mShaders[Shader::kVertex], vertex);
    // Starts as GL_TRUE, so the GL_FALSE below must have come from the query.
    GLint linked = GL_TRUE;
    glGetProgramiv(vertexOnly->mProgramId, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_FALSE);

    // A resource no file backs holds no shader, and a shader whose kind was never decided has no slot:
    // neither is read through nor placed.
    TResource<Shader>* unknown = GetResource<Shader>("NeverRegistered.vert");
    // Guards the premise of the case: GetResource returns a resource object even for a name it
    // cannot load, and only the raw pointer inside is null.
    ASSERT_EQ(unknown->GetRawResource(), nullptr);
    ShaderProgram* skipped = mGfx->CreateShaderProgram("Unknown.shader", unknown, color);
    EXPECT_EQ(skipped->mShaders[Shader::kVertex], nullptr);
    EXPECT_EQ(skipped->mShaders[Shader::kFragment], color);
    // A Shader made directly, without LoadShader, has had no file extension to decide its kind.
    TResource<Shader>* undecided = ProvideResource<Shader>("Undecided.vert", new Shader, "Undecided.vert");
    EXPECT_EQ(mGfx->CreateShaderProgram("Undecided.shader", undecided, color)->mShaders[Shader::kVertex], nullptr);

    // Linked programs keep no shader attached.
    GLint attached = -1;
    // The initial -1 is no possible count, so the 0 expected below must have been written by GL.
    glGetProgramiv(FindGfxResource<ShaderProgram>("TextureMap.shader")->mProgramId, GL_ATTACHED_SHADERS, &attached);
    EXPECT_EQ(attached, 0);
}

TEST_F(GfxResourceTest, TheQuadDrawsItsCornerColoursAndWireframeDrawsOnlyOutlines)
{
    Model* quad = mGfx->LoadModel("data/Models/Quad.model");
    ShaderProgram* program = FindGfxResource<ShaderProgram>("VertexColor.shader");
    // Scaled to fill clip space: the quad covers the whole target.
    UseProgram(program, KRMtx44::Scale(2, 2, 1));
    // The pair -1, -1 stands for the whole model.
    DrawModelRange(quad, -1, -1);
    const int w = GLTestContext::kWidth, h = GLTestContext::kHeight;
    // Near the corners the interpolated colour is close to the corner's own.
    EXPECT_RGBA_NEAR(ReadPixel(0, h - 1), (Rgba{255, 0, 0, 255}), 4);     // top-left red
    EXPECT_RGBA_NEAR(ReadPixel(0, 0), (Rgba{255, 255, 0, 255}), 4);       // bottom-left yellow
    EXPECT_RGBA_NEAR(ReadPixel(w - 1, 0), (Rgba{0, 255, 0, 255}), 4);     // bottom-right green
    EXPECT_RGBA_NEAR(ReadPixel(w - 1, h - 1), (Rgba{0, 0, 255, 255}), 4); // top-right blue

    glClear(GL_COLOR_BUFFER_BIT);
    // At scale 1 the corners stay at -0.5 and 0.5 in clip space, so the outline runs from a
    // quarter to three quarters of the target in both directions.
    UseProgram(program, KRMtx44::Scale(1, 1, 1));
    quad->mFillMode = Model::kWireframe;
    DrawModelRange(quad, -1, -1);
    // The polygon mode is context state that outlives a draw call, so it is set back to filled
    // before anything else is drawn.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    EXPECT_EQ(ReadPixel(w / 2 - 20, h / 2 + 20).a, 0) << "inside a triangle stays empty";
    // The left edge lies on pixel column w / 4 give or take the rasteriser's rounding.
    int edgePixels = 0;
    // Five columns around w / 4 are examined and one hit is enough, since the exact column of a
    // line on a pixel boundary depends on the rasteriser.
    for (int x = w / 4 - 2; x <= w / 4 + 2; ++x)
        edgePixels += ReadPixel(x, h / 2 + 30).a > 0;
    EXPECT_GE(edgePixels, 1) << "the left edge is drawn";
}

TEST_F(GfxResourceTest, ARangeDrawsOnlyItsVerticesAndAnUpdateResendsThem)
{
    Model* quad = mGfx->LoadModel("Range.model");
    for (Vertex& v : quad->mVertices)
        v.mColor = KRVec4(1, 1, 1, 1);
    // Changing mVertices alters only the copy in memory; the new colours reach GL with this call.
    quad->Upload();
    ShaderProgram* program = FindGfxResource<ShaderProgram>("VertexColor.shader");
    UseProgram(program, KRMtx44::Scale(2, 2, 1));
    const int w = GLTestContext::kWidth, h = GLTestContext::kHeight;

    // The first triangle (top-left, bottom-left, bottom-right) only.
    DrawModelRange(quad, 0, 2);
    // Pixel (10, 10) is near the bottom-left corner, inside the first triangle. The one at (w -
    // 10, h - 10) is near the top-right corner, which only the second triangle covers.
    EXPECT_EQ(ReadPixel(10, 10), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(ReadPixel(w - 10, h - 10).a, 0);

    // Re-send a recoloured second triangle and draw it alone with base vertex 3.
    for (int i = 3; i < 6; ++i)
        quad->mVertices[i].mColor = KRVec4(0, 0, 1, 1);
    UpdateModelVertices(quad, 10); // clamped to the six vertices
    DrawModelRange(quad, 3, 5);
    EXPECT_EQ(ReadPixel(w - 10, h - 10), (Rgba{0, 0, 255, 255}));
    // Still white from the earlier draw, as there was no clear in between: the range 3..5 left the
    // first triangle's area alone.
    EXPECT_EQ(ReadPixel(10, 10), (Rgba{255, 255, 255, 255}));

    // Nothing for an empty range or a negative last index.
    glClear(GL_COLOR_BUFFER_BIT);
    DrawModelRange(quad, 2, 1);
    UpdateModelVertices(quad, -1);
    EXPECT_EQ(ReadPixel(w / 2, h / 2).a, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

namespace
{
// Reads level 0 back as RGBA bytes, in the row order GL stores. The texture stays bound
// afterwards, and the wrap and filter queries of the next test rely on that.
std::vector<uint8_t> ReadTexture(const Texture& texture)
{
    // The cast comes first so that the whole product is computed in size_t.
    std::vector<uint8_t> pixels(static_cast<size_t>(texture.mWidth) * texture.mHeight * 4);
    glBindTexture(GL_TEXTURE_2D, texture.mTextureId);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
} // namespace

TEST_F(GfxResourceTest, ATextureUploadsItsPixelsAndKeepsThem)
{
    std::string path = WriteTempPng("tex/one.png", 1, 1, 4, {12, 34, 56, 78});
    Texture texture0;
    Texture* texture = &texture0;
    texture->Load(path.c_str());
    ASSERT_NE(texture->mTextureId, 0u);
    // The decoded pixels stay in memory after the upload, so Upload can send them again without
    // the file.
    ASSERT_NE(texture->mPixels, nullptr);
    EXPECT_EQ(ReadTexture(*texture), (std::vector<uint8_t>{12, 34, 56, 78}));
    GLint wrap = 0, filter = 0;
    // Asks about the texture that ReadTexture left bound.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(wrap, GL_REPEAT);
    EXPECT_EQ(filter, GL_LINEAR);
}

TEST_F(GfxResourceTest, ReloadingReplacesTheImageButKeepsTheTextureObject)
{
    std::string small = WriteTempPng("tex/small.png", 1, 1, 4, {1, 2, 3, 4});
    std::string big = WriteTempPng("tex/big.png", 2, 1, 4, {9, 9, 9, 9, 7, 7, 7, 7});
    Texture texture;
    texture.Load(small.c_str());
    const uint32_t id = texture.mTextureId;
    texture.Load(big.c_str());
    // The same id after an image of another size means that whoever holds it sees the new image
    // without being told.
    EXPECT_EQ(texture.mTextureId, id);
    EXPECT_EQ(texture.mWidth, 2);
    EXPECT_EQ(ReadTexture(texture), (std::vector<uint8_t>{9, 9, 9, 9, 7, 7, 7, 7}));

    // A failed load keeps the size and the GL content but no pixels; an upload then does nothing.
    texture.Load((TempDir() + "/tex/missing.png").c_str());
    EXPECT_EQ(texture.mPixels, nullptr);
    EXPECT_EQ(texture.mWidth, 2);
    texture.Upload();
    // The bytes of the second image are still there: with mPixels null, Upload neither clears the
    // texture nor raises an error.
    EXPECT_EQ(ReadTexture(texture), (std::vector<uint8_t>{9, 9, 9, 9, 7, 7, 7, 7}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A GL context is current on one thread at a time, so the worker only decodes into memory. The
// join must come before the GL calls, which read the pixels and size the worker wrote, and the
// texture object must exist before Upload fills it.
TEST_F(GfxResourceTest, DecodingOnAWorkerThreadThenUploadingOnTheMainThread)
{
    std::string path = WriteTempPng("tex/worker.png", 1, 2, 4, {255, 0, 0, 255, 0, 0, 255, 255});
    Texture texture;
    std::thread worker([&] { texture.LoadPixels(path.c_str()); });
    worker.join();
    texture.CreateGLTexture();
    texture.Upload();
    // Bottom row (blue) first.
    EXPECT_EQ(ReadTexture(texture), (std::vector<uint8_t>{0, 0, 255, 255, 255, 0, 0, 255}));
}
