#pragma once
// TestFighter: a character for tests only. It builds all 24 action states from the common state classes,
// each playing one animation of the test skeleton (SkeletonBuilder.h), places small attack boxes, fills its
// sound, duration and counter-move tables from fixed names, and subscribes the five fight events the way the
// real characters do. It has no hit table of its own; a test that needs one sets mHitTable.
#include "Game/Fighters/KROFighter.h"

#include <map>
#include <string>

namespace KROTest::Fight
{

class TestFighter : public KRO::Fighter
{
    KRO_RTTI(TestFighter, Fighter)
  public:
    struct HitRow
    {
        int mKind;
        int mDamage;
        const char* mReaction;
    };

    void OnCreate() override;
    void LateInitialize() override;
    void OnDestroy() override;
    void BuildStates() override;
    // Common events first; then "hit" looks mHitTable up by action id and sends a HitEvent keyed by this
    // fighter (the jump ids place the 800 x 800 box first).
    void OnSpineEvent(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                      spine::Event* event) override;
    // A request naming the current state is ignored, as the characters do.
    bool OnChangeStateEvent(KRO::ChangeStateEvent* event) override;

    std::map<int, HitRow> mHitTable;
    int mHitEventsSent = 0;
};

// The sound name TestFighter tables for action id `id`: "test <id>.wav".
std::string TestSoundName(int id);

} // namespace KROTest::Fight
