#pragma once
// FrameFreeze: the hit-stop. An impact switches off every component of both fighters' objects except their
// skeleton renderers, so their logic and animation stop while they stay visible; after strength / 100 / 3
// seconds of unscaled frame time it switches back on exactly the components it switched off (a component
// that was already off before the freeze stays off) and puts the fighters' skeleton renderers back on the
// normal "TextureMap.shader", which ends the hit flash. Children of the fighters (the attack box) are not
// touched. An impact during a freeze switches the fighters off again and only replaces the length, which is
// still measured from the first impact of the freeze.
//
// It sits on an object of the fight scene that is not a fighter. No block keys at all (not even "Brain").
#include "Engine/Logic/KROLogicComp.h"

#include <vector>

namespace KRO
{

class GameObject;
class IComp;
class ImpactEvent;

class FrameFreeze : public LogicComp
{
    KRO_RTTI(FrameFreeze, LogicComp)
  public:
    void FromJson(const json&) override {}
    void ToJson(json&) const override {}
    // Listens to impacts (broadcast).
    void OnCreate() override;
    // Finds the objects tagged "Player1" and "Player2" (null when missing: impacts are then ignored).
    void LateInitialize() override;
    void OnDestroy() override;
    // Counts the freeze time and releases the fighters once it passes the length.
    void Update() override;

    bool OnImpact(ImpactEvent* event);
    bool IsFreezing() const { return mbFreezing; }

    GameObject* mPlayer1 = nullptr;
    GameObject* mPlayer2 = nullptr;
    float mFreezeTime = 0.0f;
    float mFreezeLength = 0.0f;
    bool mbFreezing = false;

  private:
    void Freeze(GameObject* fighter);
    void Release(GameObject* fighter);
    // The components this freeze switched off, with their objects, to switch back on at release.
    struct Switched
    {
        GameObject* mObject;
        IComp* mComp;
    };
    std::vector<Switched> mSwitchedOff;
};

} // namespace KRO
