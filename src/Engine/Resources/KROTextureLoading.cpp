#include "Engine/Resources/KROTextureLoading.h"

#include "Engine/Core/KROBootTimeline.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROFont.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Platform/KROFilePath.h"
#include "Engine/Resources/KROResourceManager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sched.h>
#include <set>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace KRO
{

bool FillWithDefaultImage(Texture* texture, const std::string& fullPath)
{
    FilePath file, fallback;
    file.SetPath(fullPath.c_str());
    fallback.SetPath(kDefaultImagePath);
    // The default image cannot stand in for itself, and its own load must not come back here.
    static bool filling = false;
    if (!texture || filling || file.mFullPath == fallback.mFullPath)
        return false;
    filling = true;
    ResourceManager* resources = GetInstance<ResourceManager>();
    const std::string typeName = Texture::GetStaticType()->mName;
    const std::string key = fallback.mName + fallback.mExtension;
    IResource* entry = resources->FindResource(typeName, key);
    if (!entry || !entry->GetRawResource())
        resources->LoadResource(kDefaultImagePath, entry != nullptr, false);
    entry = resources->FindResource(typeName, key);
    filling = false;

    const auto* source = entry ? dynamic_cast<const Texture*>(entry->GetRawResource()) : nullptr;
    if (!source || source == texture || !source->mPixels || source->mWidth * source->mHeight == 0)
        return false;
    const size_t bytes = static_cast<size_t>(source->mWidth) * static_cast<size_t>(source->mHeight) * 4;
    delete[] texture->mPixels;
    texture->mPixels = new uint8_t[bytes];
    std::memcpy(texture->mPixels, source->mPixels, bytes);
    texture->mWidth = source->mWidth;
    texture->mHeight = source->mHeight;
    texture->CreateGLTexture();
    texture->Upload();
    return true;
}

void ReportDamagedImage(Texture* texture, const std::string& fullPath)
{
    const std::string shown = NativePath(fullPath);
    if (FillWithDefaultImage(texture, fullPath))
        Report("Texture", "\"%s\" is damaged (no image could be read from it); the default image stands in",
               shown.c_str());
    else
        Report("Texture",
               "\"%s\" is damaged (no image could be read from it) and the default image cannot stand in; it stays "
               "empty",
               shown.c_str());
}

uint64_t PixelCountOnDisk(const std::string& path)
{
    // The signature, then the IHDR chunk's length and type, then its width and height, big-endian.
    uint8_t head[24] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    const size_t got = std::fread(head, 1, sizeof(head), file);
    std::fclose(file);
    if (got < sizeof(head) || !StartsAsPng(head, got) || std::memcmp(head + 12, "IHDR", 4) != 0)
        return 0;
    auto word = [&](int at) {
        return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) |
               head[at + 3];
    };
    return uint64_t(word(16)) * uint64_t(word(20));
}

size_t CoreCount()
{
    // The affinity mask is what the process may really use (containers and taskset narrow it); the
    // hardware count is the fallback.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
    {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return static_cast<size_t>(count);
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? hardware : 1;
}

namespace
{

bool StartStdThread(std::thread& thread, std::function<void()> work)
{
    try
    {
        thread = std::thread(std::move(work));
        return true;
    }
    catch (const std::system_error&)
    {
        return false;
    }
}

void RunGuarded(const std::function<void(size_t)>& decode, size_t index)
{
    // A failed decode leaves its texture empty; it must not take the whole boot down with it.
    try
    {
        decode(index);
    }
    catch (...)
    {
    }
}

} // namespace

size_t RunOrderedDecodePool(size_t count, size_t maxWorkers, const std::function<void(size_t)>& decode,
                            const std::function<void(size_t)>& finish, const WorkerStarter& start)
{
    if (count == 0)
        return 0;
    size_t wanted = maxWorkers == 0 ? CoreCount() : maxWorkers;
    if (wanted > count)
        wanted = count;

    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable doneChanged;
    std::vector<char> done(count, 0);

    auto work = [&]()
    {
        for (;;)
        {
            const size_t index = next.fetch_add(1);
            if (index >= count)
                return;
            RunGuarded(decode, index);
            {
                std::lock_guard<std::mutex> lock(mutex);
                done[index] = 1;
            }
            doneChanged.notify_one();
        }
    };

    std::vector<std::thread> workers;
    workers.reserve(wanted);
    for (size_t i = 0; i < wanted; ++i)
    {
        std::thread thread;
        const bool started = start ? start(thread, work) : StartStdThread(thread, work);
        if (!started)
            break; // the threads that did start share all the jobs
        workers.push_back(std::move(thread));
    }

    if (workers.empty())
    {
        for (size_t i = 0; i < count; ++i)
        {
            RunGuarded(decode, i);
            finish(i);
        }
        return 0;
    }

    for (size_t i = 0; i < count; ++i)
    {
        {
            std::unique_lock<std::mutex> lock(mutex);
            doneChanged.wait(lock, [&] { return done[i] != 0; });
        }
        finish(i);
    }
    for (std::thread& thread : workers)
        thread.join();
    return workers.size();
}

std::vector<std::string> FontsToBake()
{
    std::vector<std::string> paths;
    auto& fonts = GetInstance<ResourceManager>()->mResources[FontInfo::GetStaticType()->mName];
    for (auto& entry : fonts)
    {
        auto* font = dynamic_cast<TResource<FontInfo>*>(entry.second.get());
        if (font && !font->GetRawResource() && font->mFilePath.mExtension == ".ttf")
            paths.push_back(font->mFilePath.mFullPath);
    }
    return paths;
}

std::set<std::string> FontAtlasesToBake()
{
    std::set<std::string> atlases;
    for (const std::string& font : FontsToBake())
        atlases.insert(NativePath(FontAtlasPath(font)));
    return atlases;
}

void LoadTexturesParallel()
{
    LoadTexturesParallel(TextureLoadOptions());
}

namespace
{

struct TextureJob
{
    TResource<Texture>* mWrapper;
    Texture* mTexture;
    std::string mFullPath; // a copy: the workers read it while the main thread goes on
};

// One texture for every registered wrapper that holds none yet, except the atlas beside a font not baked yet:
// the bake fills that wrapper (the font importer), so its page, the largest picture of all, is not decoded.
std::vector<TextureJob> CollectTextureJobs()
{
    Factory* factory = GetInstance<Factory>();
    ResourceManager* resources = GetInstance<ResourceManager>();
    const std::set<std::string> atlasesToBake = FontAtlasesToBake();
    auto& table = resources->mResources[Texture::GetStaticType()->mName];
    std::vector<TextureJob> jobs;
    for (auto& entry : table)
    {
        auto* wrapper = dynamic_cast<TResource<Texture>*>(entry.second.get());
        if (!wrapper || wrapper->GetRawResource() || resources->IsPending(wrapper))
            continue;
        if (atlasesToBake.count(NativePath(wrapper->mFilePath.mFullPath)))
            continue;
        // Made here, on the main thread: the constructor creates the OpenGL texture object.
        Texture* texture = factory->Create<Texture>();
        if (!texture)
            continue;
        texture->mName = wrapper->mName;
        jobs.push_back(TextureJob{wrapper, texture, wrapper->mFilePath.mFullPath});
    }
    return jobs;
}

// The jobs' indices, largest picture first: the pool's wall time is at least its last job's, and the names
// that sort last may well be the biggest pages.
std::vector<size_t> LargestFirst(const std::vector<TextureJob>& jobs)
{
    std::vector<size_t> order(jobs.size());
    std::vector<uint64_t> pixels(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        order[i] = i;
        pixels[i] = PixelCountOnDisk(NativePath(jobs[i].mFullPath));
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pixels[a] > pixels[b]; });
    return order;
}

void DecodeJob(const TextureJob& job, const TextureLoadOptions& options)
{
    if (options.mDecode)
        options.mDecode(job.mTexture, job.mFullPath);
    else
        job.mTexture->LoadPixels(NativePath(job.mFullPath).c_str());
}

// Main thread, the job's decode done: the wrapper takes its texture (its pixels sent at the first draw).
// False for a file that gave no image, which is left to FillWrappers.
bool FillWrapper(TextureJob& job)
{
    Texture* texture = job.mTexture;
    if (texture->mWidth * texture->mHeight == 0)
        return false;
    texture->CreateGLTexture();
    texture->DeferUpload();
    // Filled in place, keeping its name and path: sprites and the editor may hold this wrapper already.
    job.mWrapper->SetRawResource(texture, false);
    return true;
}

// Main thread, every decode done: the wrappers not filled yet (`filled`, when given, says which are) take
// their textures in table order, then the damaged files are reported (each showing the default image when
// it can).
void FillWrappers(std::vector<TextureJob>& jobs, TextureLoadReport& report, const std::vector<char>* filled = nullptr)
{
    std::vector<size_t> damaged;
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        if (filled && (*filled)[i])
            continue;
        TextureJob& job = jobs[i];
        if (FillWrapper(job))
            continue;
        Texture* texture = job.mTexture;
        texture->CreateGLTexture();
        ++report.mFailed;
        if (!job.mFullPath.empty() && PathExists(job.mFullPath))
            damaged.push_back(i);
        else
            Report("Texture", "Texture \"%s\": no image could be read from \"%s\"; it stays empty",
                   texture->mName.c_str(), job.mFullPath.c_str());
        job.mWrapper->SetRawResource(texture, false);
    }
    // After every wrapper is filled: the default image may be one of this load's own files.
    for (size_t i : damaged)
        ReportDamagedImage(jobs[i].mTexture, jobs[i].mFullPath);
}

// The boot's decode while the boot goes on: workers take the jobs largest first, and the main thread can
// claim any job not started yet (a picture the first scene asks for) and decode it itself, or wait for it.
class BackgroundTextureLoad : public IPendingLoad
{
  public:
    explicit BackgroundTextureLoad(std::vector<TextureJob> jobs)
        : mJobs(std::move(jobs)), mOrder(LargestFirst(mJobs)), mState(new std::atomic<int>[mJobs.size()]),
          mFilled(mJobs.size(), 0)
    {
        for (size_t i = 0; i < mJobs.size(); ++i)
        {
            mState[i] = kWaiting;
            mIndex.emplace(mJobs[i].mWrapper, i);
        }
    }
    ~BackgroundTextureLoad() override
    {
        // Every job taken (the main thread takes what is left), so each worker returns.
        for (size_t i = 0; i < mJobs.size(); ++i)
            WaitFor(i);
        for (std::thread& worker : mWorkers)
            worker.join();
    }

    // Starts the workers, each at a lower priority than the boot itself: half the cores (at least one), so the
    // boot's own thread and the GL driver's keep the rest while the first frame is built. The number started.
    size_t Start()
    {
        const size_t wanted = std::min(std::max<size_t>(1, (CoreCount() + 1) / 2), mJobs.size());
        for (size_t i = 0; i < wanted; ++i)
        {
            std::thread thread;
            if (!StartStdThread(thread,
                                [this]
                                {
                                    // Linux gives each thread its own nice value.
                                    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
                                    Work();
                                }))
                break;
            mWorkers.push_back(std::move(thread));
        }
        return mWorkers.size();
    }

    bool Holds(const IResource* wrapper) const override
    {
        auto it = mIndex.find(wrapper);
        return it != mIndex.end() && !mFilled[it->second];
    }

    bool Complete(const IResource* wrapper) override
    {
        auto it = mIndex.find(wrapper);
        if (it == mIndex.end() || mFilled[it->second])
            return true;
        WaitFor(it->second);
        if (!FillWrapper(mJobs[it->second]))
            return false;
        mFilled[it->second] = 1;
        return true;
    }

    void Finish() override
    {
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < mJobs.size(); ++i)
            WaitFor(i);
        AddBootStageTime("texture_wait",
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        TextureLoadReport report;
        FillWrappers(mJobs, report, &mFilled);
        std::fill(mFilled.begin(), mFilled.end(), 1);
    }

  private:
    enum : int
    {
        kWaiting,
        kDecoding,
        kDone
    };

    bool Claim(size_t job)
    {
        int expected = kWaiting;
        return mState[job].compare_exchange_strong(expected, kDecoding);
    }

    void Run(size_t job)
    {
        RunGuarded([this](size_t index) { DecodeJob(mJobs[index], TextureLoadOptions()); }, job);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mState[job] = kDone;
        }
        mDoneChanged.notify_all();
    }

    void Work()
    {
        for (;;)
        {
            const size_t k = mNext.fetch_add(1);
            if (k >= mOrder.size())
                return;
            if (Claim(mOrder[k]))
                Run(mOrder[k]);
        }
    }

    // Main thread: job `job` decoded, by itself when no worker has taken it yet.
    void WaitFor(size_t job)
    {
        if (Claim(job))
        {
            Run(job);
            return;
        }
        std::unique_lock<std::mutex> lock(mMutex);
        mDoneChanged.wait(lock, [&] { return mState[job] == kDone; });
    }

    std::vector<TextureJob> mJobs;
    std::vector<size_t> mOrder;
    std::unique_ptr<std::atomic<int>[]> mState;
    std::map<const IResource*, size_t> mIndex; // wrapper -> its job
    std::vector<char> mFilled;                 // wrappers given their texture already
    std::atomic<size_t> mNext{0};
    std::mutex mMutex;
    std::condition_variable mDoneChanged;
    std::vector<std::thread> mWorkers;
};

} // namespace

TextureLoadReport LoadTexturesParallel(const TextureLoadOptions& options)
{
    // A background load still running owns some of these wrappers: it is finished first.
    GetInstance<ResourceManager>()->FinishPendingLoad();
    std::vector<TextureJob> jobs = CollectTextureJobs();
    TextureLoadReport report;
    report.mTextures = jobs.size();
    if (jobs.empty())
        return report;

    const std::vector<size_t> order = LargestFirst(jobs);
    report.mWorkers = RunOrderedDecodePool(
        jobs.size(), options.mMaxWorkers, [&](size_t k) { DecodeJob(jobs[order[k]], options); }, [](size_t) {},
        options.mStartWorker);
    FillWrappers(jobs, report);
    return report;
}

void LoadTexturesInBackground()
{
    ResourceManager* resources = GetInstance<ResourceManager>();
    resources->FinishPendingLoad();
    std::vector<TextureJob> jobs = CollectTextureJobs();
    if (jobs.empty())
        return;
    auto load = std::make_unique<BackgroundTextureLoad>(std::move(jobs));
    if (load->Start() == 0)
    {
        load->Finish(); // no thread at all: the main thread decodes everything now
        return;
    }
    resources->SetPendingLoad(std::move(load));
}

} // namespace KRO
