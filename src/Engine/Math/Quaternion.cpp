/*
 * Implements quaternion algebra and the conversions between quaternions, axis and angle, Euler
 * angles, matrices and view directions. The static Make functions do the building, and the From
 * methods assign their results to this object. Sums and scalar products keep whatever length
 * results, while the quaternion product renormalises. Rotating a vector and ToMtx33 do not divide
 * by the length, so they need a unit quaternion.
 */
#include "Engine/Math/Quaternion.h"

#include <cmath>

namespace KRO
{

Quaternion::Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}

Quaternion::Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

Quaternion::Quaternion(KRVec3 v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}

Quaternion::Quaternion(KRVec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

Quaternion Quaternion::operator+(const Quaternion& q) const
{
    return Quaternion(x + q.x, y + q.y, z + q.z, w + q.w);
}

Quaternion Quaternion::operator-(const Quaternion& q) const
{
    return Quaternion(x - q.x, y - q.y, z - q.z, w - q.w);
}

Quaternion& Quaternion::operator+=(const Quaternion& q)
{
    *this = *this + q;
    return *this;
}

Quaternion& Quaternion::operator-=(const Quaternion& q)
{
    *this = *this - q;
    return *this;
}

Quaternion Quaternion::operator*(float s) const
{
    return Quaternion(x * s, y * s, z * s, w * s);
}

Quaternion Quaternion::operator/(float s) const
{
    return Quaternion(x / s, y / s, z / s, w / s);
}

Quaternion& Quaternion::operator*=(float s)
{
    *this = *this * s;
    return *this;
}

Quaternion& Quaternion::operator/=(float s)
{
    *this = *this / s;
    return *this;
}

// The right-hand factor acts first: (a * b) * v turns v by b and then by a. Renormalising each
// product keeps rounding errors from building up in the length over long chains.
Quaternion Quaternion::operator*(const Quaternion& q) const
{
    const float rx = w * q.x + x * q.w + y * q.z - z * q.y;
    const float ry = w * q.y + y * q.w + z * q.x - x * q.z;
    const float rz = w * q.z + z * q.w + x * q.y - y * q.x;
    const float rw = w * q.w - x * q.x - y * q.y - z * q.z;
    const float r = sqrtf(rx * rx + ry * ry + rz * rz + rw * rw);
    // A zero length would divide by zero, and a NaN length also fails this test; both give the
    // identity.
    if (r > 0.0f)
    {
        return Quaternion(rx / r, ry / r, rz / r, rw / r);
    }
    return Quaternion();
}

Quaternion& Quaternion::operator*=(const Quaternion& q)
{
    *this = *this * q;
    return *this;
}

// Same result as q * v * inverse(q) for a unit q, but with two cross products. A quarter turn
// about z, (0, 0, 0.707, 0.707), on (1, 0, 0): t = (0, 0.707, 0), the bracket is (-0.5, 0.5, 0),
// and doubling it and adding v gives (0, 1, 0).
KRVec3 Quaternion::operator*(const KRVec3& v) const
{
    const KRVec3 u(x, y, z);
    const KRVec3 t = u.Cross(v);
    return v + (t * w + u.Cross(t)) * 2.0f;
}

float Quaternion::Dot(const Quaternion& q) const
{
    return x * q.x + y * q.y + z * q.z + w * q.w;
}

float Quaternion::Length() const
{
    return sqrtf(x * x + y * y + z * z + w * w);
}

Quaternion Quaternion::Normalize() const
{
    return *this / Length();
}

void Quaternion::NormalizeThis()
{
    *this = Normalize();
}

// Divides by the squared length, so it also holds for non-unit values: (0, 0, 0, 2) gives (0, 0,
// 0, 0.5). A zero quaternion gives NaN.
Quaternion Quaternion::Inverse() const
{
    const float n = x * x + y * y + z * z + w * w;
    return Quaternion(-x / n, -y / n, -z / n, w / n);
}

void Quaternion::SetIdentity()
{
    *this = Quaternion();
}

// Half the angle goes in because rotating a vector applies the quaternion twice. An axis of (2, 0,
// 0) with a quarter turn gives (1.414, 0, 0, 0.707) before normalising, which turns by about 127
// degrees instead of 90.
Quaternion Quaternion::MakeAxisAngle(const KRVec3& axis, float a)
{
    const float s = sinf(a / 2.0f);
    return Quaternion(axis.x * s, axis.y * s, axis.z * s, cosf(a / 2.0f)).Normalize();
}

Quaternion Quaternion::MakeEulerXYZ(float ax, float ay, float az)
{
    const Quaternion qx(sinf(ax / 2.0f), 0.0f, 0.0f, cosf(ax / 2.0f));
    const Quaternion qy(0.0f, sinf(ay / 2.0f), 0.0f, cosf(ay / 2.0f));
    const Quaternion qz(0.0f, 0.0f, sinf(az / 2.0f), cosf(az / 2.0f));
    // The rightmost factor reaches the vector first, so this order turns x, then y, then z;
    // rearranging the factors gives a different rotation.
    return ((qz * qy) * qx).Normalize();
}

// Each branch builds the quaternion multiplied by four times one of its own components, and the
// final Normalize removes that factor. The identity has trace 3, giving (0, 0, 0, 4) and then (0,
// 0, 0, 1). m must be a pure rotation, since scale in it is not taken out.
Quaternion Quaternion::MakeMatrix33(const KRMtx33& mtx)
{
    const auto& m = mtx.m;
    const float tr = m[0][0] + m[1][1] + m[2][2];
    Quaternion q;
    if (tr > 0.0f)
    {
        q = Quaternion(m[2][1] - m[1][2], m[0][2] - m[2][0], m[1][0] - m[0][1], tr + 1.0f);
    }
    else if (m[0][0] > m[1][1] && m[0][0] > m[2][2])
    {
        // A half turn about x has the diagonal (1, -1, -1) and trace -1: this gives (4, 0, 0, 0),
        // where the trace formula would give four zeros.
        q = Quaternion(m[0][0] - m[1][1] - m[2][2] + 1.0f, m[1][0] + m[0][1], m[2][0] + m[0][2], m[2][1] - m[1][2]);
    }
    else if (m[1][1] > m[0][0] && m[1][1] > m[2][2])
    {
        q = Quaternion(m[1][0] + m[0][1], m[1][1] - m[0][0] - m[2][2] + 1.0f, m[2][1] + m[1][2], m[0][2] - m[2][0]);
    }
    else
    {
        q = Quaternion(m[2][0] + m[0][2], m[2][1] + m[1][2], m[2][2] - m[0][0] - m[1][1] + 1.0f, m[1][0] - m[0][1]);
    }
    return q.Normalize();
}

Quaternion Quaternion::MakeLookAt(const KRVec3& dir, const KRVec3& up)
{
    // Axes of the rotation matrix; a.b below is component b of axis a, the element (row b, column a).
    const KRVec3 zA = dir * -1.0f;
    // up need not be perpendicular to dir, but it must not be zero or parallel to it: the cross
    // product would be zero and normalising it gives NaN.
    const KRVec3 xA = up.Cross(zA).Normalize();
    const KRVec3 yA = zA.Cross(xA);

    // For orthonormal axes these are 4c^2 - 1 for c = w, x, y, z in turn. The four squares add up
    // to 1, so the largest candidate is at least 0 and k at least 0.5, which keeps the division
    // for u well away from zero.
    const float candidates[4] = {xA.x + yA.y + zA.z, xA.x - yA.y - zA.z, yA.y - xA.x - zA.z, zA.z - xA.x - yA.y};
    int best = 0;
    for (int i = 1; i < 4; ++i)
    {
        if (candidates[i] > candidates[best]) // strict: on a tie the earlier candidate stays
        {
            best = i;
        }
    }
    // k is the size of the chosen component and u is 1 / (4k), which turns the sums and
    // differences of matrix elements into the other three. For dir (0, 0, -1) and up (0, 1, 0)
    // candidate 0 is 3, so k = 1 and the result is the identity.
    const float k = sqrtf(candidates[best] + 1.0f) * 0.5f;
    const float u = 0.25f / k;
    switch (best)
    {
    case 0:
        return Quaternion((yA.z - zA.y) * u, (zA.x - xA.z) * u, (xA.y - yA.x) * u, k);
    case 1:
        return Quaternion(k, (xA.y + yA.x) * u, (zA.x + xA.z) * u, (yA.z - zA.y) * u);
    case 2:
        return Quaternion((xA.y + yA.x) * u, k, (yA.z + zA.y) * u, (zA.x - xA.z) * u);
    default:
        return Quaternion((zA.x + xA.z) * u, (yA.z + zA.y) * u, k, (xA.y - yA.x) * u);
    }
}

Quaternion& Quaternion::FromAxisAngle(const KRVec3& axis, float a)
{
    *this = MakeAxisAngle(axis, a);
    return *this;
}

Quaternion& Quaternion::FromEulerXYZ(float ax, float ay, float az)
{
    *this = MakeEulerXYZ(ax, ay, az);
    return *this;
}

Quaternion& Quaternion::FromMtx33(const KRMtx33& m)
{
    *this = MakeMatrix33(m);
    return *this;
}

Quaternion& Quaternion::FromMtx44(const KRMtx44& m)
{
    *this = MakeMatrix33(static_cast<KRMtx33>(m));
    return *this;
}

KRMtx33 Quaternion::ToMtx33() const
{
    return KRMtx33(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - z * w), 2.0f * (x * z + y * w), //
                   2.0f * (x * y + z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - x * w), //
                   2.0f * (x * z - y * w), 2.0f * (y * z + x * w), 1.0f - 2.0f * (x * x + y * y));
}

KRMtx44 Quaternion::ToMtx44() const
{
    return KRMtx44(ToMtx33());
}

KRVec3 Quaternion::ToEulerXYZ() const
{
    KRVec3 angles;
    ToMtx44().GetEulerAnglesXYZ(angles.x, angles.y, angles.z);
    return angles;
}

} // namespace KRO
