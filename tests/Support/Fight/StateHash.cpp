/*
 * Takes snapshots of both fighters, reduces each snapshot to a 64-bit hash and explains where two
 * runs part. CaptureFight fills a FightState, FightTrace::Add stores it beside its hash, and
 * Compare finds the first frame whose hashes differ and asks Difference for the fields. HashFight
 * and Difference must cover the same fields: one that is hashed but not listed would give a
 * differing frame with no explanation. A new field therefore goes into FighterState,
 * CaptureFighter, HashFight and Difference together.
 */
#include "Fight/StateHash.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Logic/KROStateMachine.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/FrameDriver.h"
#include "Game/Fighters/KROFighter.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace KROTest::Fight
{

using namespace KRO;

namespace
{

std::string StateName(const Logic::StateMachine* machine)
{
    // A missing machine and a machine with no current state both read as an empty name, and as
    // time 0 in StateTime.
    return machine && machine->mCurrent ? machine->mCurrent->mName : std::string();
}

float StateTime(const Logic::StateMachine* machine)
{
    return machine && machine->mCurrent ? machine->mCurrent->mTimeInState : 0.0f;
}

class Fnv
{
  public:
    void Bytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
        {
            mHash ^= p[i];
            mHash *= 1099511628211ull;
        }
    }
    void Float(float v)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void Int(std::int32_t v) { Bytes(&v, sizeof v); }
    void Text(const std::string& s)
    {
        // The length goes in first so that neighbouring strings cannot run together: "ab" then "c"
        // and "a" then "bc" would otherwise feed the same bytes.
        Int(static_cast<std::int32_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    std::uint64_t mHash = 1469598103934665603ull;
};

bool SameBits(float a, float b)
{
    // Comparing bytes instead of values keeps this in step with the hash: 0 and -0 differ, while a
    // NaN matches a NaN with the same bits.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Floats printed so that two different bit patterns never read the same.
std::string Show(float v)
{
    std::ostringstream out;
    // Nine significant digits are enough to tell any two different finite floats apart; the
    // default of six would print some of them alike.
    out.precision(9);
    out << v;
    return out.str();
}

void Field(std::ostringstream& out, const char* fighter, const char* name, float a, float b)
{
    if (!SameBits(a, b))
        out << fighter << "." << name << " " << Show(a) << " -> " << Show(b) << "; ";
}

template <typename T>
void FieldOf(std::ostringstream& out, const char* fighter, const char* name, const T& a, const T& b)
{
    // Used for bools, ints and strings, where == is already exact; a bool prints as 0 or 1.
    if (!(a == b))
        out << fighter << "." << name << " " << a << " -> " << b << "; ";
}

} // namespace

FighterState CaptureFighter(const Fighter* fighter)
{
    FighterState s;
    if (!fighter)
        return s;
    // This flag is hashed too, so an absent fighter differs from a present one whose fields are
    // all zero. A present fighter without a transform, body or skeleton keeps the defaults for
    // those fields.
    s.mbPresent = true;
    if (fighter->mTransform)
    {
        const KRVec3& p = fighter->mTransform->mLocal.position;
        s.mX = p.x;
        s.mY = p.y;
        s.mZ = p.z;
    }
    if (fighter->mRigidBody)
    {
        s.mVelocityX = fighter->mRigidBody->mVelocity.x;
        s.mVelocityY = fighter->mRigidBody->mVelocity.y;
    }
    s.mHealth = fighter->mHealth;
    s.mFacing = fighter->mFacing;
    s.mActionId = fighter->mActionId;
    s.mbKnockedOut = fighter->mbKnockedOut;
    s.mbGrounded = fighter->mbGrounded;
    s.mActionState = StateName(fighter->mActionMachine);
    s.mActionTime = StateTime(fighter->mActionMachine);
    s.mVulnerabilityState = StateName(fighter->mVulnerabilityMachine);
    // Track time keeps counting through loops: 0.75 s into a looping 0.5 s animation it reads
    // 0.75, not 0.25, so runs that are a whole loop apart still differ.
    if (fighter->mSkeleton && fighter->mSkeleton->mAnimState)
        if (const spine::TrackEntry* entry = fighter->mSkeleton->mAnimState->getCurrent(0))
            s.mAnimationTime = entry->getTrackTime();
    return s;
}

FightState CaptureFight()
{
    FightState state;
    state.mFighters[0] = CaptureFighter(FindFighter("Player1"));
    state.mFighters[1] = CaptureFighter(FindFighter("Player2"));
    return state;
}

std::uint64_t HashFight(const FightState& state)
{
    Fnv h;
    for (const FighterState& f : state.mFighters)
    {
        h.Int(f.mbPresent ? 1 : 0);
        // The order of the fields is part of the hash, so hashes compare only between traces made
        // with the same order.
        for (float v : {f.mX, f.mY, f.mZ, f.mVelocityX, f.mVelocityY, f.mHealth, f.mActionTime, f.mAnimationTime})
            h.Float(v);
        h.Int(f.mFacing);
        h.Int(f.mActionId);
        // Packs two flags into one value: knocked out adds 1 and grounded adds 2, so both together
        // give 3.
        h.Int((f.mbKnockedOut ? 1 : 0) | (f.mbGrounded ? 2 : 0));
        h.Text(f.mActionState);
        h.Text(f.mVulnerabilityState);
    }
    return h.mHash;
}

std::string Difference(const FightState& a, const FightState& b)
{
    std::ostringstream out;
    const char* names[2] = {"Player1", "Player2"};
    for (int i = 0; i < 2; ++i)
    {
        const FighterState& x = a.mFighters[i];
        const FighterState& y = b.mFighters[i];
        const char* n = names[i];
        FieldOf(out, n, "present", x.mbPresent, y.mbPresent);
        Field(out, n, "x", x.mX, y.mX);
        Field(out, n, "y", x.mY, y.mY);
        Field(out, n, "z", x.mZ, y.mZ);
        Field(out, n, "velocity.x", x.mVelocityX, y.mVelocityX);
        Field(out, n, "velocity.y", x.mVelocityY, y.mVelocityY);
        Field(out, n, "health", x.mHealth, y.mHealth);
        FieldOf(out, n, "facing", x.mFacing, y.mFacing);
        FieldOf(out, n, "actionId", x.mActionId, y.mActionId);
        FieldOf(out, n, "knockedOut", x.mbKnockedOut, y.mbKnockedOut);
        FieldOf(out, n, "grounded", x.mbGrounded, y.mbGrounded);
        FieldOf(out, n, "actionState", x.mActionState, y.mActionState);
        Field(out, n, "actionTime", x.mActionTime, y.mActionTime);
        FieldOf(out, n, "vulnerabilityState", x.mVulnerabilityState, y.mVulnerabilityState);
        Field(out, n, "animationTime", x.mAnimationTime, y.mAnimationTime);
    }
    return out.str();
}

void FightTrace::Add(const FightState& state)
{
    // Both lists grow together, because Compare uses an index found in mHashes to read mStates;
    // pushing to one alone would break that.
    mStates.push_back(state);
    mHashes.push_back(HashFight(state));
}

int FightTrace::FirstDifference(const FightTrace& other) const
{
    // Only the common frames are compared, so a run of 100 frames against a matching one of 120
    // gives -1, as does an empty trace. Compare checks the lengths separately.
    const size_t n = std::min(mHashes.size(), other.mHashes.size());
    for (size_t i = 0; i < n; ++i)
        if (mHashes[i] != other.mHashes[i])
            return static_cast<int>(i);
    return -1;
}

std::string FightTrace::Compare(const FightTrace& other) const
{
    const int first = FirstDifference(other);
    // A differing frame is reported before a differing length, with this trace's value left of the
    // arrow and the other's right.
    if (first >= 0)
        return "first differing frame " + std::to_string(first) + ": " +
               Difference(mStates[static_cast<size_t>(first)], other.mStates[static_cast<size_t>(first)]);
    if (mHashes.size() != other.mHashes.size())
        return "the runs agree on their common frames but one has " + std::to_string(mHashes.size()) +
               " frames and the other " + std::to_string(other.mHashes.size());
    return "";
}

} // namespace KROTest::Fight
