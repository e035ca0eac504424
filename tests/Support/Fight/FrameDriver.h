#pragma once
// The fight frame driver: the engine's frame steps in their real order (pending scene change, frame start,
// Input::Update, logic, rigid bodies, audio, collider updates, collision pass, the spaces' deferred
// destruction and world transforms) with a fixed frame time, without a window or drawing. Keys come from a
// script that writes the key table the way the window's message handler does (1 down, 0 up) before
// Input::Update; pads from a scripted pad source.
//
// Construction sets up a fight world: the fake clock, the seeded random-number service, the component types
// of the game (and TestFighter), the logic, physics and collision systems, a 1920 x 1080 window size, message
// boxes recorded instead of shown, the pad source, the archetype importer (archetypes come from data/Archetypes;
// without `withDrawing` their skeleton renderers, which need a GL context, are left out).
// Destruction clears the scene and every singleton.
#include "Engine/Platform/KROGamepad.h"

#include <cstdint>
#include <functional>
#include <string>

namespace KRO
{
class GameObject;
class Fighter;
class Input;
} // namespace KRO

namespace KROTest::Fight
{

// A pad source whose slots the test fills; unconnected slots answer "not connected".
class ScriptedPads : public KRO::PadSource
{
  public:
    uint32_t GetState(uint32_t user, XINPUT_STATE* state) override;
    uint32_t SetState(uint32_t, XINPUT_VIBRATION*) override { return 0; }
    bool mbConnected[4] = {};
    XINPUT_GAMEPAD mPads[4] = {};
};

class FrameDriver
{
  public:
    explicit FrameDriver(uint32_t seed = 12345u, bool withDrawing = false);
    ~FrameDriver();
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    // Runs `frames` whole frames.
    void Step(int frames = 1);
    // Steps until `done` holds after a frame, at most `maxFrames`; true when it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);

    // Key script: called before Input::Update with the frame number (from 0) and the input system.
    std::function<void(int frame, KRO::Input& input)> mKeyScript;
    // Holds or releases one key (virtual-key code) from the next frame on.
    void SetKey(uint8_t code, bool down);

    // The FRC time scale from now on (the fighters put it back to 1 at some events, as in the game).
    void SetTimeScale(float scale);

    const bool mbWithDrawing;
    double mDt = 1.0 / 60.0;
    int mFrame = 0;
    ScriptedPads mPads;
};

// Reads a scene document into the scene (replacing it) and late-initialises its spaces, as a scene load does.
// False when the scene refused the document.
bool LoadFightScene(const std::string& sceneJson);
// The scene most fight tests use: space "Main" with a camera tagged "MainCamera" at camera x, a floor tagged
// "Floor" whose top edge is at y -317, and the two fighters "Player1" and "Player2" of type `fighterType`, each
// with a transform of scale 0.35, a rigid body, a body box, a skeleton over the test skeleton and an audio
// component. `extra` objects (JSON object blocks, comma separated) join the space.
// `skeleton` names the fighters' skeleton resource (a character names its own; the file must agree).
std::string TwoFighterScene(const std::string& fighterType = "TestFighter", float cameraX = 0.0f, bool withFloor = true,
                            bool withCamera = true, const std::string& extra = "",
                            const std::string& skeleton = "test fighter.spinedata");
// The object named `name` in any space, and its fighter.
KRO::GameObject* FindFighterObject(const std::string& name);
KRO::Fighter* FindFighter(const std::string& name);
// Fires the skeleton event `name` into the fighter's listener, as the animation state does during its advance.
void FireSpineEvent(KRO::Fighter& fighter, const std::string& name);

} // namespace KROTest::Fight
