/*
 * Steps the rigid bodies that enlist themselves through RigidBody::Initialize and leave in
 * Shutdown or their destructor; both scene hooks empty the list.
 */
#include "Engine/Physics/KROPhysics.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Scene/KROScene.h"

namespace KRO
{

Physics::Physics()
{
    // The hooks capture nothing and ask Live() when they run, so one that outlives the instance
    // does nothing.
    Scene::SetClearHook("Physics",
                        []
                        {
                            if (Physics* physics = Live())
                                physics->Clear();
                        });
    Scene::SetReleaseHook("Physics",
                          []
                          {
                              if (Physics* physics = Live())
                                  physics->Clear();
                          });
}

Physics* Physics::Live()
{
    return FindInstance<Physics>();
}

bool Physics::Initialize()
{
    return true;
}

void Physics::Update()
{
    for (size_t i = 0; i < mBodies.size(); ++i)
    {
        RigidBody* body = mBodies[i];
        if (body && body->mEnabled)
            body->Update();
    }
}

void Physics::Clear()
{
    // Writes into each body, so the bodies must still exist here. mbListed has to match
    // membership, since LeavePhysics searches the list only while it is set.
    for (RigidBody* body : mBodies)
        if (body)
            body->mbListed = false;
    mBodies.clear();
}

} // namespace KRO
