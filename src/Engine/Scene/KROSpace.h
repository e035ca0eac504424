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

    // Each child's LateInitialize, walking the list by index and reading its length again at every step, so
    // children attached during the pass are reached too. A child already late-initialised (by the instancer
    // that placed it, mbLateInitialized) is skipped, so nothing is late-initialised twice. The space's own
    // components are not visited.
    void LateInitialize() override;
    // For each child in order: its Shutdown, then delete it; the child list ends empty. Objects still queued
    // that lived elsewhere leave the queue with their flag lowered. The space's own components are left to
    // the destructor.
    void Shutdown() override;
    // The deferred deletions in queue order: each queued object leaves its parent (wherever it lives now:
    // attached later or moved to another space) and is deleted with its subtree. An object queued while the
    // queue is worked off is deleted in the same pass. Then UpdateWorldTransforms. Once per frame, after
    // logic, physics and collision.
    virtual void Update();

    // Queues `object` for deletion at the end of the next Update. An object already queued (its
    // mbPendingDestroy set, by this space or another) is not queued again. An object below another queued
    // object goes with it. An object deleted before the update leaves the queue by itself.
    void DestroyObject(GameObject* object);
    // Takes `object` out of the queue and lowers its flag; nothing when it is not queued here. Called by a
    // dying object.
    void ForgetQueued(GameObject* object);
    // Breadth first over every object below the space: an object with a TransformComp (exact type) gets
    // world = parent world * local, or a copy of local without a parent transform. Objects without one pass
    // their children through.
    void UpdateWorldTransforms();

    // The children and grandchildren carrying `tag`, each child before its own children.
    std::vector<GameObject*> FindAllByTag(const std::string& tag) const;

    std::vector<GameObject*> mPendingDestroy; // not owned: always live; queued objects stay in place until deleted

  private:
    // Lowers the flag of every object still queued and empties the queue.
    void ReleaseQueue();
};

} // namespace KRO
