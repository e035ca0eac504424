// Collider outlines while the engine is paused, drawn for real through the debug-line batch in a GL context.
#include "PhysicsTestWorld.h"

#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Math/KRMtx44.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Support/GLTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

using namespace KRO;
using namespace KROTest;

namespace
{

class ColliderOutlineTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mGL = KRO::Test::GLTestContext::Get();
        ASSERT_NE(mGL, nullptr) << "outline tests need a display with OpenGL 3.3 core: "
                                << KRO::Test::GLTestContext::Error();
        mGL->Bind();
        mGL->ResetState();
        SetMessageBoxRecording(true);
        mWorld = std::make_unique<PhysicsWorld>();
        // The graphics system takes its shader files from the resource manager; the importers that would
        // load them at boot are not part of this test, so the files are provided the way they would be.
        Graphics* gfx = GetInstance<Graphics>();
        for (const char* name : {"VertexTransform.vert", "Line.frag", "TextureMap.frag", "VertexColor.frag"})
        {
            const std::string path = std::string("data/Shaders/") + name;
            Shader* shader = gfx->LoadShader(path.c_str());
            shader->mName = name;
            TResource<Shader>* resource = GetInstance<ResourceManager>()->GetResource<Shader>(name);
            resource->SetRawResource(shader, true);
            resource->mFilePath.SetPath(path.c_str());
        }
        ASSERT_TRUE(gfx->Initialize());
        ASSERT_NE(gDebugLineModel, nullptr);
        gDebugLineCount = 0;
    }
    void TearDown() override
    {
        mWorld.reset(); // also deletes every singleton
        SetMessageBoxRecording(false);
    }

    KRO::Test::GLTestContext* mGL = nullptr;
    std::unique_ptr<PhysicsWorld> mWorld;
};

TEST_F(ColliderOutlineTest, OnlyCollidersWithRenderSetAreOutlinedAndNothingMoves)
{
    // Edges half a pixel off the grid, so that each lands on one row or column of the 320 x 240 target.
    BoxSpec shown;
    shown.x = 0.5f;
    shown.y = 0.5f;
    shown.h = 50.0f;
    Box& box = mWorld->Add(shown);
    box.collider->mbRender = true;
    box.collider->mShape = kShapeOBB;
    box.collider->mLocal.rotation = 0.3f; // the outline ignores shape and rotation
    box.collider->Update();
    BoxSpec hidden = shown;
    hidden.isStatic = true;
    Box& other = mWorld->Add(hidden); // overlaps the first one completely
    BoxSpec shownStatic = hidden;
    shownStatic.x = 200.0f;
    Box& far = mWorld->Add(shownStatic);
    far.collider->mbRender = true;

    GetInstance<CollisionSystem>()->DrawDebugOutlines();
    ASSERT_EQ(gDebugLineCount, 16); // two boxes, four segments each

    // Dynamic lists first: the first box's top, right, bottom and left edges.
    const KRVec2 expected[8] = {{-49.5f, 25.5f}, {50.5f, 25.5f},   {50.5f, 25.5f},   {50.5f, -24.5f},
                                {50.5f, -24.5f}, {-49.5f, -24.5f}, {-49.5f, -24.5f}, {-49.5f, 25.5f}};
    for (int i = 0; i < 8; ++i)
    {
        const Vertex& v = gDebugLineModel->mVertices[i];
        EXPECT_FLOAT_EQ(v.mPosition.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(v.mPosition.y, expected[i].y) << i;
    }
    // One colour per box, each channel a fraction, alpha 1.
    const KRVec4 colour = gDebugLineModel->mVertices[0].mColor;
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(gDebugLineModel->mVertices[i].mColor.x, colour.x);
    for (float channel : {colour.x, colour.y, colour.z})
    {
        EXPECT_GE(channel, 0.0f);
        EXPECT_LE(channel, 1.0f);
    }
    EXPECT_EQ(colour.w, 1.0f);
    // Drawing outlines resolves no collision.
    EXPECT_FLOAT_EQ(box.X(), 0.5f);
    EXPECT_FLOAT_EQ(other.X(), 0.5f);

    // On screen: world units to pixels one to one, centred.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const KRMtx44 viewProj = KRMtx44::Scale(1.0f / 160.0f, 1.0f / 120.0f, 1.0f);
    GetInstance<Graphics>()->FlushDebugLines(viewProj);
    const KRO::Test::Rgba line = KRO::Test::ToRgba8(colour.x, colour.y, colour.z, 1.0f);
    EXPECT_EQ(mGL->ReadPixel(160, 145).a, 255);                         // top edge
    EXPECT_EQ(mGL->ReadPixel(210, 120).a, 255);                         // right edge
    EXPECT_EQ(mGL->ReadPixel(160, 95).a, 255);                          // bottom edge
    EXPECT_EQ(mGL->ReadPixel(110, 120).a, 255);                         // left edge
    EXPECT_EQ(mGL->ReadPixel(160, 145), line);                          // in its colour
    EXPECT_EQ(mGL->ReadPixel(160, 120), (KRO::Test::Rgba{0, 0, 0, 0})); // nothing inside
    EXPECT_EQ(mGL->ReadPixel(160, 150), (KRO::Test::Rgba{0, 0, 0, 0})); // nor beyond
}

} // namespace
