// The Mafia boss (Deborah): broad and heavy, square shoulders in a charcoal suit with brass buttons, a wide
// brimmed hat, a long coat whose tails are a weighted mesh over two bones, and a huge brass-knuckled fist. The
// corrupted skin shatters the coat's edges and turns the brass a sickly cyan.
#include <cmath>

#include "FighterParts.h"
#include "Fighters.h"
#include "Palette.h"

namespace KRO::DataGen
{

namespace
{

// Builds one complete rig in memory: bones first, then painted parts and their draw order, then
// animations. MafiaBody supplies lengths and angles, AddHumanoid turns them into joints, and the
// extra bones and the art are placed from those joints. Painters receive a skin flag c and pass it
// to a tone to get a colour. One Moves object, holding the body, the style and a callback for coat
// and hat, makes the animations. Coordinates have y upwards and angles in degrees anticlockwise;
// the figure faces left, so forward is negative x.
const Tone kSuit = MakeTone("#767684", "#5c6870");
const Tone kSuitDark = MakeTone("#4b4b58", "#38454c");
const Tone kCoat = MakeTone("#66636f", "#4f5d63");
const Tone kCoatDark = MakeTone("#403e4a", "#2c393f");
// The first colour belongs to the plain skin and the second to the corrupted one, so kBrass(false)
// is yellow and kBrass(true) cyan. The tie and the glitch marks use the same cyan as the corrupted
// brass.
const Tone kBrass = MakeTone("#d4a640", "#5fe0d0");
const Tone kBrassDark = MakeTone("#8f6a1f", "#2a9a90");
const Tone kSkin = MakeTone("#e0b48c", "#c9b8a6");
const Tone kSkinDark = MakeTone("#b5835e", "#9a8878");
const Tone kShirt = MakeTone("#f5e9c8", "#d8e8e4");
const Tone kTie = MakeTone("#b03a3a", "#5fe0d0");
const Tone kGlitch = MakeTone("#5fe0d0", "#5fe0d0");

// Limb angles are measured from the positive x axis, so -90 hangs straight down. At -102 the front
// leg slants forward and at -78 the back leg slants behind, which gives a stance 24 degrees wide.
Body MafiaBody()
{
    Body b;
    b.thigh = 200;
    b.shin = 195;
    b.foot = 135;
    b.ankle = 45;
    b.torso = 200;
    b.chest = 215;
    b.head = 165;
    b.upperArm = 190;
    b.forearm = 175;
    b.hand = 95;
    b.hipHalf = 55;
    b.shoulderDrop = 45;
    b.lean = 6;
    b.legF = -102;
    b.legB = -78;
    b.armF = -100;
    b.armB = -70;
    return b;
}

} // namespace

Rig MafiaRig()
{
    Rig rig;
    rig.fileStem = "mafia skeleton";
    rig.pageStem = "mafia_skeleton";
    const Body body = MafiaBody();
    // The joints are needed by what follows: bones, art and meshes take their positions from j.
    // The bones added below also name hip and head as parents, so this call comes first.
    const Joints j = AddHumanoid(rig, body);
    const Look look{Palette::Ink(), 5.0f, 0.35f, 0.22f};

    // Bone positions are given in figure space, not as offsets from the parent. coat1 starts at
    // hip.y + 40 and runs 180 downwards, ending at hip.y - 140, exactly where coat2 begins. coat2
    // then ends at hip.y - 320, just above the plain hem at hip.y - 330. Changing a length means
    // moving the next bone too.
    rig.bones.push_back({"coat1", "hip", j.hip.x + 60, j.hip.y + 40, -90, 180});
    rig.bones.push_back({"coat2", "coat1", j.hip.x + 60, j.hip.y - 140, -90, 180});
    // The pivot is the centre of the brim. The hat's painter computes the same point again, so the
    // two must be changed together or the hat will swing about the wrong spot.
    rig.bones.push_back({"hat", "head", j.neck.x - 5, j.neck.y + 150, 0, 0});

    rig.meshes.push_back(MakeMesh("coat", {"coat1", "coat2"}, "coat", false, 6, look,
                                  [&](PartPainter& p, bool c)
                                  {
                                      const double x = j.hip.x + 60, top = j.hip.y + 80, bottom = j.hip.y - 330;
                                      // The plain coat is a four-cornered shape, wider at the hem.
                                      // The corrupted one keeps the same top corners and outer
                                      // width but zigzags below; its longest shard reaches bottom
                                      // - 20, lower than the plain hem.
                                      std::vector<std::pair<double, double>> outline = {
                                          {x - 150, top}, {x + 150, top}, {x + 210, bottom}, {x - 130, bottom}};
                                      if (c)
                                          // Shattered hem: a jagged edge of broken shards.
                                          outline = {{x - 150, top},         {x + 150, top},
                                                     {x + 210, bottom + 40}, {x + 170, bottom - 10},
                                                     {x + 120, bottom + 60}, {x + 60, bottom - 20},
                                                     {x, bottom + 50},       {x - 60, bottom - 15},
                                                     {x - 100, bottom + 45}, {x - 130, bottom}};
                                      p.Part(PartPainter::Poly(outline), kCoat(c), kCoatDark(c));
                                      // The seam stops 40 above the hem. In the jagged outline the
                                      // edge at x + 30 lies at about bottom + 15, so the seam
                                      // still ends inside the cloth.
                                      p.Line(x + 10, top - 40, x + 30, bottom + 40, 8, kCoatDark(c));
                                      if (c)
                                          p.Glitch(kGlitch(c), 51, 0.5f);
                                  }));
    auto& parts = rig.parts;
    // Far limbs use the dark tone for both colours, so they recede behind the near ones. The end
    // size of one segment equals the start size of the next, 54 at this elbow, so the outline has
    // no step at the joint.
    parts.push_back(Limb("armB1", "armB1", look, j.shoulderB, j.elbowB, 62, 54, kCoatDark, kCoatDark));
    parts.push_back(Limb("armB2", "armB2", look, j.elbowB, j.wristB, 54, 46, kCoatDark, kCoatDark));
    parts.push_back(MakePart("handB", "handB", "handB", look,
                             [&](PartPainter& p, bool c)
                             { p.Part(PartPainter::Circle(j.handTipB.x, j.handTipB.y + 25, 62), kSkinDark(c)); }));
    parts.push_back(Limb("legB1", "legB1", look, j.legRootB, j.kneeB, 68, 58, kSuitDark, kSuitDark));
    parts.push_back(Limb("legB2", "legB2", look, j.kneeB, j.ankleB, 58, 50, kSuitDark, kSuitDark));
    // The closing false means one drawing serves both skins. That works because the tone used has
    // the same colour twice; give it two different colours and the flag has to go. The front foot
    // follows the same rule.
    parts.push_back(MakePart(
        "footB", "footB", "footB", look,
        [&](PartPainter& p, bool c)
        {
            p.Part(PartPainter::Box(j.ankleB.x - 150, j.ankleB.y + 30, j.ankleB.x + 45, j.ankleB.y - 40, 25),
                   MakeTone("#1d1b2e", "#1d1b2e")(c));
        },
        false));
    parts.push_back(MakePart("torso", "torso", "torso", look,
                             [&](PartPainter& p, bool c)
                             {
                                 // The box reaches 120 above and below the midpoint, while
                                 // body.torso is 200 long. The surplus of about 20 at each end
                                 // lies under the neighbouring parts and hides gaps when the body
                                 // bends.
                                 const Point m = Mid(j.hip, j.chest, 0.5);
                                 p.Part(PartPainter::Box(m.x - 150, m.y + 120, m.x + 150, m.y - 120, 50), kSuit(c),
                                        kSuitDark(c));
                                 // The belt is 2 wider than the torso on each side so that it
                                 // covers the torso's edge. The buckle painted next is 5 taller
                                 // above and below, so it stands out from the belt.
                                 p.Detail(PartPainter::Box(m.x - 152, m.y - 60, m.x + 152, m.y - 95, 6), kSuitDark(c));
                                 p.Detail(PartPainter::Box(m.x - 40, m.y - 55, m.x + 10, m.y - 100, 6), kBrass(c));
                             }));
    parts.push_back(Limb("legF1", "legF1", look, j.legRootF, j.kneeF, 70, 60, kSuit, kSuitDark));
    parts.push_back(Limb("legF2", "legF2", look, j.kneeF, j.ankleF, 60, 52, kSuit, kSuitDark));
    parts.push_back(MakePart(
        "footF", "footF", "footF", look,
        [&](PartPainter& p, bool c)
        {
            p.Part(PartPainter::Box(j.ankleF.x - 155, j.ankleF.y + 32, j.ankleF.x + 45, j.ankleF.y - 40, 26),
                   MakeTone("#2b2d4a", "#2b2d4a")(c), MakeTone("#1d1b2e", "#1d1b2e")(c));
        },
        false));
    parts.push_back(
        MakePart("chest", "chest", "chest", look,
                 [&](PartPainter& p, bool c)
                 {
                     const Point m = Mid(j.chest, j.neck, 0.5);
                     // Square shoulders wider than the hips: the boss's silhouette.
                     p.Part(PartPainter::Poly({{m.x - 150, m.y - 115},
                                               {m.x + 160, m.y - 115},
                                               {m.x + 230, m.y + 90},
                                               {m.x + 170, m.y + 125},
                                               {m.x - 190, m.y + 125},
                                               {m.x - 230, m.y + 80}}),
                            kSuit(c), kSuitDark(c));
                     p.Detail(PartPainter::Poly({{m.x - 90, m.y + 125}, {m.x + 10, m.y + 125}, {m.x - 30, m.y - 60}}),
                              kShirt(c));
                     // The tie comes after the shirt because later shapes cover earlier ones;
                     // swapping the two would hide most of it.
                     p.Detail(PartPainter::Poly({{m.x - 52, m.y + 110},
                                                 {m.x - 28, m.y + 110},
                                                 {m.x - 22, m.y - 10},
                                                 {m.x - 40, m.y - 40},
                                                 {m.x - 58, m.y - 10}}),
                              kTie(c));
                     // The buttons sit at m.y - 20 and m.y - 80. A third at the same spacing would
                     // fall below the chest's lower edge at m.y - 115.
                     for (int i = 0; i < 2; ++i)
                         p.Part(PartPainter::Circle(m.x + 40, m.y - 20 - i * 60, 14), kBrass(c));
                     if (c)
                         p.Glitch(kGlitch(c), 52, 0.3f);
                 }));
    parts.push_back(MakePart("head", "head", "head", look,
                             [&](PartPainter& p, bool c)
                             {
                                 const double x = j.neck.x - 15, y = j.neck.y + 80;
                                 // The top of the head is at neck.y + 170. The hat's brim, centred
                                 // on neck.y + 150 and 30 high each way, reaches neck.y + 180 and
                                 // so covers it.
                                 p.Part(PartPainter::Box(x - 95, y + 90, x + 85, y - 90, 45), kSkin(c), kSkinDark(c));
                                 // Heavy brow, a scar, a square jaw; it looks left.
                                 p.Line(x - 95, y + 35, x - 20, y + 30, 16, Palette::Ink());
                                 p.Detail(PartPainter::Ellipse(x - 60, y + 5, 12, 10), Palette::Ink());
                                 p.Line(x - 90, y - 50, x - 30, y - 55, 8, kSkinDark(c));
                                 p.Line(x + 20, y + 50, x + 45, y - 10, 6, kSkinDark(c));
                                 p.Detail(PartPainter::Ellipse(x + 40, y, 22, 30), kSkinDark(c));
                             }));
    parts.push_back(MakePart("hat", "hat", "hat", look,
                             [&](PartPainter& p, bool c)
                             {
                                 const double x = j.neck.x - 5, y = j.neck.y + 150;
                                 p.Part(PartPainter::Ellipse(x, y, 210, 30), kSuitDark(c), kCoatDark(c));
                                 p.Part(PartPainter::Box(x - 115, y + 140, x + 120, y + 5, 40), kSuit(c), kSuitDark(c));
                                 // As with the belt, the band overhangs the crown by 2 on both
                                 // sides to hide the crown's edge.
                                 p.Detail(PartPainter::Box(x - 117, y + 55, x + 122, y + 20, 4), kBrass(c));
                                 if (c)
                                     p.Glitch(kGlitch(c), 53, 0.4f);
                             }));
    parts.push_back(Limb("armF1", "armF1", look, j.shoulderF, j.elbowF, 66, 58, kCoat, kCoatDark));
    parts.push_back(Limb("armF2", "armF2", look, j.elbowF, j.wristF, 58, 50, kCoat, kCoatDark));
    parts.push_back(MakePart("handF", "handF", "handF", look,
                             [&](PartPainter& p, bool c)
                             {
                                 // The rock-breaking fist with its brass knuckles.
                                 const double x = j.handTipF.x + 5, y = j.handTipF.y + 30;
                                 p.Part(PartPainter::Box(x - 75, y + 80, x + 70, y - 70, 35), kSkin(c), kSkinDark(c));
                                 // The brass plate sticks out 15 past the fist on the left, the
                                 // side that meets the opponent. It is painted after the fist so
                                 // that it lies on top.
                                 p.Part(PartPainter::Box(x - 90, y + 75, x - 50, y - 65, 14), kBrass(c), kBrassDark(c));
                                 // Studs land at y + 45, y and y - 45, along the middle of the
                                 // plate, which spans x - 90 to x - 50.
                                 for (int i = 0; i < 3; ++i)
                                     p.Detail(PartPainter::Circle(x - 70, y + 45 - i * 45, 10), kBrassDark(c));
                             }));
    // Listed from back to front, using the names given to the mesh and the parts above. The coat
    // hangs behind the whole body, and the punching arm comes last so that it passes over chest,
    // head and hat. A new part needs an entry here as well.
    rig.drawOrder = {"coat",  "armB1", "armB2", "handB", "legB1", "legB2", "footB", "torso", "legF1",
                     "legF2", "footF", "chest", "head",  "hat",   "armF1", "armF2", "handF"};

    Style style;
    style.tempo = 1.15;
    style.stance = 40;
    style.bounce = 10;
    style.stride = 22;
    style.reach = 1.25;
    style.lunge = 170;
    style.weight = 1.25;

    // Called with a pose, its phase and its key number, this adds the motion of the three extra
    // bones to the body's pose. It captures nothing, so it depends on no local of MafiaRig. The
    // switch has no default: a phase without a case would leave all three turns at zero.
    const Decorate decorate = [](Pose& pose, Phase phase, int key)
    {
        double swing = 0, tail = 0, hat = 0;
        switch (phase)
        {
        case Phase::Breathe:
            swing = 2, tail = 2;
            break;
        case Phase::Step:
            // Odd and even keys get different turns, so the coat swings to and fro as the steps
            // alternate.
            swing = key % 2 ? 6 : -2, tail = 4;
            break;
        case Phase::Dash:
            // Positive turns carry the hanging coat backwards. coat2 inherits coat1's turn, so
            // here the upper half trails at 25 degrees and the lower half at 25 + 15 = 40.
            swing = 25, tail = 15;
            break;
        case Phase::Crouch:
            swing = 10, tail = -5;
            break;
        case Phase::Rise:
            swing = -10, tail = -10;
            break;
        case Phase::Tuck:
            swing = 25, tail = 15;
            break;
        case Phase::Drop:
            // Negative turns send the tails forward, to 45 degrees in the lower half. A positive
            // hat turn dips the front of the brim, and a negative one, as in Down and Cheer, lifts
            // it.
            swing = -25, tail = -20, hat = 6;
            break;
        case Phase::Guard:
            swing = 4;
            break;
        case Phase::Wind:
            swing = -8, tail = -4;
            break;
        case Phase::Strike:
            swing = 20, tail = 12;
            break;
        case Phase::Recover:
            swing = 8, tail = 6;
            break;
        case Phase::Hurt:
            swing = -15, tail = -12, hat = 12;
            break;
        case Phase::Daze:
            // Coat and hat change direction on alternate keys while tail stays at 6, so the lower
            // coat moves between 14 and -2 degrees overall.
            swing = key % 2 ? 8 : -8, tail = 6, hat = key % 2 ? 10 : -6;
            break;
        case Phase::Down:
            swing = 10, tail = 5, hat = -20;
            break;
        case Phase::Cheer:
            swing = -6, tail = -6, hat = -10;
            break;
        case Phase::Rest:
            break;
        }
        Moves::Add(pose, "coat1", swing);
        Moves::Add(pose, "coat2", tail);
        Moves::Add(pose, "hat", hat);
    };
    const Moves m(body, style, decorate);

    auto& a = rig.animations;
    a.push_back(m.Idle("Idle"));
    a.push_back(m.IdleBreak("Idle_break"));
    a.push_back(m.Walk("Move_F", true));
    a.push_back(m.Walk("Move_B", false));
    a.push_back(m.GuardStart("Block1_start"));
    a.push_back(m.GuardHold("Block2_idle"));
    {
        // A jab-straight with the big fist: quick for its size.
        Pose wind = m.SweepWind();
        // These turns are added to the shared sweep wind-up, folding the forearm so that the punch
        // has somewhere to unfold from.
        Moves::Add(wind, "armF1", 10);
        Moves::Add(wind, "armF2", -60);
        Pose strike;
        // The front arm rests at -100 degrees, so -60 brings it to -160, almost level and pointing
        // forward, before the torso's lean is added. The 1.3 stretches the bone along its length
        // only: the 190 upper arm becomes 247 and keeps its thickness.
        Moves::Add(strike, "armF1", -60, 0, 0, 1.3, 1);
        Moves::Add(strike, "armF2", 65, 0, 0, 1.3, 1);
        Moves::Add(strike, "handF", -10);
        Moves::Add(strike, "torso", 16);
        // The hips travel 180 forward and sink 15, while the legs turn opposite ways to open into
        // a lunge.
        Moves::Add(strike, "hip", 0, -180, -15);
        Moves::Add(strike, "legF1", -20);
        Moves::Add(strike, "legB1", 25);
        // Starting from a copy keeps the hips and legs planted where the strike left them. Only
        // the upper arm eases back, from -60 to -45.
        Pose follow = strike;
        Moves::Add(follow, "armF1", 15);
        a.push_back(m.Attack("Atk_fast", 0.45, 0.12, 0.18, 0.28, wind, strike, follow));
    }
    {
        // Scoop a rock from the ground and hurl it with a sweeping backhand; the swing itself hits too.
        Pose scoop;
        Moves::Add(scoop, "armF1", 20);
        Moves::Add(scoop, "armF2", 30);
        Moves::Add(scoop, "torso", 34);
        m.Crouch(scoop, 110);
        Pose hurl = m.SweepStrike();
        // The follow-through gets the same -30, so the raised arm does not jump between the two
        // poses.
        Moves::Add(hurl, "armF1", -30);
        Pose follow = m.SweepFollow();
        Moves::Add(follow, "armF1", -30);
        RigAnimation s = m.Attack("Atk_horizontal", 0.6, 0.18, 0.28, 0.4, scoop, hurl, follow);
        // 0.28 repeats the strike time handed to Attack, so the rock leaves as the arm comes
        // through. Retiming the attack means changing both events too. They are appended, which
        // keeps any events already in s.
        s.events.push_back({0.28, "throw"});
        s.events.push_back({0.28, "MafiaFX_Rock"});
        a.push_back(s);
    }
    {
        // Both fists clasped and brought down like a hammer.
        Pose strike = m.ChopStrike();
        Moves::Add(strike, "armF1", -30);
        a.push_back(m.Attack("Atk_vertical", 0.7, 0.22, 0.32, 0.46, m.ChopWind(), strike, m.ChopFollow()));
    }
    {
        // Ground-pound uppercut: dropped low, then the fist driven up through the box.
        Pose low;
        // Positive turns take the front arm back and down behind the body, loading it for the
        // rise.
        Moves::Add(low, "armF1", 40);
        Moves::Add(low, "armF2", 20);
        Moves::Add(low, "torso", 30);
        m.Crouch(low, 140);
        Pose upper;
        Moves::Add(upper, "armF1", -60, 0, 0, 1.3, 1);
        Moves::Add(upper, "armF2", 55);
        Moves::Add(upper, "torso", 4);
        Moves::Add(upper, "hip", 0, -280, 50);
        Moves::Add(upper, "head", -14);
        // A negative amount works against the crouch: low sinks by 140, and this pose straightens
        // past standing while the hips also rise 50.
        m.Crouch(upper, -20);
        Pose follow = upper;
        Moves::Add(follow, "armF1", 10);
        a.push_back(m.Attack("Atk_special1", 0.85, 0.26, 0.36, 0.55, low, upper, follow));
    }
    {
        // The haymaker: a huge wind-up behind the hat, then the fist swung over and down through everything.
        Pose wind;
        // From its rest at -100, a turn of 110 points the upper arm to 10 degrees, straight out
        // behind. The swing pose at -80 then makes it travel 190 degrees.
        Moves::Add(wind, "armF1", 110);
        Moves::Add(wind, "armF2", -50);
        Moves::Add(wind, "torso", -20);
        Moves::Add(wind, "hip", 0, 60, 0);
        Pose swing;
        Moves::Add(swing, "armF1", -80, 0, 0, 1.35, 1);
        Moves::Add(swing, "armF2", 30, 0, 0, 1.2, 1);
        Moves::Add(swing, "torso", 30);
        // With the wind-up 60 behind the start, the hips cover 260 in the blow.
        Moves::Add(swing, "hip", 0, -200, -30);
        Moves::Add(swing, "legF1", -25);
        Moves::Add(swing, "legB1", 30);
        Pose follow = swing;
        Moves::Add(follow, "armF1", 35);
        a.push_back(m.Attack("Atk_special2", 1.0, 0.34, 0.44, 0.64, wind, swing, follow));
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
    // Both loop names are filled by the same call, so they play identical motion.
    a.push_back(m.StunLoop("Stun_2start", 0.9));
    a.push_back(m.StunLoop("Stun_2idle", 0.9));
    a.push_back(m.StunFinish("Stun_3finish"));
    a.push_back(m.Fall("Fall"));
    a.push_back(m.StandUp("StandUp"));
    a.push_back(m.Win("Win"));
    // The painters above hold j by reference, so they can be run only while this function is still
    // active.
    return rig;
}

} // namespace KRO::DataGen
