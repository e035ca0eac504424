#pragma once
// A textured triangle mesh, unweighted or weighted, mapped to one atlas region (trim honoured).

#include "Engine/Animation/spine/VertexAttachment.h"

#include <cstdint>

namespace spine
{

class AtlasRegion;

class MeshAttachment final : public VertexAttachment
{
  public:
    explicit MeshAttachment(const String& name) : VertexAttachment(name, AttachmentType_Mesh) {}

    // Maps the region-relative UVs into page UVs; the reader calls it.
    void updateRegion();

    // Page UVs, two per vertex, v down from the page top.
    const Vector<float>& getUVs() const { return mUVs; }
    // The file's UVs, 0..1 over the untrimmed image.
    Vector<float>& getRegionUVs() { return mRegionUVs; }
    // Vertex indices, three per triangle.
    Vector<unsigned short>& getTriangles() { return mTriangles; }
    const Vector<unsigned short>& getTriangles() const { return mTriangles; }
    int getHullLength() const { return mHullLength; }
    void setHullLength(int v) { mHullLength = v; }

    AtlasRegion* getRegion() const { return mRegion; }
    void setRegion(AtlasRegion* region) { mRegion = region; }
    void* getRendererObject() const { return mRegion; }
    const String& getPath() const { return mPath; }
    void setPath(const String& v) { mPath = v; }
    Color& getColor() { return mColor; }

  private:
    AtlasRegion* mRegion = nullptr;
    String mPath;
    Vector<float> mRegionUVs;
    Vector<float> mUVs;
    Vector<unsigned short> mTriangles;
    int mHullLength = 0;
    Color mColor;
};

} // namespace spine
