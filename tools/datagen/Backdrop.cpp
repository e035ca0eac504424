/*
 * Writes canvases out as PNG and paints ridge silhouettes, which are built as one closed polygon
 * for Canvas::FillPolygon.
 */
#include "Backdrop.h"

#include <cmath>
#include <vector>

namespace KRO::DataGen
{

void SavePng(Context& c, const std::string& path, const Canvas& canvas)
{
    c.out.Write(path, canvas.EncodePng());
}

void Ridge(Canvas& img, float base, float amplitude, float waves, float phase, const Paint& paint,
           const RidgeWaves& shape)
{
    constexpr float kPi = 3.14159265f;
    std::vector<Vec2> points;
    const float w = static_cast<float>(img.Width());
    const float steps = static_cast<float>(shape.steps);
    for (int i = 0; i <= shape.steps; ++i)
    {
        const float x = w * i / steps;
        const float t = x / w;
        // Subtracting lifts the crest, because y grows downwards. Both presets have weights
        // summing to 1, so the line stays within base ± amplitude.
        const float y =
            base -
            amplitude * (shape.first * std::sin(t * waves * 2 * kPi + phase) +
                         shape.second * std::sin(t * waves * shape.secondWaves * kPi + phase * shape.secondPhase));
        points.push_back({x, y});
    }
    // The two bottom corners close the outline, right one first to continue its left-to-right
    // winding.
    points.push_back({w, static_cast<float>(img.Height())});
    points.push_back({0, static_cast<float>(img.Height())});
    img.FillPolygon(points, paint);
}

} // namespace KRO::DataGen
