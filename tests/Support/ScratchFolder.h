#pragma once
// What the fixtures that touch files share: a fresh folder under /tmp, and XDG_DATA_HOME pointed into it for
// a while so no test reads or writes the real settings.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace KROTest
{

// A fresh folder "/tmp/<prefix>_XXXXXX"; empty when none could be made.
inline std::string MakeScratchFolder(const std::string& prefix)
{
    std::string pattern = "/tmp/" + prefix + "_XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Removes the folder and everything in it; one already gone is no fault.
inline void RemoveScratchFolder(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// XDG_DATA_HOME set to another folder, then put back as it was before (set to its old value, or unset) by
// Restore or at the latest when the object goes, so a test that stops early leaves no trace either.
class XdgDataHomeOverride
{
  public:
    XdgDataHomeOverride() = default;
    XdgDataHomeOverride(const XdgDataHomeOverride&) = delete;
    XdgDataHomeOverride& operator=(const XdgDataHomeOverride&) = delete;
    ~XdgDataHomeOverride() { Restore(); }

    void Set(const std::string& path)
    {
        if (!mActive)
        {
            const char* old = std::getenv("XDG_DATA_HOME");
            mHad = old != nullptr;
            mOld = old ? old : "";
            mActive = true;
        }
        setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    void Restore()
    {
        if (!mActive)
            return;
        if (mHad)
            setenv("XDG_DATA_HOME", mOld.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        mActive = false;
    }

  private:
    bool mActive = false;
    bool mHad = false;
    std::string mOld;
};

} // namespace KROTest
