#pragma once
// A fighter's skeleton, described as data and written as the skeleton JSON, atlas and descriptor our runtime
// reads. The rig is described in its setup pose in WORLD terms (bone origins and directions, parts painted
// upright as they appear, facing left with the feet at the origin), and the writer turns that into the local
// values of the file, so each character's code reads like a drawing of it.
//
// Animations are lists of key poses (bone rotation offsets in degrees, translations in skeleton units, scales)
// with an ease per key; every animation keys every animated bone, so no pose leaks from one animation into the
// next whatever the runtime does with bones an animation leaves alone.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Generate.h"

namespace KRO::DataGen
{

// Pixels painted per skeleton unit: a fighter of 1000 units is about 350 pixels tall in its atlas, close to
// its size on a 1080-line screen at the object scales of the archetypes.
inline constexpr double kPixelsPerUnit = 0.35;

struct RigBone
{
    std::string name;
    std::string parent;  // empty for the root
    double x = 0, y = 0; // world origin in the setup pose
    double rotation = 0; // world direction in degrees (0 = +x, counter-clockwise)
    double length = 0;
};

// A region attachment: one picture per skin (or one shared by every skin, in the default skin).
struct RigPart
{
    std::string slot;
    std::string bone;
    std::string region;    // region and attachment name (per skin: region + "_n" / "_c")
    double cx = 0, cy = 0; // world centre of the picture in the setup pose, in units
    Canvas neutral;        // painted upright, pixels at kPixelsPerUnit
    Canvas corrupted;      // empty: shared (default skin)
    bool visible = true;   // shown in the setup pose
};

// A weighted mesh: a strip over a chain of bones, painted upright like a part. The strip's long axis is the
// picture's x (horizontal) or y (vertical); each column of vertices follows the bones nearest to it along the
// chain, blended, so bending the chain bends the picture smoothly.
struct RigMesh
{
    std::string slot;
    std::vector<std::string> bones; // the chain, root first
    std::string region;
    double cx = 0, cy = 0;
    bool horizontal = true;
    int columns = 6;
    Canvas neutral, corrupted;
};

enum class Ease
{
    Linear,
    InOut,  // slow in, slow out: holds, breathing
    Out,    // fast in, slow out: strikes
    In,     // slow in, fast out: anticipation, falls
    Stepped // holds until the next key
};

struct BonePose
{
    double rot = 0, x = 0, y = 0, sx = 1, sy = 1;
};
using Pose = std::map<std::string, BonePose>;

struct PoseKey
{
    double time = 0;
    Pose pose;
    Ease ease = Ease::InOut;
};

struct RigEvent
{
    double time = 0;
    std::string name;
};

// Slot attachment changes (a projectile leaving the hand, an eye closing), and slot colour keys.
struct SlotSwitch
{
    std::string slot;
    double time = 0;
    std::string attachment; // empty hides the slot
};
struct SlotColor
{
    std::string slot;
    double time = 0;
    std::string rgba; // "rrggbbaa"
    Ease ease = Ease::Linear;
};

struct RigAnimation
{
    std::string name;
    double duration = 0;
    std::vector<PoseKey> keys; // ascending times; the first at 0, the last at `duration`
    std::vector<RigEvent> events;
    std::vector<SlotSwitch> switches;
    std::vector<SlotColor> colors;
};

struct Rig
{
    std::string fileStem; // e.g. "cat skeleton": files "<stem>.spinedata" / ".json" / ".atlas"
    std::string pageStem; // e.g. "cat_skeleton": page "<pageStem>.png" (page names are global)
    std::string folder = "Atlas/";
    std::vector<RigBone> bones; // parents first
    // Back to front. Each names either a part or a mesh by slot.
    std::vector<std::string> drawOrder;
    std::vector<RigPart> parts;
    std::vector<RigMesh> meshes;
    std::vector<RigAnimation> animations; // in file order
    std::vector<std::string> skins = {"NEUTRAL", "CORRUPTED"};
};

// Writes the rig's page(s), atlas, skeleton JSON and descriptor; failures go to the output.
void WriteRig(Context& context, const Rig& rig);

// The rig's skeleton JSON text alone (tests and tools use it).
std::string RigJson(const Rig& rig, const class AtlasPacker& atlas);

} // namespace KRO::DataGen
