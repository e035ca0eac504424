#pragma once
// The four basic default set-ups: each completes an object around a newly added transform, sprite, rigid body
// or collider, adding what the component depends on and linking the components to each other. The editor
// applies them when a component is added; the fighters apply the collider and sprite ones at run time to
// their attack box, so they live in the engine library, outside the editor's own code.
//
// Each takes the new component, its owner already set (a component without an owner is left alone).
// Components are found on the owner by exact type and added without any lifecycle call; only the rigid body
// that SetupColliderDefaults adds is initialised.
namespace KRO
{

class Collider;
class Renderable;
class RigidBody;
class TransformComp;

// Becomes the transform of the owner's Renderable and RigidBody and the parent transform of its Collider
// (each when present); local position (0, 0, 0), scale (150, 150).
void SetupTransformDefaults(TransformComp* transform);
// Ensures a transform; model "Quad.model", texture "KRO.png", shader program "TextureMap.shader"; the
// component is named after the texture resource.
void SetupRenderableDefaults(Renderable* renderable);
// Links the owner's transform (ensuring one) and, when the owner has a Collider, becomes its rigid body.
void SetupRigidBodyDefaults(RigidBody* body);
// Ensures a transform; links the owner's RigidBody, or adds one with the rigid-body defaults and initialises it.
void SetupColliderDefaults(Collider* collider);

} // namespace KRO
