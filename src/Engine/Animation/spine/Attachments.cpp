// World vertices and UVs of the attachment kinds.

#include "Engine/Animation/spine/Atlas.h"
#include "Engine/Animation/spine/Bone.h"
#include "Engine/Animation/spine/MeshAttachment.h"
#include "Engine/Animation/spine/RegionAttachment.h"
#include "Engine/Animation/spine/Skeleton.h"
#include "Engine/Animation/spine/Slot.h"
#include "Engine/Animation/spine/VertexAttachment.h"

#include <cmath>

namespace spine
{

// Both start and count are in floats, two per vertex, so start 2 and count 4 give vertices 1 and
// 2. Without bone entries the slot's bone moves plain x, y pairs. Otherwise mBones holds, per
// vertex, an influence count followed by that many bone indices, and mVertices holds x, y, weight
// for each influence.
void VertexAttachment::computeWorldVertices(Slot& slot, size_t start, size_t count, float* worldVertices, size_t offset,
                                            size_t stride) const
{
    const size_t end = start + count;
    if (mBones.empty())
    {
        const Bone& bone = slot.getBone();
        const float a = bone.getA(), b = bone.getB(), c = bone.getC(), d = bone.getD();
        const float bx = bone.getWorldX(), by = bone.getWorldY();
        // The size check also ends the loop when count reaches past the stored vertices, leaving
        // the remaining output untouched.
        for (size_t v = start, w = offset; v + 1 < end && v + 1 < mVertices.size(); v += 2, w += stride)
        {
            const float x = mVertices[v], y = mVertices[v + 1];
            worldVertices[w] = x * a + y * b + bx;
            worldVertices[w + 1] = x * c + y * d + by;
        }
        return;
    }

    // Weighted: skip the influences of the vertices before start.
    size_t v = 0, skip = 0;
    // Runs differ in length, so the start can only be found by walking them. With mBones {2, 0, 1,
    // 1, 3} and start 2, v becomes 3 and skip 2, so f starts at 6.
    for (size_t i = 0; i < start; i += 2)
    {
        const size_t n = static_cast<size_t>(mBones[v]);
        v += n + 1;
        skip += n;
    }
    const Vector<Bone*>& bones = slot.getSkeleton().getBones();
    size_t f = skip * 3;
    for (size_t i = start, w = offset; i < end; i += 2, w += stride)
    {
        float wx = 0, wy = 0;
        size_t n = static_cast<size_t>(mBones[v++]);
        // From here n is the index just past this vertex's run in mBones, no longer a count.
        n += v;
        for (; v < n; ++v, f += 3)
        {
            const Bone& bone = *bones[static_cast<size_t>(mBones[v])];
            const float vx = mVertices[f], vy = mVertices[f + 1], weight = mVertices[f + 2];
            // Each influence stores the vertex in its own bone's space. Nothing divides by the
            // weight sum, so the weights must add up to 1 or the vertex shifts towards or away
            // from the world origin.
            wx += (vx * bone.getA() + vy * bone.getB() + bone.getWorldX()) * weight;
            wy += (vx * bone.getC() + vy * bone.getD() + bone.getWorldY()) * weight;
        }
        worldVertices[w] = wx;
        worldVertices[w + 1] = wy;
    }
}

// Caches the corners and UVs, so it must run again after a change to size, pose or region. For
// width 100, scale 1, an original width of 50, offset 5 and a trimmed width of 40, rsx is 2 and
// the quad runs from x -40 to 40. Without a region it fills the whole width and height.
void RegionAttachment::updateRegion()
{
    float w = mWidth, h = mHeight, ow = mWidth, oh = mHeight, ox = 0, oy = 0;
    if (mRegion)
    {
        w = static_cast<float>(mRegion->width);
        h = static_cast<float>(mRegion->height);
        ow = static_cast<float>(mRegion->originalWidth);
        oh = static_cast<float>(mRegion->originalHeight);
        ox = static_cast<float>(mRegion->offsetX);
        oy = static_cast<float>(mRegion->offsetY);
    }
    // Trimmed pixels are placed where they sat in the untrimmed image, scaled to the attachment's size.
    const float rsx = ow != 0 ? mWidth / ow * mScaleX : 0.0f;
    const float rsy = oh != 0 ? mHeight / oh * mScaleY : 0.0f;
    const float x1 = -mWidth / 2 * mScaleX + ox * rsx;
    const float y1 = -mHeight / 2 * mScaleY + oy * rsy;
    const float x2 = x1 + w * rsx;
    const float y2 = y1 + h * rsy;
    const float rad = mRotation * 3.14159265358979323846f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float corners[8] = {x1, y1, x1, y2, x2, y2, x2, y1}; // BL, UL, UR, BR
    // Rotation comes before the translation, so the quad turns about its own centre and not about
    // the bone's origin.
    for (int i = 0; i < 4; ++i)
    {
        const float px = corners[i * 2], py = corners[i * 2 + 1];
        mOffset[static_cast<size_t>(i * 2)] = px * cs - py * sn + mX;
        mOffset[static_cast<size_t>(i * 2 + 1)] = px * sn + py * cs + mY;
    }

    float u = 0, v = 0, u2 = 1, v2 = 1;
    bool rotated = false;
    if (mRegion)
    {
        u = mRegion->u;
        v = mRegion->v;
        u2 = mRegion->u2;
        v2 = mRegion->v2;
        rotated = mRegion->degrees == 90;
    }
    // The bottom corners take v2 because v grows downwards on the page while the corner's y grows
    // upwards.
    const float unrotated[8] = {u, v2, u, v, u2, v, u2, v2};
    // For a region packed with a quarter turn, the image's vertical direction runs along u, so
    // upper-left and bottom-left share v2 and differ in u.
    const float quarter[8] = {u2, v2, u, v2, u, v, u2, v};
    for (size_t i = 0; i < 8; ++i)
        mUVs[i] = rotated ? quarter[i] : unrotated[i];
}

void RegionAttachment::computeWorldVertices(Slot& slot, float* worldVertices, size_t offset, size_t stride) const
{
    computeWorldVertices(slot.getBone(), worldVertices, offset, stride);
}

// Reads the corners cached by updateRegion and the bone's current world matrix, so both must be up
// to date first.
void RegionAttachment::computeWorldVertices(const Bone& bone, float* worldVertices, size_t offset, size_t stride) const
{
    const float a = bone.getA(), b = bone.getB(), c = bone.getC(), d = bone.getD();
    const float bx = bone.getWorldX(), by = bone.getWorldY();
    for (size_t i = 0; i < 4; ++i, offset += stride)
    {
        const float x = mOffset[i * 2], y = mOffset[i * 2 + 1];
        worldVertices[offset] = x * a + y * b + bx;
        worldVertices[offset + 1] = x * c + y * d + by;
    }
}

void MeshAttachment::updateRegion()
{
    mUVs.resize(mRegionUVs.size());
    // A region with no extent in u or v would cause a division by zero below, so the file's UVs
    // are used as they are.
    if (!mRegion || mRegion->u2 == mRegion->u || mRegion->v2 == mRegion->v)
    {
        mUVs = mRegionUVs;
        return;
    }
    const AtlasRegion& r = *mRegion;
    const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    const float ow = static_cast<float>(r.originalWidth), oh = static_cast<float>(r.originalHeight);
    const float ox = static_cast<float>(r.offsetX), oy = static_cast<float>(r.offsetY);
    // The file's UVs span the untrimmed image (v down); map them into the packed rectangle of the page.
    if (r.degrees == 90)
    {
        // The turned region's height lies along u, so h gives the page width in pixels and w the
        // page height.
        const float tw = h / (r.u2 - r.u), th = w / (r.v2 - r.v);
        const float u0 = r.u - (oh - oy - h) / tw, v0 = r.v - (ow - ox - w) / th;
        for (size_t i = 0; i + 1 < mRegionUVs.size(); i += 2)
        {
            mUVs[i] = u0 + mRegionUVs[i + 1] * oh / tw;
            // The image's x axis runs against v here, hence 1 - u, and v0 is offset by the pixels
            // trimmed on the right.
            mUVs[i + 1] = v0 + (1 - mRegionUVs[i]) * ow / th;
        }
        return;
    }
    // Page size follows from the region: w 64 over a u span of 0.25 gives 256. With u 0.5 and ox
    // 8, u0 is 0.46875, and for ow 80 a file u of 0.1 lands on 0.5, the region's left edge.
    const float tw = w / (r.u2 - r.u), th = h / (r.v2 - r.v);
    // offsetY counts from the bottom, so oh - oy - h is what was trimmed at the top, where v
    // starts.
    const float u0 = r.u - ox / tw, v0 = r.v - (oh - oy - h) / th;
    for (size_t i = 0; i + 1 < mRegionUVs.size(); i += 2)
    {
        mUVs[i] = u0 + mRegionUVs[i] * ow / tw;
        mUVs[i + 1] = v0 + mRegionUVs[i + 1] * oh / th;
    }
}

} // namespace spine
