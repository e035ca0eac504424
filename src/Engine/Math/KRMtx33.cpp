/*
 * Builds, combines, inverts and applies 3x3 float matrices for 2D affine work. Members and
 * pointer-taking functions share one core: matrix multiplication goes through Product, and the
 * builders RotRad, Scale and Translate also serve the free functions. Products, transposes and
 * inverses are worked out in a local value before they are stored, which is why an output can be
 * one of the inputs. Vectors take one of two paths, MultVec with the translation or MultVecDir
 * without it. The inverse depends on the determinant, and the inverse transpose on what the
 * inverse returns; no state is kept between calls.
 */
#include "Engine/Math/KRMtx33.h"

#include <cmath>

namespace KRO
{
namespace
{
constexpr float kDegToRad = 0.017453292f;
// d * d below this counts as singular: (1e-5)^2 as a float, 9.9999994e-11.
constexpr float kSingular = 1e-5f * 1e-5f;

// Row i of a times column j of b. r is a separate object whose nine elements are all overwritten,
// so callers may assign the returned value straight back to a or b.
KRMtx33 Product(const KRMtx33& a, const KRMtx33& b)
{
    KRMtx33 r;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        }
    }
    return r;
}
} // namespace

KRMtx33::KRMtx33() : m{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}} {}

KRMtx33::KRMtx33(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
    : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}}
{
}

KRMtx33 KRMtx33::Concat(const KRMtx33& o) const
{
    return Product(*this, o);
}

KRMtx33 KRMtx33::operator*(const KRMtx33& o) const
{
    return Product(*this, o);
}

// Multiplies on the right, so o acts on a vector before the transform already held here. The
// returned reference is const: a chained call can read the product but not change it.
const KRMtx33& KRMtx33::operator*=(const KRMtx33& o)
{
    *this = Product(*this, o);
    return *this;
}

// The implied third coordinate is 1, so column 2 is added whole. Row 2 is not read and nothing is
// divided, which suits affine matrices only. Translate(5, 7) takes (1, 2) to (6, 9).
KRVec2 KRMtx33::MultVec(const KRVec2& v) const
{
    return KRVec2(m[0][0] * v.x + m[0][1] * v.y + m[0][2], m[1][0] * v.x + m[1][1] * v.y + m[1][2]);
}

KRVec2 KRMtx33::operator*(const KRVec2& v) const
{
    return MultVec(v);
}

// Leaving out column 2 keeps offsets and normals free of the translation: Translate(5, 7) returns
// (1, 2) unchanged.
KRVec2 KRMtx33::MultVecDir(const KRVec2& v) const
{
    return KRVec2(m[0][0] * v.x + m[0][1] * v.y, m[1][0] * v.x + m[1][1] * v.y);
}

KRMtx33 KRMtx33::Identity()
{
    return KRMtx33();
}

// A positive angle turns the x axis toward the y axis: at 90 degrees c is about 0 and s is 1, so
// (1, 0) becomes (0, 1).
KRMtx33 KRMtx33::RotRad(float a)
{
    const float c = cosf(a);
    const float s = sinf(a);
    return KRMtx33(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

// Divides first and then multiplies by pi, while the free KRMtx33RotDeg uses one combined factor.
// The two can differ in the last bits, so swapping one for the other may change results slightly.
KRMtx33 KRMtx33::RotDeg(float d)
{
    return RotRad(d / 180.0f * 3.1415927f);
}

KRMtx33 KRMtx33::Scale(float x, float y)
{
    return KRMtx33(x, 0.0f, 0.0f, 0.0f, y, 0.0f, 0.0f, 0.0f, 1.0f);
}

KRMtx33 KRMtx33::Translate(float x, float y)
{
    return KRMtx33(1.0f, 0.0f, x, 0.0f, 1.0f, y, 0.0f, 0.0f, 1.0f);
}

void KRMtx33::SetIdentity()
{
    *this = KRMtx33();
}

KRMtx33 KRMtx33::Transpose() const
{
    return KRMtx33(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]);
}

void KRMtx33::TransposeThis()
{
    *this = Transpose();
}

void KRMtx33Identity(KRMtx33* m)
{
    *m = KRMtx33();
}

void KRMtx33Concat(KRMtx33* result, const KRMtx33* a, const KRMtx33* b)
{
    *result = Product(*a, *b); // the product is formed in a temporary, so result may be a or b
}

void KRMtx33Transpose(KRMtx33* result, const KRMtx33* m)
{
    *result = m->Transpose();
}

// Expansion along row 0. All nine elements take part, so the value is right for matrices that are
// not affine too.
float KRMtx33Determinant(const KRMtx33* m)
{
    const auto& e = m->m;
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
           e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

float KRMtx33Inverse(KRMtx33* result, const KRMtx33* m)
{
    const float d = KRMtx33Determinant(m);
    // Squaring makes the test independent of the sign, so mirrored matrices with a negative
    // determinant are judged alike. Small scales fall under it: Scale(0.003, 0.003) has d = 9e-6,
    // d * d = 8.1e-11, and counts as singular. A NaN determinant fails the comparison and goes on
    // to fill result with NaN.
    if (d * d < kSingular)
    {
        return 0.0f;
    }
    const auto& e = m->m;
    // All of m is read into the adjugate before result is written, so result may be m.
    const KRMtx33 adj(e[1][1] * e[2][2] - e[1][2] * e[2][1], e[0][2] * e[2][1] - e[0][1] * e[2][2],
                      e[0][1] * e[1][2] - e[0][2] * e[1][1], e[1][2] * e[2][0] - e[1][0] * e[2][2],
                      e[0][0] * e[2][2] - e[0][2] * e[2][0], e[0][2] * e[1][0] - e[0][0] * e[1][2],
                      e[1][0] * e[2][1] - e[1][1] * e[2][0], e[0][1] * e[2][0] - e[0][0] * e[2][1],
                      e[0][0] * e[1][1] - e[0][1] * e[1][0]);
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            result->m[i][j] = adj.m[i][j] / d;
        }
    }
    return d;
}

void KRMtx33InvTranspose(KRMtx33* result, const KRMtx33* m)
{
    // A singular m leaves result as it was: transposing its stale content would hand the caller a matrix that
    // looks like an answer.
    if (KRMtx33Inverse(result, m) != 0.0f)
    {
        // Reached only after a successful inversion, whose d cannot be 0 because d * d has passed
        // the threshold. That makes the return value usable as a success flag.
        result->TransposeThis();
    }
}

// The third element is dropped, so for i = 2 the caller gets the first two elements of the bottom
// row, which are 0 in an affine matrix.
void KRMtx33GetRow(KRVec2* out, std::uint32_t i, const KRMtx33* m)
{
    if (i > 2)
    {
        return;
    }
    *out = KRVec2(m->m[i][0], m->m[i][1]);
}

// Columns 0 and 1 are the images of the x and y axes, and column 2 is the translation.
void KRMtx33GetCol(KRVec2* out, std::uint32_t i, const KRMtx33* m)
{
    // The index is unsigned, so a negative value passed by a caller arrives as a huge number and
    // is turned away here as well.
    if (i > 2)
    {
        return;
    }
    *out = KRVec2(m->m[0][i], m->m[1][i]);
}

void KRMtx33SetRow(KRMtx33* m, std::uint32_t i, const KRVec2* v)
{
    if (i > 2)
    {
        return;
    }
    const KRVec2 value = *v; // v may point into m
    m->m[i][0] = value.x;
    m->m[i][1] = value.y;
    // The third element is rewritten too, not kept: setting row 0 or 1 clears that row's
    // translation, which must then be set again through column 2.
    m->m[i][2] = i == 2 ? 1.0f : 0.0f;
}

void KRMtx33SetCol(KRMtx33* m, std::uint32_t i, const KRVec2* v)
{
    if (i > 2)
    {
        return;
    }
    const KRVec2 value = *v; // v may point into m
    m->m[0][i] = value.x;
    m->m[1][i] = value.y;
    // Keeps the bottom row at (0, 0, 1) once all three columns have been set, so the matrix stays
    // affine.
    m->m[2][i] = i == 2 ? 1.0f : 0.0f;
}

void KRMtx33Trans(KRMtx33* m, float x, float y)
{
    *m = KRMtx33::Translate(x, y);
}

// Adding to column 2 equals Translate(x, y) * m as long as the bottom row of m is (0, 0, 1). The
// shift is applied after m, so it is not rotated or scaled by it.
void KRMtx33TransApply(KRMtx33* result, const KRMtx33* m, float x, float y)
{
    KRMtx33 r = *m;
    r.m[0][2] += x;
    r.m[1][2] += y;
    *result = r;
}

void KRMtx33Scale(KRMtx33* m, float x, float y)
{
    *m = KRMtx33::Scale(x, y);
}

void KRMtx33ScaleApply(KRMtx33* result, const KRMtx33* m, float x, float y)
{
    KRMtx33 r = *m;
    // Column 2 is included, so the translation is scaled as well: an offset of (5, 7) under a
    // scale of (2, 3) becomes (10, 21).
    for (int j = 0; j < 3; ++j)
    {
        r.m[0][j] *= x;
        r.m[1][j] *= y;
    }
    *result = r;
}

void KRMtx33Rot(KRMtx33* m, float a)
{
    *m = KRMtx33::RotRad(a);
}

void KRMtx33RotDeg(KRMtx33* m, float d)
{
    *m = KRMtx33::RotRad(d * kDegToRad);
}

// The rotation is on the left and turns about the origin after m has been applied, so it moves the
// translation too: an offset of (1, 0) turned by 90 degrees becomes (0, 1).
void KRMtx33RotApply(KRMtx33* result, const KRMtx33* m, float a)
{
    *result = Product(KRMtx33::RotRad(a), *m);
}

void KRMtx33RotDegApply(KRMtx33* result, const KRMtx33* m, float d)
{
    KRMtx33RotApply(result, m, d * kDegToRad);
}

void KRMtx33MultVec(KRVec2* out, const KRMtx33* m, const KRVec2* in)
{
    *out = m->MultVec(*in);
}

void KRMtx33MultVecSR(KRVec2* out, const KRMtx33* m, const KRVec2* in)
{
    *out = m->MultVecDir(*in);
}

void KRMtx33MultVecArray(KRVec2* out, const KRMtx33* m, const KRVec2* in, std::uint32_t count)
{
    // Each input is read before its output is written, so out may be in. m is copied first in case it lives
    // inside the output array's memory.
    const KRMtx33 t = *m;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        out[i] = t.MultVec(in[i]);
    }
}

void KRMtx33MultVecArraySR(KRVec2* out, const KRMtx33* m, const KRVec2* in, std::uint32_t count)
{
    // The copy serves the same purpose as in KRMtx33MultVecArray: a write to out cannot alter the
    // matrix halfway through the loop. It is made even when count is 0, so m must point to a
    // matrix in that case too.
    const KRMtx33 t = *m;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        out[i] = t.MultVecDir(in[i]);
    }
}

} // namespace KRO
