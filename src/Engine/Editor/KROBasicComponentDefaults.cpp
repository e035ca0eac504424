/*
 * Completes an owner's transform, sprite, rigid body and collider by adding what one of them
 * depends on and setting the pointers between them. SetupTransformDefaults points existing
 * components at the transform, and EnsureTransform runs it only for a transform it has just added.
 * The collider set-up builds on the rigid body set-up, which in turn ensures the transform.
 */
#include "Engine/Editor/KROBasicComponentDefaults.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"

namespace KRO
{

namespace
{

// The owner's TransformComp (exact type), or a new one with the transform defaults.
TransformComp* EnsureTransform(GameObject* owner)
{
    if (auto* transform = owner->GetComp<TransformComp>())
        return transform;
    auto* transform = owner->AddComp<TransformComp>();
    SetupTransformDefaults(transform);
    return transform;
}

} // namespace

void SetupTransformDefaults(TransformComp* transform)
{
    if (!transform)
        return;
    // Only the linking needs an owner; a transform without one still gets its position and scale
    // below.
    if (GameObject* owner = transform->mOwner)
    {
        if (auto* renderable = owner->GetComp<Renderable>())
            renderable->mTransform = transform;
        if (auto* body = owner->GetComp<RigidBody>())
            body->mTransform = transform;
        if (auto* collider = owner->GetComp<Collider>())
            collider->mParentTransform = transform;
    }
    transform->mLocal.position = KRVec3(0.0f, 0.0f, 0.0f);
    transform->mLocal.scale = KRVec2(150.0f, 150.0f);
}

void SetupRenderableDefaults(Renderable* renderable)
{
    if (!renderable || !renderable->mOwner)
        return;
    EnsureTransform(renderable->mOwner);
    ResourceManager* resources = GetInstance<ResourceManager>();
    renderable->mModel = resources->GetResource<Model>("Quad.model");
    renderable->mTexture = resources->GetResource<Texture>("KRO.png");
    renderable->mShaderProgram = resources->GetResource<ShaderProgram>("TextureMap.shader");
    // Read from the texture, so this must follow the texture lookup above.
    renderable->mName = renderable->mTexture->mName;
}

void SetupRigidBodyDefaults(RigidBody* body)
{
    if (!body || !body->mOwner)
        return;
    GameObject* owner = body->mOwner;
    // An existing transform is linked here because EnsureTransform would return it without
    // touching the body.
    if (auto* transform = owner->GetComp<TransformComp>())
        body->mTransform = transform;
    else
        EnsureTransform(owner); // links the body itself
    if (auto* collider = owner->GetComp<Collider>())
        collider->mRigidBody = body;
}

void SetupColliderDefaults(Collider* collider)
{
    if (!collider || !collider->mOwner)
        return;
    GameObject* owner = collider->mOwner;
    EnsureTransform(owner);
    // A body already on the owner is only linked; its defaults and Initialize are not run again.
    if (auto* body = owner->GetComp<RigidBody>())
    {
        collider->mRigidBody = body;
        return;
    }
    auto* body = owner->AddComp<RigidBody>();
    // Finds the owner's Collider and sets its mRigidBody, which is why this branch has no
    // assignment of its own. It also links the transform, so both links are in place before
    // Initialize runs.
    SetupRigidBodyDefaults(body);
    body->Initialize();
}

} // namespace KRO
