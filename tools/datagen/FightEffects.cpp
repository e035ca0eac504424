// The fight's projectile and effect skeleton ("VFX.spinedata"): one bone and slot per shape, every slot empty in
// the setup pose, and one animation per projectile or effect that shows its own slots. Projectiles choose their
// animation by index ("Skin" of the Bullet block), so the order of the first four is fixed:
//   0 "cat yarn thread" (CatInvisibleBullet), 1 "cat minibomb" (CatBomb), 2 "moth bullet" (MothBullet),
//   3 "mafia rock" (MafiaRock); then the animations the projectiles and effects play by name.
// The art is drawn at the fighters' scale (their archetypes and these share an object scale), bright and
// short-lived, in the hue of the character it belongs to; shapes that sit on the floor are drawn above the
// origin, shapes that burst at a point are centred on it.
#include <cmath>

#include "FighterParts.h"
#include "Fighters.h"
#include "Palette.h"

namespace KRO::DataGen
{

namespace
{
constexpr double kPi = 3.14159265358979323846;

// A star polygon: `points` tips of radius r around (x, y), inner radius r * inner.
Shape Star(double x, double y, double r, int points, double inner, double turn = 0)
{
    std::vector<std::pair<double, double>> v;
    for (int i = 0; i < points * 2; ++i)
    {
        // Two vertices are made for each tip, half a step apart, and the quarter turn puts the
        // first one straight up. With 5 points the step is 36 degrees, so tips land at 90, 162,
        // 234 and so on.
        const double a = turn + kPi * i / points + kPi / 2;
        // Even vertices are tips and odd ones are the notches between them: r 35 with inner 0.45
        // gives notches at 15.75.
        const double rr = i % 2 ? r * inner : r;
        v.push_back({x + std::cos(a) * rr, y + std::sin(a) * rr});
    }
    return PartPainter::Poly(v);
}

// Appends shapes to a rig it only refers to. Two of these with different looks can therefore fill
// the same rig, and the order of the Add calls becomes the drawing order, later shapes on top.
struct Fx
{
    Rig& rig;
    const Look look;
    // A bone at (x, y) with one slot showing the painted picture.
    void Add(const std::string& name, double x, double y, const std::function<void(PartPainter&)>& paint)
    {
        // The picture is painted at the same coordinates as its bone. A shape centred on (x, y)
        // turns and grows in place, while one painted away from the bone swings around it or
        // slides as the bone scales.
        rig.bones.push_back({name, "root", x, y, 0, 0});
        // One name serves as slot, bone and picture, which is what lets Effect switch a slot on
        // and At move it with the same string. The wrapper drops the skin flag, as these shapes
        // have a single colouring.
        RigPart part = MakePart(
            name, name, name, look, [&](PartPainter& p, bool) { paint(p); }, false);
        // Must be set before the part is copied into the rig. Effect later switches on just the
        // slots its animation needs.
        part.visible = false;
        rig.parts.push_back(part);
        rig.drawOrder.push_back(name);
    }
};

// A pose that moves one bone, with the same scale on both axes. The offsets come last in the
// arguments but sit between rotation and scale in the stored value.
Pose At(const std::string& bone, double rot, double scale, double x = 0, double y = 0)
{
    Pose p;
    p[bone] = {rot, x, y, scale, scale};
    return p;
}

// Shows the slots at 0, runs the bone through the given keys and fades the slots out over the last part.
RigAnimation Effect(const std::string& name, const std::vector<std::string>& slots, const std::vector<PoseKey>& keys,
                    double fadeFrom, bool timerEnds, const char* tint = "ffffff")
{
    RigAnimation a;
    a.name = name;
    a.keys = keys;
    // The last key sets the length, so the keys must not be empty and must be in time order.
    a.duration = keys.back().time;
    for (const std::string& s : slots)
    {
        a.switches.push_back({s, 0, s});
        // A negative fadeFrom writes no colour keys at all; the looping projectiles pass -1 so
        // they stay opaque from one round to the next.
        if (fadeFrom >= 0)
        {
            // The second key holds full opacity until fadeFrom, otherwise the fade would start at
            // once. For "impact" the alpha is ff at 0 and 0.08, then 00 at 0.25. The tint must be
            // six hex digits without a hash, because the alpha digits are appended to it.
            a.colors.push_back({s, 0, std::string(tint) + "ff"});
            a.colors.push_back({s, fadeFrom, std::string(tint) + "ff"});
            a.colors.push_back({s, a.duration, std::string(tint) + "00"});
        }
    }
    // The event sits 0.02 before the end so that it falls inside the animation: at 0.23 for
    // "impact", which lasts 0.25.
    if (timerEnds)
        a.events.push_back({a.duration - 0.02, "Timer ends"});
    return a;
}

// Keys ease out unless told otherwise, which suits bursts that open fast and settle; the looping
// animations name their easing explicitly.
PoseKey K(double t, Pose p, Ease e = Ease::Out)
{
    return {t, std::move(p), e};
}
} // namespace

// Builds the rig in two passes: first the shapes with their bones and hidden slots, then the
// animations that reveal them. A slot name given to Effect has to match a name given to Add, and
// nothing here checks that it does.
Rig EffectsRig()
{
    Rig rig;
    rig.fileStem = "VFX";
    rig.pageStem = "vfx_effects";
    rig.skins = {};
    // Comes before the shapes because Add parents each bone to "root".
    rig.bones.push_back({"root", "", 0, 0, 0, 0});
    Fx fx{rig, Look{Palette::Ink(), 3.0f, 0.4f, 0.15f}};
    // Zero outline and zero shade, so overlapping translucent layers blend without dark rims.
    const Look glow{Palette::Ink(), 0.0f, 0.5f, 0.0f};
    const Color yarn = Color::Hex("#6ab8e6"), yarnDark = Color::Hex("#3a78b0");
    const Color orange = Color::Hex("#f0a060"), cream = Palette::Cream();
    const Color violet = Color::Hex("#b58ee0"), gold = Color::Hex("#f2d492");
    const Color stone = Color::Hex("#8c8577"), stoneDark = Color::Hex("#5b564c");

    fx.Add("thread", 0, 300,
           [&](PartPainter& p)
           {
               p.Part(PartPainter::Taper(-120, 300, 120, 300, 14, 8), yarn, yarnDark);
               p.Part(PartPainter::Circle(-120, 300, 40), yarn, yarnDark);
           });
    fx.Add("minibomb", 0, 110,
           [&](PartPainter& p)
           {
               p.Part(PartPainter::Circle(0, 110, 95), yarn, yarnDark);
               // Each strand starts 30 further right and 10 lower than the one before: the first
               // runs from (-70, 170) to (40, 40), the third from (-10, 150) to (90, 10).
               for (int i = 0; i < 3; ++i)
                   p.Line(-70 + i * 30, 170 - i * 10, 40 + i * 25, 40 - i * 15, 10, yarnDark);
               p.Line(60, 180, 120, 250, 10, Palette::Ink());
               p.Detail(Star(125, 255, 35, 5, 0.45), Color::Hex("#ffe08a"));
           });
    // Painted from the widest, faintest disc to the small solid core, since later details cover
    // earlier ones.
    fx.Add("mothOrb", 0, 0,
           [&](PartPainter& p)
           {
               p.Detail(PartPainter::Circle(0, 0, 130), violet.WithAlpha(0.35f));
               p.Detail(PartPainter::Circle(0, 0, 90), violet.WithAlpha(0.6f));
               p.Part(Star(0, 0, 80, 4, 0.35), gold, violet);
               p.Detail(PartPainter::Circle(0, 0, 30), cream);
           });
    // The bone is at 230, halfway between the outline's lowest point at 40 and its highest at 420,
    // so the rock tumbles about its middle.
    fx.Add("rock", 0, 230,
           [&](PartPainter& p)
           {
               p.Part(PartPainter::Poly(
                          {{-200, 160}, {-120, 390}, {60, 420}, {210, 300}, {190, 110}, {0, 40}, {-150, 60}}),
                      stone, stoneDark);
               p.Line(-60, 330, 40, 220, 14, stoneDark);
               p.Line(40, 220, 120, 260, 12, stoneDark);
           });
    // Everything below is an effect: no outline, bright, fading out.
    Fx burst{rig, glow};
    // The bone stays on the floor while the stars are centred 150 above it, so scaling also lifts
    // them: at 0.2 their centre is near 30, at 1.3 near 195.
    burst.Add("floorBurst", 0, 0,
              [&](PartPainter& p)
              {
                  p.Detail(PartPainter::Ellipse(0, 60, 330, 90), yarn.WithAlpha(0.5f));
                  p.Detail(Star(0, 150, 260, 8, 0.45), yarn);
                  p.Detail(Star(0, 150, 150, 8, 0.5, 0.3), cream);
              });
    burst.Add("yarnBurst", 0, 350,
              [&](PartPainter& p)
              {
                  p.Detail(PartPainter::Circle(0, 350, 420), yarn.WithAlpha(0.3f));
                  p.Detail(Star(0, 350, 400, 10, 0.55), yarn.WithAlpha(0.85f));
                  p.Detail(Star(0, 350, 240, 10, 0.5, 0.2), cream);
                  for (int i = 0; i < 6; ++i)
                  {
                      // Strands start 60 degrees apart and end 0.8 radians further round, which
                      // gives the burst its swirl. The first goes from (150, 350) to about (265,
                      // 623).
                      const double a = i * kPi / 3;
                      p.Line(std::cos(a) * 150, 350 + std::sin(a) * 150, std::cos(a + 0.8) * 380,
                             350 + std::sin(a + 0.8) * 380, 18, yarnDark);
                  }
              });
    burst.Add("impact", 0, 0,
              [&](PartPainter& p)
              {
                  p.Detail(Star(0, 0, 220, 7, 0.4), orange);
                  p.Detail(Star(0, 0, 130, 7, 0.45, 0.25), Color::Hex("#ffe9b0"));
                  p.Detail(PartPainter::Circle(0, 0, 45), cream);
              });
    burst.Add("dust", 0, 60,
              [&](PartPainter& p)
              {
                  // Seven puffs form a low mound: the middle one is at height 114 with radius 70,
                  // the outermost at height 60 with radius 46.
                  for (int i = -3; i <= 3; ++i)
                      p.Detail(PartPainter::Circle(i * 85, 60 + (3 - std::abs(i)) * 18, 70 - std::abs(i) * 8),
                               Color::Hex("#d8cbb0").WithAlpha(0.75f));
              });
    burst.Add("stepDust", 60, 30,
              [&](PartPainter& p)
              {
                  for (int i = 0; i < 3; ++i)
                      p.Detail(PartPainter::Circle(30 + i * 50, 30 + i * 12, 34 - i * 6),
                               Color::Hex("#d8cbb0").WithAlpha(0.7f));
              });
    burst.Add("spark", 0, 0,
              [&](PartPainter& p)
              {
                  p.Detail(PartPainter::Circle(0, 0, 160), Palette::Sky().WithAlpha(0.35f));
                  p.Detail(Star(0, 0, 190, 4, 0.18), Color::Hex("#e8f6ff"));
                  p.Detail(Star(0, 0, 120, 4, 0.2, kPi / 4), Palette::Sky());
              });
    burst.Add("stars", 0, 0,
              [&](PartPainter& p)
              {
                  for (int i = 0; i < 3; ++i)
                  {
                      // Three stars on a flattened ring, 150 wide but only 55 high to each side,
                      // so it reads as a circle seen from a low angle.
                      const double a = i * 2 * kPi / 3;
                      p.Detail(Star(std::cos(a) * 150, std::sin(a) * 55, 55, 5, 0.45), Color::Hex("#ffe08a"));
                      p.Detail(Star(std::cos(a) * 150, std::sin(a) * 55, 25, 5, 0.45), cream);
                  }
              });
    burst.Add("bombBlast", 0, 250,
              [&](PartPainter& p)
              {
                  p.Detail(PartPainter::Circle(0, 250, 300), orange.WithAlpha(0.45f));
                  p.Detail(Star(0, 250, 290, 9, 0.5), Color::Hex("#ffb347"));
                  p.Detail(Star(0, 250, 170, 9, 0.5, 0.2), Color::Hex("#fff1c2"));
                  p.Detail(PartPainter::Circle(0, 250, 60), cream);
              });

    auto& a = rig.animations;
    // 0..3: the flying projectiles, looping.
    a.push_back(Effect("cat yarn thread", {"thread"},
                       {K(0, At("thread", 0, 1), Ease::Linear), K(0.15, At("thread", 10, 1.1), Ease::Linear),
                        K(0.3, At("thread", 0, 1), Ease::Linear)},
                       -1, false));
    // A full turn ends looking just like its start, so the loop restarts without a jump. The
    // middle key at 180 marks the way round.
    a.push_back(Effect("cat minibomb", {"minibomb"},
                       {K(0, At("minibomb", 0, 1), Ease::Linear), K(0.25, At("minibomb", 180, 1), Ease::Linear),
                        K(0.5, At("minibomb", 360, 1), Ease::Linear)},
                       -1, false));
    // A quarter turn is enough here: the star has four tips, so at 90 degrees and the same 0.9
    // scale it matches the first key.
    a.push_back(Effect("moth bullet", {"mothOrb"},
                       {K(0, At("mothOrb", 0, 0.9), Ease::InOut), K(0.2, At("mothOrb", 45, 1.15), Ease::InOut),
                        K(0.4, At("mothOrb", 90, 0.9), Ease::InOut)},
                       -1, false));
    a.push_back(Effect("mafia rock", {"rock"},
                       {K(0, At("rock", 0, 1), Ease::Linear), K(0.3, At("rock", 180, 1), Ease::Linear),
                        K(0.6, At("rock", 360, 1), Ease::Linear)},
                       -1, false));
    // The Cat's projectiles on a hit.
    a.push_back(
        Effect("cat minibomb floor", {"floorBurst"},
               {K(0, At("floorBurst", 0, 0.2)), K(0.15, At("floorBurst", 10, 1.1)), K(0.45, At("floorBurst", 20, 1.3))},
               0.2, true));
    a.push_back(
        Effect("cat yarn bomb", {"yarnBurst"},
               {K(0, At("yarnBurst", 0, 0.2)), K(0.2, At("yarnBurst", 20, 1.0)), K(0.6, At("yarnBurst", 40, 1.2))}, 0.3,
               true));
    // Effects spawned by the combat events.
    a.push_back(Effect("impact", {"impact"},
                       {K(0, At("impact", 0, 0.3)), K(0.08, At("impact", 15, 1.2)), K(0.25, At("impact", 25, 1.4))},
                       0.08, true));
    a.push_back(
        Effect("landing dust", {"dust"},
               {K(0, At("dust", 0, 0.3, 0, 0)), K(0.2, At("dust", 0, 1.1, 0, 20)), K(0.5, At("dust", 0, 1.4, 0, 40))},
               0.2, false));
    // The bone drifts 40 along x and 20 up while the puffs grow, and no "Timer ends" event is
    // written.
    a.push_back(Effect("footstep dust", {"stepDust"},
                       {K(0, At("stepDust", 0, 0.4)), K(0.15, At("stepDust", 0, 1.0, 20, 10)),
                        K(0.35, At("stepDust", 0, 1.2, 40, 20))},
                       0.1, false));
    a.push_back(Effect("block spark", {"spark"},
                       {K(0, At("spark", 0, 0.3)), K(0.06, At("spark", 20, 1.2)), K(0.22, At("spark", 45, 0.8))}, 0.06,
                       true));
    // The last key returns to the first pose, but the colour fades from 0.45 to 0.6, so one round
    // also ends invisible.
    a.push_back(Effect("stun stars", {"stars"},
                       {K(0, At("stars", 0, 1), Ease::Linear), K(0.3, At("stars", 0, 1.05, -40, 10), Ease::InOut),
                        K(0.6, At("stars", 0, 1, 0, 0), Ease::Linear)},
                       0.45, false));
    a.push_back(
        Effect("cat bomb", {"bombBlast"},
               {K(0, At("bombBlast", 0, 0.2)), K(0.15, At("bombBlast", 10, 1.1)), K(0.5, At("bombBlast", 25, 1.35))},
               0.15, true));
    return rig;
}

void MakeFightEffects(Context& context)
{
    WriteRig(context, EffectsRig());
}

} // namespace KRO::DataGen
