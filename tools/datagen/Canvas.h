#pragma once
// A small software painter for the generated art: shapes are filled from signed distance functions, which gives
// clean anti-aliased edges at any size without supersampling, and colours come from a Paint (flat or gradient).
// Pixels are kept as premultiplied floats while painting and turned into straight-alpha RGBA8 only when encoded,
// because the game blends with straight alpha.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace KRO::DataGen
{

struct Color
{
    float r = 0, g = 0, b = 0, a = 0;

    // "#rrggbb" or "#rrggbbaa"; anything else is a programming error in the generator and aborts it.
    static Color Hex(const char* hex);
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Straight-alpha mix of two colours; t = 0 gives *this.
    Color Mix(const Color& other, float t) const;
};

struct Vec2
{
    float x = 0, y = 0;
};

// What a shape is filled with, evaluated at the pixel centre (image space: x right, y down).
struct Paint
{
    enum class Kind
    {
        Solid,
        Linear, // c0 at p0 to c1 at p1, clamped beyond
        Radial  // c0 at p0 to c1 at distance radius, clamped beyond
    };
    Kind kind = Kind::Solid;
    Color c0, c1;
    Vec2 p0, p1;
    float radius = 1;

    Paint() = default;
    Paint(const Color& c) : c0(c), c1(c) {}
    static Paint Linear(Vec2 from, Color a, Vec2 to, Color b);
    static Paint Radial(Vec2 centre, Color inner, float radius, Color outer);
    Color At(float x, float y) const;
};

class Canvas
{
  public:
    Canvas() = default;
    Canvas(int width, int height);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    void Clear(const Color& color);
    // Fills every pixel whose centre lies inside sdf (negative inside, distance in pixels) over the box
    // [x0, x1) x [y0, y1), with a one-pixel anti-aliased edge and an extra opacity factor.
    void FillSdf(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& sdf,
                 const Paint& paint, float opacity = 1.0f);

    void FillRect(float x0, float y0, float x1, float y1, const Paint& paint);
    void FillRoundRect(float x0, float y0, float x1, float y1, float radius, const Paint& paint);
    void FillCircle(float cx, float cy, float radius, const Paint& paint);
    void FillRing(float cx, float cy, float radius, float thickness, const Paint& paint);
    void FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint);
    // A segment with round ends (limbs, strokes).
    void FillCapsule(Vec2 a, Vec2 b, float radius, const Paint& paint);
    // Any simple polygon (either winding).
    void FillPolygon(const std::vector<Vec2>& points, const Paint& paint);

    // Composites a coverage mask (0..255, maskWidth x maskHeight) at (x, y) with the paint.
    void BlendMask(int x, int y, int maskWidth, int maskHeight, const uint8_t* mask, int maskStride,
                   const Paint& paint);
    // Draws another canvas over this one with its top-left corner at (x, y).
    void Draw(const Canvas& source, int x, int y);

    // Straight-alpha pixel access (for tests and packers).
    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& straight);

    // Bounding box of the pixels whose 8-bit alpha is not zero; false when the canvas is fully transparent.
    bool OpaqueBounds(int& x0, int& y0, int& x1, int& y1) const;
    Canvas Crop(int x, int y, int width, int height) const;

    // Straight-alpha RGBA8, rows top to bottom. Fully transparent pixels take the colour of their nearest painted
    // neighbours, so linear filtering never pulls a dark fringe into a sprite's edge.
    std::vector<uint8_t> ToRGBA8() const;
    // PNG file bytes (deterministic: same pixels, same bytes).
    std::vector<uint8_t> EncodePng() const;

  private:
    void BlendPremultiplied(int x, int y, const Color& straight, float coverage);

    int mWidth = 0;
    int mHeight = 0;
    std::vector<Color> mPixels; // premultiplied
};

// Encodes straight RGBA8 rows (top to bottom) as PNG.
std::vector<uint8_t> EncodePngRGBA8(const std::vector<uint8_t>& rgba, int width, int height);

} // namespace KRO::DataGen
