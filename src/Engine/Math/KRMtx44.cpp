/*
 * Builds, combines, inverts and applies 4x4 float matrices for 3D transforms, cameras and
 * projections. Multiplication goes through Product and inversion through InvertInto, both of which
 * finish a separate result before storing it. The methods ending in This that translate or rotate
 * multiply on the left, so the new step acts after the existing transform, whereas MultThis
 * multiplies on the right. Euler angles are read back with formulas tied to the factor order of
 * RotateXYZ and RotateZYX, so each pair must change together. LookAt and InvLookAt draw on the
 * same axes and undo each other.
 */
#include "Engine/Math/KRMtx44.h"

#include <cmath>
#include <cstdio>

namespace KRO
{
namespace
{
// Smallest cosine the Euler extraction will divide by; below it the angles are read from other
// elements.
constexpr float kGuard = 1e-5f;

const KRMtx44 kIdentity(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
const KRMtx44 kZero;

// Each element is row i of a times column j of b, with b's effect on a vector coming first. The
// result is a local, so assigning it back to either operand is fine.
KRMtx44 Product(const KRMtx44& a, const KRMtx44& b)
{
    KRMtx44 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

// Turns y toward z for a positive angle. RotZ follows the same pattern and turns x toward y.
KRMtx44 RotX(float a)
{
    const float c = cosf(a);
    const float s = sinf(a);
    return KRMtx44(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, c, -s, 0.0f, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

// The minus sign sits in the lower left here, unlike in RotX and RotZ, because a positive angle
// turns z toward x: (0, 0, 1) becomes (s, 0, c). Moving the sign would reverse the direction and
// break both Euler extractions.
KRMtx44 RotY(float a)
{
    const float c = cosf(a);
    const float s = sinf(a);
    return KRMtx44(c, 0.0f, s, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -s, 0.0f, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

KRMtx44 RotZ(float a)
{
    const float c = cosf(a);
    const float s = sinf(a);
    return KRMtx44(c, -s, 0.0f, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

bool BelowGuard(float v)
{
    return v > -kGuard && v < kGuard;
}

// sqrt(1 - s^2) for the sine of an Euler angle. Rounding can push |s| just past 1 for a valid rotation (a matrix
// built from a quaternion, say), and a negative radicand would turn every angle into NaN; it means cos = 0.
float CosFromSin(float s)
{
    const float c2 = 1.0f - s * s;
    return sqrtf(c2 < 0.0f ? 0.0f : c2);
}
// The inverse by cofactor expansion through the 2x2 minors of the top two and the bottom two rows. False, with
// out untouched, for a singular matrix: determinant 0, or so small that its reciprocal is not finite.
bool InvertInto(const KRMtx44& src, KRMtx44& out)
{
    const auto& a = src.m;
    // s0 to s5 are the minors of rows 0 and 1, c0 to c5 those of rows 2 and 3. Numbers that add up
    // to 5 use complementary columns: s0 takes columns 0 and 1, c5 columns 2 and 3. The
    // determinant is the signed sum of these pairs.
    const float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];

    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (det == 0.0f)
    {
        return false;
    }
    const float inv = 1.0f / det;
    // Catches a determinant that is not 0 but too small: 1e-39 would need a reciprocal of 1e39,
    // beyond the float range. A NaN determinant also ends here, since it passes the comparison
    // with 0.
    if (!std::isfinite(inv))
    {
        return false;
    }

    // Every element is computed from src before out is written. InverseThis passes the same matrix
    // as both, so writing into out directly would feed already inverted elements into later rows.
    KRMtx44 r;
    r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * inv;
    r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * inv;
    r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * inv;
    r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * inv;
    r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * inv;
    r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * inv;
    r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * inv;
    r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * inv;
    r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * inv;
    r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * inv;
    r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * inv;
    r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * inv;
    r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * inv;
    r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * inv;
    r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * inv;
    r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * inv;
    out = r;
    return true;
}
} // namespace

KRMtx44::KRMtx44() : m{} {}

KRMtx44::KRMtx44(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
                 float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
{
}

// p must point to at least sixteen readable floats. The division picks the row and the remainder
// the column: p[6] lands in m[1][2].
KRMtx44::KRMtx44(const float* p) : m{}
{
    for (int i = 0; i < 16; ++i)
    {
        m[i / 4][i % 4] = p[i];
    }
}

KRMtx44::KRMtx44(const KRMtx33& o)
    : m{{o.m[0][0], o.m[0][1], o.m[0][2], 0.0f},
        {o.m[1][0], o.m[1][1], o.m[1][2], 0.0f},
        {o.m[2][0], o.m[2][1], o.m[2][2], 0.0f},
        {0.0f, 0.0f, 0.0f, 1.0f}}
{
}

// A 2D translation of (5, 7) ends up in m[0][3] and m[1][3], where MultVec adds it. With the usual
// bottom row the point (1, 2, 0) becomes (6, 9, 1).
KRMtx44& KRMtx44::operator=(const KRMtx33& o)
{
    *this = KRMtx44(o.m[0][0], o.m[0][1], 0.0f, o.m[0][2], o.m[1][0], o.m[1][1], 0.0f, o.m[1][2], o.m[2][0], o.m[2][1],
                    1.0f, o.m[2][2], 0.0f, 0.0f, 0.0f, 1.0f);
    return *this;
}

// Not the reverse of assigning a KRMtx33: a 2D translation stored by that assignment sits in
// column 3, which is dropped here. It does undo the constructor that takes a KRMtx33.
KRMtx44::operator KRMtx33() const
{
    return KRMtx33(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
}

// Gives write access to the element itself, addressed by one flat index: (1, 2) is element 6. A
// column above 3 would run on into the next row.
float& KRMtx44::RowCol(std::uint32_t r, std::uint32_t c)
{
    return (&m[0][0])[4 * r + c];
}

float KRMtx44::RowCol(std::uint32_t r, std::uint32_t c) const
{
    return (&m[0][0])[4 * r + c];
}

float& KRMtx44::operator()(std::uint32_t r, std::uint32_t c)
{
    return RowCol(r, c);
}

float KRMtx44::operator()(std::uint32_t r, std::uint32_t c) const
{
    return RowCol(r, c);
}

KRMtx44 KRMtx44::Mult(const KRMtx44& o) const
{
    return Product(*this, o);
}

KRMtx44 KRMtx44::operator*(const KRMtx44& o) const
{
    return Product(*this, o);
}

KRMtx44& KRMtx44::MultThis(const KRMtx44& o)
{
    *this = Product(*this, o);
    return *this;
}

KRMtx44 KRMtx44::Mult(float s) const
{
    KRMtx44 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            r.m[i][j] = m[i][j] * s;
        }
    }
    return r;
}

KRMtx44 KRMtx44::operator*(float s) const
{
    return Mult(s);
}

KRMtx44& KRMtx44::MultThis(float s)
{
    *this = Mult(s);
    return *this;
}

// Takes one reciprocal and multiplies by it, so the last bits can differ from dividing each
// element. With s = 0 the factor is infinite, and elements that are 0 become NaN.
KRMtx44 KRMtx44::operator/(float s) const
{
    return Mult(1.0f / s);
}

KRMtx44 KRMtx44::operator+(const KRMtx44& o) const
{
    KRMtx44 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            r.m[i][j] = m[i][j] + o.m[i][j];
        }
    }
    return r;
}

KRMtx44 KRMtx44::operator-(const KRMtx44& o) const
{
    KRMtx44 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            r.m[i][j] = m[i][j] - o.m[i][j];
        }
    }
    return r;
}

// For a projection matrix the result is therefore still undivided, and the w that row 3 would give
// is not available from this call.
KRVec3 KRMtx44::MultVec(const KRVec3& v) const
{
    return KRVec3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3],
                  m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3],
                  m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3]);
}

KRVec3 KRMtx44::operator*(const KRVec3& v) const
{
    return MultVec(v);
}

KRVec3 KRMtx44::MultVecSR(const KRVec3& v) const
{
    return KRVec3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                  m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

// Not a division: the operator is shorthand for transforming a direction, the counterpart of * for
// points.
KRVec3 KRMtx44::operator/(const KRVec3& v) const
{
    return MultVecSR(v);
}

KRMtx44 KRMtx44::Transpose() const
{
    KRMtx44 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            r.m[i][j] = m[j][i];
        }
    }
    return r;
}

KRMtx44& KRMtx44::TransposeThis()
{
    *this = Transpose();
    return *this;
}

KRMtx44 KRMtx44::Identity()
{
    return kIdentity;
}

KRMtx44 KRMtx44::Zero()
{
    return kZero;
}

KRMtx44& KRMtx44::IdentityThis()
{
    *this = kIdentity;
    return *this;
}

KRMtx44& KRMtx44::ZeroThis()
{
    *this = kZero;
    return *this;
}

KRMtx44 KRMtx44::Inverse() const
{
    // Preloaded with the fallback: InvertInto leaves r alone when the matrix is singular, so the
    // identity is what the caller gets. The caller is not told which case occurred.
    KRMtx44 r = kIdentity;
    InvertInto(*this, r);
    return r;
}

KRMtx44& KRMtx44::InverseThis()
{
    InvertInto(*this, *this);
    return *this;
}

KRMtx44 KRMtx44::Translate(float x, float y, float z)
{
    KRMtx44 r = kIdentity;
    r.m[0][3] = x;
    r.m[1][3] = y;
    r.m[2][3] = z;
    return r;
}

// The shift is added in the outer space, after the current rotation and scale, so it is not turned
// or stretched by them.
KRMtx44& KRMtx44::TranslateThis(float x, float y, float z)
{
    *this = Product(Translate(x, y, z), *this);
    return *this;
}

KRMtx44 KRMtx44::Scale(float x, float y, float z)
{
    KRMtx44 r = kIdentity;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

KRMtx44& KRMtx44::ScaleThis(float x, float y, float z)
{
    // Scale * this scales rows 0..2; done row by row so that an infinite factor never meets a zero element.
    for (int j = 0; j < 4; ++j)
    {
        m[0][j] *= x;
        m[1][j] *= y;
        m[2][j] *= z;
    }
    return *this;
}

// The rightmost factor reaches the vector first. GetEulerAnglesXYZ relies on this order, in which
// m[2][0] is -sin ay.
KRMtx44 KRMtx44::RotateXYZ(float ax, float ay, float az)
{
    return Product(Product(RotZ(az), RotY(ay)), RotX(ax));
}

// The opposite factor order, which puts sin ay in m[0][2], where GetEulerAnglesZYX reads it.
KRMtx44 KRMtx44::RotateZYX(float ax, float ay, float az)
{
    return Product(Product(RotX(ax), RotY(ay)), RotZ(az));
}

KRMtx44 KRMtx44::Rotate(float ax, float ay, float az)
{
    return RotateZYX(ax, ay, az);
}

// Rodrigues' formula. The axis must have length 1 for a pure rotation: with (0, 0, 2) and 90
// degrees, c is 0 and t is 1, so m[2][2] becomes 4 and z is stretched. With (1, 0, 0) the matrix
// reduces to RotX(a).
KRMtx44 KRMtx44::Rotate(float x, float y, float z, float a)
{
    const float c = cosf(a);
    const float s = sinf(a);
    const float t = 1.0f - c;
    return KRMtx44(x * x * t + c, x * y * t - z * s, x * z * t + y * s, 0.0f, //
                   x * y * t + z * s, y * y * t + c, y * z * t - x * s, 0.0f, //
                   x * z * t - y * s, y * z * t + x * s, z * z * t + c, 0.0f, //
                   0.0f, 0.0f, 0.0f, 1.0f);
}

KRMtx44& KRMtx44::RotateThis(float ax, float ay, float az)
{
    *this = Product(RotateZYX(ax, ay, az), *this);
    return *this;
}

KRMtx44& KRMtx44::RotateThis(float x, float y, float z, float a)
{
    *this = Product(Rotate(x, y, z, a), *this);
    return *this;
}

// Expects a rotation without scale, since m[2][0] is taken directly as a sine. The cosine is the
// non-negative root, so ay comes back within -90 to 90 degrees. A matrix made with ay = 120
// degrees returns ay = 60 with ax and az half a turn each, which describes the same rotation.
void KRMtx44::GetEulerAnglesXYZ(float& ax, float& ay, float& az) const
{
    const float sy = -m[2][0];
    const float cy = CosFromSin(sy);
    if (BelowGuard(cy))
    {
        // At gimbal lock only the combination of ax and az is defined. With ax = 0 the matrix has m01 = -sin az and
        // m11 = cos az for either sign of sy, so az comes from -m01; +m01 would turn the wrong way.
        ax = atan2f(0.0f, 1.0f);
        ay = atan2f(sy, cy);
        az = atan2f(-m[0][1], m[1][1]);
    }
    else
    {
        // m[2][1] and m[2][2] are sin ax and cos ax, each multiplied by cos ay. Since cy is
        // positive here, dividing by it leaves the quadrant found by atan2f unchanged.
        ax = atan2f(m[2][1] / cy, m[2][2] / cy);
        ay = atan2f(sy, cy);
        az = atan2f(m[1][0] / cy, m[0][0] / cy);
    }
}

// Like the XYZ form, this needs a matrix without scale and returns ay within -90 to 90 degrees.
void KRMtx44::GetEulerAnglesZYX(float& ax, float& ay, float& az) const
{
    const float sy = m[0][2];
    const float cy = CosFromSin(sy);
    if (BelowGuard(cy))
    {
        // With az fixed at 0 the matrix is Rx * Ry, where m[2][1] is sin ax and m[1][1] is cos ax
        // whatever ay is. The whole remaining turn is therefore given to ax.
        ax = atan2f(m[2][1], m[1][1]);
        ay = atan2f(sy, cy);
        az = 0.0f;
    }
    else
    {
        ax = atan2f(-m[1][2] / cy, m[2][2] / cy);
        ay = atan2f(sy, cy);
        az = atan2f(-m[0][1] / cy, m[0][0] / cy);
    }
}

namespace
{
// The camera axes shared by LookAt and InvLookAt: z points from the target back to the eye.
void LookAxes(const KRVec3& eye, const KRVec3& target, const KRVec3& up, KRVec3& x, KRVec3& y, KRVec3& z)
{
    // eye and target must differ, and up must not be parallel to the line between them; otherwise
    // one of these vectors has length 0 and no direction.
    z = (eye - target).Normalize();
    x = up.Cross(z).Normalize();
    // up need not be perpendicular to the view direction. y is rebuilt from z and x, so the three
    // axes are at right angles even when up is tilted.
    y = z.Cross(x).Normalize();
}
} // namespace

KRMtx44 KRMtx44::LookAt(const KRVec3& eye, const KRVec3& target, const KRVec3& up)
{
    KRVec3 x, y, z;
    LookAxes(eye, target, up, x, y, z);
    // The axes form the rows, and * between two KRVec3 serves as the dot product, so the last
    // column moves eye to the origin. With eye (0, 0, 5), target at the origin and up (0, 1, 0),
    // the axes are the world axes and the target lands at z = -5, in front of the camera.
    return KRMtx44(x.x, x.y, x.z, -(x * eye), //
                   y.x, y.y, y.z, -(y * eye), //
                   z.x, z.y, z.z, -(z * eye), //
                   0.0f, 0.0f, 0.0f, 1.0f);
}

KRMtx44 KRMtx44::LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
                        float upY, float upZ)
{
    return LookAt(KRVec3(eyeX, eyeY, eyeZ), KRVec3(targetX, targetY, targetZ), KRVec3(upX, upY, upZ));
}

KRMtx44 KRMtx44::InvLookAt(const KRVec3& eye, const KRVec3& target, const KRVec3& up)
{
    KRVec3 x, y, z;
    LookAxes(eye, target, up, x, y, z);
    // The same axes as columns with eye as the translation. Transposing the rotation inverts it,
    // so this undoes LookAt without a general inversion.
    return KRMtx44(x.x, y.x, z.x, eye.x, //
                   x.y, y.y, z.y, eye.y, //
                   x.z, y.z, z.z, eye.z, //
                   0.0f, 0.0f, 0.0f, 1.0f);
}

// w, h and f - n must not be 0. With n = 1 and f = 3 the depth terms are -1 and -2, so z = -1
// gives -1 and z = -3 gives 1.
KRMtx44 KRMtx44::OrthoProjGL(float w, float h, float n, float f)
{
    KRMtx44 r;
    r.m[0][0] = 2.0f / w;
    r.m[1][1] = 2.0f / h;
    r.m[2][2] = -2.0f / (f - n);
    r.m[2][3] = -(f + n) / (f - n);
    r.m[3][3] = 1.0f;
    return r;
}

// Differs from OrthoProjGL only in the depth row. With n = 1 and f = 3 both terms are -0.5, so z =
// -1 gives 0 and z = -3 gives 1.
KRMtx44 KRMtx44::OrthoProj(float w, float h, float n, float f)
{
    KRMtx44 r;
    r.m[0][0] = 2.0f / w;
    r.m[1][1] = 2.0f / h;
    r.m[2][2] = 1.0f / (n - f);
    r.m[2][3] = n / (n - f);
    r.m[3][3] = 1.0f;
    return r;
}

// fovY is in radians; aspect must not be 0 and n must differ from f. A field of view of 90 degrees
// gives e = 1. With n = 1 and f = 3 the depth terms are -2 and -3: z = -3 gives 3 and w = 3, hence
// depth 1 after the division.
KRMtx44 KRMtx44::PerspProj(float fovY, float aspect, float n, float f)
{
    // The cotangent of half the vertical field of view.
    const float e = tanf(1.5707964f - fovY * 0.5f);
    KRMtx44 r;
    r.m[0][0] = e / aspect;
    r.m[1][1] = e;
    r.m[2][2] = (n + f) / (n - f);
    r.m[2][3] = 2.0f * n * f / (n - f);
    // Puts -z into w, so the later division by w shrinks distant points.
    r.m[3][2] = -1.0f;
    r.m[3][3] = 0.0f;
    return r;
}

KRMtx44 KRMtx44::PerspProj(float fovY, float w, float h, float n, float f)
{
    return PerspProj(fovY, w / h, n, f);
}

void KRMtx44::Print() const
{
    for (int i = 0; i < 16; ++i)
    {
        std::printf("%8f ", m[i / 4][i % 4]);
        if (i % 4 == 3)
        {
            std::printf("\n");
        }
    }
}

} // namespace KRO
