#include "Engine/Resources/KROTextureLoading.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROFont.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Platform/KROFilePath.h"
#include "Engine/Resources/KROResourceManager.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sched.h>
#include <set>
#include <system_error>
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

std::set<std::string> FontAtlasesToBake()
{
    std::set<std::string> atlases;
    auto& fonts = GetInstance<ResourceManager>()->mResources[FontInfo::GetStaticType()->mName];
    for (auto& entry : fonts)
    {
        auto* font = dynamic_cast<TResource<FontInfo>*>(entry.second.get());
        if (font && !font->GetRawResource() && font->mFilePath.mExtension == ".ttf")
            atlases.insert(NativePath(FontAtlasPath(font->mFilePath.mFullPath)));
    }
    return atlases;
}

void LoadTexturesParallel()
{
    LoadTexturesParallel(TextureLoadOptions());
}

TextureLoadReport LoadTexturesParallel(const TextureLoadOptions& options)
{
    struct Job
    {
        TResource<Texture>* mWrapper;
        Texture* mTexture;
        std::string mFullPath; // a copy: the workers read it while the main thread goes on
    };

    Factory* factory = GetInstance<Factory>();
    ResourceManager* resources = GetInstance<ResourceManager>();
    // The atlas beside a font not baked yet gets its pixels from the bake itself (the font importer fills
    // the wrapper), so its page, the largest picture of all, is not decoded here.
    const std::set<std::string> atlasesToBake = FontAtlasesToBake();
    auto& table = resources->mResources[Texture::GetStaticType()->mName];
    std::vector<Job> jobs;
    for (auto& entry : table)
    {
        auto* wrapper = dynamic_cast<TResource<Texture>*>(entry.second.get());
        if (!wrapper || wrapper->GetRawResource())
            continue;
        if (atlasesToBake.count(NativePath(wrapper->mFilePath.mFullPath)))
            continue;
        // Made here, on the main thread: the constructor creates the OpenGL texture object.
        Texture* texture = factory->Create<Texture>();
        if (!texture)
            continue;
        texture->mName = wrapper->mName;
        jobs.push_back(Job{wrapper, texture, wrapper->mFilePath.mFullPath});
    }

    TextureLoadReport report;
    report.mTextures = jobs.size();
    if (jobs.empty())
        return report;

    // Largest first: the pool's wall time is at least its last job's, and the names that sort last may
    // well be the biggest pages.
    std::vector<size_t> order(jobs.size());
    std::vector<uint64_t> pixels(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        order[i] = i;
        pixels[i] = PixelCountOnDisk(NativePath(jobs[i].mFullPath));
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pixels[a] > pixels[b]; });

    auto decode = [&](size_t k)
    {
        Job& job = jobs[order[k]];
        if (options.mDecode)
            options.mDecode(job.mTexture, job.mFullPath);
        else
            job.mTexture->LoadPixels(NativePath(job.mFullPath).c_str());
    };
    report.mWorkers = RunOrderedDecodePool(
        jobs.size(), options.mMaxWorkers, decode, [](size_t) {}, options.mStartWorker);

    std::vector<size_t> damaged;
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        Job& job = jobs[i];
        Texture* texture = job.mTexture;
        texture->CreateGLTexture();
        // Sent at the first draw: a start pays only for what its first frames show.
        texture->DeferUpload();
        if (texture->mWidth * texture->mHeight == 0)
        {
            ++report.mFailed;
            if (!job.mFullPath.empty() && PathExists(job.mFullPath))
                damaged.push_back(i);
            else
                Report("Texture", "Texture \"%s\": no image could be read from \"%s\"; it stays empty",
                       texture->mName.c_str(), job.mFullPath.c_str());
        }
        // Filled in place, keeping its name and path: sprites and the editor may hold this wrapper already.
        job.mWrapper->SetRawResource(texture, false);
    }
    // After every wrapper is filled: the default image may be one of this load's own files.
    for (size_t i : damaged)
        ReportDamagedImage(jobs[i].mTexture, jobs[i].mFullPath);
    return report;
}

} // namespace KRO
