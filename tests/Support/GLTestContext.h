#pragma once
// GL test context: one SDL window with an OpenGL 3.3 core context per process (under the test run's Xvfb
// with Mesa), plus an RGBA8 framebuffer of the window's size that stays bound for drawing, so pixel tests
// read exact colours and alpha whatever the display's own format is. Pixel coordinates count from the
// bottom-left corner, as OpenGL (and our bottom-row-first images) do. Pixel tests use it through GLTest
// (GLTest.h); benchmarks use it directly.
#include <cstdint>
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

// A float colour in 0..1 as the framebuffer stores it.
Rgba ToRgba8(float r, float g, float b, float a);

class GLTestContext
{
  public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    // The process-wide context, made on first use with a window and framebuffer of width x height (later
    // calls get the same context whatever they ask); null when no 3.3 core context can be created (the reason
    // is in Error()).
    static GLTestContext* Get(int width = kWidth, int height = kHeight);
    static const std::string& Error();

    // Makes the context current and binds the RGBA8 framebuffer for drawing and reading.
    void Bind();
    // Shows the window's own back buffer instead (for measuring swaps), and the swap itself.
    void BindWindow();
    void Swap();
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

    int mWidth = kWidth;
    int mHeight = kHeight;
    void* mWindow = nullptr;
    void* mContext = nullptr;
    unsigned mFramebuffer = 0;
    unsigned mColorBuffer = 0;
    unsigned mDepthBuffer = 0;
};

} // namespace KRO::Test
