#pragma once
// TransformComp: an object's place in the 2D world. mLocal is relative to the parent object's transform;
// mWorld = parent world * local, or a copy of mLocal when there is no parent transform. Physics and
// collision write the local position; everything that draws reads the world transform. Joins no system:
// the space's world-transform pass recomputes mWorld once per frame.
//
// mParentTransform is the parent object's TransformComp (exact type), taken in OnCreate and kept right
// afterwards: GameObject::AddChild relinks it when the object moves to another parent, and a TransformComp
// that is deleted unlinks every transform that pointed to it.
//
// Block {"Position": [x, y, z], "Scale": [x, y], "Rotation": radians}; all three are written every time. A
// missing key, or a missing array element, keeps the current value.
#include "Engine/Math/KRMath.h"
#include "Engine/Scene/KROComponent.h"

namespace KRO
{

class TransformComp : public IComp
{
    KRO_RTTI(TransformComp, IComp)
  public:
    TransformComp() = default;
    ~TransformComp() override;

    // Links the parent object's TransformComp (when the owner has a parent) and computes mWorld once.
    void OnCreate() override;
    // Inspector: "Position", "Scale", "Orientation" (degrees). On a change the owner's Renderable and
    // SkeletonRenderable rejoin their systems so they take their new place in the depth-ordered lists.
    bool Edit() override;
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;

    // mWorld = parent world * mLocal, or mLocal without a parent transform.
    void UpdateWorld();
    // Sets the local rotation so that the world rotation becomes `angle` (radians); mWorld follows at the
    // next world pass.
    void SetWorldRotation(float angle);

    Transform mLocal;                          // scale (1, 1), position (0, 0, 0), rotation 0
    TransformComp* mParentTransform = nullptr; // not owned
    Transform mWorld;
};

} // namespace KRO
