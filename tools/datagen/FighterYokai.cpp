// The Yokai (Aira): tall and light, a crimson robe over bone-white tabi, a horned bone mask, paper charms on
// the sash, a floating skirt of cloth (a weighted mesh over two bones) and a spirit flame trailing behind its
// shoulder that bursts out in its specials. The corrupted skin cracks the mask, turns the flame acid green and
// inverts the colours in bands.
#include <cmath>

#include "FighterParts.h"
#include "Fighters.h"
#include "Palette.h"

namespace KRO::DataGen
{

namespace
{

// In each Tone the first colour is the normal skin's and the second the corrupted skin's; calling
// the tone with the painter's flag picks one. kFlame, for instance, goes from orange #ff6a3d to
// acid green #9dff3a, and kGold shares that green so the sleeve trim matches the flame.
const Tone kRobe = MakeTone("#c8283c", "#9a1f5a");
const Tone kRobeDark = MakeTone("#7a1426", "#4a0f3a");
const Tone kBone = MakeTone("#f1ead8", "#d8d2c0");
const Tone kBoneDark = MakeTone("#c9bfa6", "#a39c88");
// Both colours are the same on purpose of the lookup: the hair passes through the same call as
// everything else yet looks alike in both skins.
const Tone kHair = MakeTone("#1d1b2e", "#1d1b2e");
const Tone kFlame = MakeTone("#ff6a3d", "#9dff3a");
const Tone kFlameCore = MakeTone("#ffe08a", "#eaffb0");
const Tone kGold = MakeTone("#f0a060", "#9dff3a");
const Tone kSash = MakeTone("#1d1b2e", "#2b2d4a");

// Proportions and resting angles of the skeleton. Angles are in degrees with y pointing up, so -90
// hangs straight down.
Body YokaiBody()
{
    Body b;
    b.thigh = 230;
    b.shin = 220;
    b.foot = 110;
    b.ankle = 40;
    b.torso = 170;
    b.chest = 170;
    b.head = 190;
    b.upperArm = 170;
    b.forearm = 160;
    b.hand = 60;
    b.hipHalf = 35;
    b.lean = 4;
    // The legs stand 8 degrees either side of vertical, while the arms are uneven: 20 degrees off
    // for the front one and 15 for the back one.
    b.legF = -98;
    b.legB = -82;
    b.armF = -110;
    b.armB = -75;
    return b;
}

} // namespace

// Builds the skeleton first, then paints the parts around its joints, fixes the draw order and
// finally generates the animations. Shapes are placed relative to the joints, so changing a length
// in YokaiBody moves the artwork along with the bones; the sizes written into the shapes, such as
// the robe's half width of 105, do not scale and need adjusting by hand.
Rig YokaiRig()
{
    Rig rig;
    rig.fileStem = "yokai skeleton";
    rig.pageStem = "yokai_skeleton";
    const Body body = YokaiBody();
    const Joints j = AddHumanoid(rig, body);
    const Look look{Palette::Ink(), 4.0f, 0.3f, 0.22f};

    // The skirt hangs from the hips on two bones; the flame floats behind the back shoulder.
    rig.bones.push_back({"cloth1", "hip", j.hip.x, j.hip.y + 20, -90, 170});
    // Starts exactly where cloth1 ends: 20 above the hip minus its length of 170 gives 150 below.
    // Change one of these numbers and the other has to follow, or the skirt's two bones no longer
    // meet.
    rig.bones.push_back({"cloth2", "cloth1", j.hip.x, j.hip.y - 150, -90, 170});
    // The character faces left, so a positive x offset puts the flame behind its back.
    const Point flameAt{j.shoulderB.x + 190, j.shoulderB.y + 170};
    // The flame hangs from the root, not the body: it floats, and its moves are easiest read in world terms.
    rig.bones.push_back({"flame", "root", flameAt.x, flameAt.y, 90, 120});

    auto& parts = rig.parts;
    // The flame has its own look with all three numbers at zero; the other parts and the skirt
    // share the look declared above.
    parts.push_back(MakePart("flame", "flame", "flame", Look{Palette::Ink(), 0.0f, 0.0f, 0.0f},
                             [&](PartPainter& p, bool c)
                             {
                                 const double x = flameAt.x, y = flameAt.y;
                                 // Painted from the outside in: a halo at 35 % opacity, the solid
                                 // flame, then the bright core. Another order would bury the
                                 // smaller shapes under the larger ones.
                                 p.Detail(PartPainter::Ellipse(x, y + 20, 120, 150), kFlame(c).WithAlpha(0.35f));
                                 p.Detail(Blend(PartPainter::Circle(x, y - 20, 80),
                                                PartPainter::Taper(x, y - 20, x + 30, y + 170, 70, 5), 30),
                                          kFlame(c));
                                 p.Detail(Blend(PartPainter::Circle(x - 5, y - 30, 42),
                                                PartPainter::Taper(x - 5, y - 30, x + 10, y + 80, 38, 4), 20),
                                          kFlameCore(c));
                             }));
    parts.push_back(MakePart(
        "hair", "head", "hair", look,
        [&](PartPainter& p, bool c)
        {
            const double x = j.neck.x + 30, y = j.neck.y;
            // The hair is placed from the neck joint but belongs to the head bone, so the long
            // tail, which ends 260 below the neck, swings whenever the head tilts.
            p.Part(Blend(PartPainter::Ellipse(x + 20, y + 110, 120, 110),
                         PartPainter::Taper(x + 60, y + 60, x + 150, y - 260, 90, 40), 40),
                   kHair(c));
            p.Line(x + 90, y + 40, x + 150, y - 200, 8, MakeTone("#45466e", "#45466e")(c));
        },
        false));
    // The back limbs pass a dark tone twice, whereas the front ones pair a light tone with its
    // dark partner. That keeps the far side of the body visually behind the near side. The sleeve
    // widens towards the elbow, from 52 to 62, so the thin forearm seems to come out of it.
    parts.push_back(Limb("armB1", "armB1", look, j.shoulderB, j.elbowB, 52, 62, kRobeDark, kRobeDark));
    parts.push_back(Limb("armB2", "armB2", look, j.elbowB, j.wristB, 28, 24, kBoneDark, kBoneDark));
    parts.push_back(MakePart("handB", "handB", "handB", look,
                             [&](PartPainter& p, bool c)
                             { p.Part(PartPainter::Ellipse(j.handTipB.x, j.handTipB.y + 20, 36, 42), kBoneDark(c)); }));
    parts.push_back(Limb("legB1", "legB1", look, j.legRootB, j.kneeB, 50, 40, kRobeDark, kRobeDark));
    parts.push_back(Limb("legB2", "legB2", look, j.kneeB, j.ankleB, 34, 28, kBoneDark, kBoneDark));
    // The ellipse is centred 40 ahead of the ankle with a half width of 72, so the toes reach 112
    // forward, close to the foot length of 110 in YokaiBody.
    parts.push_back(MakePart("footB", "footB", "footB", look,
                             [&](PartPainter& p, bool c)
                             { p.Part(PartPainter::Ellipse(j.ankleB.x - 40, j.ankleB.y - 8, 72, 30), kBoneDark(c)); }));
    parts.push_back(MakePart("torso", "torso", "torso", look,
                             [&](PartPainter& p, bool c)
                             {
                                 const Point m = Mid(j.hip, j.chest, 0.5);
                                 // The box is 190 tall around the middle of a 170 long torso, so
                                 // it overshoots the joints by about 10 at either end. The chest
                                 // does the same, and this overlap keeps a gap from opening when
                                 // the two bend against each other.
                                 p.Part(PartPainter::Box(m.x - 105, m.y + 95, m.x + 105, m.y - 95, 40), kRobe(c),
                                        kRobeDark(c));
                                 p.Detail(PartPainter::Box(m.x - 108, m.y - 20, m.x + 108, m.y - 75, 8), kSash(c));
                                 // Paper charms on the sash.
                                 for (int i = 0; i < 3; ++i)
                                 {
                                     // The charms sit at -70, -15 and 40 from the middle. Each
                                     // spans m.y - 65 to m.y - 175: the top covers the lower 10
                                     // units of the sash, and the bottom hangs 80 below the robe
                                     // box, over the skirt, because the torso is drawn after the
                                     // cloth.
                                     const double cx = m.x - 70 + i * 55, cy = m.y - 120;
                                     p.Part(PartPainter::Box(cx - 18, cy + 55, cx + 18, cy - 55, 3), kBone(c));
                                     p.Line(cx, cy + 35, cx, cy - 35, 6, kRobe(c));
                                 }
                                 // The inversion comes last so that its bands cut across the robe,
                                 // sash and charms together; anything painted after it would keep
                                 // its plain colours.
                                 if (c)
                                     p.InvertBands(31);
                             }));
    parts.push_back(MakePart(
        "chest", "chest", "chest", look,
        [&](PartPainter& p, bool c)
        {
            const Point m = Mid(j.chest, j.neck, 0.5);
            p.Part(PartPainter::Poly(
                       {{m.x - 115, m.y - 95}, {m.x + 115, m.y - 95}, {m.x + 135, m.y + 95}, {m.x - 125, m.y + 95}}),
                   kRobe(c), kRobeDark(c));
            // Crossed collar.
            p.Detail(PartPainter::Poly(
                         {{m.x - 70, m.y + 95}, {m.x - 20, m.y + 95}, {m.x + 40, m.y - 90}, {m.x - 5, m.y - 90}}),
                     kBone(c));
            if (c)
                p.InvertBands(32, 0.4f);
        }));
    parts.push_back(Limb("legF1", "legF1", look, j.legRootF, j.kneeF, 52, 42, kRobe, kRobeDark));
    parts.push_back(Limb("legF2", "legF2", look, j.kneeF, j.ankleF, 34, 28, kBone, kBoneDark));
    parts.push_back(
        MakePart("footF", "footF", "footF", look,
                 [&](PartPainter& p, bool c)
                 {
                     p.Part(PartPainter::Ellipse(j.ankleF.x - 40, j.ankleF.y - 8, 75, 30), kBone(c), kBoneDark(c));
                     p.Line(j.ankleF.x - 100, j.ankleF.y - 20, j.ankleF.x + 20, j.ankleF.y - 20, 8, kRobeDark(c));
                 }));
    // The skirt is a mesh weighted to both cloth bones rather than a rigid part, so it bends where
    // they meet. Its outline runs from 40 above the hip to 340 below, while the bones cover 20
    // above to 320 below, leaving 20 units of cloth past each end.
    rig.meshes.push_back(MakeMesh("cloth", {"cloth1", "cloth2"}, "cloth", false, 6, look,
                                  [&](PartPainter& p, bool c)
                                  {
                                      const double x = j.hip.x, top = j.hip.y + 40, bottom = j.hip.y - 330;
                                      p.Part(PartPainter::Poly({{x - 110, top},
                                                                {x + 110, top},
                                                                {x + 170, bottom},
                                                                {x + 60, bottom + 30},
                                                                {x - 20, bottom - 10},
                                                                {x - 110, bottom + 25},
                                                                {x - 160, bottom}}),
                                             kRobe(c), kRobeDark(c));
                                      // The folds are 55 apart at the waist and 85 at the hem,
                                      // fanning out with the cloth. They stop at bottom + 40, just
                                      // above the highest notch of the ragged hem at bottom + 30.
                                      for (int i = -1; i <= 1; ++i)
                                          p.Line(x + i * 55, top - 40, x + i * 85, bottom + 40, 7, kRobeDark(c));
                                      if (c)
                                          p.InvertBands(33, 0.35f);
                                  }));
    parts.push_back(MakePart(
        "head", "head", "head", look,
        [&](PartPainter& p, bool c)
        {
            const double x = j.neck.x - 10, y = j.neck.y + 105;
            // Horns, then the mask over their roots.
            for (double side : {-1.0, 1.0})
            {
                // The extra 10 is not multiplied by side, so both horns sweep backwards a little:
                // the tips land at -85 and +105 from the centre instead of mirroring each other.
                const double hx = x + side * 55;
                p.Part(PartPainter::Taper(hx, y + 70, hx + side * 40 + 10, y + 210, 30, 6), kRobe(c), kRobeDark(c));
            }
            p.Part(PartPainter::Ellipse(x, y, 100, 115), kBone(c), kBoneDark(c));
            // Brow markings, eye holes (the face looks left) and a fanged mouth.
            p.Line(x - 85, y + 60, x - 20, y + 45, 14, kRobe(c));
            // The inner ends of both brows lie at y + 45 and the outer ones at about y + 60, which
            // gives the mask its scowl.
            p.Line(x + 5, y + 45, x + 60, y + 62, 14, kRobe(c));
            // The eyes are centred on -25 rather than 0, which turns the face to the left. The
            // pupils are shifted a further 4 the same way.
            for (double ex : {-60.0, 10.0})
            {
                p.Detail(PartPainter::Ellipse(x + ex, y + 15, 24, 16), Palette::Ink());
                p.Detail(PartPainter::Circle(x + ex - 4, y + 15, 7), kFlame(c));
            }
            p.Detail(PartPainter::Poly({{x - 80, y - 45}, {x + 20, y - 50}, {x - 20, y - 85}}), Palette::Ink());
            // The fangs go on after the mouth, since they are bone-coloured shapes laid over its
            // dark fill.
            p.Detail(PartPainter::Poly({{x - 62, y - 48}, {x - 50, y - 48}, {x - 56, y - 66}}), kBone(c));
            p.Detail(PartPainter::Poly({{x - 12, y - 50}, {x, y - 50}, {x - 6, y - 68}}), kBone(c));
            if (c)
            {
                // The crack across the mask.
                p.Line(x + 30, y + 110, x - 5, y + 40, 7, Palette::Ink());
                // Each segment of the crack begins where the last one ended, and the width drops
                // from 7 to 6 to 5 so that it thins out towards the chin.
                p.Line(x - 5, y + 40, x + 20, y - 10, 6, Palette::Ink());
                p.Line(x + 20, y - 10, x - 30, y - 100, 5, Palette::Ink());
                p.InvertBands(34, 0.25f);
            }
        }));
    parts.push_back(
        MakePart("armF1", "armF1", "armF1", look,
                 [&](PartPainter& p, bool c)
                 {
                     // A wide sleeve hanging below the arm.
                     // Kept narrow: a raised arm must not hide the mask.
                     p.Part(Blend(PartPainter::Taper(j.shoulderF.x, j.shoulderF.y, j.elbowF.x, j.elbowF.y, 42, 52),
                                  PartPainter::Poly({{j.elbowF.x - 50, j.elbowF.y + 15},
                                                     {j.elbowF.x + 45, j.elbowF.y + 20},
                                                     {j.elbowF.x + 30, j.elbowF.y - 70},
                                                     {j.elbowF.x - 30, j.elbowF.y - 60}}),
                                  15),
                            kRobe(c), kRobeDark(c));
                     // The trim uses kGold, so it turns green with the flame in the corrupted
                     // skin.
                     p.Line(j.elbowF.x - 38, j.elbowF.y - 45, j.elbowF.x + 30, j.elbowF.y - 52, 10, kGold(c));
                 }));
    parts.push_back(Limb("armF2", "armF2", look, j.elbowF, j.wristF, 28, 24, kBone, kBoneDark));
    parts.push_back(MakePart(
        "handF", "handF", "handF", look,
        [&](PartPainter& p, bool c)
        {
            // Hand and charm are one part, so the charm follows every turn of the hand without a
            // bone of its own.
            p.Part(PartPainter::Ellipse(j.handTipF.x, j.handTipF.y + 18, 36, 42), kBone(c), kBoneDark(c));
            // A paper charm held between the fingers.
            p.Part(PartPainter::Box(j.handTipF.x - 60, j.handTipF.y + 40, j.handTipF.x - 20, j.handTipF.y - 60, 3),
                   kBone(c));
            p.Line(j.handTipF.x - 40, j.handTipF.y + 25, j.handTipF.x - 40, j.handTipF.y - 45, 6, kRobe(c));
        }));
    // Listed from back to front by part name, independent of the order in which the parts were
    // added: the torso is added before the front leg but drawn after it. The skirt comes after
    // both legs to cover the thighs and before the torso so that the robe hides its waistline. A
    // new part or mesh needs an entry here, and renaming one means changing it here too.
    rig.drawOrder = {"flame", "hair",  "armB1", "armB2", "handB", "legB1", "legB2", "footB", "legF1",
                     "legF2", "footF", "cloth", "torso", "chest", "head",  "armF1", "armF2", "handF"};

    // These values go to Moves together with the body and tune the stock moves. The fixed offsets
    // added to poses further down do not read them.
    Style style;
    style.tempo = 1.0;
    style.stance = 25;
    style.bounce = 12;
    style.stride = 26;
    style.reach = 1.3;
    style.lunge = 130;
    style.weight = 0.8;

    // Adds the secondary motion of skirt and flame to a pose according to its phase, so the body
    // poses need not mention them. A case sets only what differs from the neutral values; Guard,
    // for example, leaves trail and lean at 0. A phase without a case would leave skirt and flame
    // unmoved.
    const Decorate decorate = [](Pose& pose, Phase phase, int key)
    {
        // The skirt trails behind motion; the flame flickers and leans away from it.
        double sway = 0, trail = 0, flame = 1.0, lean = 0;
        switch (phase)
        {
        case Phase::Breathe:
            sway = 4, trail = 4, flame = 1.12, lean = -6;
            break;
        case Phase::Step:
            // The conditional binds tighter than the comma, so only sway depends on the key: 8 on
            // odd keys and -4 on even ones, which swings the skirt from step to step.
            sway = key % 2 ? 8 : -4, trail = 6, flame = 1.05, lean = -12;
            break;
        case Phase::Dash:
            sway = 22, trail = 18, flame = 0.9, lean = -40;
            break;
        case Phase::Crouch:
            sway = 6, trail = -10, flame = 0.95;
            break;
        case Phase::Rise:
            sway = -8, trail = -6, flame = 1.1, lean = 20;
            break;
        case Phase::Tuck:
            sway = 20, trail = 20, flame = 1.0;
            break;
        case Phase::Drop:
            // The signs are the reverse of Tuck's, so the skirt flips over from one side to the
            // other between the top of the jump and the fall.
            sway = -20, trail = -25, flame = 1.2, lean = 25;
            break;
        case Phase::Guard:
            sway = 2, flame = 0.8;
            break;
        case Phase::Wind:
            sway = -8, trail = -6, flame = 1.25, lean = 10;
            break;
        case Phase::Strike:
            sway = 18, trail = 14, flame = 0.9, lean = -30;
            break;
        case Phase::Recover:
            sway = 8, trail = 6, flame = 1.0;
            break;
        case Phase::Hurt:
            sway = -14, trail = -18, flame = 0.7, lean = 20;
            break;
        case Phase::Daze:
            // Odd and even keys mirror each other here, so skirt and flame rock equally far to
            // both sides.
            sway = key % 2 ? 12 : -12, trail = 10, flame = 0.6, lean = key % 2 ? 20 : -20;
            break;
        case Phase::Down:
            sway = 10, trail = 5, flame = 0.5;
            break;
        case Phase::Cheer:
            sway = -6, trail = -8, flame = 1.4, lean = -10;
            break;
        case Phase::Rest:
            // Rest keeps the neutral values. Both specials use it for their first and last keys,
            // so skirt and flame start and end in their resting places.
            break;
        }
        Moves::Add(pose, "cloth1", sway);
        // cloth2 is a child of cloth1, so its angle comes on top of sway: in a dash the upper
        // skirt turns by 22 and the lower by 22 + 18 = 40. Large values in both add up quickly.
        Moves::Add(pose, "cloth2", trail);
        // The arguments after the bone name are angle, x, y and the two scales; 1 is the neutral
        // scale, not 0.
        Moves::Add(pose, "flame", lean, 0, 0, flame, flame);
    };
    // Takes the same body that built the skeleton, so the moves work with the proportions the
    // bones really have.
    const Moves m(body, style, decorate);

    auto& a = rig.animations;
    a.push_back(m.Idle("Idle"));
    a.push_back(m.IdleBreak("Idle_Break"));
    a.push_back(m.Walk("Move_F", true));
    a.push_back(m.Walk("Move_B", false));
    // One guard animation: raised by 0.34 s, held until 0.8 s (the state loops that stretch), lowered after.
    a.push_back(m.GuardWhole("Block", 1.0, 0.34, 0.8));
    // The three normal attacks get slower as they get heavier: 0.4 for the kick, 0.5 for the sweep
    // and 0.6 for the chop.
    a.push_back(m.Attack("Atk_fast", 0.4, 0.1, 0.15, 0.24, m.KickWind(), m.KickStrike(), m.KickFollow()));
    {
        // A high back-hand sweep with the charm, at head height.
        Pose wind = m.SweepWind();
        Moves::Add(wind, "armF1", -40);
        Pose strike = m.SweepStrike();
        Moves::Add(strike, "armF1", -12);
        Moves::Add(strike, "armF2", -45);
        Moves::Add(strike, "chest", -10);
        // Shifts the hips 120 forward, to the left. The follow-through repeats the same offset;
        // without it the body would slide back as soon as the strike had landed.
        Moves::Add(strike, "hip", 0, -120, 0);
        Pose follow = m.SweepFollow();
        Moves::Add(follow, "armF1", -12);
        Moves::Add(follow, "hip", 0, -120, 0);
        a.push_back(m.Attack("Atk_horizontal", 0.5, 0.12, 0.2, 0.3, wind, strike, follow));
    }
    a.push_back(m.Attack("Atk_vertical", 0.6, 0.18, 0.26, 0.38, m.ChopWind(), m.ChopStrike(), m.ChopFollow()));
    {
        // The flame bursts out all round: arms flung wide, the flame swelling to fill the space.
        Pose gather;
        Moves::Add(gather, "armF1", 40);
        Moves::Add(gather, "armF2", -80);
        Moves::Add(gather, "armB1", 30);
        Moves::Add(gather, "armB2", -80);
        Moves::Add(gather, "torso", 16);
        Moves::Add(gather, "head", 14);
        // The crouch gives the burst something to rise from: the next pose reverses the arms,
        // torso and head and lifts the hips by 60. The front upper arm alone swings from 40 to
        // -120.
        m.Crouch(gather, 80);
        Pose burst;
        Moves::Add(burst, "armF1", -120);
        Moves::Add(burst, "armF2", 30);
        Moves::Add(burst, "armB1", -100);
        Moves::Add(burst, "armB2", 30);
        Moves::Add(burst, "torso", -14);
        Moves::Add(burst, "head", -18);
        Moves::Add(burst, "hip", 0, 0, 60);
        // One phase per key and one easing per gap between keys, hence five and four. The burst
        // pose is used twice, at 0.38 and 0.65, so the body holds still for 0.27 s while only the
        // flame, skirt and other secondary motion go on.
        RigAnimation s = m.Keys("Atk_special", {{0, {}}, {0.25, gather}, {0.38, burst}, {0.65, burst}, {0.95, {}}},
                                {Phase::Rest, Phase::Wind, Phase::Strike, Phase::Recover, Phase::Rest},
                                {Ease::In, Ease::Out, Ease::InOut, Ease::InOut});
        // The flame itself: pulled in, then blown up round the body.
        s.keys[1].pose["flame"] = {30, -40, -80, 0.7, 0.7};
        // Assigning replaces the flame's whole entry for that key, including anything put there
        // earlier, so all five values must be given. This has to follow Keys, which creates the
        // keys being indexed. The flame hangs from the root, so the offsets bring it to the body
        // from its resting place and ignore the hips' lift.
        s.keys[2].pose["flame"] = {0, -120, -420, 6.0, 5.0};
        s.keys[3].pose["flame"] = {-10, -120, -420, 6.5, 5.5};
        // The first three events repeat the key times by hand; if a key moves, its event must move
        // too, or the hit no longer coincides with the burst. The last one comes 0.08 s before the
        // animation ends.
        s.events = {{0.25, "prep"}, {0.38, "hit"}, {0.65, "recovery"}, {0.87, "fin"}};
        a.push_back(s);
    }
    {
        // A low spirit wave: the Yokai drops and sends the flame skimming along the floor in front.
        Pose wind;
        Moves::Add(wind, "armF1", 60);
        Moves::Add(wind, "torso", -10);
        m.Crouch(wind, 60);
        Pose sweep;
        // Besides turning, the upper arm is stretched to 1.3 along one axis for a longer reach;
        // the final 1 leaves the other axis alone.
        Moves::Add(sweep, "armF1", -70, 0, 0, 1.3, 1);
        Moves::Add(sweep, "armF2", 40);
        Moves::Add(sweep, "armB1", 60);
        Moves::Add(sweep, "torso", 40);
        Moves::Add(sweep, "hip", 0, -100, 0);
        m.Crouch(sweep, 160);
        // Starting from the sweep keeps its lunge, crouch and arm positions, so only the torso
        // eases back, from 40 to 34.
        Pose follow = sweep;
        Moves::Add(follow, "torso", -6);
        RigAnimation s = m.Keys("Atk_special 2", {{0, {}}, {0.2, wind}, {0.32, sweep}, {0.6, follow}, {0.9, {}}},
                                {Phase::Rest, Phase::Wind, Phase::Strike, Phase::Recover, Phase::Rest},
                                {Ease::In, Ease::Out, Ease::InOut, Ease::InOut});
        // The flame is turned by 90 and dropped 800 from its place above the shoulder. From hit to
        // recovery it moves on from -550 to -650 while one scale grows from 6.5 to 7.0 and the
        // other shrinks from 2.2 to 1.8, so the wave travels forward as it stretches and flattens.
        // The wind-up key keeps whatever flame values Keys gave it.
        s.keys[2].pose["flame"] = {90, -550, -800, 6.5, 2.2};
        s.keys[3].pose["flame"] = {90, -650, -800, 7.0, 1.8};
        s.events = {{0.2, "prep"}, {0.32, "hit"}, {0.6, "recovery"}, {0.82, "fin"}};
        a.push_back(s);
    }
    a.push_back(m.Dash("dash forward", true, 0.2));
    a.push_back(m.Dash("dash backward", false, 0.2));
    // The jump is split into five separate clips, numbered in the order they are played.
    a.push_back(m.JumpPrep("Jump_1prep"));
    a.push_back(m.JumpUp("Jump_2up"));
    a.push_back(m.JumpApex("Jump_3apex"));
    a.push_back(m.JumpDown("Jump_4down"));
    a.push_back(m.JumpLand("Jump_5recuperation"));
    a.push_back(m.HitLow("Hit_low"));
    a.push_back(m.HitHigh("Hit_high"));
    a.push_back(m.StunLoop("Stun", 0.9));
    a.push_back(m.Fall("Fall"));
    a.push_back(m.StandUp("StandUp"));
    {
        // The Yokai's flourish: the charm pointed at the beaten opponent, the flame blazing up behind.
        Pose point;
        Moves::Add(point, "armF1", 75);
        Moves::Add(point, "armF2", 55);
        // Here the flame is part of the pose handed to Win, raised by 60 and enlarged by half,
        // instead of being written over finished keys as in the specials.
        Moves::Add(point, "flame", 0, 0, 60, 1.5, 1.5);
        a.push_back(m.Win("Win", point));
    }
    return rig;
}

} // namespace KRO::DataGen
