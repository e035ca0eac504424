// The movement rules the action states share: the jump curve, the landing test and the screen-edge limits.
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Fighters/KROFighterStates.h"

#include <cmath>

namespace KRO
{

namespace
{

constexpr float kJumpDistance = 800.0f;
// Height of the control points, not of the jump: halfway through, the curve is at 0.75 * 700 = 525
// above the start.
constexpr float kJumpHeight = 700.0f;
constexpr float kLandingTolerance = 50.0f;
constexpr int kEdgeMargin = 200;

} // namespace

// Repeated interpolation between neighbouring points gives the cubic Bezier curve: p0 at t = 0, p1
// at t = 1. The parameter is not clamped, so a t above 1 runs on past p1.
KRVec2 CurvePoint(const KRVec2& p0, const KRVec2& c1, const KRVec2& c2, const KRVec2& p1, float t)
{
    auto lerp = [t](const KRVec2& a, const KRVec2& b) { return a + (b - a) * t; };
    const KRVec2 a = lerp(p0, c1), b = lerp(c1, c2), c = lerp(c2, p1);
    const KRVec2 d = lerp(a, b), e = lerp(b, c);
    return lerp(d, e);
}

// One curve spans the four airborne states, so it is set up once, in JumpPrep, and the later
// states only advance it. It ends at the height it began.
void Fighter::StartJump()
{
    mJumpElapsed = 0.0;
    mJumpDuration =
        static_cast<double>(Duration("JumpPrep")) + Duration("JumpUp") + Duration("JumpApex") + Duration("JumpDown");
    const KRVec3& p = mTransform ? mTransform->mWorld.position : KRVec3();
    const float dir = static_cast<float>(mJumpDirection);
    mJumpStart = KRVec2(p.x, p.y);
    mJumpEnd = mJumpStart + KRVec2(kJumpDistance * dir, 0.0f);
    mJumpControl1 = mJumpStart + KRVec2(0.0f, kJumpHeight);
    mJumpControl2 = mJumpStart + KRVec2(kJumpDistance * dir, kJumpHeight);
}

void Fighter::UpdateJump()
{
    mJumpElapsed += GetInstance<FRC>()->mDt;
    // A zero-length jump has nowhere to go: it stays at its start.
    const float t = mJumpDuration > 0.0 ? static_cast<float>(mJumpElapsed / mJumpDuration) : 0.0f;
    // Past the planned duration the curve keeps falling, which lets JumpDown reach a lower floor:
    // at t = 1.1 the fighter is 231 below its start.
    const KRVec2 point = CurvePoint(mJumpStart, mJumpControl1, mJumpControl2, mJumpEnd, t);
    if (!mTransform)
        return;
    mTransform->mLocal.position.x = ClampToCamera(point);
    mTransform->mLocal.position.y = point.y;
}

bool Fighter::CheckGrounded(bool useFloor)
{
    bool grounded = false;
    if (useFloor)
    {
        if (!mFloorTransform || !mTransform)
            return false;
        const Transform& floor = mFloorTransform->mWorld;
        // The floor's position is its centre, so half its height leads to the top. With a top at
        // -350, heights between -400 and -300 count as landed.
        const float top = floor.position.y + floor.scale.y * 0.5f;
        grounded = std::fabs(mTransform->mWorld.position.y - top) < kLandingTolerance;
    }
    else
    {
        grounded = mbGrounded;
    }
    if (grounded)
        mbAirAttackUsed = false;
    return grounded;
}

// Moving the way the fighter faces is never limited; backing away stops near the screen edge. With
// a half width of 960, a fighter 700 from the camera gives 960 > 900 and keeps its speed, while at
// 800 it gets 0.
float Fighter::LimitDashSpeed(float speed, bool movingRight) const
{
    if (!mCameraTransform || !mTransform)
        return 0.0f;
    const float d = std::fabs(mTransform->mWorld.position.x - mCameraTransform->mWorld.position.x) +
                    static_cast<float>(kEdgeMargin);
    const float h = static_cast<float>(HalfWindowWidth());
    if ((movingRight && mFacing == 1) || (!movingRight && mFacing == -1))
        return speed;
    if ((movingRight && mFacing == -1) || (!movingRight && mFacing == 1))
        return h > d ? speed : 0.0f;
    return 0.0f;
}

float Fighter::ClampToCamera(KRVec2 point) const
{
    // Without a camera there is no view to keep the fighter in: the point stays where it is.
    if (!mCameraTransform)
        return point.x;
    // With a half width of 960 and the camera at 100, x stays between -660 and 860.
    const float c = static_cast<float>(HalfWindowWidth() - kEdgeMargin);
    const float k = mCameraTransform->mWorld.position.x;
    if (point.x < k - c)
        return k - c;
    if (point.x > k + c)
        return k + c;
    return point.x;
}

} // namespace KRO
