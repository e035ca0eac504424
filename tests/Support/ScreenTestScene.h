#pragma once
// A harness for the game's screens (intro, selection, credits, props): the GL test context, the game's own
// data folders registered as the boot registers them, the language tables, the input with pads the test
// holds, a hand-driven clock and the game's component types. Scenes come from data/Scenes or from a JSON
// document of the test's own; each Step runs one frame the way the frame loop orders it: the scene change
// asked for in the last frame, the clock, the input, the logic, the world transforms.
//
//   class MyScreenTest : public KROTest::ScreenTest {};
//   TEST_F(MyScreenTest, X) { LoadScene("data/Scenes/IntroScene.json"); Hold(kVkSpace); Run(1.0, 1.0 / 60); }
//
// Settings go to a scratch folder of the test (XDG_DATA_HOME), so nothing touches the real ones.
#include "Support/EngineTest.h"
#include "Support/GLTest.h"
#include "Support/ScratchFolder.h"

#include "Engine/Platform/KROGamepad.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace KRO
{
class GameObject;
class IComp;
} // namespace KRO

namespace KROTest
{

// Pads whose state the test sets: a slot is connected while `connected` is set, with `buttons` down.
class HeldPads : public KRO::PadSource
{
  public:
    struct Pad
    {
        bool connected = false;
        uint16_t buttons = 0;
    };
    Pad pads[4];
    uint32_t packet = 0;
    uint32_t GetState(uint32_t userIndex, XINPUT_STATE* state) override;
    uint32_t SetState(uint32_t userIndex, XINPUT_VIBRATION* vibration) override;
};

class ScreenTest : public KRO::Test::GLTest
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a scene file and late-initialises its spaces, as a scene change does. False when it did not load.
    bool LoadScene(const std::string& path);
    // The same from a document (written to the scratch folder first).
    bool LoadSceneJson(const nlohmann::json& scene);

    // Key table entries as the window's handler writes them: held down, or up. They count from the next Step.
    void Hold(uint8_t key);
    void Release(uint8_t key);
    // Pad slot `pad`: connected with `buttons` down, or pulled out. Connection shows at the next Step.
    void SetPad(uint32_t pad, bool connected, uint16_t buttons = 0);

    // One frame of `dt` seconds: the pending scene change (true when one was carried out), the clock, the
    // input, the logic update and the world transforms.
    bool Step(double dt);
    // Steps of `dt` until `seconds` of frame time have passed (the last step may be shorter); the number of
    // steps.
    int Run(double seconds, double dt);
    // Steps until `done` holds, at most `maxSteps`; true when it did.
    template <typename Pred> bool RunUntil(Pred done, double dt, int maxSteps)
    {
        for (int i = 0; i < maxSteps; ++i)
        {
            if (done())
                return true;
            Step(dt);
        }
        return done();
    }

    // The first object of that name over the scene's spaces.
    static KRO::GameObject* Find(const std::string& name);
    // The scene change requested and not yet carried out ("" when none).
    static std::string PendingScene();
    // The scene's name.
    static std::string SceneName();
    // The settings document.
    static nlohmann::json& Settings();

    // Where the settings and the test's own files go.
    EngineReset mEngine;
    std::string mScratch;
    HeldPads mPads;
    double mNow = 1000.0;
    XdgDataHomeOverride mXdg;
};

} // namespace KROTest
