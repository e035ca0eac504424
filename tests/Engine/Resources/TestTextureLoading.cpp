// The parallel texture loader on real image files and real GL textures: wrappers filled in place (also those
// fetched before the load), key order, failed decodes, repeated calls, no thread at all.
#include "BootTestSupport.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Resources/KROTextureLoading.h"

#include <GL/glew.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

using namespace KRO;

namespace
{

class TextureLoadingTest : public KROTest::BootGLTest
{
  protected:
    void SetUp() override
    {
        BootGLTest::SetUp();
        GetInstance<ResourceManager>()->RegisterImporters();
    }

    static ResourceManager* Resources() { return GetInstance<ResourceManager>(); }

    static TResource<Texture>* Find(const std::string& name)
    {
        return dynamic_cast<TResource<Texture>*>(Resources()->FindResource("Texture", name));
    }

    // The size OpenGL holds for the texture's level 0.
    static std::pair<int, int> GLSize(const Texture* texture)
    {
        GLint width = 0;
        GLint height = 0;
        glBindTexture(GL_TEXTURE_2D, texture->GLName());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        return {width, height};
    }

    // Pixel (x, y) of the uploaded texture, counted from its bottom row.
    static std::vector<int> GLPixel(const Texture* texture, int x, int y)
    {
        const auto size = GLSize(texture);
        std::vector<uint8_t> pixels(static_cast<size_t>(size.first) * size.second * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * size.first + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

} // namespace

TEST_F(TextureLoadingTest, FillsTheRegisteredWrappersInPlaceAlsoThoseFetchedBeforeTheLoad)
{
    // A sprite that asked for its picture before the scan holds this empty wrapper.
    TResource<Texture>* early = Resources()->GetResource<Texture>("b.png");
    ASSERT_EQ(early->GetRawResource(), nullptr);

    WritePng("data/Images/a.png", 3, 2, 1);
    WritePng("data/Images/b.png", 5, 4, 2);
    WritePng("data/Images/c.png", 1, 1, 3);
    Resources()->LoadFolder("data/Images/");
    TResource<Texture>* a = Find("a.png");
    TResource<Texture>* c = Find("c.png");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(Find("b.png"), early);
    ASSERT_EQ(a->GetRawResource(), nullptr); // the scan reads nothing

    const TextureLoadReport report = LoadTexturesParallel(TextureLoadOptions());
    EXPECT_EQ(report.mTextures, 3u);
    EXPECT_EQ(report.mFailed, 0u);
    EXPECT_GE(report.mWorkers, 1u);

    // Same wrappers, still filed under their names, with their paths, now holding their textures.
    EXPECT_EQ(Find("a.png"), a);
    EXPECT_EQ(Find("b.png"), early);
    EXPECT_EQ(Find("c.png"), c);
    struct Expected
    {
        TResource<Texture>* mWrapper;
        const char* mName;
        int mWidth;
        int mHeight;
        int mSeed;
    };
    for (const Expected& e :
         {Expected{a, "a.png", 3, 2, 1}, Expected{early, "b.png", 5, 4, 2}, Expected{c, "c.png", 1, 1, 3}})
    {
        Texture* texture = e.mWrapper->GetRawResource();
        ASSERT_NE(texture, nullptr) << e.mName;
        EXPECT_EQ(texture->mName, e.mName);
        EXPECT_EQ(e.mWrapper->mFilePath.mFullPath, std::string("data\\Images\\") + e.mName);
        EXPECT_EQ(texture->mWidth, e.mWidth) << e.mName;
        EXPECT_EQ(texture->mHeight, e.mHeight) << e.mName;
        EXPECT_EQ(GLSize(texture), std::make_pair(e.mWidth, e.mHeight)) << e.mName;
        // Stored bottom row first: the file's top-left pixel is the texture's last row.
        EXPECT_EQ(GLPixel(texture, 0, e.mHeight - 1), (std::vector<int>{e.mSeed, 0, e.mSeed, 255})) << e.mName;
        EXPECT_EQ(GLPixel(texture, e.mWidth - 1, 0),
                  (std::vector<int>{(e.mWidth - 1) * 16 + e.mSeed, (e.mHeight - 1) * 16, e.mSeed, 255}))
            << e.mName;
    }
}

TEST_F(TextureLoadingTest, DecodesInTheByteOrderOfTheNames)
{
    for (const char* name : {"b.png", "B.png", "a.png", "_.png", "a0.png"})
        WritePng(std::string("data/Images/") + name, 2, 2);
    Resources()->LoadFolder("data/Images/");

    std::mutex mutex;
    std::vector<std::string> order;
    TextureLoadOptions options;
    options.mMaxWorkers = 1;
    options.mDecode = [&](Texture* texture, const std::string& path)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(texture->mName);
        }
        texture->LoadPixels(NativePath(path).c_str());
    };
    const TextureLoadReport report = LoadTexturesParallel(options);
    EXPECT_EQ(report.mWorkers, 1u);
    EXPECT_EQ(order, (std::vector<std::string>{"B.png", "_.png", "a.png", "a0.png", "b.png"}));
    for (const std::string& name : order)
        EXPECT_NE(Find(name)->GetRawResource(), nullptr) << name;
}

TEST_F(TextureLoadingTest, DecodesTheLargestPicturesFirstAndEqualOnesInNameOrder)
{
    // The pool's wall time is at least its last job's: a big page whose name sorts last must not start last.
    // Sizes as the files' headers give them (b and c tie at 30 pixels); a file that is no PNG counts as empty
    // and goes last.
    WritePng("data/Images/a.png", 2, 2);
    WritePng("data/Images/b.png", 6, 5);
    WritePng("data/Images/c.png", 3, 10);
    WritePng("data/Images/d.png", 4, 6);
    WritePng("data/Images/e.png", 8, 1);
    WriteFile(Path("data/Images/0.png"), "not an image");
    Resources()->LoadFolder("data/Images/");

    std::vector<std::string> order;
    TextureLoadOptions options;
    options.mMaxWorkers = 1;
    options.mDecode = [&](Texture* texture, const std::string& path)
    {
        order.push_back(texture->mName);
        texture->LoadPixels(NativePath(path).c_str());
    };
    const TextureLoadReport report = LoadTexturesParallel(options);
    EXPECT_EQ(report.mTextures, 6u);
    EXPECT_EQ(report.mFailed, 1u);
    EXPECT_EQ(order, (std::vector<std::string>{"b.png", "c.png", "d.png", "e.png", "a.png", "0.png"}));
    // Every wrapper filled, each picture waiting for its first draw to be sent.
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"})
    {
        const Texture* texture = Find(name)->GetRawResource();
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_TRUE(texture->UploadPending()) << name;
    }
    EXPECT_EQ(GLSize(Find("c.png")->GetRawResource()), std::make_pair(3, 10));
    EXPECT_FALSE(Find("c.png")->GetRawResource()->UploadPending());
}

TEST_F(TextureLoadingTest, AFileThatGivesNoImageLeavesAnEmptyTextureThatCountsAsLoaded)
{
    WritePng("data/Images/good.png", 2, 2);
    WriteFile(Path("data/Images/broken.png"), "not an image");
    Resources()->LoadFolder("data/Images/");
    // A name no scan registered has no path at all.
    TResource<Texture>* unknown = Resources()->GetResource<Texture>("nowhere.png");

    const TextureLoadReport first = LoadTexturesParallel(TextureLoadOptions());
    EXPECT_EQ(first.mTextures, 3u);
    EXPECT_EQ(first.mFailed, 2u);
    for (TResource<Texture>* wrapper : {Find("broken.png"), unknown})
    {
        ASSERT_NE(wrapper->GetRawResource(), nullptr);
        EXPECT_EQ(wrapper->GetRawResource()->mWidth, 0);
        EXPECT_EQ(wrapper->GetRawResource()->mHeight, 0);
        EXPECT_EQ(wrapper->GetRawResource()->mPixels, nullptr);
    }
    EXPECT_EQ(Find("good.png")->GetRawResource()->mWidth, 2);

    // Loaded, so never tried again: a second call right after starts no thread.
    int starts = 0;
    TextureLoadOptions counting;
    counting.mStartWorker = [&](std::thread& thread, std::function<void()> work)
    {
        ++starts;
        thread = std::thread(std::move(work));
        return true;
    };
    const TextureLoadReport second = LoadTexturesParallel(counting);
    EXPECT_EQ(second.mTextures, 0u);
    EXPECT_EQ(second.mWorkers, 0u);
    EXPECT_EQ(starts, 0);
}

TEST_F(TextureLoadingTest, AWrapperThatHoldsATextureIsLeftAlone)
{
    WritePng("data/Images/a.png", 2, 2);
    WritePng("data/Images/b.png", 4, 4);
    Resources()->LoadFolder("data/Images/");
    Texture* loaded = Resources()->GetResource<Texture>("a.png")->GetRawResource();
    ASSERT_NE(loaded, nullptr);

    const TextureLoadReport report = LoadTexturesParallel(TextureLoadOptions());
    EXPECT_EQ(report.mTextures, 1u);
    EXPECT_EQ(Find("a.png")->GetRawResource(), loaded);
    EXPECT_EQ(Find("b.png")->GetRawResource()->mWidth, 4);
}

TEST_F(TextureLoadingTest, WithoutAnyThreadTheMainThreadDecodesEverything)
{
    for (int i = 0; i < 4; ++i)
        WritePng("data/Images/t" + std::to_string(i) + ".png", i + 1, 2);
    Resources()->LoadFolder("data/Images/");

    const std::thread::id main = std::this_thread::get_id();
    int decodedElsewhere = 0;
    TextureLoadOptions options;
    options.mStartWorker = [](std::thread&, std::function<void()>) { return false; };
    options.mDecode = [&](Texture* texture, const std::string& path)
    {
        if (std::this_thread::get_id() != main)
            ++decodedElsewhere;
        texture->LoadPixels(NativePath(path).c_str());
    };
    const TextureLoadReport report = LoadTexturesParallel(options);
    EXPECT_EQ(report.mWorkers, 0u);
    EXPECT_EQ(report.mTextures, 4u);
    EXPECT_EQ(decodedElsewhere, 0);
    for (int i = 0; i < 4; ++i)
    {
        Texture* texture = Find("t" + std::to_string(i) + ".png")->GetRawResource();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(GLSize(texture), std::make_pair(i + 1, 2));
    }
}

TEST_F(TextureLoadingTest, AnEmptyTableStartsNothing)
{
    const TextureLoadReport report = LoadTexturesParallel(TextureLoadOptions());
    EXPECT_EQ(report.mTextures, 0u);
    EXPECT_EQ(report.mWorkers, 0u);
    EXPECT_EQ(Resources()->mResources.count("Texture"), 1u); // the table is made when missing
}

TEST_F(TextureLoadingTest, ADamagedFileShowsTheDefaultImageWhileMissingOnesStayEmpty)
{
    // "A" sorts before "Default": the default image is decoded in the same load, after the damaged one.
    WriteFile(Path("data/Images/A_broken.png"), "\x89PNG\r\n\x1a\n cut short");
    WritePng("data/Images/Default.png", 3, 2, 9);
    WritePng("data/Images/good.png", 2, 2);
    Resources()->LoadFolder("data/Images/");
    TResource<Texture>* unknown = Resources()->GetResource<Texture>("nowhere.png");
    std::filesystem::remove(Path("data/Images/good.png")); // gone between the scan and the load

    SetReportRecording(true);
    ClearRecordedReports();
    const TextureLoadReport report = LoadTexturesParallel(TextureLoadOptions());
    std::vector<RecordedReport> reports = RecordedReports();
    SetReportRecording(false);
    ClearRecordedReports();
    EXPECT_EQ(report.mTextures, 4u);
    EXPECT_EQ(report.mFailed, 3u);

    const Texture* damaged = Find("A_broken.png")->GetRawResource();
    const Texture* fallback = Find("Default.png")->GetRawResource();
    ASSERT_NE(damaged, nullptr);
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(damaged, fallback); // a copy: the wrapper keeps its own texture
    EXPECT_EQ(damaged->mWidth, 3);
    EXPECT_EQ(damaged->mHeight, 2);
    EXPECT_EQ(GLSize(damaged), std::make_pair(3, 2));
    EXPECT_EQ(GLPixel(damaged, 2, 0), (std::vector<int>{2 * 16 + 9, 16, 9, 255}));
    for (TResource<Texture>* empty : {Find("good.png"), unknown})
    {
        ASSERT_NE(empty->GetRawResource(), nullptr);
        EXPECT_EQ(empty->GetRawResource()->mWidth, 0);
    }
    int naming = 0;
    for (const RecordedReport& r : reports)
        if (r.mText.find("A_broken.png") != std::string::npos)
        {
            ++naming;
            EXPECT_NE(r.mText.find("the default image stands in"), std::string::npos) << r.mText;
        }
    EXPECT_EQ(naming, 1);
}

TEST_F(TextureLoadingTest, ADamagedDefaultImageStaysEmptyAndSaysSo)
{
    WriteFile(Path("data/Images/Default.png"), "not an image");
    WriteFile(Path("data/Images/other.png"), "not one either");
    Resources()->LoadFolder("data/Images/");
    SetReportRecording(true);
    ClearRecordedReports();
    LoadTexturesParallel(TextureLoadOptions());
    std::string all;
    for (const RecordedReport& r : RecordedReports())
        all += r.mText + "\n";
    SetReportRecording(false);
    ClearRecordedReports();
    EXPECT_EQ(Find("Default.png")->GetRawResource()->mWidth, 0);
    EXPECT_EQ(Find("other.png")->GetRawResource()->mWidth, 0);
    EXPECT_NE(all.find("other.png\" is damaged (no image could be read from it) and the default image cannot stand in"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("Default.png\" is damaged"), std::string::npos) << all;
}

// The boot's background load: nothing is filled behind the main thread's back; a lookup completes its one
// picture at once; the finish gives every other wrapper what the parallel load gives it, reports included.
class BackgroundTextureLoadTest : public TextureLoadingTest
{
  protected:
    // The wrapper as filed, without any lookup (a lookup would complete it).
    static TResource<Texture>* Filed(const std::string& name)
    {
        auto& table = Resources()->mResources["Texture"];
        auto it = table.find(name);
        return it == table.end() ? nullptr : dynamic_cast<TResource<Texture>*>(it->second.get());
    }

    // The texture reports `action` makes, one text a line (the fixture records reports).
    static std::string ReportsDuring(const std::function<void()>& action)
    {
        ClearRecordedReports();
        action();
        std::string all;
        for (const std::string& text : KROTest::ReportsOf("Texture"))
            all += text + "\n";
        return all;
    }

    // The scan follows the pictures; a wrapper fetched before it holds nothing yet.
    void WriteSet()
    {
        WriteFile(Path("data/Images/A_broken.png"), "\x89PNG\r\n\x1a\n cut short");
        WritePng("data/Images/Default.png", 3, 2, 9);
        WritePng("data/Images/big.png", 12, 10, 1);
        WritePng("data/Images/small.png", 5, 4, 2);
        Resources()->LoadFolder("data/Images/");
    }
};

TEST_F(BackgroundTextureLoadTest, TheFinishFillsEveryWrapperAsTheParallelLoadDoes)
{
    WriteSet();
    std::string reports = ReportsDuring(LoadTexturesInBackground);
    EXPECT_EQ(reports.find("A_broken.png"), std::string::npos) << "reported only once the load is finished";
    for (const char* name : {"A_broken.png", "Default.png", "big.png", "small.png"})
    {
        EXPECT_TRUE(Resources()->IsPending(Filed(name))) << name;
        EXPECT_EQ(Filed(name)->GetRawResource(), nullptr) << name;
    }

    reports = ReportsDuring([] { Resources()->FinishPendingLoad(); });
    EXPECT_NE(reports.find("A_broken.png\" is damaged (no image could be read from it); the default image stands in"),
              std::string::npos)
        << reports;
    struct Expected
    {
        const char* mName;
        int mWidth;
        int mHeight;
        int mSeed;
    };
    for (const Expected& e : {Expected{"A_broken.png", 3, 2, 9}, Expected{"Default.png", 3, 2, 9},
                              Expected{"big.png", 12, 10, 1}, Expected{"small.png", 5, 4, 2}})
    {
        EXPECT_FALSE(Resources()->IsPending(Filed(e.mName))) << e.mName;
        const Texture* texture = Filed(e.mName)->GetRawResource();
        ASSERT_NE(texture, nullptr) << e.mName;
        EXPECT_EQ(GLSize(texture), std::make_pair(e.mWidth, e.mHeight)) << e.mName;
        EXPECT_EQ(GLPixel(texture, e.mWidth - 1, 0),
                  (std::vector<int>{(e.mWidth - 1) * 16 + e.mSeed, (e.mHeight - 1) * 16, e.mSeed, 255}))
            << e.mName;
    }
    // Nothing is left to do: a second finish and a parallel load change nothing.
    Resources()->FinishPendingLoad();
    EXPECT_EQ(LoadTexturesParallel(TextureLoadOptions()).mTextures, 0u);
}

TEST_F(BackgroundTextureLoadTest, ALookupCompletesItsOnePictureAndADamagedOneTheWholeLoad)
{
    TResource<Texture>* early = Resources()->GetResource<Texture>("small.png"); // as a sprite made before the scan
    WriteSet();
    ASSERT_EQ(early->GetRawResource(), nullptr);
    LoadTexturesInBackground();

    // A scene's lookup: that picture, now, in the wrapper already held; the others stay with the load.
    EXPECT_EQ(Resources()->GetResource<Texture>("small.png"), early);
    ASSERT_NE(early->GetRawResource(), nullptr);
    EXPECT_EQ(GLSize(early->GetRawResource()), std::make_pair(5, 4));
    EXPECT_FALSE(Resources()->IsPending(early));
    EXPECT_TRUE(Resources()->IsPending(Filed("big.png")));
    EXPECT_EQ(Filed("Default.png")->GetRawResource(), nullptr);

    // A damaged file needs the default image, which is part of the load: all of it is finished there.
    const std::string reports = ReportsDuring([] { Resources()->FindResource("Texture", "A_broken.png"); });
    EXPECT_NE(reports.find("A_broken.png\" is damaged"), std::string::npos) << reports;
    for (const char* name : {"A_broken.png", "Default.png", "big.png"})
    {
        EXPECT_FALSE(Resources()->IsPending(Filed(name))) << name;
        ASSERT_NE(Filed(name)->GetRawResource(), nullptr) << name;
    }
    EXPECT_EQ(GLSize(Filed("big.png")->GetRawResource()), std::make_pair(12, 10));
    EXPECT_EQ(early->GetRawResource()->mWidth, 5) << "the picture completed first is not made again";
}

TEST_F(BackgroundTextureLoadTest, ShutdownWithTheLoadStillRunningWaitsForItAndFreesEverything)
{
    for (int i = 0; i < 12; ++i)
        WritePng("data/Images/p" + std::to_string(i) + ".png", 256, 128, i);
    Resources()->LoadFolder("data/Images/");
    LoadTexturesInBackground();
    Resources()->Shutdown();
    EXPECT_TRUE(Resources()->mResources.empty());
    EXPECT_FALSE(Resources()->IsPending(nullptr));
}
