#pragma once
// KRMtx33: the 3x3 float matrix of 2D affine transforms (collision shapes, 2D transforms, particles).
//
// Layout and conventions, shared with KRMtx44:
// - Stored row by row: m[r][c] is row r, column c (flat index 3r + c). m[0][2] and m[1][2] hold the translation.
// - Matrices multiply column vectors (v' = M * v), so A * B applies B first.
// - A 2D point is (x, y, 1), a direction (x, y, 0). Angles are radians unless the name ends in Deg.
// - A default-made KRMtx33 is the IDENTITY (a default-made KRMtx44 is all zeros).
//
// Besides the members there is a C-style family of free functions (pointers, result first). Every function is
// exported from libkrmath under its C++ name, so nothing here is inline.

#include <cstdint>

#include "Engine/Math/KRVec2.h"

namespace KRO
{

struct KRMtx33
{
    float m[3][3];

    KRMtx33(); // identity
    KRMtx33(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);
    KRMtx33(const KRMtx33&) = default;
    KRMtx33& operator=(const KRMtx33&) = default;
    KRMtx33& operator=(KRMtx33&&) = default;

    KRMtx33 Concat(const KRMtx33& o) const;      // this * o
    KRMtx33 operator*(const KRMtx33& o) const;   // this * o
    const KRMtx33& operator*=(const KRMtx33& o); // this = this * o

    KRVec2 MultVec(const KRVec2& v) const;    // the point (x, y, 1)
    KRVec2 operator*(const KRVec2& v) const;  // the point (x, y, 1)
    KRVec2 MultVecDir(const KRVec2& v) const; // the direction (x, y, 0)

    static KRMtx33 Identity();
    static KRMtx33 RotRad(float a);         // [cos a, -sin a, 0; sin a, cos a, 0; 0, 0, 1]
    static KRMtx33 RotDeg(float d);         // RotRad(d / 180 * 3.1415927)
    static KRMtx33 Scale(float x, float y); // diagonal (x, y, 1)
    static KRMtx33 Translate(float x, float y);

    void SetIdentity();
    KRMtx33 Transpose() const;
    void TransposeThis();
};

// Free functions. An output may be the same object as an input.
void KRMtx33Identity(KRMtx33* m);
void KRMtx33Concat(KRMtx33* result, const KRMtx33* a, const KRMtx33* b); // result = a * b
void KRMtx33Transpose(KRMtx33* result, const KRMtx33* m);
float KRMtx33Determinant(const KRMtx33* m);
// Returns the determinant d. When d * d < 1e-5 * 1e-5 the matrix counts as singular: returns 0 and leaves result
// untouched. Otherwise result = adjugate / d.
float KRMtx33Inverse(KRMtx33* result, const KRMtx33* m);
// Inverse, then transposed. A singular m leaves result untouched.
void KRMtx33InvTranspose(KRMtx33* result, const KRMtx33* m);
// Rows and columns as 2D vectors; i must be 0..2 (any other index does nothing). SetRow/SetCol write 1 into the
// third element when i is 2, else 0.
void KRMtx33GetRow(KRVec2* out, std::uint32_t i, const KRMtx33* m);
void KRMtx33GetCol(KRVec2* out, std::uint32_t i, const KRMtx33* m);
void KRMtx33SetRow(KRMtx33* m, std::uint32_t i, const KRVec2* v);
void KRMtx33SetCol(KRMtx33* m, std::uint32_t i, const KRVec2* v);
void KRMtx33Trans(KRMtx33* m, float x, float y);                             // m = translation
void KRMtx33TransApply(KRMtx33* result, const KRMtx33* m, float x, float y); // m with (x, y) added to column 2
void KRMtx33Scale(KRMtx33* m, float x, float y);                             // m = diagonal (x, y, 1)
void KRMtx33ScaleApply(KRMtx33* result, const KRMtx33* m, float x, float y); // Scale(x, y) * m
void KRMtx33Rot(KRMtx33* m, float a);                                        // m = RotRad(a)
void KRMtx33RotDeg(KRMtx33* m, float d);                                     // rotation by d * 0.017453292
void KRMtx33RotApply(KRMtx33* result, const KRMtx33* m, float a);            // rotation(a) * m
void KRMtx33RotDegApply(KRMtx33* result, const KRMtx33* m, float d);         // RotApply(d * 0.017453292)
void KRMtx33MultVec(KRVec2* out, const KRMtx33* m, const KRVec2* in);        // as a point
void KRMtx33MultVecSR(KRVec2* out, const KRMtx33* m, const KRVec2* in);      // as a direction
// count vectors at once; out may be in (the same array), but must not overlap it otherwise.
void KRMtx33MultVecArray(KRVec2* out, const KRMtx33* m, const KRVec2* in, std::uint32_t count);
void KRMtx33MultVecArraySR(KRVec2* out, const KRMtx33* m, const KRVec2* in, std::uint32_t count);

} // namespace KRO
