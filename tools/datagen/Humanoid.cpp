/*
 * Builds the two-legged skeleton's setup pose and turns small pose tables into timed animations.
 * AddHumanoid lays the bones out in world space. The moves then work in offsets only: each builds
 * poses with Add and Crouch and hands them to Keys, which lays them over Stance and runs the
 * character's decorate hook. The figure faces left, so negative x is forward, y is up, and a
 * positive turn of the torso leans it forward. Bone names are plain strings shared by AddHumanoid
 * and the poses, so a rename has to be made in both places.
 */
#include "Humanoid.h"

#include <algorithm>
#include <cmath>

namespace KRO::DataGen
{

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Degrees run counter-clockwise from +x, so 90 is straight up and -90 straight down. A negative
// length steps the opposite way, which AddHumanoid uses to go back down the chest to the
// shoulders.
Point Along(const Point& from, double degrees, double length)
{
    const double r = degrees * kPi / 180.0;
    return {from.x + std::cos(r) * length, from.y + std::sin(r) * length};
}
} // namespace

// The left pose is taken by value, so a caller's stance or shared pose stays unchanged. Indexing
// adds a bone that only the right side names, so the result covers the bones of both.
Pose operator+(Pose a, const Pose& b)
{
    for (const auto& [bone, p] : b)
    {
        BonePose& q = a[bone];
        q.rot += p.rot;
        q.x += p.x;
        q.y += p.y;
        q.sx *= p.sx;
        q.sy *= p.sy;
    }
    return a;
}

// Works outwards from the hip: spine and head first, then the arms from the shoulder and the legs
// from the hip line. The same points feed both the returned joints and the bones, so what is
// painted lines up with what is animated.
Joints AddHumanoid(Rig& rig, const Body& b)
{
    Joints j;
    // Hip height comes from the front leg, which puts the front ankle exactly at b.ankle. With the
    // default Body, 460 * sin(102) is about 450, so the hip sits near 495. The back leg at -80
    // degrees reaches about 453 down, leaving its ankle about 3 units lower.
    const double legDrop = (b.thigh + b.shin) * std::fabs(std::sin(b.legF * kPi / 180.0));
    j.hip = {0, b.ankle + legDrop};
    const double up = 90 + b.lean;
    j.chest = Along(j.hip, up, b.torso);
    j.neck = Along(j.chest, up, b.chest);
    // The head uses a plain 90 degrees rather than `up`, so it stays upright however far the torso
    // leans.
    j.headTop = Along(j.neck, 90, b.head);
    const Point shoulder = Along(j.neck, up, -b.shoulderDrop);
    j.shoulderF = {shoulder.x - 10, shoulder.y};
    j.shoulderB = {shoulder.x + 14, shoulder.y + 6};
    j.elbowF = Along(j.shoulderF, b.armF, b.upperArm);
    // The forearm turns 25 degrees further than the upper arm, which bends the elbow forward: -105
    // becomes -130 for the default front arm. The bone calls below repeat the same -25 and must
    // change with it.
    j.wristF = Along(j.elbowF, b.armF - 25, b.forearm);
    j.handTipF = Along(j.wristF, b.armF - 25, b.hand);
    j.elbowB = Along(j.shoulderB, b.armB, b.upperArm);
    j.wristB = Along(j.elbowB, b.armB - 25, b.forearm);
    j.handTipB = Along(j.wristB, b.armB - 25, b.hand);
    j.legRootF = {j.hip.x - b.hipHalf, j.hip.y};
    j.legRootB = {j.hip.x + b.hipHalf, j.hip.y};
    j.kneeF = Along(j.legRootF, b.legF, b.thigh);
    j.ankleF = Along(j.kneeF, b.legF, b.shin);
    j.toeF = {j.ankleF.x - b.foot, j.ankleF.y};
    j.kneeB = Along(j.legRootB, b.legB, b.thigh);
    j.ankleB = Along(j.kneeB, b.legB, b.shin);
    j.toeB = {j.ankleB.x - b.foot, j.ankleB.y};

    // Positions and angles are given in world space, not relative to the parent.
    auto bone = [&](const char* name, const char* parent, const Point& at, double rot, double length) {
        rig.bones.push_back({name, parent, at.x, at.y, rot, length});
    };
    // Parents are listed before their children; keep that order when adding a bone.
    bone("root", "", {0, 0}, 0, 0);
    bone("hip", "root", j.hip, 90, 0);
    bone("torso", "hip", j.hip, up, b.torso);
    bone("chest", "torso", j.chest, up, b.chest);
    bone("head", "chest", j.neck, 90, b.head);
    bone("armB1", "chest", j.shoulderB, b.armB, b.upperArm);
    bone("armB2", "armB1", j.elbowB, b.armB - 25, b.forearm);
    bone("handB", "armB2", j.wristB, b.armB - 25, b.hand);
    bone("legB1", "hip", j.legRootB, b.legB, b.thigh);
    bone("legB2", "legB1", j.kneeB, b.legB, b.shin);
    bone("footB", "legB2", j.ankleB, 180, b.foot);
    bone("legF1", "hip", j.legRootF, b.legF, b.thigh);
    bone("legF2", "legF1", j.kneeF, b.legF, b.shin);
    bone("footF", "legF2", j.ankleF, 180, b.foot);
    bone("armF1", "chest", j.shoulderF, b.armF, b.upperArm);
    bone("armF2", "armF1", j.elbowF, b.armF - 25, b.forearm);
    bone("handF", "armF2", j.wristF, b.armF - 25, b.hand);
    return j;
}

// Offsets accumulate: turns and shifts add up and scales multiply, so several calls on one bone
// combine instead of replacing each other. A call with zero turn still creates the bone's entry,
// which Stance relies on.
void Moves::Add(Pose& pose, const std::string& bone, double rot, double x, double y, double sx, double sy)
{
    BonePose& p = pose[bone];
    p.rot += rot;
    p.x += x;
    p.y += y;
    p.sx *= sx;
    p.sy *= sy;
}

// Lowers the hip by `drop` and folds both legs to match. The bend is solved from the setup pose's
// leg directions, not from bends already in the pose, and its result is added to them. A negative
// drop raises the hip.
void Moves::Crouch(Pose& pose, double drop) const
{
    Add(pose, "hip", 0, 0, -drop);
    for (const char* side : {"F", "B"})
    {
        // The knee bend that lifts this leg's ankle by `drop` towards the hip, found by bisection on the
        // leg's own angle (the legs are not vertical, so a closed form for straight legs would sink the feet).
        const double theta = (side[0] == 'F' ? mBody.legF : mBody.legB) * kPi / 180.0;
        // Height gained by the ankle when the thigh turns by -a and the shin ends up at +a from
        // its setup direction. With thigh and shin both 230 it reduces to 460 * |sin(theta)| * (1
        // - cos(a)), which is zero at a = 0 and grows with a.
        auto rise = [&](double a)
        {
            return mBody.thigh * std::sin(theta - a) + mBody.shin * std::sin(theta + a) -
                   (mBody.thigh + mBody.shin) * std::sin(theta);
        };
        // The bend is searched between 0 and 1.4 radians, about 80 degrees. For the default front
        // leg that covers drops up to about 373 units; beyond it the angle stays at the limit
        // while the hip still moves by the full drop.
        double lo = 0, hi = 1.4, target = std::fabs(drop);
        // Forty halvings narrow the range to about 1e-12 radians. A zero drop never moves `lo` off
        // 0, so the legs stay as they are.
        for (int i = 0; i < 40; ++i)
        {
            const double mid = (lo + hi) / 2;
            (rise(mid) < target ? lo : hi) = mid;
        }
        // A negative drop straightens the legs by the same angle, so it undoes a crouch of that size exactly.
        const double a = (drop < 0 ? -1.0 : 1.0) * lo * 180.0 / kPi;
        const std::string s = side;
        // The shin inherits the thigh's turn, so +2a leaves it at +a, and the foot's -a brings the
        // sole back to its setup angle. A drop of 30 on the default front leg gives a of about 21
        // degrees: thigh -21, shin +42, foot -21.
        Add(pose, "leg" + s + "1", -a);
        Add(pose, "leg" + s + "2", 2 * a);
        Add(pose, "foot" + s, -a);
    }
}

// Keys adds this pose under each key, so changing a number here shifts all the shared moves at
// once.
Pose Moves::Stance() const
{
    Pose p;
    Crouch(p, mStyle.stance * mStyle.weight);
    // Guard up: front fist forward at chin height, back fist by the chest.
    Add(p, "armF1", -35);
    // The forearm also carries the upper arm's turn. With the default Body the upper arm points at
    // -105 - 35 = -140 degrees and the forearm at -130 - 35 - 65 = -230, which is 130: up and
    // forward.
    Add(p, "armF2", -65);
    Add(p, "handF", 10);
    Add(p, "armB1", -25);
    Add(p, "armB2", -60);
    Add(p, "head", -4);
    // Every animated bone appears in every key, so none keeps the pose of a previous animation.
    for (const char* bone : {"root", "torso", "chest", "handB", "legF1", "legB1"})
        Add(p, bone, 0);
    return p;
}

// Key times are in seconds and must be in rising order, because the last one becomes the duration.
// No keys gives a duration of 0. The phase and ease lists are matched by index and may be shorter
// than the keys.
RigAnimation Moves::Keys(const std::string& name, const std::vector<std::pair<double, Pose>>& keys,
                         const std::vector<Phase>& phases, const std::vector<Ease>& eases) const
{
    RigAnimation a;
    a.name = name;
    const Pose stance = Stance();
    for (size_t i = 0; i < keys.size(); ++i)
    {
        PoseKey k;
        k.time = keys[i].first;
        // The move's pose is an offset from the stance, so an empty pose `{}` in a key list means
        // the plain stance.
        k.pose = stance + keys[i].second;
        // The hook runs after the stance is merged in, so it sees the full pose and can add to it
        // or change it. An empty hook is skipped.
        if (mDecorate)
            mDecorate(k.pose, i < phases.size() ? phases[i] : Phase::Rest, static_cast<int>(i));
        // The moves here pass one ease fewer than they have keys, so the last key takes the InOut
        // default.
        k.ease = i < eases.size() ? eases[i] : Ease::InOut;
        a.keys.push_back(k);
    }
    a.duration = keys.empty() ? 0 : keys.back().first;
    return a;
}

// The first and last keys are both the bare stance, so the loop closes without a jump. The default
// bounce of 14 lowers the hips by 7 units at mid-breath.
RigAnimation Moves::Idle(const std::string& name) const
{
    const double d = T(1.6);
    Pose in;
    Pose breathe;
    Crouch(breathe, mStyle.bounce * 0.5);
    Add(breathe, "chest", 2.5, 0, 0, 1.0, 1.03);
    Add(breathe, "head", -3);
    Add(breathe, "armF1", 4);
    Add(breathe, "armB1", 5);
    return Keys(name, {{0, in}, {d * 0.5, breathe}, {d, in}}, {Phase::Rest, Phase::Breathe, Phase::Rest},
                {Ease::InOut, Ease::InOut});
}

RigAnimation Moves::IdleBreak(const std::string& name) const
{
    const double d = T(1.5);
    // A stretch: arms up and back, a look over the shoulder, then back into the guard.
    Pose up;
    Add(up, "torso", -10);
    Add(up, "chest", -6, 0, 0, 1.0, 1.05);
    Add(up, "armF1", -120);
    Add(up, "armF2", 50);
    Add(up, "armB1", -130);
    Add(up, "armB2", 40);
    Add(up, "head", -14);
    Pose look = up;
    // Added on top of the copied -14, so the head ends at +10 while the arms stay stretched.
    Add(look, "head", 24);
    Pose shake;
    Add(shake, "torso", 6);
    Add(shake, "head", 10);
    Add(shake, "armF1", 30);
    Add(shake, "armB1", 30);
    return Keys(name, {{0, {}}, {d * 0.3, up}, {d * 0.55, look}, {d * 0.8, shake}, {d, {}}},
                {Phase::Rest, Phase::Cheer, Phase::Cheer, Phase::Breathe, Phase::Rest},
                {Ease::InOut, Ease::InOut, Ease::InOut, Ease::InOut});
}

// Four poses make the cycle, and the first is repeated at the end so it loops. c2 and p2 are c1
// and p1 with front and back limbs exchanged; change them in pairs or the figure will limp. The
// hips dip 12 at each contact and rise 6 at each passing pose.
RigAnimation Moves::Walk(const std::string& name, bool forward) const
{
    const double d = T(0.8);
    const double s = mStyle.stride;
    // Contact (front leg ahead), passing, contact (back leg ahead), passing.
    Pose c1, p1, c2, p2;
    Add(c1, "legF1", -s);
    Add(c1, "legF2", 6);
    // Turns the foot back against the leg swing. With the default stride of 28 the leg adds -28 +
    // 6 and the foot +16.8, so the sole tips only about 5 degrees from its stance angle.
    Add(c1, "footF", s * 0.6);
    Add(c1, "legB1", s * 0.8);
    Add(c1, "legB2", 18);
    Add(c1, "footB", -10);
    Add(c1, "hip", 0, 0, -12);
    Add(c1, "armF1", 12);
    Add(c1, "armB1", -14);
    Add(p1, "legF1", 8);
    Add(p1, "legF2", 10);
    Add(p1, "legB1", -10);
    Add(p1, "legB2", 40);
    Add(p1, "footB", -20);
    Add(p1, "hip", 0, 0, 6);
    Add(c2, "legF1", s * 0.8);
    Add(c2, "legF2", 18);
    Add(c2, "footF", -10);
    Add(c2, "legB1", -s);
    Add(c2, "legB2", 6);
    Add(c2, "footB", s * 0.6);
    Add(c2, "hip", 0, 0, -12);
    Add(c2, "armF1", -14);
    Add(c2, "armB1", 12);
    Add(p2, "legF1", -10);
    Add(p2, "legF2", 40);
    Add(p2, "footF", -20);
    Add(p2, "legB1", 8);
    Add(p2, "legB2", 10);
    Add(p2, "hip", 0, 0, 6);
    // A positive torso turn leans forward, so the body tilts towards the direction of travel in
    // both cases.
    const double lean = forward ? 5 : -5;
    for (Pose* p : {&c1, &p1, &c2, &p2})
        Add(*p, "torso", lean);
    std::vector<std::pair<double, Pose>> keys = {{0, c1}, {d * 0.25, p1}, {d * 0.5, c2}, {d * 0.75, p2}, {d, c1}};
    if (!forward)
    {
        // Backing away: the same cycle run the other way round.
        keys = {{0, c1}, {d * 0.25, p2}, {d * 0.5, c2}, {d * 0.75, p1}, {d, c1}};
    }
    RigAnimation a = Keys(name, keys, {Phase::Step, Phase::Step, Phase::Step, Phase::Step, Phase::Step},
                          {Ease::InOut, Ease::InOut, Ease::InOut, Ease::InOut});
    // A foot lands at each contact pose.
    a.events = {{d * 0.02, "footstep"}, {d * 0.52, "footstep"}};
    return a;
}

// The duration is used as given, without the tempo scale, so a caller can match it to a fixed dash
// time. Forward leans in and shifts the hips to -x; backward leans away and lifts them as the legs
// fold.
RigAnimation Moves::Dash(const std::string& name, bool forward, double duration) const
{
    const double d = duration;
    Pose go, glide;
    if (forward)
    {
        Add(go, "torso", 24);
        Add(go, "hip", 0, -60, -20);
        Add(go, "legF1", -40);
        Add(go, "legF2", 30);
        Add(go, "legB1", 45);
        Add(go, "legB2", 20);
        Add(go, "armF1", 50);
        Add(go, "armB1", 60);
        Add(go, "head", -20);
    }
    else
    {
        Add(go, "torso", -14);
        Add(go, "hip", 0, 50, 40);
        Add(go, "legF1", -30);
        Add(go, "legF2", 60);
        Add(go, "legB1", -10);
        Add(go, "legB2", 70);
        Add(go, "armF1", -40);
        Add(go, "armB1", -30);
        Add(go, "head", 6);
    }
    // The glide keeps the dash pose and lets the torso drift a little further, 24 to 28 forward or
    // -14 to -18 back, so the long middle part is not frozen.
    glide = go;
    Add(glide, "torso", forward ? 4 : -4);
    return Keys(name, {{0, {}}, {d * 0.25, go}, {d * 0.7, glide}, {d, {}}},
                {Phase::Rest, Phase::Dash, Phase::Dash, Phase::Rest}, {Ease::Out, Ease::InOut, Ease::InOut});
}

// The jump's first four phases use literal times that tempo does not scale; JumpLand alone goes
// through T. This one ends in the crouch that JumpUp opens with, apart from the head, so the two
// crouches should be changed together.
RigAnimation Moves::JumpPrep(const std::string& name) const
{
    Pose low;
    Crouch(low, 110 * mStyle.weight);
    Add(low, "torso", 18);
    Add(low, "armF1", 55);
    Add(low, "armB1", 60);
    Add(low, "head", -10);
    return Keys(name, {{0, {}}, {0.1, low}}, {Phase::Rest, Phase::Crouch}, {Ease::Out});
}

RigAnimation Moves::JumpUp(const std::string& name) const
{
    Pose low;
    Crouch(low, 110 * mStyle.weight);
    Add(low, "torso", 18);
    Add(low, "armF1", 55);
    Add(low, "armB1", 60);
    Pose stretch;
    Crouch(stretch, -mStyle.stance * mStyle.weight); // undo the stance bend: legs straight
    Add(stretch, "torso", -6);
    Add(stretch, "armF1", -130);
    Add(stretch, "armF2", 40);
    Add(stretch, "armB1", -100);
    Add(stretch, "footF", -35);
    Add(stretch, "footB", -35);
    Add(stretch, "head", 8);
    return Keys(name, {{0, low}, {0.2, stretch}}, {Phase::Crouch, Phase::Rise}, {Ease::Out});
}

RigAnimation Moves::JumpApex(const std::string& name) const
{
    // The opening arms and straight legs repeat the end of JumpUp, so the phases join up.
    Pose stretch;
    Crouch(stretch, -mStyle.stance * mStyle.weight);
    Add(stretch, "armF1", -130);
    Add(stretch, "armF2", 40);
    Add(stretch, "armB1", -100);
    Pose tuck;
    Add(tuck, "legF1", -70);
    Add(tuck, "legF2", 100);
    Add(tuck, "legB1", -50);
    Add(tuck, "legB2", 110);
    Add(tuck, "torso", 14);
    Add(tuck, "armF1", -20);
    Add(tuck, "armB1", -30);
    Add(tuck, "head", 10);
    Add(tuck, "hip", 0, 0, 40);
    // The last key brings the torso to 14 - 4 = 10, the value JumpDown's tuck opens with. The leg
    // and hip numbers of the two tucks match as well.
    return Keys(name, {{0, stretch}, {0.1, tuck}, {0.2, tuck + Pose{{"torso", {-4}}}}},
                {Phase::Rise, Phase::Tuck, Phase::Tuck}, {Ease::Out, Ease::InOut});
}

RigAnimation Moves::JumpDown(const std::string& name) const
{
    Pose tuck;
    Add(tuck, "legF1", -70);
    Add(tuck, "legF2", 100);
    Add(tuck, "legB1", -50);
    Add(tuck, "legB2", 110);
    Add(tuck, "torso", 10);
    Add(tuck, "hip", 0, 0, 40);
    Pose reach;
    Add(reach, "legF1", -15);
    Add(reach, "legF2", 10);
    Add(reach, "legB1", 10);
    Add(reach, "legB2", 15);
    Add(reach, "torso", -6);
    Add(reach, "armF1", -80);
    Add(reach, "armB1", -70);
    Add(reach, "footF", 20);
    Add(reach, "footB", 20);
    return Keys(name, {{0, tuck}, {0.2, reach}}, {Phase::Tuck, Phase::Drop}, {Ease::In});
}

// Starts at the deepest point with no lead-in, since the drop has already happened in JumpDown,
// then sinks the torso slightly further before rising to the stance.
RigAnimation Moves::JumpLand(const std::string& name) const
{
    Pose low;
    Crouch(low, 120 * mStyle.weight);
    Add(low, "torso", 20);
    Add(low, "armF1", 30);
    Add(low, "armB1", 40);
    Add(low, "head", -12);
    const double d = T(0.2);
    return Keys(name, {{0, low}, {d * 0.35, low + Pose{{"torso", {4}}}}, {d, {}}},
                {Phase::Crouch, Phase::Crouch, Phase::Rest}, {Ease::Out, Ease::InOut});
}

namespace
{
// Shared by the three guard moves, so raising, holding and the combined version meet in the same
// pose. Its crouch of 40 comes on top of the stance's, making the hip drop 70 with default style,
// and the hips shift 20 back.
Pose GuardPose(const Moves& m)
{
    Pose g;
    m.Crouch(g, 40);
    Moves::Add(g, "armF1", -70);
    Moves::Add(g, "armF2", -30);
    Moves::Add(g, "handF", -20);
    Moves::Add(g, "armB1", -85);
    Moves::Add(g, "armB2", -25);
    Moves::Add(g, "torso", 6);
    Moves::Add(g, "head", 12);
    Moves::Add(g, "hip", 0, 20, 0);
    return g;
}
} // namespace

RigAnimation Moves::GuardStart(const std::string& name) const
{
    return Keys(name, {{0, {}}, {T(0.15), GuardPose(*this)}}, {Phase::Rest, Phase::Guard}, {Ease::Out});
}

// Begins and ends on the guard pose so it can loop; the brace in the middle only presses the chest
// and nods the head.
RigAnimation Moves::GuardHold(const std::string& name) const
{
    const double d = T(0.5);
    Pose g = GuardPose(*this);
    Pose brace = g;
    Add(brace, "chest", 2, 0, 0, 1.0, 0.98);
    Add(brace, "head", 3);
    return Keys(name, {{0, g}, {d * 0.5, brace}, {d, g}}, {Phase::Guard, Phase::Guard, Phase::Guard},
                {Ease::InOut, Ease::InOut});
}

// The three times are absolute seconds, not scaled by tempo, and need 0 < holdFrom < holdTo < d to
// keep the keys in order. The brace falls halfway through the hold: 0.2 and 0.6 put it at 0.4.
RigAnimation Moves::GuardWhole(const std::string& name, double d, double holdFrom, double holdTo) const
{
    const Pose g = GuardPose(*this);
    Pose brace = g;
    Add(brace, "chest", 2, 0, 0, 1.0, 0.98);
    Add(brace, "head", 3);
    return Keys(name, {{0, {}}, {holdFrom, g}, {(holdFrom + holdTo) * 0.5, brace}, {holdTo, g}, {d, {}}},
                {Phase::Rest, Phase::Guard, Phase::Guard, Phase::Guard, Phase::Rest},
                {Ease::Out, Ease::InOut, Ease::InOut, Ease::InOut});
}

RigAnimation Moves::HitLow(const std::string& name) const
{
    const double d = T(0.4);
    // Struck in the gut: the hips snap back, the body folds over them.
    Pose snap;
    Add(snap, "hip", 0, 70, -20);
    Add(snap, "torso", 28);
    Add(snap, "chest", 12);
    Add(snap, "head", 16);
    Add(snap, "armF1", 40);
    Add(snap, "armF2", 40);
    Add(snap, "armB1", 50);
    Add(snap, "legF1", -15);
    Add(snap, "legB1", 10);
    // The snap arrives in the first 15% of the time and most of the rest is recovery. The second
    // hurt key eases the fold from 28 to 22 degrees so the body gives a little before it
    // straightens.
    return Keys(name, {{0, {}}, {d * 0.15, snap}, {d * 0.45, snap + Pose{{"torso", {-6}}}}, {d, {}}},
                {Phase::Rest, Phase::Hurt, Phase::Hurt, Phase::Rest}, {Ease::Out, Ease::InOut, Ease::InOut});
}

RigAnimation Moves::HitHigh(const std::string& name) const
{
    const double d = T(0.45);
    // Struck in the face: the head snaps back, the chest arches, the arms fly open.
    Pose snap;
    Add(snap, "hip", 0, 60, 10);
    Add(snap, "torso", -18);
    Add(snap, "chest", -14);
    Add(snap, "head", -32);
    Add(snap, "armF1", 70);
    Add(snap, "armF2", 50);
    Add(snap, "armB1", 80);
    Add(snap, "legF1", -20);
    Add(snap, "legF2", 20);
    return Keys(name, {{0, {}}, {d * 0.12, snap}, {d * 0.45, snap + Pose{{"head", {8}}}}, {d, {}}},
                {Phase::Rest, Phase::Hurt, Phase::Hurt, Phase::Rest}, {Ease::Out, Ease::InOut, Ease::InOut});
}

namespace
{
// `side` is 1 or -1 and picks one end of the sway. The arms swing against each other: 1 gives 55
// for the front arm and 25 for the back, -1 gives 35 and 45.
Pose Dazed(double side)
{
    Pose p;
    Moves::Add(p, "torso", 8 * side);
    Moves::Add(p, "chest", 4 * side);
    Moves::Add(p, "head", 16 * side);
    Moves::Add(p, "armF1", 45 + 10 * side);
    Moves::Add(p, "armF2", 55);
    Moves::Add(p, "armB1", 35 - 10 * side);
    Moves::Add(p, "armB2", 50);
    Moves::Add(p, "hip", 0, 15 * side, -15);
    return p;
}
} // namespace

// Ends on Dazed(1), where StunLoop starts and ends and where StunFinish begins, so the three can
// follow one another without a jump.
RigAnimation Moves::StunStart(const std::string& name) const
{
    const double d = T(0.35);
    Pose reel = Dazed(-1);
    Add(reel, "head", -20);
    return Keys(name, {{0, {}}, {d * 0.4, reel}, {d, Dazed(1)}}, {Phase::Rest, Phase::Hurt, Phase::Daze},
                {Ease::Out, Ease::InOut});
}

// One full sway over `d`, which is taken as given and not scaled by tempo.
RigAnimation Moves::StunLoop(const std::string& name, double d) const
{
    return Keys(name, {{0, Dazed(1)}, {d * 0.5, Dazed(-1)}, {d, Dazed(1)}}, {Phase::Daze, Phase::Daze, Phase::Daze},
                {Ease::InOut, Ease::InOut});
}

RigAnimation Moves::StunFinish(const std::string& name) const
{
    const double d = T(0.35);
    Pose shake = Dazed(-1);
    // Lifts the head from -16 to +4, clearing the daze before the body returns to the stance.
    Add(shake, "head", 20);
    return Keys(name, {{0, Dazed(1)}, {d * 0.5, shake}, {d, {}}}, {Phase::Daze, Phase::Breathe, Phase::Rest},
                {Ease::InOut, Ease::InOut});
}

namespace
{
// Lying on the back, head away from the opponent (+x), limbs loose.
Pose Flat(const Moves& m, double lift)
{
    Pose p;
    // Cancels the bend that Keys will add with the stance, so the legs start straight before the
    // loose angles below.
    m.Crouch(p, -m.GetStyle().stance * m.GetStyle().weight);
    // Turning the root by -90 swings the whole body about the origin at its feet, laying the
    // upright axis along +x. That axis would lie at height 0, so `lift` raises it to make room for
    // the body's thickness.
    Moves::Add(p, "root", -90, 0, lift);
    Moves::Add(p, "torso", -8);
    Moves::Add(p, "head", -10);
    Moves::Add(p, "armF1", 60);
    Moves::Add(p, "armF2", 40);
    Moves::Add(p, "armB1", 90);
    Moves::Add(p, "armB2", 30);
    Moves::Add(p, "legF1", -15);
    Moves::Add(p, "legF2", 25);
    Moves::Add(p, "legB1", -5);
    Moves::Add(p, "legB2", 10);
    return p;
}
} // namespace

RigAnimation Moves::Fall(const std::string& name) const
{
    const double d = T(0.9);
    Pose struck;
    Add(struck, "torso", -20);
    Add(struck, "head", -30);
    Add(struck, "armF1", 70);
    Add(struck, "armB1", 90);
    Add(struck, "hip", 0, 40, 20);
    Pose air = Flat(*this, 260);
    // Only partly tipped over at the top of the flight: -90 + 40 leaves the root at -50 degrees.
    Add(air, "root", 40);
    Add(air, "legF1", -40);
    Add(air, "legF2", 50);
    // The resting height on the ground. StandUp starts from Flat with the same 110, so change both
    // or the body will jump between the two moves.
    const double lift = 110;
    Pose bounce = Flat(*this, lift + 50);
    Add(bounce, "root", 6);
    return Keys(name,
                {{0, {}},
                 {d * 0.15, struck},
                 {d * 0.5, air},
                 {d * 0.7, Flat(*this, lift)},
                 {d * 0.82, bounce},
                 {d, Flat(*this, lift)}},
                {Phase::Rest, Phase::Hurt, Phase::Hurt, Phase::Down, Phase::Down, Phase::Down},
                {Ease::Out, Ease::InOut, Ease::In, Ease::Out, Ease::In});
}

// The root goes from -90 through -35 back to 0. The kneeling pose names no root turn, so it gets
// the upright 0 that the stance supplies.
RigAnimation Moves::StandUp(const std::string& name) const
{
    const double d = T(0.55);
    // Push off the ground with the back hand, sit up, then rise through a crouch.
    Pose sit;
    Add(sit, "root", -35, 40, 60);
    Add(sit, "torso", 30);
    Add(sit, "armB1", 120);
    Add(sit, "armB2", -20);
    Add(sit, "legF1", -60);
    Add(sit, "legF2", 100);
    Add(sit, "legB1", -40);
    Add(sit, "legB2", 90);
    Pose kneel;
    Crouch(kneel, 120 * mStyle.weight);
    Add(kneel, "torso", 25);
    Add(kneel, "armF1", 30);
    return Keys(name, {{0, Flat(*this, 110)}, {d * 0.35, sit}, {d * 0.65, kneel}, {d, {}}},
                {Phase::Down, Phase::Crouch, Phase::Crouch, Phase::Rest}, {Ease::Out, Ease::InOut, Ease::InOut});
}

// Unlike the moves that return to the stance, this one finishes on its pose, so the winner holds
// it. The flourish is merged after the hop and affects the later keys only.
RigAnimation Moves::Win(const std::string& name, const Pose& flourish) const
{
    const double d = T(1.3);
    Pose hop;
    Crouch(hop, -mStyle.stance * mStyle.weight);
    // Adds to the height the straightened legs already give: with default style the hips rise 30 +
    // 60 = 90 above the stance. The -60 below brings the feet back down while the legs stay
    // straight.
    Add(hop, "hip", 0, 0, 60);
    Add(hop, "armF1", -118);
    Add(hop, "armF2", 10);
    Add(hop, "armB1", 10);
    Add(hop, "head", -12);
    Add(hop, "torso", -6);
    Pose pose = hop;
    Add(pose, "hip", 0, 0, -60);
    Add(pose, "armF2", -30);
    Add(pose, "armB1", 40);
    Add(pose, "armB2", -90);
    pose = pose + flourish;
    return Keys(name, {{0, {}}, {d * 0.25, hop}, {d * 0.45, pose}, {d * 0.75, pose + Pose{{"head", {-6}}}}, {d, pose}},
                {Phase::Rest, Phase::Cheer, Phase::Cheer, Phase::Cheer, Phase::Cheer},
                {Ease::Out, Ease::Out, Ease::InOut, Ease::InOut});
}

// Times are absolute seconds, not scaled by tempo, and must satisfy 0 < prep < hit < recovery < d.
// The three poses are offsets from the stance, like those of the other moves.
RigAnimation Moves::Attack(const std::string& name, double d, double prep, double hit, double recovery,
                           const Pose& wind, const Pose& strike, const Pose& follow, bool withHit) const
{
    RigAnimation a = Keys(name, {{0, {}}, {prep, wind}, {hit, strike}, {recovery, follow}, {d, {}}},
                          {Phase::Rest, Phase::Wind, Phase::Strike, Phase::Recover, Phase::Rest},
                          {Ease::In, Ease::Out, Ease::InOut, Ease::InOut});
    // "fin" comes 8% of the duration before the end, but at least 0.03 seconds: 0.46 for an attack
    // of 0.5, and 0.27 for one of 0.3, where 8% would be only 0.024.
    a.events = {{prep, "prep"}, {recovery, "recovery"}, {d - std::max(0.03, d * 0.08), "fin"}};
    // Without it the strike pose is still keyed at `hit`; only the event is left out.
    if (withHit)
        a.events.push_back({hit, "hit"});
    return a;
}

// Raises the knee and folds the shin under it. With the default body and style the thigh, stance
// included, points almost level forward at about 167 degrees.
Pose Moves::KickWind() const
{
    Pose p;
    Add(p, "legF1", -70);
    Add(p, "legF2", 95);
    Add(p, "footF", -20);
    Add(p, "torso", -14);
    Add(p, "hip", 0, 30, 0);
    Add(p, "armF1", 30);
    Add(p, "armB1", 40);
    return p;
}

Pose Moves::KickStrike() const
{
    Pose p;
    // The front leg straight out at hip height, stretched into the blow; the body leans away from it.
    Add(p, "legF1", -80, 0, 0, mStyle.reach, 1);
    Add(p, "legF2", -6, 0, 0, mStyle.reach, 1);
    Add(p, "footF", 70);
    Add(p, "torso", -30);
    Add(p, "head", 18);
    // The hips travel forward by the lunge while the torso tips back, which carries the kick
    // further without pushing the head into it.
    Add(p, "hip", 0, -mStyle.lunge, 10);
    Add(p, "legB1", 18);
    Add(p, "armF1", 50);
    Add(p, "armB1", 70);
    return p;
}

// Starts from the strike so changes there carry over. The limb stretch stays too, because these
// calls multiply the scale by 1. The hips settle back from -110 to -90 with the default lunge.
Pose Moves::KickFollow() const
{
    Pose p = KickStrike();
    Add(p, "legF1", 20);
    Add(p, "legF2", 30);
    Add(p, "hip", 0, 20, 0);
    return p;
}

Pose Moves::SweepWind() const
{
    Pose p;
    Add(p, "armF1", 70);
    Add(p, "armF2", 30);
    Add(p, "torso", -14);
    Add(p, "chest", -10);
    Add(p, "hip", 0, 35, -10);
    Add(p, "head", 6);
    return p;
}

Pose Moves::SweepStrike() const
{
    Pose p;
    // The front arm swings across at chest height, fully reached out.
    Add(p, "armF1", -55, 0, 0, mStyle.reach, 1);
    // Nearly cancels the stance's -65 bend at the elbow, leaving -5, so the arm reaches out almost
    // straight.
    Add(p, "armF2", 60, 0, 0, mStyle.reach, 1);
    Add(p, "handF", 10);
    Add(p, "torso", 14);
    Add(p, "chest", 10);
    Add(p, "armB1", 50);
    Add(p, "hip", 0, -mStyle.lunge, -20);
    Add(p, "legF1", -18);
    Add(p, "legB1", 20);
    return p;
}

Pose Moves::SweepFollow() const
{
    Pose p = SweepStrike();
    // Carries the arm on past the target, from -55 to -90, instead of pulling it back.
    Add(p, "armF1", -35);
    Add(p, "chest", 6);
    return p;
}

Pose Moves::ChopWind() const
{
    Pose p;
    // Both arms up over the head, rising on the toes.
    Add(p, "armF1", -175);
    Add(p, "armF2", 50);
    Add(p, "armB1", -165);
    Add(p, "armB2", 40);
    Add(p, "torso", -16);
    Add(p, "head", -10);
    // Undoes 80% of the stance's drop, leaving a slight knee bend. With default style the hips end
    // at -30 + 24 + 10 = 4 units above setup height.
    Crouch(p, -mStyle.stance * mStyle.weight * 0.8);
    Add(p, "hip", 0, 25, 10);
    return p;
}

Pose Moves::ChopStrike() const
{
    Pose p;
    // Brought down in front, body folding over it.
    Add(p, "armF1", -20, 0, 0, mStyle.reach, 1);
    Add(p, "armF2", 50);
    Add(p, "armB1", -15);
    Add(p, "armB2", 40);
    Add(p, "torso", 34);
    Add(p, "chest", 8);
    Add(p, "head", 10);
    // Comes on top of the stance's own drop, so the default hips end 90 units below setup height.
    // Weight scales both parts, which makes heavier characters sink further into the blow.
    Crouch(p, 60 * mStyle.weight);
    Add(p, "hip", 0, -mStyle.lunge * 0.8, 0);
    return p;
}

// Lets the body sink on after the blow: the torso folds from 34 to 40 degrees while the front arm
// eases from -20 to -5.
Pose Moves::ChopFollow() const
{
    Pose p = ChopStrike();
    Add(p, "armF1", 15);
    Add(p, "torso", 6);
    return p;
}

} // namespace KRO::DataGen
