#pragma once
// Small skeletons written by the skeleton component tests into the test process's temporary folder.
#include "Support/TestFiles.h"

#include <string>

namespace KRO::Test
{

struct SkeletonFiles
{
    std::string mJson;
    std::string mAtlas;
};

inline SkeletonFiles WriteSkeleton(const std::string& name, const std::string& json, const std::string& atlas)
{
    return {WriteTempFile("skeletons/" + name + ".json", json), WriteTempFile("skeletons/" + name + ".atlas", atlas)};
}

// "mini": a root bone with an "arm" child at x 10; slot "body" (setup attachment "body") and slot "box" with a
// three-point bounding box. Skins in file order: "alt" (body = region "blue"), then "default" (body = region
// "red", and the box). Animations in file order: "walk" (arm rotates 0 -> 90 over 1 s, "hit" at 0.25 s),
// "jump" (arm moves up 50 over 1 s).
inline const char* kMiniJson = R"({
  "skeleton": {"spine": "4.1.24"},
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}, {"name": "box", "bone": "root", "attachment": "box"}],
  "skins": [
    {"name": "alt", "attachments": {"body": {"body": {"path": "blue", "width": 20, "height": 20}}}},
    {"name": "default", "attachments": {
      "body": {"body": {"path": "red", "width": 20, "height": 20}},
      "box": {"box": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 10, 0, 0, 10]}}}}
  ],
  "events": {"hit": {}},
  "animations": {
    "walk": {"bones": {"arm": {"rotate": [{"value": 0}, {"time": 1, "value": 90}]}},
             "events": [{"time": 0.25, "name": "hit"}]},
    "jump": {"bones": {"arm": {"translate": [{"x": 0, "y": 0}, {"time": 1, "x": 0, "y": 50}]}}}
  }
})";

inline const char* kMiniAtlas = R"(mini.png
size: 8, 4
filter: Linear, Linear
red
bounds: 0, 0, 4, 4
blue
bounds: 4, 0, 4, 4
)";

inline SkeletonFiles WriteMiniSkeleton()
{
    return WriteSkeleton("mini", kMiniJson, kMiniAtlas);
}

} // namespace KRO::Test
