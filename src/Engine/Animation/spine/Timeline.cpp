/*
 * Turns keyed tracks into a skeleton's pose. A track is first filled by frame index; apply then
 * finds the key at or before the requested time, works out the value there and writes it to a
 * bone, a slot or the draw order. Bone and colour values pass through Blend, while attachments and
 * draw order switch outright and events are only collected by fire. Key times have to ascend,
 * because the lookups are binary searches. Applying leaves the track itself unchanged, so the pose
 * lives entirely in the Skeleton.
 */
#include "Engine/Animation/spine/Timeline.h"

#include "Engine/Animation/spine/Event.h"
#include "Engine/Animation/spine/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace spine
{

namespace
{

// Shortest signed difference between two angles in degrees, in [-180, 180].
float AngleDelta(float to, float from)
{
    // The remainder is taken against the nearest multiple of 360, so the result has a sign: to 350
    // from 10 is 340, which becomes -20.
    return std::remainder(to - from, 360.0f);
}

bool Listed(const Vector<PropertyId>* ids, PropertyId id)
{
    // A null list counts as listing nothing, so such callers blend from the setup value. The
    // binary search is why the list has to be sorted.
    return ids && std::binary_search(ids->begin(), ids->end(), id);
}

// current <- blend toward target; see Timeline::apply for the base rule.
void Blend(float& current, float target, float setup, float alpha, const Vector<PropertyId>* fromKeyed, PropertyId id,
           bool angle)
{
    // With current 40, setup 10, target 20 and alpha 0.5, a listed property goes to 30 and an
    // unlisted one to 15. The unlisted case ignores current, so applying it again gives the same
    // result, while the listed case moves closer on each call. Only the listed case takes the
    // short way round for angles; from setup, a keyed turn of 270 at half alpha gives 135.
    if (alpha >= 1.0f)
        current = target;
    else if (Listed(fromKeyed, id))
        current += (angle ? AngleDelta(target, current) : target - current) * alpha;
    else
        current = setup + (target - setup) * alpha;
}

} // namespace

size_t Timeline::search(float time) const
{
    // upper_bound finds the first key later than time, and the one before it is the answer. With
    // keys 0, 1, 1, 2 and time 1 that is index 2, so the later of two equal keys wins.
    auto it = std::upper_bound(mFrames.begin(), mFrames.end(), time);
    // A time before the first key gives 0 instead of wrapping below zero; the apply methods test
    // for that case themselves.
    return it == mFrames.begin() ? 0 : static_cast<size_t>(it - mFrames.begin()) - 1;
}

void Timeline::mixToSetup(Skeleton& skeleton, PropertyId property, float alpha)
{
    // Undoes makePropertyId: the top 8 bits are the kind and the low 24 the index, so 0x02000005
    // is Property_X of bone 5.
    const uint32_t kind = property >> 24;
    const size_t index = property & 0xFFFFFFu;
    // This range test depends on the bone kinds being consecutive in PropertyKind, from
    // Property_Rotate to Property_ShearY.
    if (kind >= Property_Rotate && kind <= Property_ShearY)
    {
        if (index >= skeleton.getBones().size())
            return;
        Bone& bone = *skeleton.getBones()[index];
        const BoneData& d = bone.getData();
        switch (kind)
        {
        case Property_Rotate:
            // Turns along the shorter arc: from 350 toward a setup of 0 at alpha 0.5 the delta is
            // 10, giving 355 and not 175.
            bone.setRotation(bone.getRotation() + AngleDelta(d.getRotation(), bone.getRotation()) * alpha);
            break;
        case Property_X:
            bone.setX(bone.getX() + (d.getX() - bone.getX()) * alpha);
            break;
        case Property_Y:
            bone.setY(bone.getY() + (d.getY() - bone.getY()) * alpha);
            break;
        case Property_ScaleX:
            bone.setScaleX(bone.getScaleX() + (d.getScaleX() - bone.getScaleX()) * alpha);
            break;
        case Property_ScaleY:
            bone.setScaleY(bone.getScaleY() + (d.getScaleY() - bone.getScaleY()) * alpha);
            break;
        case Property_ShearX:
            bone.setShearX(bone.getShearX() + (d.getShearX() - bone.getShearX()) * alpha);
            break;
        case Property_ShearY:
            bone.setShearY(bone.getShearY() + (d.getShearY() - bone.getShearY()) * alpha);
            break;
        default:
            break;
        }
        return;
    }
    // Handled before the slot lookup because the index in a draw order id is a plain 0 and names
    // no slot. Alpha plays no part here.
    if (kind == Property_DrawOrder)
    {
        skeleton.getDrawOrder() = skeleton.getSlots();
        return;
    }
    if (index >= skeleton.getSlots().size())
        return;
    Slot& slot = *skeleton.getSlots()[index];
    Color& c = slot.getColor();
    const Color& s = slot.getData().getColor();
    if (kind == Property_RGB)
    {
        c.r += (s.r - c.r) * alpha;
        c.g += (s.g - c.g) * alpha;
        c.b += (s.b - c.b) * alpha;
    }
    else if (kind == Property_Alpha)
        c.a += (s.a - c.a) * alpha;
    else if (kind == Property_Attachment)
    {
        // An empty setup name means the slot starts with nothing attached, so it is cleared
        // without a lookup.
        const String& name = slot.getData().getAttachmentName();
        slot.setAttachment(name.empty() ? nullptr : skeleton.getAttachment(static_cast<int>(index), name));
    }
}

// ---- CurveTimeline -------------------------------------------------------------------------------------

CurveTimeline::CurveTimeline(size_t frameCount, int channels)
    : mChannels(channels), mValues(frameCount * static_cast<size_t>(channels), 0.0f), mCurves(frameCount, Curve_Linear)
{
    // The size is fixed here. Each key starts at time 0 with zero values and a linear curve until
    // the setters fill it.
    mFrames.assign(frameCount, 0.0f);
}

void CurveTimeline::setFrame(size_t frame, float time, const float* values)
{
    // The frame is not range-checked, and values must hold one float for each channel.
    mFrames[frame] = time;
    for (int c = 0; c < mChannels; ++c)
        mValues[frame * static_cast<size_t>(mChannels) + static_cast<size_t>(c)] = values[c];
}

void CurveTimeline::setStepped(size_t frame)
{
    // The curve belongs to the key, so all of its channels hold their value until the next key.
    mCurves[frame] = Curve_Stepped;
}

void CurveTimeline::setBezier(size_t frame, int channel, float cx1, float cy1, float cx2, float cy2)
{
    // The last key has no segment after it, so the request is dropped and its curve type stays as
    // it was.
    if (frame + 1 >= mFrames.size())
        return;
    // Sample space is allocated on the first Bezier key, for all frames and channels at once, so
    // tracks without such curves carry none.
    if (mBezier.empty())
        mBezier.assign(mFrames.size() * static_cast<size_t>(mChannels) * 18, 0.0f);
    // The type is stored per key while the samples are per channel. Once it is set, getValue reads
    // samples for each channel of this key, so every channel needs its own call.
    mCurves[frame] = Curve_Bezier;
    const size_t ch = static_cast<size_t>(mChannels), c = static_cast<size_t>(channel);
    // The end points are read now and baked into the samples; changing either key afterwards
    // requires calling this again.
    const float t0 = mFrames[frame], t1 = mFrames[frame + 1];
    const float v0 = mValues[frame * ch + c], v1 = mValues[(frame + 1) * ch + c];
    float* s = &mBezier[(frame * ch + c) * 18];
    // Nine points of the cubic from (t0, v0) through the control points to (t1, v1).
    for (int k = 1; k <= 9; ++k)
    {
        // p runs from 0.1 to 0.9; the two ends are left out because the keys already hold them. At
        // p = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
        const float p = k * 0.1f, q = 1.0f - p;
        const float w0 = q * q * q, w1 = 3 * q * q * p, w2 = 3 * q * p * p, w3 = p * p * p;
        s[(k - 1) * 2] = w0 * t0 + w1 * cx1 + w2 * cx2 + w3 * t1;
        s[(k - 1) * 2 + 1] = w0 * v0 + w1 * cy1 + w2 * cy2 + w3 * v1;
    }
}

float CurveTimeline::getValue(size_t frame, int channel, float time) const
{
    const size_t ch = static_cast<size_t>(mChannels), c = static_cast<size_t>(channel);
    const float v0 = mValues[frame * ch + c];
    // The last key holds its value for all later times. This test also keeps the reads of frame +
    // 1 below inside the arrays.
    if (frame + 1 >= mFrames.size() || mCurves[frame] == Curve_Stepped)
        return v0;
    const float t0 = mFrames[frame], t1 = mFrames[frame + 1];
    const float v1 = mValues[(frame + 1) * ch + c];
    // A piece of zero width yields its end value, which avoids dividing by zero when two times
    // coincide.
    auto lerp = [time](float x0, float y0, float x1, float y1)
    { return x1 > x0 ? y0 + (time - x0) / (x1 - x0) * (y1 - y0) : y1; };
    if (mCurves[frame] == Curve_Linear)
        return lerp(t0, v0, t1, v1);
    // Walks the samples until one reaches time, then interpolates on the piece ending there. For
    // keys (0, 0) and (3, 8) with control points (1, 0) and (2, 8), samples four and five are
    // (1.2, 2.816) and (1.5, 4), so time 1.35 gives about 3.408.
    const float* s = &mBezier[(frame * ch + c) * 18];
    float px = t0, py = v0;
    for (int k = 0; k < 9; ++k)
    {
        if (s[k * 2] >= time)
            return lerp(px, py, s[k * 2], s[k * 2 + 1]);
        px = s[k * 2];
        py = s[k * 2 + 1];
    }
    // Time lies beyond the ninth sample, so the closing piece runs from there to the next key.
    return lerp(px, py, t1, v1);
}

// ---- BoneTimeline ---------------------------------------------------------------------------------------

namespace
{
int BoneChannels(BoneTimelineType t)
{
    return t == BoneTimeline_Translate || t == BoneTimeline_Scale || t == BoneTimeline_Shear ? 2 : 1;
}
} // namespace

BoneTimeline::BoneTimeline(BoneTimelineType type, int boneIndex, size_t frameCount)
    : CurveTimeline(frameCount, BoneChannels(type)), mType(type), mBoneIndex(boneIndex)
{
    // A two-axis type lists the same ids as the matching single-axis types, so a Translate track
    // and a TranslateX track on one bone are recognised as sharing X. The ids are listed in
    // ascending order.
    switch (type)
    {
    case BoneTimeline_Rotate:
        mPropertyIds = {makePropertyId(Property_Rotate, boneIndex)};
        break;
    case BoneTimeline_Translate:
        mPropertyIds = {makePropertyId(Property_X, boneIndex), makePropertyId(Property_Y, boneIndex)};
        break;
    case BoneTimeline_TranslateX:
        mPropertyIds = {makePropertyId(Property_X, boneIndex)};
        break;
    case BoneTimeline_TranslateY:
        mPropertyIds = {makePropertyId(Property_Y, boneIndex)};
        break;
    case BoneTimeline_Scale:
        mPropertyIds = {makePropertyId(Property_ScaleX, boneIndex), makePropertyId(Property_ScaleY, boneIndex)};
        break;
    case BoneTimeline_ScaleX:
        mPropertyIds = {makePropertyId(Property_ScaleX, boneIndex)};
        break;
    case BoneTimeline_ScaleY:
        mPropertyIds = {makePropertyId(Property_ScaleY, boneIndex)};
        break;
    case BoneTimeline_Shear:
        mPropertyIds = {makePropertyId(Property_ShearX, boneIndex), makePropertyId(Property_ShearY, boneIndex)};
        break;
    case BoneTimeline_ShearX:
        mPropertyIds = {makePropertyId(Property_ShearX, boneIndex)};
        break;
    case BoneTimeline_ShearY:
        mPropertyIds = {makePropertyId(Property_ShearY, boneIndex)};
        break;
    }
}

void BoneTimeline::apply(Skeleton& skeleton, float time, float alpha, const Vector<PropertyId>* fromKeyed) const
{
    // The bone index is used unchecked, unlike in mixToSetup, so the skeleton must have the bone
    // this track was built for.
    Bone& bone = *skeleton.getBones()[static_cast<size_t>(mBoneIndex)];
    const BoneData& d = bone.getData();
    const bool before = mFrames.empty() || time < mFrames[0];
    const size_t frame = before ? 0 : search(time);
    const bool scale = mType == BoneTimeline_Scale || mType == BoneTimeline_ScaleX || mType == BoneTimeline_ScaleY;
    // The value that leaves the setup pose unchanged: scale is multiplied in, so 1, and the others
    // are added, so 0. Before the first key it makes the target equal to the setup value.
    const float identity = scale ? 1.0f : 0.0f;
    const float v0 = before ? identity : getValue(frame, 0, time);
    const float v1 = before ? identity : (BoneChannels(mType) > 1 ? getValue(frame, 1, time) : identity);
    float x;
    switch (mType)
    {
    case BoneTimeline_Rotate:
        x = bone.getRotation();
        // The angle flag makes a blend from the current rotation follow the shorter arc.
        Blend(x, d.getRotation() + v0, d.getRotation(), alpha, fromKeyed, mPropertyIds[0], true);
        bone.setRotation(x);
        break;
    case BoneTimeline_Translate:
    case BoneTimeline_TranslateX:
    case BoneTimeline_TranslateY:
        if (mType != BoneTimeline_TranslateY)
        {
            x = bone.getX();
            Blend(x, d.getX() + v0, d.getX(), alpha, fromKeyed, makePropertyId(Property_X, mBoneIndex), false);
            bone.setX(x);
        }
        if (mType != BoneTimeline_TranslateX)
        {
            // A single-axis track keeps its only channel at index 0, so Y comes from v1 just for
            // the combined type. Scale and shear choose the same way below.
            const float v = mType == BoneTimeline_Translate ? v1 : v0;
            x = bone.getY();
            Blend(x, d.getY() + v, d.getY(), alpha, fromKeyed, makePropertyId(Property_Y, mBoneIndex), false);
            bone.setY(x);
        }
        break;
    case BoneTimeline_Scale:
    case BoneTimeline_ScaleX:
    case BoneTimeline_ScaleY:
        if (mType != BoneTimeline_ScaleY)
        {
            x = bone.getScaleX();
            // With a setup scale of 2 and a key of 1.5 the target is 3; at alpha 0.5 from setup
            // the result is 2.5.
            Blend(x, d.getScaleX() * v0, d.getScaleX(), alpha, fromKeyed, makePropertyId(Property_ScaleX, mBoneIndex),
                  false);
            bone.setScaleX(x);
        }
        if (mType != BoneTimeline_ScaleX)
        {
            const float v = mType == BoneTimeline_Scale ? v1 : v0;
            x = bone.getScaleY();
            Blend(x, d.getScaleY() * v, d.getScaleY(), alpha, fromKeyed, makePropertyId(Property_ScaleY, mBoneIndex),
                  false);
            bone.setScaleY(x);
        }
        break;
    case BoneTimeline_Shear:
    case BoneTimeline_ShearX:
    case BoneTimeline_ShearY:
        if (mType != BoneTimeline_ShearY)
        {
            x = bone.getShearX();
            // Shear is blended as a plain number, without the wrapping used for rotation.
            Blend(x, d.getShearX() + v0, d.getShearX(), alpha, fromKeyed, makePropertyId(Property_ShearX, mBoneIndex),
                  false);
            bone.setShearX(x);
        }
        if (mType != BoneTimeline_ShearX)
        {
            const float v = mType == BoneTimeline_Shear ? v1 : v0;
            x = bone.getShearY();
            Blend(x, d.getShearY() + v, d.getShearY(), alpha, fromKeyed, makePropertyId(Property_ShearY, mBoneIndex),
                  false);
            bone.setShearY(x);
        }
        break;
    }
}

// ---- ColorTimeline --------------------------------------------------------------------------------------

namespace
{
int ColorChannels(ColorTimelineType t)
{
    return t == ColorTimeline_RGBA ? 4 : t == ColorTimeline_RGB ? 3 : 1;
}
} // namespace

ColorTimeline::ColorTimeline(ColorTimelineType type, int slotIndex, size_t frameCount)
    : CurveTimeline(frameCount, ColorChannels(type)), mType(type), mSlotIndex(slotIndex)
{
    // RGB and alpha have separate ids, so another animation can key one without the other. RGBA
    // lists both, in ascending order.
    if (type != ColorTimeline_Alpha)
        mPropertyIds.push_back(makePropertyId(Property_RGB, slotIndex));
    if (type != ColorTimeline_RGB)
        mPropertyIds.push_back(makePropertyId(Property_Alpha, slotIndex));
}

void ColorTimeline::apply(Skeleton& skeleton, float time, float alpha, const Vector<PropertyId>* fromKeyed) const
{
    Slot& slot = *skeleton.getSlots()[static_cast<size_t>(mSlotIndex)];
    // A reference into the slot, so each Blend below writes the live colour directly.
    Color& c = slot.getColor();
    const Color& s = slot.getData().getColor();
    const bool before = mFrames.empty() || time < mFrames[0];
    const size_t frame = before ? 0 : search(time);
    const PropertyId rgbId = makePropertyId(Property_RGB, mSlotIndex);
    const PropertyId alphaId = makePropertyId(Property_Alpha, mSlotIndex);
    if (mType != ColorTimeline_Alpha)
    {
        // Keyed colours replace the setup colour and do not add to it, so before the first key the
        // setup channel itself is the target.
        const float r = before ? s.r : getValue(frame, 0, time);
        const float g = before ? s.g : getValue(frame, 1, time);
        const float b = before ? s.b : getValue(frame, 2, time);
        // The three channels share one id, so they all blend from the same kind of base.
        Blend(c.r, r, s.r, alpha, fromKeyed, rgbId, false);
        Blend(c.g, g, s.g, alpha, fromKeyed, rgbId, false);
        Blend(c.b, b, s.b, alpha, fromKeyed, rgbId, false);
    }
    if (mType != ColorTimeline_RGB)
    {
        // Alpha is the fourth channel of an RGBA track but the only one of an alpha track.
        const float a = before ? s.a : getValue(frame, mType == ColorTimeline_RGBA ? 3 : 0, time);
        Blend(c.a, a, s.a, alpha, fromKeyed, alphaId, false);
    }
}

// ---- AttachmentTimeline ---------------------------------------------------------------------------------

AttachmentTimeline::AttachmentTimeline(int slotIndex, size_t frameCount) : mSlotIndex(slotIndex), mNames(frameCount)
{
    mFrames.assign(frameCount, 0.0f);
    mPropertyIds = {makePropertyId(Property_Attachment, slotIndex)};
}

void AttachmentTimeline::setFrame(size_t frame, float time, const String& attachmentName)
{
    mFrames[frame] = time;
    mNames[frame] = attachmentName;
}

// The blend arguments are ignored, so a call switches the attachment whatever the alpha; callers
// consult isInstant to decide whether to call at all.
void AttachmentTimeline::apply(Skeleton& skeleton, float time, float, const Vector<PropertyId>*) const
{
    Slot& slot = *skeleton.getSlots()[static_cast<size_t>(mSlotIndex)];
    const bool before = mFrames.empty() || time < mFrames[0];
    const String& name = before ? slot.getData().getAttachmentName() : mNames[search(time)];
    slot.setAttachment(name.empty() ? nullptr : skeleton.getAttachment(mSlotIndex, name));
}

// ---- DrawOrderTimeline ----------------------------------------------------------------------------------

DrawOrderTimeline::DrawOrderTimeline(size_t frameCount) : mDrawOrders(frameCount)
{
    mFrames.assign(frameCount, 0.0f);
    mPropertyIds = {makePropertyId(Property_DrawOrder, 0)};
}

void DrawOrderTimeline::setFrame(size_t frame, float time, Vector<int> drawOrder)
{
    mFrames[frame] = time;
    mDrawOrders[frame] = std::move(drawOrder);
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float time, float, const Vector<PropertyId>*) const
{
    Vector<Slot*>& slots = skeleton.getSlots();
    Vector<Slot*>& drawOrder = skeleton.getDrawOrder();
    const bool before = mFrames.empty() || time < mFrames[0];
    const Vector<int>* order = before ? nullptr : &mDrawOrders[search(time)];
    // A time before the first key and a key with an empty list both restore the setup order.
    if (!order || order->empty())
    {
        drawOrder = slots;
        return;
    }
    drawOrder.resize(slots.size());
    // With slots A, B, C the key {2, 0, 1} draws C, then A, then B. The indices are used
    // unchecked.
    for (size_t i = 0; i < slots.size() && i < order->size(); ++i)
        drawOrder[i] = slots[static_cast<size_t>((*order)[i])];
}

// ---- EventTimeline --------------------------------------------------------------------------------------

EventTimeline::EventTimeline(size_t frameCount) : mEvents(frameCount, nullptr)
{
    // The property id list stays empty because events pose nothing, so this track never counts as
    // keying a property.
    mFrames.assign(frameCount, 0.0f);
}

EventTimeline::~EventTimeline()
{
    for (Event* e : mEvents)
        delete e;
}

void EventTimeline::setFrame(size_t frame, Event* event)
{
    // Frees the event held before, so pointers to it obtained earlier from getEvents or fire
    // become stale.
    delete mEvents[frame];
    mEvents[frame] = event;
    // The key time comes from the event itself, so events have to be set in ascending time order
    // across frames.
    mFrames[frame] = event ? event->getTime() : 0.0f;
}

void EventTimeline::fire(float lastTime, float time, Vector<Event*>& out) const
{
    if (mFrames.empty())
        return;
    // With keys at 0, 0.5 and 1.8, going from 1.7 to 0.6 collects 1.8 first, then 0 and 0.5.
    if (lastTime > time)
    {
        fireRange(lastTime, std::numeric_limits<float>::max(), out);
        // The range excludes its lower end, so restarting from 0 would miss an event keyed exactly
        // at 0.
        lastTime = -1.0f;
    }
    else if (lastTime >= mFrames.back())
        return;
    fireRange(lastTime, time, out);
}

void EventTimeline::fireRange(float lastTime, float time, Vector<Event*>& out) const
{
    // Skips keys equal to lastTime, which the previous call already collected, so consecutive
    // calls report a key once.
    auto it = std::upper_bound(mFrames.begin(), mFrames.end(), lastTime);
    // The pointers handed out still belong to this timeline, and the receiver must not delete
    // them.
    for (size_t i = static_cast<size_t>(it - mFrames.begin()); i < mFrames.size() && mFrames[i] <= time; ++i)
        out.push_back(mEvents[i]);
}

} // namespace spine
