// The menus' pictures: the night-grove backdrop, the title, the near-white button plates (the code tints the
// selected one), panel frames, the tick box, the plain white texture of the volume bars, and the pictures of
// the players' keys and the pad on the controls pages. Labels are not painted here: they come from the
// language tables at run time; only key caps carry their key's name.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Backdrop.h"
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

constexpr float kPi = 3.14159265f;

// A three-tier fir standing on (x, ground).
void Fir(Canvas& img, float x, float ground, float height, const Color& top, const Color& bottom)
{
    const float w = height * 0.42f;
    for (int tier = 0; tier < 3; ++tier)
    {
        const float base = ground - height * (0.12f + 0.26f * tier);
        const float peak = base - height * 0.42f;
        const float half = w * (1.0f - 0.24f * tier) * 0.5f;
        img.FillPolygon({{x, peak}, {x + half, base}, {x - half, base}},
                        Paint::Linear({x, peak}, top, {x, base}, bottom));
    }
    img.FillRect(x - w * 0.06f, ground - height * 0.14f, x + w * 0.06f, ground + 2, bottom);
}

// The backdrop of every menu: a night sky over layered hills and firs, stars above and fireflies below, darker
// towards the edges so the buttons in the middle read best.
Canvas MenuBackground()
{
    const int w = 960, h = 540;
    Canvas img(w, h);
    img.FillRect(0, 0, w, h, Paint::Linear({0, 0}, Ink(), {0, h * 0.75f}, Night().Mix(Dusk(), 0.35f)));
    Rng rng(0x5EEDu);
    for (int i = 0; i < 90; ++i)
    {
        const float x = rng.Uniform() * w, y = rng.Uniform() * h * 0.55f;
        const float r = 0.6f + rng.Uniform() * 1.3f;
        img.FillCircle(x, y, r, Cream().WithAlpha(0.25f + rng.Uniform() * 0.5f));
    }
    // The moon, high on the right with a soft halo: above the screens' side labels and clear of their titles.
    img.FillCircle(820, 55, 90, Paint::Radial({820, 55}, Sand().WithAlpha(0.18f), 90, Sand().WithAlpha(0.0f)));
    img.FillCircle(820, 55, 34, Paint::Radial({810, 45}, Cream(), 40, Sand()));
    Ridge(img, 350, 38, 1.3f, 0.4f, Paint::Linear({0, 300}, Dusk().Mix(Plum(), 0.25f), {0, 540}, Night()), kMenuRidge);
    for (int i = 0; i < 22; ++i)
    {
        const float x = 20 + i * 44.0f + rng.Uniform() * 20;
        Fir(img, x, 390 + rng.Uniform() * 20, 70 + rng.Uniform() * 40, Dusk().Mix(Moss(), 0.3f), Night());
    }
    Ridge(img, 420, 26, 2.1f, 1.9f, Paint::Linear({0, 390}, Night().Mix(Moss(), 0.35f), {0, 540}, Ink()), kMenuRidge);
    for (int i = 0; i < 12; ++i)
    {
        const float x = rng.Uniform() * w;
        if (x > 260 && x < 700)
            continue; // the middle stays open for the menu
        Fir(img, x, 470 + rng.Uniform() * 30, 120 + rng.Uniform() * 70, Moss().Mix(Ink(), 0.45f), Ink());
    }
    Ridge(img, 500, 14, 3.0f, 0.8f, Paint(Ink()), kMenuRidge);
    for (int i = 0; i < 40; ++i)
    {
        const float x = rng.Uniform() * w, y = 330 + rng.Uniform() * 200;
        const float r = 1.2f + rng.Uniform() * 1.8f;
        img.FillCircle(x, y, r * 4, Paint::Radial({x, y}, Ember().WithAlpha(0.35f), r * 4, Ember().WithAlpha(0)));
        img.FillCircle(x, y, r, Sand());
    }
    // Vignette.
    img.FillRect(0, 0, w, h,
                 Paint::Radial({w * 0.5f, h * 0.45f}, Ink().WithAlpha(0.0f), w * 0.62f, Ink().WithAlpha(0.7f)));
    return img;
}

// The game's name for the main menu.
Canvas MenuTitle(const TextPainter& bold)
{
    Canvas img(1024, 220);
    const Paint shadow(Ink().WithAlpha(0.8f));
    for (int dx = -5; dx <= 5; dx += 5)
        for (int dy = -5; dy <= 8; dy += 6)
            bold.DrawCentred(img, "FRAYGROVE", 512.0f + dx, 160.0f + dy, 150, shadow, 8);
    bold.DrawCentred(img, "FRAYGROVE", 512, 160, 150, Paint::Linear({0, 50}, Cream(), {0, 160}, Ember()), 8);
    img.FillRoundRect(352, 186, 672, 194, 4, Sky().WithAlpha(0.9f));
    return img;
}

// A button plate: near white so the code's tint shows, a soft top light and a thin dark outline.
Canvas ButtonPlate()
{
    const int w = 512, h = 112;
    Canvas img(w, h);
    img.FillRoundRect(4, 8, w - 4, h - 2, 30, Ink().WithAlpha(0.45f)); // drop shadow
    img.FillRoundRect(4, 4, w - 4, h - 8, 30, Ink());
    img.FillRoundRect(
        7, 7, w - 7, h - 11, 27,
        Paint::Linear({0, 7}, Color::Hex("#ffffff"), {0, static_cast<float>(h - 11)}, Color::Hex("#dcdce6")));
    img.FillRoundRect(20, 12, w - 20, 40, 14, Color::Hex("#ffffff").WithAlpha(0.55f));
    return img;
}

// A panel frame: translucent navy with a thin cream frame and an orange accent along the top.
Canvas Panel(int w, int h)
{
    Canvas img(w, h);
    img.FillRoundRect(0, 0, w, h, 36, Ink().WithAlpha(0.78f));
    img.FillRoundRect(6, 6, w - 6, h - 6, 32, Night().WithAlpha(0.55f));
    // The frame: a ring of rounded rectangle drawn as the difference of two fills.
    img.FillSdf(
        0, 0, w, h,
        [w, h](float x, float y)
        {
            auto box = [](float px, float py, float hx, float hy, float r)
            {
                const float qx = std::fabs(px) - hx + r, qy = std::fabs(py) - hy + r;
                const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
                return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
            };
            const float d = box(x - w * 0.5f, y - h * 0.5f, w * 0.5f - 12, h * 0.5f - 12, 26);
            return std::fabs(d) - 1.5f;
        },
        Cream().WithAlpha(0.7f));
    img.FillRoundRect(w * 0.5f - 90, 10, w * 0.5f + 90, 16, 3, Ember());
    return img;
}

Canvas TickBox()
{
    Canvas img(96, 96);
    img.FillRoundRect(6, 6, 90, 90, 18, Ink());
    img.FillRoundRect(11, 11, 85, 85, 14,
                      Paint::Linear({0, 11}, Color::Hex("#ffffff"), {0, 85}, Color::Hex("#dcdce6")));
    return img;
}

Canvas TickMark()
{
    Canvas img(96, 96);
    img.FillCapsule({24, 50}, {42, 70}, 8, Moss());
    img.FillCapsule({42, 70}, {74, 26}, 8, Moss());
    img.FillCapsule({24, 48}, {42, 67}, 5, Leaf());
    img.FillCapsule({42, 67}, {73, 25}, 5, Leaf());
    return img;
}

Canvas White()
{
    Canvas img(4, 4);
    img.Clear(Color::Hex("#ffffff"));
    return img;
}

// One key cap (a labelled rounded key) with its top-left at (x, y).
void KeyCap(Canvas& img, const TextPainter& font, float x, float y, float w, const std::string& label)
{
    const float h = 76;
    img.FillRoundRect(x, y + 6, x + w, y + h + 6, 14, Ink().WithAlpha(0.6f));
    img.FillRoundRect(x, y, x + w, y + h, 14, Ink());
    img.FillRoundRect(x + 3, y + 3, x + w - 3, y + h - 3, 11,
                      Paint::Linear({0, y}, Cream(), {0, y + h}, Sand().Mix(Cream(), 0.4f)));
    const float size = label.size() > 3 ? 26.0f : 36.0f;
    font.DrawCentred(img, label, x + w * 0.5f, y + h * 0.5f + size * 0.36f, size, Ink());
}

// An arrow key cap pointing by angle (0 right, pi/2 up).
void ArrowCap(Canvas& img, float x, float y, float angle)
{
    const float w = 76, h = 76;
    img.FillRoundRect(x, y + 6, x + w, y + h + 6, 14, Ink().WithAlpha(0.6f));
    img.FillRoundRect(x, y, x + w, y + h, 14, Ink());
    img.FillRoundRect(x + 3, y + 3, x + w - 3, y + h - 3, 11,
                      Paint::Linear({0, y}, Cream(), {0, y + h}, Sand().Mix(Cream(), 0.4f)));
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    auto at = [&](float fx, float fy)
    {
        const float c = std::cos(angle), s = std::sin(angle);
        return Vec2{cx + fx * c - fy * s, cy - (fx * s + fy * c)};
    };
    img.FillPolygon({at(18, 0), at(-12, 16), at(-12, -16)}, Ink());
}

// A pad face button: a coloured disc with its letter.
void PadButton(Canvas& img, const TextPainter& font, float cx, float cy, const std::string& letter, const Color& hue)
{
    img.FillCircle(cx, cy + 5, 36, Ink().WithAlpha(0.6f));
    img.FillCircle(cx, cy, 36, Ink());
    img.FillCircle(cx, cy, 32, Paint::Radial({cx - 10, cy - 12}, hue.Mix(Cream(), 0.35f), 40, hue));
    font.DrawCentred(img, letter, cx, cy + 13, 36, Cream());
}

// A d-pad cross with one arm lit, or all four (lit < 0).
void DPad(Canvas& img, float cx, float cy)
{
    img.FillRoundRect(cx - 24, cy - 66, cx + 24, cy + 66, 10, Ink());
    img.FillRoundRect(cx - 66, cy - 24, cx + 66, cy + 24, 10, Ink());
    img.FillRoundRect(cx - 20, cy - 62, cx + 20, cy + 62, 8, Dusk().Mix(Cream(), 0.25f));
    img.FillRoundRect(cx - 62, cy - 20, cx + 62, cy + 20, 8, Dusk().Mix(Cream(), 0.25f));
    for (int i = 0; i < 4; ++i)
    {
        const float a = i * kPi * 0.5f;
        const float dx = std::cos(a), dy = -std::sin(a);
        const Vec2 tip{cx + dx * 56, cy + dy * 56};
        const Vec2 l{cx + dx * 38 - dy * 12, cy + dy * 38 + dx * 12};
        const Vec2 r{cx + dx * 38 + dy * 12, cy + dy * 38 - dx * 12};
        img.FillPolygon({tip, l, r}, Cream());
    }
}

// A controls column: one row per action, 120 pixels apart, each holding that action's keys for one device.
// Row kinds: a list of caps (text), "arrows" (the four arrow keys), "wasd", "dpad", or a pad letter.
struct Row
{
    std::vector<std::string> caps;
};

Canvas ControlsColumn(const TextPainter& font, const std::vector<Row>& rows)
{
    const int w = 360, rowH = 120;
    Canvas img(w, rowH * static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
    {
        const float y = r * rowH + 18.0f;
        const std::vector<std::string>& caps = rows[r].caps;
        if (caps.size() == 1 && caps[0] == "arrows")
        {
            const float x0 = w * 0.5f - 2 * 80 + 2;
            const float angles[4] = {kPi, kPi * 0.5f, -kPi * 0.5f, 0};
            for (int i = 0; i < 4; ++i)
                ArrowCap(img, x0 + i * 80, y, angles[i]);
            continue;
        }
        if (caps.size() == 1 && caps[0] == "dpad")
        {
            Canvas pad(140, 140);
            DPad(pad, 70, 70);
            img.Draw(pad.Crop(0, 0, 140, 140), static_cast<int>(w * 0.5f - 70), static_cast<int>(y - 24));
            continue;
        }
        if (caps.size() == 1 && caps[0].rfind("pad:", 0) == 0)
        {
            const std::string letter = caps[0].substr(4);
            const Color hue = letter == "A"   ? Moss()
                              : letter == "B" ? Rose()
                              : letter == "X" ? Sky().Mix(Dusk(), 0.3f)
                                              : Sand().Mix(Ember(), 0.4f);
            PadButton(img, font, w * 0.5f, y + 38, letter, hue);
            continue;
        }
        float total = 0;
        std::vector<float> widths;
        for (const std::string& cap : caps)
        {
            widths.push_back(cap.size() > 1 ? std::max(76.0f, 34.0f + cap.size() * 17.0f) : 76.0f);
            total += widths.back();
        }
        total += (caps.size() - 1) * 6.0f;
        float x = w * 0.5f - total * 0.5f;
        for (size_t i = 0; i < caps.size(); ++i)
        {
            KeyCap(img, font, x, y, widths[i], caps[i]);
            x += widths[i] + 6;
        }
    }
    return img;
}

} // namespace

void MakeMenuImages(Context& c)
{
    SavePng(c, "Images/MenuBackground.png", MenuBackground());
    SavePng(c, "Images/ButtonPlate.png", ButtonPlate());
    SavePng(c, "Images/MenuPanel.png", Panel(760, 900));
    SavePng(c, "Images/MenuPanelWide.png", Panel(1640, 900));
    SavePng(c, "Images/WarningPanel.png", Panel(900, 420));
    SavePng(c, "Images/TickBox.png", TickBox());
    SavePng(c, "Images/TickMark.png", TickMark());
    SavePng(c, "Images/White.png", White());

    TextPainter bold;
    if (!bold.Load((c.fontDir / "DejaVuSans-Bold.ttf").string()))
    {
        c.out.Fail("cannot read " + (c.fontDir / "DejaVuSans-Bold.ttf").string() +
                   "; install the Debian package fonts-dejavu-core (scripts/deps.sh)");
        return;
    }
    SavePng(c, "Images/MenuTitle.png", MenuTitle(bold));
    // The fight: move and jump, block, fast, medium and heavy attack.
    SavePng(c, "Images/ControlsKeysP1.png",
            ControlsColumn(bold, {{{"A", "S", "D", "W"}}, {{"Shift"}}, {{"F"}}, {{"G"}}, {{"R"}}}));
    SavePng(c, "Images/ControlsKeysP2.png", ControlsColumn(bold, {{{"arrows"}}, {{"."}}, {{"J"}}, {{"L"}}, {{"I"}}}));
    SavePng(c, "Images/ControlsPad.png",
            ControlsColumn(bold, {{{"dpad"}}, {{"pad:A"}}, {{"pad:X"}}, {{"pad:B"}}, {{"pad:Y"}}}));
    // The menus: move, confirm, cancel, back.
    SavePng(c, "Images/MenuKeysP1.png",
            ControlsColumn(bold, {{{"A", "S", "D", "W"}}, {{"Space"}}, {{"X"}}, {{"Esc"}}}));
    SavePng(c, "Images/MenuKeysP2.png", ControlsColumn(bold, {{{"arrows"}}, {{"Enter"}}, {{"Del"}}, {{"Esc"}}}));
    SavePng(c, "Images/MenuKeysPad.png", ControlsColumn(bold, {{{"dpad"}}, {{"pad:A"}}, {{"pad:B"}}, {{"pad:B"}}}));
}

} // namespace KRO::DataGen
