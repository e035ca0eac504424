#pragma once
// In-memory skeletons for fight tests: animations with their lengths and timed events, two skins ("NEUTRAL"
// and "CORRUPTED"), read by the real skeleton reader and filed as a SpineData resource, so a fighter's
// SkeletonAnimComp plays them and the real animation state fires their events.
#include <string>
#include <utility>
#include <vector>

namespace KRO
{
class SpineData;
template <typename T> class TResource;
} // namespace KRO

namespace KROTest::Fight
{

struct TimedEvent
{
    float mTime;
    std::string mName;
};

struct AnimationSpec
{
    std::string mName;
    float mDuration;
    std::vector<TimedEvent> mEvents;
};

class SkeletonBuilder
{
  public:
    SkeletonBuilder& Animation(const std::string& name, float duration, std::vector<TimedEvent> events = {});
    // The skeleton file text (the reader's JSON format), animations in the order they were added.
    std::string Json() const;
    // Reads the text and files it as the resource `resourceName` (replacing what the name held). Null when the
    // reader refused the text.
    KRO::TResource<KRO::SpineData>* Register(const std::string& resourceName) const;

    std::vector<AnimationSpec> mAnimations;
};

// The test fighter's skeleton: every animation the TestFighter's states play, with attack events
// ("prep", "hit", "recovery", "fin") placed well inside each attack and "footstep" in the walks.
SkeletonBuilder TestFighterSkeleton();
// The name TestFighter objects give their SkeletonAnimComp.
inline constexpr const char* kTestSkeletonName = "test fighter.spinedata";

} // namespace KROTest::Fight
