// Deferred texture uploads in a real GL context: the pixels reach the GL object at the texture's first draw,
// that draw shows them complete and identical to a texture sent at load, and the upload made in the middle
// of a draw's state set-up leaves the texture units as it found them.
#include "GfxTestSupport.h"
#include "TestFiles.h"

#include "Engine/Graphics/KROTexture.h"

#include <vector>

using namespace KRO;
using namespace KRO::Test;

namespace
{

// An 8 x 8 picture with a different colour in every pixel, half of them translucent.
std::string PatternPng()
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            rgba.push_back(static_cast<uint8_t>(30 * x + 10));
            rgba.push_back(static_cast<uint8_t>(30 * y + 5));
            rgba.push_back(static_cast<uint8_t>(255 - 20 * (x + y)));
            rgba.push_back((x + y) % 2 ? 255 : 140);
        }
    return WriteTempPng("deferred/pattern.png", 8, 8, 4, rgba);
}

// The width GL holds for level 0 of `id`: 0 while nothing was sent.
int GLWidth(uint32_t id)
{
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, 0);
    return width;
}

std::vector<uint8_t> GLLevel0(uint32_t id, int width, int height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}

class DeferredUploadTest : public GfxTest
{
  protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        if (HasFatalFailure())
            return;
        mPath = PatternPng();
        mSent = LoadTexture(mPath);
        mDeferred = new Texture;
        mDeferred->mName = "deferred.png";
        mDeferred->LoadPixels(mPath.c_str());
        mDeferred->DeferUpload();
        ProvideResource<Texture>("deferred.png", mDeferred, mPath);
    }
    std::string mPath;
    Texture* mSent = nullptr;
    Texture* mDeferred = nullptr;
};

} // namespace

TEST_F(DeferredUploadTest, NothingIsSentBeforeTheFirstDraw)
{
    ASSERT_NE(mDeferred->mTextureId, 0u);
    EXPECT_TRUE(mDeferred->UploadPending());
    EXPECT_EQ(GLWidth(mDeferred->mTextureId), 0);
    EXPECT_FALSE(mSent->UploadPending());
    EXPECT_EQ(GLWidth(mSent->mTextureId), 8);
}

TEST_F(DeferredUploadTest, TheFirstDrawSendsThePixelsAndShowsWhatATextureSentAtLoadShows)
{
    // Each picture in a frame of its own, the deferred one first: as a plain sprite, then as one with a
    // noise texture bound beside it on the second unit.
    for (bool plain : {true, false})
    {
        SCOPED_TRACE(plain ? "plain sprite" : "sprite with a noise texture");
        std::vector<Rgba> shown[2];
        Texture* pictures[2] = {mDeferred, mSent};
        for (int i = 0; i < 2; ++i)
        {
            Space* space = NewSpace();
            AddPixelCamera(space, 0, KRVec4(0.2f, 0.4f, 0.8f, 1.0f));
            Renderable* sprite = AddSprite(space, pictures[i], KRVec3(0, 0, 0), KRVec2(64, 64));
            if (!plain)
                sprite->mNoiseTexture = GetResource<Texture>(pictures[1 - i]->mName);
            mGfx->RenderCameras();
            for (int y = -30; y < 30; y += 3)
                for (int x = -30; x < 30; x += 3)
                    shown[i].push_back(ReadPixel(GLTestContext::kWidth / 2 + x, GLTestContext::kHeight / 2 + y));
            GetInstance<Scene>()->ClearScene();
        }
        EXPECT_FALSE(mDeferred->UploadPending());
        EXPECT_EQ(GLWidth(mDeferred->mTextureId), 8);
        ASSERT_EQ(shown[0].size(), shown[1].size());
        for (size_t p = 0; p < shown[0].size(); ++p)
            ASSERT_EQ(shown[0][p], shown[1][p]) << "probe " << p;
        EXPECT_EQ(GLLevel0(mDeferred->mTextureId, 8, 8), GLLevel0(mSent->mTextureId, 8, 8));

        // The next round starts from a texture that waits again.
        mDeferred->LoadPixels(mPath.c_str());
        mDeferred->DeferUpload();
    }
}

TEST_F(DeferredUploadTest, AskingForTheNameInsideADrawLeavesTheTextureUnitsAlone)
{
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, mSent->mTextureId);
    EXPECT_EQ(mDeferred->GLName(), mDeferred->mTextureId);
    GLint active = 0;
    GLint bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE1);
    EXPECT_EQ(static_cast<uint32_t>(bound), mSent->mTextureId);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);

    EXPECT_FALSE(mDeferred->UploadPending());
    EXPECT_EQ(GLLevel0(mDeferred->mTextureId, 8, 8), GLLevel0(mSent->mTextureId, 8, 8));
}

TEST_F(DeferredUploadTest, AnUploadOrAFreshLoadEndsTheWaitAndATextureWithoutPixelsNeverWaits)
{
    mDeferred->Upload();
    EXPECT_FALSE(mDeferred->UploadPending());
    EXPECT_EQ(GLWidth(mDeferred->mTextureId), 8);

    mDeferred->DeferUpload();
    mDeferred->Load(mPath.c_str());
    EXPECT_FALSE(mDeferred->UploadPending());

    Texture empty;
    empty.DeferUpload();
    EXPECT_FALSE(empty.UploadPending());
    EXPECT_EQ(empty.GLName(), empty.mTextureId);
    EXPECT_EQ(GLWidth(empty.mTextureId), 0);
}
