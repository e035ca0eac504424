#pragma once
// Physics: the list of rigid bodies the frame loop integrates once per unpaused frame, after the logic
// components and before the collision pass. Made on first use (GetInstance<Physics>()); the list does not
// own the bodies.
#include "Engine/Core/KROBase.h"

#include <vector>

namespace KRO
{

class RigidBody;

class Physics : public IBase
{
    KRO_RTTI(Physics, IBase)
  public:
    // Installs the scene-clear hook that forgets every body.
    Physics();
    // The instance while one exists, else null; never creates one (for bodies leaving at exit).
    static Physics* Live();

    // Nothing to set up; always true.
    virtual bool Initialize();
    // RigidBody::Update for every enabled body in list order (by index, so a body joining during the walk is
    // integrated too).
    void Update();
    // Forgets every body (the scene is being cleared); nothing is deleted.
    void Clear();

    std::vector<RigidBody*> mBodies; // not owned
};

} // namespace KRO
