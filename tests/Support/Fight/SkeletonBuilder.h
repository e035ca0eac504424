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
// A skeleton with every animation the named character plays or reads a length from (the fighter data's names
// table), each `length` seconds long; its attacks carry "prep", "recovery" and "fin", its hitting animations
// "hit", at the same times as the test fighter's, and the table's further events sit at 0.2 s. Animations in
// `leaveOut` are not made.
SkeletonBuilder CharacterSkeleton(const std::string& type, float length = 0.5f,
                                  const std::vector<std::string>& leaveOut = {});
// The projectile and effect skeleton: the four flight animations in their fixed order, then the hit
// animations ("cat minibomb floor" 0.3 s, "cat yarn bomb" 0.4 s).
SkeletonBuilder EffectsSkeleton();
// The name TestFighter objects give their SkeletonAnimComp.
inline constexpr const char* kTestSkeletonName = "test fighter.spinedata";

} // namespace KROTest::Fight
