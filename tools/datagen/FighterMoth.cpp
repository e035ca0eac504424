// The Moth (Aylo): slim and long-limbed, dusty violet with pale-gold trim, a cream ruff, feathered antennae,
// two pairs of wings on its back (the big upper pair a weighted mesh over two bones) and a long curved blade.
// The corrupted skin tears the wings into pixel blocks and turns the gold magenta.
#include <cmath>

#include "FighterParts.h"
#include "Fighters.h"
#include "Palette.h"
#include "Synth.h"

namespace KRO::DataGen
{

namespace
{
// Builds the rig of a winged figure, from body measurements through bones and art to animations.
// AddHumanoid gives the joints; the wings hang from one root point near the far shoulder, and the
// blade is laid out from the front hand. Torn cuts holes in the wing shapes for the corrupted skin
// before they are painted. The animations come from one Moves object, whose callback turns the
// three wing bones according to the phase of each key. Angles are degrees anticlockwise with y
// upwards, turned into radians only for sine and cosine, and the figure faces left.
constexpr double kPi = 3.14159265358979323846;

const Tone kViolet = MakeTone("#8e6fb5", "#6a4f8f");
const Tone kVioletDark = MakeTone("#5a4378", "#3d2a55");
// The second colour is the corrupted skin's. Gold becomes the very magenta used for the glitch
// marks, so trim and damage match there.
const Tone kGold = MakeTone("#e9d18f", "#ff3fb4");
const Tone kGoldDark = MakeTone("#b89a55", "#b0207a");
const Tone kRuff = MakeTone("#f3ead6", "#e6d8e6");
const Tone kWing = MakeTone("#c7b3dd", "#b08fc8");
const Tone kWingDark = MakeTone("#7d64a0", "#5f3f7f");
const Tone kSteel = MakeTone("#dfe6ee", "#f0d0e8");
const Tone kSteelDark = MakeTone("#8f9bab", "#a0608a");
// Both values are equal because this tone is read only when the corrupted flag is set.
const Tone kGlitch = MakeTone("#ff3fb4", "#ff3fb4");

// Thigh and shin add up to 485 while torso and chest make only 315, so the height is mostly leg.
// Angles follow the usual rule that -90 hangs straight down: -100 places the front leg forward and
// -80 the back leg behind. Fields not assigned here keep Body's own defaults.
Body MothBody()
{
    Body b;
    b.thigh = 245;
    b.shin = 240;
    b.foot = 100;
    b.ankle = 38;
    b.torso = 150;
    b.chest = 165;
    b.head = 165;
    b.upperArm = 190;
    b.forearm = 180;
    b.hand = 55;
    b.hipHalf = 28;
    b.lean = 6;
    b.legF = -100;
    b.legB = -80;
    b.armF = -110;
    b.armB = -78;
    return b;
}

// Square holes punched through a wing for the torn, corrupted look.
Shape Torn(Shape wing, double x0, double y0, double x1, double y1, unsigned seed)
{
    // The generator is local and starts from the seed passed in, so nothing is shared with rigs
    // built on other threads. Each hole draws size, then x, then y; an extra draw in the loop
    // would move the holes that follow.
    Rng rng(seed);
    for (int i = 0; i < 7; ++i)
    {
        // A draw of 0.5 gives a side of 50, and draws between 0 and 1 give 30 to 70.
        const double s = 30 + rng.Uniform() * 40;
        const double x = x0 + rng.Uniform() * (x1 - x0), y = y0 + rng.Uniform() * (y1 - y0);
        // The drawn point is the hole's upper left corner, so a hole can reach past x1 or below y0
        // by up to its own side. Whatever falls outside the wing cuts nothing, and overlapping
        // holes merge into a ragged gap.
        wing = Subtract(wing, PartPainter::Box(x, y, x + s, y - s, 0));
    }
    return wing;
}

} // namespace

Rig MothRig()
{
    Rig rig;
    rig.fileStem = "moth skeleton";
    rig.pageStem = "moth_skeleton";
    const Body body = MothBody();
    // This has to come before the wing bones, which are placed from the shoulder joint and name
    // chest as their parent.
    const Joints j = AddHumanoid(rig, body);
    const Look look{Palette::Ink(), 4.0f, 0.3f, 0.22f};

    // The wings grow from between the shoulder blades, up and back.
    const Point root{j.shoulderB.x + 20, j.shoulderB.y - 10};
    // The bones take the angle in degrees, while std::cos and std::sin need radians, hence the two
    // values.
    const double wingDir = 62, r = wingDir * kPi / 180;
    // The joint lies 300 along the wing, about 141 right and 265 up from the root. That 300 must
    // equal the length of wing1 in the next line, or the second bone will not start at the first
    // one's tip.
    const Point mid{root.x + std::cos(r) * 300, root.y + std::sin(r) * 300};
    rig.bones.push_back({"wing1", "chest", root.x, root.y, wingDir, 300});
    rig.bones.push_back({"wing2", "wing1", mid.x, mid.y, wingDir, 310});
    // The lower wing is a single bone pointing back and slightly down. As a child of chest, like
    // wing1, it follows the body's lean without any help from the animations.
    rig.bones.push_back({"wingLow", "chest", root.x, root.y - 30, -20, 200});

    rig.meshes.push_back(MakeMesh("wingUp", {"wing1", "wing2"}, "wingUp", false, 6, look,
                                  [&](PartPainter& p, bool c)
                                  {
                                      const double x = root.x, y = root.y;
                                      Shape wing = PartPainter::Poly({{x - 27, y - 27},
                                                                      {x + 81, y + 270},
                                                                      {x + 162, y + 567},
                                                                      {x + 405, y + 634},
                                                                      {x + 513, y + 446},
                                                                      {x + 405, y + 189},
                                                                      {x + 162, y - 14}});
                                      // Holes are taken out of the shape before it is filled, so
                                      // they stay open in the painted wing. The rectangle given
                                      // here lies within the outline's overall extent, so that
                                      // most holes land on the wing.
                                      if (c)
                                          wing = Torn(wing, x + 81, y + 108, x + 446, y + 594, 41);
                                      p.Part(wing, kWing(c), kWingDark(c));
                                      // The dark disc goes first and the smaller gold one on the
                                      // same centre after it, leaving a dark ring 27 wide.
                                      p.Detail(PartPainter::Circle(x + 324, y + 432, 55), kVioletDark(c));
                                      p.Detail(PartPainter::Circle(x + 324, y + 432, 28), kGold(c));
                                      // Both veins start close to the root and fan out towards the
                                      // far edge, following the way the bones run.
                                      p.Line(x + 14, y + 14, x + 405, y + 594, 6, kWingDark(c));
                                      p.Line(x + 40, y + 27, x + 486, y + 432, 6, kWingDark(c));
                                      if (c)
                                          p.Glitch(kGlitch(c), 42, 0.8f);
                                  }));
    rig.parts.push_back(MakePart(
        "wingLow", "wingLow", "wingLow", look,
        [&](PartPainter& p, bool c)
        {
            const double x = root.x, y = root.y - 40;
            Shape wing = PartPainter::Poly(
                {{x - 14, y + 14}, {x + 162, y + 40}, {x + 351, y - 81}, {x + 338, y - 270}, {x + 176, y - 243}});
            // The lower wing has its own seed, so its holes do not repeat the pattern of the upper
            // one.
            if (c)
                wing = Torn(wing, x + 54, y - 216, x + 310, y, 43);
            p.Part(wing, kWing(c), kWingDark(c));
            p.Detail(PartPainter::Circle(x + 230, y - 135, 30), kVioletDark(c));
            if (c)
                p.Glitch(kGlitch(c), 44, 0.8f);
        }));
    // This refers to the vector itself, not to an element, so it stays valid as parts are added.
    // The lower wing is already in it.
    auto& parts = rig.parts;
    // Sizes meet at the joints: this segment ends at 26 where the forearm starts at 26, and the
    // knees match in the same way. The far limbs use one dark tone twice, so they look flat beside
    // the near ones.
    parts.push_back(Limb("armB1", "armB1", look, j.shoulderB, j.elbowB, 30, 26, kVioletDark, kVioletDark));
    parts.push_back(Limb("armB2", "armB2", look, j.elbowB, j.wristB, 26, 22, kVioletDark, kVioletDark));
    parts.push_back(MakePart(
        "handB", "handB", "handB", look,
        [&](PartPainter& p, bool c)
        {
            // The far hand is in shadow in both skins: drawn once.
            p.Part(PartPainter::Ellipse(j.handTipB.x, j.handTipB.y + 15, 28, 34), kVioletDark(false));
        },
        false));
    parts.push_back(Limb("legB1", "legB1", look, j.legRootB, j.kneeB, 40, 30, kVioletDark, kVioletDark));
    parts.push_back(Limb("legB2", "legB2", look, j.kneeB, j.ankleB, 30, 22, kVioletDark, kVioletDark));
    // Unlike the far hand, this foot changes colour with the skin, so it is drawn for both.
    parts.push_back(MakePart("footB", "footB", "footB", look,
                             [&](PartPainter& p, bool c)
                             { p.Part(PartPainter::Ellipse(j.ankleB.x - 40, j.ankleB.y - 6, 65, 26), kGoldDark(c)); }));
    parts.push_back(MakePart("torso", "torso", "torso", look,
                             [&](PartPainter& p, bool c)
                             {
                                 const Point m = Mid(j.hip, j.chest, 0.5);
                                 // The ellipse extends 110 each way from the midpoint against a
                                 // body.torso of 150, so it runs some 35 under the parts at either
                                 // end and covers the joints.
                                 p.Part(PartPainter::Ellipse(m.x, m.y, 80, 110), kViolet(c), kVioletDark(c));
                                 // The bands slope down by 10 from left to right and are spaced 40
                                 // apart. At m.y + 40 the ellipse is about 74.5 wide on each side,
                                 // so ends at 75 just meet its edge.
                                 for (int i = 0; i < 3; ++i)
                                     p.Line(m.x - 75, m.y + 40 - i * 40, m.x + 75, m.y + 30 - i * 40, 8, kGoldDark(c));
                             }));
    parts.push_back(MakePart(
        "chest", "chest", "chest", look,
        [&](PartPainter& p, bool c)
        {
            const Point m = Mid(j.chest, j.neck, 0.5);
            p.Part(PartPainter::Poly(
                       {{m.x - 85, m.y + 85}, {m.x + 90, m.y + 85}, {m.x + 60, m.y - 90}, {m.x - 60, m.y - 90}}),
                   kViolet(c), kVioletDark(c));
            // The front seam is painted before the ruff so that the ruff hides its upper end. The
            // five ruff circles are 42 apart with a radius of 40, so they overlap into one collar,
            // and the outer ones sit 16 lower than the middle.
            p.Line(m.x - 5, m.y + 70, m.x - 5, m.y - 80, 10, kGold(c));
            // The ruff round the neck.
            for (int i = -2; i <= 2; ++i)
                p.Part(PartPainter::Circle(m.x + i * 42, m.y + 95 - std::abs(i) * 8, 40), kRuff(c));
            if (c)
                p.Glitch(kGlitch(c), 45, 0.4f);
        }));
    parts.push_back(Limb("legF1", "legF1", look, j.legRootF, j.kneeF, 42, 32, kViolet, kVioletDark));
    parts.push_back(Limb("legF2", "legF2", look, j.kneeF, j.ankleF, 32, 24, kViolet, kVioletDark));
    parts.push_back(
        MakePart("footF", "footF", "footF", look,
                 [&](PartPainter& p, bool c)
                 { p.Part(PartPainter::Ellipse(j.ankleF.x - 40, j.ankleF.y - 6, 68, 26), kGold(c), kGoldDark(c)); }));
    parts.push_back(MakePart("head", "head", "head", look,
                             [&](PartPainter& p, bool c)
                             {
                                 const double x = j.neck.x - 10, y = j.neck.y + 95;
                                 // Feathered antennae sweeping back.
                                 for (double side : {0.0, 1.0})
                                 {
                                     // The stems start at x - 30 and x + 20. Their lower ends, at
                                     // y + 70, are inside the face ellipse, which is painted
                                     // afterwards and covers them.
                                     const double ax = x - 30 + side * 50;
                                     // Each stem leans 110 to the right over a rise of 180. The
                                     // four tufts climb beside it in steps of 24 and 38, the last
                                     // one close to the tip.
                                     p.Part(PartPainter::Taper(ax, y + 70, ax + 110, y + 250, 9, 5), kGoldDark(c));
                                     for (int k = 1; k <= 4; ++k)
                                         p.Part(PartPainter::Ellipse(ax + k * 24, y + 90 + k * 38, 26, 9), kGold(c));
                                 }
                                 p.Part(PartPainter::Ellipse(x, y, 85, 95), kRuff(c), kGold(c));
                                 // Two large dark eyes on the near side of the face (it looks left).
                                 p.Detail(PartPainter::Ellipse(x - 45, y + 5, 30, 40), Palette::Ink());
                                 p.Detail(PartPainter::Ellipse(x + 15, y + 8, 22, 36), Palette::Ink());
                                 // The glint has to follow the eyes, since it lies within the
                                 // first of them.
                                 p.Detail(PartPainter::Circle(x - 52, y + 20, 9), Palette::Cream());
                                 if (c)
                                 {
                                     // The glowing pupil shares the front eye's centre and is
                                     // painted over it; the other eye stays dark.
                                     p.Detail(PartPainter::Circle(x - 45, y + 5, 12), kGlitch(c));
                                     p.Glitch(kGlitch(c), 46, 0.5f);
                                 }
                             }));
    // The blade continues the front forearm's line past the hand, curving towards the tip.
    const double bd = (body.armF - 25) * kPi / 180;
    // Here bd is -110 - 25 = -135 degrees, so the blade points down and forward. b1 lies about 325
    // left of and 325 below the hand tip. b0 is 40 the opposite way and forms the end of the grip.
    const Point b0{j.handTipF.x - std::cos(bd) * 40, j.handTipF.y - std::sin(bd) * 40};
    const Point b1{j.handTipF.x + std::cos(bd) * 460, j.handTipF.y + std::sin(bd) * 460};
    parts.push_back(Limb("armF1", "armF1", look, j.shoulderF, j.elbowF, 32, 27, kViolet, kVioletDark));
    parts.push_back(Limb("armF2", "armF2", look, j.elbowF, j.wristF, 27, 23, kViolet, kVioletDark));
    // The blade is a separate part but hangs on the handF bone, so turning the hand in a pose
    // swings the whole weapon.
    parts.push_back(MakePart("blade", "handF", "blade", look,
                             [&](PartPainter& p, bool c)
                             {
                                 // This is the blade's direction turned by 90 degrees. It has
                                 // length 1, so the multipliers below are true distances from the
                                 // centre line.
                                 const double nx = -std::sin(bd), ny = std::cos(bd); // across the blade
                                 const Point m = Mid(j.handTipF, b1, 0.55);
                                 // The outline runs out along one side to the tip and back along
                                 // the other. At the middle it lies 34 from the centre line on one
                                 // side and only 6 on the other, and that imbalance makes the
                                 // curve. The tip is 500 from the hand: 460 to b1 and 40 more.
                                 p.Part(PartPainter::Poly({{j.handTipF.x + nx * 16, j.handTipF.y + ny * 16},
                                                           {m.x + nx * 34, m.y + ny * 34},
                                                           {b1.x + nx * 10, b1.y + ny * 10},
                                                           {b1.x + std::cos(bd) * 40, b1.y + std::sin(bd) * 40},
                                                           {m.x - nx * 6, m.y - ny * 6},
                                                           {j.handTipF.x - nx * 14, j.handTipF.y - ny * 14}}),
                                        kSteel(c), kSteelDark(c));
                                 p.Part(PartPainter::Taper(b0.x, b0.y, j.handTipF.x, j.handTipF.y, 14, 14),
                                        kGoldDark(c));
                                 // The guard runs 50 to each side of the hand tip and is painted
                                 // last, covering the seam between blade and grip.
                                 p.Part(PartPainter::Taper(j.handTipF.x + nx * 50, j.handTipF.y + ny * 50,
                                                           j.handTipF.x - nx * 50, j.handTipF.y - ny * 50, 12, 12),
                                        kGold(c));
                             }));
    parts.push_back(MakePart("handF", "handF", "handF", look,
                             [&](PartPainter& p, bool c)
                             {
                                 // The hand is centred 60 percent of the way from wrist to tip, so
                                 // it closes over the grip rather than the blade.
                                 p.Part(PartPainter::Ellipse(j.wristF.x + (j.handTipF.x - j.wristF.x) * 0.6,
                                                             j.wristF.y + (j.handTipF.y - j.wristF.y) * 0.6, 32, 36),
                                        kGold(c), kGoldDark(c));
                             }));
    // Runs from back to front. Both wings lie behind the body, and the blade comes just before
    // handF so that the fingers cover its grip. The names must match those of the mesh and the
    // parts.
    rig.drawOrder = {"wingLow", "wingUp", "armB1", "armB2", "handB", "legB1", "legB2", "footB", "torso",
                     "chest",   "legF1",  "legF2", "footF", "head",  "armF1", "armF2", "blade", "handF"};

    Style style;
    style.tempo = 1.1;
    style.stance = 28;
    style.bounce = 16;
    style.stride = 24;
    style.reach = 1.25;
    style.lunge = 140;
    style.weight = 0.85;

    // Adds the wings' share to a pose the shared moves have made for the body. wing2 inherits the
    // turn of wing1, so its real angle is the rest angle plus both values. Rest leaves the wings
    // as they were set up.
    const Decorate decorate = [](Pose& pose, Phase phase, int key)
    {
        double up = 0, tip = 0, low = 0;
        switch (phase)
        {
        case Phase::Breathe:
            up = -8, tip = -6, low = 6;
            break;
        case Phase::Step:
            // Alternate keys send the upper wing from 66 to 56 degrees, a small flutter in time
            // with the steps.
            up = key % 2 ? -6 : 4, tip = key % 2 ? -4 : 4, low = 4;
            break;
        case Phase::Dash:
            // Negative turns lay the wings back: wing1 goes from 62 to 32 degrees and wing2 to 12,
            // so they trail behind the dash.
            up = -30, tip = -20, low = -20;
            break;
        case Phase::Crouch:
            up = 10, tip = 10, low = 10;
            break;
        case Phase::Rise:
            up = 30, tip = 25, low = 20;
            break;
        case Phase::Tuck:
            up = -20, tip = -10, low = -10;
            break;
        case Phase::Drop:
            up = 35, tip = 20, low = 25;
            break;
        case Phase::Guard:
            // wing1 turns to 102 degrees and wing2 to 62 + 80 = 142, which brings the outer half
            // over towards the front.
            up = 40, tip = 40, low = 15;
            break; // folded round the body
        case Phase::Wind:
            up = -20, tip = -15, low = -10;
            break;
        case Phase::Strike:
            up = 25, tip = 15, low = 20;
            break;
        case Phase::Recover:
            up = 5, tip = 5, low = 5;
            break;
        case Phase::Hurt:
            up = -35, tip = -25, low = -25;
            break;
        case Phase::Daze:
            // The upper and lower wings turn opposite ways on each key, so the beat looks
            // uncontrolled.
            up = key % 2 ? -15 : 10, tip = -10, low = key % 2 ? 10 : -10;
            break;
        case Phase::Down:
            up = -40, tip = -20, low = -30;
            break;
        case Phase::Cheer:
            up = 28, tip = 30, low = 25;
            break;
        case Phase::Rest:
            break;
        }
        Moves::Add(pose, "wing1", up);
        Moves::Add(pose, "wing2", tip);
        Moves::Add(pose, "wingLow", low);
    };
    const Moves m(body, style, decorate);

    auto& a = rig.animations;
    a.push_back(m.Idle("Idle"));
    a.push_back(m.IdleBreak("Idle_break"));
    a.push_back(m.Walk("Move_F", true));
    a.push_back(m.Walk("Move_B", false));
    // Going by the calls, Block_2idle holds the start of the guard and Block_Idle the held pose.
    // The names differ from the other rig's, so they cannot be swapped by analogy.
    a.push_back(m.GuardStart("Block_2idle"));
    a.push_back(m.GuardHold("Block_Idle"));
    {
        // The quick attack is a kick. Only the strike pose is altered: the leg swings 15 degrees
        // further forward and the hips rise 60.
        Pose strike = m.KickStrike();
        Moves::Add(strike, "legF1", -15);
        Moves::Add(strike, "hip", 0, 0, 60);
        a.push_back(m.Attack("Atk_fast", 0.42, 0.1, 0.16, 0.26, m.KickWind(), strike, m.KickFollow()));
    }
    {
        // The long blade swept across at chest height, arm at full stretch.
        Pose wind = m.SweepWind();
        Moves::Add(wind, "handF", 40);
        Pose strike = m.SweepStrike();
        Moves::Add(strike, "armF2", -40);
        Moves::Add(strike, "handF", 60);
        // The same forward shift of 220 is added to the follow-through. Without it there, the body
        // would slide back while the blade is still moving.
        Moves::Add(strike, "hip", 0, -220, 0);
        Pose follow = m.SweepFollow();
        Moves::Add(follow, "handF", 30);
        Moves::Add(follow, "hip", 0, -220, 0);
        a.push_back(m.Attack("Atk_horizontal", 0.5, 0.12, 0.2, 0.3, wind, strike, follow));
    }
    {
        Pose strike = m.ChopStrike();
        Moves::Add(strike, "handF", 30);
        a.push_back(m.Attack("Atk_vertical", 0.6, 0.18, 0.26, 0.38, m.ChopWind(), strike, m.ChopFollow()));
    }
    {
        // Wings thrown wide and beaten forward: the shot leaves from the wings (no blow of its own).
        Pose open;
        // Leans back with both arms swung behind; beat then reverses the lean and throws the front
        // arm forward.
        Moves::Add(open, "torso", -12);
        Moves::Add(open, "armF1", 50);
        Moves::Add(open, "armB1", 40);
        Moves::Add(open, "head", -10);
        Pose beat;
        Moves::Add(beat, "torso", 18);
        Moves::Add(beat, "armF1", -60);
        Moves::Add(beat, "armF2", 40);
        Moves::Add(beat, "hip", 0, -40, 0);
        // Written key by key instead of through Attack. Each of the five keys has a phase, and the
        // four easings belong to the gaps between keys. beat appears twice so that the body holds
        // it from 0.32 to 0.55.
        RigAnimation s = m.Keys("Atk_special1", {{0, {}}, {0.22, open}, {0.32, beat}, {0.55, beat}, {0.85, {}}},
                                {Phase::Rest, Phase::Wind, Phase::Strike, Phase::Recover, Phase::Rest},
                                {Ease::In, Ease::Out, Ease::InOut, Ease::InOut});
        // Indexes 1 and 2 are the open and beat keys, so a key inserted before them would shift
        // these edits. They come on top of the phase's own turn: -20 from Wind and -40 here make
        // -60. Key 3 is left alone, so the wings settle while the body still holds the beat.
        s.keys[1].pose["wing1"].rot -= 40;
        s.keys[1].pose["wing2"].rot -= 30;
        s.keys[1].pose["wingLow"].rot -= 40;
        s.keys[2].pose["wing1"].rot += 60;
        s.keys[2].pose["wing2"].rot += 50;
        s.keys[2].pose["wingLow"].rot += 50;
        // Assignment replaces the whole event list. The throw at 0.3 falls just before the beat is
        // complete at 0.32, and the other times mark the open pose, the end of the hold and the
        // return to rest.
        s.events = {{0.22, "prep"}, {0.3, "throw"}, {0.55, "recovery"}, {0.78, "fin"}};
        a.push_back(s);
    }
    {
        // A spinning low slash: the blade carried round the body, hips dropped.
        Pose wind;
        // The front arm rests at -110, so 80 takes it to -30, behind the body. The slash at -40
        // brings it to -150, a swing of 120 degrees.
        Moves::Add(wind, "armF1", 80);
        Moves::Add(wind, "armF2", 20);
        Moves::Add(wind, "torso", -20);
        m.Crouch(wind, 80);
        Pose slash;
        Moves::Add(slash, "armF1", -40, 0, 0, 1.3, 1);
        Moves::Add(slash, "armF2", 70);
        Moves::Add(slash, "handF", 20);
        Moves::Add(slash, "torso", 30);
        Moves::Add(slash, "hip", 0, -90, 0);
        // Sinks almost twice as deep as the wind-up's 80, so the body drops during the cut itself.
        m.Crouch(slash, 150);
        // Copying the slash keeps the deep crouch and the step forward; only the arm carries on,
        // by 40 degrees more.
        Pose follow = slash;
        Moves::Add(follow, "armF1", -40);
        a.push_back(m.Attack("Atk_special2", 0.75, 0.2, 0.3, 0.48, wind, slash, follow));
    }
    a.push_back(m.Dash("Dash_F", true, 0.3));
    a.push_back(m.Dash("Dash_B", false, 0.3));
    a.push_back(m.JumpPrep("Jump_1prep"));
    a.push_back(m.JumpUp("Jump_2up"));
    a.push_back(m.JumpApex("Jump_3apex"));
    a.push_back(m.JumpDown("Jump_4down"));
    a.push_back(m.JumpLand("Jump_5recuperation"));
    a.push_back(m.HitLow("Hit_low"));
    a.push_back(m.HitHigh("Hit_high"));
    a.push_back(m.StunStart("Stun_1start"));
    a.push_back(m.StunLoop("Stun_2idle", 0.9));
    a.push_back(m.Fall("Fall"));
    a.push_back(m.StandUp("StandUp"));
    a.push_back(m.Win("Win"));
    // The painters refer to root, j and bd by reference, so they may run only before this return.
    return rig;
}

} // namespace KRO::DataGen
