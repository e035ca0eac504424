// datagen: makes the game's generated assets (images, atlases, sounds, music, fonts, skeletons) in a data folder.
//
//   datagen --out <data folder> [--stamp <file>] [--fonts <folder>]
//
// With --stamp the run is skipped when the stamp says the folder already holds this build's output: the stamp
// records the generator binary's size and time and every file made with its size. The build runs the generator
// on every build this way, so a changed generator or a deleted asset is remade and an unchanged tree costs a few
// file checks.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Generate.h"

namespace fs = std::filesystem;
using namespace KRO::DataGen;

namespace
{
std::string GeneratorIdentity()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "unknown";
    const auto size = fs::file_size(self, ec);
    const auto time = fs::last_write_time(self, ec).time_since_epoch().count();
    std::ostringstream id;
    id << "datagen " << size << " " << time;
    return id.str();
}

bool StampIsCurrent(const fs::path& stamp, const fs::path& root)
{
    std::ifstream in(stamp);
    std::string line;
    if (!std::getline(in, line) || line != GeneratorIdentity())
        return false;
    size_t files = 0;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        uintmax_t size = 0;
        if (!(fields >> size))
            return false;
        std::string rel;
        std::getline(fields >> std::ws, rel);
        std::error_code ec;
        if (!IsSafeRelativePath(rel) || fs::file_size(root / rel, ec) != size || ec)
            return false;
        ++files;
    }
    return files > 0;
}

void WriteStamp(const fs::path& stamp, const fs::path& root)
{
    std::ofstream out(stamp, std::ios::trunc);
    out << GeneratorIdentity() << "\n";
    std::ifstream list(root / ".gitignore");
    std::string line;
    while (std::getline(list, line))
    {
        if (line.size() < 2 || line[0] != '/' || line.find('*') != std::string::npos)
            continue;
        std::error_code ec;
        const auto size = fs::file_size(root / line.substr(1), ec);
        if (!ec)
            out << size << " " << line.substr(1) << "\n";
    }
    std::error_code ec;
    out << fs::file_size(root / ".gitignore", ec) << " .gitignore\n";
}
} // namespace

int main(int argc, char** argv)
{
    fs::path root, stamp, fonts = kDefaultFontDir;
    for (int i = 1; i < argc; ++i)
    {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--out") && hasValue)
            root = argv[++i];
        else if (!std::strcmp(argv[i], "--stamp") && hasValue)
            stamp = argv[++i];
        else if (!std::strcmp(argv[i], "--fonts") && hasValue)
            fonts = argv[++i];
        else
        {
            std::fprintf(stderr, "usage: datagen --out <data folder> [--stamp <file>] [--fonts <folder>]\n");
            return 2;
        }
    }
    if (root.empty())
    {
        std::fprintf(stderr, "usage: datagen --out <data folder> [--stamp <file>] [--fonts <folder>]\n");
        return 2;
    }

    if (!stamp.empty() && StampIsCurrent(stamp, root))
        return 0;

    const auto start = std::chrono::steady_clock::now();
    std::error_code ec;
    if (!stamp.empty())
        fs::remove(stamp, ec);
    if (!GenerateAll(root, fonts))
    {
        std::fprintf(stderr, "datagen: generation failed\n");
        return 1;
    }
    if (!stamp.empty())
        WriteStamp(stamp, root);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("datagen: %s up to date (%.2f s)\n", root.c_str(), seconds);
    return 0;
}
