#pragma once
// A polygon for hit tests and debug outlines; never drawn.

#include "Engine/Animation/spine/VertexAttachment.h"

namespace spine
{

class BoundingBoxAttachment final : public VertexAttachment
{
  public:
    explicit BoundingBoxAttachment(const String& name) : VertexAttachment(name, AttachmentType_Boundingbox) {}
    Color& getColor() { return mColor; }

  private:
    Color mColor;
};

} // namespace spine
