#pragma once
// CameraController: frames the two fighters with the camera of its object. Every update it zooms the view
// rectangle out as the fighters move apart, moves the camera towards the point between them, gives the
// cameras of deeper spaces a slower (parallax) movement, and keeps the camera between its left and right
// limits. On an impact, with the setting "Camera Shake" on, it gives the view a 0.05-second punch instead.
//
// Which camera does what depends on the index i of the owner's space among the scene's n spaces: the last
// space's camera never moves; the others follow with depth d = n - i + 1 (the main fight camera, in the
// second-last space, has d = 3 and keeps the exact midpoint in x when "mbLimitingMainCam" is set), x by 2/d
// and y by 1/d of the followed point.
//
// Block: "CameraOffset X", "CameraOffset Y", "Camera Speed", "Left Limit", "Right Limit", "Camera X Speed",
// "mbLimitingMainCam" are read when present (a value of the wrong type is reported and the current value
// kept); all of them and "mRealZoom" (the zoom reference, written only) are written. The y offset is 6000
// once the scene has started, whatever the file says.
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Math/KRVec2.h"
#include "Engine/Math/KRVec3.h"

namespace KRO
{

class Camera;
class ImpactEvent;
class TransformComp;

class CameraController : public LogicComp
{
    KRO_RTTI(CameraController, LogicComp)
  public:
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    // Takes the owner's Camera and TransformComp (exact types) and listens to impacts (broadcast).
    void OnCreate() override;
    // Finds the fighters tagged "Player1" and "Player2" and takes the camera's view as the base view.
    void LateInitialize() override;
    void OnDestroy() override;
    // Refreshes the shake setting; with both fighters and a camera (without one nothing else happens), follows
    // them at the depth of the owner's space.
    void Update() override;
    // The inspector panel (KROCameraControllerEdit.cpp); always false.
    bool Edit() override;

    // Starts (or restarts) the punch when shaking is on; the event's fields are not used.
    bool OnImpact(ImpactEvent* event);
    // One follow step at depth `depth`; `keepX` keeps the exact midpoint in x.
    void Follow(int depth, bool keepX);

    // The zoom reference: never below 1, so the zoom never divides by zero.
    void SetZoomReference(float reference);

    Camera* mCamera = nullptr;
    KRVec2 mBaseView;
    TransformComp* mTransform = nullptr;
    TransformComp* mPlayer1Transform = nullptr;
    TransformComp* mPlayer2Transform = nullptr;
    KRVec3 mOffset;
    float mFollowFactor = 0.0f; // "Camera Speed": the fraction of the way to the target taken each update
    float mXSpeed = 0.0f;       // "Camera X Speed": kept and edited, used by nothing else
    int mPlayersFound = 0;
    float mRightLimit = 0.0f;
    float mLeftLimit = 0.0f;
    bool mbShakeEnabled = false;
    bool mbLimitingMainCam = false;
    bool mbShaking = false;
    float mShakeTime = 0.0f;
    float mShakeAmount = 0.0f;
    float mZoomReference = 0.0f; // 1200 once created when none was set

    static constexpr float kShakeLength = 0.05f;
    static constexpr float kShakeAmount = 0.01f;
    static constexpr float kOffsetY = 6000.0f;
};

} // namespace KRO
