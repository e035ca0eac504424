/*
 * Writes generated files below one root folder and keeps the set of their paths, which Finish
 * turns into the ignore list and compares with the list of the previous run. Text and copied files
 * pass through Write, which checks and records the path before WriteLocked touches the disk. One
 * mutex guards the path set and the failure flag and is held during the disk work, so writes from
 * several threads run one after another.
 */
#include "Output.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

namespace KRO::DataGen
{

namespace fs = std::filesystem;

namespace
{
const char* kIgnoreHeader = "# Made by tools/datagen (build target \"data\"), which rewrites this list on every run:\n"
                            "# every path below is generated. Text data (tables, scenes, shaders) is not listed and\n"
                            "# stays tracked.\n";
// The '*' makes Finish skip this line when it reads the list back, as the leading '#' does for the
// comment lines.
const char* kIgnoreFooter = "\n# Font atlases the game bakes beside its fonts at run time.\n/Fonts/*.png\n";

bool ReadFile(const fs::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
} // namespace

bool IsSafeRelativePath(const std::string& path)
{
    // The trailing slash needs its own test: getline splits "a/" into just "a", with no empty last
    // part, while "a//b" does give an empty one.
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find('\\') != std::string::npos)
        return false;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..")
            return false;
    return true;
}

Output::Output(fs::path root) : mRoot(std::move(root)) {}

// Takes the lock itself, and the mutex is not recursive, so code that already holds mMutex prints
// and sets mFailed directly instead.
void Output::Fail(const std::string& message)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::fprintf(stderr, "datagen: %s\n", message.c_str());
    mFailed = true;
}

bool Output::Failed() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFailed;
}

std::vector<std::string> Output::Files() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return {mFiles.begin(), mFiles.end()};
}

bool Output::Write(const std::string& rel, const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!IsSafeRelativePath(rel) || rel == ".gitignore")
    {
        std::fprintf(stderr, "datagen: refusing to write \"%s\"\n", rel.c_str());
        mFailed = true;
        return false;
    }
    // The path is recorded before the write, so if the write fails Finish still lists it and keeps
    // the older file.
    if (!mFiles.insert(rel).second)
    {
        std::fprintf(stderr, "datagen: \"%s\" is generated twice\n", rel.c_str());
        mFailed = true;
        return false;
    }
    return WriteLocked(rel, bytes);
}

// The caller must hold mMutex and have checked the path. Finish comes here directly because Write
// refuses ".gitignore".
bool Output::WriteLocked(const std::string& rel, const std::vector<uint8_t>& bytes)
{
    const fs::path target = mRoot / fs::path(rel);
    std::vector<uint8_t> existing;
    // Skipping equal bytes also keeps the file's modification time.
    if (ReadFile(target, existing) && existing == bytes)
        return true;

    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // The temporary name carries the process id: two build folders may regenerate the same tree at once.
    fs::path temp = target;
    temp += ".tmp-" + std::to_string(static_cast<long>(getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a late write error shows in the stream state tested next.
        out.close();
        if (!out)
        {
            std::fprintf(stderr, "datagen: cannot write %s\n", temp.c_str());
            fs::remove(temp, ec);
            mFailed = true;
            return false;
        }
    }
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system and can replace the old file in one step.
    fs::rename(temp, target, ec);
    if (ec)
    {
        std::fprintf(stderr, "datagen: cannot replace %s: %s\n", target.c_str(), ec.message().c_str());
        fs::remove(temp, ec);
        mFailed = true;
        return false;
    }
    return true;
}

bool Output::WriteText(const std::string& rel, const std::string& text)
{
    return Write(rel, std::vector<uint8_t>(text.begin(), text.end()));
}

bool Output::Copy(const std::string& rel, const fs::path& source)
{
    std::vector<uint8_t> bytes;
    // ReadFile succeeds on an empty file, so emptiness is tested here and counts as a failure.
    if (!ReadFile(source, bytes) || bytes.empty())
    {
        Fail("cannot read " + source.string());
        return false;
    }
    return Write(rel, bytes);
}

bool Output::Finish()
{
    std::lock_guard<std::mutex> lock(mMutex);
    const fs::path listPath = mRoot / ".gitignore";

    // Files the previous run made and this one did not: remove them, so a renamed asset leaves no orphan behind.
    // Only plain paths of the list are considered; patterns and unsafe entries are never followed.
    std::ifstream previous(listPath);
    std::string line;
    while (std::getline(previous, line))
    {
        if (line.size() < 2 || line[0] != '/' || line.find_first_of("*?[!#") != std::string::npos)
            continue;
        const std::string rel = line.substr(1);
        if (!IsSafeRelativePath(rel) || mFiles.count(rel))
            continue;
        std::error_code ec;
        const fs::path stale = mRoot / fs::path(rel);
        // symlink_status does not follow a link at the path itself, so links and folders found
        // there are left alone.
        if (fs::is_regular_file(fs::symlink_status(stale, ec)))
        {
            fs::remove(stale, ec);
            std::printf("datagen: removed %s (no longer generated)\n", rel.c_str());
        }
    }

    std::string text = kIgnoreHeader;
    // The set is sorted, so the same paths give the same text whatever order they were written in.
    for (const std::string& rel : mFiles)
        text += "/" + rel + "\n";
    text += kIgnoreFooter;
    // The list is written even if something failed earlier; the result is still false then.
    return WriteLocked(".gitignore", std::vector<uint8_t>(text.begin(), text.end())) && !mFailed;
}

} // namespace KRO::DataGen
