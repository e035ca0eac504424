#include "Engine/Editor/KROEditorActions.h"

#include "Engine/Scene/KROComponent.h"
#include "Engine/Scene/KROGameObject.h"

#include <algorithm>

namespace KRO
{

namespace
{

template <typename T> bool Erase(std::vector<T*>& list, T* item)
{
    auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

} // namespace

SerializeEditorAction::SerializeEditorAction(IComp* target, json before, json after)
    : mTarget(target), mBefore(std::move(before)), mAfter(std::move(after))
{
}

void SerializeEditorAction::Undo()
{
    if (mTarget)
        mTarget->FromJson(mBefore);
}

void SerializeEditorAction::Redo()
{
    if (mTarget)
        mTarget->FromJson(mAfter);
}

CreateObjectAction::CreateObjectAction(GameObject* object, GameObject* parent) : mObject(object), mParent(parent) {}

CreateObjectAction::~CreateObjectAction()
{
    // A held object is in no parent's list, so its own destructor is all it takes.
    if (mbHolds)
        delete mObject;
}

void CreateObjectAction::ForgetScene()
{
    mParent = nullptr;
}

void CreateObjectAction::Undo()
{
    Detach();
}

void CreateObjectAction::Redo()
{
    Attach();
}

void CreateObjectAction::Detach()
{
    if (!mObject)
        return;
    // An object moved elsewhere since (a drop in the hierarchy) stays where it is; only its components go quiet.
    if (mParent && mObject->mParent == mParent && Erase(mParent->mChildren, mObject))
    {
        mObject->mParent = nullptr;
        mbHolds = true;
    }
    for (IComp* comp : mObject->mComponents)
        comp->SetEnabled(false);
}

void CreateObjectAction::Attach()
{
    if (!mObject)
        return;
    for (IComp* comp : mObject->mComponents)
        comp->SetEnabled(true);
    if (mParent)
    {
        mParent->AddChild(mObject);
        mbHolds = false;
    }
}

DeleteObjectAction::DeleteObjectAction(GameObject* object, GameObject* parent) : CreateObjectAction(object, parent)
{
    // Made after the object left its parent.
    mbHolds = object && object->mParent == nullptr;
}

void DeleteObjectAction::Undo()
{
    Attach();
}

void DeleteObjectAction::Redo()
{
    Detach();
}

AddCompAction::AddCompAction(GameObject* object, IComp* comp) : mObject(object), mComp(comp) {}

AddCompAction::~AddCompAction()
{
    if (!mbHolds || !mComp)
        return;
    if (mbSceneGone)
    {
        // Its object may have gone with the scene: the component's own destructor must not look at it.
        mComp->mOwner = nullptr;
    }
    else
    {
        // Out of the list but possibly still subscribed (a removal only shuts a component down).
        mComp->OnDestroy();
        mComp->Shutdown();
    }
    delete mComp;
}

void AddCompAction::ForgetScene()
{
    mbSceneGone = true;
}

void AddCompAction::Undo()
{
    Detach();
}

void AddCompAction::Redo()
{
    Attach();
}

void AddCompAction::Detach()
{
    if (!mComp || !mObject)
        return;
    if (mComp->mOwner == mObject && Erase(mObject->mComponents, mComp))
        mbHolds = true;
    mComp->SetEnabled(false);
}

void AddCompAction::Attach()
{
    if (!mComp || !mObject)
        return;
    mComp->SetEnabled(true);
    if (std::find(mObject->mComponents.begin(), mObject->mComponents.end(), mComp) == mObject->mComponents.end())
        mObject->mComponents.push_back(mComp);
    mComp->mOwner = mObject;
    mbHolds = false;
}

RemoveCompAction::RemoveCompAction(GameObject* object, IComp* comp) : AddCompAction(object, comp)
{
    mbHolds = comp && object &&
              std::find(object->mComponents.begin(), object->mComponents.end(), comp) == object->mComponents.end();
}

void RemoveCompAction::Undo()
{
    Attach();
}

void RemoveCompAction::Redo()
{
    Detach();
}

} // namespace KRO
