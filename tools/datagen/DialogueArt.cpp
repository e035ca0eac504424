// The dialogue screens' pictures: the speakers' portraits in three moods, the two lobby backgrounds, the
// overlay, the story's full-screen cards, the invitation box and the small loading skeleton.
//
// A portrait is a head-and-shoulders card, 512 x 512: the same drawing in every mood, with the brows, the
// mouth, the eyes and the colour accent behind the head changed. The bottom band of the card stays dark and
// plain: the screen writes the speaker's name over it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AtlasPacker.h"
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

constexpr float kPi = 3.14159265358979323846f;

void Save(Context& c, const std::string& path, const Canvas& canvas)
{
    c.out.Write(path, canvas.EncodePng());
}

// Wipes everything outside the rounded rectangle back to transparent (with a soft one-pixel edge).
void ClipToRoundRect(Canvas& img, float x0, float y0, float x1, float y1, float radius)
{
    // The loop below visits the whole canvas, not just the box, because what lies outside the box
    // is exactly what has to be erased.
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
        {
            // Signed distance to the rounded box at the pixel centre, negative inside, the same
            // measure Canvas::FillRoundRect uses. The radius is not clamped here, so it must fit
            // within half the shorter side. Portrait passes 48 for a box whose half size is 246.
            const float qx = std::fabs(x + 0.5f - cx) - (hx - radius), qy = std::fabs(y + 0.5f - cy) - (hy - radius);
            const float d =
                std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f)) +
                std::min(std::max(qx, qy), 0.0f) - radius;
            const float keep = std::clamp(0.5f - d, 0.0f, 1.0f);
            // Fully kept pixels are left alone, which spares the interior a trip through straight
            // alpha and back.
            if (keep >= 1)
                continue;
            // Pixel returns straight colour, so scaling the alpha is enough to fade the rim
            // without darkening it. SetPixel replaces the old value, where a blend would leave it
            // showing through.
            Color p = img.Pixel(x, y);
            p.a *= keep;
            img.SetPixel(x, y, keep <= 0 ? Color{0, 0, 0, 0} : p);
        }
}

// A curve of round strokes through y = y0 + bend * (1 - (dx / halfWidth)^2): a positive bend sags in the
// middle (a smile, since y grows downwards), a negative one arches (a frown).
void Curve(Canvas& img, float cx, float y0, float halfWidth, float bend, float thickness, const Paint& paint,
           float tilt = 0)
{
    constexpr int kSteps = 16;
    Vec2 previous{};
    for (int i = 0; i <= kSteps; ++i)
    {
        const float t = -1.0f + 2.0f * i / kSteps;
        const Vec2 p{cx + t * halfWidth, y0 + bend * (1 - t * t) + tilt * t};
        if (i > 0)
            img.FillCapsule(previous, p, thickness, paint);
        previous = p;
    }
}

// The mood changes the drawing in Portrait, Face and the speakers' callbacks, and also becomes the
// end of the file name through MoodName.
enum class Mood
{
    Neutral,
    Win,
    Loose
};

// These strings are part of the output paths, as in "Images/Yokai_Icons/YokaiUserWin.png".
// Changing one renames files, so whatever loads them by name has to change as well.
const char* MoodName(Mood mood)
{
    return mood == Mood::Neutral ? "Neutral" : mood == Mood::Win ? "Win" : "Loose";
}

// Everything that tells one speaker from another.
struct Speaker
{
    const char* stem; // file stem: "Yokai" gives "YokaiUserNeutral.png"
    Color hue;        // the card's colour
    Color hueDark;
    Color skin;
    Color hair;
    Color cloth;
    Color eye;
    // Drawn before the head (wings, long hair, hood back) and after it (horns, ears, hats).
    std::function<void(Canvas&, Mood)> behind;
    // Painted over the finished face but before the name band, so anything reaching below kBandTop
    // gets covered. Either callback may be left empty, since Portrait tests it before the call.
    std::function<void(Canvas&, Mood)> front;
    bool hidesFace = false; // the hacker's visor replaces eyes and brows
};

// The head covers x 164 to 348 and y 122 to 330. The speakers' hair, hats and ears use fixed
// coordinates fitted to that area, so changing these numbers moves the head and face but not what
// is worn on them.
constexpr float kHeadX = 256, kHeadY = 226, kHeadRx = 92, kHeadRy = 104;
// Portrait draws an outline 4 pixels beyond kCardEdge and later clips to that same outer edge, so
// both places must keep the same offset and radius.
constexpr float kCardEdge = 14, kCardRadius = 44, kBandTop = 424;

// The neck comes first, so the body, whose top is at y = 350, hides its lower end at 372. The dark
// ellipse is 6 pixels larger than the cloth one and shows as an outline. Both ellipses run past
// the bottom of the canvas, where FillSdf clips them.
void Shoulders(Canvas& img, const Speaker& s)
{
    img.FillRoundRect(226, 296, 286, 372, 20, Paint::Linear({0, 296}, s.skin.Mix(Ink(), 0.35f), {0, 372}, s.skin));
    img.FillEllipse(256, 500, 210, 150, Ink());
    img.FillEllipse(256, 502, 204, 144, Paint::Linear({0, 360}, s.cloth.Mix(Cream(), 0.15f), {0, 520}, s.cloth));
}

void Head(Canvas& img, const Speaker& s)
{
    // An ellipse 4 pixels larger, painted first, leaves a dark outline once the skin covers its
    // middle. The skin's gradient is centred up and to the left, which puts the light on that
    // side.
    img.FillEllipse(kHeadX, kHeadY, kHeadRx + 4, kHeadRy + 4, Ink());
    img.FillEllipse(
        kHeadX, kHeadY, kHeadRx, kHeadRy,
        Paint::Radial({kHeadX - 30, kHeadY - 40}, s.skin.Mix(Cream(), 0.3f), 150, s.skin.Mix(Ink(), 0.12f)));
}

void Face(Canvas& img, const Speaker& s, Mood mood)
{
    const float eyeY = 232, eyeDx = 36;
    // The side factor mirrors the features about kHeadX: the eyes land at x = 220 and x = 292.
    for (int side : {-1, 1})
    {
        const float ex = kHeadX + side * eyeDx;
        // Half the height of the eye opening. It also limits the iris, whose radius drops from 8
        // to 7 when the eyes narrow.
        const float open = mood == Mood::Loose ? 7.0f : 13.0f;
        img.FillEllipse(ex, eyeY, 15, open + 1.5f, Ink());
        img.FillEllipse(ex, eyeY, 13, open, Cream());
        // The shift of 2 is not multiplied by side, so both eyes look the same way instead of
        // squinting apart. The paint order matters: outline, white, iris, pupil, then the
        // highlight over all of them.
        img.FillCircle(ex + 2, eyeY + (mood == Mood::Loose ? 2.0f : 1.0f), std::min(open, 8.0f), s.eye);
        img.FillCircle(ex + 2, eyeY + 1, 3.5f, Ink());
        img.FillCircle(ex - 2, eyeY - 4, 2.5f, Cream());
        // Brows: level when calm, lifted when winning, the inner ends raised when beaten.
        const float inner = kHeadX + side * 18, outer = kHeadX + side * 54;
        float innerY = 206, outerY = 206;
        // The first assignment sets both ends to 196, then the outer end moves on to 192, so a
        // winning brow rises towards the temple. Smaller y is higher.
        if (mood == Mood::Win)
            innerY = outerY = 196, outerY = 192;
        // Here the inner end rises from 206 to 198 while the outer one sinks to 212, giving the
        // slant of a worried look.
        if (mood == Mood::Loose)
            innerY = 198, outerY = 212;
        img.FillCapsule({inner, innerY}, {outer, outerY}, 4.5f, s.hair.Mix(Ink(), 0.4f));
    }
    // The lip is derived from the skin, 55% of the way to rose and then a quarter of the way to
    // ink, so a new speaker needs no lip colour of their own.
    const Paint lip = s.skin.Mix(Rose(), 0.55f).Mix(Ink(), 0.25f);
    switch (mood)
    {
    case Mood::Neutral:
        Curve(img, kHeadX, 286, 18, 1.5f, 3.5f, lip);
        break;
    case Mood::Win:
        // An open grin and warm cheeks.
        img.FillPolygon({{kHeadX - 28, 278}, {kHeadX + 28, 278}, {kHeadX + 14, 296}, {kHeadX - 14, 296}},
                        s.skin.Mix(Ink(), 0.7f));
        // The teeth go over the dark mouth shape and under the lip line that follows, so this
        // order has to stay.
        img.FillRect(kHeadX - 22, 278, kHeadX + 22, 283, Cream());
        Curve(img, kHeadX, 276, 30, 12, 3.5f, lip);
        img.FillEllipse(kHeadX - 58, 268, 16, 9, Rose().WithAlpha(0.35f));
        img.FillEllipse(kHeadX + 58, 268, 16, 9, Rose().WithAlpha(0.35f));
        break;
    case Mood::Loose:
        // The negative bend lifts the middle from 294 to 286 while the corners stay low.
        Curve(img, kHeadX, 294, 20, -8, 3.5f, lip);
        // A tear under one eye.
        img.FillCircle(kHeadX + eyeDx + 10, 262, 6, Sky().WithAlpha(0.85f));
        img.FillPolygon({{kHeadX + eyeDx + 5, 260}, {kHeadX + eyeDx + 15, 260}, {kHeadX + eyeDx + 10, 246}},
                        Sky().WithAlpha(0.85f));
        break;
    }
}

Canvas Portrait(const Speaker& s, Mood mood)
{
    // Painted back to front: card, glow, mood pattern, behind, shoulders, head, face, front, name
    // band. Clipping comes last because wings, tail and band are drawn without regard for the
    // card's rounded corners.
    Canvas img(512, 512);
    // The card: an outline, the speaker's colour, and a glow of the mood behind the head.
    img.FillRoundRect(kCardEdge - 4, kCardEdge - 4, 512 - kCardEdge + 4, 512 - kCardEdge + 4, kCardRadius + 4, Ink());
    img.FillRoundRect(kCardEdge, kCardEdge, 512 - kCardEdge, 512 - kCardEdge, kCardRadius,
                      Paint::Linear({0, kCardEdge}, s.hue, {0, 512 - kCardEdge}, s.hueDark));
    const Color glow = mood == Mood::Win     ? Sand()
                       : mood == Mood::Loose ? Dusk().Mix(Ink(), 0.3f)
                                             : s.hue.Mix(Cream(), 0.4f);
    // The gradient reaches zero alpha at 200, the circle's own radius, so the glow has no visible
    // rim. Both ends use the same colour, which makes it fade without shifting in hue.
    img.FillCircle(kHeadX, 220, 200, Paint::Radial({kHeadX, 220}, glow.WithAlpha(0.85f), 200, glow.WithAlpha(0.0f)));
    if (mood == Mood::Win)
        for (int i = 0; i < 12; ++i)
        {
            // Twelve rays 30 degrees apart, running from 150 to 205 pixels off the glow's centre.
            // Ray 0 goes from (406, 220) to (461, 220).
            const float a = i * kPi / 6;
            img.FillCapsule({kHeadX + 150 * std::cos(a), 220 + 150 * std::sin(a)},
                            {kHeadX + 205 * std::cos(a), 220 + 205 * std::sin(a)}, 5, Cream().WithAlpha(0.35f));
        }
    if (mood == Mood::Loose)
        for (int i = 0; i < 9; ++i)
        {
            // Nine slanted rain streaks from x = 40 to x = 456. The i % 3 term starts them at 30,
            // 50 or 70 so that they do not line up in a row.
            const float x = 40 + i * 52.0f;
            img.FillCapsule({x, 30.0f + (i % 3) * 20}, {x - 18, 120.0f + (i % 3) * 20}, 2.5f, Sky().WithAlpha(0.3f));
        }

    // Calling an empty std::function throws, hence the tests around both callbacks.
    if (s.behind)
        s.behind(img, mood);
    Shoulders(img, s);
    Head(img, s);
    if (!s.hidesFace)
        Face(img, s, mood);
    if (s.front)
        s.front(img, mood);

    // The name band.
    img.FillRect(0, kBandTop, 512, 512, Ink().WithAlpha(0.92f));
    // A lighter strip 4 pixels high marks the band's top edge. It spans the full canvas width and
    // relies on the clip below to trim it to the card.
    img.FillRect(0, kBandTop, 512, kBandTop + 4, s.hue.Mix(Cream(), 0.5f));
    ClipToRoundRect(img, kCardEdge - 4, kCardEdge - 4, 512 - kCardEdge + 4, 512 - kCardEdge + 4, kCardRadius + 4);
    return img;
}

// ---- The five speakers --------------------------------------------------------------------------------------

Speaker Yokai()
{
    // The callbacks in these speaker functions capture nothing and use just their arguments and
    // constants, so the Speaker can be returned and copied without referring to anything local.
    Speaker s;
    s.stem = "Yokai";
    s.hue = Color::Hex("#b8323f");
    s.hueDark = Color::Hex("#4a1420");
    s.skin = Color::Hex("#efe4d4");
    s.hair = Color::Hex("#6e1622");
    s.cloth = Color::Hex("#a8283a");
    s.eye = Color::Hex("#c23b4a");
    s.behind = [](Canvas& img, Mood mood)
    {
        // Long hair falling behind the shoulders, and the spirit flame beside the head.
        img.FillRoundRect(150, 140, 362, 430, 90, Color::Hex("#3a0c14"));
        // Just the lower end of the flame's gradient takes this colour. The top stays cream in
        // every mood.
        const Color flame = mood == Mood::Loose ? Sky().Mix(Dusk(), 0.4f) : Sky();
        img.FillPolygon({{420, 330}, {446, 250}, {430, 190}, {470, 240}, {478, 300}, {452, 340}},
                        Paint::Linear({0, 190}, Cream(), {0, 340}, flame));
    };
    s.front = [](Canvas& img, Mood)
    {
        // Fringe, then the horned mask pushed up on the head.
        img.FillPolygon(
            {{166, 200}, {190, 130}, {256, 112}, {322, 130}, {346, 200}, {300, 168}, {256, 184}, {212, 168}},
            Color::Hex("#5a1220"));
        // The mask covers y 98 to 166, over the fringe painted just before it, so it reads as
        // pushed up onto the hair.
        img.FillEllipse(256, 132, 70, 34, Ink());
        img.FillEllipse(256, 132, 66, 30, Paint::Linear({0, 100}, Cream(), {0, 162}, Color::Hex("#d8cbb8")));
        img.FillEllipse(232, 130, 10, 6, Color::Hex("#b8323f"));
        img.FillEllipse(280, 130, 10, 6, Color::Hex("#b8323f"));
        for (int side : {-1, 1})
        {
            // Horn bases sit at x = 208 and x = 304 and lean outwards to tips at 182 and 330. The
            // smaller coloured triangle inside the dark one leaves the outline.
            const float x = 256 + side * 48.0f;
            img.FillPolygon({{x - 12, 116}, {x + 12, 116}, {x + side * 26.0f, 44}}, Ink());
            // The gradient runs upwards, from y = 114 to y = 52, so the horn is cream at its base
            // and red at its tip.
            img.FillPolygon({{x - 8, 114}, {x + 8, 114}, {x + side * 22.0f, 52}},
                            Paint::Linear({0, 114}, Cream(), {0, 52}, Color::Hex("#b8323f")));
        }
        // Kimono collar and a paper charm.
        img.FillPolygon({{196, 380}, {256, 470}, {316, 380}, {300, 380}, {256, 440}, {212, 380}}, Cream());
        img.FillRect(96, 300, 126, 372, Cream());
        img.FillRect(100, 310, 122, 316, Color::Hex("#b8323f"));
        img.FillRect(100, 330, 122, 334, Color::Hex("#b8323f"));
        img.FillCapsule({111, 270}, {111, 300}, 2, Ink());
    };
    return s;
}

Speaker Moth()
{
    Speaker s;
    s.stem = "Moth";
    s.hue = Color::Hex("#8a6fa8");
    s.hueDark = Color::Hex("#2e2444");
    s.skin = Color::Hex("#e9def0");
    s.hair = Color::Hex("#e8c97a");
    s.cloth = Color::Hex("#6a5288");
    s.eye = Color::Hex("#d8b450");
    s.behind = [](Canvas& img, Mood mood)
    {
        const Color gold = mood == Mood::Loose ? Color::Hex("#a89878") : Color::Hex("#e8c97a");
        for (int side : {-1, 1})
        {
            // Wing centres are x = 106 and x = 406. With a half width of 118 they pass the canvas
            // edges, to -12 on the left and 524 on the right. FillSdf drops the outside part, and
            // the portrait's final clip trims the rest to the card.
            const float x = 256 + side * 150.0f;
            img.FillEllipse(x, 250, 118, 160, Ink());
            img.FillEllipse(x, 250, 112, 154,
                            Paint::Radial({x, 250}, Color::Hex("#b39ccc"), 150, Color::Hex("#5e4a7c")));
            // Multiplying by side moves the eye spots 20 pixels outwards on both wings, while the
            // lower lobes use the opposite sign and move 10 inwards.
            img.FillCircle(x + side * 20.0f, 220, 34, gold);
            img.FillCircle(x + side * 20.0f, 220, 18, Color::Hex("#3a2c52"));
            img.FillEllipse(x - side * 10.0f, 360, 70, 40, Color::Hex("#4a3a66"));
        }
    };
    s.front = [](Canvas& img, Mood mood)
    {
        // Pale gold hair, antennae and a fluffy collar.
        img.FillPolygon({{164, 210},
                         {176, 140},
                         {230, 112},
                         {300, 114},
                         {344, 150},
                         {350, 214},
                         {310, 160},
                         {250, 150},
                         {200, 170}},
                        Paint::Linear({0, 110}, Cream(), {0, 210}, Color::Hex("#e8c97a")));
        // Added to y, so a beaten look lowers the antenna tips from 40 to 70. The roots stay at
        // 128.
        const float droop = mood == Mood::Loose ? 30.0f : 0.0f;
        for (int side : {-1, 1})
        {
            const Vec2 root{256 + side * 24.0f, 128};
            const Vec2 tip{256 + side * 96.0f, 40 + droop};
            img.FillCapsule(root, tip, 4, Ink());
            img.FillCircle(tip.x, tip.y, 12, Color::Hex("#e8c97a"));
        }
        // Nine overlapping circles from x = 176 to x = 336. Their radius of 22 exceeds the 20
        // pixel spacing, so no gaps show, and the alternating 8 pixels of height make the edge
        // look fluffy.
        for (int i = 0; i < 9; ++i)
            img.FillCircle(176 + i * 20.0f, 384 + (i % 2) * 8.0f, 22, Cream().Mix(Color::Hex("#e9def0"), 0.5f));
    };
    return s;
}

Speaker Cat()
{
    Speaker s;
    s.stem = "Cat";
    s.hue = Color::Hex("#f0a060");
    s.hueDark = Color::Hex("#1f5a5e");
    s.skin = Color::Hex("#f6dcc0");
    s.hair = Color::Hex("#e07a30");
    s.cloth = Color::Hex("#2a8a8c");
    s.eye = Color::Hex("#2aa0a0");
    s.behind = [](Canvas& img, Mood mood)
    {
        // The tail curling up behind the shoulder.
        const float lift = mood == Mood::Loose ? 60.0f : 0.0f;
        // Both dark segments come before both coloured ones. Painting them pair by pair would lay
        // the second outline across the first segment's colour at the joint. The value of lift is
        // added to y, so 60 lowers the tail's end from 200 to 260.
        img.FillCapsule({380, 420}, {440, 300 + lift}, 24, Ink());
        img.FillCapsule({440, 300 + lift}, {410, 200 + lift}, 24, Ink());
        img.FillCapsule({380, 420}, {440, 300 + lift}, 20, Color::Hex("#e07a30"));
        img.FillCapsule({440, 300 + lift}, {410, 200 + lift}, 20, Color::Hex("#f0a060"));
        img.FillCircle(410, 200 + lift, 20, Cream());
    };
    s.front = [](Canvas& img, Mood mood)
    {
        // Ears (drooping when beaten), a tuft of hair with stripes, a scarf and the yarn ball.
        const float droop = mood == Mood::Loose ? 26.0f : 0.0f;
        for (int side : {-1, 1})
        {
            // The ears are three nested triangles: outline, fur and inner ear. Droop is applied to
            // the tips alone, moving the outer one from 56 to 82, so the ears fold down while
            // their bases stay on the head.
            const float x = 256 + side * 62.0f;
            img.FillPolygon({{x - 36, 150}, {x + 36, 150}, {x + side * 30.0f, 56 + droop}}, Ink());
            img.FillPolygon({{x - 30, 148}, {x + 30, 148}, {x + side * 27.0f, 66 + droop}}, Color::Hex("#e07a30"));
            img.FillPolygon({{x - 14, 146}, {x + 14, 146}, {x + side * 20.0f, 92 + droop}}, Color::Hex("#f4a6a0"));
        }
        img.FillPolygon(
            {{168, 196}, {184, 136}, {256, 116}, {328, 136}, {344, 196}, {300, 156}, {256, 172}, {212, 156}},
            Paint::Linear({0, 116}, Color::Hex("#f0a060"), {0, 196}, Color::Hex("#d06a28")));
        for (int i = -1; i <= 1; ++i)
            img.FillCapsule({256 + i * 30.0f, 124}, {256 + i * 26.0f, 150}, 5, Color::Hex("#a44a18"));
        // Whisker marks.
        for (int side : {-1, 1})
            for (int k = 0; k < 2; ++k)
                img.FillCapsule({256 + side * 60.0f, 266.0f + k * 10}, {256 + side * 86.0f, 262.0f + k * 14}, 1.8f,
                                Color::Hex("#a44a18"));
        img.FillRoundRect(170, 360, 342, 400, 20, Color::Hex("#1f6e70"));
        img.FillRect(300, 390, 330, 440, Color::Hex("#1f6e70"));
        img.FillCircle(110, 380, 36, Ink());
        img.FillCircle(110, 380, 32, Color::Hex("#d9596b"));
        // The positive bend sags from 370 to 380 and the negative one arches from 386 to 378, so
        // the two threads nearly meet in the middle of the ball.
        Curve(img, 110, 370, 28, 10, 2, Color::Hex("#f4a6a0"));
        Curve(img, 110, 386, 26, -8, 2, Color::Hex("#f4a6a0"));
    };
    return s;
}

Speaker Mafia()
{
    Speaker s;
    s.stem = "Mafia";
    s.hue = Color::Hex("#5a5a66");
    s.hueDark = Color::Hex("#1c1c24");
    s.skin = Color::Hex("#d8a883");
    s.hair = Color::Hex("#2a2026");
    s.cloth = Color::Hex("#34343e");
    s.eye = Color::Hex("#6a4a2a");
    s.behind = [](Canvas& img, Mood)
    {
        // A dark bob and the coat's high collar.
        img.FillRoundRect(154, 150, 358, 330, 70, Color::Hex("#2a2026"));
        // The two collar halves mirror each other about x = 256. They are painted before the
        // shoulders, so the body covers the parts that overlap it.
        img.FillPolygon({{140, 330}, {200, 300}, {210, 420}, {120, 420}}, Color::Hex("#26262e"));
        img.FillPolygon({{372, 330}, {312, 300}, {302, 420}, {392, 420}}, Color::Hex("#26262e"));
    };
    s.front = [](Canvas& img, Mood mood)
    {
        // The wide-brimmed hat, tipped further down when beaten, with its brass band.
        const float tip = mood == Mood::Loose ? 14.0f : mood == Mood::Win ? -6.0f : 0.0f;
        // The same tip offset goes into the brim, crown and band, which keeps the hat in one
        // piece: the brim's centre is at 148 when neutral, 162 when beaten and 142 when winning.
        // The gradients keep their fixed image coordinates, so the shading does not travel with
        // the hat.
        img.FillEllipse(256, 148 + tip, 176, 34, Ink());
        img.FillEllipse(256, 148 + tip, 170, 28,
                        Paint::Linear({0, 120}, Color::Hex("#4a4a56"), {0, 176}, Color::Hex("#24242c")));
        // The crown follows the brim so that it hides the brim's middle, and the brass band
        // follows the crown for the same reason.
        img.FillRoundRect(172, 60 + tip, 340, 150 + tip, 30, Ink());
        img.FillRoundRect(178, 64 + tip, 334, 146 + tip, 26,
                          Paint::Linear({0, 64}, Color::Hex("#54545e"), {0, 146}, Color::Hex("#2c2c34")));
        img.FillRect(178, 118 + tip, 334, 136 + tip, Color::Hex("#c9a040"));
        // Lapels, a tie and brass buttons.
        img.FillPolygon({{206, 372}, {256, 452}, {222, 470}, {170, 400}}, Color::Hex("#24242c"));
        img.FillPolygon({{306, 372}, {256, 452}, {290, 470}, {342, 400}}, Color::Hex("#24242c"));
        // The tie goes over the lapels, whose inner points meet its tip at (256, 452).
        img.FillPolygon({{246, 372}, {266, 372}, {262, 440}, {256, 452}, {250, 440}}, Color::Hex("#8a2a30"));
        img.FillCircle(226, 450, 7, Color::Hex("#c9a040"));
        img.FillCircle(286, 450, 7, Color::Hex("#c9a040"));
    };
    return s;
}

Speaker Hacker()
{
    Speaker s;
    s.stem = "Hacker";
    s.hue = Color::Hex("#7a3b69");
    s.hueDark = Color::Hex("#12101c");
    s.skin = Color::Hex("#2a2438");
    s.hair = Color::Hex("#1a1624");
    s.cloth = Color::Hex("#1e1a2a");
    s.eye = Color::Hex("#ff4f9a");
    // Portrait then leaves out Face, and the visor and mouth in the front callback carry the mood
    // instead.
    s.hidesFace = true;
    s.behind = [](Canvas& img, Mood)
    {
        // The hood is larger than the head, 140 by 160 against 92 by 104, so a wide margin of it
        // stays visible after the head is painted over it.
        img.FillEllipse(256, 230, 140, 160, Ink());
        img.FillEllipse(256, 232, 132, 152,
                        Paint::Linear({0, 80}, Color::Hex("#3a2c4e"), {0, 380}, Color::Hex("#15121e")));
    };
    s.front = [](Canvas& img, Mood mood)
    {
        // The hood's rim, then a glowing visor whose shape is the only face Zero shows.
        img.FillRing(256, 232, 134, 6, Color::Hex("#d9596b"));
        const Color glow = mood == Mood::Loose ? Color::Hex("#6ec1e4") : Color::Hex("#ff4f9a");
        // Half the visor's height, so it is 28 pixels tall when neutral, 16 when winning and 4
        // when beaten. The same number serves as the corner radius, which keeps the ends fully
        // round at each size.
        const float squint = mood == Mood::Win ? 8.0f : mood == Mood::Loose ? 2.0f : 14.0f;
        img.FillRoundRect(172, 226 - squint, 340, 226 + squint, squint, glow);
        img.FillRoundRect(180, 224 - squint * 0.4f, 332, 224 + squint * 0.4f, squint * 0.4f, Cream().WithAlpha(0.7f));
        if (mood == Mood::Win)
            Curve(img, 256, 282, 34, 14, 3, glow); // a thin smirk
        else if (mood == Mood::Loose)
            Curve(img, 256, 296, 24, -8, 3, glow);
        else
            img.FillCapsule({236, 288}, {276, 288}, 3, glow);
        // Glitch bars across the card.
        Rng rng(mood == Mood::Win ? 11u : mood == Mood::Loose ? 12u : 13u);
        // The generator is seeded with a fixed number per mood, so each mood has its own pattern.
        // The draws are taken in sequence, so an extra one changes the bars after it. With a draw
        // of 0.5 throughout, a bar starts at (200, 220) and is 100 wide and 8 high.
        for (int i = 0; i < 9; ++i)
        {
            const float y = 40 + rng.Uniform() * 360;
            const float x = rng.Uniform() * 400;
            img.FillRect(x, y, x + 40 + rng.Uniform() * 120, y + 4 + rng.Uniform() * 8,
                         (i % 2 ? Color::Hex("#6ec1e4") : Color::Hex("#ff4f9a")).WithAlpha(0.55f));
        }
    };
    return s;
}

// ---- Lobby backgrounds ----------------------------------------------------------------------------------------

constexpr int kScreenW = 1920, kScreenH = 1080;

// The lobby: a dusky room with two spotlights where the portraits stand and a panel for the lines.
Canvas Lobby(const TextPainter& bold, bool corrupted)
{
    // The flag changes colours, drops the lettering and adds glitch bars, but the windows,
    // spotlights and panel keep their places. Content laid out over one lobby therefore fits the
    // other.
    Canvas img(kScreenW, kScreenH);
    const Color top = corrupted ? Color::Hex("#2a1030") : Color::Hex("#2b2d4a");
    const Color bottom = corrupted ? Color::Hex("#0e0812") : Color::Hex("#15142a");
    img.FillRect(0, 0, kScreenW, kScreenH, Paint::Linear({0, 0}, top, {0, kScreenH}, bottom));
    // Far windows of the shared game space.
    for (int i = 0; i < 12; ++i)
    {
        // Twelve windows, 150 apart, from x = 80 to x = 1730. The pane is inset by 8 pixels, which
        // leaves the darker shape visible as a frame.
        const float x = 80 + i * 150.0f;
        img.FillRoundRect(x, 90, x + 90, 250, 12, (corrupted ? Plum() : Dusk()).WithAlpha(0.55f));
        img.FillRoundRect(x + 8, 98, x + 82, 242, 8, (corrupted ? Rose() : Sky()).WithAlpha(0.12f));
    }
    // Spotlights on the two places where the portraits stand, and the floor they stand on.
    for (float cx : {340.0f, 1580.0f})
    {
        img.FillPolygon(
            {{cx - 90, 0}, {cx + 90, 0}, {cx + 360, 690}, {cx - 360, 690}},
            Paint::Linear({0, 0}, Cream().WithAlpha(corrupted ? 0.05f : 0.12f), {0, 690}, Cream().WithAlpha(0.0f)));
        // A flat ellipse where the light cone lands. The cone widens from 180 to 720 pixels and
        // fades to zero alpha by y = 690, so this patch is what marks the spot on the floor.
        img.FillEllipse(cx, 680, 330, 30, (corrupted ? Rose() : Sky()).WithAlpha(0.18f));
    }
    img.FillRect(0, 686, kScreenW, 690, (corrupted ? Rose() : Ember()).WithAlpha(0.5f));
    // A faint "VS" between the versus speakers; the story's lobby has none.
    if (!corrupted)
        bold.DrawCentred(img, "VS", 960, 470, 220, Cream().WithAlpha(0.10f), 8);
    // The line panel along the bottom.
    img.FillRoundRect(40, 700, kScreenW - 40, kScreenH - 30, 36, Ink().WithAlpha(0.88f));
    img.FillRoundRect(40, 700, kScreenW - 40, 706, 3, (corrupted ? Rose() : Sand()).WithAlpha(0.8f));
    if (corrupted)
    {
        // The bars are painted after the panel, so their height is limited to keep them off it.
        // Even with a draw of 1, a bar would start at 680 and end at 693, above the panel's top at
        // 700.
        Rng rng(77u);
        for (int i = 0; i < 40; ++i)
        {
            const float y = rng.Uniform() * 680;
            const float x = rng.Uniform() * kScreenW;
            // i % 3 is zero for every third bar, which gets the sky colour, and the other two out
            // of three are rose.
            img.FillRect(x, y, x + 60 + rng.Uniform() * 300, y + 3 + rng.Uniform() * 10,
                         (i % 3 ? Rose() : Sky()).WithAlpha(0.25f));
        }
    }
    return img;
}

// ---- Story cards ----------------------------------------------------------------------------------------------

Canvas FullScreenCard(const TextPainter& bold, const char* title, const Color& accent, const Color& ground)
{
    Canvas img(kScreenW, kScreenH);
    // The corners are about 1101 pixels from the centre, so a radius of 1100 lets the accent tint
    // fade out just as it reaches them.
    img.FillRect(0, 0, kScreenW, kScreenH, Paint::Radial({960, 540}, ground.Mix(accent, 0.25f), 1100, ground));
    img.FillRoundRect(360, 420, 1560, 660, 40, Ink().WithAlpha(0.8f));
    // The two 8 pixel strips lie inside the panel's top and bottom edges, so their y values must
    // follow if the panel is resized.
    img.FillRoundRect(360, 420, 1560, 428, 4, accent);
    img.FillRoundRect(360, 652, 1560, 660, 4, accent);
    bold.DrawCentred(img, title, 960, 580, 120, Paint::Linear({0, 470}, Cream(), {0, 590}, accent), 6);
    return img;
}

Canvas CorruptedMenu(const TextPainter& bold)
{
    Canvas img(kScreenW, kScreenH);
    // The ground colour ends in cc, an alpha of 0.8, and the canvas beneath is transparent, so the
    // saved picture stays partly see-through. Where a single 0.45 bar covers it, alpha rises to
    // 0.45 + 0.8 * 0.55 = 0.89.
    img.FillRect(0, 0, kScreenW, kScreenH, Color::Hex("#14081acc"));
    Rng rng(31u);
    for (int i = 0; i < 70; ++i)
    {
        const float y = rng.Uniform() * kScreenH;
        const float x = rng.Uniform() * kScreenW;
        img.FillRect(x, y, x + 80 + rng.Uniform() * 500, y + 4 + rng.Uniform() * 26,
                     (i % 3 == 0   ? Sky()
                      : i % 3 == 1 ? Rose()
                                   : Plum())
                         .WithAlpha(0.45f));
    }
    bold.DrawCentred(img, "M3NU_C0RRUPT3D", 960, 560, 110, Rose(), 10);
    return img;
}

Canvas Bedroom(const Color& wall, const Color& accent)
{
    Canvas img(kScreenW, kScreenH);
    // The wall darkens down to y = 760, where the floor begins. The panel painted last starts at
    // 700, so the seam between them shows only faintly.
    img.FillRect(0, 0, kScreenW, kScreenH, Paint::Linear({0, 0}, wall, {0, 760}, wall.Mix(Ink(), 0.4f)));
    img.FillRect(0, 760, kScreenW, kScreenH,
                 Paint::Linear({0, 760}, Color::Hex("#6b4a3a"), {0, kScreenH}, Color::Hex("#3a2620")));
    // Window with a night sky, a bed and shelves.
    img.FillRoundRect(1180, 140, 1620, 520, 20, Ink());
    img.FillRoundRect(1194, 154, 1606, 506, 14, Paint::Linear({0, 154}, Night(), {0, 506}, Dusk()));
    img.FillCircle(1500, 250, 46, Sand());
    img.FillRect(1396, 154, 1404, 506, Ink());
    // The bed reaches down to y = 800, past the panel's top, so its lower part is dimmed by the
    // panel rather than cut off.
    img.FillRoundRect(180, 560, 900, 800, 30, Ink());
    img.FillRoundRect(190, 570, 890, 790, 26, accent);
    img.FillRoundRect(200, 520, 420, 620, 40, Cream());
    // The shelf's top is y = 300, the bottom edge of the five boxes drawn next, so they stand on
    // it. Move both together.
    img.FillRect(240, 300, 700, 316, Color::Hex("#8a5a40"));
    for (int i = 0; i < 5; ++i)
        img.FillRoundRect(260.0f + i * 84, 220, 320.0f + i * 84, 300, 8, (i % 2 ? Ember() : Sky()).WithAlpha(0.9f));
    // The panel for the story's lines, as in the lobby.
    img.FillRoundRect(40, 700, kScreenW - 40, kScreenH - 30, 36, Ink().WithAlpha(0.85f));
    return img;
}

// The line panel the story's rooms share with the lobby.
void LinePanel(Canvas& img)
{
    // Has to come after the room's own drawing. It darkens whatever lies below y = 700 to 15% of
    // its strength, which gives the lines an even ground.
    img.FillRoundRect(40, 700, kScreenW - 40, kScreenH - 30, 36, Ink().WithAlpha(0.85f));
}

// Aira's shrine room at dusk: paper walls, a gate and hanging lanterns.
Canvas ShrineRoom()
{
    Canvas img(kScreenW, kScreenH);
    img.FillRect(0, 0, kScreenW, kScreenH,
                 Paint::Linear({0, 0}, Color::Hex("#5a2030"), {0, 760}, Color::Hex("#24101a")));
    for (int i = 0; i < 6; ++i)
    {
        // Six paper panels, 280 wide and 310 apart, from x = 60 to x = 1890. The 8 pixel bars at
        // 136 to 144 are centred on each panel's middle at 140.
        const float x = 60 + i * 310.0f;
        img.FillRect(x, 120, x + 280, 700, Cream().WithAlpha(0.10f));
        img.FillRect(x + 136, 120, x + 144, 700, Ink().WithAlpha(0.4f));
        img.FillRect(x, 400, x + 280, 408, Ink().WithAlpha(0.4f));
    }
    // The gate.
    img.FillRect(720, 180, 760, 700, Color::Hex("#b8323f"));
    img.FillRect(1160, 180, 1200, 700, Color::Hex("#b8323f"));
    img.FillRoundRect(640, 150, 1280, 190, 14, Color::Hex("#c83a48"));
    img.FillRect(690, 250, 1230, 276, Color::Hex("#b8323f"));
    for (float x : {300.0f, 960.0f, 1620.0f})
    {
        // The cord ends at y = 300, inside the lantern, whose top is at 270. Painting the body
        // afterwards hides the cord's end, and the larger faint ellipse on top forms the halo.
        img.FillCapsule({x, 0}, {x, 300}, 3, Ink());
        img.FillEllipse(x, 350, 60, 80, Paint::Radial({x, 340}, Sand(), 90, Ember()));
        img.FillEllipse(x, 350, 70, 90, Ember().WithAlpha(0.15f));
    }
    img.FillRect(0, 700, kScreenW, kScreenH, Color::Hex("#3a2a1e"));
    LinePanel(img);
    return img;
}

// Aylo's moonlit garden with glowing spores.
Canvas GardenRoom()
{
    Canvas img(kScreenW, kScreenH);
    img.FillRect(0, 0, kScreenW, kScreenH,
                 Paint::Linear({0, 0}, Color::Hex("#241c3a"), {0, 760}, Color::Hex("#3e2c5a")));
    // The gradient's centre lies 30 pixels up and left of the disc's, so the moon looks lit from
    // that side.
    img.FillCircle(1500, 220, 110, Paint::Radial({1470, 190}, Cream(), 130, Color::Hex("#e8c97a")));
    for (int i = 0; i < 7; ++i)
    {
        // Crowns are 360 wide but 290 apart, so they merge into one hedge. The trunks run down to
        // 720 and are cut off by the ground, which starts at 700.
        const float x = 80 + i * 290.0f;
        img.FillEllipse(x, 520, 180, 260, Color::Hex("#2a1e40"));
        img.FillRect(x - 18, 560, x + 18, 720, Color::Hex("#1c1428"));
    }
    Rng rng(5u);
    for (int i = 0; i < 60; ++i)
    {
        // The three values are drawn in the order x, y, r. A draw of 0.5 gives a radius of 6.5 and
        // a halo of 19.5. The ground is painted later and covers any halo that reaches below y =
        // 700.
        const float x = rng.Uniform() * kScreenW, y = 80 + rng.Uniform() * 600, r = 3 + rng.Uniform() * 7;
        img.FillCircle(x, y, r * 3, Color::Hex("#e8c97a").WithAlpha(0.12f));
        img.FillCircle(x, y, r, Color::Hex("#f5e9c8").WithAlpha(0.8f));
    }
    img.FillRect(0, 700, kScreenW, kScreenH, Color::Hex("#1e3a2a"));
    LinePanel(img);
    return img;
}

// Deborah's back room on a rainy alley: bricks, a neon glow and rain on the window.
Canvas AlleyRoom()
{
    Canvas img(kScreenW, kScreenH);
    img.FillRect(0, 0, kScreenW, kScreenH, Color::Hex("#2a2226"));
    for (int row = 0; row < 14; ++row)
        for (int col = 0; col < 17; ++col)
        {
            // Odd rows shift left by half a brick. The seventeenth column is there for them: its
            // brick starts at 1860 and ends past the right edge, where sixteen columns would leave
            // a gap. Fourteen rows of 52 reach y = 728, below the floor's top at 700.
            const float x = col * 120.0f - (row % 2) * 60.0f, y = row * 52.0f;
            // The shade is computed from the position instead of a random draw. The remainder runs
            // from 0 to 4, mixing in up to 24% ink: row 1, column 2 gives 13 % 5 = 3, so 18%.
            img.FillRoundRect(x + 4, y + 4, x + 116, y + 48, 4,
                              Color::Hex("#5a3a34").Mix(Ink(), (row * 7 + col * 3) % 5 * 0.06f));
        }
    img.FillRoundRect(1100, 120, 1700, 520, 16, Ink());
    img.FillRoundRect(1112, 132, 1688, 508, 10,
                      Paint::Linear({0, 132}, Color::Hex("#1a2436"), {0, 508}, Color::Hex("#24304a")));
    Rng rng(9u);
    for (int i = 0; i < 50; ++i)
    {
        const float x = 1120 + rng.Uniform() * 560, y = 140 + rng.Uniform() * 340;
        // A drop falls 30 pixels and leans 8 to the left. Rain goes over the glass, so it must
        // follow the window.
        img.FillCapsule({x, y}, {x - 8, y + 30}, 1.5f, Sky().WithAlpha(0.5f));
    }
    // The glow is built from three nested plates, the widest at 0.25 opacity and the narrowest at
    // 0.8, so the light grows stronger towards the middle.
    img.FillRoundRect(240, 180, 760, 300, 40, Color::Hex("#ff4f9a").WithAlpha(0.25f));
    img.FillRoundRect(260, 200, 740, 280, 30, Color::Hex("#6ec1e4").WithAlpha(0.7f));
    img.FillRoundRect(280, 220, 720, 260, 20, Cream().WithAlpha(0.8f));
    img.FillRect(0, 700, kScreenW, kScreenH, Color::Hex("#1a1618"));
    LinePanel(img);
    return img;
}

// The end of the story: the grove at sunrise.
Canvas FinalScreen()
{
    Canvas img(kScreenW, kScreenH);
    img.FillRect(0, 0, kScreenW, kScreenH,
                 Paint::Linear({0, 0}, Color::Hex("#45466e"), {0, 700}, Color::Hex("#f0a060")));
    // The sun's centre lies on the horizon at y = 700. The ground painted later hides its lower
    // half.
    img.FillCircle(960, 700, 260, Paint::Radial({960, 700}, Cream(), 260, Sand()));
    for (int i = 0; i < 9; ++i)
    {
        // Tree heights cycle through 260, 340 and 420. The bases are at 720, 20 pixels below the
        // ground's top edge, so no sky shows under them.
        const float x = 60 + i * 230.0f, h = 260 + (i % 3) * 80.0f;
        img.FillPolygon({{x, 720 - h}, {x + 120, 720}, {x - 120, 720}}, Moss().Mix(Ink(), 0.3f));
    }
    img.FillRect(0, 700, kScreenW, kScreenH, Moss().Mix(Ink(), 0.5f));
    LinePanel(img);
    return img;
}

// The question box: a title band, the question's place at the top, and two answer plates, accept (a tick)
// on the upper row and decline (a cross) on the lower one, where the arrow stops (the rows are 70 apart).
Canvas InvitationBox()
{
    // The corners outside the rounded outline are never painted, so they stay transparent in the
    // PNG.
    Canvas img(1000, 360);
    img.FillRoundRect(0, 0, 1000, 360, 36, Ink());
    img.FillRoundRect(8, 8, 992, 352, 30, Paint::Linear({0, 8}, Night(), {0, 352}, Color::Hex("#2a1030")));
    img.FillRoundRect(8, 8, 992, 44, 18, Plum());
    // The rounded bar above it has curved corners at the bottom too. This rectangle squares off
    // the lower half, so the title band ends in a straight line.
    img.FillRect(8, 26, 992, 44, Plum());
    for (int row = 0; row < 2; ++row)
    {
        // Row centres are 210 and 280. The plates are 56 high, which leaves 14 pixels between
        // them, and the marks are placed relative to cy so they move with their row.
        const float cy = 210.0f + row * 70.0f;
        img.FillRoundRect(240, cy - 28, 760, cy + 28, 14, Cream().WithAlpha(0.10f));
        if (row == 0)
        {
            // The two strokes of the tick share the point (490, cy + 18), where their round ends
            // form a smooth corner.
            img.FillCapsule({468, cy}, {490, cy + 18}, 6, Leaf());
            img.FillCapsule({490, cy + 18}, {530, cy - 20}, 6, Leaf());
        }
        else
        {
            img.FillCapsule({478, cy - 18}, {522, cy + 18}, 6, Rose());
            img.FillCapsule({478, cy + 18}, {522, cy - 18}, 6, Rose());
        }
    }
    return img;
}

Canvas Arrow()
{
    Canvas img(64, 64);
    // The point at (20, 32) notches the back of the arrow. FillPolygon's crossing test handles
    // that concave shape directly, without splitting it into triangles.
    img.FillPolygon({{8, 6}, {58, 32}, {8, 58}, {20, 32}}, Ink());
    img.FillPolygon({{14, 14}, {50, 32}, {14, 50}, {24, 32}}, Sand());
    return img;
}

// ---- The loading skeleton -------------------------------------------------------------------------------------

using OJson = nlohmann::ordered_json;

Canvas Dot(const Color& colour)
{
    Canvas img(48, 48);
    // The circle leaves a 4 pixel transparent margin within the 48 pixel image, enough for its
    // soft edge. The default packer options do not trim, so this margin stays in the region.
    img.FillCircle(24, 24, 20, Ink());
    img.FillCircle(24, 24, 17, Paint::Radial({18, 18}, Cream(), 22, colour));
    return img;
}

Canvas LoadingLabel(const TextPainter& bold)
{
    // The width of 520 equals the skeleton's declared width in LoadingSkeleton, so a change here
    // needs one there too.
    Canvas img(520, 90);
    bold.DrawCentred(img, "LOADING", 260, 70, 72, Paint::Linear({0, 10}, Cream(), {0, 80}, Sky()), 12);
    return img;
}

OJson Key(double time)
{
    // Time 0 is left out because the Spine format reads a missing time as 0. Callers add their
    // values to the returned object.
    OJson k = OJson::object();
    if (time != 0)
        k["time"] = time;
    return k;
}

// A ring of six dots turning once, each swelling as it passes the top, over "LOADING": 2.4 s, played once
// by the story's welcome screen before its text appears.
OJson LoadingSkeleton(const AtlasPacker& atlas)
{
    // Ordered JSON keeps the keys in insertion order, so the text follows the order of these
    // assignments.
    OJson root;
    root["skeleton"] = {{"hash", ""},    {"spine", "4.1.24"},     {"x", -260},  {"y", -200}, {"width", 520},
                        {"height", 400}, {"images", "./images/"}, {"audio", ""}};
    // Spine requires a parent to be listed before its children, so root and spinner come ahead of
    // the dots.
    OJson bones = OJson::array();
    bones.push_back({{"name", "root"}});
    bones.push_back({{"name", "spinner"}, {"parent", "root"}, {"y", 40}});
    constexpr int kDots = 6;
    for (int i = 0; i < kDots; ++i)
    {
        // Dots sit 60 degrees apart on a circle of radius 110, rounded to two decimals to keep the
        // file short. Dot 0 is at (110, 0) and dot 1 at (55, 95.26).
        const double a = i * 2 * 3.14159265358979323846 / kDots;
        bones.push_back({{"name", "dot" + std::to_string(i)},
                         {"parent", "spinner"},
                         {"x", std::round(std::cos(a) * 110 * 100) / 100},
                         {"y", std::round(std::sin(a) * 110 * 100) / 100}});
    }
    bones.push_back({{"name", "label"}, {"parent", "root"}, {"y", -140}});
    root["bones"] = bones;

    // Slot order is drawing order, so the label is painted last. Even dots use dot_a and odd ones
    // dot_b, and the skin below must make the same choice, or a slot would name an attachment it
    // does not have.
    OJson slots = OJson::array();
    for (int i = 0; i < kDots; ++i)
        slots.push_back({{"name", "dot" + std::to_string(i)},
                         {"bone", "dot" + std::to_string(i)},
                         {"attachment", i % 2 ? "dot_b" : "dot_a"}});
    slots.push_back({{"name", "label"}, {"bone", "label"}, {"attachment", "label"}});
    root["slots"] = slots;

    OJson attachments = OJson::object();
    auto region = [&](const char* name)
    {
        // The untrimmed size is what the attachment needs. The atlas must already be packed, and a
        // name that is not found gives a size of 0 instead of a null access.
        const AtlasRegion* r = atlas.Find(name);
        return OJson{{"width", r ? r->originalWidth : 0}, {"height", r ? r->originalHeight : 0}};
    };
    for (int i = 0; i < kDots; ++i)
    {
        const char* name = i % 2 ? "dot_b" : "dot_a";
        attachments["dot" + std::to_string(i)][name] = region(name);
    }
    attachments["label"]["label"] = region("label");
    root["skins"] = OJson::array({{{"name", "default"}, {"attachments", attachments}}});

    constexpr double kLength = 2.4;
    OJson anim;
    OJson spin = OJson::array();
    // Keys at 0, 0.6, 1.2, 1.8 and 2.4 seconds turn the ring from 0 to -360 degrees, which is
    // clockwise with y pointing up. The last key shows the same pose as the first, so the ring
    // ends where it began. The value is omitted at 0, its default.
    for (int k = 0; k <= 4; ++k)
    {
        OJson key = Key(kLength * k / 4);
        if (k != 0)
            key["value"] = -90.0 * k;
        spin.push_back(key);
    }
    anim["bones"]["spinner"]["rotate"] = spin;
    for (int i = 0; i < kDots; ++i)
    {
        OJson scale = OJson::array();
        // Dot i peaks at 0.4 * i seconds. By then the ring has turned 60 * i degrees back, which
        // is that dot's own starting angle, so each dot is largest at the place where dot 0
        // started.
        const double peak = kLength * i / kDots;
        for (double t : {0.0, peak, std::min(kLength, peak + 0.4)})
        {
            OJson key = Key(t);
            // The exact comparison works because the list holds the very value of peak, not a
            // recomputed one. Dot 2 gets scale 1 at 0, 1.5 at 0.8 and 1 at 1.2.
            const double s = t == peak ? 1.5 : 1.0;
            key["x"] = s;
            key["y"] = s;
            scale.push_back(key);
        }
        // Holds the normal size until the end. The last dot peaks at 2.0 and is back to 1 at 2.4,
        // so it needs no further key.
        if (peak + 0.4 < kLength)
        {
            OJson end = Key(kLength);
            end["x"] = 1.0;
            end["y"] = 1.0;
            scale.push_back(end);
        }
        anim["bones"]["dot" + std::to_string(i)]["scale"] = scale;
    }
    OJson fade = OJson::array();
    // The last two hex digits are alpha: 60 is 96 of 255, about 38%. The label brightens for 0.6
    // seconds, stays full, then fades back to where it started.
    for (auto [t, c] : {std::pair{0.0, "ffffff60"}, {0.6, "ffffffff"}, {1.8, "ffffffff"}, {kLength, "ffffff60"}})
    {
        OJson key = Key(t);
        key["color"] = c;
        fade.push_back(key);
    }
    anim["slots"]["label"]["rgba"] = fade;
    root["animations"]["Loading animation"] = anim;

    // Mixes the bytes of the dumped JSON into one 64-bit value by xor and multiply, with unsigned
    // overflow wrapping around. The dump is taken before the result is stored, so the hash does
    // not depend on itself, and any field added after this loop would not be covered by it.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : root.dump())
        h = (h ^ ch) * 1099511628211ull;
    // Sixteen hex digits, padded with zeros, plus the terminator.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h));
    root["skeleton"]["hash"] = hash;
    return root;
}

void MakeLoadingSkeleton(Context& c, const TextPainter& bold)
{
    const std::string folder = "StoryModeResources/LoadingScreen/";
    const std::string name = "LoadingScreen";
    AtlasPacker atlas;
    atlas.Add("dot_a", Dot(Sky()));
    atlas.Add("dot_b", Dot(Ember()));
    atlas.Add("label", LoadingLabel(bold));
    // A failed pack is reported and nothing is written, so no partial set of files comes from this
    // function.
    if (!atlas.Pack(name))
    {
        c.out.Fail("cannot pack the loading screen's atlas");
        return;
    }
    // Page images go into the same folder as the atlas text, which refers to them by bare file
    // name.
    for (const AtlasPage& page : atlas.Pages())
        c.out.Write(folder + page.fileName, page.image.EncodePng());
    c.out.WriteText(folder + name + ".atlas", atlas.AtlasText());
    // Must follow a successful Pack, because the attachment sizes are looked up in the packed
    // regions.
    c.out.WriteText(folder + name + ".json", LoadingSkeleton(atlas).dump(1) + "\n");
    // The descriptor's paths carry the "data/" prefix, while the paths given to the writer leave
    // it out. Renaming the folder or the base name keeps both in step because they share the same
    // two strings.
    nlohmann::json descriptor;
    descriptor["jsonPath"] = "data/" + folder + name + ".json";
    descriptor["atlasFile"] = "data/" + folder + name + ".atlas";
    c.out.WriteText(folder + name + ".spinedata", descriptor.dump(4) + "\n");
}

} // namespace

void MakeDialogueArt(Context& c)
{
    TextPainter bold;
    // The font is loaded before anything is drawn. Without it this function reports the failure
    // and leaves before writing a single picture, so the set is not left half made.
    if (!bold.Load((c.fontDir / "DejaVuSans-Bold.ttf").string()))
    {
        c.out.Fail("cannot read " + (c.fontDir / "DejaVuSans-Bold.ttf").string() +
                   "; install the Debian package fonts-dejavu-core (scripts/deps.sh)");
        return;
    }

    // Each speaker's three moods in the speaker's own icon folder.
    for (const Speaker& s : {Yokai(), Moth(), Cat(), Mafia(), Hacker()})
        for (Mood mood : {Mood::Neutral, Mood::Win, Mood::Loose})
            Save(c, std::string("Images/") + s.stem + "_Icons/" + s.stem + "User" + MoodName(mood) + ".png",
                 Portrait(s, mood));

    Canvas black(16, 16);
    // The six-digit form means full alpha, so this tile is opaque black and not transparent.
    black.Clear(Color::Hex("#000000"));
    Save(c, "Images/BlackBG.png", black);

    // One painter makes both lobbies, and the flag picks the variant.
    Save(c, "Atlas/FixedLobby/FixedLobbyBG.png", Lobby(bold, false));
    Save(c, "Atlas/CorruptedLobby/CorruptedLobbyBG.png", Lobby(bold, true));

    Save(c, "StoryModeResources/StoryFrames/MissionComplete.png",
         FullScreenCard(bold, "MISSION COMPLETE", Sand(), Color::Hex("#1d1b2e")));
    Save(c, "StoryModeResources/StoryFrames/GameOver.png",
         FullScreenCard(bold, "GAME OVER", Rose(), Color::Hex("#12080e")));
    Save(c, "StoryModeResources/StoryFrames/CorruptedMenu.png", CorruptedMenu(bold));
    Save(c, "StoryModeResources/StoryFrames/InvitationBox.png", InvitationBox());
    Save(c, "StoryModeResources/StoryFrames/InvitationArrow.png", Arrow());
    // Of the room pictures, just this one uses the parameterised Bedroom. The other three have
    // painters of their own but keep the same file name pattern.
    Save(c, "StoryModeResources/StoryBG/CatBedroom.png", Bedroom(Color::Hex("#3a4a5e"), Color::Hex("#2a8a8c")));
    Save(c, "StoryModeResources/StoryBG/YokaiBedroom.png", ShrineRoom());
    Save(c, "StoryModeResources/StoryBG/MothBedroom.png", GardenRoom());
    Save(c, "StoryModeResources/StoryBG/MafiaBedroom.png", AlleyRoom());
    Save(c, "StoryModeResources/StoryBG/Storymode_FinalScreen.png", FinalScreen());

    // Reuses the loaded font for its label and reports its own failure, after the pictures above
    // have been handed to the writer.
    MakeLoadingSkeleton(c, bold);
}

} // namespace KRO::DataGen
