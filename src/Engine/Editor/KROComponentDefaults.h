#pragma once
// Default set-ups for components made outside any file: a component the editor adds to an object, the editor's
// object templates, and the editor camera that every scene start makes. Each takes the new component, already
// attached to its owner (a component without an owner is left alone), and completes the object so that the
// component works at once.
//
// Components are found on the owner by exact type and added with AddComp (no lifecycle call): an added
// component joins its system only where an Initialize is named. "Ensure a transform" means: when the owner
// has no TransformComp, add one and give it SetupTransformDefaults.
// The four basic set-ups (transform, sprite, rigid body, collider) are in KROBasicComponentDefaults.h, in the
// engine library, since the fighters use them at run time.
#include "Engine/Editor/KROBasicComponentDefaults.h"

namespace KRO
{

class Camera;
class Fighter;
class LifeBar;
class ParticleEmitter;
class SimpleAnimatedObj;
class VFX;

// Names the owner "Camera"; gives an owner without a TransformComp one at (0, 0, 20) with scale (1, 1) (an
// existing transform is left as it is); makes the camera show the window's client area one world unit per
// pixel: view rectangle (width, height), viewport (0, 0, width, height), no viewport clear, viewport colour
// (1, 0.5, 0, 1).
void SetupCameraDefaults(Camera* camera);
// Ensures a transform (an added one becomes the emitter's); "Quad.model", "TextureMap.shader", the settings
// "default_emitter.gfx"; a pool of the settings' mMaxActiveCount particles, each set up and alive.
void SetupEmitterDefaults(ParticleEmitter* emitter);
// A fighter's body and parts: a default transform when the owner has none (the fighter's); the owner's
// RigidBody, or a new one with its defaults, started (Initialize, OnCreate); a new SkeletonAnimComp and
// SkeletonRenderable, always, started with Initialize; a bare Collider when there is none; an InputComp made by
// name when there is none and the type is known, started with Initialize and OnCreate.
void SetupFighterDefaults(Fighter* fighter);
// The life bar's skeleton pair: a new SkeletonAnimComp and SkeletonRenderable, each started with OnCreate then
// Initialize; then a new TransformComp with its defaults, always (beside one the owner may have).
void SetupLifeBarDefaults(LifeBar* lifeBar);
// A prop's parts: a transform ensured; a new skeleton pair, each started with OnCreate then Initialize; a new
// RigidBody, initialised, then given the rigid body defaults.
void SetupSimpleAnimatedObjDefaults(SimpleAnimatedObj* prop);
// An effect's parts: a new TransformComp with its defaults, always; then the skeleton pair and the rigid body
// as for a prop.
void SetupVFXDefaults(VFX* effect);

} // namespace KRO
