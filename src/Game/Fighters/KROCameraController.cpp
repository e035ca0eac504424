/*
 * Computes a camera's view size and position from the two fighters' positions. OnCreate caches the
 * components and subscribes to impacts, LateInitialize finds the fighters and records the base
 * view, and Update turns the owner's place in the scene's space list into a depth for Follow. An
 * impact only arms a timer, which later Follow calls play out. Zoom and punch are both computed
 * from the recorded base view, so they do not build up from one update to the next.
 */
#include "Game/Fighters/KROCameraController.h"

#include "Engine/Core/KROBlockKeys.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROFightEvents.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace KRO
{

namespace
{

// Spaces are searched in scene order and the first tagged object decides the result, even if its
// transform lookup gives null.
TransformComp* FindPlayerTransform(const char* tag)
{
    for (Space* space : GetInstance<Scene>()->mSpaces)
        if (GameObject* object = FindByTag(tag, space))
            return object->GetComp<TransformComp>();
    return nullptr;
}

} // namespace

void CameraController::FromJson(const json& j)
{
    // A block that is not an object leaves every current value as it is.
    if (!j.is_object())
        return;
    const BlockKeys keys(j, "CameraController block");
    constexpr const char* kFinite = "a finite number";
    keys.Float("CameraOffset X", mOffset.x, kFinite);
    keys.Float("CameraOffset Y", mOffset.y, kFinite);
    keys.Float("Camera Speed", mFollowFactor, kFinite);
    keys.Float("Left Limit", mLeftLimit, kFinite);
    keys.Float("Right Limit", mRightLimit, kFinite);
    keys.Float("Camera X Speed", mXSpeed, kFinite);
    keys.Bool("mbLimitingMainCam", mbLimitingMainCam);
}

void CameraController::ToJson(json& j) const
{
    j["CameraOffset X"] = mOffset.x;
    j["CameraOffset Y"] = mOffset.y;
    j["Camera Speed"] = mFollowFactor;
    j["Left Limit"] = mLeftLimit;
    j["Right Limit"] = mRightLimit;
    j["Camera X Speed"] = mXSpeed;
    j["mbLimitingMainCam"] = mbLimitingMainCam;
    j["mRealZoom"] = mZoomReference;
}

void CameraController::OnCreate()
{
    if (mZoomReference == 0.0f)
        mZoomReference = 1200.0f;
    mCamera = mOwner ? mOwner->GetComp<Camera>() : nullptr;
    mTransform = mOwner ? mOwner->GetComp<TransformComp>() : nullptr;
    GetInstance<EventSystem>()->Subscribe(nullptr, this, &CameraController::OnImpact);
}

void CameraController::LateInitialize()
{
    mOffset.y = kOffsetY;
    mPlayersFound = 0;
    mPlayer1Transform = FindPlayerTransform("Player1");
    mPlayer2Transform = FindPlayerTransform("Player2");
    mPlayersFound = (mPlayer1Transform ? 1 : 0) + (mPlayer2Transform ? 1 : 0);
    if (mCamera)
        mBaseView = mCamera->ViewRectangle;
    mShakeTime = 0.0f;
    mShakeAmount = 0.0f;
    if (mXSpeed == 0.0f)
        mXSpeed = 1.0f;
}

void CameraController::OnDestroy()
{
    // Uses the same null sender and handler as the subscription in OnCreate, so that the two
    // match.
    GetInstance<EventSystem>()->Unsubscribe(nullptr, this, &CameraController::OnImpact);
}

void CameraController::Update()
{
    // Read before the early returns, so the setting stays current even for a camera that does not
    // move.
    mbShakeEnabled = ReadSettingBool(GetInstance<MainEngine>()->mSettings, "Camera Shake", mbShakeEnabled);
    if (mPlayersFound != 2 || !mCamera || !mTransform || !mOwner || !mOwner->mSpace)
        return;
    const std::vector<Space*>& spaces = GetInstance<Scene>()->mSpaces;
    auto found = std::find(spaces.begin(), spaces.end(), mOwner->mSpace);
    if (found == spaces.end())
        return;
    const int n = static_cast<int>(spaces.size());
    const int i = static_cast<int>(found - spaces.begin());
    if (i == n - 1)
        return;
    // With four spaces, index 3 has already returned, index 2 gets depth 3 and may keep x, index 1
    // gets depth 4 and index 0 gets depth 5. Their x factors are 2/3, 1/2 and 2/5.
    Follow(n - i + 1, i == n - 2 && mbLimitingMainCam);
}

bool CameraController::OnImpact(ImpactEvent*)
{
    if (mbShakeEnabled)
    {
        mbShaking = true;
        // A second impact during a punch starts the time again from zero.
        mShakeTime = 0.0f;
        mShakeAmount = kShakeAmount;
    }
    return false;
}

void CameraController::SetZoomReference(float reference)
{
    mZoomReference = std::max(reference, 1.0f);
}

void CameraController::Follow(int depth, bool keepX)
{
    if (!mCamera || !mTransform || !mPlayer1Transform || !mPlayer2Transform || depth <= 0)
        return;
    if (mbShakeEnabled && mbShaking)
    {
        mShakeTime += static_cast<float>(GetInstance<FRC>()->mDt);
        // The growth is added to the view, not multiplied: at 0.05 seconds it is 0.01 * 0.05 =
        // 0.0005.
        const float grow = mShakeAmount * mShakeTime;
        mCamera->ViewRectangle = KRVec2(mBaseView.x + grow, mBaseView.y + grow);
        if (mShakeTime > kShakeLength)
        {
            mbShaking = false;
            mShakeAmount = 0.0f;
        }
        // Position and zoom hold still during the punch; the next normal step overwrites the
        // enlarged view.
        return;
    }

    const KRVec3& p1 = mPlayer1Transform->mLocal.position;
    const KRVec3& p2 = mPlayer2Transform->mLocal.position;
    const float dx = std::fabs(p1.x - p2.x);
    // A hand-edited reference below 1 would divide by zero or flip the view.
    const float reference = std::max(mZoomReference, 1.0f);
    // Both branches give 1440 at a distance of 1200, so the zoom does not jump there. With
    // reference 1200, the factor is 1.2 up to that distance and 2400 / 1200 = 2 at a distance of
    // 2000.
    const float factor = (dx > 1200.0f ? dx * 1.2f : 1440.0f) / reference;
    mCamera->ViewRectangle = KRVec2(mBaseView.x * factor, mBaseView.y * factor);

    KRVec3& own = mTransform->mLocal.position;
    const float midX = (p1.x + p2.x) * 0.5f;
    const float midY = (p1.y + p2.y) * 0.5f;
    // This midpoint is what remains in x when keepX is set.
    own.x = midX;
    own.y = midY;
    const float targetX = midX + mOffset.x;
    const float targetY = midY + mOffset.y;
    // Blends from the current midpoint, not from the camera's last position, so nothing is
    // smoothed over time. With midY 500, offset 6000 and factor 0.1, resultY is 1100, and depth 3
    // brings it to about 367.
    const float resultX = midX + (targetX - midX) * mFollowFactor;
    const float resultY = midY + (targetY - midY) * mFollowFactor;
    const float d = static_cast<float>(depth);
    if (!keepX)
        own.x = (2.0f / d) * resultX;
    own.y = (1.0f / d) * resultY;
    // Applies to the kept midpoint too, and puts the camera one unit inside the limit: with a left
    // limit of -1000, -1200 becomes -999. Only x is limited.
    if (own.x < mLeftLimit)
        own.x = mLeftLimit + 1.0f;
    if (own.x > mRightLimit)
        own.x = mRightLimit - 1.0f;
}

} // namespace KRO
