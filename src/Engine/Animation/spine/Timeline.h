#pragma once
// Keyed property tracks of an animation. Values between keys follow each key's curve: linear, stepped or
// a Bezier curve (sampled at nine points, interpolated linearly between them). Bone values are relative to
// the setup pose (rotation, translation and shear add, scale multiplies); colours, attachments and draw
// order are absolute. Before a timeline's first key the property takes its setup value.

#include "Engine/Animation/spine/SpineObject.h"

#include <cstdint>

namespace spine
{

class Event;
class Skeleton;

// One animatable property of one bone or slot (or the draw order), as (kind << 24) | index.
using PropertyId = uint32_t;

enum PropertyKind : uint32_t
{
    Property_Rotate = 1,
    Property_X,
    Property_Y,
    Property_ScaleX,
    Property_ScaleY,
    Property_ShearX,
    Property_ShearY,
    Property_RGB,
    Property_Alpha,
    Property_Attachment,
    Property_DrawOrder
};

inline PropertyId makePropertyId(PropertyKind kind, int index)
{
    return (static_cast<uint32_t>(kind) << 24) | static_cast<uint32_t>(index);
}

class Timeline : public SpineObject
{
  public:
    // Poses the skeleton at animation time `time`. alpha 1 sets the keyed values. A smaller alpha blends
    // from a base toward them: the property's current value when fromKeyed (sorted) lists it, otherwise its
    // setup value.
    virtual void apply(Skeleton& skeleton, float time, float alpha, const Vector<PropertyId>* fromKeyed) const = 0;
    // Attachment and draw-order changes are all-or-nothing: an entry being mixed out does not apply them.
    virtual bool isInstant() const { return false; }
    const Vector<PropertyId>& getPropertyIds() const { return mPropertyIds; }
    const Vector<float>& getFrames() const { return mFrames; } // key times
    float getDuration() const { return mFrames.empty() ? 0.0f : mFrames.back(); }

    // Moves one property from its current value toward its setup value by alpha (attachments and draw
    // order switch at once). Used for properties that only an outgoing animation keys.
    static void mixToSetup(Skeleton& skeleton, PropertyId property, float alpha);

  protected:
    // Index of the last key at or before time (time >= first key time).
    size_t search(float time) const;

    Vector<PropertyId> mPropertyIds;
    Vector<float> mFrames;
};

// Keys of 1 to 4 float channels with per-key curves.
class CurveTimeline : public Timeline
{
  public:
    CurveTimeline(size_t frameCount, int channels);
    void setFrame(size_t frame, float time, const float* values);
    void setStepped(size_t frame);
    // Control points in absolute units (seconds, value units) for one channel of the segment after `frame`.
    // Call after the frame and the next one are set.
    void setBezier(size_t frame, int channel, float cx1, float cy1, float cx2, float cy2);
    size_t getFrameCount() const { return mFrames.size(); }

  protected:
    // Value of a channel at time (time >= first key time).
    float getValue(size_t frame, int channel, float time) const;

  private:
    enum CurveType : uint8_t
    {
        Curve_Linear,
        Curve_Stepped,
        Curve_Bezier
    };
    int mChannels;
    Vector<float> mValues;   // frame * channels + channel
    Vector<uint8_t> mCurves; // per frame
    Vector<float> mBezier;   // (frame * channels + channel) * 18: nine (time, value) samples
};

enum BoneTimelineType
{
    BoneTimeline_Rotate,
    BoneTimeline_Translate,
    BoneTimeline_TranslateX,
    BoneTimeline_TranslateY,
    BoneTimeline_Scale,
    BoneTimeline_ScaleX,
    BoneTimeline_ScaleY,
    BoneTimeline_Shear,
    BoneTimeline_ShearX,
    BoneTimeline_ShearY
};

class BoneTimeline final : public CurveTimeline
{
  public:
    BoneTimeline(BoneTimelineType type, int boneIndex, size_t frameCount);
    void apply(Skeleton& skeleton, float time, float alpha, const Vector<PropertyId>* fromKeyed) const override;
    BoneTimelineType getType() const { return mType; }
    int getBoneIndex() const { return mBoneIndex; }

  private:
    BoneTimelineType mType;
    int mBoneIndex;
};

enum ColorTimelineType
{
    ColorTimeline_RGBA,
    ColorTimeline_RGB,
    ColorTimeline_Alpha
};

class ColorTimeline final : public CurveTimeline
{
  public:
    ColorTimeline(ColorTimelineType type, int slotIndex, size_t frameCount);
    void apply(Skeleton& skeleton, float time, float alpha, const Vector<PropertyId>* fromKeyed) const override;
    int getSlotIndex() const { return mSlotIndex; }

  private:
    ColorTimelineType mType;
    int mSlotIndex;
};

class AttachmentTimeline final : public Timeline
{
  public:
    AttachmentTimeline(int slotIndex, size_t frameCount);
    void setFrame(size_t frame, float time, const String& attachmentName); // "" = no attachment
    void apply(Skeleton& skeleton, float time, float alpha, const Vector<PropertyId>* fromKeyed) const override;
    bool isInstant() const override { return true; }
    int getSlotIndex() const { return mSlotIndex; }

  private:
    int mSlotIndex;
    Vector<String> mNames;
};

class DrawOrderTimeline final : public Timeline
{
  public:
    explicit DrawOrderTimeline(size_t frameCount);
    // drawOrder[i] = index of the slot drawn at position i; empty = setup order.
    void setFrame(size_t frame, float time, Vector<int> drawOrder);
    void apply(Skeleton& skeleton, float time, float alpha, const Vector<PropertyId>* fromKeyed) const override;
    bool isInstant() const override { return true; }

  private:
    Vector<Vector<int>> mDrawOrders;
};

class EventTimeline final : public Timeline
{
  public:
    explicit EventTimeline(size_t frameCount);
    ~EventTimeline() override;
    void setFrame(size_t frame, Event* event); // takes ownership
    // Poses nothing.
    void apply(Skeleton&, float, float, const Vector<PropertyId>*) const override {}
    // Appends the events keyed in (lastTime, time]. When time < lastTime (a loop wrapped, or the track time
    // was set back) that is the keys after lastTime, then the keys from the start up to time.
    void fire(float lastTime, float time, Vector<Event*>& out) const;
    const Vector<Event*>& getEvents() const { return mEvents; }

  private:
    void fireRange(float lastTime, float time, Vector<Event*>& out) const;
    Vector<Event*> mEvents;
};

} // namespace spine
