/*
 * Rasterises shapes into a float image and turns the result into 8-bit RGBA or PNG bytes. The
 * shape fills describe themselves as a distance function and hand it to FillSdf, which clips to
 * the canvas, turns distance into coverage and blends through BlendPremultiplied. Colours enter
 * straight, are stored multiplied by their alpha, and are divided back by it in Pixel and ToRGBA8.
 * Code that touches mPixels directly has to keep that form, or later blends and the export give
 * wrong colours.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <stb_image_write.h>

namespace KRO::DataGen
{

namespace
{
float Clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Returns -1 for a character that is not a hex digit, which Color::Hex turns into an abort.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

// Rounds to nearest, so 0.5 gives 128, and an alpha below about 0.002 becomes 0. OpaqueBounds and
// ToRGBA8 both rely on this same cut-off for what counts as transparent.
uint8_t ToByte(float v)
{
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}
} // namespace

Color Color::Hex(const char* hex)
{
    const size_t n = hex ? std::strlen(hex) : 0;
    if (!hex || hex[0] != '#' || (n != 7 && n != 9))
    {
        std::fprintf(stderr, "datagen: bad colour \"%s\"\n", hex ? hex : "(null)");
        std::abort();
    }
    // Alpha starts at 1 because the six-digit form fills just three channels. In "#14081acc" the
    // fourth pair is 204, giving an alpha of 0.8.
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < (n - 1) / 2; ++i)
    {
        const int hi = HexDigit(hex[1 + 2 * i]);
        const int lo = HexDigit(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0)
        {
            std::fprintf(stderr, "datagen: bad colour \"%s\"\n", hex);
            std::abort();
        }
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

Color Color::Mix(const Color& o, float t) const
{
    t = Clamp01(t);
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Paint Paint::Linear(Vec2 from, Color a, Vec2 to, Color b)
{
    Paint p;
    p.kind = Kind::Linear;
    p.p0 = from;
    p.p1 = to;
    p.c0 = a;
    p.c1 = b;
    return p;
}

Paint Paint::Radial(Vec2 centre, Color inner, float radius, Color outer)
{
    Paint p;
    p.kind = Kind::Radial;
    p.p0 = centre;
    p.c0 = inner;
    p.c1 = outer;
    // At divides by the radius, so zero or a negative value is replaced by 1.
    p.radius = radius > 0 ? radius : 1;
    return p;
}

Color Paint::At(float x, float y) const
{
    switch (kind)
    {
    case Kind::Solid:
        return c0;
    case Kind::Linear:
    {
        const float dx = p1.x - p0.x, dy = p1.y - p0.y;
        const float len2 = dx * dx + dy * dy;
        // Projects the point onto the line p0 to p1: with p0 = (0, 0) and p1 = (0, 100), a pixel
        // at y = 25 gets t = 0.25 whatever its x. Coinciding ends give t = 0, hence c0. Values
        // outside 0..1 are clamped in Mix.
        const float t = len2 > 0 ? ((x - p0.x) * dx + (y - p0.y) * dy) / len2 : 0;
        return c0.Mix(c1, t);
    }
    case Kind::Radial:
        return c0.Mix(c1, Length(x - p0.x, y - p0.y) / radius);
    }
    return c0;
}

// Negative sizes become 0. The pixels start fully transparent, and the buffer size uses the
// clamped members, so mPixels must stay declared after them.
Canvas::Canvas(int width, int height)
    : mWidth(std::max(width, 0)), mHeight(std::max(height, 0)),
      mPixels(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight))
{
}

void Canvas::Clear(const Color& c)
{
    std::fill(mPixels.begin(), mPixels.end(), Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a});
}

// Source-over blend of a straight colour onto a stored pixel. Alpha 0.5 at coverage 0.5 adds a
// quarter of the source and keeps 0.75 of what was there. There is no bounds check: FillSdf and
// BlendMask clip before calling.
void Canvas::BlendPremultiplied(int x, int y, const Color& s, float coverage)
{
    const float a = Clamp01(s.a * coverage);
    if (a <= 0)
        return;
    Color& d = mPixels[static_cast<size_t>(y) * mWidth + x];
    const float k = 1.0f - a;
    d.r = s.r * a + d.r * k;
    d.g = s.g * a + d.g * k;
    d.b = s.b * a + d.b * k;
    d.a = a + d.a * k;
}

void Canvas::FillSdf(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& sdf,
                     const Paint& paint, float opacity)
{
    // One pixel of slack on every side so the anti-aliased rim is never cut.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    // The upper limits are exclusive, and clamping them to the canvas keeps the pixel index in
    // range for shapes that run off the edge.
    const int ix1 = std::min(mWidth, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(mHeight, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
    {
        for (int x = ix0; x < ix1; ++x)
        {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Coverage falls from 1 at half a pixel inside the edge to 0 at half a pixel outside.
            // A centre exactly on the edge gets 0.5.
            const float coverage = Clamp01(0.5f - sdf(px, py)) * opacity;
            if (coverage > 0)
                BlendPremultiplied(x, y, paint.At(px, py), coverage);
        }
    }
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, const Paint& paint)
{
    FillRoundRect(x0, y0, x1, y1, 0, paint);
}

void Canvas::FillRoundRect(float x0, float y0, float x1, float y1, float radius, const Paint& paint)
{
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    // Limits the radius to half the shorter side. The corners must be ordered, x0 <= x1 and y0 <=
    // y1, because std::clamp needs its lower limit not to exceed the upper.
    const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    FillSdf(
        x0, y0, x1, y1,
        [=](float x, float y)
        {
            // Measures against the box shrunk by r. Past its corner the length of q gives a round
            // corner, inside it the larger negative component counts, and subtracting r grows the
            // shape back to full size.
            const float qx = std::fabs(x - cx) - (hx - r), qy = std::fabs(y - cy) - (hy - r);
            return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
        },
        paint);
}

void Canvas::FillCircle(float cx, float cy, float radius, const Paint& paint)
{
    FillSdf(
        cx - radius, cy - radius, cx + radius, cy + radius,
        [=](float x, float y) { return Length(x - cx, y - cy) - radius; }, paint);
}

void Canvas::FillRing(float cx, float cy, float radius, float thickness, const Paint& paint)
{
    // The band is centred on the radius: radius 134 with thickness 6 covers 131 to 137.
    const float outer = radius + thickness * 0.5f;
    FillSdf(
        cx - outer, cy - outer, cx + outer, cy + outer,
        [=](float x, float y) { return std::fabs(Length(x - cx, y - cy) - radius) - thickness * 0.5f; }, paint);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint)
{
    FillSdf(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [=](float x, float y)
        {
            // Distance estimate of an ellipse: exact on the axes, close enough elsewhere for a 1 px rim.
            const float px = (x - cx), py = (y - cy);
            const float k0 = Length(px / rx, py / ry);
            const float k1 = Length(px / (rx * rx), py / (ry * ry));
            // With rx = 100, a point 110 out on the x axis has k0 = 1.1 and k1 = 0.011, giving 10
            // pixels. At the centre k1 is 0, so the fallback returns a plain inside distance
            // instead of dividing by zero.
            return k1 > 0 ? k0 * (k0 - 1.0f) / k1 : -std::min(rx, ry);
        },
        paint);
}

void Canvas::FillCapsule(Vec2 a, Vec2 b, float radius, const Paint& paint)
{
    const float bx = b.x - a.x, by = b.y - a.y;
    const float len2 = bx * bx + by * by;
    FillSdf(
        std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
        std::max(a.y, b.y) + radius,
        [=](float x, float y)
        {
            const float px = x - a.x, py = y - a.y;
            // Nearest point on the segment, as a fraction of its length. Clamping makes the round
            // ends, and equal end points give a circle.
            const float t = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
            return Length(px - bx * t, py - by * t) - radius;
        },
        paint);
}

void Canvas::FillPolygon(const std::vector<Vec2>& v, const Paint& paint)
{
    if (v.size() < 3)
        return;
    float x0 = v[0].x, y0 = v[0].y, x1 = v[0].x, y1 = v[0].y;
    for (const Vec2& p : v)
    {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const std::vector<Vec2> pts = v;
    FillSdf(
        x0, y0, x1, y1,
        [pts](float x, float y)
        {
            // Exact distance to the nearest edge, signed by the crossing-number rule.
            float d2 = 1e30f;
            bool inside = false;
            // Starting j at the last point includes the closing edge, so callers need not repeat
            // the first point.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
            {
                const float ex = pts[j].x - pts[i].x, ey = pts[j].y - pts[i].y;
                const float wx = x - pts[i].x, wy = y - pts[i].y;
                const float len2 = ex * ex + ey * ey;
                const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
                const float dx = wx - ex * t, dy = wy - ey * t;
                d2 = std::min(d2, dx * dx + dy * dy);
                // Exactly one end has to lie below the scanline. That counts a shared vertex once
                // and skips horizontal edges, whose division would be by zero.
                if ((pts[i].y > y) != (pts[j].y > y) &&
                    x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                    inside = !inside;
            }
            const float d = std::sqrt(d2);
            return inside ? -d : d;
        },
        paint);
}

void Canvas::BlendMask(int x, int y, int mw, int mh, const uint8_t* mask, int stride, const Paint& paint)
{
    for (int j = 0; j < mh; ++j)
    {
        const int py = y + j;
        if (py < 0 || py >= mHeight)
            continue;
        for (int i = 0; i < mw; ++i)
        {
            const int px = x + i;
            if (px < 0 || px >= mWidth)
                continue;
            // The stride is the byte distance between mask rows and may exceed mw.
            const uint8_t m = mask[static_cast<size_t>(j) * stride + i];
            if (m)
                BlendPremultiplied(px, py, paint.At(px + 0.5f, py + 0.5f), m / 255.0f);
        }
    }
}

void Canvas::Draw(const Canvas& src, int x, int y)
{
    for (int j = 0; j < src.mHeight; ++j)
    {
        const int py = y + j;
        if (py < 0 || py >= mHeight)
            continue;
        for (int i = 0; i < src.mWidth; ++i)
        {
            const int px = x + i;
            if (px < 0 || px >= mWidth)
                continue;
            const Color& s = src.mPixels[static_cast<size_t>(j) * src.mWidth + i];
            Color& d = mPixels[static_cast<size_t>(py) * mWidth + px];
            // Both canvases are premultiplied, so the source is added without multiplying it by
            // its alpha again.
            const float k = 1.0f - s.a;
            d = {s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
        }
    }
}

// The caller must keep x and y inside the canvas. Zero alpha has no recoverable colour, so it
// returns all zeros instead of dividing.
Color Canvas::Pixel(int x, int y) const
{
    const Color& p = mPixels[static_cast<size_t>(y) * mWidth + x];
    if (p.a <= 0)
        return {0, 0, 0, 0};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

// Replaces the pixel instead of blending over it, with no bounds check.
void Canvas::SetPixel(int x, int y, const Color& s)
{
    mPixels[static_cast<size_t>(y) * mWidth + x] = {s.r * s.a, s.g * s.a, s.b * s.a, s.a};
}

bool Canvas::OpaqueBounds(int& x0, int& y0, int& x1, int& y1) const
{
    // Starts as an inverted box, so an empty canvas ends with x1 = -1 and returns false. x1 and y1
    // are one past the last painted pixel.
    x0 = mWidth;
    y0 = mHeight;
    x1 = -1;
    y1 = -1;
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
            if (ToByte(mPixels[static_cast<size_t>(y) * mWidth + x].a) != 0)
            {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
    return x1 > x0;
}

// Parts of the rectangle outside this canvas stay transparent in the result.
Canvas Canvas::Crop(int x, int y, int w, int h) const
{
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (x + i >= 0 && x + i < mWidth && y + j >= 0 && y + j < mHeight)
                out.mPixels[static_cast<size_t>(j) * w + i] = mPixels[static_cast<size_t>(y + j) * mWidth + x + i];
    return out;
}

std::vector<uint8_t> Canvas::ToRGBA8() const
{
    const size_t n = mPixels.size();
    std::vector<uint8_t> out(n * 4);
    std::vector<uint8_t> painted(n);
    for (size_t i = 0; i < n; ++i)
    {
        const Color& p = mPixels[i];
        const uint8_t a = ToByte(p.a);
        out[i * 4 + 3] = a;
        if (a == 0)
            continue;
        out[i * 4 + 0] = ToByte(p.r / p.a);
        out[i * 4 + 1] = ToByte(p.g / p.a);
        out[i * 4 + 2] = ToByte(p.b / p.a);
        painted[i] = 1;
    }
    // Bleed edge colours a few pixels into the transparent area (alpha stays 0).
    for (int pass = 0; pass < 4; ++pass)
    {
        // Each pass reads the old marks and sets new ones in the copy, so colour spreads one pixel
        // per pass instead of running along the scan direction.
        std::vector<uint8_t> next = painted;
        for (int y = 0; y < mHeight; ++y)
        {
            for (int x = 0; x < mWidth; ++x)
            {
                const size_t i = static_cast<size_t>(y) * mWidth + x;
                if (painted[i])
                    continue;
                int sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        const int nx = x + dx, ny = y + dy;
                        if ((dx || dy) && nx >= 0 && ny >= 0 && nx < mWidth && ny < mHeight)
                        {
                            const size_t k = static_cast<size_t>(ny) * mWidth + nx;
                            if (painted[k])
                            {
                                for (int c = 0; c < 3; ++c)
                                    sum[c] += out[k * 4 + c];
                                ++count;
                            }
                        }
                    }
                if (count)
                {
                    // Adding half the count rounds the average: neighbours 10 and 11 give (21 + 1)
                    // / 2 = 11.
                    for (int c = 0; c < 3; ++c)
                        out[i * 4 + c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
                    next[i] = 1;
                }
            }
        }
        painted.swap(next);
    }
    return out;
}

std::vector<uint8_t> EncodePngRGBA8(const std::vector<uint8_t>& rgba, int width, int height)
{
    std::vector<uint8_t> bytes;
    // An empty size or a buffer too short for it gives an empty result before the encoder can read
    // past the end.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
        return bytes;
    // The callback appends, so the output is complete even if it arrives in several pieces.
    stbi_write_png_to_func(
        [](void* context, void* data, int size)
        {
            auto* out = static_cast<std::vector<uint8_t>*>(context);
            const auto* p = static_cast<const uint8_t*>(data);
            out->insert(out->end(), p, p + size);
        },
        &bytes, width, height, 4, rgba.data(), width * 4);
    return bytes;
}

std::vector<uint8_t> Canvas::EncodePng() const
{
    return EncodePngRGBA8(ToRGBA8(), mWidth, mHeight);
}

} // namespace KRO::DataGen
