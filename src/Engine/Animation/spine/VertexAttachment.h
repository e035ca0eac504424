#pragma once
// Attachments made of vertices in bone space (meshes, bounding boxes, clipping polygons). Vertices are
// either unweighted (x, y pairs in the slot bone's space) or weighted (each vertex a sum over bones).

#include "Engine/Animation/spine/Attachment.h"

#include <cstddef>

namespace spine
{

class Slot;

class VertexAttachment : public Attachment
{
  public:
    // Writes world positions of the vertices covering floats [start, start + count) of the world vertex
    // list (two floats per vertex; start and count are even) to worldVertices[offset + i * stride] and
    // [offset + i * stride + 1]. Needs the skeleton's world transform to be current.
    void computeWorldVertices(Slot& slot, size_t start, size_t count, float* worldVertices, size_t offset,
                              size_t stride = 2) const;

    // Two floats per vertex.
    size_t getWorldVerticesLength() const { return mWorldVerticesLength; }
    void setWorldVerticesLength(size_t v) { mWorldVerticesLength = v; }
    // Empty for unweighted vertices; otherwise per vertex: bone count k, then k bone indices.
    Vector<int>& getBones() { return mBones; }
    const Vector<int>& getBones() const { return mBones; }
    // Unweighted: x, y per vertex. Weighted: x, y, weight per (vertex, bone) influence.
    Vector<float>& getVertices() { return mVertices; }
    const Vector<float>& getVertices() const { return mVertices; }

  protected:
    VertexAttachment(const String& name, AttachmentType type) : Attachment(name, type) {}

  private:
    Vector<int> mBones;
    Vector<float> mVertices;
    size_t mWorldVerticesLength = 0;
};

} // namespace spine
