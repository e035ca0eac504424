/*
 * Runs an animated Spine prop: it loads the skeleton, builds up to three states that each play one
 * animation, and can drift the object sideways with a wrap at the map limit. The order matters:
 * OnCreate prepares the skeleton component before BuildStates reads animation and skin names from
 * it, and LateInitialize then applies a skin, starts the first animation and registers the prop as
 * listener. Each update runs the state machine first and moves the transform afterwards. The
 * states keep only an index and take names, settings and hold time from the prop.
 */
#include "Game/UI/KROSimpleAnimatedObj.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/KROSpineData.h"
#include "Engine/Animation/spine/Animation.h"
#include "Engine/Animation/spine/Skeleton.h"
#include "Engine/Animation/spine/SkeletonData.h"
#include "Engine/Animation/spine/Skin.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROSkeletonRenderable.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/KROGameRandom.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace KRO
{

namespace
{

// The three animation states differ only in the name they play and where they move on.
class AnimState : public Logic::State
{
  public:
    // The index is the position in the prop's mAnimationNames, and it also decides which state
    // follows.
    explicit AnimState(size_t index) : mIndex(index) {}

    void LogicEnter() override
    {
        SimpleAnimatedObj& prop = Prop();
        if (mIndex < prop.mAnimationNames.size())
            prop.Play(prop.mAnimationNames[mIndex]);
        // Drawn after Play, because with the default duration the time is read from the track that
        // Play has just set.
        prop.mHoldTime = prop.DrawHoldTime();
    }

    void LogicUpdate() override
    {
        SimpleAnimatedObj& prop = Prop();
        if (!prop.mbRotate)
            return;
        // A drawn hold time counts by half: 12 gives a threshold of 6. A clip length counts in
        // full, so 2.5 stays 2.5. The value -1, used when no track is playing, lies below any
        // elapsed time and lets the state move on at once.
        const float threshold = prop.mbUseDefaultDuration ? prop.mHoldTime : prop.mHoldTime * 0.5f;
        if (mTimeInState <= threshold)
            return;
        const std::vector<std::string>& names = prop.mAnimationNames;
        // With three distinct names the order is 0, 1, 2 and back to 0. With two the prop stays in
        // the second state, and with one it stays in the first.
        if (mIndex == 0 && names.size() >= 2)
            mMachine->ChangeState(names[1]);
        else if (mIndex == 1 && names.size() >= 3)
            mMachine->ChangeState(names[2]);
        else if (mIndex == 2)
            mMachine->ChangeState(names[0]);
    }

  private:
    // The cast is unchecked, so these states may run only in a machine whose actor is a
    // SimpleAnimatedObj.
    SimpleAnimatedObj& Prop() const { return *static_cast<SimpleAnimatedObj*>(mActor); }
    size_t mIndex;
};

class Anim_1 : public AnimState
{
  public:
    Anim_1() : AnimState(0) {}
};

class Anim_2 : public AnimState
{
  public:
    Anim_2() : AnimState(1) {}
};

class Anim_3 : public AnimState
{
  public:
    Anim_3() : AnimState(2) {}
};

// Reads `key` into `out` when present and of the right kind; a wrong kind is reported and skipped.
template <typename T, typename Check> void ReadKey(const json& j, const char* key, T& out, Check isKind)
{
    auto it = j.find(key);
    // An explicit null counts as absent and passes without a report.
    if (it == j.end() || it->is_null())
        return;
    if (!isKind(*it))
    {
        Report("SimpleAnimatedObj", "\"%s\" has the wrong type; the value is kept", key);
        return;
    }
    out = it->get<T>();
}

// Accepts whole numbers too, so a velocity written as 3 is valid. IsInteger is stricter and
// refuses 3.0.
bool IsNumber(const json& v)
{
    return v.is_number();
}
bool IsInteger(const json& v)
{
    return v.is_number_integer();
}
bool IsBool(const json& v)
{
    return v.is_boolean();
}
bool IsString(const json& v)
{
    return v.is_string();
}

} // namespace

SimpleAnimatedObj::~SimpleAnimatedObj() = default;

void SimpleAnimatedObj::OnDestroy()
{
    // A skeleton that outlives the prop (the prop removed on its own) must not call back into it. Whether it
    // is still there is told by the owner's list, whose slots are emptied before a component is deleted, so
    // a skeleton destroyed before the prop is never touched.
    if (!mAnimComp || !mOwner)
        return;
    const std::vector<IComp*>& comps = mOwner->mComponents;
    // The listener is cleared only if it is still this prop; one that was installed later by
    // someone else is left in place.
    if (std::find(comps.begin(), comps.end(), mAnimComp) != comps.end() && mAnimComp->mAnimState &&
        mAnimComp->mAnimState->getListener() == this)
        mAnimComp->mAnimState->setListener(nullptr);
    mAnimComp = nullptr;
}

void SimpleAnimatedObj::FromJson(const json& j)
{
    LogicComp::FromJson(j);
    ReadKey(j, "Add Delay", mAddDelay, IsInteger);
    ReadKey(j, "Velocity", mVelocity, IsNumber);
    ReadKey(j, "Skin", mSkinIndex, IsInteger);
    ReadKey(j, "SpineDataFile", mSpineDataFile, IsString);
    ReadKey(j, "Map Limit", mMapLimit, IsNumber);
    ReadKey(j, "Playback Speed", mStoredPlaybackSpeed, IsNumber);
    ReadKey(j, "Change Skin", mbRotate, IsBool);
    ReadKey(j, "mbLoop", mbLoop, IsBool);
    std::string animation;
    bool hasAnimation = false;
    if (auto it = j.find("Animation"); it != j.end() && it->is_string())
    {
        animation = it->get<std::string>();
        hasAnimation = true;
    }
    else
        ReadKey(j, "Animation", animation, IsString); // reports a wrong type
    // A string that is present replaces the whole list with one entry, even when it is empty.
    // Without the key the list stays as it was.
    if (hasAnimation)
        mAnimationNames = {animation};
    ReadKey(j, "mbUseDefaultDuration", mbUseDefaultDuration, IsBool);
}

void SimpleAnimatedObj::ToJson(json& j) const
{
    LogicComp::ToJson(j);
    j["Add Delay"] = mAddDelay;
    j["Velocity"] = mVelocity;
    j["Skin"] = mSkinIndex;
    j["SpineDataFile"] = mSpineDataFile;
    j["Map Limit"] = mMapLimit;
    // The component's current speed takes precedence; the loaded value is written back only for a
    // prop without a skeleton component.
    j["Playback Speed"] = mAnimComp ? mAnimComp->mSpeed : mStoredPlaybackSpeed;
    j["Change Skin"] = mbRotate;
    j["mbLoop"] = mbLoop;
    j["Animation"] = mAnimationNames.empty() ? std::string() : mAnimationNames.front();
    j["mbUseDefaultDuration"] = mbUseDefaultDuration;
}

void SimpleAnimatedObj::OnCreate()
{
    mTransform = mOwner ? mOwner->GetComp<TransformComp>() : nullptr;
    mAnimComp = mOwner ? mOwner->GetComp<SkeletonAnimComp>() : nullptr;
    ResourceManager* resources = GetInstance<ResourceManager>();
    if (mAnimComp)
    {
        // A file named by the prop overrides the data the component already has, while the default
        // fills in only when there is neither.
        if (!mSpineDataFile.empty())
            mAnimComp->mSpineData = resources->GetResource<SpineData>(mSpineDataFile.c_str());
        else if (!mAnimComp->mSpineData)
            mAnimComp->mSpineData = resources->GetResource<SpineData>(kDefaultSpineData);
    }
    mRenderer = mOwner ? mOwner->GetComp<SkeletonRenderable>() : nullptr;
    if (mRenderer)
        mRenderer->mShaderProgram = resources->GetResource<ShaderProgram>("TextureMap.shader");
    for (Logic::StateMachine& machine : mMachines)
    {
        machine.mActor = this;
        for (Logic::State* state : machine.mStates)
            state->mActor = this;
    }
    // These calls come after the spine data and the shader have been assigned and before
    // BuildStates, which needs the skeleton for its names.
    if (mAnimComp)
        mAnimComp->OnCreate();
    if (mRenderer)
        mRenderer->OnCreate();
    BuildStates();
}

void SimpleAnimatedObj::BuildStates()
{
    // A second pass would append the same names and states again.
    if (mbStatesBuilt)
        return;
    mbStatesBuilt = true;
    // Only a loaded "Idle" survives; another name is dropped and the list is filled from the
    // skeleton alone. With the animations "Idle" and "Run", a loaded "Run" gives Idle, Run, while
    // a loaded "Idle" gives Idle, Idle, Run.
    if (!mAnimationNames.empty() && mAnimationNames.front() != "Idle")
        mAnimationNames.clear();
    if (spine::SkeletonData* data = mAnimComp && mAnimComp->mSkeleton ? mAnimComp->mSkeleton->getData() : nullptr)
    {
        for (const spine::Animation* animation : data->getAnimations())
            mAnimationNames.push_back(animation->getName());
        for (const spine::Skin* skin : data->getSkins())
            mSkinNames.push_back(skin->getName());
    }
    if (mAnimationNames.empty())
        return;

    // At least one machine must exist by now, as the index is not checked.
    Logic::StateMachine& machine = mMachines[0];
    machine.mActor = this;
    const std::vector<std::string>& names = mAnimationNames;
    machine.AddState(names[0], new Anim_1());
    // Further states need the skeleton component, and names after the third get no state. Spine
    // keeps mix times per ordered pair of animations, so each blend of 0.25 is set in both
    // directions.
    if (names.size() >= 2 && mAnimComp)
    {
        machine.AddState(names[1], new Anim_2());
        mAnimComp->SetMix(names[0].c_str(), names[1].c_str(), 0.25f);
        mAnimComp->SetMix(names[1].c_str(), names[0].c_str(), 0.25f);
    }
    if (names.size() >= 3 && mAnimComp)
    {
        machine.AddState(names[2], new Anim_3());
        mAnimComp->SetMix(names[1].c_str(), names[2].c_str(), 0.25f);
        mAnimComp->SetMix(names[2].c_str(), names[1].c_str(), 0.25f);
        mAnimComp->SetMix(names[0].c_str(), names[2].c_str(), 0.25f);
        mAnimComp->SetMix(names[2].c_str(), names[0].c_str(), 0.25f);
    }
    if (mAnimComp)
        mAnimComp->mSpeed = 1.0f;
    // The first state of that name: a kept "Idle" and a skeleton whose first animation is "Idle" give two
    // states of one name, and the first one is the one every request finds.
    Logic::State* first = machine.GetState(names[0]);
    machine.mInitial = first;
    machine.Reset();
}

void SimpleAnimatedObj::LateInitialize()
{
    if (!mAnimComp)
        return;
    if (!mSkinNames.empty())
    {
        // The last skin of the list is used. In Spine a new skin does not by itself replace the
        // attachments already in the slots, so the setup pose is restored afterwards.
        mAnimComp->SetSkin(mSkinNames.back().c_str());
        if (mAnimComp->mSkeleton)
            mAnimComp->mSkeleton->setToSetupPose();
    }
    if (!mAnimationNames.empty())
        Play(mAnimationNames.front());
    if (mAnimComp->mAnimState)
        mAnimComp->mAnimState->setListener(this);
    mAnimComp->mSpeed = 1.0f;
}

void SimpleAnimatedObj::Update()
{
    LogicComp::Update();
    // A prop with zero velocity never has its position written here, so it can be placed by other
    // means.
    if (mVelocity == 0.0f || !mTransform)
        return;
    const float dt = static_cast<float>(GetInstance<FRC>()->mDt);
    const KRVec3& world = mTransform->mWorld.position;
    float x = world.x + mVelocity * dt;
    const float y = world.y;
    // The test looks at the position before this step. With a limit of 10, a step from 9.5 may
    // reach 10.5; the next update that reads 10.5 places the prop at -10. The comparison is
    // strict, so -10 itself passes and the prop does not jump back.
    if (std::fabs(world.x) > mMapLimit)
        x = world.x > 0.0f ? -mMapLimit : mMapLimit;
    KRVec2 local(x, y);
    // The step was computed in world space, but the local position is what gets stored, so a
    // parent's transform has to be undone first.
    if (mTransform->mParentTransform)
        local = mTransform->mParentTransform->mWorld.InvMultVec(local);
    mTransform->mLocal.position.x = local.x;
    mTransform->mLocal.position.y = local.y;
}

// The prop reacts to no animation event; the empty body only fulfils the listener interface.
void SimpleAnimatedObj::callback(spine::AnimationState*, spine::EventType, spine::TrackEntry*, spine::Event*) {}

void SimpleAnimatedObj::Play(const std::string& name)
{
    if (!mAnimComp || !mAnimComp->mAnimState)
        return;
    // An unknown name leaves the current animation running. Track 0 is the one DrawHoldTime reads
    // back.
    if (spine::Animation* animation = mAnimComp->FindAnimation(name.c_str()))
        mAnimComp->mAnimState->setAnimation(0, animation, mbLoop);
}

float SimpleAnimatedObj::DrawHoldTime() const
{
    // Drawn in both cases, so a prop takes its share of the sequence whatever its settings.
    const float drawn = static_cast<float>(mAddDelay + 7 + GameRandom::Next15() % 10);
    if (!mbUseDefaultDuration)
        return drawn;
    const spine::TrackEntry* entry =
        mAnimComp && mAnimComp->mAnimState ? mAnimComp->mAnimState->getCurrent(0) : nullptr;
    return entry ? entry->getAnimationEnd() - entry->getAnimationStart() : -1.0f;
}

} // namespace KRO
