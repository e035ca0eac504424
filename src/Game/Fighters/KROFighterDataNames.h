#pragma once
// Every name a fighter finds in the data: its archetype, skeleton, the animations it plays or reads a length
// from, the events its states wait for, its skins, sounds and projectiles. The characters' entries are made
// from the fighter code's own profiles (KROCharacterProfiles.h), so the data's checks read the very names the
// code uses: a renamed animation or sound shows up as a failing check and not as a silent, frozen or invisible
// fighter.
#include "Game/Fighters/KROCharacterProfiles.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace KRO::FighterData
{

struct EventAt
{
    std::string_view animation;
    std::string_view event;
};

// Where a state puts its attack box (local units of the fighter), for the pictures and reach checks.
struct AttackBox
{
    std::string_view animation; // the animation that state plays
    float x, y, width, height;
};

struct Character
{
    std::string_view type;                     // the fighter component ("_type")
    std::string_view archetype;                // in data/Archetypes
    std::string_view skeleton;                 // skeleton descriptor in data/Atlas
    std::vector<std::string_view> played;      // animations the states start
    std::vector<std::string_view> durations;   // animations whose lengths the states read
    std::vector<std::string_view> attacks;     // carry "prep", "recovery" and "fin" (before the end)
    std::vector<std::string_view> hits;        // carry "hit"; no other animation does
    std::vector<EventAt> events;               // further events the code reacts to
    std::vector<std::string_view> sounds;      // file names of the sound table and the extra sounds
    std::vector<std::string_view> projectiles; // archetypes the fighter spawns
    std::vector<AttackBox> boxes;
    std::vector<std::pair<std::string_view, std::string_view>> mixes; // cross-fades the fighter registers
};

inline constexpr std::string_view kSkins[] = {"NEUTRAL", "CORRUPTED"};
inline constexpr std::string_view kEffectsSkeleton = "VFX.spinedata";
// The effect records of data/VFXEvents.json, by the combat event that spawns them.
inline constexpr std::string_view kEffectEvents[] = {"Impact", "Fall", "FootStep", "BlockAttack", "Stunned", "CatBomb"};
// Animations the projectiles play on a hit, by name.
inline constexpr std::string_view kProjectileHitAnimations[] = {"cat minibomb floor", "cat yarn bomb"};

namespace Detail
{

inline void AddOnce(std::vector<std::string_view>& list, const char* name)
{
    if (name && std::find(list.begin(), list.end(), std::string_view(name)) == list.end())
        list.emplace_back(name);
}

// A character's entry from the fighter code's own profile: only the archetype and the events the common
// fighter code waits for are named here.
inline Character FromProfile(const Characters::Profile& p, std::string_view archetype, std::vector<EventAt> events)
{
    Character c;
    c.type = p.mType;
    c.archetype = archetype;
    c.skeleton = p.mSkeleton;
    for (const Characters::StateLook& look : p.mLooks)
    {
        for (const char* name : {look.mAnimation, look.mAnimationLeft, look.mHold, look.mFinish})
            AddOnce(c.played, name);
        const std::string_view state = look.mState;
        if (look.mAnimation && (state == "Kick" || state == "Horizontal" || state == "Vertical" ||
                                state == "Special1" || state == "Special2"))
            AddOnce(c.attacks, look.mAnimation);
        if (look.mbBox && look.mAnimation && state != "AirAttack")
            c.boxes.push_back({look.mAnimation, look.mBoxX, look.mBoxY, look.mBoxWidth, look.mBoxHeight});
    }
    for (const Characters::Duration& d : p.mDurations)
    {
        AddOnce(c.durations, d.mAnimation);
        AddOnce(c.durations, d.mPlus);
    }
    for (const Characters::Hit& hit : p.mHits)
    {
        const char* state = Characters::StateOfAction(hit.mActionId);
        const Characters::StateLook* look = state ? p.Look(state) : nullptr;
        if (look)
            AddOnce(c.hits, look->mAnimation);
    }
    c.events = std::move(events);
    for (const Characters::EventProjectile& e : p.mEventProjectiles)
    {
        const Characters::StateLook* look = p.Look(e.mState);
        if (look && look->mAnimation)
            c.events.push_back({look->mAnimation, e.mEvent});
    }
    for (const Characters::Sound& sound : p.mSounds)
        AddOnce(c.sounds, sound.mFile);
    for (const char* file : p.mOtherSounds)
        AddOnce(c.sounds, file);
    for (const char* projectile : p.mProjectiles)
        AddOnce(c.projectiles, projectile);
    for (const Characters::Mix& mix : p.mMixes)
        c.mixes.emplace_back(mix.mFrom, mix.mTo);
    return c;
}

} // namespace Detail

inline const std::vector<Character>& Characters()
{
    static const std::vector<Character> table = {
        Detail::FromProfile(Characters::Yokai(), "Yokai.arch", {{"Move_F", "footstep"}, {"Move_B", "footstep"}}),
        Detail::FromProfile(Characters::Moth(), "Moth.arch", {{"Move_F", "footstep"}, {"Move_B", "footstep"}}),
        // The yarn bomb's event is the common fighter code's, played by the Cat's second special.
        Detail::FromProfile(Characters::Cat(), "CatKeeper.arch",
                            {{"Move_F", "footstep"}, {"Move_B", "footstep"}, {"Atk_special1", "CatFX_yarnbomb"}}),
        Detail::FromProfile(Characters::Mafia(), "Mafia.arch", {{"Move_F", "footstep"}, {"Move_B", "footstep"}}),
    };
    return table;
}

} // namespace KRO::FighterData
