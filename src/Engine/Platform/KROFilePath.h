#pragma once
// File paths and folders. Inside the engine a path is stored with backslashes ("data\Images\Default.png"):
// FilePath turns '/' into '\', and resource names and path tests rely on that form. Every call into the file
// system goes through NativePath, which turns '\' back into '/'.
#include <cstdint>
#include <string>
#include <vector>

namespace KRO
{

// A path split into folder, name and extension. A plain value.
struct FilePath
{
    std::string mDirectory; // up to and including the last '\'; empty when there is none
    std::string mExtension; // the file name's extension with its dot (".png")
    std::string mName;      // the file name without folder and extension
    std::string mFullPath;  // the whole path with every '/' replaced by '\'

    // Stores `path` (when given) as the full path and splits it. A null path re-splits the stored one; an
    // empty full path leaves the other three fields as they were; a name without a dot keeps the extension.
    void SetPath(const char* path = nullptr);
    // Lists mDirectory with ListFolder, appends the entries, returns how many were appended.
    int AppendFolderListing(std::vector<std::string>& list, const char* filter) const;
    // The file's last-write time as a Windows file time (100 ns units since 1601-01-01 UTC); 0 when the path
    // is empty or cannot be examined. Folders have times too.
    uint64_t LastAccessTime() const;
};

// `path` with every '\' turned into '/': the form handed to the file system.
std::string NativePath(const std::string& path);
// True when a file or folder exists at `path`.
bool PathExists(const std::string& path);

// Appends one text per visible entry of `folder` (which ends with a separator), sorted by name: the folder
// text followed by the entry name, with "/" added for a sub-folder. Entries whose names start with '.' are
// hidden and skipped. Filters: null, "", "*" and "*.*" accept everything; any other filter, with its '*'
// removed and a leading '.' ignored, accepts the files whose extension equals it ("wav", "*.wav" and
// ".wav" are one filter; case counts). A missing folder appends nothing.
void ListFolder(const char* folder, std::vector<std::string>& list, const char* filter);

// The current user's data folder with a trailing '/': $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share, else the account's home from the user database + "/.local/share". Empty when none of
// these is known.
std::string GetLocalAppDataPath();

// Creates a folder that the caller knows to be missing, with any missing parents. An existing folder raises
// the assertion "CreateDir: folder already exists \nfolder: %s". A failure is reported once on stderr and
// returns false.
bool CreateDir(const char* folder);

} // namespace KRO
