// The Cat (Kai): small, round and low, warm orange fur and a teal keeper's vest, a striped tail (a weighted
// mesh over three bones) and a ball of yarn in the back paw that it throws and swings in its specials.
// The corrupted skin turns the teal red and breaks the stripes into scan lines.
#include <cmath>

#include "FighterParts.h"
#include "Fighters.h"
#include "Palette.h"

namespace KRO::DataGen
{

namespace
{

// Each tone holds two colours and is called with the skin flag: the first is the normal fur, the
// second the corrupted one. Painters must pick colours through that call, or a part looks the same
// in both skins.
const Tone kFur = MakeTone("#f4a460", "#d98c5f");
const Tone kFurDark = MakeTone("#d9793a", "#a8532f");
const Tone kStripe = MakeTone("#b3541f", "#ff3a5c");
const Tone kCream = MakeTone("#f5e9c8", "#e8d6c0");
const Tone kTeal = MakeTone("#2fa6a0", "#d0343f");
const Tone kTealDark = MakeTone("#1f6f74", "#7d1c2a");
const Tone kLeather = MakeTone("#8a5a3b", "#5a3a3a");
const Tone kYarn = MakeTone("#6ab8e6", "#e0405a");
const Tone kYarnDark = MakeTone("#3a78b0", "#8a1838");
const Tone kEye = MakeTone("#1d1b2e", "#ff2d4a");
// Both colours are equal because this tone is used only where the corrupted flag is already set.
const Tone kGlitch = MakeTone("#ff3a5c", "#ff3a5c");

// The measurements that shape the skeleton and are later handed to the moves as well, so both work
// from the same proportions. The two leg angles lie ten degrees either side of -90, which keeps
// the feet apart at rest.
Body CatBody()
{
    Body b;
    b.thigh = 165;
    b.shin = 155;
    b.foot = 105;
    b.ankle = 50;
    b.torso = 150;
    b.chest = 150;
    b.head = 250;
    b.upperArm = 140;
    b.forearm = 130;
    b.hand = 70;
    b.hipHalf = 45;
    b.lean = 6;
    b.legF = -100;
    b.legB = -80;
    b.armF = -112;
    b.armB = -72;
    return b;
}

// Appends the pictures for the limbs, body and head, placed from the joints so that they follow a
// change of proportions. The order of the appends is not what decides overlap; the draw order set
// in CatRig does. Each painter takes the skin flag, so one function draws both the normal and the
// corrupted version.
void PaintParts(Rig& rig, const Joints& j, const Look& look)
{
    // The same look with a lighter line, 3.2 instead of 4.0, for the front paw and its small pads.
    const Look thin{look.ink, look.outline * 0.8f, look.light, look.shade};
    // Back limbs sit in shadow: darker fur.
    rig.parts.push_back(Limb("armB1", "armB1", look, j.shoulderB, j.elbowB, 40, 34, kFurDark, kFurDark));
    // Starts with the 34 that the upper arm ends with, so the two pieces meet at the elbow without
    // a step. The other limbs pair their widths the same way: 46 at the back knee, 48 at the front
    // knee, 36 at the front elbow.
    rig.parts.push_back(Limb("armB2", "armB2", look, j.elbowB, j.wristB, 34, 30, kFurDark, kFurDark));
    rig.parts.push_back(MakePart("handB", "handB", "handB", look,
                                 [&](PartPainter& p, bool c) {
                                     p.Part(PartPainter::Circle(j.handTipB.x + 10, j.handTipB.y + 25, 45), kFurDark(c));
                                 }));
    // The yarn has a slot of its own so that it can grow, spin and vanish without the paw. It is
    // bound to the paw here, and CatRig moves it to another bone afterwards.
    rig.parts.push_back(MakePart("yarn", "handB", "yarn", look,
                                 [&](PartPainter& p, bool c)
                                 {
                                     // This centre must stay equal to the position of the
                                     // "yarnSpin" bone in CatRig; if they differ, the ball wobbles
                                     // around the bone instead of spinning in place.
                                     const double x = j.handTipB.x - 15, y = j.handTipB.y + 5, r = 75;
                                     p.Part(PartPainter::Circle(x, y, r), kYarn(c), kYarnDark(c));
                                     for (int i = 0; i < 4; ++i)
                                     {
                                         // Four strands cross the ball at 0.5, 1.2, 1.9 and 2.6
                                         // radians. Their ends lie at 0.8 of the radius, 60 out of
                                         // 75, so they stay inside the outline.
                                         const double a = 0.5 + i * 0.7;
                                         p.Line(x - r * 0.8 * std::cos(a), y + r * 0.8 * std::sin(a),
                                                x + r * 0.8 * std::cos(a + 0.5), y - r * 0.8 * std::sin(a + 0.5), 7,
                                                kYarnDark(c));
                                     }
                                     // The loose end starts inside the ball and leaves it down and
                                     // to the right, ending 97.5 across and 82.5 below the centre.
                                     p.Line(x + r * 0.7, y - r * 0.5, x + r * 1.3, y - r * 1.1, 6, kYarnDark(c));
                                 }));
    rig.parts.push_back(Limb("legB1", "legB1", look, j.legRootB, j.kneeB, 60, 46, kFurDark, kFurDark));
    rig.parts.push_back(Limb("legB2", "legB2", look, j.kneeB, j.ankleB, 46, 36, kFurDark, kFurDark));
    // The ellipse is centred 45 left of the ankle, so the toes point the way the face looks.
    rig.parts.push_back(MakePart("footB", "footB", "footB", look,
                                 [&](PartPainter& p, bool c) {
                                     p.Part(PartPainter::Ellipse(j.ankleB.x - 45, j.ankleB.y - 5, 80, 42), kFurDark(c));
                                 }));
    // The body: a round belly under the vest.
    rig.parts.push_back(MakePart("torso", "torso", "torso", look,
                                 [&](PartPainter& p, bool c)
                                 {
                                     const Point m = Mid(j.hip, j.chest, 0.55);
                                     p.Part(PartPainter::Ellipse(m.x, m.y, 165, 170), kFur(c), kFurDark(c));
                                     // Shifted left of the belly's centre, towards the facing
                                     // side; the stripes below go on the opposite side, along the
                                     // back.
                                     p.Detail(PartPainter::Ellipse(m.x - 55, m.y - 10, 85, 120), kCream(c), 0.95f);
                                     for (int i = 0; i < 3; ++i)
                                         p.Line(m.x + 70 + i * 25, m.y + 100 - i * 30, m.x + 130 + i * 10,
                                                m.y + 70 - i * 35, 18, kStripe(c));
                                     if (c)
                                         p.Glitch(kGlitch(c), 11);
                                 }));
    // Bound to the torso and not the chest, so the bag stays with the belly when the upper body
    // twists on its own.
    rig.parts.push_back(MakePart(
        "satchel", "torso", "satchel", look,
        [&](PartPainter& p, bool c)
        {
            const Point m = Mid(j.hip, j.chest, 0.3);
            p.Part(PartPainter::Box(m.x + 60, m.y + 60, m.x + 200, m.y - 80, 22), kLeather(c),
                   kLeather(c).Mix(Palette::Ink(), 0.3f));
            // The flap reuses the bag's left, right and top edges and covers the upper 50 of its
            // 140 height; the clasp is centred on the flap's lower edge.
            p.Detail(PartPainter::Box(m.x + 60, m.y + 60, m.x + 200, m.y + 10, 18),
                     kLeather(c).Mix(Palette::Ink(), 0.25f));
            p.Detail(PartPainter::Circle(m.x + 130, m.y + 10, 12), Palette::Sand());
        },
        false));
    rig.parts.push_back(MakePart(
        "chest", "chest", "chest", look,
        [&](PartPainter& p, bool c)
        {
            const Point m = Mid(j.chest, j.neck, 0.45);
            // The box and the wide ellipse at its hem are blended into one shape first, so a
            // single outline runs around the vest with no line between them.
            p.Part(Blend(PartPainter::Box(m.x - 125, m.y + 95, m.x + 125, m.y - 110, 60),
                         PartPainter::Ellipse(m.x, m.y - 90, 140, 55), 20),
                   kTeal(c), kTealDark(c));
            // Vest opening, badge and the satchel strap.
            p.Detail(PartPainter::Poly({{m.x - 60, m.y + 95}, {m.x - 10, m.y + 95}, {m.x - 35, m.y - 40}}), kCream(c));
            p.Line(m.x + 110, m.y + 80, m.x - 80, m.y - 120, 22, kLeather(c));
            p.Detail(PartPainter::Circle(m.x - 80, m.y + 20, 20), Palette::Sand());
            if (c)
                p.Glitch(kGlitch(c), 12, 0.5f);
        }));
    rig.parts.push_back(Limb("legF1", "legF1", look, j.legRootF, j.kneeF, 62, 48, kFur, kFurDark));
    rig.parts.push_back(Limb("legF2", "legF2", look, j.kneeF, j.ankleF, 48, 38, kFur, kFurDark));
    rig.parts.push_back(
        MakePart("footF", "footF", "footF", look,
                 [&](PartPainter& p, bool c)
                 {
                     p.Part(PartPainter::Ellipse(j.ankleF.x - 45, j.ankleF.y - 5, 85, 44), kFur(c), kFurDark(c));
                     p.Detail(PartPainter::Ellipse(j.ankleF.x - 80, j.ankleF.y - 12, 35, 22), kCream(c));
                 }));
    // Everything on the face is measured from x and y, the centre of the skull, so moving those
    // two moves the whole head picture. The order matters: ears, skull, markings, features, then
    // corruption on top.
    rig.parts.push_back(MakePart(
        "head", "head", "head", look,
        [&](PartPainter& p, bool c)
        {
            const double x = j.neck.x - 15, y = j.neck.y + 125;
            // Ears first so the head's outline covers their roots.
            for (double side : {-1.0, 1.0})
            {
                // Puts the ears at -95 and 75 from the centre, a little to the left overall to
                // match the turned head.
                const double ex = x + side * 85 - 10;
                // The base corners sit 80 and 70 above the centre, inside the skull's half height
                // of 130, so the skull painted afterwards hides them.
                p.Part(PartPainter::Poly({{ex - 60, y + 80}, {ex + 10, y + 245}, {ex + 65, y + 70}}), kFur(c),
                       kFurDark(c));
                p.Detail(PartPainter::Poly({{ex - 30, y + 95}, {ex + 8, y + 195}, {ex + 35, y + 90}}),
                         MakeTone("#f2b8a8", "#ff6a80")(c));
            }
            p.Part(PartPainter::Ellipse(x, y, 160, 130), kFur(c), kFurDark(c));
            // Forehead stripes.
            for (int i = -1; i <= 1; ++i)
                p.Line(x + i * 30 + 10, y + 125, x + i * 22 + 10, y + 75, 14, kStripe(c));
            // Muzzle, nose, eyes and whiskers: the face looks left.
            p.Detail(PartPainter::Ellipse(x - 80, y - 45, 70, 50), kCream(c));
            p.Detail(PartPainter::Poly({{x - 115, y - 15}, {x - 85, y - 15}, {x - 100, y - 35}}),
                     MakeTone("#d9596b", "#ff2d4a")(c));
            // Both eyes lie left of the centre, at -100 and -25, which is what turns the face. The
            // highlight takes a fixed cream, so it stays the same in either skin.
            for (double ex : {-100.0, -25.0})
            {
                p.Detail(PartPainter::Ellipse(x + ex, y + 25, 20, 28), kEye(c));
                p.Detail(PartPainter::Circle(x + ex - 6, y + 35, 7), Palette::Cream());
            }
            // The whiskers fan out: the first rises by 10 over its length, the last drops by 10.
            for (int i = 0; i < 3; ++i)
                p.Line(x - 120, y - 40 - i * 14, x - 200, y - 30 - i * 24, 4, Palette::Ink());
            if (c)
            {
                p.Glitch(kGlitch(c), 13, 0.45f);
                // A thin bar across the upper part of the eyes, painted last so that it lies over
                // the finished face.
                p.Detail(PartPainter::Box(x - 150, y + 45, x + 40, y + 30, 0), MakeTone("#37f0ff", "#37f0ff")(c), 0.6f);
            }
        }));
    // The upper arm takes the vest's teal as a sleeve while the forearm below it shows fur.
    rig.parts.push_back(Limb("armF1", "armF1", look, j.shoulderF, j.elbowF, 44, 36, kTeal, kTealDark));
    rig.parts.push_back(Limb("armF2", "armF2", look, j.elbowF, j.wristF, 36, 32, kFur, kFurDark));
    rig.parts.push_back(MakePart("handF", "handF", "handF", thin,
                                 [&](PartPainter& p, bool c)
                                 {
                                     const double x = j.handTipF.x + 5, y = j.handTipF.y + 20;
                                     p.Part(PartPainter::Circle(x, y, 50), kFur(c), kFurDark(c));
                                     for (int i = -1; i <= 1; ++i)
                                         p.Detail(PartPainter::Circle(x - 30, y + i * 20, 10), kCream(c));
                                 }));
}

} // namespace

// Builds the fighter in a fixed order: skeleton, extra bones, pictures, draw order, animations.
// The joints from AddHumanoid place what follows, and the moves refer to bones by name, so
// renaming a bone here means changing the poses and the tail code too.
Rig CatRig()
{
    Rig rig;
    rig.fileStem = "cat skeleton";
    rig.pageStem = "cat_skeleton";
    const Body body = CatBody();
    const Joints j = AddHumanoid(rig, body);
    const Look look{Palette::Ink(), 4.0f, 0.32f, 0.22f};

    // The tail: three bones straight out behind the hips in the setup pose; the moves curl it.
    const double tx = j.hip.x + 80, ty = j.hip.y - 30;
    // Positions are given in the setup pose's own space, not relative to the parent, so each start
    // is the previous start plus its length: 0, 130 and 260 from the tail's root. The chain ends
    // at 380, close to the painted tip at 390.
    rig.bones.push_back({"tail1", "hip", tx, ty, 0, 130});
    rig.bones.push_back({"tail2", "tail1", tx + 130, ty, 0, 130});
    rig.bones.push_back({"tail3", "tail2", tx + 260, ty, 0, 120});
    // A separate bone at the ball's centre, below the paw: it follows the hand, yet its turn and
    // scale affect the yarn alone.
    rig.bones.push_back({"yarnSpin", "handB", j.handTipB.x - 15, j.handTipB.y + 5, 0, 0});

    // One picture spans the three bones so the tail bends smoothly instead of showing joints. It
    // is painted straight along x to match the bones' setup pose.
    rig.meshes.push_back(MakeMesh(
        "tail", {"tail1", "tail2", "tail3"}, "tail", true, 8, look,
        [&](PartPainter& p, bool c)
        {
            p.Part(PartPainter::Taper(tx - 20, ty, tx + 360, ty, 40, 30), kFur(c), kFurDark(c));
            // The stripes are centred 70, 140, 210 and 280 from the root, each 24 wide, leaving
            // the last stretch free for the cream tip.
            for (int i = 1; i <= 4; ++i)
                p.Detail(PartPainter::Box(tx + i * 70 - 12, ty + 45, tx + i * 70 + 12, ty - 45, 6), kStripe(c));
            p.Detail(PartPainter::Circle(tx + 360, ty, 30), kCream(c));
            if (c)
                p.Glitch(kGlitch(c), 14, 0.6f);
        }));
    // Has to run before the loop below, which searches the finished parts for the yarn slot.
    PaintParts(rig, j, look);
    // The yarn ball turns about its own bone when it is swung.
    for (RigPart& part : rig.parts)
        if (part.slot == "yarn")
            part.bone = "yarnSpin";
    // Back to front: tail, back limbs, body, front leg, head and then the front arm. A new part
    // needs its slot added here as well; the yarn follows the back paw so that the ball covers it.
    rig.drawOrder = {"tail",    "armB1", "armB2", "handB", "yarn",  "legB1", "legB2", "footB", "torso",
                     "satchel", "chest", "legF1", "legF2", "footF", "head",  "armF1", "armF2", "handF"};

    // The cat's own settings for the shared moves, passed to Moves together with the body.
    // Changing one affects the moves built from it, not a single animation.
    Style style;
    style.tempo = 1.0;
    style.stance = 35;
    style.bounce = 18;
    style.stride = 30;
    style.reach = 1.4;
    style.lunge = 150;
    style.weight = 0.9;

    // Gives the tail a shape for each phase of a move, so the shared moves need to know nothing
    // about tails. The three angles go to the bones from root to tip, and because the bones are
    // chained, each bend also carries the ones after it.
    const Decorate decorate = [](Pose& pose, Phase phase, int key)
    {
        double curl = 40, bend = 25, tip = 20;
        switch (phase)
        {
        case Phase::Breathe:
            curl = 48, bend = 15, tip = 30;
            break;
        case Phase::Step:
            // Odd and even keys alternate between two shapes, 30 and 35 against 45 and 15, so the
            // tail sways with the steps. The dazed phase swings its root the same way between 10
            // and -10.
            curl = key % 2 ? 30 : 45, bend = key % 2 ? 35 : 15, tip = 15;
            break;
        case Phase::Crouch:
            curl = 20, bend = 20, tip = 10;
            break;
        case Phase::Rise:
            // The negative angles bend the tail the opposite way from the resting curl, so it
            // trails as the body goes up.
            curl = -20, bend = -10, tip = -10;
            break;
        case Phase::Tuck:
            curl = 60, bend = 40, tip = 30;
            break;
        case Phase::Drop:
            curl = 70, bend = 10, tip = 0;
            break;
        case Phase::Guard:
            curl = 20, bend = 40, tip = 40;
            break;
        case Phase::Wind:
            curl = 70, bend = 20, tip = 10;
            break;
        case Phase::Strike:
            curl = 5, bend = 0, tip = 0;
            break;
        case Phase::Recover:
            curl = 20, bend = 15, tip = 10;
            break;
        case Phase::Hurt:
            curl = 85, bend = 0, tip = 0;
            break; // bristling
        case Phase::Daze:
            curl = key % 2 ? 10 : -10, bend = 30, tip = 40;
            break;
        case Phase::Down:
            curl = 0, bend = 5, tip = 10;
            break;
        case Phase::Cheer:
            curl = 80, bend = -20, tip = -30;
            break;
        case Phase::Dash:
            curl = -5, bend = 0, tip = 0;
            break;
        case Phase::Rest:
            // Keeps the starting values 40, 25 and 20, so poses in this phase share one relaxed
            // tail.
            break;
        }
        Moves::Add(pose, "tail1", curl);
        Moves::Add(pose, "tail2", bend);
        Moves::Add(pose, "tail3", tip);
        // A zero turn leaves whatever spin the special attacks gave the ball untouched.
        Moves::Add(pose, "yarnSpin", 0);
    };
    // Takes the same body the skeleton was built from; a different one would give poses that do
    // not fit the bones.
    const Moves m(body, style, decorate);

    auto& a = rig.animations;
    a.push_back(m.Idle("Idle"));
    a.push_back(m.IdleBreak("Idle_break"));
    a.push_back(m.Walk("Move_F", true));
    a.push_back(m.Walk("Move_B", false));
    a.push_back(m.GuardStart("Block_1start"));
    a.push_back(m.GuardHold("Block_2idle"));

    // Kick: a hopping front kick at hip height.
    {
        // Starts from the shared kick and adds the hop: the hip goes 170 to the left, which is
        // forward, and 90 up. The front leg is stretched to 1.15 for reach, while the back leg
        // folds under the body.
        Pose strike = m.KickStrike();
        Moves::Add(strike, "hip", 0, -170, 90);
        Moves::Add(strike, "legF1", 0, 0, 0, 1.15, 1);
        Moves::Add(strike, "legF2", 0, 0, 0, 1.15, 1);
        Moves::Add(strike, "legB1", -30);
        Moves::Add(strike, "legB2", 60);
        a.push_back(m.Attack("Atk_fast", 0.42, 0.1, 0.16, 0.26, m.KickWind(), strike, m.KickFollow()));
    }
    // Horizontal: a claw swipe across the chest.
    {
        Pose strike = m.SweepStrike();
        // The paw is enlarged for the strike pose only, so the claws stand out at the hit.
        Moves::Add(strike, "handF", -20, 0, 0, 1.3, 1.3);
        a.push_back(m.Attack("Atk_horizontal", 0.5, 0.12, 0.2, 0.3, m.SweepWind(), strike, m.SweepFollow()));
    }
    // Vertical: both paws brought down from over the head.
    a.push_back(m.Attack("Atk_vertical", 0.6, 0.18, 0.27, 0.38, m.ChopWind(), m.ChopStrike(), m.ChopFollow()));

    // Special 1 (played by the state Special2): the yarn ball swung round in a huge arc, bursting at the hit.
    {
        // The poses carry the back arm from 80 to -190, a sweep of 270 degrees, before it comes
        // down to -110. Meanwhile the ball grows from 1.4 to 2.6 to 3.2 and turns on to -380,
        // slightly more than one full round.
        Pose wind;
        Moves::Add(wind, "armB1", 80);
        Moves::Add(wind, "armB2", 20);
        Moves::Add(wind, "torso", -18);
        Moves::Add(wind, "hip", 0, 40, 0);
        Moves::Add(wind, "yarnSpin", 0, 0, 0, 1.4, 1.4);
        Pose over;
        Moves::Add(over, "armB1", -190, 0, 0, 1.3, 1);
        Moves::Add(over, "armB2", 20);
        Moves::Add(over, "torso", -8);
        Moves::Add(over, "yarnSpin", -200, 0, 0, 2.6, 2.6);
        Pose smash;
        Moves::Add(smash, "armB1", -110, 0, 0, 1.4, 1);
        Moves::Add(smash, "armB2", 10);
        Moves::Add(smash, "torso", 30);
        Moves::Add(smash, "hip", 0, -120, -40);
        Moves::Add(smash, "yarnSpin", -380, 0, 0, 3.2, 3.2);
        Moves::Add(smash, "armF1", 60);
        // Copies the smash so the body holds still after the hit, and changes only the ball, which
        // turns a little further and starts to shrink.
        Pose hold = smash;
        Moves::Add(hold, "yarnSpin", -20, 0, 0, 0.8, 0.8);
        // One phase per key and one easing per gap between keys: six poses, six phases, five
        // easings. The empty poses at both ends bring the fighter back to where it began, and the
        // phases choose the tail's shape.
        RigAnimation s =
            m.Keys("Atk_special1", {{0, {}}, {0.22, wind}, {0.36, over}, {0.45, smash}, {0.62, hold}, {0.95, {}}},
                   {Phase::Rest, Phase::Wind, Phase::Wind, Phase::Strike, Phase::Recover, Phase::Rest},
                   {Ease::In, Ease::InOut, Ease::Out, Ease::InOut, Ease::InOut});
        // The hit and its effect share the smash key's time of 0.45, so the burst appears as the
        // ball lands. If that key moves, both must move with it; "prep" and "recovery" match the
        // keys at 0.22 and 0.62 in the same way.
        s.events = {{0.22, "prep"}, {0.45, "hit"}, {0.45, "CatFX_yarnbomb"}, {0.62, "recovery"}, {0.87, "fin"}};
        a.push_back(s);
    }
    // Special 2 (played by the state Special1): a small ball of yarn lobbed over arm; it leaves the paw at the
    // throw and a new one is back in the paw by the end.
    {
        Pose wind;
        Moves::Add(wind, "armB1", 70);
        Moves::Add(wind, "armB2", 30);
        Moves::Add(wind, "torso", -20);
        Moves::Add(wind, "hip", 0, 50, -10);
        Moves::Add(wind, "head", -10);
        // The arm goes from 70 to -170 in a tenth of a second while the torso tips from -20 to 22,
        // which makes the throw snap.
        Pose release;
        Moves::Add(release, "armB1", -170, 0, 0, 1.2, 1);
        Moves::Add(release, "armB2", 20);
        Moves::Add(release, "torso", 22);
        Moves::Add(release, "hip", 0, -70, -20);
        Moves::Add(release, "armF1", 50);
        // Built on the release pose, so only the arm gives way, from -170 back to -130, and the
        // rest of the body holds.
        Pose follow = release;
        Moves::Add(follow, "armB1", 40);
        RigAnimation s = m.Keys("Atk_special2", {{0, {}}, {0.22, wind}, {0.32, release}, {0.5, follow}, {0.9, {}}},
                                {Phase::Rest, Phase::Wind, Phase::Strike, Phase::Recover, Phase::Rest},
                                {Ease::In, Ease::Out, Ease::InOut, Ease::InOut});
        s.events = {{0.2, "prep"}, {0.32, "throw"}, {0.32, "CatFX_minibomb"}, {0.5, "recovery"}, {0.82, "fin"}};
        // The ball leaves the paw at 0.32, the same moment as the throw and its effect, so there
        // are never two on screen at the release. It is shown again at 0.75, before the animation
        // ends at 0.9.
        s.switches = {{"yarn", 0.32, ""}, {"yarn", 0.75, "yarn"}};
        a.push_back(s);
    }
    // Only the first dash goes forward; the other two are the same backward move stored under
    // different names.
    a.push_back(m.Dash("Dash_F", true, 0.3));
    a.push_back(m.Dash("Dash_B", false, 0.3));
    a.push_back(m.Dash("Dash_A", false, 0.3));
    // The jump is split into five clips, from crouch to landing.
    a.push_back(m.JumpPrep("Jump_1prep"));
    a.push_back(m.JumpUp("Jump_2up"));
    a.push_back(m.JumpApex("Jump_3apex"));
    a.push_back(m.JumpDown("Jump_4down"));
    a.push_back(m.JumpLand("Jump_5recuperation"));
    a.push_back(m.HitLow("Hit_low"));
    a.push_back(m.HitHigh("Hit_high"));
    a.push_back(m.StunStart("Stun_1start"));
    a.push_back(m.StunLoop("Stun_2idle", 0.9));
    a.push_back(m.StunFinish("Stun_3finish"));
    a.push_back(m.Fall("Fall"));
    a.push_back(m.StandUp("StandUp"));
    a.push_back(m.Win("Win"));
    return rig;
}

} // namespace KRO::DataGen
