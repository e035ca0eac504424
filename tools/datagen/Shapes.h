#pragma once
// Shapes as signed distance functions, for the fighters' and effects' parts. A part is drawn with a dark outline
// (the same shape grown by the stroke width), a two-stop fill, a rim light from the upper left and a shade on
// the lower right, all from one distance function, so every edge is anti-aliased the same way.
//
// Signed distances give strokes and outlines for free (an offset of the distance), which is all the parts need;
// a vector library would add a system dependency whose output can change with its version, for no gain here.
#include <functional>
#include <vector>

#include "Canvas.h"

namespace KRO::DataGen
{

struct Shape
{
    std::function<float(float, float)> sdf; // negative inside, in pixels
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // bounds of the inside
};

Shape CircleShape(float cx, float cy, float r);
Shape EllipseShape(float cx, float cy, float rx, float ry);
// A segment whose radius goes from ra at a to rb at b (limbs, tails, horns).
Shape TaperShape(Vec2 a, Vec2 b, float ra, float rb);
Shape PolygonShape(const std::vector<Vec2>& points);
Shape RoundBoxShape(float x0, float y0, float x1, float y1, float radius);
Shape Union(const Shape& a, const Shape& b);
// Union with a rounded seam of about k pixels.
Shape Blend(const Shape& a, const Shape& b, float k);
Shape Subtract(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);
// Moves a shape by (dx, dy) pixels.
Shape Offset(const Shape& s, float dx, float dy);

struct Look
{
    Color ink;           // outline
    float outline = 3;   // stroke width in pixels
    float light = 0.35f; // strength of the rim light (mixed towards cream)
    float shade = 0.25f; // strength of the lower-right shade (mixed towards ink)
};

// Outline, fill, rim light and shade of one shape.
void DrawPart(Canvas& canvas, const Shape& shape, const Paint& fill, const Look& look);
// The fill alone (details drawn over a part: stripes, eyes, buttons).
void Fill(Canvas& canvas, const Shape& shape, const Paint& paint, float opacity = 1.0f);
// The "corrupted" overlay: horizontal scan-line bands and shifted pixel blocks in `glitch`, clipped to what is
// already painted. Deterministic for a seed.
void Glitch(Canvas& canvas, const Color& glitch, unsigned seed, float density = 0.35f);
// Bands of inverted colour across what is painted (a broken signal).
void InvertBands(Canvas& canvas, unsigned seed, float density = 0.3f);

} // namespace KRO::DataGen
