#pragma once
// Clips triangles against a clipping attachment's polygon. clipStart turns the polygon into clockwise
// convex parts (ear-clipped, then merged); clipTriangles clips each triangle against each part and
// interpolates UVs over the original triangle.

#include "Engine/Animation/spine/SpineObject.h"

#include <cstddef>

namespace spine
{

class ClippingAttachment;
class Slot;

class SkeletonClipping : public SpineObject
{
  public:
    // Starts clipping with the attachment's world polygon (the skeleton's world transform must be current).
    // Does nothing while a clip is active. Returns the number of convex parts.
    size_t clipStart(Slot& slot, ClippingAttachment* clip);
    // Ends clipping when slot is the active clip's end slot.
    void clipEnd(Slot& slot);
    // Ends clipping unconditionally.
    void clipEnd();
    bool isClipping() const { return mClipAttachment != nullptr; }

    // vertices: x, y of vertex k at vertices[k * stride]; uvs likewise at uvs[k * stride]. triangles holds
    // trianglesLength indices (three per triangle). Results replace the previous call's: clipped positions
    // and UVs as pairs, and triangles indexing them. A triangle inside one part passes unchanged; one
    // outside the polygon gives nothing.
    void clipTriangles(const float* vertices, const unsigned short* triangles, size_t trianglesLength, const float* uvs,
                       size_t stride);

    Vector<float>& getClippedVertices() { return mClippedVertices; }
    Vector<float>& getClippedUVs() { return mClippedUVs; }
    Vector<unsigned short>& getClippedTriangles() { return mClippedTriangles; }
    // The convex parts of the active clip, each clockwise as x, y pairs (not closed).
    const Vector<Vector<float>>& getClippingPolygons() const { return mParts; }

  private:
    ClippingAttachment* mClipAttachment = nullptr;
    Vector<float> mPolygon;
    Vector<Vector<float>> mParts;
    Vector<float> mClippedVertices, mClippedUVs;
    Vector<unsigned short> mClippedTriangles;
    Vector<float> mScratchA, mScratchB;
};

} // namespace spine
