#pragma once
// The real game in its own window, as the program starts it, for tests that drive it frame by frame from a
// MainEngine subclass (an override of Present sees every frame just before its buffers swap): the game state
// that boots the game and then goes to a first scene, real key events through SDL's queue, and pictures of
// the back buffer saved under build/artifacts.
#include "Engine/Core/KROBase.h"
#include "Engine/Editor/KROEditor.h"
#include "Support/NoPads.h"

#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

namespace KRO
{
class MainEngine;
}

namespace KROTest
{

// A picture of the back buffer.
struct Shot
{
    std::vector<uint8_t> pixels; // RGBA, bottom row first
    int width = 0, height = 0;
    std::string path; // where it was saved

    // Mean colour of a rectangle given in 1920 x 1080 screen pixels from the top-left.
    std::vector<double> Mean(int x0, int y0, int x1, int y1) const;
};

// Reads the back buffer of the game's window and saves it as artifacts/<name>.
Shot CaptureBackBuffer(const std::string& name);

// A key event for the game's window, through SDL's queue as a real key press arrives.
void PushKey(SDL_Keycode key, SDL_Scancode scancode, bool down);

// The game state of the program, which sends the game on to `scene` once its boot is done ("" leaves it in
// the intro).
class GameInScene : public KRO::Editor
{
  public:
    explicit GameInScene(std::string scene) : mScene(std::move(scene)) {}
    void Load() override;

  private:
    std::string mScene;
};

// One run of the game: on construction no pads, message boxes recorded and SDL's signal handlers off; Run
// puts `engine` in the MainEngine singleton's place with `settings`, starts the systems and runs the frame
// loop until the window closes. End (or the destructor) deletes every singleton and shuts the platform down,
// as at the end of the program.
class GameWindowRun
{
  public:
    GameWindowRun();
    ~GameWindowRun();
    GameWindowRun(const GameWindowRun&) = delete;
    GameWindowRun& operator=(const GameWindowRun&) = delete;

    // False when the systems did not start (nothing ran then).
    bool Run(KRO::MainEngine* engine, const KRO::json& settings, const std::string& scene);
    void End();

  private:
    NoPads mNoPads;
    bool mbEnded = false;
};

} // namespace KROTest
