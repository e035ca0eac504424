#pragma once
// A fresh folder per test, with XDG_DATA_HOME pointed into it so no test touches the real settings, and the
// message boxes switched to recording so an assertion never waits for a click.
#include "Engine/Platform/KROMessageBox.h"
#include "Support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace KROTest
{

class TempFolderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mRoot = MakeScratchFolder("kro_objects");
        ASSERT_FALSE(mRoot.empty());
        mXdg.Set(mRoot + "/data");
        KRO::SetMessageBoxRecording(true, KRO::BoxAnswer::Ignore);
        KRO::ClearRecordedMessageBoxes();
    }

    void TearDown() override
    {
        KRO::ClearRecordedMessageBoxes();
        KRO::SetMessageBoxRecording(false);
        mXdg.Restore();
        RemoveScratchFolder(mRoot);
    }

    // Path of `relative` inside the test folder (forward slashes).
    std::string Path(const std::string& relative) const { return mRoot + "/" + relative; }

    void WriteFile(const std::string& path, const std::string& text) const
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    std::string mRoot;
    XdgDataHomeOverride mXdg;
};

} // namespace KROTest
