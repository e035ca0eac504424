// The test stage's pictures: a daylight sky with a far range (the deepest layer), a band of rolling hills with
// a grove (the middle layer, open sky above it), and the packed-earth ground the fighters stand on. Three
// layers so the fight camera's parallax shows: each moves at its own rate behind the fighters.
#include <cmath>
#include <string>
#include <vector>

#include "Backdrop.h"
#include "Canvas.h"
#include "Generate.h"
#include "Palette.h"
#include "Synth.h"

namespace KRO::DataGen
{

namespace
{
using namespace Palette;

// A round-crowned tree standing on (x, ground).
void Tree(Canvas& img, float x, float ground, float height, const Color& crown, const Color& trunk)
{
    img.FillRect(x - height * 0.05f, ground - height * 0.45f, x + height * 0.05f, ground + 2, trunk);
    img.FillCircle(x, ground - height * 0.62f, height * 0.3f,
                   Paint::Radial({x - height * 0.1f, ground - height * 0.72f}, crown.Mix(Cream(), 0.15f),
                                 height * 0.34f, crown.Mix(Ink(), 0.25f)));
}

Canvas SkyLayer()
{
    const int w = 1024, h = 576;
    Canvas img(w, h);
    img.FillRect(
        0, 0, w, h,
        Paint::Linear({0, 0}, Palette::Sky().Mix(Dusk(), 0.35f), {0, h * 0.8f}, Palette::Sky().Mix(Cream(), 0.55f)));
    img.FillCircle(760, 140, 120, Paint::Radial({760, 140}, Sand().WithAlpha(0.35f), 120, Sand().WithAlpha(0.0f)));
    img.FillCircle(760, 140, 46, Paint::Radial({750, 130}, Cream(), 50, Sand()));
    Rng rng(0x57A6Eu);
    for (int i = 0; i < 7; ++i) // soft clouds
    {
        const float cx = rng.Uniform() * w, cy = 60 + rng.Uniform() * 160;
        for (int k = 0; k < 4; ++k)
            img.FillEllipse(cx + k * 34.0f - 50, cy + (k % 2) * 8.0f, 46, 20, Cream().WithAlpha(0.55f));
    }
    Ridge(img, 430, 60, 1.2f, 0.7f,
          Paint::Linear({0, 330}, Dusk().Mix(Palette::Sky(), 0.45f), {0, 576}, Dusk().Mix(Plum(), 0.2f)));
    return img;
}

Canvas HillsLayer()
{
    const int w = 1024, h = 384;
    Canvas img(w, h); // transparent above the hills
    Ridge(img, 190, 40, 1.6f, 2.1f, Paint::Linear({0, 130}, Moss().Mix(Leaf(), 0.35f), {0, 384}, Moss()));
    Rng rng(0x611u);
    for (int i = 0; i < 16; ++i)
    {
        const float x = 24 + i * 64.0f + rng.Uniform() * 24;
        Tree(img, x, 250 + rng.Uniform() * 40, 90 + rng.Uniform() * 50, Moss().Mix(Leaf(), 0.2f),
             Plum().Mix(Ink(), 0.4f));
    }
    Ridge(img, 300, 18, 2.4f, 0.3f, Paint::Linear({0, 270}, Moss(), {0, 384}, Moss().Mix(Ink(), 0.4f)));
    // The bottom rows stay clear as the top ones are: a filtered sample at the top edge wraps to the bottom
    // row, and an opaque bottom row would draw a seam along the sky. The ground covers this edge.
    for (int y = h - 4; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y, Color{});
    return img;
}

Canvas GroundLayer()
{
    const int w = 1024, h = 128;
    Canvas img(w, h);
    img.FillRect(0, 0, w, h, Paint::Linear({0, 0}, Sand().Mix(Ember(), 0.25f), {0, h}, Sand().Mix(Plum(), 0.55f)));
    img.FillRect(0, 0, w, 10, Paint(Leaf().Mix(Moss(), 0.4f)));
    Rng rng(0x6E0u);
    for (int i = 0; i < 70; ++i) // pebbles
    {
        const float x = rng.Uniform() * w, y = 18 + rng.Uniform() * (h - 24);
        img.FillEllipse(x, y, 3 + rng.Uniform() * 5, 2 + rng.Uniform() * 2, Sand().Mix(Ink(), 0.35f).WithAlpha(0.6f));
    }
    return img;
}

} // namespace

void MakeStageArt(Context& c)
{
    SavePng(c, "Images/TestStageSky.png", SkyLayer());
    SavePng(c, "Images/TestStageHills.png", HillsLayer());
    SavePng(c, "Images/TestStageGround.png", GroundLayer());
}

} // namespace KRO::DataGen
