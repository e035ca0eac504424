// The skeleton resource and the skeleton animation component without a display: loading and its failures,
// the start pose, game-time advance, the order of animation events and PostAnimEvent, shared mixes, skins,
// the JSON block, and a component without a skeleton.
#include "SkeletonFixtures.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/KROSpineData.h"
#include "Engine/Animation/spine/spine.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Logic/KROLogicSystem.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROFilePath.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Support/EngineTest.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace KRO::Test
{
namespace
{

// Replaces the first occurrence only. A text without `from` fails the test but comes back
// unchanged, so a fixture that no longer contains the pattern cannot quietly turn a failure case
// into a good file.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Records the animations' keyed events, as a fighter's listener does.
struct SpineEventLog : spine::AnimationStateListenerObject
{
    // The log is held by reference and must outlive the listener. Sharing one log with PostAnimLog
    // is what lets a test compare the order of the two kinds of events.
    explicit SpineEventLog(std::vector<std::string>& log) : mLog(log) {}
    void callback(spine::AnimationState*, spine::EventType type, spine::TrackEntry*, spine::Event* event) override
    {
        // The callback also reports starts, ends and completions, which carry no keyed event, so
        // both the type and the pointer are tested before the name is read.
        if (type == spine::EventType_Event && event)
            mLog.push_back("event:" + event->getData().getName());
    }
    std::vector<std::string>& mLog;
};

// A subscriber for PostAnimEvent that writes its label and then runs an optional action. The
// action lets a test change bones at the moment the event arrives.
struct PostAnimLog
{
    explicit PostAnimLog(std::vector<std::string>* log, std::string label = "post") : mLog(log), mLabel(label) {}
    bool OnPostAnim(PostAnimEvent*)
    {
        mLog->push_back(mLabel);
        if (mAction)
            mAction();
        return true;
    }
    std::vector<std::string>* mLog;
    std::string mLabel;
    std::function<void()> mAction;
};

class SkeletonAnimTest : public KROTest::EngineTest
{
  protected:
    // Frame time starts at zero and time scale at one, so animation time moves only by what a test
    // sets or passes to Advance.
    void SetUp() override
    {
        EngineTest::SetUp();
        mMini = WriteMiniSkeleton();
        FRC* frc = GetInstance<FRC>();
        frc->mDt = 0.0;
        frc->mTimeScale = 1.0f;
    }
    void TearDown() override
    {
        // The objects go while the base fixture is still up, because their skeletons refer to
        // SpineData held by the resources.
        for (GameObject* object : mObjects)
            delete object;
        EngineTest::TearDown();
    }

    // The resource `name` holding a SpineData loaded from the files, as the descriptor's importer makes it.
    TResource<SpineData>* Resource(const SkeletonFiles& files, const char* name = "mini.spinedata")
    {
        auto* data = GetInstance<Factory>()->Create<SpineData>();
        data->Load(files.mJson.c_str(), files.mAtlas.c_str());
        // Resources are looked up by name, so a JSON block that names "mini.spinedata" later finds
        // this same resource.
        auto* resource = GetInstance<ResourceManager>()->GetResource<SpineData>(name);
        resource->SetRawResource(data, true);
        return resource;
    }

    // An object with a transform (unless told otherwise) and a skeleton component over `resource`, started.
    SkeletonAnimComp* AddSkeleton(TResource<SpineData>* resource, bool withTransform = true)
    {
        auto* object = new GameObject;
        mObjects.push_back(object);
        if (withTransform)
            object->AddComp<TransformComp>();
        auto* comp = object->AddComp<SkeletonAnimComp>();
        // The resource has to be set before the object starts, since the skeleton is built during
        // start-up; a component started without one stays without a skeleton.
        comp->mSpineData = resource;
        object->Initialize();
        object->LateInitialize();
        return comp;
    }

    // Needs an entry on track 0, so it is only for components whose skeleton was built.
    static float TrackTime(const SkeletonAnimComp* comp) { return comp->mAnimState->getCurrent(0)->getTrackTime(); }

    SkeletonFiles mMini;
    std::vector<GameObject*> mObjects;
};

// ---- SpineData ---------------------------------------------------------------------------------------------

TEST_F(SkeletonAnimTest, LoadMakesAtlasSkeletonDataAndMixTableAndKeepsThePaths)
{
    SpineData data;
    data.Load(mMini.mJson.c_str(), mMini.mAtlas.c_str());
    ASSERT_NE(data.mAtlas, nullptr);
    ASSERT_NE(data.mSkeletonData, nullptr);
    ASSERT_NE(data.mStateData, nullptr);
    EXPECT_EQ(data.mStateData->getSkeletonData(), data.mSkeletonData.get());
    // A default mix of zero means animations switch at once unless a pair was given a time with
    // SetMix.
    EXPECT_EQ(data.mStateData->getDefaultMix(), 0.0f);
    EXPECT_EQ(data.mScale, 1.0f);
    // The expected paths go through FilePath as well, so the comparison does not depend on how
    // that class rewrites the temporary folder's path.
    FilePath json, atlas;
    json.SetPath(mMini.mJson.c_str());
    atlas.SetPath(mMini.mAtlas.c_str());
    EXPECT_EQ(data.mJsonFile.mFullPath, json.mFullPath);
    EXPECT_EQ(data.mAtlasFile.mFullPath, atlas.mFullPath);
    EXPECT_EQ(data.mJsonFile.mName + data.mJsonFile.mExtension, "mini.json");
}

// Each case runs twice, on a fresh object and on one already loaded. A missing file leaves the
// object as it was, while a file that is there but unusable clears atlas, skeleton data and mix
// table together, so no half-loaded mixture remains.
TEST_F(SkeletonAnimTest, FailedLoadKeepsThePointersNull)
{
    const std::string missing = TempDir() + "/skeletons/nothing-here.json";
    struct Case
    {
        const char* mWhat;
        std::string mJson;
        std::string mAtlas;
        bool mMissingFile; // nothing changes, even for a loaded object
    };
    // The last two cases alter one value of the good skeleton each: its format version, and a
    // region path set to "green" where the atlas has only "red" and "blue".
    const Case cases[] = {
        {"missing skeleton file", missing, mMini.mAtlas, true},
        {"missing atlas file", mMini.mJson, TempDir() + "/skeletons/nothing-here.atlas", true},
        {"not JSON", WriteTempFile("skeletons/bad.json", "{ \"skeleton\": "), mMini.mAtlas, false},
        {"another format version", WriteTempFile("skeletons/old.json", Replace(kMiniJson, "\"4.1.24\"", "\"3.8.99\"")),
         mMini.mAtlas, false},
        {"region missing from the atlas",
         WriteTempFile("skeletons/noregion.json", Replace(kMiniJson, "\"path\": \"blue\"", "\"path\": \"green\"")),
         mMini.mAtlas, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        SpineData fresh;
        // Recording covers just the load into the fresh object and starts empty, so the count of
        // one below cannot include reports of an earlier case or of the second load further down.
        SetReportRecording(true);
        ClearRecordedReports();
        fresh.Load(c.mJson.c_str(), c.mAtlas.c_str());
        // A file that is there but cannot be read is reported with the reader's reason; a missing one is not.
        if (c.mMissingFile)
            EXPECT_TRUE(RecordedReports().empty());
        else
        {
            ASSERT_EQ(RecordedReports().size(), 1u);
            EXPECT_EQ(RecordedReports()[0].mArea, "Skeleton");
            EXPECT_NE(RecordedReports()[0].mText.find(c.mJson), std::string::npos);
            // The text must be more than two characters longer than the path, which shows that a
            // reason follows the path and not merely a separator.
            EXPECT_GT(RecordedReports()[0].mText.size(), c.mJson.size() + 2);
        }
        SetReportRecording(false);
        ClearRecordedReports();
        EXPECT_EQ(fresh.mAtlas, nullptr);
        EXPECT_EQ(fresh.mSkeletonData, nullptr);
        EXPECT_EQ(fresh.mStateData, nullptr);
        EXPECT_TRUE(fresh.mJsonFile.mFullPath.empty());
        EXPECT_TRUE(fresh.mAtlasFile.mFullPath.empty());

        SpineData loaded;
        loaded.Load(mMini.mJson.c_str(), mMini.mAtlas.c_str());
        ASSERT_NE(loaded.mSkeletonData, nullptr);
        // The address is kept to tell "untouched" from "loaded again". It is only compared, never
        // followed, because an unusable file frees the old data.
        spine::SkeletonData* before = loaded.mSkeletonData.get();
        const std::string jsonBefore = loaded.mJsonFile.mFullPath;
        loaded.Load(c.mJson.c_str(), c.mAtlas.c_str());
        if (c.mMissingFile)
        {
            EXPECT_EQ(loaded.mSkeletonData.get(), before);
            EXPECT_NE(loaded.mAtlas, nullptr);
            EXPECT_NE(loaded.mStateData, nullptr);
        }
        else
        {
            EXPECT_EQ(loaded.mSkeletonData, nullptr);
            EXPECT_EQ(loaded.mAtlas, nullptr);
            EXPECT_EQ(loaded.mStateData, nullptr);
        }
        EXPECT_EQ(loaded.mJsonFile.mFullPath, jsonBefore); // the last good load's paths remain
    }
    SpineData nulls;
    // A null path must be turned away like a missing file, without a crash.
    nulls.Load(nullptr, mMini.mAtlas.c_str());
    EXPECT_EQ(nulls.mSkeletonData, nullptr);
}

TEST_F(SkeletonAnimTest, TheDataSkeletonLoadsFromItsDescriptorWithPagesAsTextureResources)
{
    // What the descriptor importer does with "data/Spine/test/test_skeleton.spinedata".
    std::ifstream file("data/Spine/test/test_skeleton.spinedata");
    // The path is relative, so the test has to run from the folder that contains "data". Stopping
    // here gives a clear message instead of a parse error on an empty stream.
    ASSERT_TRUE(file.good()) << "the data generator makes this file";
    const nlohmann::json descriptor = nlohmann::json::parse(file);
    SpineData data;
    data.Load(descriptor.at("jsonPath").get<std::string>().c_str(),
              descriptor.at("atlasFile").get<std::string>().c_str());
    ASSERT_NE(data.mSkeletonData, nullptr);

    std::vector<std::string> animations, skins;
    for (spine::Animation* animation : data.mSkeletonData->getAnimations())
        animations.push_back(animation->getName());
    for (spine::Skin* skin : data.mSkeletonData->getSkins())
        skins.push_back(skin->getName());
    // The order is compared as well as the names, because a component starts with the first
    // animation and the first skin of the file.
    EXPECT_EQ(animations, (std::vector<std::string>{"Idle", "Attack"}));
    EXPECT_EQ(skins, (std::vector<std::string>{"default", "NEUTRAL", "CORRUPTED"}));

    // Each page's renderer object is the texture resource of its image, found by file name alone.
    ASSERT_EQ(data.mAtlas->getPages().size(), 1u);
    EXPECT_EQ(data.mAtlas->getPages()[0]->getRendererObject(),
              GetInstance<ResourceManager>()->GetResource<Texture>("test_skeleton.png"));
}

// ---- SkeletonAnimComp ----------------------------------------------------------------------------------------

TEST_F(SkeletonAnimTest, OnCreatePlaysTheFirstAnimationLoopingAndAppliesTheFirstSkin)
{
    SkeletonAnimComp* comp = AddSkeleton(Resource(mMini));
    ASSERT_NE(comp->mSkeleton, nullptr);
    ASSERT_NE(comp->mAnimState, nullptr);
    EXPECT_EQ(comp->mTransform, comp->mOwner->GetComp<TransformComp>());
    // The state uses the resource's own mix table and not a copy, which is what makes mixes common
    // to all components over one resource.
    EXPECT_EQ(comp->mAnimState->getData(), comp->mSpineData->GetRawResource()->mStateData.get());

    spine::TrackEntry* entry = comp->mAnimState->getCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getAnimation()->getName(), "walk");
    EXPECT_TRUE(entry->getLoop());

    // "alt" comes first in the file, before "default": its body replaces the setup one.
    ASSERT_NE(comp->mSkeleton->getSkin(), nullptr);
    EXPECT_EQ(comp->mSkeleton->getSkin()->getName(), "alt");
    spine::Slot* body = comp->mSkeleton->findSlot("body");
    spine::Skin* alt = comp->mSkeleton->getData()->findSkin("alt");
    // Skins store attachments under slot index and name, so the expected one is looked up that
    // way. Comparing pointers tells the "alt" body from the "default" one, although both are named
    // "body".
    EXPECT_EQ(body->getAttachment(), alt->getAttachment(body->getData().getIndex(), "body"));
    EXPECT_EQ(comp->mSkeleton->getX(), 0.0f);
    EXPECT_EQ(comp->mSkeleton->getY(), 0.0f);
}

TEST_F(SkeletonAnimTest, UpdateAdvancesByFrameTimeTimesTimeScaleTimesSpeed)
{
    struct Case
    {
        double mDt;
        float mTimeScale;
        float mSpeed;
        float mAdvance;
    };
    // The expected advance is the product of the three factors: 0.1 * 0.5 * 2 = 0.1 in the first
    // row and 0.1 * 0.5 * 1 = 0.05 in the third. Speed zero holds the animation still.
    const Case cases[] = {
        {0.1, 0.5f, 2.0f, 0.1f}, // the end of a round: half time, double speed is the frame time again
        {0.1, 1.0f, 1.0f, 0.1f},
        {0.1, 0.5f, 1.0f, 0.05f},
        {0.016, 1.0f, 0.0f, 0.0f},
    };
    TResource<SpineData>* resource = Resource(mMini);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mDt << " x " << c.mTimeScale << " x " << c.mSpeed);
        // A new component for each case starts its track at zero. Those of earlier cases stay
        // alive but are not updated.
        SkeletonAnimComp* comp = AddSkeleton(resource);
        comp->mSpeed = c.mSpeed;
        GetInstance<FRC>()->mDt = c.mDt;
        GetInstance<FRC>()->mTimeScale = c.mTimeScale;
        comp->Update();
        EXPECT_FLOAT_EQ(TrackTime(comp), c.mAdvance);
        // The second step shows that time adds up and is not set anew: 0.05 becomes 0.10 in the
        // third case.
        comp->Update();
        EXPECT_FLOAT_EQ(TrackTime(comp), 2 * c.mAdvance);
    }
}

TEST_F(SkeletonAnimTest, SpineEventArrivesBeforePostAnimEventWhichGoesToItsOwnComponentOnly)
{
    TResource<SpineData>* resource = Resource(mMini);
    SkeletonAnimComp* comp = AddSkeleton(resource);
    SkeletonAnimComp* other = AddSkeleton(resource);
    std::vector<std::string> log;
    SpineEventLog listener(log);
    comp->mAnimState->setListener(&listener);
    // `other` is never advanced, so "other post" could reach the log only if the event of `comp`
    // were sent to more than its own subscribers.
    PostAnimLog post{&log, "post"}, otherPost{&log, "other post"};
    GetInstance<EventSystem>()->Subscribe(comp, &post, &PostAnimLog::OnPostAnim);
    GetInstance<EventSystem>()->Subscribe(other, &otherPost, &PostAnimLog::OnPostAnim);

    comp->Advance(0.2f); // "hit" is keyed at 0.25
    EXPECT_EQ(log, (std::vector<std::string>{"post"}));
    log.clear();
    // This step runs from 0.2 to 0.3 and so crosses the key at 0.25; the first one stopped short
    // of it.
    comp->Advance(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"event:hit", "post"}));
    // The listener lives in this function and the component until TearDown, so the state must let
    // go of it first.
    comp->mAnimState->setListener(nullptr);
}

TEST_F(SkeletonAnimTest, BoneMovedInPostAnimEventShowsInTheSameFrame)
{
    SkeletonAnimComp* comp = AddSkeleton(Resource(mMini));
    spine::Bone* arm = comp->mSkeleton->findBone("arm");
    ASSERT_NE(arm, nullptr);
    std::vector<std::string> log;
    PostAnimLog post{&log};
    // The move is relative, so each PostAnimEvent adds another 30 to whatever x the bone has by
    // then.
    post.mAction = [&] { arm->setX(arm->getX() + 30.0f); };
    GetInstance<EventSystem>()->Subscribe(comp, &post, &PostAnimLog::OnPostAnim);

    // A third of a second into "walk" turns the arm by 90 / 3 = 30 degrees, and the event moves x
    // from 10 to 40. The world position shows both only if world transforms are computed after the
    // event.
    comp->Advance(1.0f / 3.0f);
    EXPECT_FLOAT_EQ(arm->getWorldX(), 40.0f); // set up at x 10; "walk" keys only its rotation
    EXPECT_FLOAT_EQ(arm->getAX(), 40.0f);
    EXPECT_NEAR(arm->getWorldRotationX(), 30.0f, 1e-3f); // the animation's own pose of this frame
    // A step of zero still sends the event, so x goes from 40 to 70.
    comp->Advance(0.0f);
    EXPECT_FLOAT_EQ(arm->getWorldX(), 70.0f); // nothing the animation keys writes it back
}

TEST_F(SkeletonAnimTest, SetMixIsSharedByEveryComponentOfOneDescriptor)
{
    TResource<SpineData>* resource = Resource(mMini);
    SkeletonAnimComp* first = AddSkeleton(resource);
    SkeletonAnimComp* second = AddSkeleton(resource);
    // Set through one component and read through the other: the time belongs to the shared mix
    // table.
    first->SetMix("walk", "jump", 0.2f);
    first->SetMix("walk", "no such animation", 0.5f); // never applies, breaks nothing

    // Mixes start from an entry that was shown; a frame of "walk" first.
    first->Advance(0.1f);
    second->Advance(0.1f);
    spine::TrackEntry* jump = second->mAnimState->setAnimation(0, second->FindAnimation("jump"), false);
    ASSERT_NE(jump, nullptr);
    EXPECT_FLOAT_EQ(jump->getMixDuration(), 0.2f);
    second->Advance(0.1f);
    spine::TrackEntry* walk = second->mAnimState->setAnimation(0, second->FindAnimation("walk"), true);
    // No time was set for "jump" to "walk", so the default of zero applies.
    EXPECT_FLOAT_EQ(walk->getMixDuration(), 0.0f); // the pair is directed

    // A replaced time replaces it for everybody.
    second->SetMix("walk", "jump", 0.05f);
    // `first` has been on "walk" since its own step of 0.1, so it makes the same change now and
    // gets 0.05, not the 0.2 it once set itself.
    EXPECT_FLOAT_EQ(first->mAnimState->setAnimation(0, first->FindAnimation("jump"), false)->getMixDuration(), 0.05f);
}

TEST_F(SkeletonAnimTest, SetSkinAndFindAnimationEdgeCases)
{
    SkeletonAnimComp* comp = AddSkeleton(Resource(mMini));
    spine::Slot* body = comp->mSkeleton->findSlot("body");
    spine::Attachment* altBody = body->getAttachment();

    comp->SetSkin("default");
    EXPECT_EQ(comp->mSkeleton->getSkin()->getName(), "default");
    EXPECT_NE(body->getAttachment(), altBody); // the old skin's attachment gives way to the new skin's
    spine::Attachment* defaultBody = body->getAttachment();

    // An empty name takes the skin away, but the slot keeps the attachment it shows until
    // something resets the pose.
    comp->SetSkin("");
    EXPECT_EQ(comp->mSkeleton->getSkin(), nullptr);
    EXPECT_EQ(body->getAttachment(), defaultBody); // the pose is not reset
    // A skin is put back first so that the unknown name has one to remove; otherwise the null left
    // by the empty name would satisfy the check.
    comp->SetSkin("default");
    comp->SetSkin("no such skin");
    EXPECT_EQ(comp->mSkeleton->getSkin(), nullptr);
    comp->SetSkin(nullptr);
    EXPECT_EQ(comp->mSkeleton->getSkin(), nullptr);

    EXPECT_NE(comp->FindAnimation("jump"), nullptr);
    EXPECT_EQ(comp->FindAnimation("jump")->getName(), "jump");
    // Names are matched with their case, so "Jump" does not find "jump".
    EXPECT_EQ(comp->FindAnimation("Jump"), nullptr);
    EXPECT_EQ(comp->FindAnimation(""), nullptr);
    EXPECT_EQ(comp->FindAnimation("no such animation"), nullptr);
}

// Four ways to end up without a skeleton must behave alike: each call returns quietly and no event
// is sent.
TEST_F(SkeletonAnimTest, WithoutASkeletonEveryOperationDoesNothing)
{
    auto* failed = GetInstance<Factory>()->Create<SpineData>();
    failed->Load(WriteTempFile("skeletons/broken.json", "not json").c_str(), mMini.mAtlas.c_str());
    auto* failedResource = GetInstance<ResourceManager>()->GetResource<SpineData>("broken.spinedata");
    failedResource->SetRawResource(failed, true);

    struct Case
    {
        const char* mWhat;
        TResource<SpineData>* mResource;
        bool mTransform;
    };
    const Case cases[] = {
        {"no transform", Resource(mMini), false},
        {"no resource", nullptr, true},
        {"a resource whose skeleton did not load", failedResource, true},
        {"a descriptor never registered", GetInstance<ResourceManager>()->GetResource<SpineData>("null"), true},
    };
    // A real frame time makes Update try to advance, so its silence comes from the absent skeleton
    // and not from a step of zero.
    GetInstance<FRC>()->mDt = 0.1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        SkeletonAnimComp* comp = AddSkeleton(c.mResource, c.mTransform);
        EXPECT_EQ(comp->mSkeleton, nullptr);
        EXPECT_EQ(comp->mAnimState, nullptr);
        std::vector<std::string> log;
        PostAnimLog post{&log};
        GetInstance<EventSystem>()->Subscribe(comp, &post, &PostAnimLog::OnPostAnim);
        comp->Update();
        comp->Advance(1.0f);
        comp->DrawBoundingBoxes();
        comp->SetMix("walk", "jump", 0.2f);
        comp->SetSkin("alt");
        if (c.mTransform) // over a loaded resource CreateSkeleton would build one; the transform plays no part
            comp->CreateSkeleton();
        EXPECT_EQ(comp->FindAnimation("walk"), nullptr);
        EXPECT_EQ(comp->mSkeleton, nullptr);
        EXPECT_TRUE(log.empty()); // no skeleton, no PostAnimEvent
        // The subscriber ends with this round of the loop while the component lives until
        // TearDown, so it must be taken off here.
        GetInstance<EventSystem>()->Unsubscribe(comp, &post, &PostAnimLog::OnPostAnim);
    }
}

TEST_F(SkeletonAnimTest, JsonBlockNamesTheDescriptorOrNull)
{
    TResource<SpineData>* resource = Resource(mMini);
    // Made by the factory without an owner, so it is never started and has to be deleted by hand
    // at the end.
    auto* comp = GetInstance<Factory>()->Create<SkeletonAnimComp>();
    EXPECT_EQ(comp->mSpeed, 1.0f);

    nlohmann::json block;
    comp->ToJson(block);
    // Comparing the whole block also proves that nothing else is written, the playback speed
    // included.
    EXPECT_EQ(block, (nlohmann::json{{"spineData", "null"}})); // no "Brain" either

    comp->FromJson(nlohmann::json{{"spineData", "mini.spinedata"}});
    EXPECT_EQ(comp->mSpineData, resource);
    // ToJson writes into the object it is given, so the block is emptied first; an old "spineData"
    // could otherwise hide a key that was not written.
    block = nlohmann::json();
    comp->ToJson(block);
    EXPECT_EQ(block, (nlohmann::json{{"spineData", "mini.spinedata"}}));

    comp->FromJson(nlohmann::json::object()); // no key: the resource stays
    EXPECT_EQ(comp->mSpineData, resource);

    // A name whose resource has nothing loaded is accepted on reading but written back as "null",
    // so the name does not survive a save.
    comp->FromJson(nlohmann::json{{"spineData", "never loaded.spinedata"}});
    block = nlohmann::json();
    comp->ToJson(block);
    EXPECT_EQ(block.at("spineData"), "null");

    // A value of the wrong type throws out of FromJson; the component does not skip it.
    EXPECT_THROW(comp->FromJson(nlohmann::json{{"spineData", 3}}), nlohmann::json::type_error);
    delete comp;
}

TEST_F(SkeletonAnimTest, ADisabledComponentMakesUpNoTime)
{
    SkeletonAnimComp* comp = AddSkeleton(Resource(mMini));
    LogicSystem* logic = GetInstance<LogicSystem>();
    GetInstance<FRC>()->mDt = 0.1;
    // Driven through the logic system, since that is where being disabled counts. Two updates give
    // 0.2, the ten disabled ones would add 1.0 if they were made up, and the last brings the track
    // to 0.3.
    logic->Update();
    logic->Update();
    comp->SetEnabled(false);
    for (int i = 0; i < 10; ++i)
        logic->Update();
    comp->SetEnabled(true);
    logic->Update();
    EXPECT_FLOAT_EQ(TrackTime(comp), 0.3f);
}

TEST_F(SkeletonAnimTest, OnDestroyDropsTheSkeletonAndTheState)
{
    SkeletonAnimComp* comp = AddSkeleton(Resource(mMini));
    ASSERT_NE(comp->mSkeleton, nullptr);
    // Called by hand while the object lives on. TearDown still deletes that object, so the
    // component has to stand being destroyed after its skeleton is gone.
    comp->OnDestroy();
    EXPECT_EQ(comp->mSkeleton, nullptr);
    EXPECT_EQ(comp->mAnimState, nullptr);
    comp->Update(); // and stays harmless
}

} // namespace
} // namespace KRO::Test
