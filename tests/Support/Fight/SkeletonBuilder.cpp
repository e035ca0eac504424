/*
 * Builds small Spine skeletons from animation names, lengths and event times, without asset files.
 * Animation collects the specs, Json writes them out as skeleton text, and Register parses that
 * text and hands the result to the ResourceManager under a name. The free functions at the end
 * return builders filled with ready sets of animations; nothing is parsed until Register is called
 * on one.
 */
#include "Fight/SkeletonBuilder.h"

#include "Engine/Animation/KROSpineData.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Resources/KROResourceManager.h"

#include "Game/Fighters/KROFighterDataNames.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

namespace KROTest::Fight
{

using ordered = nlohmann::ordered_json;

SkeletonBuilder& SkeletonBuilder::Animation(const std::string& name, float duration, std::vector<TimedEvent> events)
{
    mAnimations.push_back({name, duration, std::move(events)});
    return *this;
}

std::string SkeletonBuilder::Json() const
{
    // ordered_json keeps keys in insertion order, where the plain json type would sort them by
    // name; the order of the Animation calls reaches the text only because of this.
    ordered root;
    root["skeleton"] = {{"spine", "4.1.24"}};
    root["bones"] = ordered::array({{{"name", "root"}}});
    root["slots"] = ordered::array();
    root["skins"] = ordered::array({{{"name", "default"}, {"attachments", ordered::object()}},
                                    {{"name", "NEUTRAL"}, {"attachments", ordered::object()}},
                                    {{"name", "CORRUPTED"}, {"attachments", ordered::object()}}});
    ordered events = ordered::object();
    // Spine resolves an animation's events by name against this table, so each name in use has to
    // be declared here. Assigning by key turns a repeated name, such as the two footsteps of
    // Move_F, into one entry.
    for (const AnimationSpec& animation : mAnimations)
        for (const TimedEvent& event : animation.mEvents)
            events[event.mName] = ordered::object();
    root["events"] = events;
    ordered animations = ordered::object();
    for (const AnimationSpec& animation : mAnimations)
    {
        // The animation's length is its last key: a still root rotation keyed at the end.
        ordered body;
        // The first key has no time and so sits at 0; with a duration of 0.5 the second sits at
        // 0.5 and gives the length. Spine takes the latest key over all timelines, so an event
        // placed after mDuration would lengthen the animation.
        body["bones"] = {
            {"root", {{"rotate", ordered::array({{{"value", 0}}, {{"time", animation.mDuration}, {"value", 0}}})}}}};
        if (!animation.mEvents.empty())
        {
            ordered list = ordered::array();
            for (const TimedEvent& event : animation.mEvents)
                list.push_back({{"time", event.mTime}, {"name", event.mName}});
            body["events"] = list;
        }
        // A name added twice keeps its first place but takes the later body.
        animations[animation.mName] = body;
    }
    root["animations"] = animations;
    return root.dump();
}

KRO::TResource<KRO::SpineData>* SkeletonBuilder::Register(const std::string& resourceName) const
{
    // The skins hold no attachments, so the reader has no region to look up and an atlas built
    // from zero bytes is enough.
    auto* atlas = new spine::Atlas("", 0, "", nullptr, false);
    spine::SkeletonJson reader(atlas);
    const std::string text = Json();
    spine::SkeletonData* skeleton = reader.readSkeletonData(text.c_str(), text.size());
    if (!skeleton)
    {
        std::fprintf(stderr, "test skeleton refused: %s\n", reader.getError().c_str());
        // No resource has taken the atlas on this path, so it is freed by hand; on success mAtlas
        // takes it over.
        delete atlas;
        return nullptr;
    }
    auto* data = KRO::GetInstance<KRO::Factory>()->Create<KRO::SpineData>();
    data->mAtlas.reset(atlas);
    data->mSkeletonData.reset(skeleton);
    // The state data keeps a pointer to the skeleton, so the skeleton has to live as long as the
    // state data is used.
    data->mStateData = std::make_unique<spine::AnimationStateData>(skeleton);
    auto* resource = KRO::GetInstance<KRO::ResourceManager>()->GetResource<KRO::SpineData>(resourceName.c_str());
    resource->SetRawResource(data, true);
    return resource;
}

SkeletonBuilder CharacterSkeleton(const std::string& type, float length, const std::vector<std::string>& leaveOut)
{
    SkeletonBuilder b;
    for (const KRO::FighterData::Character& c : KRO::FighterData::Characters())
    {
        // A type that matches no row leaves the builder empty; it is not reported as an error.
        if (c.type != type)
            continue;
        auto has = [](const std::vector<std::string_view>& list, const std::string& name)
        { return std::find(list.begin(), list.end(), name) != list.end(); };
        // Played names come first, then those listed only for a length; the search stops a name
        // found in both lists from being added twice.
        std::vector<std::string> names;
        for (const auto* list : {&c.played, &c.durations})
            for (std::string_view name : *list)
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.emplace_back(name);
        for (const std::string& name : names)
        {
            if (std::find(leaveOut.begin(), leaveOut.end(), name) != leaveOut.end())
                continue;
            std::vector<TimedEvent> events;
            if (has(c.attacks, name))
                events.push_back({0.05f, "prep"});
            if (has(c.hits, name))
                events.push_back({0.15f, "hit"});
            for (const KRO::FighterData::EventAt& at : c.events)
                if (at.animation == name)
                    events.push_back({0.2f, std::string(at.event)});
            if (has(c.attacks, name))
            {
                events.push_back({0.25f, "recovery"});
                events.push_back({0.4f, "fin"});
            }
            // The pushes above already run in time order (0.05, 0.15, 0.2, 0.25, 0.4). The sort
            // keeps the list ascending, as an event timeline needs, if one of those times is
            // changed.
            std::sort(events.begin(), events.end(),
                      [](const TimedEvent& a, const TimedEvent& b) { return a.mTime < b.mTime; });
            b.Animation(name, length, events);
        }
    }
    return b;
}

SkeletonBuilder EffectsSkeleton()
{
    // Json keeps this call order, so a new animation belongs at the end, where it does not shift
    // the flight animations.
    SkeletonBuilder b;
    b.Animation("cat yarn thread", 1.0f)
        .Animation("cat minibomb", 1.0f)
        .Animation("moth bullet", 1.0f)
        .Animation("mafia rock", 1.0f)
        .Animation("cat minibomb floor", 0.3f)
        .Animation("cat yarn bomb", 0.4f);
    return b;
}

SkeletonBuilder TestFighterSkeleton()
{
    SkeletonBuilder b;
    // The last event, at 0.4, lies before the 0.5 s end of the three attacks that share this list.
    // The animation names below have to match the ones TestFighter plays and reads durations from.
    const std::vector<TimedEvent> attack = {{0.05f, "prep"}, {0.15f, "hit"}, {0.25f, "recovery"}, {0.4f, "fin"}};
    b.Animation("Idle", 1.0f)
        .Animation("Idle_break", 0.5f)
        .Animation("Move_F", 0.8f, {{0.2f, "footstep"}, {0.6f, "footstep"}})
        .Animation("Move_B", 0.8f, {{0.2f, "footstep"}})
        .Animation("Block", 0.5f)
        .Animation("Atk_fast", 0.5f, attack)
        .Animation("Atk_horizontal", 0.5f, attack)
        .Animation("Atk_vertical", 0.5f, attack)
        .Animation("Atk_special1", 0.9f, {{0.05f, "prep"}, {0.3f, "hit"}})
        .Animation("Atk_special2", 0.6f, {{0.05f, "prep"}, {0.3f, "hit"}})
        .Animation("Dash_F", 0.3f)
        .Animation("Dash_B", 0.3f)
        .Animation("Jump_1prep", 0.1f)
        .Animation("Jump_2up", 0.2f)
        .Animation("Jump_3apex", 0.2f)
        .Animation("Jump_4down", 0.2f)
        .Animation("Jump_5recuperation", 0.1f)
        .Animation("Hit_low", 0.4f)
        .Animation("Hit_high", 0.5f)
        .Animation("Stun", 1.0f)
        .Animation("Fall", 0.8f)
        .Animation("StandUp", 0.5f)
        .Animation("Win", 1.5f);
    return b;
}

} // namespace KROTest::Fight
