#include "Engine/Scene/KROSpace.h"

#include "Engine/Scene/KROTransformComp.h"

#include <algorithm>

namespace KRO
{

Space::Space()
{
    mSpace = this;
}

Space::~Space()
{
    // The queue owns nothing; the GameObject destructor then ends the components and any children left.
    ReleaseQueue();
}

void Space::LateInitialize()
{
    // By index with the length read again at every step: an object a child attaches here during the pass is
    // reached too, unless whoever placed it has already late-initialised it.
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        GameObject* child = mChildren[i];
        if (child && !child->mbLateInitialized)
            child->LateInitialize();
    }
}

void Space::Shutdown()
{
    // The children leave the queue as they are deleted; what is left lives elsewhere.
    ShutdownChildren();
    ReleaseQueue();
}

void Space::DestroyObject(GameObject* object)
{
    if (!object || object == this || object->mbPendingDestroy)
        return;
    object->mbPendingDestroy = true;
    object->mDestroyQueue = this;
    mPendingDestroy.push_back(object);
}

void Space::ForgetQueued(GameObject* object)
{
    auto it = std::find(mPendingDestroy.begin(), mPendingDestroy.end(), object);
    if (it == mPendingDestroy.end())
        return;
    mPendingDestroy.erase(it);
    object->mbPendingDestroy = false;
    object->mDestroyQueue = nullptr;
}

void Space::ReleaseQueue()
{
    for (GameObject* object : mPendingDestroy)
    {
        object->mbPendingDestroy = false;
        object->mDestroyQueue = nullptr;
    }
    mPendingDestroy.clear();
}

void Space::Update()
{
    // Every queued object is alive (a dying object leaves the queue by itself), so the queue is worked off
    // front to back: the objects below a deleted one leave it as they go, and objects queued by a component's
    // OnDestroy are appended and deleted in this same pass. The flag stays up while the object dies, so a
    // second DestroyObject on it from its own components is ignored.
    while (!mPendingDestroy.empty())
    {
        GameObject* object = mPendingDestroy.front();
        mPendingDestroy.erase(mPendingDestroy.begin());
        object->mDestroyQueue = nullptr;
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
