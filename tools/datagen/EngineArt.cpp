/*
 * Draws a set of PNG pictures entirely in code and hands them to the output writer held in the
 * context. Each picture has a function that builds a canvas from layered shapes and returns it by
 * value, and a single entry point encodes and writes the results one after another. Shapes are
 * painted back to front, so the order of fill calls decides what stays visible. The noise picture
 * is instead computed pixel by pixel, and only the two logos need a font.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "Canvas.h"
#include "Generate.h"
#include "Palette.h"
#include "Synth.h"
#include "TextPainter.h"

namespace KRO::DataGen
{

namespace
{
using namespace Palette;

void Save(Context& c, const std::string& path, const Canvas& canvas)
{
    c.out.Write(path, canvas.EncodePng());
}

// The picture shown for any resource that is missing: a calm checkerboard with a warning badge, readable at a
// glance and never mistaken for real art.
Canvas DefaultImage()
{
    Canvas img(128, 128);
    // Eight squares of 16 pixels span the 128-pixel side exactly, so canvas size, square count and
    // square size have to change together.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            img.FillRect(x * 16.0f, y * 16.0f, x * 16.0f + 16, y * 16.0f + 16, (x + y) % 2 ? Dusk() : Night());
    img.FillCircle(64, 64, 40, Paint::Radial({56, 54}, Rose().Mix(Ember(), 0.3f), 44, Rose().Mix(Plum(), 0.4f)));
    img.FillRing(64, 64, 40, 5, Cream());
    img.FillCapsule({64, 44}, {64, 70}, 6, Cream());
    img.FillCircle(64, 86, 6.5f, Cream());
    return img;
}

// The engine's own badge: the sprite drawn when a renderable names no picture.
Canvas KroBadge()
{
    Canvas img(128, 128);
    // Gradient end points are canvas coordinates, not fractions of the shape: 6 and 122 match the
    // square's top and bottom edges and must move with it.
    img.FillRoundRect(6, 6, 122, 122, 24, Paint::Linear({0, 6}, Sky(), {0, 122}, Dusk()));
    img.FillRing(64, 64, 44, 3, Cream().WithAlpha(0.35f));
    // A "K" built from three strokes.
    img.FillCapsule({46, 36}, {46, 92}, 7, Cream());
    img.FillCapsule({50, 66}, {82, 36}, 7, Cream());
    img.FillCapsule({58, 60}, {84, 92}, 7, Cream());
    img.FillCircle(94, 96, 6, Ember());
    return img;
}

// Smooth tileable value noise, one independent field per colour channel, for the shaders' noise lookups.
Canvas NoiseMap()
{
    constexpr int kSize = 256;
    Canvas img(kSize, kSize);
    std::vector<float> fields[3];
    for (int channel = 0; channel < 3; ++channel)
    {
        std::vector<float>& f = fields[channel];
        // The octaves below add into this buffer, so it has to start at zero.
        f.assign(kSize * kSize, 0.0f);
        float amplitude = 1.0f;
        for (int octave = 0; octave < 5; ++octave)
        {
            // Periods run 4, 8, 16, 32, 64, giving cells of 64 down to 4 pixels. Each divides 256
            // evenly, which the wrap at the image edge relies on.
            const int period = 4 << octave; // lattice cells across the image
            // Fixed seeds, different for all fifteen channel and octave pairs: octaves shift the
            // seed by at most 28, less than the 101 between channels.
            Rng rng(0xC0FFEEu + static_cast<uint32_t>(channel * 101 + octave * 7));
            std::vector<float> lattice(static_cast<size_t>(period) * period);
            for (float& v : lattice)
                v = rng.Uniform();
            const float cell = static_cast<float>(kSize) / period;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    const float gx = x / cell, gy = y / cell;
                    const int x0 = static_cast<int>(gx), y0 = static_cast<int>(gy);
                    float tx = gx - x0, ty = gy - y0;
                    // Smoothstep easing flattens the slope at the lattice lines, which plain
                    // linear blending would leave visible as creases.
                    tx = tx * tx * (3 - 2 * tx);
                    ty = ty * ty * (3 - 2 * ty);
                    // The modulo makes the far edge blend towards the first lattice column or row.
                    // With period 4, x = 255 gives gx of about 3.98, so the right neighbour is
                    // column 4, which wraps to 0.
                    auto at = [&](int i, int j) { return lattice[(j % period) * period + (i % period)]; };
                    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
                    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
                    f[y * kSize + x] += (top + (bottom - top) * ty) * amplitude;
                }
            amplitude *= 0.5f;
        }
        // Stretch each channel to the full 0 to 1 range by its own extremes, since the summed
        // octaves can reach 1.9375. A flat field becomes 0.5 instead of dividing by zero.
        float lo = f[0], hi = f[0];
        for (float v : f)
        {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        for (float& v : f)
            v = hi > lo ? (v - lo) / (hi - lo) : 0.5f;
    }
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const size_t i = static_cast<size_t>(y) * kSize + x;
            img.SetPixel(x, y, {fields[0][i], fields[1][i], fields[2][i], 1.0f});
        }
    return img;
}

// Shared base for the three icons, each of which paints its symbol on its own fresh copy.
Canvas ToolbarButton()
{
    Canvas img(64, 64);
    img.FillCircle(32, 32, 29, Paint::Linear({0, 3}, Dusk(), {0, 61}, Night()));
    img.FillRing(32, 32, 29, 2.5f, Ink());
    return img;
}

Canvas PlayIcon()
{
    Canvas img = ToolbarButton();
    // The triangle's centroid is near x = 32, so it looks centred although its bounding box sits
    // to the right.
    img.FillPolygon({{25, 18}, {47, 32}, {25, 46}}, Leaf());
    return img;
}

Canvas PauseIcon()
{
    Canvas img = ToolbarButton();
    img.FillRoundRect(21, 19, 29, 45, 2.5f, Sand());
    img.FillRoundRect(35, 19, 43, 45, 2.5f, Sand());
    return img;
}

Canvas StopIcon()
{
    Canvas img = ToolbarButton();
    img.FillRoundRect(20, 20, 44, 44, 4, Rose());
    return img;
}

// A small grove under a moon: the emblem of the team logo.
void DrawGrove(Canvas& img, float cx, float cy, float r)
{
    // Kept in a variable because the crescent's covering disc must use the identical gradient to
    // blend into the background.
    const Paint sky = Paint::Radial({cx, cy - r * 0.3f}, Dusk(), r, Night());
    img.FillCircle(cx, cy, r, sky);
    // A crescent: the moon, then a disc of the same sky over most of it.
    img.FillCircle(cx + r * 0.32f, cy - r * 0.36f, r * 0.2f, Sand());
    img.FillCircle(cx + r * 0.4f, cy - r * 0.42f, r * 0.17f, sky);
    struct Tree
    {
        // All three are fractions of the radius, with x measured from the centre. The tallest tree
        // comes last so that it overlaps its neighbours.
        float x, height, width;
        Color top, bottom;
    } trees[] = {{-0.42f, 0.9f, 0.38f, Moss(), Moss().Mix(Ink(), 0.3f)},
                 {0.38f, 0.8f, 0.34f, Moss(), Moss().Mix(Ink(), 0.3f)},
                 {-0.02f, 1.15f, 0.46f, Leaf(), Moss()}};
    const float ground = cy + r * 0.55f;
    for (const Tree& t : trees)
    {
        const float x = cx + t.x * r, h = t.height * r, w = t.width * r;
        // Three stacked tiers per tree.
        for (int tier = 0; tier < 3; ++tier)
        {
            // Tier bases lie 0.18, 0.42 and 0.66 of h above the ground and each tier is 0.42 h
            // tall, so every tier overlaps the one below and the tip reaches 1.08 h.
            const float base = ground - h * (0.18f + 0.24f * tier);
            const float top = base - h * 0.42f;
            const float half = w * (1.0f - 0.22f * tier) * 0.5f;
            img.FillPolygon({{x, top}, {x + half, base}, {x - half, base}},
                            Paint::Linear({x, top}, t.top, {x, base}, t.bottom));
        }
        // The trunk reaches 0.2 h, slightly past the lowest tier's base at 0.18 h, so no gap shows
        // between them.
        img.FillRect(x - w * 0.07f, ground - h * 0.2f, x + w * 0.07f, ground, Ink().Mix(Plum(), 0.3f));
    }
    img.FillRect(cx - r, ground, cx + r, cy + r, Ink().Mix(Moss(), 0.25f));
    // Keep the grove inside the disc: everything outside it is wiped back to transparent.
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
        {
            // Signed distance from the pixel's centre to the circle, negative inside. Alpha fades
            // over one pixel: d = 0.25 keeps a quarter, 0.5 or more is cleared. The loop covers
            // the whole canvas, so anything drawn outside the disc beforehand is lost.
            const float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy)) - r;
            const float keep = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (keep <= 0)
                img.SetPixel(x, y, {0, 0, 0, 0});
            else if (keep < 1)
            {
                Color p = img.Pixel(x, y);
                p.a *= keep;
                img.SetPixel(x, y, p);
            }
        }
    // Drawn after the wipe, which would otherwise cut away any part of the rim beyond the radius.
    img.FillRing(cx, cy, r, r * 0.06f, Sand());
}

// First intro logo: the engine's name on its badge.
Canvas EngineLogo(const TextPainter& bold)
{
    Canvas img(512, 512);
    img.FillRoundRect(56, 56, 456, 456, 72, Paint::Linear({0, 56}, Dusk(), {0, 456}, Night()));
    img.FillRing(256, 256, 178, 4, Sky().WithAlpha(0.35f));
    bold.DrawCentred(img, "KRO", 256, 290, 150, Paint::Linear({0, 180}, Cream(), {0, 290}, Sand()), 4);
    img.FillRoundRect(156, 312, 356, 322, 5, Ember());
    bold.DrawCentred(img, "ENGINE", 256, 380, 44, Sky(), 8);
    return img;
}

// Second intro logo: the game's emblem over its name.
Canvas TeamLogo(const TextPainter& bold)
{
    Canvas img(1024, 512);
    // Has to come before the text and underline, because it clears everything outside its disc.
    DrawGrove(img, 512, 170, 130);
    bold.DrawCentred(img, "FRAYGROVE", 512, 430, 120, Paint::Linear({0, 330}, Sand(), {0, 430}, Ember()), 6);
    img.FillRoundRect(372, 456, 652, 462, 3, Leaf().WithAlpha(0.8f));
    return img;
}
} // namespace

void MakeEngineImages(Context& c)
{
    Save(c, "Images/Default.png", DefaultImage());
    Save(c, "Images/KRO.png", KroBadge());
    Save(c, "Images/noise_map.png", NoiseMap());
    Save(c, "Images/Play.png", PlayIcon());
    Save(c, "Images/Pause.png", PauseIcon());
    Save(c, "Images/Stop.png", StopIcon());

    // The font is loaded only after the six pictures that need no text, so a missing font costs
    // just the two logos and is reported as a failure.
    TextPainter bold;
    if (!bold.Load((c.fontDir / "DejaVuSans-Bold.ttf").string()))
    {
        c.out.Fail("cannot read " + (c.fontDir / "DejaVuSans-Bold.ttf").string() +
                   "; install the Debian package fonts-dejavu-core (scripts/deps.sh)");
        return;
    }
    Save(c, "Images/HVLogo.png", EngineLogo(bold));
    Save(c, "Images/TeamLogo.png", TeamLogo(bold));
}

} // namespace KRO::DataGen
