/*
 * Drives and draws a transform handle in the plane over the scene, and converts 4x4 matrices to
 * and from translation, rotation and scale. Manipulate reads the mouse from Dear ImGui and passes
 * it to the one shared Manipulator, whose Update places the handles, tests them against the mouse
 * and rewrites the caller's matrix; the handles are then drawn from what Update left behind. The
 * screen rectangle has to be set before that, since the mapping between screen and world depends
 * on it. A drag keeps the matrix and mouse position of its press and works out each result from
 * these, so rounding does not build up from frame to frame.
 */
#include "Engine/Editor/KROGizmo.h"

#include <imgui/imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace KRO::Gizmo
{

namespace
{

constexpr float kPi = 3.14159265358979f;
// Degrees per radian: multiply by it to get degrees, divide by it to get radians.
constexpr float kDegrees = 180.0f / kPi;

// Column-order 4x4 helpers: element (row r, column c) sits at 4c + r.
inline float& At(float* m, int r, int c)
{
    // The x translation, element (0, 3), is therefore m[12].
    return m[4 * c + r];
}
inline float At(const float* m, int r, int c)
{
    return m[4 * c + r];
}

// Gives a * b, which applies b first to a column vector. The sum is built in a local array, so
// `out` may be the same matrix as `a` or `b`.
void Multiply(const float* a, const float* b, float* out)
{
    float result[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += At(a, r, k) * At(b, k, c);
            At(result, r, c) = sum;
        }
    std::memcpy(out, result, sizeof result);
}

void Identity(float* m)
{
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// The general inverse by cofactors; a singular matrix gives the identity.
void Inverse(const float* m, float* out)
{
    // Collects the cofactors already transposed, so dividing them by the determinant gives the
    // inverse. `out` is not written until the end and may be `m` itself.
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];
    // Expands along the first column, m[0] to m[3], with the four cofactors that are already at
    // hand.
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (std::fabs(det) < 1e-30f)
    {
        Identity(out);
        return;
    }
    for (int i = 0; i < 16; ++i)
        out[i] = inv[i] / det;
}

// m * (x, y, z, 1), divided by w.
void TransformPoint(const float* m, const float in[3], float out[3])
{
    float v[4];
    for (int r = 0; r < 4; ++r)
        v[r] = At(m, r, 0) * in[0] + At(m, r, 1) * in[1] + At(m, r, 2) * in[2] + At(m, r, 3);
    // A w close to zero counts as 1, which avoids a division by zero. A plain orthographic
    // projection gives w = 1 anyway.
    const float w = std::fabs(v[3]) > 1e-12f ? v[3] : 1.0f;
    out[0] = v[0] / w;
    out[1] = v[1] / w;
    out[2] = v[2] / w;
}

// Projects the point onto the line and clamps the result to the segment. For the segment (0, 0) to
// (10, 0) and the point (13, 4), t is 1.3, clamped to 1, and the distance is 5. A segment without
// length counts as the point `a`.
float DistanceToSegment(float px, float py, const float a[2], const float b[2])
{
    const float dx = b[0] - a[0];
    const float dy = b[1] - a[1];
    const float length2 = dx * dx + dy * dy;
    float t = length2 > 0.0f ? ((px - a[0]) * dx + (py - a[1]) * dy) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a[0] + t * dx - px;
    const float ey = a[1] + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

struct FrameState
{
    bool mbEnabled = true;
    bool mbOrthographic = true;
};

FrameState gFrame;

} // namespace

// ---- Components ----------------------------------------------------------------------------------------------

void DecomposeMatrixToComponents(const float* matrix, float* translation, float* rotation, float* scale)
{
    // axes[c] is column c of the upper 3x3 block: its length is the scale, and its direction is
    // where the rotation sends that axis.
    float axes[3][3];
    float lengths[3];
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
            axes[c][r] = At(matrix, r, c);
        lengths[c] = std::sqrt(axes[c][0] * axes[c][0] + axes[c][1] * axes[c][1] + axes[c][2] * axes[c][2]);
    }
    // A mirror in the plane shows as a negative determinant of the upper 2x2 block; it is given to x.
    const float det2 = axes[0][0] * axes[1][1] - axes[0][1] * axes[1][0];
    // A matrix that scales by -2 and 3 gives -2, 3 and no turn. One that scales by 2 and -3 comes
    // back as -2, 3 and half a turn: the same matrix in other components.
    if (det2 < 0.0f)
        lengths[0] = -lengths[0];
    for (int c = 0; c < 3; ++c)
    {
        scale[c] = lengths[c];
        // A column of length zero has no direction; it stays zero instead of being divided by
        // zero, and the angles still come out finite.
        const float inv = lengths[c] != 0.0f ? 1.0f / lengths[c] : 0.0f;
        for (int r = 0; r < 3; ++r)
            axes[c][r] *= inv;
    }
    // The rotation R = Rz * Ry * Rx; its columns are axes[0..2].
    rotation[0] = std::atan2(axes[1][2], axes[2][2]) * kDegrees;
    // The square root is never negative, so the y angle stays between -90 and 90 degrees, and x
    // and z carry the rest.
    rotation[1] = std::atan2(-axes[0][2], std::sqrt(axes[1][2] * axes[1][2] + axes[2][2] * axes[2][2])) * kDegrees;
    rotation[2] = std::atan2(axes[0][1], axes[0][0]) * kDegrees;
    translation[0] = At(matrix, 0, 3);
    translation[1] = At(matrix, 1, 3);
    translation[2] = At(matrix, 2, 3);
}

// The counterpart of DecomposeMatrixToComponents, with angles in degrees: scale is applied first,
// then the rotation, then the translation.
void RecomposeMatrixFromComponents(const float* translation, const float* rotation, const float* scale, float* matrix)
{
    const float ax = rotation[0] / kDegrees, ay = rotation[1] / kDegrees, az = rotation[2] / kDegrees;
    const float cx = std::cos(ax), sx = std::sin(ax);
    const float cy = std::cos(ay), sy = std::sin(ay);
    const float cz = std::cos(az), sz = std::sin(az);
    // Columns of Rz * Ry * Rx.
    const float r[3][3] = {
        {cz * cy, sz * cy, -sy},
        {cz * sy * sx - sz * cx, sz * sy * sx + cz * cx, cy * sx},
        {cz * sy * cx + sz * sx, sz * sy * cx - cz * sx, cy * cx},
    };
    // Supplies the bottom row 0, 0, 0, 1, which the loops below do not write.
    Identity(matrix);
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            At(matrix, row, c) = r[c][row] * scale[c];
    for (int row = 0; row < 3; ++row)
        At(matrix, row, 3) = translation[row];
}

// ---- Manipulator ---------------------------------------------------------------------------------------------

void Manipulator::SetRect(float x, float y, float width, float height)
{
    mRect[0] = x;
    mRect[1] = y;
    // ScreenToWorld divides by the size, so an empty rectangle, as a minimised window may give,
    // counts as one pixel.
    mRect[2] = width > 0.0f ? width : 1.0f;
    mRect[3] = height > 0.0f ? height : 1.0f;
}

void Manipulator::WorldToScreen(const float world[3], float screen[2]) const
{
    float ndc[3];
    TransformPoint(mViewProjection, world, ndc);
    // Maps -1..1 onto the rectangle and flips y, because screen y grows downwards. In a 1920 by
    // 1080 rectangle at the origin, (0.5, 0.5) becomes (1440, 270).
    screen[0] = mRect[0] + (ndc[0] * 0.5f + 0.5f) * mRect[2];
    screen[1] = mRect[1] + (0.5f - ndc[1] * 0.5f) * mRect[3];
}

// Undoes WorldToScreen. A screen point has no depth, so it takes mDepth, the depth of the model's
// origin that Prepare stored; the result lies level with the object.
void Manipulator::ScreenToWorld(const float screen[2], float world[3]) const
{
    const float ndc[3] = {(screen[0] - mRect[0]) / mRect[2] * 2.0f - 1.0f,
                          1.0f - (screen[1] - mRect[1]) / mRect[3] * 2.0f, mDepth};
    TransformPoint(mInverseViewProjection, ndc, world);
}

// Works out everything that depends on where the model is: its depth, its centre on screen and the
// ends of the two axis handles. Update calls it only while no drag is running.
void Manipulator::Prepare(const float* view, const float* projection, const float* matrix)
{
    Multiply(projection, view, mViewProjection);
    Inverse(mViewProjection, mInverseViewProjection);
    const float origin[3] = {At(matrix, 0, 3), At(matrix, 1, 3), At(matrix, 2, 3)};
    float ndc[3];
    TransformPoint(mViewProjection, origin, ndc);
    mDepth = ndc[2];
    WorldToScreen(origin, mCentre);
    // Axis ends: world axes for translate and rotate, the model's own for scale (set by the caller's operation
    // below; both are computed the same way from a direction).
    for (int axis = 0; axis < 2; ++axis)
    {
        float direction[3] = {axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, 0.0f};
        // The tip one world unit away only gives the direction on screen. The handle itself gets a
        // fixed length, so it keeps its size at any zoom.
        float tip[3] = {origin[0] + direction[0], origin[1] + direction[1], origin[2]};
        float screen[2];
        WorldToScreen(tip, screen);
        float dx = screen[0] - mCentre[0];
        float dy = screen[1] - mCentre[1];
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0f)
        {
            dx /= length;
            dy /= length;
        }
        else
        {
            // When both points fall on the same pixel position there is no direction, so x points
            // right and y points up, which is -1 on screen.
            dx = axis == 0 ? 1.0f : 0.0f;
            dy = axis == 0 ? 0.0f : -1.0f;
        }
        mAxisEnd[axis][0] = mCentre[0] + dx * kHandleLength;
        mAxisEnd[axis][1] = mCentre[1] + dy * kHandleLength;
    }
}

// Picks the handle under the mouse for the given operation, with distances in screen units and the
// results of the last Prepare.
Handle Manipulator::HitTest(const Pointer& pointer, int operation) const
{
    const float dx = pointer.mX - mCentre[0];
    const float dy = pointer.mY - mCentre[1];
    if (operation == kRotate)
    {
        const float distance = std::sqrt(dx * dx + dy * dy);
        // Only a band around the circle counts; the inside of the ring picks nothing.
        return std::fabs(distance - kHandleLength) <= kPickDistance ? Handle::kRing : Handle::kNone;
    }
    // Tested before the axes, because both of them start at the centre and would otherwise claim
    // it.
    if (std::fabs(dx) <= kCentreHalf && std::fabs(dy) <= kCentreHalf)
        return Handle::kCentre;
    const float toX = DistanceToSegment(pointer.mX, pointer.mY, mCentre, mAxisEnd[0]);
    const float toY = DistanceToSegment(pointer.mX, pointer.mY, mCentre, mAxisEnd[1]);
    // The nearer axis wins, and x wins a tie.
    if (toX <= kPickDistance && toX <= toY)
        return Handle::kAxisX;
    if (toY <= kPickDistance)
        return Handle::kAxisY;
    return Handle::kNone;
}

// Lets go of a drag without touching a matrix; what was applied so far stays.
void Manipulator::Cancel()
{
    mActive = Handle::kNone;
    mHovered = Handle::kNone;
}

// mActive carries the state between calls: none while idle, a handle from the press until the
// release. The result tells whether this call changed `matrix`.
bool Manipulator::Update(const Pointer& pointer, const float* view, const float* projection, int operation,
                         float* matrix)
{
    // The centre, axis ends and depth are refreshed only while idle. Refreshing them during a drag
    // would measure the mouse against a reference that the drag itself moves.
    if (mActive == Handle::kNone)
        Prepare(view, projection, matrix);
    else
    {
        // During a drag the handles follow the start matrix's frame; only the projection may have moved.
        Multiply(projection, view, mViewProjection);
        Inverse(mViewProjection, mInverseViewProjection);
    }

    // Handled before the hit test, so the call that sees the release falls into the idle branch
    // and leaves the matrix alone.
    if (mActive != Handle::kNone && !pointer.mbDown)
        mActive = Handle::kNone;

    // During a drag the held handle stays the hovered one wherever the mouse goes, so it also
    // stays lit.
    mHovered = mActive != Handle::kNone ? mActive : HitTest(pointer, operation);
    if (mActive == Handle::kNone)
    {
        // The press only stores the starting point and returns false; the matrix can change from
        // the next call on.
        if (pointer.mbPressed && !pointer.mbOverWindow && mHovered != Handle::kNone)
        {
            mActive = mHovered;
            mStartMouse[0] = pointer.mX;
            mStartMouse[1] = pointer.mY;
            std::memcpy(mStartMatrix, matrix, sizeof mStartMatrix);
        }
        return false;
    }

    float result[16];
    std::memcpy(result, mStartMatrix, sizeof result);
    const float now[2] = {pointer.mX, pointer.mY};
    if (operation == kTranslate)
    {
        float from[3], to[3];
        ScreenToWorld(mStartMouse, from);
        ScreenToWorld(now, to);
        // An axis handle drops the movement along the other axis, and the centre keeps both. A
        // drag from world (2, 1) to (5, 3) moves the object by (3, 0) on the x handle and by (3,
        // 2) on the centre.
        const float dx = mActive == Handle::kAxisY ? 0.0f : to[0] - from[0];
        const float dy = mActive == Handle::kAxisX ? 0.0f : to[1] - from[1];
        At(result, 0, 3) += dx;
        At(result, 1, 3) += dy;
    }
    else if (operation == kRotate)
    {
        // Screen y grows downwards: a counter-clockwise turn on screen is a positive angle in the world.
        const float before = std::atan2(-(mStartMouse[1] - mCentre[1]), mStartMouse[0] - mCentre[0]);
        // From a start to the right of the centre, angle 0, to a mouse straight above it gives 90
        // degrees.
        const float after = std::atan2(-(now[1] - mCentre[1]), now[0] - mCentre[0]);
        // Crossing the left side makes the difference jump by a full turn. That does no harm, as
        // only its sine and cosine are used.
        const float angle = after - before;
        const float c = std::cos(angle), s = std::sin(angle);
        float turn[16];
        Identity(turn);
        At(turn, 0, 0) = c;
        At(turn, 0, 1) = -s;
        At(turn, 1, 0) = s;
        At(turn, 1, 1) = c;
        float moved[16];
        std::memcpy(moved, mStartMatrix, sizeof moved);
        // The translation is taken out before the turn and put back after it; otherwise the object
        // would swing around the world's origin instead of turning in place.
        At(moved, 0, 3) = At(moved, 1, 3) = 0.0f;
        Multiply(turn, moved, result);
        At(result, 0, 3) = At(mStartMatrix, 0, 3);
        At(result, 1, 3) = At(mStartMatrix, 1, 3);
    }
    else if (operation == kScale)
    {
        float factor[2] = {1.0f, 1.0f};
        const float mx = now[0] - mStartMouse[0];
        const float my = now[1] - mStartMouse[1];
        // Moving right or up enlarges and left or down shrinks: half a handle length to the right
        // gives 1.5. The floor of 0.001 keeps the factor from reaching zero or mirroring the
        // object.
        if (mActive == Handle::kCentre)
            factor[0] = factor[1] = std::max(0.001f, 1.0f + (mx - my) / kHandleLength);
        else
        {
            const int axis = mActive == Handle::kAxisX ? 0 : 1;
            // The axis end is exactly kHandleLength from the centre, so this division gives a unit
            // vector. Only the mouse movement along it counts.
            const float ux = (mAxisEnd[axis][0] - mCentre[0]) / kHandleLength;
            const float uy = (mAxisEnd[axis][1] - mCentre[1]) / kHandleLength;
            factor[axis] = std::max(0.001f, 1.0f + (mx * ux + my * uy) / kHandleLength);
        }
        // Scaling whole columns stretches the model along its own axes, turned or not, and leaves
        // the translation column alone.
        for (int r = 0; r < 3; ++r)
        {
            At(result, r, 0) *= factor[0];
            At(result, r, 1) *= factor[1];
        }
    }
    // Compared with the matrix passed in now, not with the one at the press, so a mouse held still
    // reports no change once the caller passes the last result back.
    const bool changed = std::memcmp(result, matrix, sizeof result) != 0;
    std::memcpy(matrix, result, sizeof result);
    return changed;
}

// ---- The frame's gizmo over the GUI ----------------------------------------------------------------------------

Manipulator& Current()
{
    // One instance serves all callers, which lets a drag live on between frames and allows one
    // drag at a time.
    static Manipulator manipulator;
    return manipulator;
}

void Enable(bool enabled)
{
    gFrame.mbEnabled = enabled;
    // Without this, a drag would stay active while switched off, since Manipulate then returns
    // before Update can see the release.
    if (!enabled)
        Current().Cancel();
}

void BeginFrame() {}

void SetOrthographic(bool orthographic)
{
    gFrame.mbOrthographic = orthographic;
}

void SetRect(float x, float y, float width, float height)
{
    Current().SetRect(x, y, width, height);
}

bool IsUsing()
{
    return Current().IsUsing();
}

// Also true throughout a drag, since Update keeps the held handle as the hovered one.
bool IsOver()
{
    return Current().Hovered() != Handle::kNone;
}

bool Manipulate(const float* view, const float* projection, int operation, int mode, float* matrix)
{
    (void)mode; // world axes for translate and rotate, the model's own for scale, in either mode
    Manipulator& manipulator = Current();
    // The context is checked before GetIO, which needs one. In either case the matrix stays as it
    // is and nothing is drawn.
    if (!gFrame.mbEnabled || !ImGui::GetCurrentContext())
        return false;

    const ImGuiIO& io = ImGui::GetIO();
    Pointer pointer;
    pointer.mX = io.MousePos.x;
    pointer.mY = io.MousePos.y;
    pointer.mbDown = io.MouseDown[0];
    pointer.mbPressed = io.MouseClicked[0];
    // An active item counts as a window, so a slider pulled off its window does not grab a handle.
    // This only blocks a press; a drag already running ignores it.
    pointer.mbOverWindow = ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow) || ImGui::IsAnyItemActive();
    // Runs before the drawing, so the positions and the lit handle belong to this frame.
    const bool changed = manipulator.Update(pointer, view, projection, operation, matrix);

    // Drawn under every window, over the scene.
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const Handle lit = manipulator.Hovered();
    auto colour = [lit](Handle handle, ImU32 normal) { return lit == handle ? IM_COL32(255, 220, 40, 255) : normal; };
    // These points are frozen during a drag, so the handles stay where the drag began and move to
    // the object after the release.
    const ImVec2 centre(manipulator.mCentre[0], manipulator.mCentre[1]);
    const ImVec2 endX(manipulator.mAxisEnd[0][0], manipulator.mAxisEnd[0][1]);
    const ImVec2 endY(manipulator.mAxisEnd[1][0], manipulator.mAxisEnd[1][1]);
    const ImU32 red = IM_COL32(230, 50, 50, 255);
    const ImU32 green = IM_COL32(60, 210, 60, 255);
    const ImU32 blue = IM_COL32(70, 110, 240, 255);
    if (operation == kRotate)
    {
        // The radius is the one HitTest measures against, so the ring seen is the ring picked.
        draw->AddCircle(centre, kHandleLength, colour(Handle::kRing, blue), 64, 3.0f);
        draw->AddCircleFilled(centre, 3.0f, IM_COL32(255, 255, 255, 255));
    }
    else
    {
        draw->AddLine(centre, endX, colour(Handle::kAxisX, red), 3.0f);
        draw->AddLine(centre, endY, colour(Handle::kAxisY, green), 3.0f);
        if (operation == kTranslate)
        {
            auto arrow = [draw](const ImVec2& from, const ImVec2& to, ImU32 c)
            {
                const float dx = to.x - from.x, dy = to.y - from.y;
                const float length = std::sqrt(dx * dx + dy * dy);
                if (length <= 0.0f)
                    return;
                const float ux = dx / length, uy = dy / length;
                // The head reaches 12 beyond the end of the line and 6 to each side of it. For an
                // end at (100, 0) pointing right, the corners are (112, 0), (100, 6) and (100,
                // -6).
                const ImVec2 tip(to.x + ux * 12.0f, to.y + uy * 12.0f);
                draw->AddTriangleFilled(tip, ImVec2(to.x - uy * 6.0f, to.y + ux * 6.0f),
                                        ImVec2(to.x + uy * 6.0f, to.y - ux * 6.0f), c);
            };
            arrow(centre, endX, colour(Handle::kAxisX, red));
            arrow(centre, endY, colour(Handle::kAxisY, green));
        }
        else
        {
            draw->AddRectFilled(ImVec2(endX.x - 6, endX.y - 6), ImVec2(endX.x + 6, endX.y + 6),
                                colour(Handle::kAxisX, red));
            draw->AddRectFilled(ImVec2(endY.x - 6, endY.y - 6), ImVec2(endY.x + 6, endY.y + 6),
                                colour(Handle::kAxisY, green));
        }
        // Drawn last and so over the axis lines, with the same half size HitTest uses, which
        // matches the centre being picked first.
        draw->AddRectFilled(ImVec2(centre.x - kCentreHalf, centre.y - kCentreHalf),
                            ImVec2(centre.x + kCentreHalf, centre.y + kCentreHalf),
                            colour(Handle::kCentre, IM_COL32(240, 240, 240, 160)));
    }
    return changed;
}

} // namespace KRO::Gizmo
