#pragma once
// Base of everything a skin can put into a slot. Renderers pick the kind with getType(); every concrete
// attachment class is final, so a dynamic_cast to one of them is an exact-type test as well.

#include "Engine/Animation/spine/SpineObject.h"

namespace spine
{

enum AttachmentType
{
    AttachmentType_Region = 0,
    AttachmentType_Boundingbox,
    AttachmentType_Mesh,
    AttachmentType_Clipping
};

class Attachment : public SpineObject
{
  public:
    const String& getName() const { return mName; }
    AttachmentType getType() const { return mType; }

  protected:
    Attachment(const String& name, AttachmentType type) : mName(name), mType(type) {}

  private:
    String mName;
    AttachmentType mType;
};

} // namespace spine
