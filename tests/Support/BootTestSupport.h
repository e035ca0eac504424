#pragma once
// Shared by the boot tests: a fresh working folder per test (the game reads data/ from the working folder),
// small PNG files written on the spot, and the GL test context for the tests that make GPU objects.
#include "Support/EngineTest.h"
#include "Support/GLTestContext.h"
#include "Support/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <string>
#include <vector>

namespace KROTest
{

// Runs in its own folder under /tmp: the working folder while the test runs, restored afterwards.
class BootFolderTest : public TempFolderTest
{
  protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        mEngine.Begin();
        mOldCwd = std::filesystem::current_path();
        std::filesystem::current_path(mRoot);
    }

    void TearDown() override
    {
        mEngine.End();
        std::filesystem::current_path(mOldCwd);
        TempFolderTest::TearDown();
    }

    // A width x height PNG at `relative` whose pixel (x, y), counted from the top-left, is
    // (x * 16 + seed, y * 16, seed, 255).
    void WritePng(const std::string& relative, int width, int height, int seed = 0) const
    {
        std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = static_cast<uint8_t>(x * 16 + seed);
                p[1] = static_cast<uint8_t>(y * 16);
                p[2] = static_cast<uint8_t>(seed);
                p[3] = 255;
            }
        ASSERT_NE(stbi_write_png(Path(relative).c_str(), width, height, 4, pixels.data(), width * 4), 0);
    }

    EngineReset mEngine;
    std::filesystem::path mOldCwd;
};

// A BootFolderTest with the GL test context current.
class BootGLTest : public BootFolderTest
{
  protected:
    void SetUp() override
    {
        BootFolderTest::SetUp();
        mGL = KRO::Test::GLTestContext::Get();
        ASSERT_NE(mGL, nullptr) << "these tests need a display with OpenGL 3.3 core: "
                                << KRO::Test::GLTestContext::Error();
        mGL->Bind();
    }

    KRO::Test::GLTestContext* mGL = nullptr;
};

} // namespace KROTest
