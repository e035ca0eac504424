#pragma once
// GL test context: one SDL window with an OpenGL 3.3 core context per test process (under the test run's
// Xvfb with Mesa), plus an RGBA8 framebuffer of the window's size that stays bound for drawing, so pixel
// tests can read exact colours and alpha whatever the display's own format is.
//
// Use it from a pixel test:
//   class MyTest : public KRO::Test::GLTest {};          // SetUp makes the context current and binds the FBO
//   TEST_F(MyTest, Something) { ...draw...; EXPECT_RGBA_NEAR(ReadPixel(10, 20), (Rgba{255, 0, 0, 255}), 2); }
// Pixel coordinates count from the bottom-left corner, as OpenGL (and our bottom-row-first images) do.
// Label such tests GL in CMake: kro_add_test(name SOURCES ... GLTestContext.cpp LIBS kro_engine GL).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace KRO::Test
{

struct Rgba
{
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

inline bool operator==(const Rgba& x, const Rgba& y)
{
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

inline std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Every channel within `tolerance` of the expected value.
inline ::testing::AssertionResult RgbaNear(const char* actualExpr, const char* expectedExpr, const char*,
                                           const Rgba& actual, const Rgba& expected, int tolerance)
{
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualExpr << " is " << actual << ", expected " << expectedExpr << " = "
                                         << expected << " within " << tolerance;
}

#define EXPECT_RGBA_NEAR(actual, expected, tolerance)                                                               \
    EXPECT_PRED_FORMAT3(::KRO::Test::RgbaNear, actual, expected, tolerance)

// A float colour in 0..1 as the framebuffer stores it.
Rgba ToRgba8(float r, float g, float b, float a);

class GLTestContext
{
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    // The process-wide context, made on first use; null when no 3.3 core context can be created
    // (the reason is in Error()).
    static GLTestContext* Get();
    static const std::string& Error();

    // Makes the context current and binds the RGBA8 framebuffer for drawing and reading.
    void Bind();
    // The default state our engine sets up and tests rely on: no depth test, no culling, blending off,
    // viewport and scissor box the whole target.
    void ResetState();
    // One pixel of the bound framebuffer.
    Rgba ReadPixel(int x, int y) const;
    // The whole framebuffer, bottom row first, RGBA.
    std::vector<uint8_t> ReadAll() const;
    // Writes the framebuffer as a PNG (top row first, as viewers expect). False on a write error.
    bool SavePng(const std::string& path) const;
    // Where the test run keeps its images (build folder/artifacts), created on demand.
    static std::string ArtifactDir();

    void* mWindow = nullptr;
    void* mContext = nullptr;
    unsigned mFramebuffer = 0;
    unsigned mColorBuffer = 0;
    unsigned mDepthBuffer = 0;
};

// Fixture for pixel tests: fails the test when there is no context, else binds it and resets the state.
class GLTest : public ::testing::Test
{
protected:
    void SetUp() override;
    Rgba ReadPixel(int x, int y) const { return mGL->ReadPixel(x, y); }
    GLTestContext* mGL = nullptr;
};

} // namespace KRO::Test
