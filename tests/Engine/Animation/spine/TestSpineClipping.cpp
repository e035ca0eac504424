// Clipping triangles against convex and concave clip polygons: covered area, UVs and the clip range.

#include "SpineTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace spine;

namespace
{

// Clips triangles against polygons held in skeleton slots and checks the result by covered area
// and UVs, since the exact way a shape is cut up is free to change. ClipWorld loads this rig,
// builds a skeleton and updates its world transform; a test then calls clipStart with a slot and
// attachment, clips triangles and reads the clipper's output. A running clip ignores another
// clipStart until it is ended, so tests that change polygon call clipEnd or build a new ClipWorld.
const char* kClipRig = R"({"bones":[{"name":"root"}],
 "slots":[{"name":"clip","bone":"root","attachment":"tri"},{"name":"mid","bone":"root"},
          {"name":"last","bone":"root"},{"name":"after","bone":"root"},{"name":"open","bone":"root","attachment":"open"}],
 "skins":[{"name":"default","attachments":{
   "clip":{
     "tri":{"type":"clipping","end":"last","vertexCount":3,"vertices":[0,0,10,0,0,10]},
     "ell":{"type":"clipping","end":"last","vertexCount":6,"vertices":[0,0,10,0,10,4,4,4,4,10,0,10]},
     "ellcw":{"type":"clipping","end":"last","vertexCount":6,"vertices":[0,10,4,10,4,4,10,4,10,0,0,0]},
     "flat":{"type":"clipping","end":"last","vertexCount":2,"vertices":[0,0,10,0]}},
   "open":{"open":{"type":"clipping","vertexCount":4,"vertices":[0,0,1,0,1,1,0,1]}}}}]})";

// The renderer's vertex record: position, texture coordinate, colour; 8 floats.
struct Vtx
{
    // The order matters: the clipper gets pointers to x and to u plus a stride of 8 floats, so
    // both must stay adjacent pairs in a record of exactly 8 floats.
    float x, y, u, v, r, g, b, a;
};

// UVs that are a linear function of position, so any correct interpolation reproduces them exactly.
Vtx Make(float x, float y)
{
    // The two axes have different offsets and scales, so swapped coordinates show up too. Make(5,
    // 5) gives u = 10 / 20 and v = 8 / 30.
    return {x, y, (x + 5) / 20, (y + 3) / 30, 1, 1, 1, 1};
}

// The skeleton is built on loaded->data, so it is declared after loaded and destroyed before it.
struct ClipWorld
{
    std::unique_ptr<spinetest::Loaded> loaded;
    std::unique_ptr<Skeleton> skeleton;
    SkeletonClipping clipper;

    ClipWorld()
    {
        loaded = spinetest::LoadText(kClipRig);
        EXPECT_NE(loaded->data, nullptr) << loaded->error;
        skeleton = std::make_unique<Skeleton>(loaded->data.get());
        skeleton->updateWorldTransform();
    }
    Slot& SlotNamed(const char* name) { return *skeleton->findSlot(name); }
    ClippingAttachment* Clip(const char* key)
    {
        // Slot index 0 is "clip", so only the attachments listed under that slot are found; a
        // different attachment type gives null.
        return dynamic_cast<ClippingAttachment*>(skeleton->getAttachment(0, key));
    }
    // Clips the square [lo, hi]^2 as two triangles 0,1,2 and 0,2,3 (the region order BL, UL, UR, BR).
    void ClipSquare(float lo, float hi)
    {
        Vtx quad[4] = {Make(lo, lo), Make(lo, hi), Make(hi, hi), Make(hi, lo)};
        const unsigned short tris[6] = {0, 1, 2, 0, 2, 3};
        // The 6 counts indices, not triangles.
        clipper.clipTriangles(&quad[0].x, tris, 6, &quad[0].u, 8);
    }
    // Sums half the absolute cross product of each output triangle, so winding has no effect.
    // Triangles that overlap are counted twice, which makes the sum too large if the convex parts
    // overlap. For (0,0), (0,5), (5,5) it adds 25 / 2 = 12.5.
    float ClippedArea()
    {
        const Vector<float>& v = clipper.getClippedVertices();
        const Vector<unsigned short>& t = clipper.getClippedTriangles();
        double area = 0;
        // Written as i + 2 < size because size - 2 would wrap around for an empty list.
        for (size_t i = 0; i + 2 < t.size(); i += 3)
        {
            const float* a = &v[t[i] * 2u];
            const float* b = &v[t[i + 1] * 2u];
            const float* c = &v[t[i + 2] * 2u];
            area += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2;
        }
        return static_cast<float>(area);
    }
    void ExpectLinearUVs()
    {
        const Vector<float>& v = clipper.getClippedVertices();
        const Vector<float>& uv = clipper.getClippedUVs();
        // A failed ASSERT leaves only this helper, not the calling test; here it keeps the loop
        // from reading past the shorter list.
        ASSERT_EQ(v.size(), uv.size());
        for (size_t i = 0; i < v.size(); i += 2)
        {
            EXPECT_NEAR(uv[i], (v[i] + 5) / 20, 1e-5) << i;
            EXPECT_NEAR(uv[i + 1], (v[i + 1] + 3) / 30, 1e-5) << i;
        }
        for (unsigned short index : clipper.getClippedTriangles())
            EXPECT_LT(index, v.size() / 2);
    }
};

// Walks each corner a, b, c and takes the cross product of the two edges meeting at b: negative is
// a right turn, so a clockwise convex polygon never gives a clearly positive value. For (0,0),
// (0,10), (10,0) the corner at (0,10) gives 0 * -10 - 10 * 10 = -100. The small tolerance lets
// collinear points through.
bool ConvexClockwise(const Vector<float>& p)
{
    const size_t n = p.size() / 2;
    for (size_t k = 0; k < n; ++k)
    {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping at k = 0.
        const size_t a = (k + n - 1) % n, b = k, c = (k + 1) % n;
        const float cross = (p[b * 2] - p[a * 2]) * (p[c * 2 + 1] - p[b * 2 + 1]) -
                            (p[b * 2 + 1] - p[a * 2 + 1]) * (p[c * 2] - p[b * 2]);
        if (cross > 1e-4f)
            return false;
    }
    return true;
}

} // namespace

TEST(SpineClipping, TriangleClipsASquare)
{
    ClipWorld w;
    ASSERT_EQ(w.clipper.clipStart(w.SlotNamed("clip"), w.Clip("tri")), 1u); // a triangle is one convex part
    EXPECT_TRUE(w.clipper.isClipping());
    EXPECT_TRUE(ConvexClockwise(w.clipper.getClippingPolygons()[0])); // given counter-clockwise, made clockwise
    w.ClipSquare(-5, 5);
    EXPECT_NEAR(w.ClippedArea(), 25, 1e-3); // the quarter [0,5]^2 lies inside x + y <= 10
    w.ExpectLinearUVs();
    // The second call replaces the earlier output: appending would give 75, not 50.
    w.ClipSquare(-20, 20);
    EXPECT_NEAR(w.ClippedArea(), 50, 1e-3); // the whole clip triangle
    w.ExpectLinearUVs();
}

TEST(SpineClipping, ConcavePolygonInEitherWinding)
{
    for (const char* key : {"ell", "ellcw"})
    {
        ClipWorld w;
        const size_t parts = w.clipper.clipStart(w.SlotNamed("clip"), w.Clip(key));
        EXPECT_GE(parts, 2u) << key; // an L is not convex
        // Six corners split into at most 6 - 2 = 4 triangles, so more parts than that would mean
        // needless cuts.
        EXPECT_LE(parts, 4u) << key;
        for (const Vector<float>& part : w.clipper.getClippingPolygons())
            EXPECT_TRUE(ConvexClockwise(part)) << key;
        w.ClipSquare(-1, 11);
        EXPECT_NEAR(w.ClippedArea(), 64, 1e-3) << key; // 10x4 + 4x6
        w.ExpectLinearUVs();
        w.ClipSquare(2, 8);
        EXPECT_NEAR(w.ClippedArea(), 20, 1e-3) << key; // 6x2 in the foot + 2x4 in the leg
        w.ExpectLinearUVs();
    }
}

TEST(SpineClipping, InsideTrianglePassesUnchangedAndOutsideGivesNothing)
{
    ClipWorld w;
    w.clipper.clipStart(w.SlotNamed("clip"), w.Clip("tri"));
    Vtx tri[3] = {Make(1, 1), Make(1, 2), Make(2, 1)};
    const unsigned short idx[3] = {0, 1, 2};
    w.clipper.clipTriangles(&tri[0].x, idx, 3, &tri[0].u, 8);
    ASSERT_EQ(w.clipper.getClippedTriangles().size(), 3u);
    ASSERT_EQ(w.clipper.getClippedVertices().size(), 6u);
    for (int i = 0; i < 3; ++i)
    {
        // Compared exactly: an untouched triangle must come through as its input values, not as
        // interpolated ones.
        EXPECT_EQ(w.clipper.getClippedVertices()[i * 2u], tri[i].x);
        EXPECT_EQ(w.clipper.getClippedVertices()[i * 2u + 1], tri[i].y);
        EXPECT_EQ(w.clipper.getClippedUVs()[i * 2u], tri[i].u);
        EXPECT_EQ(w.clipper.getClippedUVs()[i * 2u + 1], tri[i].v);
    }
    Vtx away[3] = {Make(6, 6), Make(6, 9), Make(9, 6)}; // beyond the hypotenuse
    w.clipper.clipTriangles(&away[0].x, idx, 3, &away[0].u, 8);
    EXPECT_TRUE(w.clipper.getClippedTriangles().empty());
    EXPECT_TRUE(w.clipper.getClippedVertices().empty());

    // Against the L: a small triangle keeps its area (it may be cut along an inner diagonal), and one in
    // the notch gives nothing.
    w.clipper.clipEnd();
    // The clipEnd() just before is required, or this start would be ignored and the triangle would
    // stay active.
    w.clipper.clipStart(w.SlotNamed("clip"), w.Clip("ell"));
    w.clipper.clipTriangles(&tri[0].x, idx, 3, &tri[0].u, 8);
    EXPECT_NEAR(w.ClippedArea(), 0.5f, 1e-4);
    w.ExpectLinearUVs();
    w.clipper.clipTriangles(&away[0].x, idx, 3, &away[0].u, 8);
    EXPECT_TRUE(w.clipper.getClippedTriangles().empty());
}

TEST(SpineClipping, ClipRangeStartAndEnd)
{
    ClipWorld w;
    EXPECT_FALSE(w.clipper.isClipping());
    w.clipper.clipTriangles(nullptr, nullptr, 0, nullptr, 8); // nothing to do while not clipping
    EXPECT_EQ(w.clipper.clipStart(w.SlotNamed("clip"), w.Clip("tri")), 1u);
    EXPECT_EQ(w.clipper.clipStart(w.SlotNamed("clip"), w.Clip("ell")), 0u); // a clip inside a clip is ignored
    w.ClipSquare(-20, 20);
    // The square covers both shapes, so the area tells which is active: 50 for the triangle, 64
    // for the L.
    EXPECT_NEAR(w.ClippedArea(), 50, 1e-3); // still the triangle
    w.clipper.clipEnd(w.SlotNamed("mid"));
    EXPECT_TRUE(w.clipper.isClipping());
    w.clipper.clipEnd(w.SlotNamed("last"));
    EXPECT_FALSE(w.clipper.isClipping());

    // Without an end slot the clip runs until clipEnd().
    Slot& open = w.SlotNamed("open");
    w.clipper.clipStart(open, dynamic_cast<ClippingAttachment*>(open.getAttachment()));
    // Passes every slot, including "last", which ends the other polygons but must not end this
    // one.
    for (Slot* s : w.skeleton->getDrawOrder())
        w.clipper.clipEnd(*s);
    EXPECT_TRUE(w.clipper.isClipping());
    w.clipper.clipEnd();
    EXPECT_FALSE(w.clipper.isClipping());
}

TEST(SpineClipping, PolygonWithoutAreaHidesEverything)
{
    ClipWorld w;
    EXPECT_EQ(w.clipper.clipStart(w.SlotNamed("clip"), w.Clip("flat")), 0u);
    // A return of 0 also means an ignored nested clip, so callers must ask isClipping() rather
    // than test the count.
    EXPECT_TRUE(w.clipper.isClipping());
    w.ClipSquare(-5, 5);
    EXPECT_TRUE(w.clipper.getClippedTriangles().empty());
}

TEST(SpineClipping, ClipFollowsTheSlotBone)
{
    ClipWorld w;
    w.skeleton->setPosition(100, 100);
    w.skeleton->updateWorldTransform();
    w.clipper.clipStart(w.SlotNamed("clip"), w.Clip("tri"));
    w.ClipSquare(95, 105);
    // The clip corner moves to (100, 100), so the overlap is [100, 105]^2; a polygon left at the
    // origin would give 0.
    EXPECT_NEAR(w.ClippedArea(), 25, 1e-3);
}
