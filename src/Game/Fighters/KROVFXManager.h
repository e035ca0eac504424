#pragma once
// VFXManager: the combat effects of a fight scene. It reads the effect table "data/VFXEvents.json" and, for
// each of six combat events, creates an instance of the archetype configured for that event's effect key at
// the event's point, in its own space, while fewer than the configured number of that effect are alive. For
// footsteps it also has the stepping fighter play its walk sound, whether or not an effect is made.
//
//   event        effect key     position (x, y, depth)   direction
//   ImpactEvent  "Impact"       hit point, 1.5           +1
//   HitFloor     "Fall"         x, y + 25, -0.5          +1
//   FootStep     "FootStep"     x, y, -0.5               the event's (-1 mirrors the effect)
//   BlockAttack  "BlockAttack"  x, y, 1.5                +1
//   Stunned      "Stunned"      x, y, -0.5               +1
//   CatBomb      "CatBomb"      x, y - 50, 1.5           +1
// Depth 1.5 is in front of the fighters, -0.5 behind them.
//
// Effect table: a JSON array of records {"sourceEvent": effect key, "archName": archetype file name with its
// extension, "maxAlive": int}; a top-level object is taken member by member in key order. The first record of
// a key counts. "maxAlive" 0 never creates the effect; a negative value sets no cap (compared unsigned).
// A missing table gives no effects, silently; a damaged one counts as empty (reported); a record that lacks a
// key or holds a value of the wrong type is skipped (reported). An archetype that cannot be found is never
// instanced.
//
// Live effects are kept as handles (KROEffectHandle.h): an effect leaves the count the moment it asks for its
// destruction, and nothing here ever reads an effect object after that.
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Math/KRVec3.h"
#include "Game/Fighters/KROEffectHandle.h"
#include "Game/Fighters/KROFightEvents.h"

#include <map>
#include <string>
#include <vector>

namespace KRO
{

class Archetype;
class GameObject;
class IEvent;
template <typename T> class TResource;

struct VFXEventEntry
{
    std::string mSourceEvent;
    std::string mArchetypeName;
    int mMaxAlive = 0;
};

class VFXManager : public LogicComp
{
    KRO_RTTI(VFXManager, LogicComp)
  public:
    // Loads the table and its archetypes.
    void OnCreate() override;
    // Subscribes the one combat handler to the six events (broadcast).
    void LateInitialize() override;
    void OnDestroy() override;
    // Drops the effects that are gone or queued for destruction from the live lists.
    void Update() override;

    // The effect for one combat event; the type is told by the event's type record.
    bool OnCombatEvent(IEvent* event);
    // One effect of `key` under `parent` at the world point, mirrored for direction -1; null when the key has
    // no record, its archetype is missing or its cap is reached.
    GameObject* SpawnEffect(GameObject* parent, const std::string& key, KRVec3 position, int direction);
    // The live effects of `key` (after dropping the gone ones).
    size_t LiveCount(const std::string& key);

    // Reads a table document into the table (test seam of OnCreate; the archetypes are looked up too).
    void LoadTable(const json& document, const std::string& source);

    std::string mTablePath = "data/VFXEvents.json";
    std::map<std::string, VFXEventEntry> mTable;
    std::map<std::string, std::vector<EffectHandle>> mLiveInstances;
    // The wrappers outlive a reload of their archetype, so the object is taken from them at each spawn.
    std::map<std::string, TResource<Archetype>*> mArchetypes;

  private:
    // The six subscriptions, each handing its event on to OnCombatEvent.
    bool OnImpact(ImpactEvent* event) { return OnCombatEvent(event); }
    bool OnHitFloor(HitFloor* event) { return OnCombatEvent(event); }
    bool OnFootStep(FootStep* event) { return OnCombatEvent(event); }
    bool OnBlockAttack(BlockAttack* event) { return OnCombatEvent(event); }
    bool OnStunned(Stunned* event) { return OnCombatEvent(event); }
    bool OnCatBomb(CatBomb* event) { return OnCombatEvent(event); }
    void Prune(std::vector<EffectHandle>& live);
    bool mbSubscribed = false;
};

} // namespace KRO
