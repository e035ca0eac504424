#pragma once
// Archetypes: stored game objects. An ".arch" file in data/Archetypes/ holds one GameObjectBlock; the game
// makes as many live objects from it as it needs. Every piece of code that places an object made from an
// archetype goes through InstantiateArchetype, which does the steps in this order:
//   1 with `refresh` only (fighters, projectiles, the warning box): LoadResource("data\Archetypes\<name>.arch",
//     reload, deferred), so an archetype file edited on disk takes effect at the next placement;
//   2 GetResource<Archetype>("<name>.arch") (an empty wrapper is loaded here);
//   3 no archetype object: stop, no object is made;
//   4 a new GameObject from the factory;
//   5 attached to `target` (as a rule the space of the object that places it) with AddChild;
//   6 GameObject::FromJson with the archetype's document;
//   7 unless told not to start it: GameObject::Initialize, then GameObject::LateInitialize.
// A name that is not a plain file name (IsPlainFileName) is refused and reported, since names come from
// data files too. A document that does not read as a game object (wrong JSON types) is reported with the
// file and the error; the half-made object is deleted and nothing is placed.
//
// A reload of the file deletes the previous Archetype object, so code that keeps archetypes keeps the wrapper
// (TResource<Archetype>) and takes its object at each placement.
#include "Engine/Core/KROBase.h"

#include <nlohmann/json.hpp>
#include <string>

namespace KRO
{

class GameObject;

class Archetype : public IBase
{
    KRO_RTTI(Archetype, IBase)
  public:
    Archetype() = default;
    ~Archetype() override = default;
    // The archetype file reads nothing from and writes nothing into these.
    void FromJson(const json& j) override {}
    void ToJson(json& j) const override {}

    // A copy of the whole document read from the file: one game object. Null when the file could not be read.
    json mDocument;
};

// Whether the new object gets GameObject::Initialize and LateInitialize (step 7). The fighter spawner changes
// the object's components first and starts it itself.
enum class ArchetypeStart
{
    Start,
    DoNotStart,
};

// Steps 1 to 7 above. The new object, owned by `target`, or null when nothing was placed.
GameObject* InstantiateArchetype(const std::string& name, GameObject* target, bool refresh = false,
                                 ArchetypeStart start = ArchetypeStart::Start);
// Steps 4 to 7 from an archetype object the caller took from its wrapper (`source` names it in reports).
GameObject* InstantiateArchetype(const Archetype& archetype, GameObject* target,
                                 ArchetypeStart start = ArchetypeStart::Start, const std::string& source = {});

} // namespace KRO
