#pragma once
// KRMtx44: the 4x4 float matrix of the model, view and projection transforms.
//
// Same conventions as KRMtx33: stored row by row, m[r][c] is row r, column c (flat index 4r + c); column vectors
// (v' = M * v, A * B applies B first); translation in column 3 (m[0][3], m[1][3], m[2][3]); a point is
// (x, y, z, 1), a direction (x, y, z, 0). Hand it to OpenGL with the transpose flag set (&m[0][0] gives the 16
// floats in row order). A default-made KRMtx44 is ALL ZEROS.
//
// Two ways to put a KRMtx33 into a KRMtx44, on purpose different:
// - the constructor KRMtx44(m33) places m33 in the upper-left 3x3 block (for rotations and scalings);
// - the assignment `m44 = m33` moves m33's third column into the fourth column (for 2D affine matrices), so with
//   the usual last row (0, 0, 1) it also puts 1 at (2, 3) and a point's z comes out one larger.
//
// Every function is exported from libkrmath under its C++ name, so nothing here is inline.

#include <cstdint>

#include "Engine/Math/KRMtx33.h"
#include "Engine/Math/KRVec3.h"

namespace KRO
{

struct KRMtx44
{
    float m[4][4];

    KRMtx44(); // all zeros
    KRMtx44(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
            float m21, float m22, float m23, float m30, float m31, float m32, float m33);
    explicit KRMtx44(const float* p); // sixteen values in row order
    KRMtx44(const KRMtx44&) = default;
    explicit KRMtx44(const KRMtx33& o); // identity with o in the upper-left block
    KRMtx44& operator=(const KRMtx44&) = default;
    KRMtx44& operator=(const KRMtx33& o); // identity with o's third column moved into the fourth

    operator KRMtx33() const; // the upper-left 3x3 block

    // Element (r, c), unchecked: r and c must be 0..3.
    float& RowCol(std::uint32_t r, std::uint32_t c);
    float RowCol(std::uint32_t r, std::uint32_t c) const;
    float& operator()(std::uint32_t r, std::uint32_t c);
    float operator()(std::uint32_t r, std::uint32_t c) const;

    KRMtx44 Mult(const KRMtx44& o) const;      // this * o
    KRMtx44 operator*(const KRMtx44& o) const; // this * o
    KRMtx44& MultThis(const KRMtx44& o);       // this = this * o
    KRMtx44 Mult(float s) const;
    KRMtx44 operator*(float s) const;
    KRMtx44& MultThis(float s);
    KRMtx44 operator/(float s) const; // every element * (1 / s)
    KRMtx44 operator+(const KRMtx44& o) const;
    KRMtx44 operator-(const KRMtx44& o) const;

    // The point (x, y, z, 1) through rows 0..2; row 3 is ignored (no perspective division).
    KRVec3 MultVec(const KRVec3& v) const;
    KRVec3 operator*(const KRVec3& v) const;
    // The direction: the upper-left 3x3 only, no translation.
    KRVec3 MultVecSR(const KRVec3& v) const;
    KRVec3 operator/(const KRVec3& v) const;

    KRMtx44 Transpose() const;
    KRMtx44& TransposeThis();
    static KRMtx44 Identity();
    static KRMtx44 Zero();
    KRMtx44& IdentityThis();
    KRMtx44& ZeroThis();

    // The true inverse. A singular matrix (determinant 0, or too small for its reciprocal to be finite) has
    // none: Inverse then returns the identity and InverseThis leaves the matrix unchanged.
    KRMtx44 Inverse() const;
    KRMtx44& InverseThis();

    static KRMtx44 Translate(float x, float y, float z); // identity with column 3 = (x, y, z, 1)
    KRMtx44& TranslateThis(float x, float y, float z);   // this = Translate(x, y, z) * this
    static KRMtx44 Scale(float x, float y, float z);     // diagonal (x, y, z, 1)
    KRMtx44& ScaleThis(float x, float y, float z);       // this = Scale(x, y, z) * this

    static KRMtx44 RotateXYZ(float ax, float ay, float az);    // Rz(az) * Ry(ay) * Rx(ax): x turned first
    static KRMtx44 RotateZYX(float ax, float ay, float az);    // Rx(ax) * Ry(ay) * Rz(az): z turned first
    static KRMtx44 Rotate(float ax, float ay, float az);       // RotateZYX
    static KRMtx44 Rotate(float x, float y, float z, float a); // by a about the axis (x, y, z), not normalised
    KRMtx44& RotateThis(float ax, float ay, float az);         // this = RotateZYX(ax, ay, az) * this
    KRMtx44& RotateThis(float x, float y, float z, float a);   // this = Rotate(x, y, z, a) * this

    // The angles of a RotateXYZ / RotateZYX matrix. Near gimbal lock (cos ay within 1e-5 of 0) the first
    // form returns ax = 0 and the second az = 0.
    void GetEulerAnglesXYZ(float& ax, float& ay, float& az) const;
    void GetEulerAnglesZYX(float& ax, float& ay, float& az) const;

    // View matrix looking from eye to target; InvLookAt is the camera's placement in the world.
    static KRMtx44 LookAt(const KRVec3& eye, const KRVec3& target, const KRVec3& up);
    static KRMtx44 LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
                          float upY, float upZ);
    static KRMtx44 InvLookAt(const KRVec3& eye, const KRVec3& target, const KRVec3& up);

    // w wide and h high around the origin, z from -n to -f mapped to -1..1 (GL) or to 0..1.
    static KRMtx44 OrthoProjGL(float w, float h, float n, float f);
    static KRMtx44 OrthoProj(float w, float h, float n, float f);
    // OpenGL perspective projection; the second form uses aspect = w / h.
    static KRMtx44 PerspProj(float fovY, float aspect, float n, float f);
    static KRMtx44 PerspProj(float fovY, float w, float h, float n, float f);

    // The sixteen elements as "%8f " on standard output, a line end after every fourth.
    void Print() const;
};

} // namespace KRO
