#include "Engine/Scene/KROSpace.h"

#include "Engine/Scene/KROTransformComp.h"

#include <unordered_set>

namespace KRO
{

Space::Space()
{
    mSpace = this;
}

Space::~Space()
{
    // The queue owns nothing; the GameObject destructor then ends the components and any children left.
    mPendingDestroy.clear();
}

void Space::LateInitialize()
{
    LateInitializeChildren();
}

void Space::Shutdown()
{
    ShutdownChildren();
    mPendingDestroy.clear();
}

void Space::DestroyObject(GameObject* object)
{
    if (!object || object->mbPendingDestroy)
        return;
    object->mbPendingDestroy = true;
    mPendingDestroy.push_back(object);
}

void Space::Update()
{
    // Worked off in rounds, because deleting an object can queue others (a component's OnDestroy may
    // destroy something else). Before each round the live objects below the space are listed while every
    // pointer is still valid: a queued object that is no longer among them was already deleted with an
    // earlier one, and one below another queued object goes with that ancestor.
    while (!mPendingDestroy.empty())
    {
        std::vector<GameObject*> batch;
        batch.swap(mPendingDestroy);

        const std::vector<GameObject*> live = GetDescendants();
        const std::unordered_set<GameObject*> alive(live.begin(), live.end());
        std::unordered_set<GameObject*> queued;
        for (GameObject* object : batch)
            if (alive.count(object) && object->mbPendingDestroy)
                queued.insert(object);

        std::vector<GameObject*> roots;
        std::unordered_set<GameObject*> taken;
        for (GameObject* object : batch)
        {
            if (!queued.count(object) || taken.count(object))
                continue;
            bool belowQueued = false;
            for (GameObject* up = object->mParent; up && up != this; up = up->mParent)
                if (queued.count(up))
                {
                    belowQueued = true;
                    break;
                }
            if (!belowQueued)
            {
                roots.push_back(object);
                taken.insert(object);
            }
        }

        for (GameObject* object : roots)
            // The destructor takes the object out of its parent's list and ends its components and children.
            delete object;
    }
    UpdateWorldTransforms();
}

void Space::UpdateWorldTransforms()
{
    std::vector<GameObject*> queue;
    for (GameObject* child : mChildren)
        if (child)
            queue.push_back(child);
    for (size_t i = 0; i < queue.size(); ++i)
    {
        GameObject* object = queue[i];
        if (TransformComp* transform = object->GetComp<TransformComp>())
            transform->UpdateWorld();
        for (GameObject* child : object->mChildren)
            if (child)
                queue.push_back(child);
    }
}

std::vector<GameObject*> Space::FindAllByTag(const std::string& tag) const
{
    std::vector<GameObject*> found;
    for (GameObject* child : mChildren)
    {
        if (!child)
            continue;
        if (child->mTag == tag)
            found.push_back(child);
        for (GameObject* grandchild : child->mChildren)
            if (grandchild && grandchild->mTag == tag)
                found.push_back(grandchild);
    }
    return found;
}

} // namespace KRO
