#pragma once
// A fingerprint of the fight, frame by frame: both fighters' positions, velocities, healths, facings, action
// ids, action and vulnerability states (with their time in state) and track-0 animation times, taken as exact
// bits. Two runs that agree frame by frame on it have played the same fight; where they part, Difference
// names what moved first.
#include <cstdint>
#include <string>
#include <vector>

namespace KRO
{
class Fighter;
}

namespace KROTest::Fight
{

// What one fighter looks like at the end of a frame.
struct FighterState
{
    bool mbPresent = false;
    float mX = 0.0f, mY = 0.0f, mZ = 0.0f;
    float mVelocityX = 0.0f, mVelocityY = 0.0f;
    float mHealth = 0.0f;
    int mFacing = 0;
    int mActionId = 0;
    bool mbKnockedOut = false;
    bool mbGrounded = false;
    std::string mActionState;
    float mActionTime = 0.0f;
    std::string mVulnerabilityState;
    float mAnimationTime = 0.0f;
};

// Both fighters ("Player1" first).
struct FightState
{
    FighterState mFighters[2];
};

// The state of one fighter (absent when null).
FighterState CaptureFighter(const KRO::Fighter* fighter);
// The fighters named "Player1" and "Player2" in any space.
FightState CaptureFight();
// FNV-1a over every field's bytes (floats by their bit patterns, so -0 and 0 differ and NaN is caught).
std::uint64_t HashFight(const FightState& state);
// "" when the two agree bit for bit; else every differing field, as "Player2.health 1000 -> 940".
std::string Difference(const FightState& a, const FightState& b);

// A run's states and hashes, one per frame.
struct FightTrace
{
    void Add(const FightState& state);
    // -1 when the traces agree for every frame both have; else the first frame whose hash differs.
    int FirstDifference(const FightTrace& other) const;
    // A message naming the first differing frame and the fields, or "" when they agree (lengths included).
    std::string Compare(const FightTrace& other) const;

    std::vector<FightState> mStates;
    std::vector<std::uint64_t> mHashes;
};

} // namespace KROTest::Fight
