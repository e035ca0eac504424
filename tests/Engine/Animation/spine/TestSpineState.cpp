// Animation state on track 0: timelines and curves, events and notices, mixing, holding and re-entrancy.

#include "SpineTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace spine;

namespace
{

// Checks an animation state by driving it in fixed time steps and comparing the resulting local
// bone values, slots, draw order and listener notices. Most tests build a World from this rig,
// queue animations on track 0, call Step and then read the skeleton or the recorder; the curve and
// colour tests apply an animation directly, with no state between. The rig keeps numbers easy to
// trace: "A" and "Once" last 1 second, while "B" has keys only at time 0 and so has no length.
// Bones b1 to b4 differ in which animations key them, which the mixing tests depend on.
const char* kStateRig = R"({"skeleton":{"spine":"4.1.17"},
 "bones":[{"name":"root"},{"name":"b1","parent":"root"},{"name":"b2","parent":"root","x":5},
          {"name":"b3","parent":"root"},{"name":"b4","parent":"root"}],
 "slots":[{"name":"s0","bone":"root","attachment":"a"},{"name":"s1","bone":"root"},{"name":"s2","bone":"root"}],
 "skins":[{"name":"default","attachments":{"s0":{"a":{"path":"head"},"x":{"path":"hand"}}}}],
 "events":{"start":{},"mid":{"int":3},"end":{},"hit":{}},
 "animations":{
  "Loop":{"events":[{"time":0,"name":"start"},{"time":0.5,"name":"mid","string":"m"},{"time":1,"name":"end"}]},
  "A":{"bones":{"b1":{"rotate":[{"value":90},{"time":1,"value":90}]},"b2":{"translatex":[{"value":10}]}},
       "events":[{"time":0.5,"name":"hit"}]},
  "B":{"bones":{"b1":{"rotate":[{"value":0}]},"b4":{"translatey":[{"value":20}]}}},
  "Once":{"bones":{"b1":{"rotate":[{"value":0},{"time":1,"value":90}]}},"events":[{"time":1,"name":"end"}]},
  "Curves":{"bones":{
     "b1":{"rotate":[{"value":0,"curve":[0.25,0,0.75,100]},{"time":1,"value":100}]},
     "b2":{"rotate":[{"value":10,"curve":"stepped"},{"time":1,"value":50}]},
     "b3":{"rotate":[{"value":0,"curve":[0.3,50,0.7,-50]},{"time":1,"value":0}]},
     "b4":{"scale":[{"time":0.5,"x":2,"y":3},{"time":1.5,"x":4,"y":1}]}}},
  "Colors":{"slots":{"s0":{"rgba":[{"color":"ff000000"},{"time":1,"color":"00ff00ff"}],
                            "attachment":[{"time":0.5,"name":"x"},{"time":0.75,"name":null}]}}},
  "Order":{"drawOrder":[{"time":0.5,"offsets":[{"slot":"s0","offset":2}]}]}
 }})";

// One delivered notice, with names copied into strings so that it can still be compared after its
// entry has been disposed. The event name is empty for notices that carry no event.
struct Notice
{
    EventType type;
    std::string animation;
    std::string event;
    bool operator==(const Notice& o) const { return type == o.type && animation == o.animation && event == o.event; }
};

// Lets a failed comparison print readable notices; the type comes out as its number, as pinned in
// EventTypeNumbering.
std::ostream& operator<<(std::ostream& os, const Notice& n)
{
    return os << "{" << n.type << "," << n.animation << "," << n.event << "}";
}

// Listener that logs each notice and then hands it to an optional hook, through which a test can
// act from inside the delivery.
class Recorder : public AnimationStateListenerObject
{
  public:
    void callback(AnimationState* state, EventType type, TrackEntry* entry, Event* event) override
    {
        notices.push_back({type, entry && entry->getAnimation() ? entry->getAnimation()->getName() : "",
                           event ? event->getData().getName() : ""});
        // The hook runs after the notice is logged, so if it calls setAnimation and that raises
        // more notices, they land behind the one that caused them and the log keeps its order.
        if (onNotice)
            onNotice(state, type, entry, event);
    }
    // Reduces the log to the names of fired animation events, in delivery order, leaving out
    // start, interrupt, end, complete and dispose.
    std::vector<std::string> Events() const
    {
        std::vector<std::string> out;
        for (const Notice& n : notices)
            if (n.type == EventType_Event)
                out.push_back(n.event);
        return out;
    }
    // Grows for the life of the World; tests clear it to look only at what follows.
    std::vector<Notice> notices;
    std::function<void(AnimationState*, EventType, TrackEntry*, Event*)> onNotice;
};

// Owns everything one test needs. The order of the members matters: skeleton, mixes and state are
// built from raw pointers to members above them, and destruction runs in reverse. The recorder is
// therefore destroyed before the state that points to it, which relies on the state's destructor
// delivering no notices; DestructorCallsNoListener checks that rule.
struct World
{
    std::unique_ptr<spinetest::Loaded> loaded;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationStateData> mixes;
    std::unique_ptr<AnimationState> state;
    Recorder recorder;

    World()
    {
        loaded = spinetest::LoadText(kStateRig);
        // A fatal ASSERT cannot be used here, because it returns from the enclosing function in a
        // way a constructor does not allow.
        EXPECT_NE(loaded->data, nullptr) << loaded->error;
        skeleton = std::make_unique<Skeleton>(loaded->data.get());
        mixes = std::make_unique<AnimationStateData>(loaded->data.get());
        state = std::make_unique<AnimationState>(mixes.get());
        state->setListener(&recorder);
    }
    Animation* Anim(const char* name) { return loaded->data->findAnimation(name); }
    Bone& BoneAt(const char* name) { return *skeleton->findBone(name); }
    // Advances time first and then poses the skeleton, so the pose and the fired events belong to
    // the new time. World transforms are not updated here, which is why the tests read local
    // values such as getRotation and getX.
    void Step(float seconds)
    {
        state->update(seconds);
        state->apply(*skeleton);
    }
};

} // namespace

// Pins the values because code that stores or prints a type as a number depends on them.
TEST(SpineState, EventTypeNumbering)
{
    EXPECT_EQ(EventType_Start, 0);
    EXPECT_EQ(EventType_Interrupt, 1);
    EXPECT_EQ(EventType_End, 2);
    EXPECT_EQ(EventType_Complete, 3);
    EXPECT_EQ(EventType_Dispose, 4);
    EXPECT_EQ(EventType_Event, 5);
}

// A key at time 0 must fire on the first apply even though no time has passed, and a second apply
// at the same time must not repeat it.
TEST(SpineState, EventsFireAtZeroAndOncePerPass)
{
    World w;
    w.state->setAnimation(0, w.Anim("Loop"), true);
    w.Step(0);
    EXPECT_EQ(w.recorder.Events(), (std::vector<std::string>{"start"}));
    w.Step(0);
    EXPECT_EQ(w.recorder.Events().size(), 1u); // no time passed: nothing new
    for (int i = 0; i < 20; ++i)
        w.Step(0.125f); // to track time 2.5, exactly
    // An eighth of a second is exact in binary floating point, so steps land right on the keys at
    // 0.5 and 1. A key on such a boundary must be counted in just one of the two steps that share
    // it.
    std::vector<std::string> events = w.recorder.Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "start"), 3); // t = 0, 1, 2
    EXPECT_EQ(std::count(events.begin(), events.end(), "mid"), 3);   // t = 0.5, 1.5, 2.5
    EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 2);   // t = 1, 2
    EXPECT_EQ(events.back(), "mid");
}

// The step from 0.75 to 1.25 covers two ranges of the animation, 0.75 to 1 and 0 to 0.25. "mid" at
// 0.5 lies in neither, so only "end" and "start" fire, with the complete notice between them.
TEST(SpineState, LoopWrapDeliversTailThenCompleteThenHead)
{
    World w;
    w.state->setAnimation(0, w.Anim("Loop"), true);
    w.Step(0.75f);
    w.recorder.notices.clear();
    w.Step(0.5f); // 0.75 -> 1.25: wraps past 1.0
    const std::vector<Notice> expected = {
        {EventType_Event, "Loop", "end"}, {EventType_Complete, "Loop", ""}, {EventType_Event, "Loop", "start"}};
    EXPECT_EQ(w.recorder.notices, expected);
}

TEST(SpineState, EventCarriesItsKeyValues)
{
    World w;
    // Read after Step has returned, so the event object has to outlive the callback that delivers
    // it.
    Event* seen = nullptr;
    w.recorder.onNotice = [&](AnimationState*, EventType type, TrackEntry*, Event* e)
    {
        if (type == EventType_Event && e->getData().getName() == "mid")
            seen = e;
    };
    w.state->setAnimation(0, "Loop", true);
    w.Step(0.6f);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->getIntValue(), 3); // the event's default
    EXPECT_EQ(seen->getStringValue(), "m");
    // The time is that of the key, not the 0.6 the track had reached when the event fired.
    EXPECT_FLOAT_EQ(seen->getTime(), 0.5f);
}

// The second step runs from 0.34 to 0.54 and crosses the key at 0.5 again. The entry does not
// loop, so the repeat can only come from the rewind.
TEST(SpineState, SettingTrackTimeBackFiresTheKeysAgain)
{
    World w;
    w.state->setAnimation(0, w.Anim("A"), false);
    w.Step(0.6f);
    EXPECT_EQ(w.recorder.Events(), (std::vector<std::string>{"hit"}));
    w.state->getCurrent(0)->setTrackTime(0.34f);
    w.Step(0.2f);
    EXPECT_EQ(w.recorder.Events(), (std::vector<std::string>{"hit", "hit"}));
}

// A is replaced at 0.4, before its key at 0.5. The 14 steps add up to 0.7 seconds, enough for the
// 0.5 second mix and for the old entry to be dropped afterwards. B has no events, so anything
// recorded would have come from A.
TEST(SpineState, NoEventsFromAnEntryBeingMixedOut)
{
    World w;
    w.mixes->setMix("A", "B", 0.5f);
    w.state->setAnimation(0, w.Anim("A"), true);
    w.Step(0.4f);
    w.state->setAnimation(0, w.Anim("B"), true);
    for (int i = 0; i < 14; ++i)
        w.Step(0.05f); // A's own time passes its "hit" key at 0.5 during the mix
    EXPECT_TRUE(w.recorder.Events().empty());
    // A left after the mix, with end and dispose.
    EXPECT_EQ(w.state->getCurrent(0)->getMixingFrom(), nullptr);
    const Notice end{EventType_End, "A", ""}, dispose{EventType_Dispose, "A", ""};
    auto it = std::find(w.recorder.notices.begin(), w.recorder.notices.end(), end);
    ASSERT_NE(it, w.recorder.notices.end());
    EXPECT_EQ(*(it + 1), dispose);
}

// Follows four bones through a switch without a mix: b1 is keyed by both animations, b2 only by A,
// b4 only by B and b3 by neither. The translate key adds to the setup position, so A puts b2 at 5
// + 10 = 15.
TEST(SpineState, MixZeroReturnsOldOnlyBonesToSetupAndLeavesUnkeyedBonesAlone)
{
    World w;
    w.state->setAnimation(0, w.Anim("A"), true);
    w.Step(0.1f);
    EXPECT_FLOAT_EQ(w.BoneAt("b1").getRotation(), 90);
    EXPECT_FLOAT_EQ(w.BoneAt("b2").getX(), 15);
    w.BoneAt("b3").setX(42); // game code's own value on a bone no animation keys

    w.state->setAnimation(0, w.Anim("B"), true); // no mix set: 0 s
    w.Step(0.016f);
    EXPECT_FLOAT_EQ(w.BoneAt("b1").getRotation(), 0);
    EXPECT_FLOAT_EQ(w.BoneAt("b2").getX(), 5); // keyed only by A: back to setup
    EXPECT_FLOAT_EQ(w.BoneAt("b4").getY(), 20);
    EXPECT_FLOAT_EQ(w.BoneAt("b3").getX(), 42);
    // The outgoing entry is only required to be gone after this second step, so game code's value
    // for b2 is written after it.
    w.Step(0.016f);
    EXPECT_EQ(w.state->getCurrent(0)->getMixingFrom(), nullptr);
    w.BoneAt("b2").setX(-3); // once A is gone, nothing writes b2 any more
    w.Step(0.016f);
    EXPECT_FLOAT_EQ(w.BoneAt("b2").getX(), -3);
    EXPECT_FLOAT_EQ(w.BoneAt("b3").getX(), 42);
}

// After 0.05 of the 0.1 second mix each weight is one half: b2 is at 5 + 10 * 0.5 = 10 and b4 at
// 20 * 0.5 = 10. The next step completes the mix, and the one after it is where the old entry must
// be gone.
TEST(SpineState, CrossFadeAtItsMidpoint)
{
    World w;
    w.mixes->setMix("A", "B", 0.1f);
    w.state->setAnimation(0, w.Anim("A"), true);
    w.Step(0.2f);
    w.BoneAt("b3").setX(42);
    TrackEntry* b = w.state->setAnimation(0, w.Anim("B"), true);
    EXPECT_FLOAT_EQ(b->getMixDuration(), 0.1f);
    w.Step(0.05f);
    EXPECT_NEAR(w.BoneAt("b1").getRotation(), 45, 1e-4); // both keyed: halfway from A's 90 to B's 0
    EXPECT_NEAR(w.BoneAt("b2").getX(), 10, 1e-4);        // A only: halfway back to setup 5
    EXPECT_NEAR(w.BoneAt("b4").getY(), 10, 1e-4);        // B only: halfway from setup 0
    EXPECT_FLOAT_EQ(w.BoneAt("b3").getX(), 42);
    w.Step(0.05f);
    EXPECT_NEAR(w.BoneAt("b1").getRotation(), 0, 1e-4);
    EXPECT_NEAR(w.BoneAt("b2").getX(), 5, 1e-4);
    EXPECT_NEAR(w.BoneAt("b4").getY(), 20, 1e-4);
    w.Step(0.05f);
    EXPECT_EQ(w.state->getCurrent(0)->getMixingFrom(), nullptr);
}

// From 170 to -170 the short way is 20 degrees through 180, so the midpoint is 180; plain
// interpolation of the two numbers would give 0.
TEST(SpineState, RotationMixesTakeTheShortWay)
{
    auto loaded = spinetest::LoadText(
        R"({"bones":[{"name":"root"},{"name":"b","parent":"root"}],"animations":{)"
        R"("P":{"bones":{"b":{"rotate":[{"value":170}]}}},"Q":{"bones":{"b":{"rotate":[{"value":-170}]}}}}})");
    ASSERT_NE(loaded->data, nullptr);
    Skeleton sk(loaded->data.get());
    AnimationStateData mixes(loaded->data.get());
    mixes.setMix("P", "Q", 1.0f);
    AnimationState state(&mixes);
    state.setAnimation(0, "P", true);
    state.update(0);
    state.apply(sk);
    state.setAnimation(0, "Q", true);
    state.update(0.5f);
    state.apply(sk);
    // Folding by 360 and taking the absolute value accepts 180, -180 and 540 alike, since they are
    // the same direction.
    EXPECT_NEAR(std::fabs(std::remainder(sk.getBones()[1]->getRotation(), 360.0f)), 180, 1e-3);
}

// Track time keeps running to 2 while animation time stops at the end, 1. The later steps must
// neither remove the entry nor repeat its complete notice or its last key.
TEST(SpineState, NonLoopingEntryHoldsItsLastPoseAndStaysCurrent)
{
    World w;
    TrackEntry* once = w.state->setAnimation(0, w.Anim("Once"), false);
    w.Step(0.5f);
    EXPECT_NEAR(w.BoneAt("b1").getRotation(), 45, 1e-4);
    EXPECT_FALSE(once->isComplete());
    w.Step(1.5f);
    EXPECT_EQ(w.state->getCurrent(0), once);
    EXPECT_FLOAT_EQ(once->getTrackTime(), 2.0f);
    EXPECT_FLOAT_EQ(once->getAnimationTime(), 1.0f);
    EXPECT_GE(once->getTrackTime(), once->getAnimationEnd() - once->getAnimationStart());
    EXPECT_NEAR(w.BoneAt("b1").getRotation(), 90, 1e-4);
    w.Step(1.0f);
    EXPECT_EQ(w.state->getCurrent(0), once);
    EXPECT_NEAR(w.BoneAt("b1").getRotation(), 90, 1e-4);
    int completes = 0, ends = 0;
    for (const Notice& n : w.recorder.notices)
    {
        completes += n.type == EventType_Complete;
        ends += n.type == EventType_Event && n.event == "end";
    }
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(ends, 1); // the key at the very end fires once
}

// A looping entry wraps its animation time, so 2.25 on a 1 second animation gives 0.25. The
// state's time scale multiplies the step: 0.25 * 2 moves the track from 2.25 to 2.75.
TEST(SpineState, TrackTimeAndAnimationTime)
{
    World w;
    TrackEntry* e = w.state->setAnimation(0, w.Anim("A"), true);
    EXPECT_EQ(e->getAnimationStart(), 0);
    EXPECT_FLOAT_EQ(e->getAnimationEnd(), 1);
    w.state->update(2.25f);
    EXPECT_FLOAT_EQ(e->getTrackTime(), 2.25f);
    EXPECT_FLOAT_EQ(e->getAnimationTime(), 0.25f);
    w.state->setTimeScale(2);
    w.state->update(0.25f);
    EXPECT_FLOAT_EQ(e->getTrackTime(), 2.75f);
    // A zero-length looping animation stays at its start.
    TrackEntry* b = w.state->setAnimation(0, w.Anim("B"), true);
    w.state->update(1);
    EXPECT_EQ(b->getAnimationTime(), 0);
}

// The restart must not be treated as a no-op. With no mix set, applying the new entry at time 0
// puts b1 back to 0 from the 45 it had reached.
TEST(SpineState, SameAnimationAgainStartsANewEntryAtZero)
{
    World w;
    TrackEntry* first = w.state->setAnimation(0, w.Anim("Once"), false);
    w.Step(0.5f);
    TrackEntry* second = w.state->setAnimation(0, w.Anim("Once"), false);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->getTrackTime(), 0);
    w.Step(0);
    EXPECT_NEAR(w.BoneAt("b1").getRotation(), 0, 1e-4);
}

// Whether the old entry was ever applied decides its fate. An unapplied one has left no pose to
// mix from, so end and dispose arrive before the new start; an applied one is only interrupted and
// stays reachable through getMixingFrom.
TEST(SpineState, NoticesForReplacingAppliedAndUnappliedEntries)
{
    World w;
    w.state->setAnimation(0, w.Anim("A"), true);
    EXPECT_EQ(w.recorder.notices, (std::vector<Notice>{{EventType_Start, "A", ""}}));
    w.recorder.notices.clear();
    // A never applied: it is dropped at once.
    w.state->setAnimation(0, w.Anim("B"), true);
    const std::vector<Notice> dropped = {{EventType_Interrupt, "A", ""},
                                         {EventType_End, "A", ""},
                                         {EventType_Dispose, "A", ""},
                                         {EventType_Start, "B", ""}};
    EXPECT_EQ(w.recorder.notices, dropped);
    EXPECT_EQ(w.state->getCurrent(0)->getMixingFrom(), nullptr);
    w.Step(0.1f);
    w.recorder.notices.clear();
    // B was applied: it mixes out.
    w.state->setAnimation(0, w.Anim("A"), true);
    EXPECT_EQ(w.recorder.notices, (std::vector<Notice>{{EventType_Interrupt, "B", ""}, {EventType_Start, "A", ""}}));
    ASSERT_NE(w.state->getCurrent(0)->getMixingFrom(), nullptr);
    EXPECT_EQ(w.state->getCurrent(0)->getMixingFrom()->getAnimation()->getName(), "B");
}

// The "hit" key at 0.5 swaps in "Once" during delivery, and each of its first three completes
// starts it again from the middle. That takes about 0.5 + 1 + 3 * 0.5 = 3 seconds of the 10
// simulated, so the last entry has long been holding its end pose of 90 when the checks run.
TEST(SpineState, SetAnimationFromInsideAListenerIsSafe)
{
    World w;
    w.mixes->setMix("A", "Once", 0.2f);
    int restarts = 0;
    w.recorder.onNotice = [&](AnimationState* state, EventType type, TrackEntry* entry, Event* event)
    {
        if (type == EventType_Event && event->getData().getName() == "hit")
            state->setAnimation(0, w.Anim("Once"), false);
        // Without the limit each restart would complete and restart again, and no entry would be
        // left to hold its final pose.
        if (type == EventType_Complete && entry->getAnimation()->getName() == "Once" && restarts < 3)
        {
            ++restarts;
            state->setAnimation(0, w.Anim("Once"), false);
            // Depends on setAnimation making the new entry current at once, even during a
            // callback; otherwise this would move the time of the old one.
            state->getCurrent(0)->setTrackTime(0.5f);
        }
        if (type == EventType_Dispose)
            entry->setTrackTime(-1); // the entry is still alive while its dispose is delivered
    };
    w.state->setAnimation(0, w.Anim("A"), true);
    for (int i = 0; i < 200; ++i)
        w.Step(0.05f);
    EXPECT_EQ(restarts, 3);
    ASSERT_NE(w.state->getCurrent(0), nullptr);
    EXPECT_EQ(w.state->getCurrent(0)->getAnimation()->getName(), "Once");
    EXPECT_NEAR(w.BoneAt("b1").getRotation(), 90, 1e-4);
}

TEST(SpineState, DestructorCallsNoListener)
{
    World w;
    w.mixes->setMix("A", "B", 1.0f);
    w.state->setAnimation(0, w.Anim("A"), true);
    w.Step(0.1f);
    w.state->setAnimation(0, w.Anim("B"), true); // leaves a mix chain behind
    w.Step(0.1f);
    // The count catches notices that are logged and the flag those that reach the hook. Both are
    // taken while A is still 0.1 seconds into its 1 second mix, so there are two entries to tear
    // down.
    const size_t before = w.recorder.notices.size();
    bool called = false;
    w.recorder.onNotice = [&](AnimationState*, EventType, TrackEntry*, Event*) { called = true; };
    w.state.reset();
    EXPECT_FALSE(called);
    EXPECT_EQ(w.recorder.notices.size(), before);
}

// Rejected calls return null and leave the track empty, so apply reports false until a real
// animation has been set.
TEST(SpineState, OnlyTrackZeroAndRealAnimations)
{
    World w;
    EXPECT_EQ(w.state->setAnimation(1, w.Anim("A"), true), nullptr);
    // The cast picks the overload that takes an animation, as setAnimation also accepts a name.
    EXPECT_EQ(w.state->setAnimation(0, static_cast<Animation*>(nullptr), true), nullptr);
    EXPECT_EQ(w.state->setAnimation(0, "NoSuchAnimation", true), nullptr);
    EXPECT_EQ(w.state->getCurrent(0), nullptr);
    EXPECT_FALSE(w.state->apply(*w.skeleton));
    w.state->setAnimation(0, w.Anim("A"), true);
    EXPECT_EQ(w.state->getCurrent(1), nullptr);
    EXPECT_TRUE(w.state->apply(*w.skeleton));
}

// Mixes are stored per direction, so A to B says nothing about B to A. Names that are not found
// add no entry, and a pair without an entry gets the default mix, which starts at 0.
TEST(SpineState, MixTable)
{
    World w;
    EXPECT_EQ(w.mixes->getMix(w.Anim("A"), w.Anim("B")), 0);
    w.mixes->setMix("A", "B", 0.3f);
    w.mixes->setMix("A", "B", 0.1f); // replaces
    w.mixes->setMix("A", "Nope", 0.7f);
    w.mixes->setMix("Nope", "B", 0.7f);
    EXPECT_FLOAT_EQ(w.mixes->getMix(w.Anim("A"), w.Anim("B")), 0.1f);
    EXPECT_EQ(w.mixes->getMix(w.Anim("B"), w.Anim("A")), 0);
    w.mixes->setDefaultMix(0.25f);
    EXPECT_FLOAT_EQ(w.mixes->getMix(w.Anim("B"), w.Anim("A")), 0.25f);
}

TEST(SpineState, CurvesLinearSteppedAndBezier)
{
    World w;
    Animation* curves = w.Anim("Curves");
    EXPECT_FLOAT_EQ(curves->getDuration(), 1.5f);
    // Each sample starts from the setup pose, so a value left by an earlier sample cannot pass for
    // the result of this one.
    auto at = [&](float t)
    {
        w.skeleton->setBonesToSetupPose();
        curves->apply(*w.skeleton, t);
    };
    at(0.5f);
    EXPECT_NEAR(w.BoneAt("b1").getRotation(), 50, 1e-3); // symmetric ease: the middle is exact
    EXPECT_NEAR(w.BoneAt("b2").getRotation(), 10, 1e-6); // stepped holds
    EXPECT_NEAR(w.BoneAt("b3").getRotation(), 0, 1e-3);  // S-curve between equal values
    at(0.1f);
    // A straight line from 0 to 100 would give 10 at this time; the margin of 1 makes sure the
    // curve is really bent.
    EXPECT_LT(w.BoneAt("b1").getRotation(), 10 - 1); // eases in: below the straight line
    EXPECT_GT(w.BoneAt("b1").getRotation(), 0);
    at(0.25f);
    // The control values 50 and -50 lift the curve to about 14 here, whereas linear interpolation
    // between the equal ends would stay at 0.
    EXPECT_GT(w.BoneAt("b3").getRotation(), 5); // the S-curve leaves the equal end values
    at(0.999f);
    EXPECT_NEAR(w.BoneAt("b2").getRotation(), 10, 1e-6);
    at(1.0f);
    EXPECT_NEAR(w.BoneAt("b2").getRotation(), 50, 1e-6);
    // Scale multiplies the setup scale; before the first key the setup value holds; linear between keys.
    at(0.25f);
    EXPECT_FLOAT_EQ(w.BoneAt("b4").getScaleX(), 1);
    at(1.0f);
    EXPECT_NEAR(w.BoneAt("b4").getScaleX(), 3, 1e-5);
    EXPECT_NEAR(w.BoneAt("b4").getScaleY(), 2, 1e-5);
    // Past the last key at 1.5 its value is held.
    at(5.0f);
    EXPECT_NEAR(w.BoneAt("b4").getScaleX(), 4, 1e-5);
}

// The colour goes from opaque-less red to full green, so a quarter of the way red is 0.75 and
// green and alpha are 0.25. Attachment keys do not blend: "x" shows from 0.5, and the null key at
// 0.75 clears the slot.
TEST(SpineState, ColourAndAttachmentTimelines)
{
    World w;
    Animation* colors = w.Anim("Colors");
    Slot& s0 = *w.skeleton->findSlot("s0");
    Attachment* a = s0.getAttachment();
    ASSERT_NE(a, nullptr);
    colors->apply(*w.skeleton, 0.25f);
    EXPECT_NEAR(s0.getColor().r, 0.75f, 1e-5);
    EXPECT_NEAR(s0.getColor().g, 0.25f, 1e-5);
    EXPECT_NEAR(s0.getColor().a, 0.25f, 1e-5);
    EXPECT_EQ(s0.getAttachment(), a); // before the first attachment key: the setup attachment
    colors->apply(*w.skeleton, 0.6f);
    ASSERT_NE(s0.getAttachment(), nullptr);
    EXPECT_EQ(s0.getAttachment()->getName(), "x");
    colors->apply(*w.skeleton, 0.8f);
    EXPECT_EQ(s0.getAttachment(), nullptr);
}

// The offset of 2 moves s0 from place 0 to place 2 while the other slots keep their relative
// order, giving s1, s2, s0. B has no draw order key, so switching to it without a mix must bring
// the setup order back.
TEST(SpineState, DrawOrderTimelineAndMixOutToSetupOrder)
{
    World w;
    Vector<Slot*>& slots = w.skeleton->getSlots();
    w.state->setAnimation(0, w.Anim("Order"), false);
    w.Step(0.6f);
    EXPECT_EQ(w.skeleton->getDrawOrder(), (Vector<Slot*>{slots[1], slots[2], slots[0]}));
    w.state->setAnimation(0, w.Anim("B"), true);
    w.Step(0.01f);
    EXPECT_EQ(w.skeleton->getDrawOrder(), slots); // keyed only by the outgoing entry: setup order
}
