/*
 * Keeps a camera in the graphics system's camera list, computes the matrix that takes world points
 * into its view, and reads and writes its settings as JSON. OnCreate and LateInitialize find the
 * owner's transform, and GetViewProjection reads that transform's world value on each call, so the
 * matrix is never cached. Initialize joins the list; Shutdown and the destructor both leave it, so
 * a camera destroyed without Shutdown leaves no dangling pointer there.
 */
#include "Engine/Graphics/Components/KROCamera.h"

#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"

#include <nlohmann/json.hpp>

namespace KRO
{

namespace
{
constexpr float kNear = 0.01f;
constexpr float kFar = 1000.0f;

void LeaveCameraList(Camera* camera)
{
    // With no live graphics system there is no list left to leave.
    if (Graphics* gfx = Graphics::Live())
        gfx->mCameras.remove(camera);
}
} // namespace

KRVec4 ReadVec4FromJson(const json& j)
{
    return KRVec4(CheckedNumber<float>(j.at(0)), CheckedNumber<float>(j.at(1)), CheckedNumber<float>(j.at(2)),
                  CheckedNumber<float>(j.at(3)));
}

void PushVec4ToJson(json& j, const KRVec4& v)
{
    j.push_back(v.x);
    j.push_back(v.y);
    j.push_back(v.z);
    j.push_back(v.w);
}

void PushVec2ToJson(json& j, const KRVec2& v)
{
    j.push_back(v.x);
    j.push_back(v.y);
}

Camera::~Camera()
{
    LeaveCameraList(this);
}

void Camera::OnCreate()
{
    mTransform = mOwner ? mOwner->GetComp<TransformComp>(false) : nullptr;
    KRO_ASSERT(mTransform, "Camera needs transform!");
}

void Camera::Initialize()
{
    Graphics* gfx = GetInstance<Graphics>();
    // Removing first keeps the camera listed once if this runs again; a repeat call moves it to
    // the end.
    gfx->mCameras.remove(this);
    gfx->mCameras.push_back(this);
}

void Camera::LateInitialize()
{
    mTransform = mOwner ? mOwner->GetComp<TransformComp>(false) : nullptr;
    KRO_ASSERT(mTransform, "Camera needs transform!");
    GetInstance<EventSystem>()->Subscribe(nullptr, this, &Camera::OnWindowEvent);
}

void Camera::OnDestroy()
{
    GetInstance<EventSystem>()->Unsubscribe(nullptr, this, &Camera::OnWindowEvent);
}

bool Camera::OnWindowEvent(WindowEvent*)
{
    return false;
}

void Camera::Shutdown()
{
    LeaveCameraList(this);
}

KRMtx44 Camera::GetViewProjection() const
{
    const KRMtx44 projection = KRMtx44::OrthoProjGL(ViewRectangle.x, ViewRectangle.y, kNear, kFar);
    // The inverse world matrix applies first, then the projection: an unrotated, unscaled camera
    // at x = 5 takes a world point at x = 5 to view x = 0.
    return mTransform ? projection * mTransform->mWorld.GetInvMatrix44() : projection;
}

void Camera::FromJson(const json& j)
{
    // at() throws on a missing key. Fields are assigned in order, so a failure part-way leaves the
    // earlier ones already replaced.
    const json& rect = j.at("ViewRectangle");
    ViewRectangle = KRVec2(CheckedNumber<float>(rect.at(0)), CheckedNumber<float>(rect.at(1)));
    Viewport = ReadVec4FromJson(j.at("Viewport"));
    ClearViewport = j.at("ClearViewport").get<bool>();
    ViewportColor = ReadVec4FromJson(j.at("ViewportColor"));
    DrawOrder = CheckedNumber<int32_t>(j.at("DrawOrder"));
}

void Camera::ToJson(json& j) const
{
    PushVec2ToJson(j["ViewRectangle"], ViewRectangle);
    PushVec4ToJson(j["Viewport"], Viewport);
    j["ClearViewport"] = ClearViewport;
    PushVec4ToJson(j["ViewportColor"], ViewportColor);
    j["DrawOrder"] = DrawOrder;
}

} // namespace KRO
