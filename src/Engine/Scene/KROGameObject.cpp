#include "Engine/Scene/KROGameObject.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROJsonRead.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>

namespace KRO
{

namespace
{
// "components" and "children" hold arrays; a missing key or null reads as empty.
const json* ArrayOrNull(const json& block, const char* key)
{
    auto it = block.find(key);
    if (it == block.end() || it->is_null())
        return nullptr;
    if (!it->is_array())
        throw json::type_error::create(302, std::string("type must be array, but is ") + it->type_name(), &*it);
    return &*it;
}

// "uid": any number or boolean, a fraction cut off, kept to 32 bits the way it was written (unsigned).
int32_t ReadUid(const json& value, int32_t current)
{
    if (value.is_number_float())
    {
        const double d = std::trunc(value.get<double>());
        // Out of every integer range there is no sensible id; keep the one we have.
        if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18)
            return current;
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(d)));
    }
    if (value.is_number_unsigned())
        return static_cast<int32_t>(static_cast<uint32_t>(value.get<uint64_t>()));
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    // Anything else that is not a number throws "type must be number, but is ...".
    return static_cast<int32_t>(static_cast<uint32_t>(value.get<int64_t>()));
}

bool IsSpace(const GameObject* object)
{
    for (const Rtti* type = object->GetType(); type; type = type->mParent)
        if (type->mName == "Space")
            return true;
    return false;
}

void SetSpaceOfSubtree(GameObject* object, Space* space)
{
    // A space is its own space; it is never re-homed into another one.
    if (!IsSpace(object))
        object->mSpace = space;
    for (GameObject* child : object->mChildren)
        if (child)
            SetSpaceOfSubtree(child, space);
}
} // namespace

GameObject::GameObject()
{
    mComponents.reserve(1);
}

GameObject::~GameObject()
{
    // Out of the queue first: a queue only ever holds live objects.
    if (mDestroyQueue)
        mDestroyQueue->ForgetQueued(this);
    GameObject::Shutdown();
    // Deleting an attached object must not leave a dangling entry in its parent's list.
    if (mParent)
    {
        auto& siblings = mParent->mChildren;
        auto it = std::find(siblings.begin(), siblings.end(), this);
        if (it != siblings.end())
            siblings.erase(it);
        mParent = nullptr;
    }
}

bool GameObject::SetEnabled(bool enabled)
{
    mEnabled = enabled;
    for (IComp* comp : mComponents)
        if (comp)
            comp->SetEnabled(enabled);
    for (GameObject* child : mChildren)
        if (child)
            child->SetEnabled(enabled);
    return mEnabled;
}

void GameObject::Initialize()
{
    // Components added while the components start are left to whoever added them. The child count is taken
    // once the components have started, so a child that a component builds for its own object (a fighter's
    // attack box) starts with it, while objects added to this one later in the pass (an instance dropped into
    // the space by a descendant, already started) are not started twice.
    const size_t compCount = mComponents.size();
    for (size_t i = 0; i < compCount && i < mComponents.size(); ++i)
    {
        IComp* comp = mComponents[i];
        if (!comp)
            continue;
        comp->OnCreate();
        comp->Initialize();
    }
    const size_t childCount = mChildren.size();
    for (size_t i = 0; i < childCount && i < mChildren.size(); ++i)
        if (mChildren[i])
            mChildren[i]->Initialize();
}

void GameObject::LateInitialize()
{
    mbLateInitialized = true;
    const size_t compCount = mComponents.size();
    for (size_t i = 0; i < compCount && i < mComponents.size(); ++i)
        if (mComponents[i])
            mComponents[i]->LateInitialize();
    LateInitializeChildren();
}

void GameObject::LateInitializeChildren()
{
    const size_t childCount = mChildren.size();
    for (size_t i = 0; i < childCount && i < mChildren.size(); ++i)
        if (mChildren[i])
            mChildren[i]->LateInitialize();
}

void GameObject::Shutdown()
{
    // Each slot is cleared before its component is deleted, so code running in later destructors that walks
    // this list never meets a freed component.
    for (size_t i = 0; i < mComponents.size(); ++i)
    {
        IComp* comp = mComponents[i];
        if (!comp)
            continue;
        comp->OnDestroy();
        comp->Shutdown();
        mComponents[i] = nullptr;
        delete comp;
    }
    mComponents.clear();
    ShutdownChildren();
}

void GameObject::ShutdownChildren()
{
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        GameObject* child = mChildren[i];
        if (!child)
            continue;
        child->Shutdown();
        // Cleared and detached first, so the child's destructor has no list to search (a search of every
        // remaining slot per child made a scene clear grow with the square of the objects).
        mChildren[i] = nullptr;
        child->mParent = nullptr;
        delete child;
    }
    mChildren.clear();
}

void GameObject::AddChild(GameObject* child)
{
    if (!child)
    {
        AssertCheck(false, __FILE__, __LINE__, "AddChild: no object to attach below \"%s\"", mName.c_str());
        return;
    }
    // An object below itself or below its own descendant would make the tree a cycle.
    for (const GameObject* ancestor = this; ancestor; ancestor = ancestor->mParent)
        if (ancestor == child)
        {
            AssertCheck(false, __FILE__, __LINE__, "AddChild: \"%s\" cannot go below itself or its descendant \"%s\"",
                        child->mName.c_str(), mName.c_str());
            return;
        }
    // Only an object that names this one as its parent can be in the list already: no search for a new child,
    // which would make building a level of thousands of objects grow with the square of their number.
    if (child->mParent == this && std::find(mChildren.begin(), mChildren.end(), child) != mChildren.end())
        return;

    if (child->mParent)
    {
        auto& siblings = child->mParent->mChildren;
        auto it = std::find(siblings.begin(), siblings.end(), child);
        if (it != siblings.end())
            siblings.erase(it);
    }
    child->mParent = this;
    SetSpaceOfSubtree(child, mSpace);
    // A transform that was already linked follows its object to the new parent.
    if (TransformComp* transform = child->GetComp<TransformComp>())
        transform->mParentTransform = GetComp<TransformComp>();
    mChildren.push_back(child);
}

void GameObject::RemoveComp(IComp* comp)
{
    if (!comp || comp->mOwner != this)
        return;
    auto it = std::find(mComponents.begin(), mComponents.end(), comp);
    if (it == mComponents.end())
        return;
    // Leaving the system first: a system must never keep a deleted component in its list.
    comp->Shutdown();
    comp->OnDestroy();
    // Out of the list before the delete, so destructors walking the list do not meet it.
    it = std::find(mComponents.begin(), mComponents.end(), comp);
    if (it != mComponents.end())
        mComponents.erase(it);
    delete comp;
}

IComp* GameObject::GetComp(const std::string& typeName, bool derived) const
{
    for (IComp* comp : mComponents)
    {
        if (!comp)
            continue;
        const Rtti* type = comp->GetType();
        if (type->mName == typeName)
            return comp;
        if (derived)
            for (const Rtti* ancestor = type->mParent; ancestor; ancestor = ancestor->mParent)
                if (ancestor->mName == typeName)
                    return comp;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::GetDescendants() const
{
    std::vector<GameObject*> result;
    for (GameObject* child : mChildren)
        if (child)
            result.push_back(child);
    for (size_t i = 0; i < result.size(); ++i)
        for (GameObject* child : result[i]->mChildren)
            if (child)
                result.push_back(child);
    return result;
}

void GameObject::FromJson(const json& j)
{
    if (j.is_null())
        return;
    JsonRead::RequireObject(j);

    // Only keys that are there; the document is read, never changed (archetype documents are reused).
    if (auto it = j.find("uid"); it != j.end())
        mUid = ReadUid(*it, mUid);
    if (auto it = j.find("tag"); it != j.end())
        mTag = it->get<std::string>();
    if (auto it = j.find("name"); it != j.end())
        mName = it->get<std::string>();
    if (auto it = j.find("locked"); it != j.end())
        mbLocked = it->get<bool>();

    if (const json* components = ArrayOrNull(j, "components"))
    {
        Factory* factory = GetInstance<Factory>();
        for (const json& block : *components)
        {
            JsonRead::RequireObject(block);
            auto type = block.find("_type");
            if (type == block.end() || type->is_null())
                continue;
            IBase* made = factory->Create(type->get<std::string>());
            // Only components go into the list; a name whose creator makes something else is dropped.
            IComp* comp = dynamic_cast<IComp*>(made);
            if (!comp)
            {
                delete made;
                continue;
            }
            mComponents.push_back(comp);
            comp->mOwner = this;
            comp->FromJson(block);
        }
    }

    if (const json* children = ArrayOrNull(j, "children"))
    {
        for (const json& block : *children)
        {
            if (block.is_null())
                continue;
            JsonRead::RequireObject(block);
            GameObject* child = GetInstance<Factory>()->Create<GameObject>();
            AddChild(child);
            child->FromJson(block);
        }
    }
}

void GameObject::ToJson(json& j) const
{
    if (!mbSave)
        return;
    j["name"] = mName;
    j["tag"] = mTag;
    j["uid"] = static_cast<uint32_t>(mUid);
    j["locked"] = mbLocked;

    json& components = j["components"];
    for (const IComp* comp : mComponents)
    {
        if (!comp)
            continue;
        json block = json::object();
        block["_type"] = comp->GetType()->mName;
        comp->ToJson(block);
        components.push_back(std::move(block));
    }

    json& children = j["children"];
    for (const GameObject* child : mChildren)
    {
        if (!child || !child->mbSave || child->mName == "EditorCamera" || child->mName == "AttackCollider")
            continue;
        json block = json::object();
        child->ToJson(block);
        children.push_back(std::move(block));
    }
}

} // namespace KRO
