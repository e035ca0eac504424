/*
 * Builds 2D shapes as closures that return a distance, each paired with a bounding rectangle, and
 * paints them onto a canvas. Combining functions copy their operands into a new closure, so shapes
 * nest freely and outlive their parts. Painting hands the closure and its bounds to FillSdf, so
 * bounds have to enclose the whole inside. The last two functions read finished pixels back and
 * alter only painted ones, so they belong after the parts are drawn.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

#include "Palette.h"
#include "Synth.h"

namespace KRO::DataGen
{

namespace
{
float Len(float x, float y)
{
    return std::sqrt(x * x + y * y);
}
} // namespace

Shape CircleShape(float cx, float cy, float r)
{
    return {[=](float x, float y) { return Len(x - cx, y - cy) - r; }, cx - r, cy - r, cx + r, cy + r};
}

Shape EllipseShape(float cx, float cy, float rx, float ry)
{
    return {[=](float x, float y)
            {
                const float px = x - cx, py = y - cy;
                // k0 is 1 on the edge, and dividing by k1 scales it to roughly pixels. With rx 20
                // and ry 10, the point 30 right of the centre has k0 1.5 and k1 0.075, giving 1.5
                // * 0.5 / 0.075 = 10. At the centre k1 is 0, so the smaller radius stands in. Both
                // radii must be non-zero.
                const float k0 = Len(px / rx, py / ry);
                const float k1 = Len(px / (rx * rx), py / (ry * ry));
                return k1 > 0 ? k0 * (k0 - 1.0f) / k1 : -std::min(rx, ry);
            },
            cx - rx, cy - ry, cx + rx, cy + ry};
}

Shape TaperShape(Vec2 a, Vec2 b, float ra, float rb)
{
    const float bx = b.x - a.x, by = b.y - a.y;
    // The floor keeps the division defined when a and b coincide; t is then 0 and the shape is a
    // circle of radius ra.
    const float len2 = std::max(1e-6f, bx * bx + by * by);
    const float r = std::max(ra, rb);
    return {[=](float x, float y)
            {
                const float t = std::clamp(((x - a.x) * bx + (y - a.y) * by) / len2, 0.0f, 1.0f);
                // The radius is taken at the projected point: with ra 10 and rb 4, halfway along
                // it is 7.
                return Len(x - a.x - bx * t, y - a.y - by * t) - (ra + (rb - ra) * t);
            },
            std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
}

Shape PolygonShape(const std::vector<Vec2>& v)
{
    // Needs at least one point, since v[0] is read before the loop.
    float x0 = v[0].x, y0 = v[0].y, x1 = v[0].x, y1 = v[0].y;
    for (const Vec2& p : v)
    {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {[v](float x, float y)
            {
                float d2 = 1e30f;
                bool inside = false;
                // j trails i and starts at the last point, so the closing edge is included.
                for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
                {
                    const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
                    const float wx = x - v[i].x, wy = y - v[i].y;
                    const float len2 = ex * ex + ey * ey;
                    // Repeated points make a zero-length edge, which counts as its single vertex.
                    const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
                    const float dx = wx - ex * t, dy = wy - ey * t;
                    d2 = std::min(d2, dx * dx + dy * dy);
                    // Even-odd crossing test. The two ends must lie on different sides of y, so ey
                    // is never zero here and a vertex shared by two edges isn't counted twice as
                    // the ray passes it.
                    if ((v[i].y > y) != (v[j].y > y) && x < ex * (y - v[i].y) / ey + v[i].x)
                        inside = !inside;
                }
                const float d = std::sqrt(d2);
                return inside ? -d : d;
            },
            x0, y0, x1, y1};
}

Shape RoundBoxShape(float x0, float y0, float x1, float y1, float radius)
{
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    // Corners must come in order, as clamp needs a non-negative upper limit. A 40 by 20 box with
    // radius 15 gets 10, which makes its short ends round.
    const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    return {[=](float x, float y)
            {
                const float qx = std::fabs(x - cx) - (hx - r), qy = std::fabs(y - cy) - (hy - r);
                // The first term measures outside the inner box, the second inside it, and one of
                // them is zero. For a 40 by 20 box with r 4, the centre gives 0 - 6 - 4 = -10.
                return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
            },
            x0, y0, x1, y1};
}

Shape Union(const Shape& a, const Shape& b)
{
    return {[a, b](float x, float y) { return std::min(a.sdf(x, y), b.sdf(x, y)); }, std::min(a.x0, b.x0),
            std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Shape Blend(const Shape& a, const Shape& b, float k)
{
    return {[a, b, k](float x, float y)
            {
                const float da = a.sdf(x, y), db = b.sdf(x, y);
                // h is the weight of a. Once the distances differ by k or more it reaches 0 or 1
                // and the result is the plain minimum. At da = db = 1 with k 8, h is 0.5 and the
                // result is 1 - 2 = -1, so the seam fills in. k must not be zero.
                const float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
                return db + (da - db) * h - k * h * (1.0f - h);
            },
            std::min(a.x0, b.x0) - k, std::min(a.y0, b.y0) - k, std::max(a.x1, b.x1) + k, std::max(a.y1, b.y1) + k};
}

Shape Subtract(const Shape& a, const Shape& b)
{
    // Cutting can only shrink a, so its bounds still hold.
    return {[a, b](float x, float y) { return std::max(a.sdf(x, y), -b.sdf(x, y)); }, a.x0, a.y0, a.x1, a.y1};
}

Shape Intersect(const Shape& a, const Shape& b)
{
    return {[a, b](float x, float y) { return std::max(a.sdf(x, y), b.sdf(x, y)); }, std::max(a.x0, b.x0),
            std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Shape Offset(const Shape& s, float dx, float dy)
{
    return {[s, dx, dy](float x, float y) { return s.sdf(x - dx, y - dy); }, s.x0 + dx, s.y0 + dy, s.x1 + dx,
            s.y1 + dy};
}

void Fill(Canvas& canvas, const Shape& shape, const Paint& paint, float opacity)
{
    canvas.FillSdf(shape.x0, shape.y0, shape.x1, shape.y1, shape.sdf, paint, opacity);
}

void DrawPart(Canvas& canvas, const Shape& shape, const Paint& fill, const Look& look)
{
    const float w = look.outline;
    // The grown silhouette goes first and the fill then covers its middle, leaving a ring of ink.
    // The bounds grow by w too, or the ring would be cut off.
    canvas.FillSdf(
        shape.x0 - w, shape.y0 - w, shape.x1 + w, shape.y1 + w, [&](float x, float y) { return shape.sdf(x, y) - w; },
        look.ink);
    Fill(canvas, shape, fill);
    const float band = std::max(2.0f, w * 1.6f);
    if (look.light > 0)
    {
        // Inside, but outside the same shape moved down-right: a crescent along the upper-left edge.
        Fill(canvas, Subtract(shape, Offset(shape, band, band)), Palette::Cream(), look.light);
    }
    if (look.shade > 0)
        Fill(canvas, Subtract(shape, Offset(shape, -band, -band)), look.ink, look.shade);
}

void Glitch(Canvas& canvas, const Color& glitch, unsigned seed, float density)
{
    // Every draw advances one shared sequence, so adding, removing or reordering a call changes
    // the rest of the picture for the same seed.
    Rng rng(seed);
    const int w = canvas.Width(), h = canvas.Height();
    // Scan lines: thin bands every few rows, tinted where the part is painted.
    for (int y = 0; y < h; y += 5 + rng.Below(6))
    {
        if (rng.Uniform() > density * 1.6f)
            continue;
        const int rows = 1 + rng.Below(2);
        for (int yy = y; yy < std::min(h, y + rows); ++yy)
            for (int x = 0; x < w; ++x)
            {
                Color c = canvas.Pixel(x, yy);
                if (c.a <= 0.01f)
                    continue;
                canvas.SetPixel(x, yy, c.Mix(glitch, 0.65f).WithAlpha(c.a));
            }
    }
    // Blocks: a few rectangles of the part shifted sideways, as a broken frame would show them.
    const int blocks = static_cast<int>(density * 10);
    for (int i = 0; i < blocks && w > 8 && h > 8; ++i)
    {
        const int bw = 4 + rng.Below(std::max(1, w / 3)), bh = 3 + rng.Below(std::max(1, h / 8));
        const int x0 = rng.Below(std::max(1, w - bw)), y0 = rng.Below(std::max(1, h - bh));
        const int shift = rng.Below(9) - 4;
        for (int y = y0; y < y0 + bh; ++y)
            for (int x = x0; x < x0 + bw; ++x)
            {
                const int sx = std::clamp(x + shift, 0, w - 1);
                Color c = canvas.Pixel(sx, y);
                Color d = canvas.Pixel(x, y);
                // Both source and target must be painted, so a block neither spills into empty
                // space nor pulls it in; the target's alpha is kept.
                if (d.a <= 0.01f || c.a <= 0.01f)
                    continue;
                canvas.SetPixel(x, y, c.Mix(glitch, 0.3f).WithAlpha(d.a));
            }
    }
}

void InvertBands(Canvas& canvas, unsigned seed, float density)
{
    Rng rng(seed);
    const int w = canvas.Width(), h = canvas.Height();
    for (int y = 0; y < h; y += 6 + rng.Below(10))
    {
        if (rng.Uniform() > density * 1.5f)
            continue;
        // While Below(5) stays under 5, a band has at most 6 rows, no more than the smallest step,
        // so no row is inverted twice and thereby restored.
        const int rows = 2 + rng.Below(5);
        for (int yy = y; yy < std::min(h, y + rows); ++yy)
            for (int x = 0; x < w; ++x)
            {
                const Color c = canvas.Pixel(x, yy);
                if (c.a > 0.01f)
                    canvas.SetPixel(x, yy, {1.0f - c.r, 1.0f - c.g, 1.0f - c.b, c.a});
            }
    }
}

} // namespace KRO::DataGen
