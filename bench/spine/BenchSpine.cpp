// Per-frame cost of a fighter-sized skeleton: update + apply + world transform + world vertices of every
// mesh, for one skeleton and for twenty sharing one skeleton data.

#include "Engine/Animation/spine/spine.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Slot s sits on bone s + 20, so kSlots + 20 must not exceed kBones; with 40 and 60 the last slot
// lands on b59.
constexpr int kBones = 60;
constexpr int kSlots = 40;
constexpr int kGrid = 4; // each mesh is a 4x4 vertex grid (16 vertices, 18 triangles), two bones per vertex

// One page with a single region, "part"; the meshes name it as their path, so the two must agree
// or the skeleton will not load.
const char* kAtlas = "bench.png\nsize: 1024, 1024\nfilter: Linear, Linear\npart\nbounds: 0, 0, 128, 128\n";

// %g drops trailing zeros, so 10.0f is written as 10, which keeps the JSON short.
std::string Num(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A chain-and-branch rig: every bone hangs off one of the previous few, so depth stays realistic.
std::string MakeSkeletonJson()
{
    std::string j = R"({"skeleton":{"spine":"4.1.17"},"bones":[{"name":"b0"})";
    // The parent (i - 1) / 2 makes a binary tree: b59 hangs off b29, then b14, b6, b2 and b0. A
    // parent's index is lower than its child's, so it is already defined when the reader looks it
    // up by name.
    for (int i = 1; i < kBones; ++i)
        j += R"(,{"name":"b)" + std::to_string(i) + R"(","parent":"b)" + std::to_string((i - 1) / 2) + R"(","x":)" +
             Num(10.0f + i % 7) + R"(,"rotation":)" + Num(static_cast<float>(i * 13 % 90)) + "}";
    j += R"(],"slots":[)";
    for (int s = 0; s < kSlots; ++s)
        j += std::string(s ? "," : "") + R"({"name":"s)" + std::to_string(s) + R"(","bone":"b)" +
             std::to_string(s + 20) + R"(","attachment":"m"})";
    j += R"(],"skins":[{"name":"default","attachments":{)";
    for (int s = 0; s < kSlots; ++s)
    {
        std::string uvs, vertices, triangles;
        for (int y = 0; y < kGrid; ++y)
        {
            for (int x = 0; x < kGrid; ++x)
            {
                const float u = x / float(kGrid - 1), v = y / float(kGrid - 1);
                uvs += (uvs.empty() ? "" : ",") + Num(u) + "," + Num(v);
                // b2 is the parent of b1 by the same formula as the bones: slot 0 uses b20 and b9.
                const int b1 = s + 20, b2 = (s + 20 - 1) / 2;
                // The weight of b1 runs from 0.25 at the left edge to 0.75 at the right, and b2
                // takes the rest, so each vertex's weights sum to 1.
                const float w = 0.25f + 0.5f * u;
                // A weighted vertex is a bone count, then index, x, y and weight for each bone: 9
                // numbers here. The reader knows a mesh is weighted because this array's length
                // differs from that of the uvs (144 against 32).
                vertices += std::string(vertices.empty() ? "" : ",") + "2," + std::to_string(b1) + "," +
                            Num(u * 20 - 10) + "," + Num(v * 20 - 10) + "," + Num(w) + "," + std::to_string(b2) + "," +
                            Num(u * 20) + "," + Num(v * 20) + "," + Num(1 - w);
            }
        }
        for (int y = 0; y + 1 < kGrid; ++y)
        {
            for (int x = 0; x + 1 < kGrid; ++x)
            {
                const int i = y * kGrid + x;
                // Two triangles per cell, sharing the diagonal: cell 0 gives 0, 1, 4 and 1, 5, 4.
                for (int t : {i, i + 1, i + kGrid, i + 1, i + kGrid + 1, i + kGrid})
                    triangles += (triangles.empty() ? "" : ",") + std::to_string(t);
            }
        }
        j += std::string(s ? "," : "") + R"("s)" + std::to_string(s) +
             R"(":{"m":{"type":"mesh","path":"part","uvs":[)" + uvs + "],\"triangles\":[" + triangles +
             "],\"vertices\":[" + vertices + "]}}";
    }
    // One 2 s looping animation: every bone rotates and translates with Bezier keys.
    j += R"(}}],"events":{"step":{}},"animations":{"Walk":{"bones":{)";
    for (int i = 0; i < kBones; ++i)
    {
        // Curve handles are absolute time and value pairs, so the second key's start at 1.3, not
        // 0.3. The values at 2 s equal those at 0, so the loop has no jump.
        j +=
            std::string(i ? "," : "") + R"("b)" + std::to_string(i) + R"(":{"rotate":[)" +
            R"({"value":0,"curve":[0.3,0,0.7,20]},{"time":1,"value":20,"curve":[1.3,20,1.7,0]},{"time":2,"value":0}],)" +
            R"("translate":[{"x":0,"y":0},{"time":0.5,"x":3,"y":1},{"time":1.5,"x":-3,"y":0},{"time":2,"x":0,"y":0}]})";
    }
    j += R"(},"events":[{"time":0.5,"name":"step"},{"time":1.5,"name":"step"}]}}})";
    return j;
}

struct Shared
{
    Shared()
    {
        // The atlas text is parsed from memory with no texture loader, so no image is needed.
        atlas = std::make_unique<spine::Atlas>(kAtlas, static_cast<int>(std::strlen(kAtlas)), "", nullptr);
        spine::SkeletonJson reader(atlas.get());
        const std::string json = MakeSkeletonJson();
        data.reset(reader.readSkeletonData(json.c_str()));
        if (!data)
        {
            std::fprintf(stderr, "bench skeleton failed to load: %s\n", reader.getError().c_str());
            std::abort();
        }
        mixes = std::make_unique<spine::AnimationStateData>(data.get());
    }
    // Members are destroyed in reverse order, so the mixes go before the skeleton data they refer
    // to, and the data before the atlas whose regions its meshes use.
    std::unique_ptr<spine::Atlas> atlas;
    std::unique_ptr<spine::SkeletonData> data;
    std::unique_ptr<spine::AnimationStateData> mixes;
};

Shared& GetShared()
{
    // Built on the first call and reused by both benchmarks, which ask for it before their timed
    // loops.
    static Shared shared;
    return shared;
}

struct Instance
{
    explicit Instance(Shared& shared, float startTime) : skeleton(shared.data.get()), state(shared.mixes.get())
    {
        state.setAnimation(0, shared.data->findAnimation("Walk"), true);
        // Shifts this instance's place in the 2 s loop, so that several need not share a pose.
        state.update(startTime);
        vertices.resize(kGrid * kGrid * 8);
    }
    // What the engine does per frame, and the vertex work its renderer does per mesh (stride 8 floats).
    float Frame(float dt)
    {
        // The order matters: the state's time advances, apply writes the bones' local pose, and
        // the world transforms computed from it feed the vertices below.
        state.update(dt);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        float sum = 0;
        for (spine::Slot* slot : skeleton.getDrawOrder())
        {
            auto* mesh = dynamic_cast<spine::MeshAttachment*>(slot->getAttachment());
            if (!mesh)
                continue;
            // The length counts floats, two per vertex (32), and the stride of 8 leaves room for
            // other vertex data. Each mesh overwrites the same buffer.
            mesh->computeWorldVertices(*slot, 0, mesh->getWorldVerticesLength(), vertices.data(), 0, 8);
            sum += vertices[0];
        }
        return sum;
    }
    // Both refer to data owned by Shared, which must outlive the instance.
    spine::Skeleton skeleton;
    spine::AnimationState state;
    std::vector<float> vertices;
};

void BM_OneSkeletonFrame(benchmark::State& st)
{
    Instance one(GetShared(), 0.0f);
    for (auto _ : st)
        benchmark::DoNotOptimize(one.Frame(1.0f / 60));
    st.counters["bones"] = kBones;
    st.counters["slots"] = kSlots;
}
BENCHMARK(BM_OneSkeletonFrame)->Unit(benchmark::kMicrosecond);

void BM_TwentySkeletonsFrame(benchmark::State& st)
{
    std::vector<std::unique_ptr<Instance>> many;
    // Start times from 0 to 1.9 s spread the twenty over the whole loop.
    for (int i = 0; i < 20; ++i)
        many.push_back(std::make_unique<Instance>(GetShared(), i * 0.1f));
    // One iteration advances all twenty, so divide its time by 20 to compare with the single
    // skeleton.
    for (auto _ : st)
    {
        float sum = 0;
        for (auto& inst : many)
            sum += inst->Frame(1.0f / 60);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TwentySkeletonsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
