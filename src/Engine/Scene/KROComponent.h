#pragma once
// IComp: the base of every component. A component carries behaviour and data for the GameObject that owns it;
// systems (logic, physics, collision, graphics, audio) keep plain lists of the components that joined them.
//
// Lifecycle, driven by GameObject (see KROGameObject.h for the exact order):
//   OnCreate      find sibling and parent components, subscribe to events
//   Initialize    join the component's system
//   LateInitialize work that needs every object of the scene or instance to exist
//   OnDestroy     unsubscribe and release, before deletion
//   Shutdown      leave the system
//   Update        per-frame work, called by the component's own system, never by GameObject
//   Edit          the editor inspector's widgets; true when a value changed
// Shutdown may run more than once (a caller may leave the system before removing the component, and
// GameObject leaves it again), so a subclass's Shutdown must do nothing when it is not joined. The base
// destructor cannot reach a subclass's Shutdown; a subclass that can be deleted while joined leaves its
// system in its own destructor.
#include "Engine/Core/KROBase.h"

namespace KRO
{

class GameObject;

class IComp : public IBase
{
    KRO_RTTI(IComp, IBase)
  public:
    IComp() = default;
    ~IComp() override = default;
    IComp(const IComp&) = delete;
    IComp& operator=(const IComp&) = delete;

    virtual void Initialize() {}
    virtual void Shutdown() {}
    virtual void OnCreate() {}
    virtual void LateInitialize() {}
    virtual void OnDestroy() {}
    virtual void Update() {}
    virtual bool Edit() { return false; }

    // The object the component belongs to; null until it is added to one. Not owned.
    GameObject* mOwner = nullptr;
};

} // namespace KRO
