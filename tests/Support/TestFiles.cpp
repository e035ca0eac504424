/*
 * Gives tests files to load, kept in one folder per process. The first TempDir call creates the
 * folder, both writers build their paths on it, and a static object removes it at normal process
 * exit.
 */
#include "TestFiles.h"

#include <filesystem>
#include <fstream>
#include <stb_image_write.h>
#include <unistd.h>

namespace KRO::Test
{

namespace
{
struct TempFolder
{
    TempFolder()
    {
        // The process id keeps test programs running at the same time out of each other's folders.
        mPath = (std::filesystem::temp_directory_path() / ("kro-gfx-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // The error_code overload reports failure without throwing a filesystem error out of the
        // destructor.
        std::filesystem::remove_all(mPath, ignored);
    }
    std::string mPath;
};
} // namespace

const std::string& TempDir()
{
    static TempFolder folder;
    return folder.mPath;
}

std::string WriteTempFile(const std::string& name, const std::string& text)
{
    std::string path = TempDir() + "/" + name;
    // Lets a name carry subfolders, such as "a/b.txt".
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string WriteTempPng(const std::string& name, int width, int height, int channels,
                         const std::vector<uint8_t>& topFirst)
{
    std::string path = TempDir() + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The last argument is the row stride: rows are packed without padding, so 2 RGBA pixels take
    // 8 bytes.
    stbi_write_png(path.c_str(), width, height, channels, topFirst.data(), width * channels);
    return path;
}

std::vector<uint8_t> SolidRgba(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {r, g, b, a});
    return pixels;
}

} // namespace KRO::Test
