#include "Engine/Physics/KROPhysics.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Physics/KRORigidBody.h"

namespace KRO
{

Physics* Physics::Live()
{
    auto& registry = SingletonRegistry();
    auto it = registry.find(GetStaticType());
    return it == registry.end() ? nullptr : dynamic_cast<Physics*>(it->second);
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
    mBodies.clear();
}

} // namespace KRO
