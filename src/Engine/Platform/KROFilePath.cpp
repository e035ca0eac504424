/*
 * Splits backslash paths into their parts and does the engine's folder work through POSIX calls.
 * Paths keep the engine's form until they reach the file system, where NativePath makes a copy
 * with forward slashes. ListFolder collects the entries, sorts them and only then filters;
 * AppendFolderListing feeds it the folder part that SetPath left behind, so SetPath has to run
 * first.
 */
#include "Engine/Platform/KROFilePath.h"

#include "Engine/Core/KRODiagnostics.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KRO
{

void FilePath::SetPath(const char* path)
{
    if (path)
        mFullPath = path;
    if (mFullPath.empty())
        return;
    std::replace(mFullPath.begin(), mFullPath.end(), '/', '\\');

    const size_t slash = mFullPath.rfind('\\');
    // In "data\Images\Default.png" the last separator is at 11, so the name starts at 12 and the
    // folder keeps its trailing separator.
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    mDirectory = mFullPath.substr(0, nameStart);

    const std::string fileName = mFullPath.substr(nameStart);
    // Only the file name is searched, so a dot in a folder name is not taken for an extension.
    // "x.tar.gz" splits into "x.tar" and ".gz".
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
    {
        mName = fileName;
        return;
    }
    mExtension = fileName.substr(dot);
    mName = fileName.substr(0, dot);
}

int FilePath::AppendFolderListing(std::vector<std::string>& list, const char* filter) const
{
    const size_t before = list.size();
    ListFolder(mDirectory.c_str(), list, filter);
    return static_cast<int>(list.size() - before);
}

uint64_t FilePath::LastAccessTime() const
{
    if (mFullPath.empty())
        return 0;
    struct stat info;
    if (::stat(NativePath(mFullPath).c_str(), &info) != 0)
        return 0;
    // Seconds between 1601-01-01 and 1970-01-01, the two epochs.
    constexpr uint64_t kEpochDelta = 11644473600ull;
    // Signed arithmetic keeps times before 1970 usable: -1 becomes 11644473599. Only times before
    // 1601 end up negative and give 0.
    const int64_t seconds = static_cast<int64_t>(info.st_mtim.tv_sec) + static_cast<int64_t>(kEpochDelta);
    if (seconds < 0)
        return 0;
    return static_cast<uint64_t>(seconds) * 10000000ull + static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100;
}

std::string NativePath(const std::string& path)
{
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool PathExists(const std::string& path)
{
    struct stat info;
    return ::stat(NativePath(path).c_str(), &info) == 0;
}

namespace
{
// The filter as an extension without its dot; empty means "everything".
std::string ExtensionFilter(const char* filter)
{
    std::string text = filter ? filter : "";
    if (text == "*" || text == "*.*")
        return {};
    // The star is dropped, not matched as a wildcard: "a*.wav" becomes "a.wav", which no file can
    // match, since HasExtension compares only the text after the last dot.
    text.erase(std::remove(text.begin(), text.end(), '*'), text.end());
    if (!text.empty() && text[0] == '.')
        text.erase(0, 1);
    return text;
}

bool HasExtension(const std::string& fileName, const std::string& extension)
{
    const size_t dot = fileName.rfind('.');
    return dot != std::string::npos && fileName.compare(dot + 1, std::string::npos, extension) == 0;
}
} // namespace

void ListFolder(const char* folder, std::vector<std::string>& list, const char* filter)
{
    if (!folder)
        return;
    const std::string folderText = folder;
    const std::string native = NativePath(folderText);
    // An empty folder text means the working folder, which opendir has to be given as ".".
    DIR* dir = ::opendir(native.empty() ? "." : native.c_str());
    if (!dir)
        return;

    struct Entry
    {
        std::string mName;
        bool mbFolder;
    };
    std::vector<Entry> entries;
    while (dirent* entry = ::readdir(dir))
    {
        // A leading dot is this platform's hidden mark; it also covers "." and "..".
        if (entry->d_name[0] == '.')
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems do not fill in the type, and a link says nothing about its target.
        // stat follows links, so a link to a folder lists as a folder and a broken link as a file.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
        {
            struct stat info;
            std::string full = native;
            if (!full.empty() && full.back() != '/')
                full += '/';
            full += entry->d_name;
            isFolder = ::stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        entries.push_back({entry->d_name, isFolder});
    }
    ::closedir(dir);

    // The file system's order is arbitrary here; "first file of one name wins" rules need a stable one.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.mName < b.mName; });

    const std::string extension = ExtensionFilter(filter);
    for (const Entry& entry : entries)
    {
        if (!extension.empty() && (entry.mbFolder || !HasExtension(entry.mName, extension)))
            continue;
        // The caller's folder text is used unchanged, so without its trailing separator "data" and
        // "a.png" would join to "dataa.png".
        list.push_back(folderText + entry.mName + (entry.mbFolder ? "/" : ""));
    }
}

std::string GetLocalAppDataPath()
{
    std::string root;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid by the XDG rules and would put the settings below the working folder.
    if (dataHome && dataHome[0] == '/')
        root = dataHome;
    else
    {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
        {
            // The record belongs to the C library; its text is copied into root below, before
            // another lookup could overwrite it.
            const passwd* user = ::getpwuid(::getuid());
            home = user && user->pw_dir && user->pw_dir[0] == '/' ? user->pw_dir : nullptr;
        }
        if (!home)
            return {};
        root = home;
        if (root.back() != '/')
            root += '/';
        root += ".local/share";
    }
    if (root.back() != '/')
        root += '/';
    return root;
}

bool CreateDir(const char* folder)
{
    if (!folder)
        return false;
    if (PathExists(folder))
    {
        AssertCheck(false, __FILE__, __LINE__, "CreateDir: folder already exists \nfolder: %s", folder);
        return false;
    }
    // Missing parents too: a fresh account may have no ~/.local/share yet.
    const std::string native = NativePath(folder);
    // Each prefix that ends before a separator or at the end of the text is created in turn: "a/b"
    // makes "a" at 1 and "a/b" at 3. Starting at 1 skips the root's slash.
    for (size_t pos = 1; pos <= native.size(); ++pos)
    {
        if (pos != native.size() && native[pos] != '/')
            continue;
        const std::string part = native.substr(0, pos);
        // A doubled or trailing separator yields a prefix ending in '/', whose folder was already
        // handled one step earlier.
        if (part.empty() || part.back() == '/')
            continue;
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
        {
            Report("CreateDir", "cannot create %s: %s", part.c_str(), std::strerror(errno));
            return false;
        }
    }
    // EEXIST was let through above so that existing parents pass, but a plain file in the way
    // gives it too; this check catches that.
    struct stat info;
    if (::stat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        Report("CreateDir", "cannot create %s", native.c_str());
        return false;
    }
    return true;
}

} // namespace KRO
