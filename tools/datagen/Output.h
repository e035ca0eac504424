#pragma once
// The generator's view of the data folder: every file it makes goes through here, so the set of generated paths
// is known exactly (it becomes data/.gitignore) and each file is replaced atomically (a game or test reading the
// folder while a build regenerates it sees either the old or the new file, never half of one).
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace KRO::DataGen
{

class Output
{
  public:
    explicit Output(std::filesystem::path root);

    // Paths are relative to the root, with '/' separators, e.g. "Images/Default.png". A file whose bytes are
    // already on disk is left untouched. Failures are printed and remembered (see Failed).
    bool Write(const std::string& relativePath, const std::vector<uint8_t>& bytes);
    bool WriteText(const std::string& relativePath, const std::string& text);
    bool Copy(const std::string& relativePath, const std::filesystem::path& source);
    // Records a failure that happened elsewhere (a missing tool, a missing font).
    void Fail(const std::string& message);

    const std::filesystem::path& Root() const { return mRoot; }
    // Every path written so far, sorted.
    std::vector<std::string> Files() const;
    bool Failed() const;

    // Writes ".gitignore" naming every generated path (so committed text data stays tracked), then deletes the
    // files that the previous list named and this run did not make. Call once, after everything is written.
    bool Finish();

  private:
    bool WriteLocked(const std::string& relativePath, const std::vector<uint8_t>& bytes);

    std::filesystem::path mRoot;
    mutable std::mutex mMutex;
    std::set<std::string> mFiles;
    bool mFailed = false;
};

// A relative path is acceptable when it is non-empty, uses '/', and has no "..", "." or empty components.
bool IsSafeRelativePath(const std::string& path);

} // namespace KRO::DataGen
