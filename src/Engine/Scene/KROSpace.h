#pragma once
// Space: a GameObject whose children are a level's top-level objects. Objects are destroyed through
// Space::DestroyObject, which defers the deletion to the end of the space's next Update, so an object queued
// during a frame keeps running (and is still found by the lookups) until then. Update then recomputes the
// world transform of every object below the space, parents before children.
//
// A space's mSpace points to itself and it has no parent. Made through Factory::Create<Space>.
#include "Engine/Scene/KROGameObject.h"

#include <string>
#include <vector>

namespace KRO
{

class Space : public GameObject
{
    KRO_RTTI(Space, GameObject)
  public:
    Space();
    ~Space() override;

    // Each child's LateInitialize, in list order. Objects attached during the pass were started by whoever
    // attached them (archetype instances are late-initialised there), so they are not visited a second time.
    // The space's own components are not visited.
    void LateInitialize() override;
    // For each child in order: its Shutdown, then delete it; the child list ends empty. The space's own
    // components are left to the destructor.
    void Shutdown() override;
    // The deferred deletions in queue order (an object queued while the queue is worked off is deleted in the
    // same pass), then UpdateWorldTransforms. Once per frame, after logic, physics and collision.
    virtual void Update();

    // Queues `object` for deletion at the end of the next Update. An object already queued (its
    // mbPendingDestroy set) is not queued again. An object below another queued object goes with it.
    void DestroyObject(GameObject* object);
    // Breadth first over every object below the space: an object with a TransformComp (exact type) gets
    // world = parent world * local, or a copy of local without a parent transform. Objects without one pass
    // their children through.
    void UpdateWorldTransforms();

    // The children and grandchildren carrying `tag`, each child before its own children.
    std::vector<GameObject*> FindAllByTag(const std::string& tag) const;

    std::vector<GameObject*> mPendingDestroy; // not owned: queued objects stay in the tree until deleted
};

} // namespace KRO
