// The four fight stages' parallax layers, each in its character's world: a sky (the deepest layer), a middle
// band with the stage's landmarks, and the ground strip the fighters stand on. Low contrast behind the fighters
// so they stay readable; each stage keeps to its character's hue.
//   Yokai: a hillside shrine at dusk with lanterns.   Moth: a moonlit forest with glowing spores.
//   Cat: a cosy attic workshop with shelves and yarn. Mafia: a rainy back alley with neon and brick.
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

constexpr int kW = 1024;
constexpr int kH = 576;

Canvas Sky(const Color& top, const Color& bottom)
{
    Canvas img(kW, kH);
    img.FillRect(0, 0, kW, kH, Paint::Linear({0, 0}, top, {0, kH * 0.85f}, bottom));
    return img;
}

Canvas Ground(const Color& top, const Color& bottom, const Color& line)
{
    Canvas img(kW, 288);
    // The last row stays clear, as the rows above the line do: a sprite's sampler wraps its top edge round to
    // the bottom row, which would otherwise draw a thin dark line along the top of the ground.
    img.FillRect(0, 24, kW, 287, Paint::Linear({0, 24}, top, {0, 288}, bottom));
    img.FillRect(0, 18, kW, 30, line);
    return img;
}

// ---- Yokai --------------------------------------------------------------------------------------------------------

void Yokai(Context& c)
{
    Canvas sky = Sky(Color::Hex("#3a2448"), Color::Hex("#e8906a"));
    sky.FillCircle(760, 330, 70, Paint::Radial({760, 330}, Color::Hex("#ffd8a0"), 80, Color::Hex("#f0a060")));
    Ridge(sky, 420, 40, 1.2f, 0.3f, Color::Hex("#6a3a58").WithAlpha(0.9f));
    Ridge(sky, 470, 28, 2.0f, 1.7f, Color::Hex("#4a2a48"));
    SavePng(c, "Images/StageYokaiSky.png", sky);

    Canvas mid(kW, kH);
    Ridge(mid, 430, 30, 1.0f, 2.2f, Color::Hex("#3a2238"));
    // The shrine gate on the hill.
    const Color gate = Color::Hex("#b8283c");
    mid.FillRect(440, 230, 462, 420, gate);
    mid.FillRect(562, 230, 584, 420, gate);
    mid.FillRoundRect(410, 210, 614, 232, 6, gate);
    mid.FillRect(430, 255, 594, 268, gate);
    // Lanterns along the path.
    for (int i = 0; i < 6; ++i)
    {
        const float x = 90.0f + i * 170.0f;
        const float y = 400.0f + 12.0f * std::sin(i * 1.7f);
        mid.FillRect(x - 2, y, x + 2, y + 40, Color::Hex("#2a1a28"));
        mid.FillCircle(
            x, y, 40,
            Paint::Radial({x, y}, Color::Hex("#ffd080").WithAlpha(0.35f), 40, Color::Hex("#ffd080").WithAlpha(0.0f)));
        mid.FillRoundRect(x - 12, y - 16, x + 12, y + 10, 6, Color::Hex("#f5b060"));
    }
    SavePng(c, "Images/StageYokaiMid.png", mid);
    SavePng(c, "Images/StageYokaiGround.png",
            Ground(Color::Hex("#6a4a48"), Color::Hex("#2a1a24"), Color::Hex("#8a6058")));
}

// ---- Moth ---------------------------------------------------------------------------------------------------------

void Moth(Context& c)
{
    Canvas sky = Sky(Color::Hex("#0e1430"), Color::Hex("#3a3670"));
    sky.FillCircle(260, 140, 64, Paint::Radial({250, 130}, Color::Hex("#fff8e0"), 70, Color::Hex("#d8d0f0")));
    sky.FillCircle(
        260, 140, 130,
        Paint::Radial({260, 140}, Color::Hex("#d8d0f0").WithAlpha(0.25f), 130, Color::Hex("#d8d0f0").WithAlpha(0.0f)));
    Rng rng(4242);
    for (int i = 0; i < 70; ++i)
        sky.FillCircle(rng.Uniform() * kW, rng.Uniform() * 300, 1.0f + rng.Uniform() * 1.5f,
                       Color::Hex("#f0f0ff").WithAlpha(0.6f));
    Ridge(sky, 460, 36, 1.6f, 0.8f, Color::Hex("#241e48"));
    SavePng(c, "Images/StageMothSky.png", sky);

    Canvas mid(kW, kH);
    // Tall dark trunks with round violet crowns.
    for (int i = 0; i < 7; ++i)
    {
        const float x = 60.0f + i * 150.0f + 20.0f * std::sin(i * 2.1f);
        mid.FillRect(x - 14, 180, x + 14, kH, Color::Hex("#1a1430"));
        mid.FillCircle(x, 170, 90, Paint::Radial({x - 20, 140}, Color::Hex("#5a3a88"), 100, Color::Hex("#2a1e50")));
    }
    for (int i = 0; i < 60; ++i)
    {
        const float x = rng.Uniform() * kW, y = 150 + rng.Uniform() * 380;
        mid.FillCircle(
            x, y, 10,
            Paint::Radial({x, y}, Color::Hex("#e8d880").WithAlpha(0.5f), 10, Color::Hex("#e8d880").WithAlpha(0.0f)));
        mid.FillCircle(x, y, 2.5f, Color::Hex("#fff0a0"));
    }
    SavePng(c, "Images/StageMothMid.png", mid);
    SavePng(c, "Images/StageMothGround.png",
            Ground(Color::Hex("#3a3060"), Color::Hex("#120e24"), Color::Hex("#6a58a0")));
}

// ---- Cat ----------------------------------------------------------------------------------------------------------

void Cat(Context& c)
{
    // The attic's back wall of warm planks under a round window.
    Canvas sky(kW, kH);
    sky.FillRect(0, 0, kW, kH, Paint::Linear({0, 0}, Color::Hex("#5a3a2a"), {0, kH}, Color::Hex("#c88a50")));
    for (int i = 0; i < 16; ++i)
        sky.FillRect(i * 64.0f, 0, i * 64.0f + 3, kH, Color::Hex("#3a2418").WithAlpha(0.5f));
    sky.FillCircle(512, 170, 96, Color::Hex("#3a2418"));
    sky.FillCircle(512, 170, 84, Paint::Linear({0, 90}, Color::Hex("#8ad0d8"), {0, 250}, Color::Hex("#f0d8a0")));
    sky.FillRect(508, 86, 516, 254, Color::Hex("#3a2418"));
    sky.FillRect(428, 166, 596, 174, Color::Hex("#3a2418"));
    // Sloped roof beams.
    sky.FillPolygon({{0, 0}, {300, 0}, {0, 200}}, Color::Hex("#2a1810"));
    sky.FillPolygon({{kW, 0}, {kW - 300.0f, 0}, {kW, 200}}, Color::Hex("#2a1810"));
    SavePng(c, "Images/StageCatSky.png", sky);

    Canvas mid(kW, kH);
    // Shelves with jars and balls of yarn.
    const Color wood = Color::Hex("#6a4028");
    const Color yarn[] = {Color::Hex("#f0903c"), Color::Hex("#30b0a8"), Color::Hex("#e8c860"), Color::Hex("#d85a6a")};
    for (int s = 0; s < 2; ++s)
    {
        const float x0 = s == 0 ? 40.0f : 704.0f;
        for (int row = 0; row < 3; ++row)
        {
            const float y = 250.0f + row * 100.0f;
            mid.FillRect(x0, y, x0 + 280, y + 12, wood);
            for (int k = 0; k < 4; ++k)
            {
                const float cx = x0 + 35 + k * 70;
                if ((k + row + s) % 2 == 0)
                    mid.FillCircle(cx, y - 26, 26,
                                   Paint::Radial({cx - 8, y - 34}, yarn[(k + row) % 4].Mix(Cream(), 0.3f), 30,
                                                 yarn[(k + row) % 4]));
                else
                    mid.FillRoundRect(cx - 18, y - 56, cx + 18, y, 6, Color::Hex("#a8d0c8").WithAlpha(0.8f));
            }
        }
    }
    // A workbench in the middle.
    mid.FillRect(380, 430, 644, 450, wood);
    mid.FillRect(396, 450, 412, kH, wood);
    mid.FillRect(612, 450, 628, kH, wood);
    SavePng(c, "Images/StageCatMid.png", mid);
    SavePng(c, "Images/StageCatGround.png",
            Ground(Color::Hex("#9a6a42"), Color::Hex("#4a2e1c"), Color::Hex("#b8845a")));
}

// ---- Mafia --------------------------------------------------------------------------------------------------------

void Mafia(Context& c)
{
    Canvas sky = Sky(Color::Hex("#10141c"), Color::Hex("#30384a"));
    // Far towers with a few lit windows.
    Rng rng(777);
    for (int i = 0; i < 9; ++i)
    {
        const float x = i * 120.0f - 20, h = 200 + rng.Uniform() * 200;
        sky.FillRect(x, kH - h, x + 100, kH, Color::Hex("#1c2230"));
        for (int w = 0; w < 8; ++w)
            if (rng.Below(3) == 0)
                sky.FillRect(x + 12 + (w % 3) * 28, kH - h + 20 + (w / 3) * 40, x + 28 + (w % 3) * 28,
                             kH - h + 40 + (w / 3) * 40, Color::Hex("#c8a040").WithAlpha(0.6f));
    }
    // Rain.
    for (int i = 0; i < 160; ++i)
    {
        const float x = rng.Uniform() * kW, y = rng.Uniform() * kH;
        sky.FillCapsule({x, y}, {x - 6, y + 26}, 0.8f, Color::Hex("#a0b8d0").WithAlpha(0.35f));
    }
    SavePng(c, "Images/StageMafiaSky.png", sky);

    Canvas mid(kW, kH);
    // Brick walls on both sides of the alley.
    for (int s = 0; s < 2; ++s)
    {
        const float x0 = s == 0 ? 0.0f : 724.0f;
        mid.FillRect(x0, 60, x0 + 300, kH, Color::Hex("#4a2a26"));
        for (int row = 0; row < 26; ++row)
            for (int col = 0; col < 7; ++col)
            {
                const float bx = x0 + col * 46 + (row % 2) * 23 - 10, by = 64 + row * 20;
                mid.FillRect(bx, by, bx + 42, by + 16,
                             Color::Hex("#6a3a30").Mix(Color::Hex("#4a2a26"), (row * 7 + col) % 3 * 0.3f));
            }
    }
    // Neon signs.
    mid.FillRoundRect(80, 150, 240, 210, 14, Color::Hex("#e040a0").WithAlpha(0.25f));
    mid.FillRoundRect(92, 162, 228, 198, 10, Color::Hex("#ff70c8"));
    mid.FillRoundRect(780, 120, 960, 176, 14, Color::Hex("#40d0e0").WithAlpha(0.25f));
    mid.FillRoundRect(792, 132, 948, 164, 10, Color::Hex("#80f0ff"));
    // A fire escape and a lamp.
    mid.FillRect(520, 120, 526, 460, Color::Hex("#20242c"));
    mid.FillCircle(
        523, 118, 40,
        Paint::Radial({523, 118}, Color::Hex("#f0d890").WithAlpha(0.4f), 40, Color::Hex("#f0d890").WithAlpha(0.0f)));
    mid.FillCircle(523, 118, 10, Color::Hex("#f8e8b0"));
    SavePng(c, "Images/StageMafiaMid.png", mid);
    SavePng(c, "Images/StageMafiaGround.png",
            Ground(Color::Hex("#3a3e48"), Color::Hex("#14161c"), Color::Hex("#5a6070")));
}

} // namespace

void MakeStageBackdrops(Context& c)
{
    Yokai(c);
    Moth(c);
    Cat(c);
    Mafia(c);
}

} // namespace KRO::DataGen
