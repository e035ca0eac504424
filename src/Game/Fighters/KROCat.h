#pragma once
// Cat: character id 2. Its skeleton "cat skeleton.spinedata", its sounds, playback speeds and state table,
// its hit table, the invisible bullet of its horizontal attack and the bomb of its first special move.
//
// Its state names cross over on the specials (kept as the data expects): the state "Special1" plays
// "Atk_special2" but lasts the length of "Atk_special1"; "Special2" plays "Atk_special1" and lasts the length
// of "Atk_special2". A back dash while facing left plays "Dash_A".
//
// Hit table (the own action id at the "hit" event): the jump phases 2-6 kind 6, 80, "FallDown" with the box
// placed at (-500, 100) 800 x 800 first; 15 kind 6, 80, "FallDown"; 17 kind 1, 60, "GetHitLow"; 20 kind 3,
// 130, "FallDown"; 23 kind 2, 70, "GetHitHigh"; 26 kind 5, 240, "FallDown". 25 sends none: its bomb does
// the damage.
#include "Game/Fighters/KROFighter.h"

namespace KRO
{

class Cat : public Fighter
{
    KRO_RTTI(Cat, Fighter)
  public:
    struct HitRow
    {
        int mKind;
        int mDamage;
        const char* mReaction;
    };
    // The row for an action id, or null when that id sends no hit.
    static const HitRow* FindHit(int actionId);

    void OnCreate() override;
    void LateInitialize() override;
    // Removes the five subscriptions of LateInitialize.
    void OnDestroy() override;
    void BuildStates() override;
    // A request naming the current state is ignored; any other is a command.
    bool OnChangeStateEvent(ChangeStateEvent* event) override;
    // The common events first; then "CatFX_minibomb" (the bomb, only in Special1) and "hit".
    void OnSpineEvent(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                      spine::Event* event) override;
};

} // namespace KRO
