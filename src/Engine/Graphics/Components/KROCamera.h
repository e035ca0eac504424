#pragma once
// Camera: the component that makes a space visible. On an object with a TransformComp it defines an
// orthographic view: the inverse of the camera's world transform, a visible area of ViewRectangle world
// units centred on the camera, and depths from 0.01 to 1000 units in front of it (it looks along -z).
// Cameras draw in ascending DrawOrder, each over the whole window (Viewport is stored and edited only).
//
// Block "Camera" (all five keys required, written in this order): "ViewRectangle" [w, h], "Viewport"
// [4 numbers], "ClearViewport" bool, "ViewportColor" [r, g, b, a], "DrawOrder" int.
#include "Engine/Math/KRMtx44.h"
#include "Engine/Math/KRVec2.h"
#include "Engine/Math/KRVec4.h"
#include "Engine/Scene/KROComponent.h"

#include <cstdint>

namespace KRO
{

class TransformComp;
class WindowEvent;

class Camera : public IComp
{
    KRO_RTTI(Camera, IComp)
  public:
    // Leaves the camera list when still in it.
    ~Camera() override;

    // Finds the owner's TransformComp (exact type); asserts "Camera needs transform!" without one.
    void OnCreate() override;
    // Joins the camera list once, at its end.
    void Initialize() override;
    // Looks the transform up again (same assertion) and subscribes to window size events (broadcast).
    void LateInitialize() override;
    // Unsubscribes from the window size events.
    void OnDestroy() override;
    // Leaves the camera list.
    void Shutdown() override;
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    // The inspector; true when "Clear Viewport" was toggled this frame.
    bool Edit() override;

    // Window size changes leave the view alone: the same world area fills the new size.
    bool OnWindowEvent(WindowEvent* event);

    // OrthoProjGL(ViewRectangle, 0.01, 1000) x the inverse of the camera's world transform.
    KRMtx44 GetViewProjection() const;

    KRVec2 ViewRectangle = KRVec2(0.0f, 0.0f);
    KRVec4 Viewport = KRVec4(0.0f, 0.0f, 0.0f, 1.0f);
    bool ClearViewport = true;
    KRVec4 ViewportColor = KRVec4(0.0f, 0.0f, 0.0f, 1.0f);
    int32_t DrawOrder = 0;
    TransformComp* mTransform = nullptr;
};

// A KRVec4 from a JSON array of four numbers.
KRVec4 ReadVec4FromJson(const json& j);
// Appends the four components (or x and y) to a JSON array as floats; null becomes an array first, any
// other non-array value is a JSON type error.
void PushVec4ToJson(json& j, const KRVec4& v);
void PushVec2ToJson(json& j, const KRVec2& v);

} // namespace KRO
