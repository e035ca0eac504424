#pragma once
// CharacterFighter: what the four playable characters share on top of Fighter, run from the character's
// profile (KROCharacterProfiles.h). It is not a type of its own for the factory or the files: each character
// registers as its own type with the parent "Fighter".
//
// OnCreate: the Fighter's; the skeleton resource and shader program; the skeleton's OnCreate run early so the
// skeleton exists from here on; the Player-2 flag (where the profile says so); the sound table; the id.
// LateInitialize: the object scale (where the profile gives one, before the Fighter's, which mirrors it by
// the facing); the Fighter's; the body box; the five subscriptions (ChangeStateEvent under the profile's
// computer-opponent component); the cross-fades, the setup pose and "Idle" (where the profile says so) and
// the listener; BuildStates; durations; counter moves; playback speeds; dash speed.
// OnSpineEvent: the Fighter's events; a profile projectile on its event at its action id; then "hit" sends
// the hit table's HitEvent for the current action id (the jump phases place their box first).
#include "Game/Fighters/KROCharacterProfiles.h"
#include "Game/Fighters/KROFighter.h"

#include <initializer_list>
#include <utility>

namespace KRO
{

namespace Logic
{
class State;
}

class CharacterFighter : public Fighter
{
  public:
    explicit CharacterFighter(const Characters::Profile& profile) : mProfile(profile) {}

    void OnCreate() override;
    void LateInitialize() override;
    // Removes the five subscriptions of LateInitialize.
    void OnDestroy() override;
    // A request naming the current action state is ignored; any other becomes this fighter's command.
    bool OnChangeStateEvent(ChangeStateEvent* event) override;
    void OnSpineEvent(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                      spine::Event* event) override;

    const Characters::Profile& Profile() const { return mProfile; }
    // Places the attack box (local to the fighter), size as its scale, rotation 0.
    void PlaceAttackBox(float x, float y, float width, float height);
    // Whether a command would pass the first command rule now: no change pending, input not locked.
    bool TakesCommands() const;

  protected:
    // Adds the action states in the given order, makes "Idle" the initial one and resets the machine, then
    // adds and resets the vulnerability states.
    void InstallStates(std::initializer_list<std::pair<const char*, Logic::State*>> states);

  private:
    const Characters::Profile& mProfile;
};

} // namespace KRO
