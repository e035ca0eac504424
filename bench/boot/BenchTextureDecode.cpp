// The texture decode stage of the boot on our own data set: every image the boot scan registers as a
// texture, decoded to RGBA the way the parallel loader's workers do it, with no OpenGL. Run from the
// repository root (the data folder is read from the working folder).
//
//   BM_DecodeDataSet/workers:1       one worker thread
//   BM_DecodeDataSet/workers:<n>     one worker per core
//   BM_DecodeSpeedup/copies:1        both in each iteration, so the ratio comes from one run; counters:
//                                    speedup (one worker's time over all cores' time), cores, goal (0.7 x cores),
//                                    bound (the best any pool can do: one image is never split between
//                                    threads, so the largest image's decode is the floor)
//   BM_DecodeOverStb                 the data set on one thread through LoadImageRGBA and through stb_image
//                                    alone, interleaved; counter stb_over_quick: how much quicker the decode is
//   BM_DecodeSpeedup/copies:8        the same on each image of the data set 8 times over: how the pool scales
//                                    once the game has more pictures of the same kinds
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Platform/KROFilePath.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Resources/KROTextureLoading.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace
{

// The files the boot would decode: the scan's "Texture" table, each name once, in table order, but for the
// font atlases.
const std::vector<std::string>& DataSet()
{
    static const std::vector<std::string> files = []
    {
        using namespace KRO;
        ResourceManager* resources = GetInstance<ResourceManager>();
        resources->RegisterImporters(); // making importers touches neither files nor the GPU
        for (const char* folder : kBootFolders)
            resources->LoadFolder(folder);
        // The atlases beside the fonts are left to the font bake, as the boot leaves them.
        const std::set<std::string> atlases = FontAtlasesToBake();
        std::vector<std::string> paths;
        for (const auto& entry : resources->mResources["Texture"])
            if (!atlases.count(NativePath(entry.second->mFilePath.mFullPath)))
                paths.push_back(NativePath(entry.second->mFilePath.mFullPath));
        return paths;
    }();
    return files;
}

// Decodes the whole data set `copies` times over on `workers` threads; returns the decoded bytes.
size_t DecodeAll(size_t workers, size_t copies = 1)
{
    const std::vector<std::string>& files = DataSet();
    const size_t count = files.size() * copies;
    std::vector<uint8_t*> pixels(count, nullptr);
    std::vector<int32_t> sizes(count, 0);
    size_t bytes = 0;
    KRO::RunOrderedDecodePool(
        count, workers,
        [&](size_t i)
        {
            int32_t width = 0;
            int32_t height = 0;
            if (KRO::LoadImageRGBA(files[i % files.size()].c_str(), pixels[i], width, height))
                sizes[i] = width * height * 4;
        },
        [&](size_t i)
        {
            bytes += static_cast<size_t>(sizes[i]);
            delete[] pixels[i];
        });
    return bytes;
}

void BM_DecodeDataSet(benchmark::State& state)
{
    if (DataSet().empty())
    {
        state.SkipWithError("no images: run from the repository root after building the data target");
        return;
    }
    const size_t workers = static_cast<size_t>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state)
        bytes = DecodeAll(workers);
    state.counters["images"] = static_cast<double>(DataSet().size());
    state.counters["decoded_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

using Clock = std::chrono::steady_clock;

// One pass over the data set on this thread with `decode`; its time in seconds.
template <typename Decode> double DecodeEveryFile(Decode decode)
{
    const auto start = Clock::now();
    for (const std::string& file : DataSet())
    {
        uint8_t* pixels = nullptr;
        int32_t width = 0;
        int32_t height = 0;
        if (decode(file.c_str(), pixels, width, height))
            delete[] pixels;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_DecodeOverStb(benchmark::State& state)
{
    if (DataSet().empty())
    {
        state.SkipWithError("no images: run from the repository root after building the data target");
        return;
    }
    double quick = 0.0;
    double stb = 0.0;
    for (auto _ : state)
    {
        quick += DecodeEveryFile(KRO::LoadImageRGBA);
        stb += DecodeEveryFile(KRO::LoadImageRGBAWithStb);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["quick_ms"] = 1000.0 * quick / n;
    state.counters["stb_ms"] = 1000.0 * stb / n;
    state.counters["stb_over_quick"] = quick > 0.0 ? stb / quick : 0.0;
}

// The decode time of the data set's slowest image, on one thread: the floor of any pool's time.
double LargestImageSeconds()
{
    double largest = 0.0;
    for (const std::string& file : DataSet())
    {
        double best = 1e9;
        for (int run = 0; run < 5; ++run)
        {
            uint8_t* pixels = nullptr;
            int32_t width = 0;
            int32_t height = 0;
            const auto start = Clock::now();
            KRO::LoadImageRGBA(file.c_str(), pixels, width, height);
            best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
            delete[] pixels;
        }
        largest = std::max(largest, best);
    }
    return largest;
}

void BM_DecodeSpeedup(benchmark::State& state)
{
    if (DataSet().empty())
    {
        state.SkipWithError("no images: run from the repository root after building the data target");
        return;
    }
    const size_t copies = static_cast<size_t>(state.range(0));
    const size_t cores = KRO::CoreCount();
    double oneWorker = 0.0;
    double allCores = 0.0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(DecodeAll(1, copies));
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(DecodeAll(cores, copies));
        const auto end = Clock::now();
        oneWorker += std::chrono::duration<double>(middle - start).count();
        allCores += std::chrono::duration<double>(end - middle).count();
    }
    const double n = static_cast<double>(state.iterations());
    const double floor = std::max(oneWorker / n / static_cast<double>(cores), LargestImageSeconds());
    state.counters["bound"] = floor > 0.0 ? oneWorker / n / floor : 0.0;
    state.counters["one_worker_ms"] = 1000.0 * oneWorker / n;
    state.counters["all_cores_ms"] = 1000.0 * allCores / n;
    state.counters["speedup"] = allCores > 0.0 ? oneWorker / allCores : 0.0;
    state.counters["cores"] = static_cast<double>(cores);
    state.counters["goal"] = 0.7 * static_cast<double>(cores);
    state.counters["images"] = static_cast<double>(DataSet().size() * copies);
}

} // namespace

BENCHMARK(BM_DecodeDataSet)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(static_cast<int64_t>(KRO::CoreCount()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DecodeOverStb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeSpeedup)->ArgName("copies")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
