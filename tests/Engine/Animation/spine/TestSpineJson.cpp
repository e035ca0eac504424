// Skeleton file reading: what loads, and that every bad or unsupported file fails cleanly with a reason.

#include "SpineTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

using namespace spine;
using spinetest::LoadText;

namespace
{

// Feeds skeleton JSON to the reader from fixture files and from strings built in place, and checks
// that supported data loads while everything else gives a null result and an error text. Most
// cases splice a fragment into a small valid skeleton, so the fragment is the only reason for a
// failure. LoadText builds a new atlas and reader for each string, while the truncation test keeps
// one reader to show that an error does not stick. Reading returns an owning raw pointer, which
// tests hold in a unique_ptr or delete.
std::string ReadFixture(const std::string& name)
{
    std::ifstream f(spinetest::Fixture(name));
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A minimal valid skeleton with `extra` spliced into the top-level object.
std::string Minimal(const std::string& extra)
{
    // Fragments can refer to bones "root" and "b" and slots "s" (index 0) and "t" (index 1). The
    // extra text is given without a leading comma, as one is added when it is not empty, and it
    // must leave every bracket it opens closed.
    return R"({"skeleton":{"spine":"4.1.17"},"bones":[{"name":"root"},{"name":"b","parent":"root"}],)"
           R"("slots":[{"name":"s","bone":"b","attachment":"head"},{"name":"t","bone":"root"}])" +
           (extra.empty() ? std::string() : "," + extra) + "}";
}

} // namespace

TEST(SpineJson, ReadsTheRigFixtureFromFiles)
{
    spinetest::RecordingLoader loader;
    Atlas atlas(spinetest::Fixture("parts.atlas"), &loader);
    AtlasAttachmentLoader attachments(&atlas);
    SkeletonJson reader(&attachments);
    // Set before reading, since the scale is applied while the file is being read; 1 keeps the
    // file's values.
    reader.setScale(1.0f);
    std::unique_ptr<SkeletonData> data(reader.readSkeletonDataFile(spinetest::Fixture("rig.json")));
    ASSERT_NE(data, nullptr) << reader.getError();
    EXPECT_EQ(reader.getError(), "");
    EXPECT_EQ(data->getVersion(), "4.1.17");
    EXPECT_EQ(data->getHash(), "rig");
    EXPECT_EQ(data->getBones().size(), 4u);
    // Compares pointers: a parent is the very object in the bone list, not a copy of it.
    EXPECT_EQ(data->getBones()[2]->getParent(), data->getBones()[1]);
    EXPECT_EQ(data->getSlots().size(), 4u);
    EXPECT_EQ(data->getSlots()[1]->getColor(), Color(1, 0, 0, 128 / 255.0f));

    // File order, not alphabetical: the game takes "the first animation" and skins by index.
    ASSERT_EQ(data->getAnimations().size(), 3u);
    EXPECT_EQ(data->getAnimations()[0]->getName(), "Walk");
    EXPECT_EQ(data->getAnimations()[1]->getName(), "Idle");
    EXPECT_EQ(data->getAnimations()[2]->getName(), "Attack");
    EXPECT_FLOAT_EQ(data->findAnimation("Walk")->getDuration(), 1.0f);
    EXPECT_FLOAT_EQ(data->findAnimation("Idle")->getDuration(), 0.0f);
    EXPECT_FLOAT_EQ(data->findAnimation("Attack")->getDuration(), 0.75f); // the event key is the last key
    // Animation names are matched with case.
    EXPECT_EQ(data->findAnimation("walk"), nullptr);

    ASSERT_EQ(data->getSkins().size(), 2u);
    EXPECT_EQ(data->getSkins()[0]->getName(), "default");
    EXPECT_EQ(data->getDefaultSkin(), data->getSkins()[0]);
    EXPECT_EQ(data->findSkin("NEUTRAL"), data->getSkins()[1]);

    ASSERT_EQ(data->getEvents().size(), 2u);
    EXPECT_EQ(data->findEvent("hit")->getIntValue(), 7);
    EXPECT_EQ(data->findEvent("hit")->getStringValue(), "ouch");

    Attachment* mesh = data->getDefaultSkin()->getAttachment(2, "skinmesh");
    ASSERT_NE(mesh, nullptr);
    // The type tag and the C++ type are both checked, so code that switches on getType() and code
    // that uses dynamic_cast agree.
    EXPECT_EQ(mesh->getType(), AttachmentType_Mesh);
    EXPECT_NE(dynamic_cast<MeshAttachment*>(mesh), nullptr);
    EXPECT_EQ(dynamic_cast<RegionAttachment*>(mesh), nullptr);
    auto* region = dynamic_cast<RegionAttachment*>(data->getDefaultSkin()->getAttachment(1, "head"));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->getRegion(), atlas.findRegion("head"));
    // The renderer object of an attachment is the atlas region, not the texture; the texture is
    // reached through the region's page.
    EXPECT_EQ(region->getRendererObject(), atlas.findRegion("head"));
}

// Only the major and minor numbers decide: "4.1" and "4.1.17" pass whatever follows, "4.2.01"
// fails on the minor number, and "41.0" makes sure that the dot is compared and not just the
// digits.
TEST(SpineJson, VersionCheck)
{
    struct Case
    {
        const char* version;
        bool ok;
    } cases[] = {{"4.1.17", true},  {"4.1", true},     {"4.1.0-beta", true}, {"4.2.01", false},
                 {"4.0.64", false}, {"3.8.99", false}, {"", false},          {"41.0", false}};
    for (const Case& c : cases)
    {
        auto loaded =
            LoadText(std::string(R"({"skeleton":{"spine":")") + c.version + R"("},"bones":[{"name":"root"}]})");
        // Both sides are bools, so this one line covers files that must load and files that must
        // not.
        EXPECT_EQ(loaded->data != nullptr, c.ok) << c.version << ": " << loaded->error;
        if (!c.ok)
        {
            // Compared in full, so the message must quote the file's version exactly as written.
            EXPECT_EQ(loaded->error,
                      std::string("Skeleton version ") + c.version + " does not match runtime version 4.1");
        }
    }
    // No "skeleton" object: nothing to check.
    EXPECT_NE(LoadText(R"({"bones":[{"name":"root"}]})")->data, nullptr);
}

// One attachment without a region makes the whole read return null instead of a skeleton with a
// gap. The region name comes from "path" when given, otherwise from the attachment key: "head"
// exists in the atlas but its path "nope" does not, and the mesh without a path is looked up as
// "m".
TEST(SpineJson, MissingRegionFailsTheWholeLoad)
{
    auto loaded = LoadText(Minimal(R"("skins":[{"name":"default","attachments":{"s":{"head":{"path":"nope"}}}}])"));
    EXPECT_EQ(loaded->data, nullptr);
    EXPECT_NE(loaded->error.find("Region not found in atlas: nope"), std::string::npos) << loaded->error;

    auto mesh = LoadText(Minimal(R"("skins":[{"name":"default","attachments":{"s":{"m":{"type":"mesh",)"
                                 R"("uvs":[0,0,1,0,0,1],"triangles":[0,1,2],"vertices":[0,0,1,0,0,1]}}}}])"));
    EXPECT_EQ(mesh->data, nullptr);
    EXPECT_NE(mesh->error.find("Region not found in atlas: m"), std::string::npos) << mesh->error;
}

// Every entry must fail with an error naming the problem, never crash or throw.
TEST(SpineJson, BadReferencesAndUnsupportedFeaturesFailWithAReason)
{
    // Names such as "nos", "nob" and "nev" are missing from the skeleton on purpose. Constraints,
    // linked meshes, sequences, skin bones and two-colour timelines are refused rather than
    // skipped, so a file that relies on them cannot load and then look wrong. When support for one
    // is added, its entry has to leave this table.
    struct Case
    {
        std::string json;
        const char* expect; // part of the error text
    } cases[] = {
        {"{", "Invalid JSON"},
        {"[1,2]", "JSON object"},
        {R"({"bones":[{"name":"a"},{"name":"b","parent":"x"}]})", "Parent bone not found: x"},
        {R"({"bones":[{"name":"a"},{"name":"a"}]})", "duplicate bone"},
        {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"zz"}]})", "Slot bone not found: zz"},
        {Minimal(R"("skins":[{"name":"default","attachments":{"nos":{"head":{}}}}])"), "slot not found: nos"},
        {Minimal(R"("animations":{"A":{"bones":{"nob":{"rotate":[{"value":1}]}}}})"), "bone not found: nob"},
        {Minimal(R"("animations":{"A":{"slots":{"nos":{"alpha":[{"value":1}]}}}})"), "slot not found: nos"},
        {Minimal(R"("animations":{"A":{"events":[{"name":"nev"}]}})"), "event not found: nev"},
        {Minimal(R"("animations":{"A":{"drawOrder":[{"offsets":[{"slot":"nos","offset":1}]}]}})"),
         "slot not found: nos"},
        {Minimal(
             R"("skins":[{"name":"default","attachments":{"s":{"c":{"type":"clipping","end":"nos","vertexCount":0}}}}])"),
         "end slot not found: nos"},
        {Minimal(R"("ik":[{"name":"leg","bones":["b"],"target":"root"}])"), "IK constraints are not supported"},
        {Minimal(R"("transform":[{"name":"t"}])"), "transform constraints are not supported"},
        {Minimal(R"("path":[{"name":"p"}])"), "path constraints are not supported"},
        {R"({"bones":[{"name":"root","transform":"noScale"}]})", "inherit mode \"noScale\" is not supported"},
        {R"({"bones":[{"name":"root","transform":"onlyTranslation"}]})", "is not supported"},
        {R"({"bones":[{"name":"root","skin":true}]})", "skin-required bones"},
        {Minimal(R"("skins":[{"name":"default","attachments":{"s":{"l":{"type":"linkedmesh","parent":"m"}}}}])"),
         "\"linkedmesh\" is not supported"},
        {Minimal(R"("skins":[{"name":"default","attachments":{"s":{"p":{"type":"path"}}}}])"),
         "\"path\" is not supported"},
        {Minimal(R"("skins":[{"name":"default","attachments":{"s":{"p":{"type":"point"}}}}])"),
         "\"point\" is not supported"},
        {Minimal(R"("skins":[{"name":"default","attachments":{"s":{"p":{"type":"weird"}}}}])"),
         "unknown attachment type"},
        {Minimal(R"("skins":[{"name":"default","attachments":{"s":{"head":{"sequence":{"count":3}}}}}])"),
         "sequences are not supported"},
        {Minimal(R"("skins":[{"name":"x","bones":["b"]}])"), "skin bones are not supported"},
        {Minimal(R"("animations":{"A":{"attachments":{"default":{"s":{"head":{"deform":[{}]}}}}}})"),
         "\"attachments\" timelines are not supported"},
        {Minimal(R"("animations":{"A":{"ik":{"leg":[{}]}}})"), "\"ik\" timelines are not supported"},
        {Minimal(R"("animations":{"A":{"slots":{"s":{"rgba2":[{"light":"ffffffff","dark":"000000"}]}}}})"),
         "two-colour timelines are not supported"},
        {Minimal(R"("animations":{"A":{"bones":{"b":{"wiggle":[{}]}}}})"), "unknown bone timeline"},
        {Minimal(R"("animations":{"A":{"sounds":[]}})"), "unknown member"},
    };
    for (const Case& c : cases)
    {
        // Declared outside the macro because ASSERT_NO_THROW puts its statement in a block of its
        // own.
        std::unique_ptr<spinetest::Loaded> loaded;
        ASSERT_NO_THROW(loaded = LoadText(c.json)) << c.json;
        EXPECT_EQ(loaded->data, nullptr) << c.json;
        // Looks for a part of the message, so the reader may add context around it, such as where
        // the problem was found.
        EXPECT_NE(loaded->error.find(c.expect), std::string::npos) << c.json << "\n  error: " << loaded->error;
    }
}

// An exporter may write these lists even when they are empty; only a list with an entry in it is
// refused.
TEST(SpineJson, EmptyConstraintListsAreAccepted)
{
    auto loaded = LoadText(Minimal(R"("ik":[],"transform":[],"path":[])"));
    EXPECT_NE(loaded->data, nullptr) << loaded->error;
}

TEST(SpineJson, TypeWrongFilesFailCleanly)
{
    // Leaves the attachment map of slot "s" open, so each case adds one attachment and then closes
    // the map, the attachments, the skin and the list with "}}}]". A miscounted bracket would
    // still fail, but as a syntax error, and the case would no longer test what it is meant to.
    const std::string skins = R"("skins":[{"name":"default","attachments":{"s":{)";
    // Leaves only the animation map open: a case adds the value of "A" and one more brace.
    const std::string anim = R"("animations":{"A":)";
    // Mostly well-formed JSON with a wrong type, count, range or order. The meshes have three
    // vertices, so triangle index 3, two triangle indices, five UV numbers or five position
    // numbers are all refused. A weighted vertex is a bone count followed by bone index, x, y and
    // weight for each bone, so [1,9,0,0,1] names bone 9 of a skeleton that has two. Numbers such
    // as 1e300 are valid JSON but do not fit a float.
    const std::vector<std::string> cases = {
        R"({"bones":5})",
        R"({"bones":[5]})",
        R"({"bones":[{"name":3}]})",
        R"({"bones":[{}]})",
        R"({"bones":[{"name":"a","x":"1"}]})",
        R"({"bones":[{"name":"a","rotation":null}]})",
        R"({"bones":[{"name":"a","parent":7}]})",
        R"({"bones":[{"name":"a","x":1e300}]})",
        R"({"skeleton":{"spine":4.1}})",
        R"({"skeleton":[]})",
        Minimal(R"("slots2":1,"skins":{})"),
        Minimal(R"("skins":[{"name":"default","attachments":[]}])"),
        Minimal(R"("skins":[{"attachments":{}}])"),
        Minimal(skins + R"("head":5}}}])"),
        Minimal(skins + R"("head":{"width":"wide"}}}}])"),
        Minimal(skins + R"("head":{"color":"fff"}}}}])"),
        Minimal(skins + R"("head":{"color":"gg0000ff"}}}}])"),
        Minimal(
            skins +
            R"("m":{"type":"mesh","path":"head","uvs":[0,0,1,0,0,1],"triangles":[0,1,3],"vertices":[0,0,1,0,0,1]}}}}])"),
        Minimal(
            skins +
            R"("m":{"type":"mesh","path":"head","uvs":[0,0,1,0,0,1],"triangles":[0,1],"vertices":[0,0,1,0,0,1]}}}}])"),
        Minimal(
            skins +
            R"("m":{"type":"mesh","path":"head","uvs":[0,0,1,0,0],"triangles":[0,1,2],"vertices":[0,0,1,0,0,1]}}}}])"),
        Minimal(
            skins +
            R"("m":{"type":"mesh","path":"head","uvs":[0,0,1,0,0,1],"triangles":[0,1,2],"vertices":[0,0,1,0,0]}}}}])"),
        Minimal(skins +
                R"("m":{"type":"mesh","path":"head","uvs":[0,0,1,0,0,1],"triangles":[0,1,2],"vertices":"x"}}}}])"),
        Minimal(skins + R"("m":{"type":"mesh","path":"head","uvs":[0,0,1,0,0,1],"triangles":[0,1,2]}}}}])"),
        // weighted: bone index 9 does not exist; a bone count of 0; a fractional bone index
        Minimal(skins + R"("b":{"type":"boundingbox","vertexCount":1,"vertices":[1,9,0,0,1]}}}}])"),
        Minimal(skins + R"("b":{"type":"boundingbox","vertexCount":1,"vertices":[0,1,0,0,1]}}}}])"),
        Minimal(skins + R"("b":{"type":"boundingbox","vertexCount":1,"vertices":[1,0.5,0,0,1]}}}}])"),
        Minimal(skins + R"("b":{"type":"boundingbox","vertexCount":-1}}}}])"),
        Minimal(skins + R"("b":{"type":"boundingbox","vertexCount":1,"vertices":[1e30,0,0,0,1]}}}}])"),
        Minimal(skins + R"("b":{"type":"boundingbox","vertexCount":1,"vertices":[1,1e30,0,0,1]}}}}])"),
        Minimal(skins + R"("b":{"type":"boundingbox","vertexCount":2,"vertices":[1e300,0,0,0]}}}}])"),
        Minimal(
            skins +
            R"("m":{"type":"mesh","path":"head","uvs":[0,0,1,0,0,-1e300],"triangles":[0,1,2],"vertices":[0,0,1,0,0,1]}}}}])"),
        Minimal(anim + R"({"bones":{"b":{"rotate":[{"curve":[0,1e300,1,1]},{"time":1}]}}}})"),
        std::string(100000, '[') + std::string(100000, ']'),
        "{\"a\":" + std::string(100000, '['),
        Minimal(R"("events":{"e":{"int":1.5}})"),
        Minimal(R"("events":[])"),
        Minimal(anim + R"(5})"),
        Minimal(anim + R"({"bones":{"b":{"rotate":{}}}}})"),
        Minimal(anim + R"({"bones":{"b":{"rotate":[5]}}}})"),
        Minimal(anim + R"({"bones":{"b":{"rotate":[{"time":"0"}]}}}})"),
        Minimal(anim + R"({"bones":{"b":{"rotate":[{"time":1},{"time":0.5}]}}}})"),
        Minimal(anim + R"({"bones":{"b":{"rotate":[{"time":-1}]}}}})"),
        Minimal(anim + R"({"bones":{"b":{"rotate":[{"curve":"smooth"},{"time":1}]}}}})"),
        Minimal(anim + R"({"bones":{"b":{"rotate":[{"curve":[0.1,0.2,0.3]},{"time":1}]}}}})"),
        Minimal(anim + R"({"bones":{"b":{"translate":[{"curve":[0.1,0.2,0.3,0.4]},{"time":1}]}}}})"),
        Minimal(anim + R"({"bones":{"b":{"rotate":[{"curve":["a",0,1,1]},{"time":1}]}}}})"),
        Minimal(anim + R"({"slots":{"s":{"rgba":[{"color":"ff"}]}}}})"),
        Minimal(anim + R"({"slots":{"s":{"rgba":[{}]}}}})"),
        Minimal(anim + R"({"slots":{"s":{"attachment":[{"name":5}]}}}})"),
        Minimal(anim + R"({"drawOrder":[{"offsets":[{"slot":"s","offset":5}]}]}})"),
        Minimal(anim + R"({"drawOrder":[{"offsets":[{"slot":"t","offset":-1},{"slot":"s","offset":1}]}]}})"),
        Minimal(anim + R"({"drawOrder":[{"offsets":[{"slot":"s","offset":1.5}]}]}})"),
        Minimal(anim + R"({"events":[{"name":5}]}})"),
    };
    // The later cases cover timelines. A rotate curve takes four numbers, so three are refused,
    // and translate has two values to bend, so four are too few. Key times may not be negative or
    // run backwards. Slot "s" cannot move 5 places among two slots, and draw order offsets must
    // follow slot order: listing "t" before "s" fails even though the two moves would simply swap
    // them. The runs of 100000 brackets check that deep nesting is refused instead of exhausting
    // the stack.
    for (const std::string& json : cases)
    {
        std::unique_ptr<spinetest::Loaded> loaded;
        // An exception from the JSON parser must not reach the caller; failure is reported only
        // through null and the error text.
        ASSERT_NO_THROW(loaded = LoadText(json)) << json;
        EXPECT_EQ(loaded->data, nullptr) << json;
        // Any reason will do here, as the wording for wrong types is not pinned; the table of bad
        // references checks the messages.
        EXPECT_FALSE(loaded->error.empty()) << json;
    }
}

TEST(SpineJson, AbsurdCountsFailCleanlyWithoutAskingForTheMemory)
{
    const std::string skins = R"("skins":[{"name":"default","attachments":{"s":{)";
    // Ends inside the mesh object, after a comma, so that each case supplies its own vertices and
    // hull.
    const std::string mesh = R"("m":{"type":"mesh","path":"head","uvs":[0,0,1,0,0,1],"triangles":[0,1,2],)";
    // Each count is far larger than the data behind it, or does not fit the type it is read into.
    // 2147483647 is the largest 32-bit int, so doubling it for x and y pairs would overflow if
    // done in that type, and 1e12 and 1e10 are beyond the type altogether. A count therefore has
    // to be checked against the numbers present before it is used for sizes or loops.
    const std::vector<std::string> cases = {
        Minimal(skins + R"("b":{"type":"boundingbox","vertexCount":1000000000,"vertices":[0,0]}}}}])"),
        Minimal(skins + R"("b":{"type":"boundingbox","vertexCount":1e12}}}}])"),
        Minimal(skins + R"("c":{"type":"clipping","vertexCount":2147483647,"vertices":[0,0]}}}}])"),
        // weighted vertices naming a billion bones for one vertex
        Minimal(skins + R"("b":{"type":"boundingbox","vertexCount":1,"vertices":[1000000000,0,0,0,1]}}}}])"),
        Minimal(skins + mesh + R"("vertices":[0,0,1,0,0,1],"hull":1000000000}}}}])"),
        Minimal(skins + mesh + R"("vertices":[0,0,1,0,0,1],"hull":-1}}}}])"),
        Minimal(R"("events":{"e":{"int":1e10}})"),
    };
    spinetest::RecordingLoader loader;
    Atlas atlas(spinetest::Fixture("parts.atlas"), &loader);
    AtlasAttachmentLoader attachments(&atlas);
    for (const std::string& text : cases)
    {
        // A new reader for each case, so an error text left by an earlier case cannot satisfy the
        // check below.
        SkeletonJson reader(&attachments);
        SkeletonData* data = reader.readSkeletonData(text.c_str());
        EXPECT_EQ(data, nullptr) << text;
        EXPECT_FALSE(reader.getError().empty()) << text;
        // Normally null, where delete does nothing; if a case loads by mistake, this keeps it from
        // leaking as well.
        delete data;
    }
}

TEST(SpineJson, EveryTruncationOfAValidFileFailsCleanly)
{
    const std::string full = ReadFixture("rig.json");
    // A fixture that could not be opened reads as an empty string, which would leave the loop
    // below with nothing to check.
    ASSERT_GT(full.size(), 500u);
    spinetest::RecordingLoader loader;
    Atlas atlas(spinetest::Fixture("parts.atlas"), &loader);
    AtlasAttachmentLoader attachments(&atlas);
    SkeletonJson reader(&attachments);
    // The complete file has to load first, otherwise refusing its prefixes would prove nothing.
    std::unique_ptr<SkeletonData> whole(reader.readSkeletonData(full.data(), full.size()));
    ASSERT_NE(whole, nullptr) << reader.getError();
    // The file ends in "}\n"; every shorter prefix that cuts the closing brace must be refused.
    const size_t lastBrace = full.rfind('}');
    // n is a length, so the prefix holds bytes 0 to n - 1, and n = 0 is the empty text.
    for (size_t n = 0; n < lastBrace; ++n)
    {
        // The buffer goes on after n bytes with no terminator there, so the reader must respect
        // the length; reading on would find the whole valid file and load it.
        SkeletonData* data = reader.readSkeletonData(full.data(), n);
        EXPECT_EQ(data, nullptr) << "prefix " << n;
        delete data;
        // The same reader is used throughout, so each failure has to leave a reason even right
        // after another failure.
        EXPECT_FALSE(reader.getError().empty()) << "prefix " << n;
    }
    // A failed read leaves the reader usable.
    std::unique_ptr<SkeletonData> again(reader.readSkeletonData(full.data(), full.size()));
    EXPECT_NE(again, nullptr);
    // A successful read clears the error of the failed one before it.
    EXPECT_EQ(reader.getError(), "");
}

TEST(SpineJson, MissingFileFails)
{
    // The cast picks the constructor that takes an atlas, since a bare nullptr would fit the
    // attachment loader one as well. No atlas is needed because no read here gets as far as an
    // attachment.
    SkeletonJson reader(static_cast<Atlas*>(nullptr));
    EXPECT_EQ(reader.readSkeletonDataFile("/nonexistent/rig.json"), nullptr);
    // The path is part of the message, so a log line shows which file was missing.
    EXPECT_NE(reader.getError().find("/nonexistent/rig.json"), std::string::npos);
    // Null text is an ordinary failure and not a precondition of the call.
    EXPECT_EQ(reader.readSkeletonData(nullptr), nullptr);
}

TEST(SpineJson, ScaleMultipliesPositionsAndSizes)
{
    auto atlas = std::make_unique<Atlas>(spinetest::PartsAtlas(), static_cast<int>(strlen(spinetest::PartsAtlas())), "",
                                         nullptr);
    // Built straight from an atlas, without a separate attachment loader as in the other tests.
    SkeletonJson reader(atlas.get());
    // Has to come before the read: the data stores scaled values, so a later change would not
    // reach a skeleton already loaded.
    reader.setScale(2.0f);
    std::unique_ptr<SkeletonData> data(
        reader.readSkeletonData((R"({"bones":[{"name":"root","x":5,"y":-1},{"name":"b","parent":"root"}],)"
                                 R"("animations":{"A":{"bones":{"b":{"translate":[{"x":2,"y":3}]}}}}})")));
    ASSERT_NE(data, nullptr) << reader.getError();
    // 5 * 2 = 10, and below it -1 * 2 = -2: the sign is kept.
    EXPECT_FLOAT_EQ(data->getBones()[0]->getX(), 10.0f);
    EXPECT_FLOAT_EQ(data->getBones()[0]->getY(), -2.0f);
    Skeleton skeleton(data.get());
    // Translate keys are offsets from the setup pose and are scaled too. Bone "b" has no position
    // of its own, so the key (2, 3) alone gives (4, 6); if only the bones were scaled, it would
    // stay at (2, 3).
    data->findAnimation("A")->apply(skeleton, 0.0f);
    EXPECT_FLOAT_EQ(skeleton.getBones()[1]->getX(), 4.0f);
    EXPECT_FLOAT_EQ(skeleton.getBones()[1]->getY(), 6.0f);
}
