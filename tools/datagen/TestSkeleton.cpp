// A small skeleton for the skeleton runtime's and renderer's tests: a little grove spirit holding a banner.
// It uses each feature our runtime reads exactly once or twice: region attachments (one trimmed in the atlas),
// a weighted mesh (the tail, over two bones), an unweighted mesh (the banner), a clipping attachment that cuts
// the banner's corners, a bounding box, a default skin plus two named skins, every bone and slot timeline type,
// Bezier and stepped curves, a draw-order key and the "hit" event.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AtlasPacker.h"
#include "Canvas.h"
#include "Generate.h"
#include "Palette.h"

namespace KRO::DataGen
{

namespace
{
using namespace Palette;
using Json = nlohmann::ordered_json;

const char* kFolder = "Spine/test/";
const char* kName = "test_skeleton";

double Round2(double v)
{
    const double r = std::round(v * 100.0) / 100.0;
    return r == 0 ? 0.0 : r; // no "-0.0" in the file
}

// A mesh attachment block from its arrays; the hull counts the outer vertices, which come first.
Json MeshBlock(const Json& uvs, const Json& triangles, const Json& vertices, int hull, int width, int height)
{
    Json mesh;
    mesh["type"] = "mesh";
    mesh["uvs"] = uvs;
    mesh["triangles"] = triangles;
    mesh["vertices"] = vertices;
    mesh["hull"] = hull;
    mesh["width"] = width;
    mesh["height"] = height;
    return mesh;
}

struct Affine
{
    double a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
    void Apply(double px, double py, double& ox, double& oy) const
    {
        ox = a * px + b * py + x;
        oy = c * px + d * py + y;
    }
    Affine Inverse() const
    {
        const double det = a * d - b * c;
        Affine r;
        r.a = d / det;
        r.b = -b / det;
        r.c = -c / det;
        r.d = a / det;
        r.x = -(r.a * x + r.b * y);
        r.y = -(r.c * x + r.d * y);
        return r;
    }
};

struct BoneSpec
{
    const char* name;
    int parent; // index, -1 for the root
    double x, y, rotation, length;
};

// Parents come before their children, as the format requires.
const BoneSpec kBones[] = {
    {"root", -1, 0, 0, 0, 0},     {"hip", 0, 0, 100, 0, 0},    {"torso", 1, 0, 20, 0, 0},   {"head", 2, 0, 150, 0, 0},
    {"tail1", 1, 45, 10, 20, 70}, {"tail2", 4, 70, 0, 15, 70}, {"pole", 2, -75, 40, 0, 90},
};
constexpr int kTail1 = 4, kTail2 = 5;

// World transforms of the setup pose (every bone inherits normally, skeleton at the origin, y up).
std::vector<Affine> SetupWorld()
{
    std::vector<Affine> world;
    for (const BoneSpec& bone : kBones)
    {
        const double r = bone.rotation * 3.14159265358979323846 / 180.0;
        Affine local;
        local.a = std::cos(r);
        local.b = -std::sin(r);
        local.c = std::sin(r);
        local.d = std::cos(r);
        if (bone.parent < 0)
        {
            local.x = bone.x;
            local.y = bone.y;
            world.push_back(local);
            continue;
        }
        const Affine& p = world[static_cast<size_t>(bone.parent)];
        Affine w;
        w.a = p.a * local.a + p.b * local.c;
        w.b = p.a * local.b + p.b * local.d;
        w.c = p.c * local.a + p.d * local.c;
        w.d = p.c * local.b + p.d * local.d;
        p.Apply(bone.x, bone.y, w.x, w.y);
        world.push_back(w);
    }
    return world;
}

// ---- Art ------------------------------------------------------------------------------------------------------

Canvas BodyImage()
{
    // Drawn with a 10 px empty margin on purpose: the atlas trims it and the runtime must put it back.
    Canvas img(150, 170);
    img.FillRoundRect(10, 10, 140, 160, 40, Paint::Linear({0, 10}, Leaf(), {0, 160}, Moss()));
    img.FillEllipse(75, 108, 38, 34, Sand().WithAlpha(0.9f));
    return img;
}

Canvas HeadImage(bool corrupted)
{
    Canvas img(110, 110);
    const Color skin = corrupted ? Rose() : Sand();
    img.FillCircle(55, 55, 50, Paint::Radial({45, 42}, skin.Mix(Cream(), 0.25f), 56, skin));
    img.FillRing(55, 55, 50, 3, Ink());
    // The face looks left, the way the fighters face.
    img.FillCircle(30, 50, 8, corrupted ? Cream() : Ink());
    if (corrupted)
    {
        for (int i = 0; i < 3; ++i)
            img.FillRect(12, 62.0f + i * 10, 98, 66.0f + i * 10, Plum().WithAlpha(0.8f));
    }
    else
        img.FillCircle(38, 70, 7, Ember().WithAlpha(0.7f));
    return img;
}

Canvas TailImage()
{
    Canvas img(150, 44);
    img.FillCapsule({22, 22}, {128, 22}, 18, Paint::Linear({4, 0}, Ember(), {146, 0}, Sand()));
    return img;
}

Canvas BannerImage()
{
    Canvas img(120, 80);
    img.FillRect(0, 0, 120, 80, Paint::Linear({0, 0}, Sky(), {0, 80}, Sky().Mix(Dusk(), 0.5f)));
    img.FillRect(0, 30, 120, 44, Cream());
    img.FillCircle(60, 37, 11, Ember());
    return img;
}

// ---- Skeleton JSON ----------------------------------------------------------------------------------------------

Json Key(double time)
{
    Json k = Json::object();
    if (time != 0)
        k["time"] = time;
    return k;
}

Json ValueKey(double time, double value)
{
    Json k = Key(time);
    if (value != 0)
        k["value"] = value;
    return k;
}

Json XYKey(double time, double x, double y)
{
    Json k = Key(time);
    k["x"] = x;
    k["y"] = y;
    return k;
}

Json ColorKey(double time, const char* rgba)
{
    Json k = Key(time);
    k["color"] = rgba;
    return k;
}

// The tail: a 4 x 2 strip laid straight along tail1 in the bind pose; the first column follows tail1 alone, the
// last tail2 alone, and the middle two blend, so bending tail2 curves the strip smoothly.
Json TailMesh(const std::vector<Affine>& world)
{
    const double columns[4] = {0, 50, 100, 150}; // image x
    const double weights2[4] = {0.0, 0.2, 0.7, 1.0};
    Json uvs = Json::array(), vertices = Json::array(), triangles = Json::array();
    struct V
    {
        int column, row;
    };
    std::vector<V> order;
    for (int col = 0; col < 4; ++col)
        order.push_back({col, 0});
    for (int col = 3; col >= 0; --col)
        order.push_back({col, 1});
    for (const V& v : order)
    {
        uvs.push_back(columns[v.column] / 150.0);
        uvs.push_back(v.row == 0 ? 0.0 : 1.0);
        // Position in tail1's space: the image runs along the bone from 11 px behind its origin; image y is down.
        const double lx = columns[v.column] - 11.0, ly = v.row == 0 ? 22.0 : -22.0;
        double wx = 0, wy = 0;
        world[kTail1].Apply(lx, ly, wx, wy);
        const double w2 = weights2[v.column];
        std::vector<std::pair<int, double>> influences;
        if (w2 < 1.0)
            influences.push_back({kTail1, 1.0 - w2});
        if (w2 > 0.0)
            influences.push_back({kTail2, w2});
        vertices.push_back(static_cast<int>(influences.size()));
        for (const auto& [bone, weight] : influences)
        {
            double bx = 0, by = 0;
            world[static_cast<size_t>(bone)].Inverse().Apply(wx, wy, bx, by);
            vertices.push_back(bone);
            vertices.push_back(Round2(bx));
            vertices.push_back(Round2(by));
            vertices.push_back(Round2(weight));
        }
    }
    // Top vertex of column c is c; bottom vertex of column c is 7 - c.
    for (int col = 0; col < 3; ++col)
    {
        const int t0 = col, t1 = col + 1, b0 = 7 - col, b1 = 6 - col;
        for (int i : {t0, t1, b1, t0, b1, b0})
            triangles.push_back(i);
    }
    return MeshBlock(uvs, triangles, vertices, 8, 150, 44);
}

// The banner: a 4 x 3 grid in the pole's space, hanging to the front (left) of the pole. The ten outer vertices
// come first (the hull), the two inner ones last.
Json BannerMesh()
{
    struct V
    {
        int ix, iy;
    };
    const std::vector<V> order = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2},
                                  {2, 2}, {1, 2}, {0, 2}, {0, 1}, {1, 1}, {2, 1}};
    auto index = [&](int ix, int iy)
    {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i].ix == ix && order[i].iy == iy)
                return static_cast<int>(i);
        return -1;
    };
    Json uvs = Json::array(), vertices = Json::array(), triangles = Json::array();
    for (const V& v : order)
    {
        const double px = v.ix * 40.0, py = v.iy * 40.0; // image pixels
        uvs.push_back(Round2(px / 120.0));
        uvs.push_back(Round2(py / 80.0));
        vertices.push_back(-130.0 + px);
        vertices.push_back(20.0 - py);
    }
    for (int iy = 0; iy < 2; ++iy)
        for (int ix = 0; ix < 3; ++ix)
        {
            const int a = index(ix, iy), b = index(ix + 1, iy), c = index(ix + 1, iy + 1), d = index(ix, iy + 1);
            for (int i : {a, b, c, a, c, d})
                triangles.push_back(i);
        }
    return MeshBlock(uvs, triangles, vertices, 10, 120, 80);
}

Json Polygon(const char* type, const std::vector<std::pair<double, double>>& points)
{
    Json a;
    a["type"] = type;
    a["vertexCount"] = static_cast<int>(points.size());
    Json v = Json::array();
    for (const auto& [x, y] : points)
    {
        v.push_back(x);
        v.push_back(y);
    }
    a["vertices"] = v;
    return a;
}

Json Skeleton(const AtlasPacker& atlas)
{
    const std::vector<Affine> world = SetupWorld();
    Json root;

    Json info;
    info["hash"] = "";
    info["spine"] = "4.1.24";
    info["x"] = -220;
    info["y"] = -5;
    info["width"] = 430;
    info["height"] = 390;
    info["images"] = "./images/";
    info["audio"] = "";
    root["skeleton"] = info;

    Json bones = Json::array();
    for (const BoneSpec& b : kBones)
    {
        Json j;
        j["name"] = b.name;
        if (b.parent >= 0)
            j["parent"] = kBones[b.parent].name;
        if (b.length != 0)
            j["length"] = b.length;
        if (b.x != 0)
            j["x"] = b.x;
        if (b.y != 0)
            j["y"] = b.y;
        if (b.rotation != 0)
            j["rotation"] = b.rotation;
        bones.push_back(j);
    }
    root["bones"] = bones;

    // Setup draw order, back to front.
    const struct
    {
        const char* name;
        const char* bone;
        const char* attachment;
    } slots[] = {{"tail", "tail1", "tail"}, {"body", "torso", "body"},    {"head", "head", "head"},
                 {"clip", "torso", "clip"}, {"banner", "pole", "banner"}, {"hitbox", "hip", "hitbox"}};
    Json slotArray = Json::array();
    for (const auto& s : slots)
        slotArray.push_back({{"name", s.name}, {"bone", s.bone}, {"attachment", s.attachment}});
    root["slots"] = slotArray;

    auto regionSize = [&](const char* region, Json& j)
    {
        const AtlasRegion* r = atlas.Find(region);
        j["width"] = r ? r->originalWidth : 0;
        j["height"] = r ? r->originalHeight : 0;
    };

    Json body;
    body["y"] = 75;
    regionSize("body", body);

    Json clip = Polygon("clipping", {{-90, 70}, {-170, 70}, {-215, 20}, {-170, -30}, {-90, -30}, {-70, 20}});
    clip["end"] = "banner";
    clip["color"] = "ce3a3aff";

    Json hitbox = Polygon("boundingbox", {{-70, -100}, {70, -100}, {70, 180}, {-70, 180}});
    hitbox["color"] = "60f000ff";

    Json skins = Json::array();
    Json defaults;
    defaults["name"] = "default";
    defaults["attachments"]["tail"]["tail"] = TailMesh(world);
    defaults["attachments"]["body"]["body"] = body;
    defaults["attachments"]["clip"]["clip"] = clip;
    defaults["attachments"]["banner"]["banner"] = BannerMesh();
    defaults["attachments"]["hitbox"]["hitbox"] = hitbox;
    skins.push_back(defaults);
    for (const auto& [skinName, region] : {std::pair{"NEUTRAL", "head_neutral"}, {"CORRUPTED", "head_corrupted"}})
    {
        Json head;
        head["path"] = region;
        regionSize(region, head);
        Json skin;
        skin["name"] = skinName;
        skin["attachments"]["head"]["head"] = head;
        skins.push_back(skin);
    }
    root["skins"] = skins;

    root["events"]["hit"] = {{"int", 10}, {"float", 0.5}, {"string", "light"}};

    // "Idle": a 1.2 s breathing loop.
    Json idle;
    idle["slots"]["banner"]["rgba"] = {ColorKey(0, "ffffffff"), ColorKey(0.6, "e0f0ffff"), ColorKey(1.2, "ffffffff")};
    {
        Json up = ValueKey(0, 0);
        up["curve"] = {0.2, 0, 0.4, 3};
        Json down = ValueKey(0.6, 3);
        down["curve"] = {0.8, 3, 1.0, 0};
        idle["bones"]["torso"]["rotate"] = {up, down, ValueKey(1.2, 0)};
    }
    idle["bones"]["head"]["translate"] = {XYKey(0, 0, 0), XYKey(0.6, 0, 6), XYKey(1.2, 0, 0)};
    idle["bones"]["tail1"]["rotate"] = {ValueKey(0, 0), ValueKey(0.6, 10), ValueKey(1.2, 0)};
    idle["bones"]["tail2"]["rotate"] = {ValueKey(0, 0), ValueKey(0.6, -14), ValueKey(1.2, 0)};
    idle["bones"]["pole"]["rotate"] = {ValueKey(0, 0), ValueKey(0.3, 4), ValueKey(0.9, -4), ValueKey(1.2, 0)};

    // "Attack": a 0.8 s lunge with the banner, landing its "hit" at 0.3 s and a heavier one at 0.5 s.
    Json attack;
    attack["slots"]["body"]["rgba"] = {ColorKey(0, "ffffffff"), ColorKey(0.3, "ffb0b0ff"), ColorKey(0.5, "ffffffff")};
    attack["slots"]["head"]["alpha"] = {ValueKey(0, 1), ValueKey(0.3, 0.6), ValueKey(0.5, 1)};
    {
        Json gone = Key(0.45);
        gone["name"] = nullptr;
        Json back = Key(0.6);
        back["name"] = "banner";
        attack["slots"]["banner"]["attachment"] = {gone, back};
    }
    {
        Json lunge = XYKey(0.25, -40, 0);
        lunge["curve"] = "stepped";
        attack["bones"]["hip"]["translate"] = {XYKey(0, 0, 0), lunge, XYKey(0.6, -40, 0), XYKey(0.8, 0, 0)};
    }
    attack["bones"]["head"]["translatey"] = {ValueKey(0, 0), ValueKey(0.3, 12), ValueKey(0.6, 0)};
    attack["bones"]["torso"]["rotate"] = {ValueKey(0, 0), ValueKey(0.25, -20), ValueKey(0.5, 8), ValueKey(0.8, 0)};
    attack["bones"]["head"]["scale"] = {XYKey(0, 1, 1), XYKey(0.3, 1.15, 1.15), XYKey(0.6, 1, 1)};
    attack["bones"]["pole"]["rotate"] = {ValueKey(0, 0), ValueKey(0.25, -60), ValueKey(0.5, 20), ValueKey(0.8, 0)};
    attack["bones"]["tail1"]["scalex"] = {ValueKey(0, 1), ValueKey(0.3, 1.2), ValueKey(0.7, 1)};
    attack["bones"]["tail2"]["shear"] = {XYKey(0, 0, 0), XYKey(0.3, 10, 0), XYKey(0.8, 0, 0)};
    attack["bones"]["tail2"]["translatex"] = {ValueKey(0, 0), ValueKey(0.3, 6), ValueKey(0.8, 0)};
    {
        Json forward = Key(0.2);
        forward["offsets"] = Json::array({{{"slot", "banner"}, {"offset", -3}}});
        attack["drawOrder"] = {forward, Key(0.6)};
    }
    {
        Json light = Key(0.3);
        light["name"] = "hit";
        Json heavy = Key(0.5);
        heavy["name"] = "hit";
        heavy["int"] = 20;
        heavy["string"] = "heavy";
        attack["events"] = {light, heavy};
    }

    root["animations"]["Idle"] = idle;
    root["animations"]["Attack"] = attack;

    // The hash only tells exports apart; ours is a checksum of the content, so it changes exactly when it does.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : root.dump())
        h = (h ^ ch) * 1099511628211ull;
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h));
    root["skeleton"]["hash"] = hash;
    return root;
}
} // namespace

void MakeTestSkeleton(Context& c)
{
    AtlasOptions options;
    options.trim = true;
    AtlasPacker atlas(options);
    atlas.Add("body", BodyImage());
    atlas.Add("head_neutral", HeadImage(false));
    atlas.Add("head_corrupted", HeadImage(true));
    atlas.Add("tail", TailImage(), true);
    atlas.Add("banner", BannerImage(), true);
    if (!atlas.Pack(kName))
    {
        c.out.Fail("cannot pack the test skeleton's atlas");
        return;
    }
    const std::string folder = kFolder;
    for (const AtlasPage& page : atlas.Pages())
        c.out.Write(folder + page.fileName, page.image.EncodePng());
    c.out.WriteText(folder + kName + ".atlas", atlas.AtlasText());
    c.out.WriteText(folder + kName + ".json", Skeleton(atlas).dump(1) + "\n");

    nlohmann::json descriptor;
    descriptor["jsonPath"] = "data/" + folder + kName + ".json";
    descriptor["atlasFile"] = "data/" + folder + kName + ".atlas";
    c.out.WriteText(folder + kName + ".spinedata", descriptor.dump(4) + "\n");
}

} // namespace KRO::DataGen
