#pragma once
// Slider: a volume bar the player drags with the mouse or moves with a slider button. It keeps a fill value
// (0 empty, 1 full), hands it to its sprite's program "Slider.shader" as the uniform "T" just before the
// sprite draws, and lets the mouse drag the knob (the point the fill reaches on the bar). VolumeSlider applies
// the value to the master volume, MusicSlider to the music group; neither is saved, so the boot volumes come
// back with the next start.
//
// Block: the LogicComp block ("Brain") alone; its machines are never run.
#include "Engine/Logic/KROLogicComp.h"

namespace KRO
{

class PreDrawEvent;
class Renderable;

class Slider : public LogicComp
{
    KRO_RTTI(Slider, LogicComp)
  public:
    // Tags the owner "Slider".
    void OnCreate() override;
    // The exact-type Renderable of the owner takes "Slider.shader" and "White.png"; the draw handler is
    // subscribed once under the owner; the ends come from the sprite's world transform; grab radius 50.
    void LateInitialize() override;
    // Unsubscribes the draw handler.
    void OnDestroy() override;
    // Mouse drag: with the left button down within the grab radius of the knob, the fill follows the mouse x
    // clamped to the bar. Sets mbChanged; applies nothing.
    void Update() override;
    bool Edit() override;

    // Sets "T" of the sprite's program to the fill. Returns false.
    bool OnPreDraw(PreDrawEvent* event);
    // Where the knob stands now (world units).
    float KnobX() const;

    float mLeft = 0.0f;
    float mFill = 0.0f;
    float mRight = 0.0f;
    float mGrabRadius = 0.0f;
    bool mbChanged = false;
    Renderable* mSprite = nullptr; // not owned

  protected:
    // The fill clamped to [0, 1] and the changed flag cleared; true when there was a change to apply.
    bool TakeChange();
    // The music channel of the engine to group 0 x master, after either volume changed.
    static void RefreshMusicChannel();

  private:
    bool mbSubscribed = false;
};

class VolumeSlider : public Slider
{
    KRO_RTTI(VolumeSlider, Slider)
  public:
    // Slider's, then the fill from the master volume.
    void LateInitialize() override;
    // Slider's, then a change sets the master volume.
    void Update() override;
};

class MusicSlider : public Slider
{
    KRO_RTTI(MusicSlider, Slider)
  public:
    // Slider's, then the fill from the music group's volume.
    void LateInitialize() override;
    // Slider's, then a change sets the music group's volume.
    void Update() override;
};

} // namespace KRO
