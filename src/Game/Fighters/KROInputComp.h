#pragma once
// InputComp: one player's keyboard or own game pad turned into action names for the fighter on the same
// object. It decides nothing about the fight: every action goes out as an InputCompEvent keyed by this
// component, and the fighter (subscribed there) applies its command rules.
//
// Two places do the work:
//   OnInputEvent  inside Input::Update, on every InputEvent: block, jump, the three attacks, walks, dashes
//                 and idles. It reads the whole key table as it stands at that moment (Input advances the
//                 table code by code while it raises the events), so a key that went down acts in the frame
//                 after, and it may raise the same action more than once per frame.
//   Update        in the logic pass: the choice of device, the three-press sequence buffer and the two
//                 specials, then the slots and the specials refreshed for the device and the facing.
//
// Keys use the desktop virtual-key numbering of Input::mKeys; the pad is the player's own (pad 0 for player 1,
// pad 1 for player 2), read by its XInput button masks and its left stick. While the pad is the current device
// the slots hold pad masks and the key tests are skipped altogether (masks 1, 2, 4 and 8 would otherwise read
// as keys). A held key makes the keyboard the device, a newly pressed button of the own pad the pad. Sequence
// presses come from the own pad only, and the 3 s sequence window opens when a press enters the empty buffer,
// so the first special after a pause counts.
//
// Linked: LateInitialize found a Yokai, Moth, Cat or Mafia on the owner and points at its two release clocks
// and its facing. Without a link there are no walks or dashes and the specials keep their first form.
//
// Block: only the LogicComp keys. Main thread only.
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Platform/KROFRC.h"

#include <string>
#include <vector>

namespace KRO
{

class InputEvent;

class InputComp : public LogicComp
{
    KRO_RTTI(InputComp, LogicComp)
  public:
    // The eight action slots, in their order.
    enum Slot
    {
        kJump,
        kDown,
        kLeft,
        kRight,
        kBlock,
        kKick,
        kHorizontal,
        kVertical,
        kSlotCount
    };

    struct SpecialMove
    {
        std::vector<int> mSequence; // three slot values, oldest first
        std::string mName;          // "Special1" or "Special2"
    };

    InputComp() = default;
    ~InputComp() override;

    // Subscribes OnInputEvent (broadcast), takes the player from the owner's tag ("Player2" is player 2,
    // anything else player 1), fills the slots with that player's keys and builds the watch list and the
    // specials.
    void OnCreate() override;
    // Links the character on the owner (a later of Yokai, Moth, Cat, Mafia replaces an earlier) and makes the
    // keyboard the device. Safe to run twice.
    void LateInitialize() override;
    // Removes the subscription OnCreate made.
    void OnDestroy() override;
    // UpdateSequence, MatchSpecials, then the slots and (when linked) the specials refreshed.
    void Update() override;
    // The two release clocks as text, while linked (KROInputCompEdit.cpp); always false.
    bool Edit() override;

    // The immediate actions: nothing while the engine is paused or input is locked; else the release clocks,
    // then the first rule that holds (see the cpp), or an "Idle" per released direction.
    bool OnInputEvent(InputEvent* event);
    // Device choice, the 3 s timeout of the buffer, and this frame's presses into the buffer.
    void UpdateSequence();
    // A full buffer equal to a special's sequence raises that special and empties the buffer.
    void MatchSpecials();

    // The keyboard set of a player and the pad masks, slot by slot.
    static const int kPlayer1Keys[kSlotCount];
    static const int kPlayer2Keys[kSlotCount];
    static const int kPadMasks[kSlotCount];
    // Seconds of the sequence window.
    static constexpr float kSequenceWindow = 3.0f;
    // A release clock between these (both excluded) turns a held direction into a dash.
    static constexpr float kDashWindowOpen = 0.1f;
    static constexpr float kDashWindowClose = 0.3f;

    bool mbPadActive = false;           // the own pad is the current device: the slots hold pad masks
    Stopwatch mSequenceStopwatch;       // real time since the sequence window opened
    bool mbIsPlayer1 = true;            // player 1: first key set and pad 0; player 2: second set and pad 1
    std::vector<int> mSequenceBuffer;   // the last presses, oldest first, at most 3
    std::vector<int> mWatchList;        // keyboard codes whose presses enter the buffer; never rebuilt
    float* mRightClock = nullptr;       // the linked fighter's seconds since Right was released
    float* mLeftClock = nullptr;        // the linked fighter's seconds since Left was released
    std::vector<SpecialMove> mSpecials; // "Special1", "Special2"
    int* mFacing = nullptr;             // the linked fighter's facing, +1 right, -1 left
    int mSlots[kSlotCount] = {};        // key codes (keyboard) or pad masks (pad)
    int mSpareSlots[2] = {};            // always 0; they only enter the watch list

    bool IsLinked() const { return mRightClock && mLeftClock && mFacing; }
    // The own pad's XInput user index.
    unsigned OwnPad() const { return mbIsPlayer1 ? 0u : 1u; }

  private:
    void FillSlots();
    void BuildSpecials(int back, int forward);
    void Raise(const char* action);
    void Push(int code);
    void PrintBuffer() const;

    // Key tests on a slot's value: false for values above 255 and while the pad is the device.
    bool KeyHeld(int code) const;
    bool KeyPressed(int code) const;
    bool KeyReleased(int code) const;
    // Tests on the own pad; false while it is not connected.
    bool PadHeld(unsigned mask) const;
    bool PadPressed(unsigned mask) const;
    bool PadReleased(unsigned mask) const;
    bool OwnPadButtonPressed() const;
    float StickX() const;
    float PrevStickX() const;
    float StickY() const;
    float PrevStickY() const;
    bool RightReleased() const;
    bool LeftReleased() const;

    bool mbSubscribed = false;
};

} // namespace KRO
