#pragma once
// LogicSystem: the list of logic components the frame loop updates once per unpaused frame, in the order
// they joined. The list does not own them; a component joins in its Initialize and leaves in its Shutdown.
#include "Engine/Core/KROBase.h"

#include <vector>

namespace KRO
{

class LogicComp;

class LogicSystem : public IBase
{
    KRO_RTTI(LogicSystem, IBase)
  public:
    // Installs the scene-clear hook that forgets every component.
    LogicSystem();
    // The instance while one exists, else null; never creates one (for components leaving at exit).
    static LogicSystem* Live();

    // Nothing to set up; always true.
    virtual bool Initialize();
    // Updates every enabled component, walking the list by index and reading its length again at every
    // step, so components that join during the pass (a projectile spawned by a fighter) update in the same
    // frame.
    void Update();
    // Forgets every component (the scene is being cleared); nothing is deleted.
    void Clear();

    std::vector<LogicComp*> mComponents; // not owned
};

} // namespace KRO
