#pragma once
// The body every fighter is built on: a two-legged skeleton facing left with its feet at the origin, the joint
// positions its painters draw to, and the shared moves (idle, walks, dashes, jump phases, guard, hits, stun,
// fall, stand-up, the three ground attacks, win) as key poses. Each character gives its proportions and its
// own "style" numbers, and a decorate hook moves its own extra bones (tail, wings, coat, flame) at each key,
// so the moves read the same across the cast while every character keeps its own timing and silhouette.
#include <functional>
#include <string>

#include "FighterRig.h"

namespace KRO::DataGen
{

struct Body
{
    double thigh = 230, shin = 230, foot = 120, ankle = 45;
    double torso = 170, chest = 180, head = 200;
    double upperArm = 180, forearm = 170, hand = 70;
    double hipHalf = 40;            // half the hip width (leg roots)
    double shoulderDrop = 40;       // shoulders below the top of the chest
    double lean = 8;                // forward lean of the torso in the setup pose, degrees
    double legF = -102, legB = -80; // world directions of the legs in the setup pose
    double armF = -105, armB = -80;
};

struct Point
{
    double x = 0, y = 0;
};

// Joint positions of the setup pose (world units).
struct Joints
{
    Point hip, chest, neck, headTop;
    Point shoulderF, elbowF, wristF, handTipF;
    Point shoulderB, elbowB, wristB, handTipB;
    Point legRootF, kneeF, ankleF, toeF;
    Point legRootB, kneeB, ankleB, toeB;
};

// Appends the body's bones (root, hip, torso, chest, head, arms, legs) to the rig and returns its joints.
Joints AddHumanoid(Rig& rig, const Body& body);

// Per-character feel of the shared moves.
struct Style
{
    double tempo = 1.0;  // scales every shared duration
    double stance = 30;  // knee bend of the stance (hip drop, units)
    double bounce = 14;  // idle breathing depth
    double stride = 28;  // walk swing of the thighs, degrees
    double reach = 1.25; // stretch of the striking limb at the hit
    double lunge = 110;  // forward travel of the hips at a strike
    double weight = 1.0; // >1 heavier: deeper crouches, slower recovery
};

enum class Phase
{
    Rest,
    Breathe,
    Step,
    Crouch,
    Rise,
    Tuck,
    Drop,
    Guard,
    Wind,
    Strike,
    Recover,
    Hurt,
    Daze,
    Down,
    Cheer,
    Dash
};

// Called for each key the shared moves make: adds the character's own bones to the pose.
using Decorate = std::function<void(Pose& pose, Phase phase, int keyIndex)>;

class Moves
{
  public:
    Moves(const Body& body, const Style& style, Decorate decorate)
        : mBody(body), mStyle(style), mDecorate(std::move(decorate))
    {
    }

    // The standing guard every move starts and ends on.
    Pose Stance() const;
    // Legs bent so the hips drop by `drop` while the feet stay near the ground.
    void Crouch(Pose& pose, double drop) const;
    static void Add(Pose& pose, const std::string& bone, double rot, double x = 0, double y = 0, double sx = 1,
                    double sy = 1);

    RigAnimation Idle(const std::string& name) const;
    RigAnimation IdleBreak(const std::string& name) const;
    RigAnimation Walk(const std::string& name, bool forward) const;
    RigAnimation Dash(const std::string& name, bool forward, double duration) const;
    // The five jump phases, in order.
    RigAnimation JumpPrep(const std::string& name) const;
    RigAnimation JumpUp(const std::string& name) const;
    RigAnimation JumpApex(const std::string& name) const;
    RigAnimation JumpDown(const std::string& name) const;
    RigAnimation JumpLand(const std::string& name) const;
    // Guard: raising it, holding it (looping), or the whole of both with a hold between `holdFrom` and `holdTo`.
    RigAnimation GuardStart(const std::string& name) const;
    RigAnimation GuardHold(const std::string& name) const;
    RigAnimation GuardWhole(const std::string& name, double duration, double holdFrom, double holdTo) const;
    RigAnimation HitLow(const std::string& name) const;
    RigAnimation HitHigh(const std::string& name) const;
    RigAnimation StunStart(const std::string& name) const;
    RigAnimation StunLoop(const std::string& name, double duration) const;
    RigAnimation StunFinish(const std::string& name) const;
    RigAnimation Fall(const std::string& name) const;
    RigAnimation StandUp(const std::string& name) const;
    // A hop into a raised-fist pose; `flourish` is laid over the pose keys (a character's own finish).
    RigAnimation Win(const std::string& name, const Pose& flourish = {}) const;

    // An attack from three poses over the stance: anticipation at `prep`, the strike at `hit`, a follow-through
    // held until `recovery`, back to the stance at the end; events "prep", "hit" (unless withHit is false),
    // "recovery" and "fin" (a little before the end).
    RigAnimation Attack(const std::string& name, double duration, double prep, double hit, double recovery,
                        const Pose& wind, const Pose& strike, const Pose& follow, bool withHit = true) const;
    // The three ground attacks' poses (kick at hip height, sweep at chest height, overhead swing down).
    Pose KickWind() const;
    Pose KickStrike() const;
    Pose KickFollow() const;
    Pose SweepWind() const;
    Pose SweepStrike() const;
    Pose SweepFollow() const;
    Pose ChopWind() const;
    Pose ChopStrike() const;
    Pose ChopFollow() const;

    const Style& GetStyle() const { return mStyle; }
    double T(double seconds) const { return seconds * mStyle.tempo; }

    // Builds an animation from key poses laid over the stance, decorated per key with the given phases.
    RigAnimation Keys(const std::string& name, const std::vector<std::pair<double, Pose>>& keys,
                      const std::vector<Phase>& phases, const std::vector<Ease>& eases) const;

  private:
    Body mBody;
    Style mStyle;
    Decorate mDecorate;
};

// Merges b into a: rotations and translations add, scales multiply.
Pose operator+(Pose a, const Pose& b);

} // namespace KRO::DataGen
