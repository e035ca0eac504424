/*
 * Builds complete objects around a newly added camera, emitter, fighter, life bar, prop or effect.
 * Each set-up returns early without a component or owner, then adds the parts that component works
 * with, using the basic set-ups for transforms and bodies. The helpers at the top start the
 * skeleton pair and body for life bars, props and effects, while the fighter starts its own parts
 * in a different order. The order of adding, linking and starting differs between set-ups, so
 * check each one before sharing code.
 */
#include "Engine/Editor/KROComponentDefaults.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/Components/KROParticleEmitter.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Graphics/KROEmitterProperties.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Physics/KROCollider.h"
#include "Engine/Physics/KRORigidBody.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Fighters/KROVFX.h"
#include "Game/UI/KROLifeBar.h"
#include "Game/UI/KROSimpleAnimatedObj.h"

namespace KRO
{

namespace
{

// The owner's TransformComp, made with its defaults when there is none. `added` tells which.
TransformComp* EnsureTransform(GameObject* owner, bool* added = nullptr)
{
    TransformComp* transform = owner->GetComp<TransformComp>();
    // Recorded before the creation below, so it tells whether the owner lacked a transform on
    // entry.
    if (added)
        *added = transform == nullptr;
    if (!transform)
    {
        transform = owner->AddComp<TransformComp>();
        SetupTransformDefaults(transform);
    }
    return transform;
}

// A new SkeletonAnimComp and SkeletonRenderable, each started with OnCreate then Initialize.
void AddStartedSkeletonPair(GameObject* owner)
{
    SkeletonAnimComp* skeleton = owner->AddComp<SkeletonAnimComp>();
    skeleton->OnCreate();
    skeleton->Initialize();
    SkeletonRenderable* renderer = owner->AddComp<SkeletonRenderable>();
    renderer->OnCreate();
    renderer->Initialize();
}

// A new RigidBody, initialised, then given the rigid body defaults.
void AddStartedBody(GameObject* owner)
{
    RigidBody* body = owner->AddComp<RigidBody>();
    body->Initialize();
    // Comes after Initialize here, whereas SetupFighterDefaults applies the defaults first. It
    // links the body to the owner's transform and to a Collider if there is one.
    SetupRigidBodyDefaults(body);
}

} // namespace

void SetupCameraDefaults(Camera* camera)
{
    if (!camera || !camera->mOwner)
        return;
    GameObject* owner = camera->mOwner;
    owner->mName = "Camera";
    if (!owner->GetComp<TransformComp>(false))
    {
        // The camera looks along -z: standing at z 20 it sees the scene's layers, and with scale 1 the view
        // rectangle alone decides how much of the world shows.
        TransformComp* transform = owner->AddComp<TransformComp>();
        transform->mLocal.position = KRVec3(0.0f, 0.0f, 20.0f);
        transform->mLocal.scale = KRVec2(1.0f, 1.0f);
    }

    const Window* window = GetInstance<Window>();
    const float width = static_cast<float>(window->mWidth);
    const float height = static_cast<float>(window->mHeight);
    // A 1280 by 720 window gives a view rectangle of (1280, 720) and a viewport of (0, 0, 1280,
    // 720). The size is read once, so a later change of the window is not followed from here.
    camera->ViewRectangle = KRVec2(width, height);
    camera->Viewport = KRVec4(0.0f, 0.0f, width, height);
    camera->ClearViewport = false;
    camera->ViewportColor = KRVec4(1.0f, 0.5f, 0.0f, 1.0f);
}

void SetupEmitterDefaults(ParticleEmitter* emitter)
{
    if (!emitter || !emitter->mOwner)
        return;
    bool added = false;
    TransformComp* transform = EnsureTransform(emitter->mOwner, &added);
    // SetupTransformDefaults links a Renderable, RigidBody and Collider but knows nothing of
    // emitters, so the new transform is handed over here. With an existing transform the emitter's
    // own pointer is left as it was.
    if (added)
        emitter->mTransform = transform;
    ResourceManager* resources = GetInstance<ResourceManager>();
    emitter->mModel = resources->GetResource<Model>("Quad.model");
    emitter->mShaderProgram = resources->GetResource<ShaderProgram>("TextureMap.shader");
    emitter->mProperties = resources->GetResource<EmitterProperties>(ParticleEmitter::kDefaultSettings);
    const EmitterProperties* settings = emitter->GetProperties();
    // Without settings there is no particle count to use; the emitter keeps the model and shader
    // program set above, and its pool is left alone.
    if (!settings)
        return;
    // SetParticleCount sets every slot up from the settings; alive from the start.
    emitter->SetParticleCount(settings->mMaxActiveCount);
    // Must follow SetParticleCount, so that the loop covers the slots of the new pool.
    for (Particle& particle : emitter->mParticles)
        particle.mbActive = true;
}

void SetupFighterDefaults(Fighter* fighter)
{
    if (!fighter || !fighter->mOwner)
        return;
    GameObject* owner = fighter->mOwner;
    if (!owner->GetComp<TransformComp>())
    {
        TransformComp* transform = owner->AddComp<TransformComp>();
        SetupTransformDefaults(transform);
        // The transform defaults do not reach the fighter's own pointer, so it is set by hand.
        fighter->mTransform = transform;
    }
    // An existing body is adopted as it stands, with no defaults and no second start.
    if (RigidBody* body = owner->GetComp<RigidBody>())
        fighter->mRigidBody = body;
    else
    {
        body = owner->AddComp<RigidBody>();
        // The transform was ensured above, so this finds it and links the body to it before
        // Initialize and OnCreate run.
        SetupRigidBodyDefaults(body);
        body->Initialize();
        body->OnCreate();
        fighter->mRigidBody = body;
    }
    // Added even beside existing ones: the fighter drives the pair it was given.
    SkeletonAnimComp* skeleton = owner->AddComp<SkeletonAnimComp>();
    SkeletonRenderable* skeletonRenderable = owner->AddComp<SkeletonRenderable>();
    // Both pointers are set before either part is initialised. Unlike AddStartedSkeletonPair, no
    // OnCreate is called on this pair.
    fighter->mSkeleton = skeleton;
    fighter->mSkeletonRenderable = skeletonRenderable;
    skeleton->Initialize();
    skeletonRenderable->Initialize();
    // Added after the body's set-up and without SetupColliderDefaults, so nothing here links or
    // starts it.
    if (!owner->GetComp<Collider>())
        owner->AddComp<Collider>();
    // Looked up and made by name, so this code needs no header for the type. A null result from
    // the factory leaves the fighter without one.
    if (!owner->GetComp("InputComp"))
        if (IBase* made = GetInstance<Factory>()->Create("InputComp"))
        {
            // The factory hands back an IBase, and only an IComp can join the component list.
            // Anything else is deleted here, since no object has taken it over.
            auto* input = dynamic_cast<IComp*>(made);
            if (!input)
            {
                delete made;
                return;
            }
            // Does by hand what the typed AddComp calls do elsewhere. The owner is set before
            // Initialize and OnCreate, so both can reach it.
            owner->mComponents.push_back(input);
            input->mOwner = owner;
            input->Initialize();
            input->OnCreate();
        }
}

void SetupLifeBarDefaults(LifeBar* lifeBar)
{
    if (!lifeBar || !lifeBar->mOwner)
        return;
    GameObject* owner = lifeBar->mOwner;
    AddStartedSkeletonPair(owner);
    // The transform comes after the skeleton pair has started, the opposite of the prop and effect
    // set-ups.
    SetupTransformDefaults(owner->AddComp<TransformComp>());
}

void SetupSimpleAnimatedObjDefaults(SimpleAnimatedObj* prop)
{
    if (!prop || !prop->mOwner)
        return;
    GameObject* owner = prop->mOwner;
    // Comes first so that the owner has a transform when the body's defaults look for one;
    // otherwise they would add it themselves.
    EnsureTransform(owner);
    AddStartedSkeletonPair(owner);
    AddStartedBody(owner);
}

void SetupVFXDefaults(VFX* effect)
{
    if (!effect || !effect->mOwner)
        return;
    GameObject* owner = effect->mOwner;
    // Adds a transform without looking for one, unlike the prop set-up. Its defaults also point
    // any Renderable, RigidBody or Collider found on the owner at this new transform.
    SetupTransformDefaults(owner->AddComp<TransformComp>());
    AddStartedSkeletonPair(owner);
    AddStartedBody(owner);
}

} // namespace KRO
