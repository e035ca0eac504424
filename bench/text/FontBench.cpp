// Cost of baking one font the way the font importer does: the TrueType file read, 165 glyphs packed and
// rasterised into the 1024 x 1024 atlas, the 165 x 165 kerning table, and (for the whole import) the atlas
// encoded and written as a PNG (only on a first start: later bakes find their pixels in the file already).
// Also the PNG encoder at two levels, the peak memory of one bake, and the layout of a typical text line.
// The font is Debian's DejaVu Sans (fonts-dejavu-core), copied to a temporary folder.
#include "Engine/Graphics/KROFont.h"
#include "Engine/Platform/KROMessageBox.h"

#include <stb_image_write.h>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

// Debian's libstb exports the in-memory PNG encoder, but its header declares it only in the implementation part.
extern "C" unsigned char* stbi_write_png_to_mem(const unsigned char* pixels, int strideBytes, int width, int height,
                                                int components, int* length);

using namespace KRO;
namespace fs = std::filesystem;

namespace
{
const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A private copy, so the atlas PNG is written into a temporary folder.
const std::string& FontCopy()
{
    // Kept to the end of the process: the clean-up below still needs it.
    static const std::string& path = *new std::string(
        []
        {
            const fs::path folder = fs::temp_directory_path() / ("kro-fontbench-" + std::to_string(getpid()));
            fs::create_directories(folder);
            const fs::path copy = folder / "Bench.ttf";
            std::error_code error;
            fs::copy_file(kSystemFont, copy, fs::copy_options::overwrite_existing, error);
            return copy.string();
        }());
    return path;
}

struct Cleanup
{
    ~Cleanup()
    {
        std::error_code ignored;
        fs::remove_all(fs::path(FontCopy()).parent_path(), ignored);
    }
} gCleanup;

// Resident-set figures of this process in kB (VmRSS now, VmHWM the peak since the last reset).
long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

// Peak growth of the resident set during one bake, measured on the first bake of the process so no memory
// freed by an earlier bake is reused. -1 when the kernel does not let the peak be reset.
double PeakBakeMegabytes()
{
    static const double peak = []
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5"; // resets the peak resident set to the current one
        reset.close();
        if (!reset)
            return -1.0;
        const long before = StatusKb("VmRSS");
        std::unique_ptr<FontInfo> font(BakeFontFile(FontCopy().c_str()));
        const long highest = StatusKb("VmHWM");
        return font && before >= 0 && highest >= 0 ? (highest - before) / 1024.0 : -1.0;
    }();
    return peak;
}

void BM_ImportFont(benchmark::State& state)
{
    SetMessageBoxRecording(true);
    if (!fs::exists(kSystemFont))
    {
        state.SkipWithError("install fonts-dejavu-core");
        return;
    }
    const double peak = PeakBakeMegabytes();
    for (auto _ : state)
    {
        std::unique_ptr<FontInfo> font(BakeFontFile(FontCopy().c_str()));
        benchmark::DoNotOptimize(font.get());
    }
    state.counters["peak_rss_MB"] = peak;
}
BENCHMARK(BM_ImportFont)->Unit(benchmark::kMillisecond);

// A first start: no atlas beside the font yet, so the bake encodes and writes it.
void BM_ImportFontFirstStart(benchmark::State& state)
{
    SetMessageBoxRecording(true);
    if (!fs::exists(kSystemFont))
    {
        state.SkipWithError("install fonts-dejavu-core");
        return;
    }
    const std::string png = FontAtlasPath(FontCopy());
    for (auto _ : state)
    {
        state.PauseTiming();
        fs::remove(png);
        state.ResumeTiming();
        std::unique_ptr<FontInfo> font(BakeFontFile(FontCopy().c_str()));
        benchmark::DoNotOptimize(font.get());
    }
}
BENCHMARK(BM_ImportFontFirstStart)->Unit(benchmark::kMillisecond);

// The atlas encoded as PNG: the encoder's defaults (level 8, the best of five row filters tried on every row),
// then level 1 with that search, with no filter (the one the bake uses) and with the "sub" filter.
void BM_EncodeAtlas(benchmark::State& state)
{
    FontInfo font;
    uint8_t* atlas = nullptr;
    if (!LoadFont(FontCopy().c_str(), 96.0f, &font, &atlas) || !atlas)
    {
        state.SkipWithError("font not loaded");
        return;
    }
    const int level = stbi_write_png_compression_level;
    const int filter = stbi_write_force_png_filter;
    stbi_write_png_compression_level = static_cast<int>(state.range(0));
    stbi_write_force_png_filter = static_cast<int>(state.range(1));
    int length = 0;
    for (auto _ : state)
    {
        unsigned char* png = stbi_write_png_to_mem(atlas, 0, 1024, 1024, 4, &length);
        benchmark::DoNotOptimize(png);
        std::free(png);
    }
    stbi_write_png_compression_level = level;
    stbi_write_force_png_filter = filter;
    state.counters["png_kB"] = length / 1024.0;
    delete[] atlas;
}
BENCHMARK(BM_EncodeAtlas)
    ->ArgNames({"level", "filter"})
    ->Args({8, -1})
    ->Args({1, -1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_LoadFontWithAtlas(benchmark::State& state)
{
    for (auto _ : state)
    {
        FontInfo font;
        uint8_t* atlas = nullptr;
        LoadFont(FontCopy().c_str(), 96.0f, &font, &atlas);
        benchmark::DoNotOptimize(atlas);
        delete[] atlas;
    }
}
BENCHMARK(BM_LoadFontWithAtlas)->Unit(benchmark::kMillisecond);

void BM_LayOutTextLine(benchmark::State& state)
{
    static FontInfo font;
    static bool loaded = LoadFont(FontCopy().c_str(), 96.0f, &font, nullptr);
    if (!loaded)
    {
        state.SkipWithError("font not loaded");
        return;
    }
    const char* line = "The quick brown fox jumps over the lazy dog, 0123456789!";
    std::vector<Vertex> vertices;
    vertices.reserve(1024);
    KRVec2 min, max;
    for (auto _ : state)
    {
        vertices.clear();
        ComputeTextVertices(line, font, vertices, min, max);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices.size());
}
BENCHMARK(BM_LayOutTextLine)->Unit(benchmark::kMicrosecond);
} // namespace
