// The render passes in a real GL context: clears, camera order, depth order, translucency, debug lines and
// the editor view. One world unit is one pixel (AddPixelCamera), so sprites land on known pixels.
#include "GfxTestSupport.h"

using namespace KRO;
using namespace KRO::Test;

namespace
{
class GfxPassTest : public GfxTest
{
  protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        if (HasFatalFailure())
            return;
        mRed = SolidTexture("red.png", 255, 0, 0, 255);
        mGreen = SolidTexture("green.png", 0, 255, 0, 255);
        mBlue = SolidTexture("blue.png", 0, 0, 255, 255);
    }
    Texture* mRed = nullptr;
    Texture* mGreen = nullptr;
    Texture* mBlue = nullptr;
};

constexpr int kCx = GLTestContext::kWidth / 2;
constexpr int kCy = GLTestContext::kHeight / 2;
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
} // namespace

TEST_F(GfxPassTest, WithoutCamerasTheWindowIsClearedToTransparentBlack)
{
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    AddSprite(NewSpace(), mRed, KRVec3(0, 0, 0), KRVec2(50, 50));
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(ReadPixel(3, 3), (Rgba{0, 0, 0, 0}));
}

TEST_F(GfxPassTest, ACameraClearsToItsColourAndDrawsItsSpace)
{
    Space* space = NewSpace();
    AddPixelCamera(space, 0, KRVec4(0.2f, 0.4f, 0.6f, 1.0f));
    AddSprite(space, mRed, KRVec3(0, 0, 0), KRVec2(40, 40));
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), kRed);
    EXPECT_RGBA_NEAR(ReadPixel(5, 5), ToRgba8(0.2f, 0.4f, 0.6f, 1.0f), 1);
    // The sprite covers exactly its 40 x 40 world units.
    EXPECT_EQ(ReadPixel(kCx - 20, kCy), kRed);
    EXPECT_RGBA_NEAR(ReadPixel(kCx - 21, kCy), ToRgba8(0.2f, 0.4f, 0.6f, 1.0f), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GfxPassTest, ADisabledCameraOrSpaceDrawsNothingAndClearsNothing)
{
    Space* space = NewSpace();
    Camera* camera = AddPixelCamera(space, 0, KRVec4(0, 1, 0, 1));
    AddSprite(space, mRed, KRVec3(0, 0, 0), KRVec2(40, 40));

    camera->mEnabled = false;
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(ReadPixel(5, 5), (Rgba{0, 0, 0, 0}));

    camera->mEnabled = true;
    space->mEnabled = false; // the space's own flag, its contents untouched
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(ReadPixel(5, 5), (Rgba{0, 0, 0, 0}));
}

TEST_F(GfxPassTest, CamerasDrawInDrawOrderAndEqualOrdersKeepTheirJoinOrder)
{
    // Both cameras keep the picture (no clear), each space has a sprite on the same pixels: the camera that
    // draws last shows.
    Space* a = NewSpace("A");
    Space* b = NewSpace("B");
    AddPixelCamera(a, 0, KRVec4(0, 0, 0, 1), false);
    Camera* camB = AddPixelCamera(b, 0, KRVec4(0, 0, 0, 1), false);
    AddSprite(a, mRed, KRVec3(0, 0, 0), KRVec2(40, 40));
    AddSprite(b, mGreen, KRVec3(0, 0, 0), KRVec2(40, 40));

    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), kGreen) << "equal orders: A joined first, B draws over it";

    camB->DrawOrder = -1;
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), kRed) << "DrawOrder -1 draws before 0";

    // Back to equal orders, the sorted list keeps B before A ...
    camB->DrawOrder = 0;
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), kRed);
    // ... until B joins again, which moves it to the end.
    camB->Initialize();
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), kGreen);
    EXPECT_EQ(std::count(mGfx->mCameras.begin(), mGfx->mCameras.end(), camB), 1);
}

TEST_F(GfxPassTest, ACameraWithoutClearDrawsOverTheEarlierPicture)
{
    Space* back = NewSpace("Back");
    Space* front = NewSpace("Front");
    AddPixelCamera(back, 0, KRVec4(0, 0, 1, 1), true);
    AddPixelCamera(front, 1, KRVec4(1, 1, 1, 1), false);
    AddSprite(back, mRed, KRVec3(-60, 0, 0), KRVec2(40, 40));
    AddSprite(front, mGreen, KRVec3(60, 0, 0), KRVec2(40, 40));
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx - 60, kCy), kRed);
    EXPECT_EQ(ReadPixel(kCx + 60, kCy), kGreen);
    EXPECT_EQ(ReadPixel(5, 5), kBlue);
}

TEST_F(GfxPassTest, OpaqueSpritesDrawByAscendingDepthAndEqualDepthsByReverseAddition)
{
    Space* space = NewSpace();
    AddPixelCamera(space);
    // Three overlapping sprites, added out of depth order: the deepest (largest z) one covers the others.
    AddSprite(space, mRed, KRVec3(0, 0, 5), KRVec2(40, 40));
    AddSprite(space, mGreen, KRVec3(10, 0, -3), KRVec2(40, 40));
    AddSprite(space, mBlue, KRVec3(20, 0, 1), KRVec2(40, 40));
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx + 5, kCy), kRed);   // red over green and blue
    EXPECT_EQ(ReadPixel(kCx + 25, kCy), kBlue); // blue over green
    EXPECT_EQ(ReadPixel(kCx + 35, kCy), kBlue);

    // Equal depths: the newest goes before the older one, so the first added shows.
    Space* other = NewSpace("Other");
    AddPixelCamera(other, 1);
    AddSprite(other, mGreen, KRVec3(0, 0, 2), KRVec2(40, 40));
    AddSprite(other, mBlue, KRVec3(0, 0, 2), KRVec2(40, 40));
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), kGreen);
}

TEST_F(GfxPassTest, MovingInDepthIsRepairedByTheFrameSort)
{
    Space* space = NewSpace();
    AddPixelCamera(space);
    Renderable* red = AddSprite(space, mRed, KRVec3(0, 0, 1), KRVec2(40, 40));
    AddSprite(space, mGreen, KRVec3(0, 0, 2), KRVec2(40, 40));
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), kGreen);
    red->mTransform->mLocal.position.z = 3;
    red->mTransform->UpdateWorld();
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), kRed);
}

TEST_F(GfxPassTest, AddingTwiceListsOnceAtTheCurrentDepth)
{
    Space* space = NewSpace();
    Renderable* red = AddSprite(space, mRed, KRVec3(0, 0, 4), KRVec2(40, 40));
    AddSprite(space, mGreen, KRVec3(0, 0, 2), KRVec2(40, 40));
    red->mTransform->mLocal.position.z = 1;
    red->mTransform->UpdateWorld();
    mGfx->AddRenderable(red);
    const std::list<Renderable*>& list = mGfx->mOpaqueRenderables[space->mSpace];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front(), red);
}

TEST_F(GfxPassTest, TranslucentSpritesDrawAfterTheOpaqueOnesInInsertionOrder)
{
    Space* space = NewSpace();
    AddPixelCamera(space);
    Renderable* deep = AddSprite(space, mRed, KRVec3(0, 0, -50), KRVec2(40, 40));
    Renderable* second = AddSprite(space, mBlue, KRVec3(30, 0, -60), KRVec2(40, 40));
    AddSprite(space, mGreen, KRVec3(0, 0, 10), KRVec2(40, 40)); // opaque, deepest of all
    deep->SetTranslucent(true);
    second->SetTranslucent(true);
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), kRed) << "translucent after opaque, whatever its depth";
    EXPECT_EQ(ReadPixel(kCx + 15, kCy), kBlue) << "translucent ones in the order they joined";
    EXPECT_EQ(mGfx->mOpaqueRenderables[space->mSpace].size(), 1u);

    // Back to opaque: placed by depth again, alpha forced to 1.
    deep->mModulationColor.w = 0.5f;
    deep->SetTranslucent(false);
    EXPECT_EQ(deep->mModulationColor.w, 1.0f);
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx - 10, kCy), kGreen);
    EXPECT_EQ(mGfx->mTranslucentRenderables[space->mSpace].size(), 1u);
}

TEST_F(GfxPassTest, ARenderableLeavesEveryListItJoined)
{
    Space* space = NewSpace();
    AddPixelCamera(space);
    Renderable* translucent = AddSprite(space, mRed, KRVec3(0, 0, 0), KRVec2(40, 40));
    Renderable* opaque = AddSprite(space, mGreen, KRVec3(50, 0, 0), KRVec2(40, 40));
    translucent->SetTranslucent(true);
    // Deleting the objects must leave no pointer behind for the next pass to draw.
    delete translucent->mOwner;
    delete opaque->mOwner;
    EXPECT_TRUE(mGfx->mOpaqueRenderables[space->mSpace].empty());
    EXPECT_TRUE(mGfx->mTranslucentRenderables[space->mSpace].empty());
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), (Rgba{0, 0, 0, 255}));
}

TEST_F(GfxPassTest, ARenderableThatChangedSpaceStillLeavesItsList)
{
    Space* a = NewSpace("A");
    Space* b = NewSpace("B");
    Renderable* sprite = AddSprite(a, mRed, KRVec3(0, 0, 0), KRVec2(40, 40));
    b->AddChild(sprite->mOwner); // now under B, but listed under A
    sprite->Shutdown();
    EXPECT_TRUE(mGfx->mOpaqueRenderables[a->mSpace].empty());
    EXPECT_TRUE(mGfx->mOpaqueRenderables[b->mSpace].empty());
}

TEST_F(GfxPassTest, ACameraShowsOnlyDepthsBetweenNearAndFar)
{
    Space* space = NewSpace();
    AddPixelCamera(space); // at z 20: shows z in (-980, 19.99]
    AddSprite(space, mRed, KRVec3(-60, 0, 19.5f), KRVec2(20, 20));
    AddSprite(space, mRed, KRVec3(-20, 0, 20.5f), KRVec2(20, 20));
    AddSprite(space, mRed, KRVec3(20, 0, -975), KRVec2(20, 20));
    AddSprite(space, mRed, KRVec3(60, 0, -985), KRVec2(20, 20));
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx - 60, kCy), kRed);
    EXPECT_EQ(ReadPixel(kCx - 20, kCy), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(kCx + 20, kCy), kRed);
    EXPECT_EQ(ReadPixel(kCx + 60, kCy), (Rgba{0, 0, 0, 255}));
}

TEST_F(GfxPassTest, ACameraShowsItsViewRectangleWhereverItStands)
{
    Space* space = NewSpace();
    // Half the pixel view, moved right by 40: twice the magnification around world x 40.
    AddCamera(space, KRVec2(160, 120), KRVec3(40, 0, 20), 0, KRVec4(0, 0, 0, 1));
    AddSprite(space, mRed, KRVec3(40, 0, 0), KRVec2(10, 10));
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), kRed);
    EXPECT_EQ(ReadPixel(kCx + 9, kCy), kRed);
    EXPECT_EQ(ReadPixel(kCx + 11, kCy), (Rgba{0, 0, 0, 255}));

    // A camera left at the constructed view size shows nothing.
    Space* other = NewSpace("Other");
    AddCamera(other, KRVec2(0, 0), KRVec3(0, 0, 20), 1, KRVec4(0, 0, 1, 1), false);
    AddSprite(other, mGreen, KRVec3(0, 0, 0), KRVec2(400, 400));
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), kRed);
}

TEST_F(GfxPassTest, DebugLinesDrawOverEveryCameraOnce)
{
    Space* a = NewSpace("A");
    Space* b = NewSpace("B");
    AddPixelCamera(a, 0, KRVec4(0, 0, 0, 1), true);
    // The second camera looks 50 units higher, so the same world line lands 50 pixels lower on screen.
    AddCamera(b, KRVec2(GLTestContext::kWidth, GLTestContext::kHeight), KRVec3(0, 50, 20), 1, KRVec4(0, 0, 0, 1),
              false);
    AddSprite(a, mBlue, KRVec3(0, 0, 0), KRVec2(400, 20));
    mGfx->DrawDebugLine(KRVec2(-100, 0.5f), KRVec2(100, 0.5f), KRVec4(1, 1, 0, 1));
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), (Rgba{255, 255, 0, 255})) << "over the first camera's sprite";
    EXPECT_EQ(ReadPixel(kCx, kCy - 50), (Rgba{255, 255, 0, 255})) << "and again through the second camera";
    EXPECT_EQ(ReadPixel(kCx + 150, kCy), kBlue) << "only between its end points";

    // The frame loop empties the batch after the pass: the next frame has no line.
    gDebugLineCount = 0;
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), kBlue);
}

TEST_F(GfxPassTest, TheDebugBatchHoldsAtMost2048SegmentsAFrame)
{
    for (int i = 0; i < 2048; ++i)
        mGfx->DrawDebugLine(KRVec2(0, 0), KRVec2(1, 1), KRVec4(1, 1, 1, 1));
    EXPECT_EQ(gDebugLineCount, 4096);
    mGfx->DrawDebugLine(KRVec2(5, 5), KRVec2(6, 6), KRVec4(1, 0, 0, 1));
    EXPECT_EQ(gDebugLineCount, 4096);
    EXPECT_EQ(gDebugLineModel->mVertices[4095].mPosition.x, 1.0f);
}

TEST_F(GfxPassTest, TheEditorViewMergesEveryEnabledSpaceByDepth)
{
    Space* a = NewSpace("A");
    Space* b = NewSpace("B");
    Space* hidden = NewSpace("Hidden");
    // No game camera sees B; the editor camera lives in A.
    AddPixelCamera(a, 0, KRVec4(0, 0, 0, 1));
    mGfx->mEditorCamera = AddCamera(a, KRVec2(GLTestContext::kWidth, GLTestContext::kHeight), KRVec3(0, 0, 20), 0,
                                    KRVec4(0.5f, 0.5f, 0.5f, 1))
                              ->mOwner;
    AddSprite(a, mRed, KRVec3(0, 0, 1), KRVec2(40, 40));
    AddSprite(b, mGreen, KRVec3(10, 0, 2), KRVec2(40, 40)); // deeper: over A's red where they overlap
    AddSprite(b, mRed, KRVec3(-80, 0, 0), KRVec2(20, 20))->SetTranslucent(true);  // other space: not drawn
    AddSprite(a, mBlue, KRVec3(80, 0, -5), KRVec2(20, 20))->SetTranslucent(true); // own space: drawn
    AddSprite(hidden, mBlue, KRVec3(0, 60, 0), KRVec2(20, 20));
    hidden->mEnabled = false;

    mGfx->RenderEditorView();
    EXPECT_EQ(ReadPixel(kCx - 15, kCy), kRed);
    EXPECT_EQ(ReadPixel(kCx + 5, kCy), kGreen);
    EXPECT_EQ(ReadPixel(kCx + 80, kCy), kBlue);
    EXPECT_RGBA_NEAR(ReadPixel(kCx - 80, kCy), ToRgba8(0.5f, 0.5f, 0.5f, 1), 1);
    EXPECT_RGBA_NEAR(ReadPixel(kCx, kCy + 60), ToRgba8(0.5f, 0.5f, 0.5f, 1), 1);

    // The game pass shows A only.
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx + 5, kCy), kRed);
}

TEST_F(GfxPassTest, TheEditorViewFollowsSpritesComingAndGoingBetweenFrames)
{
    Space* a = NewSpace("A");
    Space* b = NewSpace("B");
    const KRVec4 grey(0.5f, 0.5f, 0.5f, 1);
    mGfx->mEditorCamera =
        AddCamera(a, KRVec2(GLTestContext::kWidth, GLTestContext::kHeight), KRVec3(0, 0, 20), 0, grey)->mOwner;
    Renderable* left = AddSprite(a, mRed, KRVec3(-60, 0, 0), KRVec2(20, 20));
    AddSprite(b, mGreen, KRVec3(0, 0, 0), KRVec2(20, 20));
    AddSprite(b, mBlue, KRVec3(60, 0, 0), KRVec2(20, 20));
    const Rgba background = ToRgba8(0.5f, 0.5f, 0.5f, 1);

    mGfx->RenderEditorView();
    EXPECT_EQ(ReadPixel(kCx - 60, kCy), kRed);
    EXPECT_EQ(ReadPixel(kCx, kCy), kGreen);
    EXPECT_EQ(ReadPixel(kCx + 60, kCy), kBlue);

    // Fewer: a whole space off, and one sprite gone.
    b->mEnabled = false;
    mGfx->RenderEditorView();
    EXPECT_EQ(ReadPixel(kCx - 60, kCy), kRed);
    EXPECT_RGBA_NEAR(ReadPixel(kCx, kCy), background, 1);
    EXPECT_RGBA_NEAR(ReadPixel(kCx + 60, kCy), background, 1);
    mGfx->RemoveRenderable(left);
    mGfx->RenderEditorView();
    EXPECT_RGBA_NEAR(ReadPixel(kCx - 60, kCy), background, 1);

    // More again than at the start, in depth order across both spaces.
    b->mEnabled = true;
    mGfx->AddRenderable(left);
    AddSprite(a, mRed, KRVec3(0, 0, 5), KRVec2(10, 10)); // deeper: over the green
    mGfx->RenderEditorView();
    EXPECT_EQ(ReadPixel(kCx - 60, kCy), kRed);
    EXPECT_EQ(ReadPixel(kCx, kCy), kRed);
    EXPECT_EQ(ReadPixel(kCx + 8, kCy), kGreen);
    EXPECT_EQ(ReadPixel(kCx + 60, kCy), kBlue);
}

TEST_F(GfxPassTest, TheEditorViewWithoutAnEditorCameraOnlyClears)
{
    Space* space = NewSpace();
    AddSprite(space, mRed, KRVec3(0, 0, 0), KRVec2(40, 40));
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    mGfx->RenderEditorView();
    EXPECT_EQ(ReadPixel(kCx, kCy), (Rgba{0, 0, 0, 0}));
}

TEST_F(GfxPassTest, ASceneClearEmptiesEveryListAndForgetsTheEditorCamera)
{
    Space* space = NewSpace();
    Camera* camera = AddPixelCamera(space);
    AddSprite(space, mRed, KRVec3(0, 0, 0), KRVec2(40, 40))->SetTranslucent(true);
    AddSprite(space, mGreen, KRVec3(0, 0, 0), KRVec2(40, 40));
    mGfx->mEditorCamera = camera->mOwner;
    GetInstance<Scene>()->ClearScene();
    EXPECT_TRUE(mGfx->mCameras.empty());
    EXPECT_TRUE(mGfx->mOpaqueRenderables.empty());
    EXPECT_TRUE(mGfx->mTranslucentRenderables.empty());
    EXPECT_EQ(mGfx->mEditorCamera, nullptr);
    mGfx->RenderEditorView();
    mGfx->RenderCameras();
    EXPECT_EQ(ReadPixel(kCx, kCy), (Rgba{0, 0, 0, 0}));
}

TEST_F(GfxPassTest, AnObjectOutsideEverySpaceIsListedUnderTheCurrentSpace)
{
    Space* space = NewSpace();
    GetInstance<Scene>()->mCurrentSpace = space;
    auto* loose = new GameObject;
    AddTransform(loose, KRVec3(0, 0, 0), KRVec2(10, 10));
    auto* sprite = loose->AddComp<Renderable>();
    loose->Initialize();
    EXPECT_EQ(mGfx->mOpaqueRenderables[space], (std::list<Renderable*>{sprite}));
    delete loose;
    EXPECT_TRUE(mGfx->mOpaqueRenderables[space].empty());
}
