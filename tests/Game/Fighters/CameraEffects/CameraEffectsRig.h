#pragma once
// What the camera, hit-stop and effect tests share: scenes of several spaces with the two test fighters in one
// of them, a camera with a controller in another, and the object carrying the hit-stop and the effects.
#include "Engine/Core/KROSingleton.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Fight/FrameDriver.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace KROTest::CameraEffects
{

using nlohmann::json;

// A camera object (TransformComp, Camera with a 1600 x 900 view, CameraController with `controller` keys).
inline json CameraObject(const std::string& name, const json& controller, const std::string& tag = "")
{
    json c = controller;
    c["_type"] = "CameraController";
    return {{"name", name},
            {"tag", tag},
            {"children", nullptr},
            {"components",
             {{{"_type", "TransformComp"}, {"Position", {0.0, 0.0, 20.0}}, {"Scale", {1.0, 1.0}}, {"Rotation", 0.0}},
              {{"_type", "Camera"},
               {"ViewRectangle", {1600.0, 900.0}},
               {"Viewport", {0.0, 0.0, 1920.0, 1080.0}},
               {"ClearViewport", true},
               {"ViewportColor", {0.0, 0.0, 0.0, 1.0}},
               {"DrawOrder", 0}},
              c}}};
}

inline json SpaceBlock(const std::string& name, json children = json::array())
{
    return {{"name", name}, {"tag", ""}, {"components", nullptr}, {"children", children}};
}

// The harness's two-fighter space "Main" (fighters 1100 apart, floor, its own "MainCamera" object), as the
// first space of a scene document.
inline json FighterSpaceScene(const std::string& extra = "")
{
    return json::parse(Fight::TwoFighterScene("TestFighter", 0.0f, true, true, extra));
}

inline KRO::GameObject* Find(const std::string& name)
{
    return Fight::FindFighterObject(name);
}

} // namespace KROTest::CameraEffects
