/*
 * Cuts triangles down to what lies inside a polygon and carries their UVs along. clipStart fetches
 * the polygon in world space, makes it clockwise, ear-clips it into index triples and merges those
 * into larger convex parts. clipTriangles then runs triangles against the parts and collects the
 * pieces, and clipEnd drops the parts. Clockwise order binds the steps together: the ear,
 * convexity and inside tests all depend on its sign. An active clip without parts hides
 * everything.
 */
#include "Engine/Animation/spine/SkeletonClipping.h"

#include "Engine/Animation/spine/ClippingAttachment.h"
#include "Engine/Animation/spine/Slot.h"

#include <cmath>

namespace spine
{

namespace
{

// Cross product of (b - a) and (c - b): negative for a right (clockwise) turn in y-up space.
float Turn(const float* p, size_t a, size_t b, size_t c)
{
    const float abx = p[b * 2] - p[a * 2], aby = p[b * 2 + 1] - p[a * 2 + 1];
    const float bcx = p[c * 2] - p[b * 2], bcy = p[c * 2 + 1] - p[b * 2 + 1];
    return abx * bcy - aby * bcx;
}

// Turn with a tolerance scaled by the edge lengths, so nearly collinear corners count as straight.
bool IsLeftTurn(const float* p, size_t a, size_t b, size_t c)
{
    const float abx = p[b * 2] - p[a * 2], aby = p[b * 2 + 1] - p[a * 2 + 1];
    const float bcx = p[c * 2] - p[b * 2], bcy = p[c * 2 + 1] - p[b * 2 + 1];
    const float cross = abx * bcy - aby * bcx;
    // The cross product is both edge lengths times the sine of the turn, so scaling the limit by
    // the lengths leaves a test on the angle alone, whatever the polygon's size. Two equal points
    // give 0 on both sides and count as straight.
    const float scale = std::sqrt((abx * abx + aby * aby) * (bcx * bcx + bcy * bcy));
    return cross > scale * 1e-5f;
}

// Inclusive test against the clockwise triangle (a, b, c).
bool InTriangle(const float* p, size_t a, size_t b, size_t c, size_t k)
{
    auto side = [p, k](size_t u, size_t v)
    {
        return (p[v * 2] - p[u * 2]) * (p[k * 2 + 1] - p[u * 2 + 1]) -
               (p[v * 2 + 1] - p[u * 2 + 1]) * (p[k * 2] - p[u * 2]);
    };
    return side(a, b) <= 0 && side(b, c) <= 0 && side(c, a) <= 0;
}

// Compares positions, not indices: an outline may visit a corner twice, and the copy must not
// block an ear that ends at that corner.
bool SamePoint(const float* p, size_t a, size_t b)
{
    return p[a * 2] == p[b * 2] && p[a * 2 + 1] == p[b * 2 + 1];
}

// Ear clipping of a clockwise simple polygon; appends index triples.
void Triangulate(const Vector<float>& polygon, Vector<Vector<size_t>>& triangles)
{
    const float* p = polygon.data();
    Vector<size_t> ring;
    for (size_t i = 0; i < polygon.size() / 2; ++i)
        ring.push_back(i);
    // Each pass removes exactly one index, by cutting an ear or dropping a corner, so the loop
    // ends. The square (0,0), (0,1), (1,1), (1,0) first loses corner 0 as triple {3, 0, 1} and
    // leaves {1, 2, 3} for the code after the loop.
    while (ring.size() > 3)
    {
        const size_t n = ring.size();
        bool cut = false;
        for (size_t k = 0; k < n && !cut; ++k)
        {
            const size_t a = ring[(k + n - 1) % n], b = ring[k], c = ring[(k + 1) % n];
            if (Turn(p, a, b, c) >= 0)
                continue; // reflex or straight: not an ear
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j)
            {
                const size_t q = ring[j];
                if (q == a || q == b || q == c || SamePoint(p, q, a) || SamePoint(p, q, b) || SamePoint(p, q, c))
                    continue;
                empty = !InTriangle(p, a, b, c, q);
            }
            if (!empty)
                continue;
            triangles.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            cut = true;
        }
        if (!cut)
        {
            // No ear (straight corners or a self-touching outline): drop the flattest corner and go on.
            size_t best = 0;
            float bestTurn = INFINITY;
            for (size_t k = 0; k < n; ++k)
            {
                const float t = std::fabs(Turn(p, ring[(k + n - 1) % n], ring[k], ring[(k + 1) % n]));
                if (t < bestTurn)
                {
                    bestTurn = t;
                    best = k;
                }
            }
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(best));
        }
    }
    // The last three corners count only if they turn right, so a collapsed remainder adds no flat
    // triangle. Fewer than three points add nothing.
    if (ring.size() == 3 && Turn(p, ring[0], ring[1], ring[2]) < 0)
        triangles.push_back({ring[0], ring[1], ring[2]});
}

// Straight corners pass, so a merged piece may keep points in the middle of a side. Testing
// corners alone is enough for two convex clockwise pieces joined along one edge.
bool IsConvex(const float* p, const Vector<size_t>& poly)
{
    const size_t n = poly.size();
    for (size_t k = 0; k < n; ++k)
        if (IsLeftTurn(p, poly[(k + n - 1) % n], poly[k], poly[(k + 1) % n]))
            return false;
    return true;
}

// Greedily merges neighbouring pieces across shared edges while the result stays convex.
void MergeConvex(const float* p, Vector<Vector<size_t>>& polys)
{
    bool merged = true;
    while (merged)
    {
        merged = false;
        for (size_t a = 0; a < polys.size() && !merged; ++a)
        {
            for (size_t b = a + 1; b < polys.size() && !merged; ++b)
            {
                const Vector<size_t>& pa = polys[a];
                const Vector<size_t>& pb = polys[b];
                for (size_t ia = 0; ia < pa.size() && !merged; ++ia)
                {
                    const size_t u = pa[ia], v = pa[(ia + 1) % pa.size()];
                    for (size_t jb = 0; jb < pb.size(); ++jb)
                    {
                        // Both pieces run clockwise, so a shared edge appears as u, v in one and
                        // as v, u in the other. For {3, 0, 1} and {1, 2, 3} the edge is 1, 3 and
                        // joined becomes 3, 0, 1, 2.
                        if (pb[jb] != v || pb[(jb + 1) % pb.size()] != u)
                            continue;
                        // a from v round to u, then b's vertices strictly between u and v.
                        Vector<size_t> joined;
                        for (size_t k = 0; k < pa.size(); ++k)
                            joined.push_back(pa[(ia + 1 + k) % pa.size()]);
                        for (size_t k = 2; k < pb.size(); ++k)
                            joined.push_back(pb[(jb + k) % pb.size()]);
                        if (IsConvex(p, joined))
                        {
                            polys[a] = std::move(joined);
                            polys.erase(polys.begin() + static_cast<std::ptrdiff_t>(b));
                            // After the erase pb no longer names the same piece, so the flag
                            // leaves all the loops and the search starts again from the first
                            // piece.
                            merged = true;
                        }
                        break;
                    }
                }
            }
        }
    }
}

} // namespace

// A result of 0 does not mean that no clip is active: it is returned when the call is refused and
// also when the new clip has no parts.
size_t SkeletonClipping::clipStart(Slot& slot, ClippingAttachment* clip)
{
    if (mClipAttachment || !clip)
        return 0;
    // Set before the length test, so that a polygon of fewer than three points still counts as an
    // active clip until clipEnd.
    mClipAttachment = clip;
    mParts.clear();
    const size_t n = clip->getWorldVerticesLength();
    if (n < 6)
        return 0; // no area: everything inside the clip range is hidden
    mPolygon.assign(n, 0.0f);
    clip->computeWorldVertices(slot, 0, n, mPolygon.data(), 0, 2);

    float area = 0;
    for (size_t i = 0; i < n; i += 2)
    {
        const size_t j = (i + 2) % n;
        // The sum is twice the signed area. The clockwise unit square (0,0), (0,1), (1,1), (1,0)
        // gives -2, so a positive sum means the opposite order.
        area += mPolygon[i] * mPolygon[j + 1] - mPolygon[j] * mPolygon[i + 1];
    }
    if (area > 0)
    {
        // Counter-clockwise in y-up space: reverse the point order.
        for (size_t i = 0, j = n - 2; i < j; i += 2, j -= 2)
        {
            std::swap(mPolygon[i], mPolygon[j]);
            std::swap(mPolygon[i + 1], mPolygon[j + 1]);
        }
    }

    Vector<Vector<size_t>> polys;
    Triangulate(mPolygon, polys);
    MergeConvex(mPolygon.data(), polys);
    for (const Vector<size_t>& poly : polys)
    {
        Vector<float> part;
        for (size_t index : poly)
        {
            part.push_back(mPolygon[index * 2]);
            part.push_back(mPolygon[index * 2 + 1]);
        }
        mParts.push_back(std::move(part));
    }
    return mParts.size();
}

void SkeletonClipping::clipEnd(Slot& slot)
{
    // The end slot is kept as shared slot data, so the instance's data is compared, not the
    // instance. A null end slot never matches, and the clip then lasts until clipEnd() without
    // arguments.
    if (mClipAttachment && mClipAttachment->getEndSlot() == &slot.getData())
        clipEnd();
}

void SkeletonClipping::clipEnd()
{
    mClipAttachment = nullptr;
    mParts.clear();
    mPolygon.clear();
}

void SkeletonClipping::clipTriangles(const float* vertices, const unsigned short* triangles, size_t trianglesLength,
                                     const float* uvs, size_t stride)
{
    mClippedVertices.clear();
    mClippedUVs.clear();
    mClippedTriangles.clear();
    // Without an active clip the results stay empty too, so empty results alone do not tell that
    // everything was hidden.
    if (!mClipAttachment)
        return;

    for (size_t t = 0; t + 2 < trianglesLength; t += 3)
    {
        const size_t i0 = triangles[t] * stride, i1 = triangles[t + 1] * stride, i2 = triangles[t + 2] * stride;
        const float x1 = vertices[i0], y1 = vertices[i0 + 1], x2 = vertices[i1], y2 = vertices[i1 + 1];
        const float x3 = vertices[i2], y3 = vertices[i2 + 1];
        const float u1 = uvs[i0], v1 = uvs[i0 + 1], u2 = uvs[i1], v2 = uvs[i1 + 1], u3 = uvs[i2], v3 = uvs[i2 + 1];
        const float det = (y2 - y3) * (x1 - x3) + (x3 - x2) * (y1 - y3);
        // det is twice the signed area and the divisor of the weights below, so a flat triangle
        // must be left out before any division. Either winding is accepted.
        if (det == 0.0f)
            continue; // no area to draw

        for (const Vector<float>& part : mParts)
        {
            // Sutherland-Hodgman against each edge of the clockwise convex part; the inside is to the right.
            Vector<float>* input = &mScratchA;
            Vector<float>* output = &mScratchB;
            input->assign({x1, y1, x2, y2, x3, y3});
            bool clipped = false;
            const size_t pn = part.size();
            for (size_t e = 0; e < pn && !input->empty(); e += 2)
            {
                const float ex = part[e], ey = part[e + 1];
                const float fx = part[(e + 2) % pn], fy = part[(e + 3) % pn];
                auto side = [&](float px, float py) { return (fx - ex) * (py - ey) - (fy - ey) * (px - ex); };
                output->clear();
                const size_t in = input->size();
                for (size_t k = 0; k < in; k += 2)
                {
                    const float px = (*input)[(k + in - 2) % in], py = (*input)[(k + in - 1) % in];
                    const float cx = (*input)[k], cy = (*input)[k + 1];
                    const float sp = side(px, py), sc = side(cx, cy);
                    if (sc > 0)
                        clipped = true;
                    if ((sp <= 0) != (sc <= 0))
                    {
                        // Exactly one of sp and sc is above 0 here, so the divisor cannot be 0.
                        // With sp = -1 and sc = 3, s is 0.25, a quarter of the way from the
                        // previous vertex.
                        const float s = sp / (sp - sc);
                        output->push_back(px + (cx - px) * s);
                        output->push_back(py + (cy - py) * s);
                    }
                    if (sc <= 0)
                    {
                        output->push_back(cx);
                        output->push_back(cy);
                    }
                }
                std::swap(input, output);
            }

            if (!clipped)
            {
                // Wholly inside this part, and the parts do not overlap: keep it as it is.
                const unsigned short base = static_cast<unsigned short>(mClippedVertices.size() / 2);
                mClippedVertices.insert(mClippedVertices.end(), {x1, y1, x2, y2, x3, y3});
                mClippedUVs.insert(mClippedUVs.end(), {u1, v1, u2, v2, u3, v3});
                mClippedTriangles.insert(mClippedTriangles.end(), {base, static_cast<unsigned short>(base + 1),
                                                                   static_cast<unsigned short>(base + 2)});
                break;
            }
            const size_t count = input->size() / 2;
            // This part holds no area of the triangle, but another part may still hold some.
            if (count < 3)
                continue;
            const unsigned short base = static_cast<unsigned short>(mClippedVertices.size() / 2);
            for (size_t k = 0; k < count; ++k)
            {
                const float x = (*input)[k * 2], y = (*input)[k * 2 + 1];
                // Barycentric weights over the original triangle carry its UVs.
                const float a = ((y2 - y3) * (x - x3) + (x3 - x2) * (y - y3)) / det;
                const float b = ((y3 - y1) * (x - x3) + (x1 - x3) * (y - y3)) / det;
                // For the triangle (0,0), (4,0), (0,4) det is 16, and the point (1,1) gets a =
                // 0.5, b = 0.25 and c = 0.25.
                const float c = 1.0f - a - b;
                mClippedVertices.push_back(x);
                mClippedVertices.push_back(y);
                mClippedUVs.push_back(u1 * a + u2 * b + u3 * c);
                mClippedUVs.push_back(v1 * a + v2 * b + v3 * c);
            }
            // The piece is convex, so a fan from its first vertex covers it: four vertices give
            // (0, 1, 2) and (0, 2, 3), each offset by base.
            for (size_t k = 1; k + 1 < count; ++k)
            {
                mClippedTriangles.push_back(base);
                mClippedTriangles.push_back(static_cast<unsigned short>(base + k));
                mClippedTriangles.push_back(static_cast<unsigned short>(base + k + 1));
            }
        }
    }
}

} // namespace spine
