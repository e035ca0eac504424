#pragma once
// Pieces shared by the painted backdrops (menus, the test stage, the fight stages).
#include <string>

#include "Canvas.h"
#include "Generate.h"

namespace KRO::DataGen
{

// Writes `canvas` to `path` under the data folder as a PNG.
void SavePng(Context& c, const std::string& path, const Canvas& canvas);

// The outline of a ridge: `steps` straight pieces across the image, its height the sum of two sines (weights
// `first` and `second`, the second `secondWaves` times as many half-waves per wave and its phase scaled).
struct RidgeWaves
{
    int steps;
    float first;
    float second;
    float secondWaves;
    float secondPhase;
};
// The stages' long rolling hills, and the menus' choppier ridge.
inline constexpr RidgeWaves kRollingRidge{96, 0.65f, 0.35f, 4.7f, 1.3f};
inline constexpr RidgeWaves kMenuRidge{64, 0.6f, 0.4f, 5.3f, 1.7f};

// A ridge across the whole width, `amplitude` pixels about the line y = base, `waves` waves across, closed
// along the bottom edge and filled with `paint`.
void Ridge(Canvas& img, float base, float amplitude, float waves, float phase, const Paint& paint,
           const RidgeWaves& shape = kRollingRidge);

} // namespace KRO::DataGen
