/*
 * Records drawing operations in pixel space while growing a bounding box, then replays them in
 * order onto a canvas cropped to that box. Drawing waits until Picture because the canvas size and
 * offset are known only after the last shape. MakePart runs the painting function on a fresh
 * painter for each skin and brings both pictures to one size and centre; MakeMesh builds on it.
 */
#include "PartPainter.h"

#include <algorithm>
#include <cmath>

namespace KRO::DataGen
{

// World y points up and pixel y down, hence the minus sign. The origin stays at the world origin,
// so coordinates may be negative until Picture shifts them.
Vec2 PartPainter::P(double wx, double wy)
{
    return {static_cast<float>(wx * kPixelsPerUnit), static_cast<float>(-wy * kPixelsPerUnit)};
}

float PartPainter::S(double units)
{
    return static_cast<float>(units * kPixelsPerUnit);
}

Shape PartPainter::Circle(double x, double y, double r)
{
    const Vec2 p = P(x, y);
    return CircleShape(p.x, p.y, S(r));
}

Shape PartPainter::Ellipse(double x, double y, double rx, double ry)
{
    const Vec2 p = P(x, y);
    return EllipseShape(p.x, p.y, S(rx), S(ry));
}

Shape PartPainter::Taper(double ax, double ay, double bx, double by, double ra, double rb)
{
    return TaperShape(P(ax, ay), P(bx, by), S(ra), S(rb));
}

Shape PartPainter::Poly(const std::vector<std::pair<double, double>>& points)
{
    std::vector<Vec2> v;
    for (const auto& [x, y] : points)
        v.push_back(P(x, y));
    return PolygonShape(v);
}

Shape PartPainter::Box(double x0, double y0, double x1, double y1, double radius)
{
    // Sorts the corners, so they can come in any order: Box(1, 0, -1, 2, r) gives a = P(-1, 2),
    // the top left in pixels, and b = P(1, 0), the bottom right.
    const Vec2 a = P(std::min(x0, x1), std::max(y0, y1)), b = P(std::max(x0, x1), std::min(y0, y1));
    return RoundBoxShape(a.x, a.y, b.x, b.y, S(radius));
}

void PartPainter::Grow(const Shape& s, float margin)
{
    mX0 = std::min(mX0, s.x0 - margin);
    mY0 = std::min(mY0, s.y0 - margin);
    mX1 = std::max(mX1, s.x1 + margin);
    mY1 = std::max(mY1, s.y1 + margin);
}

void PartPainter::Part(const Shape& shape, const Color& top, const Color& bottom)
{
    // The box must also hold the outline; the 2 extra pixels are a margin around it.
    Grow(shape, mLook.outline + 2);
    const Look look = mLook;
    mOps.push_back(
        [shape, top, bottom, look](Canvas& c, float dx, float dy)
        {
            // The shape is shifted first and the gradient takes its ends from the shifted bounds,
            // so the colours stay fixed to the shape wherever the crop falls.
            const Shape s = Offset(shape, dx, dy);
            DrawPart(c, s, Paint::Linear({0, s.y0}, top, {0, s.y1}, bottom), look);
        });
}

void PartPainter::Detail(const Shape& shape, const Color& color, float opacity)
{
    Grow(shape, 2);
    mOps.push_back([shape, color, opacity](Canvas& c, float dx, float dy)
                   { Fill(c, Offset(shape, dx, dy), color, opacity); });
}

void PartPainter::Line(double ax, double ay, double bx, double by, double width, const Color& color)
{
    Detail(Taper(ax, ay, bx, by, width / 2, width / 2), color);
}

void PartPainter::Glitch(const Color& color, unsigned seed, float density)
{
    // Does not grow the box, so the effect covers just the area of the recorded shapes, and shapes
    // added later are drawn over it. The DataGen:: prefix is needed because the member hides the
    // free function of the same name.
    mOps.push_back([color, seed, density](Canvas& c, float, float) { DataGen::Glitch(c, color, seed, density); });
}

void PartPainter::InvertBands(unsigned seed, float density)
{
    mOps.push_back([seed, density](Canvas& c, float, float) { DataGen::InvertBands(c, seed, density); });
}

Canvas PartPainter::Picture(double& cx, double& cy) const
{
    // Rounding outwards to whole pixels keeps partly covered edges and makes the shift a whole
    // number. With mX0 = -3.4 and mX1 = 5.2, x0 is -4 and w is 10, so the centre lies at pixel 1
    // before the division.
    const float x0 = std::floor(mX0), y0 = std::floor(mY0);
    const int w = std::max(1, static_cast<int>(std::ceil(mX1) - x0)),
              h = std::max(1, static_cast<int>(std::ceil(mY1) - y0));
    Canvas canvas(w, h);
    for (const Op& op : mOps)
        op(canvas, -x0, -y0);
    // Back to world units: pixel space is (x k, -y k).
    cx = (x0 + w * 0.5) / kPixelsPerUnit;
    cy = -(y0 + h * 0.5) / kPixelsPerUnit;
    return canvas;
}

RigPart MakePart(const std::string& slot, const std::string& bone, const std::string& region, const Look& look,
                 const std::function<void(PartPainter&, bool)>& paint, bool perSkin)
{
    RigPart part;
    part.slot = slot;
    part.bone = bone;
    part.region = region;
    // The neutral picture sets the size and centre of the part; the corrupted one is fitted to it.
    PartPainter neutral(look);
    paint(neutral, false);
    part.neutral = neutral.Picture(part.cx, part.cy);
    if (perSkin)
    {
        PartPainter corrupted(look);
        paint(corrupted, true);
        double cx = 0, cy = 0;
        part.corrupted = corrupted.Picture(cx, cy);
        // Both skins must sit on the same spot; a painting whose corrupted form has other bounds is padded.
        if (part.corrupted.Width() != part.neutral.Width() || part.corrupted.Height() != part.neutral.Height() ||
            std::fabs(cx - part.cx) > 0.01 || std::fabs(cy - part.cy) > 0.01)
        {
            Canvas fitted(part.neutral.Width(), part.neutral.Height());
            // The offset is the distance between the centres plus half the difference in size.
            // With equal centres and widths of 40 and 30, ox is 5.
            const int ox = static_cast<int>(
                std::lround((cx - part.cx) * kPixelsPerUnit + (part.neutral.Width() - part.corrupted.Width()) / 2.0));
            // The centre difference is negated because world y points up: a corrupted picture with
            // a higher centre gets a smaller oy.
            const int oy = static_cast<int>(std::lround(-(cy - part.cy) * kPixelsPerUnit +
                                                        (part.neutral.Height() - part.corrupted.Height()) / 2.0));
            fitted.Draw(part.corrupted, ox, oy);
            part.corrupted = fitted;
        }
    }
    return part;
}

RigMesh MakeMesh(const std::string& slot, const std::vector<std::string>& bones, const std::string& region,
                 bool horizontal, int columns, const Look& look, const std::function<void(PartPainter&, bool)>& paint)
{
    // The bones list must not be empty. Its first bone only fills the part's bone field, which is
    // not carried over; the mesh takes the whole list.
    RigPart part = MakePart(slot, bones.front(), region, look, paint, true);
    RigMesh mesh;
    mesh.slot = slot;
    mesh.bones = bones;
    mesh.region = region;
    mesh.cx = part.cx;
    mesh.cy = part.cy;
    mesh.horizontal = horizontal;
    mesh.columns = columns;
    mesh.neutral = part.neutral;
    mesh.corrupted = part.corrupted;
    return mesh;
}

} // namespace KRO::DataGen
