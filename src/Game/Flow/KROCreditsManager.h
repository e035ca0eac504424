#pragma once
// CreditsManager: the credits screen. The scene camera ("Camera") starts at y 100 and zooms out to a scale
// above 1.5 ("Setup"), then sinks slowly through the tall credits scene ("Lowering"): Up / W / pad up raise it,
// Down / S / pad down speed it up, and below y -11750 the game returns to the main menu. Escape (on release)
// or pad 1's B (held) leave at any time, tested before the states run.
//
// Speeds are the ones the screen was tuned with at 60 frames per second, made frame-rate independent (see
// Screen::RateStep): zoom 0.36 per second, sinking 27 units per second, 180 with Up or Down held.
//
// Without a "Camera" object (or one without a TransformComp) the screen reports it once and waits for the
// exit inputs.
#include "Engine/Logic/KROLogicComp.h"

namespace KRO
{

class TransformComp;

class CreditsManager : public LogicComp
{
    KRO_RTTI(CreditsManager, LogicComp)
  public:
    static constexpr float kStartY = 100.0f;
    static constexpr float kEndY = -11750.0f;
    static constexpr float kFullScale = 1.5f;

    CreditsManager() = default;
    ~CreditsManager() override = default;

    // Clears the camera reference, adds "Setup" and "Lowering" (once) and enters "Setup".
    void LateInitialize() override;
    // The exit inputs, else every machine's update.
    void Update() override;

    TransformComp* mCamera = nullptr; // the transform of the object named "Camera"

  private:
    bool mbStatesBuilt = false;
};

} // namespace KRO
