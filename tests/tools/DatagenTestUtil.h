#pragma once
// Helpers shared by the data generator's tests: scratch folders, running the generator, reading files.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace DatagenTest
{

namespace fs = std::filesystem;

// A private folder under the temporary directory, removed with the object.
class TempDir
{
  public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "datagen-test-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            mPath = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!mPath.empty())
            fs::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return mPath; }

  private:
    fs::path mPath;
};

// Runs the generator binary with the given arguments; returns its exit status (-1 when it could not run).
inline int RunGenerator(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {KRO_DATAGEN_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, KRO_DATAGEN_EXE, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every regular file below root, as sorted relative paths with '/'.
inline std::vector<std::string> ListFiles(const fs::path& root)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), root).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

inline bool EndsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The committed data folder of the checkout.
inline fs::path SourceData()
{
    return KRO_SOURCE_DATA_DIR;
}

} // namespace DatagenTest
