#pragma once
// A textured quad placed in its slot bone's space, mapped to one atlas region (trim honoured).

#include "Engine/Animation/spine/Attachment.h"

#include <cstddef>

namespace spine
{

class AtlasRegion;
class Bone;
class Slot;

class RegionAttachment final : public Attachment
{
  public:
    explicit RegionAttachment(const String& name) : Attachment(name, AttachmentType_Region) {}

    // Writes the quad's four world vertices in the order bottom-left, upper-left, upper-right, bottom-right
    // (triangles 0,1,2 and 0,2,3 cover it) to worldVertices[offset + i * stride], [.. + 1].
    void computeWorldVertices(Slot& slot, float* worldVertices, size_t offset, size_t stride = 2) const;
    void computeWorldVertices(const Bone& bone, float* worldVertices, size_t offset, size_t stride = 2) const;

    // Recomputes the cached corner offsets and UVs from the fields below and the region; the reader calls it.
    void updateRegion();

    // Eight floats: (u, v) of each corner in the same order as the world vertices; v counts down from the
    // page top, so a bottom-first texture samples at (u, 1 - v).
    const Vector<float>& getUVs() const { return mUVs; }
    // The eight corner coordinates in bone space, before the bone transform.
    const Vector<float>& getOffset() const { return mOffset; }

    AtlasRegion* getRegion() const { return mRegion; }
    void setRegion(AtlasRegion* region) { mRegion = region; }
    // The atlas region, as void* for renderers that treat it as opaque.
    void* getRendererObject() const { return mRegion; }

    const String& getPath() const { return mPath; }
    void setPath(const String& v) { mPath = v; }
    float getX() const { return mX; }
    void setX(float v) { mX = v; }
    float getY() const { return mY; }
    void setY(float v) { mY = v; }
    float getRotation() const { return mRotation; }
    void setRotation(float v) { mRotation = v; }
    float getScaleX() const { return mScaleX; }
    void setScaleX(float v) { mScaleX = v; }
    float getScaleY() const { return mScaleY; }
    void setScaleY(float v) { mScaleY = v; }
    float getWidth() const { return mWidth; }
    void setWidth(float v) { mWidth = v; }
    float getHeight() const { return mHeight; }
    void setHeight(float v) { mHeight = v; }
    Color& getColor() { return mColor; }

  private:
    AtlasRegion* mRegion = nullptr;
    String mPath;
    float mX = 0, mY = 0, mRotation = 0, mScaleX = 1, mScaleY = 1, mWidth = 32, mHeight = 32;
    Color mColor;
    Vector<float> mOffset = Vector<float>(8, 0.0f);
    Vector<float> mUVs = Vector<float>(8, 0.0f);
};

} // namespace spine
