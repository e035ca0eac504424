#pragma once
// GameObject: a named, tagged node of the scene tree. It owns an ordered list of components and an ordered
// list of child objects and deletes them. The top-level objects of a level are the children of a Space, a
// GameObject subclass whose mSpace points to itself.
//
// Lifecycle order (exact):
//   Initialize      for each component in list order: OnCreate, then Initialize (both before the next
//                   component); then each child's Initialize in list order (depth first). Components added
//                   during the pass are not visited (whoever adds them starts them); children are counted
//                   after the components have started, so a child a component makes for its own object
//                   starts with it, while objects attached here during the children's pass do not.
//   LateInitialize  marks the object (mbLateInitialized), then each component's LateInitialize in list
//                   order, then each child's LateInitialize.
//   Shutdown        for each component in list order: OnDestroy, Shutdown, delete; then each child:
//                   Shutdown, delete. Both lists end empty; the object itself survives.
//   Destructor      Shutdown, and the object leaves its parent's child list and any destroy queue.
// AddComp and FromJson call no lifecycle operation; the caller starts what they made.
//
// JSON: a GameObjectBlock {"children", "components", "locked", "name", "tag", "uid"} with each component as
// a ComponentBlock {"_type": type name, ...the component's own keys}. A key missing from a block keeps the
// member's value; the source document is never changed. A key of the wrong JSON type throws the JSON
// library's type_error, which the loader of the whole file handles.
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Scene/KROComponent.h"

#include <string>
#include <type_traits>
#include <vector>

namespace KRO
{

class Space;

class GameObject : public IBase
{
    KRO_RTTI(GameObject, IBase)
  public:
    GameObject();
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Sets the flag here and on every component and every descendant; returns the new value.
    bool SetEnabled(bool enabled) override;
    // Reads a GameObjectBlock, appending its components and children after those already held. Components
    // are made by "_type" through the Factory; an unknown type, a block without "_type" and a type that is
    // not a component are skipped. Null elements of "children" make no child. A null block changes nothing.
    void FromJson(const json& j) override;
    // Writes the block; nothing at all when mbSave is false. "components" and "children" are null when
    // empty. Children with mbSave false or named exactly "EditorCamera" or "AttackCollider" are left out.
    // "uid" is written unsigned (the default -1 as 4294967295).
    void ToJson(json& j) const override;

    virtual void Initialize();
    virtual void LateInitialize();
    virtual void Shutdown();

    // Attaches `child` at the end of the child list, moving it from its former parent. The child and its
    // whole subtree take this object's space (an object that is its own space keeps it), and the child's
    // TransformComp links to this object's TransformComp. Attaching null, this object or one of its
    // ancestors is refused with an assertion; attaching a child already in the list does nothing.
    void AddChild(GameObject* child);

    // A new T (through Factory::Create<T>) appended to the components, owned by this object. No lifecycle
    // call.
    template <typename T> T* AddComp();
    // If `comp` belongs to this object: it leaves its system (Shutdown), then OnDestroy, is deleted and
    // leaves the list. A component of another object is left alone.
    void RemoveComp(IComp* comp);

    // The first component, in list order, whose type is `typeName`, or with `derived` whose type is
    // `typeName` or derives from it. Null when none matches.
    IComp* GetComp(const std::string& typeName, bool derived = false) const;
    template <typename T> T* GetComp(bool derived = false) const;

    // Every descendant (not this object) in breadth-first order.
    std::vector<GameObject*> GetDescendants() const;

    bool mbPendingDestroy = false;      // queued for destruction by a space (mDestroyQueue)
    bool mbLateInitialized = false;     // LateInitialize has run; a space's pass skips the object
    bool mbLocked = false;              // "locked": the editor gizmo leaves it alone
    bool mbFighter = false;             // set by the fighter component; collision tests it
    bool mbSave = true;                 // false: never written to JSON
    std::vector<IComp*> mComponents;    // owned
    GameObject* mParent = nullptr;      // not owned; a space has none
    std::vector<GameObject*> mChildren; // owned
    Space* mSpace = nullptr;            // the space the object belongs to; a space points to itself
    Space* mDestroyQueue = nullptr;     // not owned: the space whose queue holds the object, while queued

  protected:
    // The child halves of LateInitialize and Shutdown, shared with Space, which runs them without its own
    // components. Children attached during the pass are not visited.
    void LateInitializeChildren();
    // Each child in order: Shutdown, then delete; the list ends empty.
    void ShutdownChildren();
};

template <typename T> T* GameObject::AddComp()
{
    static_assert(std::is_base_of_v<IComp, T>, "AddComp takes component types only");
    T* comp = GetInstance<Factory>()->Create<T>();
    if (!comp)
        return nullptr;
    mComponents.push_back(comp);
    comp->mOwner = this;
    return comp;
}

template <typename T> T* GameObject::GetComp(bool derived) const
{
    return dynamic_cast<T*>(GetComp(T::GetStaticType()->mName, derived));
}

} // namespace KRO
