#pragma once
// Shared pieces of the font and text tests: a private folder per test with a copy of a freely licensed
// TrueType font (the bake writes its atlas beside the font, so the system copy is never baked in place),
// and message boxes recorded instead of shown.
#include "Engine/Platform/KROMessageBox.h"
#include "Support/EngineTest.h"
#include "Support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace KRO::Test
{

// Debian's DejaVu Sans (package fonts-dejavu-core).
inline const char* kSystemTestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontFolderTest : public KROTest::EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        mRoot = KROTest::MakeScratchFolder("kro_text");
        ASSERT_FALSE(mRoot.empty());
        ASSERT_TRUE(std::filesystem::exists(kSystemTestFont)) << "install fonts-dejavu-core";
    }
    void TearDown() override
    {
        KROTest::RemoveScratchFolder(mRoot);
        EngineTest::TearDown();
    }

    // Copies the test font to `relative` inside the folder and returns the full path.
    std::string CopyFont(const std::string& relative) const
    {
        const std::filesystem::path target = std::filesystem::path(mRoot) / relative;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(kSystemTestFont, target, std::filesystem::copy_options::overwrite_existing);
        return target.string();
    }

    std::string mRoot;
};

} // namespace KRO::Test
