#include "FighterRig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "AtlasPacker.h"

namespace KRO::DataGen
{

namespace
{
using Json = nlohmann::ordered_json;
constexpr double kPi = 3.14159265358979323846;

// Three decimals keep the files small and the values exact enough; no "-0" in the file.
double R3(double v)
{
    const double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;
}

struct World
{
    double x = 0, y = 0, rot = 0; // the setup pose has no scale or shear
    void ToLocal(double wx, double wy, double& lx, double& ly) const
    {
        const double r = -rot * kPi / 180.0, dx = wx - x, dy = wy - y;
        lx = dx * std::cos(r) - dy * std::sin(r);
        ly = dx * std::sin(r) + dy * std::cos(r);
    }
};

std::map<std::string, World> WorldOf(const Rig& rig)
{
    std::map<std::string, World> world;
    for (const RigBone& b : rig.bones)
        world[b.name] = {b.x, b.y, b.rotation};
    return world;
}

const RigBone* FindBone(const Rig& rig, const std::string& name)
{
    for (const RigBone& b : rig.bones)
        if (b.name == name)
            return &b;
    return nullptr;
}

double UnitsOf(int pixels)
{
    return pixels / kPixelsPerUnit;
}

// The Bezier handles of one channel from (t0, v0) to (t1, v1), in the file's absolute form.
void Handles(Ease ease, double t0, double v0, double t1, double v1, Json& out)
{
    const double dt = t1 - t0, dv = v1 - v0;
    double c[4];
    switch (ease)
    {
    case Ease::Out:
        c[0] = t0 + 0.12 * dt, c[1] = v0 + 0.75 * dv, c[2] = t0 + 0.35 * dt, c[3] = v1;
        break;
    case Ease::In:
        c[0] = t0 + 0.65 * dt, c[1] = v0, c[2] = t0 + 0.88 * dt, c[3] = v0 + 0.25 * dv;
        break;
    default:
        c[0] = t0 + 0.35 * dt, c[1] = v0, c[2] = t1 - 0.35 * dt, c[3] = v1;
        break;
    }
    for (double v : c)
        out.push_back(R3(v));
}

// One bone timeline: `channels` values per key read by `get`; constant timelines collapse to one key.
Json Timeline(const RigAnimation& anim, int channels, const char* const* names, const double* identity,
              const std::function<void(const BonePose&, double*)>& get, const std::string& bone)
{
    std::vector<std::vector<double>> values;
    for (const PoseKey& key : anim.keys)
    {
        double v[2] = {identity[0], identity[channels > 1 ? 1 : 0]};
        auto it = key.pose.find(bone);
        if (it != key.pose.end())
            get(it->second, v);
        values.push_back({R3(v[0]), channels > 1 ? R3(v[1]) : 0.0});
    }
    bool constant = true;
    for (const auto& v : values)
        constant = constant && v == values.front();
    Json keys = Json::array();
    for (size_t k = 0; k < anim.keys.size(); ++k)
    {
        Json key = Json::object();
        if (anim.keys[k].time != 0)
            key["time"] = R3(anim.keys[k].time);
        for (int c = 0; c < channels; ++c)
            if (values[k][static_cast<size_t>(c)] != identity[c])
                key[names[c]] = values[k][static_cast<size_t>(c)];
        if (k + 1 < anim.keys.size() && !constant)
        {
            const Ease ease = anim.keys[k].ease;
            if (ease == Ease::Stepped)
                key["curve"] = "stepped";
            else if (ease != Ease::Linear)
            {
                Json curve = Json::array();
                for (int c = 0; c < channels; ++c)
                    Handles(ease, anim.keys[k].time, values[k][static_cast<size_t>(c)], anim.keys[k + 1].time,
                            values[k + 1][static_cast<size_t>(c)], curve);
                key["curve"] = curve;
            }
        }
        keys.push_back(key);
        if (constant)
            break;
    }
    return keys;
}

std::string RegionName(const std::string& base, int skin)
{
    return skin == 0 ? base + "_n" : base + "_c";
}
} // namespace

std::string RigJson(const Rig& rig, const AtlasPacker& atlas)
{
    const auto world = WorldOf(rig);
    Json root;
    Json info;
    info["hash"] = "";
    info["spine"] = "4.1.24";
    info["x"] = -700;
    info["y"] = -20;
    info["width"] = 1600;
    info["height"] = 1300;
    info["fps"] = 60;
    root["skeleton"] = info;

    Json bones = Json::array();
    for (const RigBone& b : rig.bones)
    {
        Json j;
        j["name"] = b.name;
        double lx = b.x, ly = b.y, rot = b.rotation;
        if (!b.parent.empty())
        {
            const World& p = world.at(b.parent);
            j["parent"] = b.parent;
            p.ToLocal(b.x, b.y, lx, ly);
            rot = b.rotation - p.rot;
        }
        if (b.length != 0)
            j["length"] = R3(b.length);
        if (R3(lx) != 0)
            j["x"] = R3(lx);
        if (R3(ly) != 0)
            j["y"] = R3(ly);
        if (R3(rot) != 0)
            j["rotation"] = R3(rot);
        bones.push_back(j);
    }
    root["bones"] = bones;

    auto findPart = [&](const std::string& slot) -> const RigPart*
    {
        for (const RigPart& p : rig.parts)
            if (p.slot == slot)
                return &p;
        return nullptr;
    };
    auto findMesh = [&](const std::string& slot) -> const RigMesh*
    {
        for (const RigMesh& m : rig.meshes)
            if (m.slot == slot)
                return &m;
        return nullptr;
    };

    Json slots = Json::array();
    for (const std::string& name : rig.drawOrder)
    {
        Json s;
        s["name"] = name;
        if (const RigPart* p = findPart(name))
        {
            s["bone"] = p->bone;
            if (p->visible)
                s["attachment"] = p->region;
        }
        else if (const RigMesh* m = findMesh(name))
        {
            s["bone"] = m->bones.front();
            s["attachment"] = m->region;
        }
        slots.push_back(s);
    }
    root["slots"] = slots;

    auto regionBlock = [&](const RigPart& p, const std::string& region)
    {
        const World& w = world.at(p.bone);
        double lx = 0, ly = 0;
        w.ToLocal(p.cx, p.cy, lx, ly);
        Json a;
        if (region != p.region)
            a["path"] = region;
        if (R3(lx) != 0)
            a["x"] = R3(lx);
        if (R3(ly) != 0)
            a["y"] = R3(ly);
        if (R3(-w.rot) != 0)
            a["rotation"] = R3(-w.rot);
        const AtlasRegion* r = atlas.Find(region);
        a["width"] = R3(UnitsOf(r ? r->originalWidth : 0));
        a["height"] = R3(UnitsOf(r ? r->originalHeight : 0));
        return a;
    };

    auto meshBlock = [&](const RigMesh& m, const std::string& region)
    {
        const AtlasRegion* r = atlas.Find(region);
        const double wUnits = UnitsOf(r ? r->originalWidth : 0), hUnits = UnitsOf(r ? r->originalHeight : 0);
        const double left = m.cx - wUnits / 2, top = m.cy + hUnits / 2;
        // The chain as a line from the first bone's origin to the last one's tip.
        const RigBone* first = FindBone(rig, m.bones.front());
        const RigBone* last = FindBone(rig, m.bones.back());
        const double lr = last->rotation * kPi / 180.0;
        const double ax = first->x, ay = first->y;
        const double bx = last->x + std::cos(lr) * last->length, by = last->y + std::sin(lr) * last->length;
        const double len2 = std::max(1e-6, (bx - ax) * (bx - ax) + (by - ay) * (by - ay));
        const int n = static_cast<int>(m.bones.size());
        std::vector<int> boneIndex;
        for (const std::string& name : m.bones)
            for (size_t i = 0; i < rig.bones.size(); ++i)
                if (rig.bones[i].name == name)
                    boneIndex.push_back(static_cast<int>(i));

        // Two rows along the long axis: the first row forwards, the second back, so every vertex is on the hull.
        struct V
        {
            double u, v;
        };
        std::vector<V> order;
        for (int c = 0; c <= m.columns; ++c)
            order.push_back({static_cast<double>(c) / m.columns, 0.0});
        for (int c = m.columns; c >= 0; --c)
            order.push_back({static_cast<double>(c) / m.columns, 1.0});
        Json uvs = Json::array(), vertices = Json::array(), triangles = Json::array();
        for (const V& v : order)
        {
            const double iu = m.horizontal ? v.u : v.v, iv = m.horizontal ? v.v : v.u; // picture u right, v down
            uvs.push_back(R3(iu));
            uvs.push_back(R3(iv));
            const double wx = left + iu * wUnits, wy = top - iv * hUnits;
            const double s = std::clamp(((wx - ax) * (bx - ax) + (wy - ay) * (by - ay)) / len2, 0.0, 1.0);
            std::vector<std::pair<int, double>> influences;
            double total = 0;
            for (int i = 0; i < n; ++i)
            {
                const double centre = (i + 0.5) / n;
                double w = std::max(0.0, 1.0 - std::fabs(s - centre) * n);
                if ((i == 0 && s <= centre) || (i == n - 1 && s >= centre))
                    w = 1.0;
                if (w > 0.001)
                {
                    influences.push_back({i, w});
                    total += w;
                }
            }
            vertices.push_back(static_cast<int>(influences.size()));
            for (auto& [i, w] : influences)
            {
                const RigBone& b = rig.bones[static_cast<size_t>(boneIndex[static_cast<size_t>(i)])];
                double lx = 0, ly = 0;
                World{b.x, b.y, b.rotation}.ToLocal(wx, wy, lx, ly);
                vertices.push_back(boneIndex[static_cast<size_t>(i)]);
                vertices.push_back(R3(lx));
                vertices.push_back(R3(ly));
                vertices.push_back(R3(w / total));
            }
        }
        const int top0 = 0, count = 2 * (m.columns + 1);
        for (int c = 0; c < m.columns; ++c)
        {
            const int t0 = top0 + c, t1 = t0 + 1, b0 = count - 1 - c, b1 = count - 2 - c;
            for (int i : {t0, t1, b1, t0, b1, b0})
                triangles.push_back(i);
        }
        Json mesh;
        mesh["type"] = "mesh";
        if (region != m.region)
            mesh["path"] = region;
        mesh["uvs"] = uvs;
        mesh["triangles"] = triangles;
        mesh["vertices"] = vertices;
        mesh["hull"] = count;
        mesh["width"] = R3(wUnits);
        mesh["height"] = R3(hUnits);
        return mesh;
    };

    Json skins = Json::array();
    Json defaults;
    defaults["name"] = "default";
    defaults["attachments"] = Json::object();
    for (const RigPart& p : rig.parts)
        if (p.corrupted.Width() == 0)
            defaults["attachments"][p.slot][p.region] = regionBlock(p, p.region);
    for (const RigMesh& m : rig.meshes)
        if (m.corrupted.Width() == 0)
            defaults["attachments"][m.slot][m.region] = meshBlock(m, m.region);
    skins.push_back(defaults);
    for (size_t s = 0; s < rig.skins.size(); ++s)
    {
        Json skin;
        skin["name"] = rig.skins[s];
        skin["attachments"] = Json::object();
        for (const RigPart& p : rig.parts)
            if (p.corrupted.Width() != 0)
                skin["attachments"][p.slot][p.region] = regionBlock(p, RegionName(p.region, static_cast<int>(s)));
        for (const RigMesh& m : rig.meshes)
            if (m.corrupted.Width() != 0)
                skin["attachments"][m.slot][m.region] = meshBlock(m, RegionName(m.region, static_cast<int>(s)));
        skins.push_back(skin);
    }
    root["skins"] = skins;

    std::set<std::string> eventNames;
    for (const RigAnimation& a : rig.animations)
        for (const RigEvent& e : a.events)
            eventNames.insert(e.name);
    root["events"] = Json::object();
    for (const std::string& e : eventNames)
        root["events"][e] = Json::object();

    // Which bones and slots any animation moves: every animation keys all of them.
    std::set<std::string> rotated, moved, scaled, switched, tinted;
    for (const RigAnimation& a : rig.animations)
    {
        for (const PoseKey& k : a.keys)
            for (const auto& [bone, p] : k.pose)
            {
                rotated.insert(bone);
                if (p.x != 0 || p.y != 0)
                    moved.insert(bone);
                if (p.sx != 1 || p.sy != 1)
                    scaled.insert(bone);
            }
        for (const SlotSwitch& s : a.switches)
            switched.insert(s.slot);
        for (const SlotColor& c : a.colors)
            tinted.insert(c.slot);
    }

    static const char* const kValue[] = {"value"};
    static const char* const kXY[] = {"x", "y"};
    static const double kZero[] = {0, 0};
    static const double kOne[] = {1, 1};
    Json animations = Json::object();
    for (const RigAnimation& a : rig.animations)
    {
        Json anim = Json::object();
        Json slotsJson = Json::object();
        for (const std::string& slot : rig.drawOrder)
        {
            if (switched.count(slot))
            {
                std::string setup;
                if (const RigPart* p = findPart(slot); p && p->visible)
                    setup = p->region;
                else if (const RigMesh* m = findMesh(slot))
                    setup = m->region;
                Json keys = Json::array();
                bool atZero = false;
                for (const SlotSwitch& s : a.switches)
                    atZero = atZero || (s.slot == slot && s.time == 0);
                if (!atZero)
                {
                    Json k = Json::object();
                    k["name"] = setup.empty() ? Json(nullptr) : Json(setup);
                    keys.push_back(k);
                }
                for (const SlotSwitch& s : a.switches)
                    if (s.slot == slot)
                    {
                        Json k = Json::object();
                        if (s.time != 0)
                            k["time"] = R3(s.time);
                        k["name"] = s.attachment.empty() ? Json(nullptr) : Json(s.attachment);
                        keys.push_back(k);
                    }
                slotsJson[slot]["attachment"] = keys;
            }
            if (tinted.count(slot))
            {
                Json keys = Json::array();
                std::vector<const SlotColor*> own;
                for (const SlotColor& c : a.colors)
                    if (c.slot == slot)
                        own.push_back(&c);
                if (own.empty() || own.front()->time != 0)
                    keys.push_back({{"color", "ffffffff"}});
                for (size_t i = 0; i < own.size(); ++i)
                {
                    Json k = Json::object();
                    if (own[i]->time != 0)
                        k["time"] = R3(own[i]->time);
                    k["color"] = own[i]->rgba;
                    if (own[i]->ease == Ease::Stepped && i + 1 < own.size())
                        k["curve"] = "stepped";
                    keys.push_back(k);
                }
                slotsJson[slot]["rgba"] = keys;
            }
        }
        if (!slotsJson.empty())
            anim["slots"] = slotsJson;

        Json bonesJson = Json::object();
        for (const RigBone& b : rig.bones)
        {
            if (!rotated.count(b.name))
                continue;
            Json t = Json::object();
            t["rotate"] = Timeline(
                a, 1, kValue, kZero, [](const BonePose& p, double* v) { v[0] = p.rot; }, b.name);
            if (moved.count(b.name))
                t["translate"] = Timeline(
                    a, 2, kXY, kZero,
                    [](const BonePose& p, double* v)
                    {
                        v[0] = p.x;
                        v[1] = p.y;
                    },
                    b.name);
            if (scaled.count(b.name))
                t["scale"] = Timeline(
                    a, 2, kXY, kOne,
                    [](const BonePose& p, double* v)
                    {
                        v[0] = p.sx;
                        v[1] = p.sy;
                    },
                    b.name);
            bonesJson[b.name] = t;
        }
        anim["bones"] = bonesJson;

        std::vector<RigEvent> events = a.events;
        std::stable_sort(events.begin(), events.end(),
                         [](const RigEvent& x, const RigEvent& y) { return x.time < y.time; });
        if (!events.empty())
        {
            Json ev = Json::array();
            for (const RigEvent& e : events)
            {
                Json k = Json::object();
                if (e.time != 0)
                    k["time"] = R3(e.time);
                k["name"] = e.name;
                ev.push_back(k);
            }
            anim["events"] = ev;
        }
        animations[a.name] = anim;
    }
    root["animations"] = animations;

    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : root.dump())
        h = (h ^ ch) * 1099511628211ull;
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h));
    root["skeleton"]["hash"] = hash;
    return root.dump() + "\n";
}

void WriteRig(Context& c, const Rig& rig)
{
    AtlasOptions options;
    options.trim = true;
    AtlasPacker atlas(options);
    for (const RigPart& p : rig.parts)
    {
        if (p.corrupted.Width() == 0)
            atlas.Add(p.region, p.neutral);
        else
        {
            atlas.Add(RegionName(p.region, 0), p.neutral);
            atlas.Add(RegionName(p.region, 1), p.corrupted);
        }
    }
    for (const RigMesh& m : rig.meshes)
    {
        if (m.corrupted.Width() == 0)
            atlas.Add(m.region, m.neutral, true);
        else
        {
            atlas.Add(RegionName(m.region, 0), m.neutral, true);
            atlas.Add(RegionName(m.region, 1), m.corrupted, true);
        }
    }
    if (!atlas.Pack(rig.pageStem))
    {
        c.out.Fail("cannot pack the atlas of " + rig.fileStem);
        return;
    }
    for (const AtlasPage& page : atlas.Pages())
        c.out.Write(rig.folder + page.fileName, page.image.EncodePng());
    c.out.WriteText(rig.folder + rig.fileStem + ".atlas", atlas.AtlasText());
    c.out.WriteText(rig.folder + rig.fileStem + ".json", RigJson(rig, atlas));

    nlohmann::json descriptor;
    descriptor["jsonPath"] = "data/" + rig.folder + rig.fileStem + ".json";
    descriptor["atlasFile"] = "data/" + rig.folder + rig.fileStem + ".atlas";
    c.out.WriteText(rig.folder + rig.fileStem + ".spinedata", descriptor.dump(4) + "\n");
}

} // namespace KRO::DataGen
