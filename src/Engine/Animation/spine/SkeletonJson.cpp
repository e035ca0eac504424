/*
 * Parses skeleton JSON into a SkeletonData. The public calls end in one overload that runs a
 * Reader and turns any exception into mError and a null result, so a half-built skeleton never
 * gets out. The Reader fills mData section by section, and the order matters: bones before slots,
 * slots before skins, and all of these and the events before animations, because names are looked
 * up at once in what has already been read. Positions and lengths of bones and attachments are
 * multiplied by mScale on the way in; angles, factors and weights are not.
 */
#include "Engine/Animation/spine/SkeletonJson.h"

#include "Engine/Animation/spine/BoundingBoxAttachment.h"
#include "Engine/Animation/spine/ClippingAttachment.h"
#include "Engine/Animation/spine/MeshAttachment.h"
#include "Engine/Animation/spine/RegionAttachment.h"
#include "Engine/Animation/spine/SkeletonData.h"
#include "Engine/Animation/spine/Skin.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

namespace spine
{

namespace
{

// Animations and skins are taken in file order, so objects must keep their member order.
using Json = nlohmann::ordered_json;

// Compared as a prefix in readSkeleton, so a file version may carry further digits after it.
constexpr const char* kRuntimeVersion = "4.1";

// Thrown inside the reader only; readSkeletonData turns it into the error text.
struct ReadError
{
    String message;
};

// Being noreturn matters to the callers: readAttachment ends in a Fail without a return value, and
// the hex reader in color leaves d unset on the failing branch.
[[noreturn]] void Fail(const String& message)
{
    throw ReadError{message};
}

// Keeps a new timeline in the animation's list (which owns it) and hands back the typed pointer to fill it.
template <typename T> T* Keep(Vector<std::unique_ptr<Timeline>>& timelines, std::unique_ptr<T> timeline)
{
    // Taken before the move, which empties the unique_ptr. The pointer stays valid when the list
    // grows, since growth moves the owners and not the timelines themselves.
    T* raw = timeline.get();
    timelines.push_back(std::move(timeline));
    return raw;
}

// Holds the state of one load. read moves mData out at the end, so a Reader serves a single call.
// The loader is borrowed and may be null, in which case an attachment that needs an atlas region
// fails the load.
class Reader
{
  public:
    Reader(AtlasAttachmentLoader* loader, float scale) : mLoader(loader), mScale(scale) {}
    std::unique_ptr<SkeletonData> read(const Json& root);

  private:
    // Typed member access: a missing member gives the default, a member of the wrong type fails the load.
    static const Json* find(const Json& obj, const char* key)
    {
        // The pointer leads into the parsed document and is valid as long as that is. On a value
        // that is not an object the search finds nothing and the result is null.
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    // Every number goes through here, so nothing out of float range is ever converted.
    static float number(const Json& v, const String& what)
    {
        if (!v.is_number())
            Fail(what + " must be a number");
        // Read as a double so that the range can be tested before narrowing, because converting a
        // double that float cannot hold is undefined. The limit lies well below the largest float,
        // which leaves room for the later multiplication by the scale.
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1e30)
            Fail(what + " is out of range");
        return static_cast<float>(d);
    }
    static float num(const Json& obj, const char* key, float def, const String& where)
    {
        const Json* v = find(obj, key);
        return v ? number(*v, where + ": \"" + key + "\"") : def;
    }
    static int integer(const Json& v, const String& where)
    {
        if (!v.is_number())
            Fail(where + " must be an integer");
        // The test is on the value and not on the JSON number type, so 3.0 is accepted as 3 while
        // 2.5 fails. The size limit keeps the cast within the range of a 32-bit int.
        const double d = v.get<double>();
        if (d != std::floor(d) || std::fabs(d) > 1e9)
            Fail(where + " must be an integer");
        return static_cast<int>(d);
    }
    static int integer(const Json& obj, const char* key, int def, const String& where)
    {
        const Json* v = find(obj, key);
        return v ? integer(*v, where + ": \"" + key + "\"") : def;
    }
    static bool boolean(const Json& obj, const char* key, bool def, const String& where)
    {
        const Json* v = find(obj, key);
        if (!v)
            return def;
        if (!v->is_boolean())
            Fail(where + ": \"" + key + "\" must be true or false");
        return v->get<bool>();
    }
    // Null is refused here as a wrong type; members that may be null are read with optionalName
    // instead.
    static String str(const Json& obj, const char* key, const String& def, const String& where)
    {
        const Json* v = find(obj, key);
        if (!v)
            return def;
        if (!v->is_string())
            Fail(where + ": \"" + key + "\" must be a string");
        return v->get<String>();
    }
    // A string, or null / absent for "none".
    static String optionalName(const Json& obj, const char* key, const String& where)
    {
        const Json* v = find(obj, key);
        if (!v || v->is_null())
            return String();
        if (!v->is_string())
            Fail(where + ": \"" + key + "\" must be a string or null");
        return v->get<String>();
    }
    // An absent member gives null and an empty array gives a valid pointer, so a caller that
    // treats both alike has to test empty() as well.
    static const Json* array(const Json& obj, const char* key, const String& where)
    {
        const Json* v = find(obj, key);
        if (v && !v->is_array())
            Fail(where + ": \"" + key + "\" must be an array");
        return v;
    }
    static const Json* object(const Json& obj, const char* key, const String& where)
    {
        const Json* v = find(obj, key);
        if (v && !v->is_object())
            Fail(where + ": \"" + key + "\" must be an object");
        return v;
    }
    // Hands its argument back, so the check can wrap a value right where it is used. The reference
    // is good for as long as the argument is.
    static const Json& asObject(const Json& v, const String& where)
    {
        if (!v.is_object())
            Fail(where + " must be an object");
        return v;
    }
    // The "name" every bone, slot and skin must carry; `where` is the entry's position for the error.
    static String requiredName(const Json& map, const String& where)
    {
        const Json* v = find(map, "name");
        if (!v || !v->is_string())
            Fail(where + ": \"name\" must be a string");
        return v->get<String>();
    }
    static Color color(const Json& obj, const char* key, bool withAlpha, const String& where, bool required);
    void refuseNonEmpty(const Json& obj, const char* key, const String& where, const char* what);

    void readSkeleton(const Json& root);
    void readBones(const Json& root);
    void readSlots(const Json& root);
    void readSkins(const Json& root);
    Attachment* readAttachment(const Json& map, const String& key, int slotIndex, const String& where);
    void readVertices(const Json& map, VertexAttachment& attachment, size_t vertexCount, const String& where);
    void readEvents(const Json& root);
    // One animation: the members are checked, then each kind of timeline has a reader of its own.
    using Timelines = Vector<std::unique_ptr<Timeline>>;
    void readAnimation(const String& name, const Json& map);
    void checkAnimationMembers(const Json& map, const String& where);
    void readBoneTimelines(const Json& map, const String& where, Timelines& timelines);
    void readSlotTimelines(const Json& map, const String& where, Timelines& timelines);
    void readDrawOrderTimeline(const Json& map, const String& where, Timelines& timelines);
    void readEventTimeline(const Json& map, const String& where, Timelines& timelines);
    // Reads the keys of a curve timeline with `channels` values each; valueKeys names them in the key object.
    void readCurveKeys(const Json& keys, CurveTimeline& timeline, int channels, const char* const* valueKeys,
                       const float* defaults, float valueScale, const String& where);
    void checkTimes(const Json& keys, const String& where, Vector<float>& times);

    AtlasAttachmentLoader* mLoader;
    float mScale;
    std::unique_ptr<SkeletonData> mData;
};

// Turns hex digit pairs into channels from 0 to 1: "ff8000" gives 255/255 = 1, 128/255 = about
// 0.5, and 0. The length must match exactly, so an eight-digit colour is refused where six are
// expected and the other way round. A missing colour fails only when required; otherwise the
// default Color is returned.
Color Reader::color(const Json& obj, const char* key, bool withAlpha, const String& where, bool required)
{
    const Json* v = find(obj, key);
    if (!v)
    {
        if (required)
            Fail(where + ": \"" + key + "\" is missing");
        return Color();
    }
    const size_t digits = withAlpha ? 8 : 6;
    if (!v->is_string() || v->get_ref<const String&>().size() != digits)
        Fail(where + ": \"" + key + "\" must be a colour of " + std::to_string(digits) + " hex digits");
    const String& s = v->get_ref<const String&>();
    // Alpha starts at 1 and is not overwritten when only six digits are read, so such a colour is
    // opaque.
    float channels[4] = {1, 1, 1, 1};
    for (size_t c = 0; c < digits / 2; ++c)
    {
        int value = 0;
        for (size_t k = 0; k < 2; ++k)
        {
            const char ch = s[c * 2 + k];
            int d;
            if (ch >= '0' && ch <= '9')
                d = ch - '0';
            else if (ch >= 'a' && ch <= 'f')
                d = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F')
                d = ch - 'A' + 10;
            else
                Fail(where + ": \"" + key + "\" is not a hex colour");
            // The first digit is the high one: "80" goes from 8 to 8 * 16 + 0 = 128.
            value = value * 16 + d;
        }
        channels[c] = value / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

// Lets a file through that merely mentions an unsupported feature: an absent member, null, {} and
// [] carry no data. Anything else fails the load, a plain number or string included, so that a
// skeleton is not loaded with part of its behaviour silently left out.
void Reader::refuseNonEmpty(const Json& obj, const char* key, const String& where, const char* what)
{
    const Json* v = find(obj, key);
    if (!v || v->is_null())
        return;
    if ((v->is_array() || v->is_object()) && v->empty())
        return;
    Fail(where + ": " + what + " are not supported");
}

std::unique_ptr<SkeletonData> Reader::read(const Json& root)
{
    if (!root.is_object())
        Fail("The skeleton file must hold a JSON object");
    mData = std::make_unique<SkeletonData>();
    readSkeleton(root);
    readBones(root);
    readSlots(root);
    refuseNonEmpty(root, "ik", "Skeleton", "IK constraints");
    refuseNonEmpty(root, "transform", "Skeleton", "transform constraints");
    refuseNonEmpty(root, "path", "Skeleton", "path constraints");
    refuseNonEmpty(root, "physics", "Skeleton", "physics constraints");
    readSkins(root);
    readEvents(root);
    if (const Json* animations = object(root, "animations", "Skeleton"))
        for (const auto& item : animations->items())
            readAnimation(item.key(), asObject(item.value(), "Animation \"" + item.key() + "\""));
    // mData is a member, so it is not moved implicitly on return, and a unique_ptr cannot be
    // copied. The Reader is left without data afterwards.
    return std::move(mData);
}

// Without a "skeleton" section the data keeps its own defaults, such as 30 frames per second, and
// no version is checked.
void Reader::readSkeleton(const Json& root)
{
    const Json* skeleton = object(root, "skeleton", "Skeleton");
    if (!skeleton)
        return;
    const String where = "\"skeleton\"";
    const String version = str(*skeleton, "spine", String(), where);
    // rfind with position 0 can match only at the start, which makes it a prefix test. The find in
    // front of it limits the check to files that name a version; one without the member is
    // accepted and stores an empty version.
    if (const Json* v = find(*skeleton, "spine"); v && version.rfind(kRuntimeVersion, 0) != 0)
    {
        (void)v;
        Fail("Skeleton version " + version + " does not match runtime version " + kRuntimeVersion);
    }
    mData->setVersion(version);
    mData->setHash(str(*skeleton, "hash", String(), where));
    // The bounds are stored as they stand in the file, without mScale, unlike the bone positions
    // below.
    mData->setBounds(num(*skeleton, "x", 0, where), num(*skeleton, "y", 0, where), num(*skeleton, "width", 0, where),
                     num(*skeleton, "height", 0, where));
    mData->setFps(num(*skeleton, "fps", 30, where));
}

// Adds the bones in file order, each with its place in the list as index. A parent is looked up
// among the bones read so far, so it must come earlier in the file; this also rules out a bone
// that is its own ancestor. Later code can therefore walk the list forwards and meet every parent
// before its children.
void Reader::readBones(const Json& root)
{
    const Json* bones = array(root, "bones", "Skeleton");
    if (!bones)
        return;
    for (const Json& item : *bones)
    {
        // The name is not known yet, so errors up to that point give the position in the list;
        // later ones use the name.
        const String where0 = "Bone " + std::to_string(mData->getBones().size());
        const Json& map = asObject(item, where0);
        const String name = requiredName(map, where0);
        const String where = "Bone \"" + name + "\"";
        // Slots, skins and animations refer to bones by name or index, and a name search stops at
        // the first match, so a second bone of the same name could not be reached.
        if (mData->findBone(name))
            Fail(where + ": duplicate bone name");
        BoneData* parent = nullptr;
        if (const Json* p = find(map, "parent"); p && !p->is_null())
        {
            if (!p->is_string())
                Fail(where + ": \"parent\" must be a string");
            parent = mData->findBone(p->get<String>());
            if (!parent)
                Fail("Parent bone not found: " + p->get<String>());
        }
        if (mData->getBones().size() >= 0xFFFFFF)
            Fail("Too many bones");
        auto* bone =
            mData->addBone(std::make_unique<BoneData>(static_cast<int>(mData->getBones().size()), name, parent));
        // Only lengths and positions take the scale. With mScale 0.5, an "x" of 100 becomes 50
        // while a "rotation" of 90 stays 90 and a "scaleX" of 2 stays 2.
        bone->setLength(num(map, "length", 0, where) * mScale);
        bone->setX(num(map, "x", 0, where) * mScale);
        bone->setY(num(map, "y", 0, where) * mScale);
        bone->setRotation(num(map, "rotation", 0, where));
        bone->setScaleX(num(map, "scaleX", 1, where));
        bone->setScaleY(num(map, "scaleY", 1, where));
        bone->setShearX(num(map, "shearX", 0, where));
        bone->setShearY(num(map, "shearY", 0, where));
        // The inherit mode is accepted under either key, and both are checked. Absent counts as
        // "normal", the one mode that passes.
        for (const char* key : {"transform", "inherit"})
        {
            const String mode = str(map, key, "normal", where);
            if (mode != "normal")
                Fail(where + ": inherit mode \"" + mode + "\" is not supported (only \"normal\")");
        }
        if (boolean(map, "skin", false, where))
            Fail(where + ": skin-required bones are not supported");
    }
}

// Each slot gets its place in the list as index, and that index is what attachments, slot
// timelines and draw orders use later. The bones must have been read, because the slot's
// constructor takes a reference to its bone.
void Reader::readSlots(const Json& root)
{
    const Json* slots = array(root, "slots", "Skeleton");
    if (!slots)
        return;
    for (const Json& item : *slots)
    {
        const String where0 = "Slot " + std::to_string(mData->getSlots().size());
        const Json& map = asObject(item, where0);
        const String name = requiredName(map, where0);
        const String where = "Slot \"" + name + "\"";
        if (mData->findSlot(name))
            Fail(where + ": duplicate slot name");
        const String boneName = str(map, "bone", String(), where);
        BoneData* bone = mData->findBone(boneName);
        if (!bone)
            Fail("Slot bone not found: " + boneName);
        if (mData->getSlots().size() >= 0xFFFFFF)
            Fail("Too many slots");
        auto* slot =
            mData->addSlot(std::make_unique<SlotData>(static_cast<int>(mData->getSlots().size()), name, *bone));
        slot->getColor() = color(map, "color", true, where, false);
        str(map, "dark", String(), where); // tint-black is not drawn; only its type is checked
        // Only the name can be kept here: the attachments belong to skins, which are read after
        // the slots. Null and absent both give an empty name.
        slot->setAttachmentName(optionalName(map, "attachment", where));
        // An unknown mode fails the load instead of falling back to normal blending, which would
        // draw the slot wrongly without a message.
        const String blend = str(map, "blend", "normal", where);
        if (blend == "normal")
            slot->setBlendMode(BlendMode_Normal);
        else if (blend == "additive")
            slot->setBlendMode(BlendMode_Additive);
        else if (blend == "multiply")
            slot->setBlendMode(BlendMode_Multiply);
        else if (blend == "screen")
            slot->setBlendMode(BlendMode_Screen);
        else
            Fail(where + ": unknown blend mode \"" + blend + "\"");
    }
}

// Reads two levels below each skin: slot name, then attachment key, then the attachment itself.
// Slots must be complete, both to turn the slot names into indices and because a clipping
// attachment may name any slot as its end.
void Reader::readSkins(const Json& root)
{
    const Json* skins = find(root, "skins");
    if (!skins)
        return;
    if (!skins->is_array())
        Fail("Skeleton: \"skins\" must be an array of skins");
    for (const Json& item : *skins)
    {
        const String where0 = "Skin " + std::to_string(mData->getSkins().size());
        const Json& map = asObject(item, where0);
        const String name = requiredName(map, where0);
        const String where = "Skin \"" + name + "\"";
        refuseNonEmpty(map, "bones", where, "skin bones");
        refuseNonEmpty(map, "ik", where, "skin constraints");
        refuseNonEmpty(map, "transform", where, "skin constraints");
        refuseNonEmpty(map, "path", where, "skin constraints");
        refuseNonEmpty(map, "physics", where, "skin constraints");
        auto* skin = mData->addSkin(std::make_unique<Skin>(name));
        // The first skin named "default" becomes the default skin; a later one of the same name is
        // added to the list but does not replace it.
        if (name == "default" && !mData->getDefaultSkin())
            mData->setDefaultSkin(skin);
        const Json* attachments = object(map, "attachments", where);
        if (!attachments)
            continue;
        for (const auto& slotItem : attachments->items())
        {
            SlotData* slot = mData->findSlot(slotItem.key());
            if (!slot)
                Fail(where + ": slot not found: " + slotItem.key());
            const Json& slotMap = asObject(slotItem.value(), where + ", slot \"" + slotItem.key() + "\"");
            for (const auto& entry : slotMap.items())
            {
                const String aw = where + ", attachment \"" + entry.key() + "\"";
                Attachment* attachment = readAttachment(asObject(entry.value(), aw), entry.key(), slot->getIndex(), aw);
                // The skin files the attachment under the JSON key, not under the attachment's own
                // name, and the two can differ when the entry has a "name" member. The raw pointer
                // was released by readAttachment and goes straight to the skin.
                skin->setAttachment(slot->getIndex(), entry.key(), attachment);
            }
        }
    }
}

// Builds one attachment by its "type", with "region" as the default. Each branch holds the object
// in a unique_ptr until it is complete, so a Fail halfway frees it, and releases it only on
// return. Names fall back in steps: the name defaults to the key and the path to the name, so key
// "head" with name "head2" and no path looks for region "head2".
Attachment* Reader::readAttachment(const Json& map, const String& key, int slotIndex, const String& where)
{
    (void)slotIndex;
    const String name = str(map, "name", key, where);
    const String type = str(map, "type", "region", where);
    if (find(map, "sequence"))
        Fail(where + ": sequences are not supported");

    auto region = [&](const String& path)
    {
        // A missing loader and an unknown path end in the same error, so the branches below can
        // use the region without a null test.
        AtlasRegion* r = mLoader ? mLoader->findRegion(path) : nullptr;
        if (!r)
            Fail("Region not found in atlas: " + path + " (" + where + ")");
        if (r->degrees != 0 && r->degrees != 90)
            Fail(where + ": region \"" + path + "\" is rotated by " + std::to_string(r->degrees) +
                 " degrees; only 0 and 90 are supported");
        return r;
    };

    if (type == "region")
    {
        const String path = str(map, "path", name, where);
        AtlasRegion* atlasRegion = region(path);
        auto attachment = std::make_unique<RegionAttachment>(name);
        attachment->setPath(path);
        attachment->setRegion(atlasRegion);
        attachment->setX(num(map, "x", 0, where) * mScale);
        attachment->setY(num(map, "y", 0, where) * mScale);
        attachment->setScaleX(num(map, "scaleX", 1, where));
        attachment->setScaleY(num(map, "scaleY", 1, where));
        attachment->setRotation(num(map, "rotation", 0, where));
        // The default size is scaled as well: without a "width" and with mScale 0.5 the result is
        // 16.
        attachment->setWidth(num(map, "width", 32, where) * mScale);
        attachment->setHeight(num(map, "height", 32, where) * mScale);
        attachment->getColor() = color(map, "color", true, where, false);
        // Comes after the setters, so that it sees the final region, size and placement.
        attachment->updateRegion();
        return attachment.release();
    }
    if (type == "mesh")
    {
        const String path = str(map, "path", name, where);
        AtlasRegion* atlasRegion = region(path);
        auto attachment = std::make_unique<MeshAttachment>(name);
        attachment->setPath(path);
        attachment->setRegion(atlasRegion);
        attachment->getColor() = color(map, "color", true, where, false);
        const Json* uvs = array(map, "uvs", where);
        const Json* triangles = array(map, "triangles", where);
        if (!uvs || !triangles || !find(map, "vertices"))
            Fail(where + ": a mesh needs \"uvs\", \"triangles\" and \"vertices\"");
        if (uvs->size() % 2 != 0)
            Fail(where + ": \"uvs\" must hold pairs");
        // A mesh has no count of its own; the number of UV pairs sets how many vertices "vertices"
        // must describe and the bound for the triangle indices.
        const size_t vertexCount = uvs->size() / 2;
        // Triangle indices are stored as unsigned short. With at most 65535 vertices the highest
        // index is 65534, which fits.
        if (vertexCount > 65535)
            Fail(where + ": too many vertices");
        for (const Json& u : *uvs)
            attachment->getRegionUVs().push_back(number(u, where + ": a \"uvs\" entry"));
        if (triangles->size() % 3 != 0)
            Fail(where + ": \"triangles\" must hold index triples");
        for (const Json& t : *triangles)
        {
            const int index = integer(t, where + ": a triangle index");
            // Tested before the cast, which would otherwise wrap: 65536 would turn into 0 and pass
            // as a valid corner.
            if (index < 0 || static_cast<size_t>(index) >= vertexCount)
                Fail(where + ": triangle index " + std::to_string(index) + " is out of range");
            attachment->getTriangles().push_back(static_cast<unsigned short>(index));
        }
        readVertices(map, *attachment, vertexCount, where);
        const int hull = integer(map, "hull", 0, where);
        if (hull < 0 || static_cast<size_t>(hull) > vertexCount)
            Fail(where + ": \"hull\" must count at most the mesh's vertices");
        // The file counts hull vertices while the attachment takes the number of coordinates, so 4
        // becomes 8.
        attachment->setHullLength(hull * 2);
        attachment->updateRegion();
        return attachment.release();
    }
    if (type == "boundingbox")
    {
        auto attachment = std::make_unique<BoundingBoxAttachment>(name);
        // There are no UVs to count here, so the file gives the number of vertices itself. Absent
        // means 0, and readVertices then accepts missing vertices.
        const int count = integer(map, "vertexCount", 0, where);
        if (count < 0 || count > 65535)
            Fail(where + ": bad \"vertexCount\"");
        readVertices(map, *attachment, static_cast<size_t>(count), where);
        attachment->getColor() = color(map, "color", true, where, false);
        return attachment.release();
    }
    if (type == "clipping")
    {
        auto attachment = std::make_unique<ClippingAttachment>(name);
        const Json* end = find(map, "end");
        // An end slot that is named must exist; null or absent leaves the attachment's end slot as
        // constructed.
        if (end && !end->is_null())
        {
            if (!end->is_string())
                Fail(where + ": \"end\" must be a slot name");
            SlotData* endSlot = mData->findSlot(end->get<String>());
            if (!endSlot)
                Fail(where + ": clipping end slot not found: " + end->get<String>());
            attachment->setEndSlot(endSlot);
        }
        const int count = integer(map, "vertexCount", 0, where);
        if (count < 0 || count > 65535)
            Fail(where + ": bad \"vertexCount\"");
        readVertices(map, *attachment, static_cast<size_t>(count), where);
        attachment->getColor() = color(map, "color", true, where, false);
        return attachment.release();
    }
    if (type == "linkedmesh" || type == "path" || type == "point")
        Fail(where + ": attachment type \"" + type + "\" is not supported");
    // Both final branches fail; they differ only in whether the type is known but unsupported or
    // not known at all.
    Fail(where + ": unknown attachment type \"" + type + "\"");
}

// Fills the attachment from either of two layouts and tells them apart by length alone. Three
// vertices with 6 numbers are plain; with one bone each they take 3 * 5 = 15. A weighted vertex
// needs at least five numbers against two for a plain one, so the lengths cannot coincide. Plain
// data leaves the bone list untouched, and weighted data fills both lists.
void Reader::readVertices(const Json& map, VertexAttachment& attachment, size_t vertexCount, const String& where)
{
    attachment.setWorldVerticesLength(vertexCount * 2);
    const Json* vertices = array(map, "vertices", where);
    if (!vertices)
    {
        if (vertexCount != 0)
            Fail(where + ": \"vertices\" is missing");
        return;
    }
    Vector<float> values;
    values.reserve(vertices->size());
    for (const Json& v : *vertices)
        values.push_back(number(v, where + ": a \"vertices\" entry"));
    if (values.size() == vertexCount * 2)
    {
        for (float& v : values)
            v *= mScale;
        attachment.getVertices() = std::move(values);
        return;
    }
    // Weighted: per vertex a bone count k, then k times (bone index, x, y, weight).
    const int boneCount = static_cast<int>(mData->getBones().size());
    // The mixed input is split in two: counts and bone indices go to bones, and x, y, weight
    // triples go to weights. At scale 1 the run 2, 0, 10, 0, 0.5, 3, -10, 0, 0.5 gives bones 2, 0,
    // 3 and weights 10, 0, 0.5, -10, 0, 0.5.
    Vector<int>& bones = attachment.getBones();
    Vector<float>& weights = attachment.getVertices();
    size_t i = 0;
    for (size_t v = 0; v < vertexCount; ++v)
    {
        if (i >= values.size())
            Fail(where + ": weighted vertices end early");
        const float kf = values[i++];
        if (!(kf >= 1 && kf <= 65536) || kf != std::floor(kf))
            Fail(where + ": bad weighted vertex data");
        const int k = static_cast<int>(kf);
        // Checks the whole block of k entries at once, so the inner loop can read four values per
        // bone without testing the end again. It needs k to be a whole number in range, which the
        // test before has made sure of.
        if (i + static_cast<size_t>(k) * 4 > values.size())
            Fail(where + ": bad weighted vertex data");
        bones.push_back(k);
        for (int b = 0; b < k; ++b)
        {
            const float bf = values[i];
            // readBones keeps indices below 2^24, where a float holds every whole number exactly,
            // so neither the comparison nor the cast changes the index.
            if (!(bf >= 0 && bf < static_cast<float>(boneCount)) || bf != std::floor(bf))
                Fail(where + ": a weighted vertex names a bone that does not exist");
            const int boneIndex = static_cast<int>(bf);
            bones.push_back(boneIndex);
            weights.push_back(values[i + 1] * mScale);
            weights.push_back(values[i + 2] * mScale);
            // The weight is a share and not a distance, so it takes no scale, unlike x and y.
            weights.push_back(values[i + 3]);
            i += 4;
        }
    }
    // Numbers left over mean that the data and the vertex count disagree, even though every vertex
    // could be read. This also catches vertices given for a count of 0.
    if (i != values.size())
        Fail(where + ": \"vertices\" has " + std::to_string(values.size()) + " numbers, which fits neither " +
             std::to_string(vertexCount) + " plain nor weighted vertices");
}

// These values are the defaults that readEventTimeline copies into each key that does not override
// them, so events must be read before animations.
void Reader::readEvents(const Json& root)
{
    const Json* events = object(root, "events", "Skeleton");
    if (!events)
        return;
    for (const auto& item : events->items())
    {
        const String where = "Event \"" + item.key() + "\"";
        const Json& map = asObject(item.value(), where);
        auto* data = mData->addEvent(std::make_unique<EventData>(item.key()));
        data->setIntValue(integer(map, "int", 0, where));
        data->setFloatValue(num(map, "float", 0, where));
        data->setStringValue(str(map, "string", String(), where));
        data->setAudioPath(str(map, "audio", String(), where));
        // Volume and balance are read only for an event with an audio path; otherwise EventData
        // keeps its own values for them.
        if (!data->getAudioPath().empty())
        {
            data->setVolume(num(map, "volume", 1, where));
            data->setBalance(num(map, "balance", 0, where));
        }
    }
}

// Collects the key times and checks their order, so the timelines get them sorted. Equal times are
// allowed: 0, 0.5, 0.5, 1 passes, while 0.5, 0.25 fails. A key without "time" counts as 0, so it
// can only stand at the start or after other keys at 0. It also makes sure that each key is an
// object, which the callers rely on when they read members from it.
void Reader::checkTimes(const Json& keys, const String& where, Vector<float>& times)
{
    times.clear();
    float last = -INFINITY;
    for (const Json& key : keys)
    {
        const Json& map = asObject(key, where + ": a key");
        const float t = num(map, "time", 0, where);
        if (t < 0 || t < last)
            Fail(where + ": key times must be ascending and not negative");
        times.push_back(t);
        last = t;
    }
}

// Works in two passes: all times and values are stored first, then the curves, so both ends of a
// segment are in place when its curve is set. The keys must not outnumber the frames the timeline
// was made with, and channels must be between 1 and 4 to fit the local arrays.
void Reader::readCurveKeys(const Json& keys, CurveTimeline& timeline, int channels, const char* const* valueKeys,
                           const float* defaults, float valueScale, const String& where)
{
    Vector<float> times;
    checkTimes(keys, where, times);
    float values[4];
    for (size_t f = 0; f < keys.size(); ++f)
    {
        // A member that is absent takes the default of its channel. A translate key with only "x":
        // 10 at scale 0.5 gives 5 and 0.
        for (int c = 0; c < channels; ++c)
            values[c] = num(keys[f], valueKeys[c], defaults[c], where) * valueScale;
        timeline.setFrame(f, times[f], values);
    }
    // A key's curve shapes the segment to the next key; the last key's curve is unused.
    for (size_t f = 0; f + 1 < keys.size(); ++f)
    {
        const Json* curve = find(keys[f], "curve");
        if (!curve)
            continue;
        if (curve->is_string())
        {
            if (curve->get_ref<const String&>() != "stepped")
                Fail(where + ": unknown curve \"" + curve->get<String>() + "\"");
            timeline.setStepped(f);
            continue;
        }
        // Each channel has its own four numbers, two control points of time and value, so a
        // translate curve needs 8 and an RGBA curve 16. The exact size also keeps the loop below
        // within control.
        if (!curve->is_array() || curve->size() != static_cast<size_t>(channels) * 4)
            Fail(where + ": a Bezier curve needs " + std::to_string(channels * 4) + " numbers");
        float control[16];
        for (size_t k = 0; k < curve->size(); ++k)
            control[k] = number((*curve)[k], where + ": a Bezier curve value");
        for (int c = 0; c < channels; ++c)
        {
            const float* p = control + c * 4;
            // Only the second and fourth numbers are values and take the scale; the first and
            // third are times. The keys' values were scaled the same way, so the curve and its end
            // points stay in one unit.
            timeline.setBezier(f, c, p[0], p[1] * valueScale, p[2], p[3] * valueScale);
        }
    }
}

// Builds the timelines in a local list and makes the Animation only once all have been read, so a
// failure in any of them frees the whole list. The order of the four readers is the order of the
// timelines in the animation. Without timelines the duration is 0.
void Reader::readAnimation(const String& name, const Json& map)
{
    const String where = "Animation \"" + name + "\"";
    checkAnimationMembers(map, where);
    Timelines timelines;
    readBoneTimelines(map, where, timelines);
    readSlotTimelines(map, where, timelines);
    readDrawOrderTimeline(map, where, timelines);
    readEventTimeline(map, where, timelines);

    // The duration is the last key time over every timeline, taken once all are read.
    float duration = 0;
    Vector<Timeline*> owned;
    // Reserved so that push_back cannot reallocate and throw just after release() has given up
    // ownership of a timeline.
    owned.reserve(timelines.size());
    for (auto& timeline : timelines)
    {
        duration = std::max(duration, timeline->getDuration());
        owned.push_back(timeline.release());
    }
    mData->addAnimation(std::make_unique<Animation>(name, std::move(owned), duration));
}

// Catches what the timeline readers would pass over, since they look only for the members they
// know. Known but unsupported kinds are let through when empty; an unknown member fails even then.
void Reader::checkAnimationMembers(const Json& map, const String& where)
{
    for (const auto& member : map.items())
    {
        const String& key = member.key();
        if (key != "bones" && key != "slots" && key != "drawOrder" && key != "draworder" && key != "events")
        {
            if (key == "ik" || key == "transform" || key == "path" || key == "physics" || key == "attachments" ||
                key == "deform")
            {
                const Json& v = member.value();
                if ((v.is_object() || v.is_array()) && v.empty())
                    continue;
                Fail(where + ": \"" + key + "\" timelines are not supported");
            }
            Fail(where + ": unknown member \"" + key + "\"");
        }
    }
}

// One table drives all bone timelines: the matching row gives the type, the key members, the
// defaults and whether mScale applies, and readCurveKeys does the rest. A new kind needs a row
// here and at most four channels. Bones are stored by index, so the timeline does not depend on
// one skeleton instance.
void Reader::readBoneTimelines(const Json& map, const String& where, Timelines& timelines)
{
    auto add = [&](auto timeline) { return Keep(timelines, std::move(timeline)); };
    if (const Json* bones = object(map, "bones", where))
    {
        for (const auto& boneItem : bones->items())
        {
            BoneData* bone = mData->findBone(boneItem.key());
            if (!bone)
                Fail(where + ": bone not found: " + boneItem.key());
            const Json& boneMap = asObject(boneItem.value(), where + ", bone \"" + boneItem.key() + "\"");
            for (const auto& tl : boneMap.items())
            {
                const String tw = where + ", bone \"" + boneItem.key() + "\", \"" + tl.key() + "\"";
                if (!tl.value().is_array())
                    Fail(tw + " must be an array of keys");
                const Json& keys = tl.value();
                // Skipped before a timeline is made, so each timeline that reaches the animation
                // has at least one key.
                if (keys.empty())
                    continue;
                static const char* const kValue[] = {"value"};
                static const char* const kXY[] = {"x", "y"};
                static const float kZero[] = {0, 0};
                static const float kOne[] = {1, 1};
                struct Kind
                {
                    const char* name;
                    BoneTimelineType type;
                    int channels;
                    const char* const* keys;
                    const float* defaults;
                    bool scaled;
                };
                // Scale kinds default to 1 and the others to 0, so an absent member means no
                // change from a neutral value. Only translations are distances and take mScale:
                // "translatex" with "value": 20 at scale 0.5 stores 10, while "scalex" with
                // "value": 2 stores 2.
                static const Kind kinds[] = {
                    {"rotate", BoneTimeline_Rotate, 1, kValue, kZero, false},
                    {"translate", BoneTimeline_Translate, 2, kXY, kZero, true},
                    {"translatex", BoneTimeline_TranslateX, 1, kValue, kZero, true},
                    {"translatey", BoneTimeline_TranslateY, 1, kValue, kZero, true},
                    {"scale", BoneTimeline_Scale, 2, kXY, kOne, false},
                    {"scalex", BoneTimeline_ScaleX, 1, kValue, kOne, false},
                    {"scaley", BoneTimeline_ScaleY, 1, kValue, kOne, false},
                    {"shear", BoneTimeline_Shear, 2, kXY, kZero, false},
                    {"shearx", BoneTimeline_ShearX, 1, kValue, kZero, false},
                    {"sheary", BoneTimeline_ShearY, 1, kValue, kZero, false},
                };
                const Kind* kind = nullptr;
                // The names in the table are all different, so at most one row matches and the
                // loop needs no break.
                for (const Kind& k : kinds)
                    if (tl.key() == k.name)
                        kind = &k;
                if (!kind)
                    Fail(tw + ": unknown bone timeline");
                auto* timeline = add(std::make_unique<BoneTimeline>(kind->type, bone->getIndex(), keys.size()));
                readCurveKeys(keys, *timeline, kind->channels, kind->keys, kind->defaults, kind->scaled ? mScale : 1.0f,
                              tw);
            }
        }
    }
}

// Handles attachment switches, which have no curves, and colour timelines, which go through
// readCurveKeys like the bone timelines. Slots are stored by index.
void Reader::readSlotTimelines(const Json& map, const String& where, Timelines& timelines)
{
    auto add = [&](auto timeline) { return Keep(timelines, std::move(timeline)); };
    if (const Json* slots = object(map, "slots", where))
    {
        for (const auto& slotItem : slots->items())
        {
            SlotData* slot = mData->findSlot(slotItem.key());
            if (!slot)
                Fail(where + ": slot not found: " + slotItem.key());
            const Json& slotMap = asObject(slotItem.value(), where + ", slot \"" + slotItem.key() + "\"");
            for (const auto& tl : slotMap.items())
            {
                const String tw = where + ", slot \"" + slotItem.key() + "\", \"" + tl.key() + "\"";
                if (!tl.value().is_array())
                    Fail(tw + " must be an array of keys");
                const Json& keys = tl.value();
                if (keys.empty())
                    continue;
                Vector<float> times;
                if (tl.key() == "attachment")
                {
                    // These keys bypass readCurveKeys, so their times have to be checked here; the
                    // colour branches get the same check inside it.
                    checkTimes(keys, tw, times);
                    auto* timeline = add(std::make_unique<AttachmentTimeline>(slot->getIndex(), keys.size()));
                    for (size_t f = 0; f < keys.size(); ++f)
                        timeline->setFrame(f, times[f], optionalName(keys[f], "name", tw));
                }
                else if (tl.key() == "rgba" || tl.key() == "rgb")
                {
                    const bool alpha = tl.key() == "rgba";
                    auto* timeline = add(std::make_unique<ColorTimeline>(alpha ? ColorTimeline_RGBA : ColorTimeline_RGB,
                                                                         slot->getIndex(), keys.size()));
                    // Colours are hex strings: convert each key to channels first.
                    Json channels = Json::array();
                    for (const Json& k : keys)
                    {
                        const Json& km = asObject(k, tw + ": a key");
                        const Color c = color(km, "color", alpha, tw, true);
                        Json converted = Json::object();
                        // Time and curve are copied unread, so readCurveKeys still checks them and
                        // reports errors. If absent they stay absent and are handled there as for
                        // any other key.
                        if (const Json* t = find(km, "time"))
                            converted["time"] = *t;
                        if (const Json* cv = find(km, "curve"))
                            converted["curve"] = *cv;
                        converted["r"] = c.r;
                        converted["g"] = c.g;
                        converted["b"] = c.b;
                        // For an "rgb" timeline this is the opaque 1 from color, and it is not
                        // read, because only three channels are asked for.
                        converted["a"] = c.a;
                        channels.push_back(std::move(converted));
                    }
                    static const char* const kRGBA[] = {"r", "g", "b", "a"};
                    // Each converted key carries all four channels, so these defaults are passed
                    // only because readCurveKeys expects them.
                    static const float kWhite[] = {1, 1, 1, 1};
                    readCurveKeys(channels, *timeline, alpha ? 4 : 3, kRGBA, kWhite, 1.0f, tw);
                }
                else if (tl.key() == "alpha")
                {
                    auto* timeline =
                        add(std::make_unique<ColorTimeline>(ColorTimeline_Alpha, slot->getIndex(), keys.size()));
                    static const char* const kValue[] = {"value"};
                    static const float kZero[] = {0};
                    // Alpha keys hold plain numbers, so they need no conversion. A key without
                    // "value" counts as 0, fully transparent.
                    readCurveKeys(keys, *timeline, 1, kValue, kZero, 1.0f, tw);
                }
                else if (tl.key() == "rgba2" || tl.key() == "rgb2")
                    Fail(tw + ": two-colour timelines are not supported");
                else
                    Fail(tw + ": unknown slot timeline");
            }
        }
    }
}

// Turns each key's list of moved slots into a full order, where order[position] is a slot index.
// It accepts two spellings of the member and looks at the second only when the first is absent.
void Reader::readDrawOrderTimeline(const Json& map, const String& where, Timelines& timelines)
{
    const Json* drawOrder = array(map, "drawOrder", where);
    if (!drawOrder)
        drawOrder = array(map, "draworder", where);
    if (!drawOrder || drawOrder->empty())
        return;
    const String tw = where + ", \"drawOrder\"";
    Vector<float> times;
    checkTimes(*drawOrder, tw, times);
    auto* timeline = Keep(timelines, std::make_unique<DrawOrderTimeline>(drawOrder->size()));
    const size_t slotCount = mData->getSlots().size();
    for (size_t f = 0; f < drawOrder->size(); ++f)
    {
        const Json* offsets = array((*drawOrder)[f], "offsets", tw);
        if (!offsets)
        {
            // A key without "offsets" moves nothing and is stored as an empty order. An empty
            // "offsets" array takes the long way and gives the full list 0, 1, 2 and so on.
            timeline->setFrame(f, times[f], Vector<int>());
            continue;
        }
        // Listed slots move by their offset from their setup index; the rest keep their relative order
        // and fill the free places.
        Vector<int> order(slotCount, -1);
        // With four slots and slot 1 moved by 2, slot 0 goes to unchanged, slot 1 lands at 1 + 2 =
        // 3, and slots 2 and 3 follow into unchanged. Filling from the back puts 3 at place 2, 2
        // at place 1 and 0 at place 0, so the order is 0, 2, 3, 1.
        Vector<int> unchanged;
        size_t original = 0;
        int previous = -1;
        for (const Json& o : *offsets)
        {
            const Json& om = asObject(o, tw + ": an offset");
            const String slotName = str(om, "slot", String(), tw);
            SlotData* slot = mData->findSlot(slotName);
            if (!slot)
                Fail(tw + ": slot not found: " + slotName);
            // original only counts upwards, so an index at or below the previous one has already
            // been passed and the loop below would never meet it. The test also refuses a slot
            // that is listed twice.
            if (slot->getIndex() <= previous)
                Fail(tw + ": offsets must list slots in setup order");
            previous = slot->getIndex();
            while (original != static_cast<size_t>(slot->getIndex()))
                unchanged.push_back(static_cast<int>(original++));
            // After the loop original equals the slot's own index, so the offset counts from the
            // setup position. The target must lie in the list and be free, or two slots would
            // share one place.
            const long target = static_cast<long>(original) + integer(om, "offset", 0, tw);
            if (target < 0 || target >= static_cast<long>(slotCount) || order[static_cast<size_t>(target)] != -1)
                Fail(tw + ": offset of slot \"" + slotName + "\" leaves the draw order");
            order[static_cast<size_t>(target)] = static_cast<int>(original++);
        }
        while (original < slotCount)
            unchanged.push_back(static_cast<int>(original++));
        // Runs backwards because the highest unchanged index is taken from the end first, which
        // keeps the unmoved slots in their relative order. Each slot is either placed or
        // unchanged, so the free places and the unchanged slots are equal in number.
        for (size_t i = slotCount; i-- > 0;)
        {
            if (order[i] != -1)
                continue;
            if (unchanged.empty())
                Fail(tw + ": inconsistent offsets");
            order[i] = unchanged.back();
            unchanged.pop_back();
        }
        timeline->setFrame(f, times[f], std::move(order));
    }
}

// Makes one Event per key. The event must already exist in the skeleton data, which supplies the
// defaults, so a key names only what differs.
void Reader::readEventTimeline(const Json& map, const String& where, Timelines& timelines)
{
    const Json* events = array(map, "events", where);
    if (!events || events->empty())
        return;
    const String tw = where + ", \"events\"";
    Vector<float> times;
    checkTimes(*events, tw, times);
    auto* timeline = Keep(timelines, std::make_unique<EventTimeline>(events->size()));
    for (size_t f = 0; f < events->size(); ++f)
    {
        const Json& em = (*events)[f];
        const String eventName = str(em, "name", String(), tw);
        EventData* data = mData->findEvent(eventName);
        if (!data)
            Fail(tw + ": event not found: " + eventName);
        auto* event = new Event(times[f], *data);
        // Handed over before the reads below, which can fail, so that by then the timeline already
        // holds the event.
        timeline->setFrame(f, event);
        // With 3 as the event's own "int", a key without the member also gets 3, and a key with
        // "int": 5 gets 5.
        event->setIntValue(integer(em, "int", data->getIntValue(), tw));
        event->setFloatValue(num(em, "float", data->getFloatValue(), tw));
        event->setStringValue(str(em, "string", data->getStringValue(), tw));
        // Whether volume and balance are read depends on the event's own audio path; a key cannot
        // add sound to a silent event.
        if (!data->getAudioPath().empty())
        {
            event->setVolume(num(em, "volume", data->getVolume(), tw));
            event->setBalance(num(em, "balance", data->getBalance(), tw));
        }
    }
}

} // namespace

// The loader is borrowed: it is not deleted here and must outlive the reads made with it.
SkeletonJson::SkeletonJson(AtlasAttachmentLoader* attachmentLoader) : mLoader(attachmentLoader), mOwnsLoader(false) {}

// Makes a loader of its own around the atlas, which the destructor deletes.
SkeletonJson::SkeletonJson(Atlas* atlas) : mLoader(new AtlasAttachmentLoader(atlas)), mOwnsLoader(true) {}

SkeletonJson::~SkeletonJson()
{
    if (mOwnsLoader)
        delete mLoader;
}

SkeletonData* SkeletonJson::readSkeletonDataFile(const String& path)
{
    // Opened as binary so that the bytes reach the parser as they are, without newline conversion
    // on Windows.
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        mError = "Cannot read skeleton file: " + path;
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const String data = text.str();
    return readSkeletonData(data.data(), data.size());
}

// Needs text that ends in a zero byte; the overload with a length does not.
SkeletonData* SkeletonJson::readSkeletonData(const char* json)
{
    if (!json)
    {
        mError = "No skeleton text";
        return nullptr;
    }
    return readSkeletonData(json, std::char_traits<char>::length(json));
}

// Does the actual load for all three entry points. The caller owns the returned object. A null
// result comes with a text in mError.
SkeletonData* SkeletonJson::readSkeletonData(const char* json, size_t length)
{
    // Cleared first, so that after a successful load no message from an earlier call is left.
    mError.clear();
    if (!json)
    {
        mError = "No skeleton text";
        return nullptr;
    }
    try
    {
        Json root = Json::parse(json, json + length);
        // A fresh Reader for each call means that nothing carries over from a failed load. If read
        // throws, the Reader's destructor frees the unfinished data.
        Reader reader(mLoader, mScale);
        return reader.read(root).release();
    }
    catch (const ReadError& e)
    {
        // ReadError does not derive from std::exception, so it needs a handler of its own to keep
        // its text.
        mError = e.message;
    }
    catch (const Json::parse_error& e)
    {
        // parse_error derives from std::exception, so this handler must stand before the general
        // one to be reached.
        mError = String("Invalid JSON: ") + e.what();
    }
    catch (const std::exception& e)
    {
        // Catches the other JSON library errors and failed allocations, which must not leave this
        // function either.
        mError = String("Error reading skeleton data: ") + e.what();
    }
    catch (...)
    {
        mError = "Error reading skeleton data";
    }
    return nullptr;
}

} // namespace spine
