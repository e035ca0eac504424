/*
 * Turns combat events into short-lived effect objects, driven by a JSON table that maps an event
 * key to an archetype and a limit on live copies. OnCreate reads the table and resolves the
 * archetypes, LateInitialize subscribes the handlers, and OnCombatEvent picks a key and position
 * for SpawnEffect. Live effects are tracked per key by handle, not by pointer, so an effect that
 * ends by itself drops out at the next prune. OnDestroy undoes the subscriptions.
 */
#include "Game/Fighters/KROVFXManager.h"

#include "Engine/Audio/KROAudioEvents.h"
#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROJsonFile.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Resources/KROArchetype.h"
#include "Engine/Resources/KROResource.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Game/Fighters/KROFightEvents.h"
#include "Game/Fighters/KROFighter.h"
#include "Game/Fighters/KROVFX.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace KRO
{

namespace
{

// The action ids of "WalkF" and "WalkB", under which a fighter's sound table holds its steps.
constexpr int kWalkForwardSound = 7;
constexpr int kWalkBackwardSound = 8;

// Checks one table record and fills out. Nothing is written until the three fields have the right
// type; a false result has already been reported, and the caller drops the entry.
bool ReadRecord(const json& record, const std::string& source, size_t index, VFXEventEntry& out)
{
    // Returns false so that a failed check can report and leave in one statement.
    auto bad = [&](const char* what)
    {
        std::fprintf(stderr, "%s: effect record %zu %s; it is skipped\n", source.c_str(), index, what);
        return false;
    };
    if (!record.is_object())
        return bad("is not an object");
    auto event = record.find("sourceEvent");
    auto arch = record.find("archName");
    auto max = record.find("maxAlive");
    if (event == record.end() || !event->is_string())
        return bad("has no string \"sourceEvent\"");
    if (arch == record.end() || !arch->is_string())
        return bad("has no string \"archName\"");
    if (max == record.end() || !max->is_number_integer())
        return bad("has no integer \"maxAlive\"");
    try
    {
        // The type check above accepts integers of any size; the conversion throws for one that
        // does not fit an int, and the record is then skipped instead of wrapped.
        out.mMaxAlive = CheckedNumber<int>(*max);
    }
    catch (const json::exception&)
    {
        return bad("has a \"maxAlive\" outside the integer range");
    }
    out.mSourceEvent = event->get<std::string>();
    out.mArchetypeName = arch->get<std::string>();
    return true;
}

// Looks the archetype up by name and, if it has no data yet, loads it from the archetype folder
// and looks again. The wrapper may still be empty after that, which SpawnEffect checks before use.
TResource<Archetype>* FindArchetype(const std::string& name)
{
    ResourceManager* resources = GetInstance<ResourceManager>();
    TResource<Archetype>* wrapper = resources->GetResource<Archetype>(name.c_str());
    // Only a plain file name is joined to the folder path; any other name is left with the result
    // of the first lookup.
    if (!wrapper->GetRawResource() && IsPlainFileName(name))
    {
        const std::string path = "data\\Archetypes\\" + name;
        resources->LoadResource(path.c_str(), false, false);
        wrapper = resources->GetResource<Archetype>(name.c_str());
    }
    return wrapper;
}

} // namespace

void VFXManager::OnCreate()
{
    json document;
    if (!LoadJsonFile(document, mTablePath))
        return; // missing (silent) or damaged (reported by the reader): no effects
    LoadTable(document, mTablePath);
}

void VFXManager::LoadTable(const json& document, const std::string& source)
{
    // Arrays and objects are flattened into one list so that both are read by the same loop and
    // reported by index. The pointers refer into document, which must outlive the loop.
    std::vector<const json*> records;
    if (document.is_array() || document.is_object())
        for (const json& record : document) // an object yields its member values in key order
            records.push_back(&record);
    else if (!document.is_null())
        std::fprintf(stderr, "%s: the effect table is neither an array nor an object; no effects\n", source.c_str());
    for (size_t i = 0; i < records.size(); ++i)
    {
        VFXEventEntry entry;
        if (!ReadRecord(*records[i], source, i, entry))
            continue;
        mTable.emplace(entry.mSourceEvent, entry); // the first record of a key stays
        // Each archetype name is looked up once, even when several events share it. A record
        // dropped as a duplicate key still has its archetype resolved here.
        if (!mArchetypes.count(entry.mArchetypeName))
            mArchetypes.emplace(entry.mArchetypeName, FindArchetype(entry.mArchetypeName));
    }
}

void VFXManager::LateInitialize()
{
    LogicComp::LateInitialize();
    if (mbSubscribed)
        return; // subscribed once, however often the scene late-initialises
    // Set together with the six subscriptions. A handler added here needs its match in OnDestroy,
    // or it would stay subscribed after this component is gone.
    mbSubscribed = true;
    EventSystem* events = GetInstance<EventSystem>();
    events->Subscribe(nullptr, this, &VFXManager::OnImpact);
    events->Subscribe(nullptr, this, &VFXManager::OnHitFloor);
    events->Subscribe(nullptr, this, &VFXManager::OnFootStep);
    events->Subscribe(nullptr, this, &VFXManager::OnBlockAttack);
    events->Subscribe(nullptr, this, &VFXManager::OnStunned);
    events->Subscribe(nullptr, this, &VFXManager::OnCatBomb);
}

void VFXManager::OnDestroy()
{
    if (!mbSubscribed)
        return;
    // Clearing the flag makes a second OnDestroy harmless and lets a later LateInitialize
    // subscribe again.
    mbSubscribed = false;
    EventSystem* events = GetInstance<EventSystem>();
    events->Unsubscribe(nullptr, this, &VFXManager::OnImpact);
    events->Unsubscribe(nullptr, this, &VFXManager::OnHitFloor);
    events->Unsubscribe(nullptr, this, &VFXManager::OnFootStep);
    events->Unsubscribe(nullptr, this, &VFXManager::OnBlockAttack);
    events->Unsubscribe(nullptr, this, &VFXManager::OnStunned);
    events->Unsubscribe(nullptr, this, &VFXManager::OnCatBomb);
}

void VFXManager::Update()
{
    for (auto& [key, live] : mLiveInstances)
        Prune(live);
}

// Drops handles that no longer lead to an object, as happens once a VFX releases its own, and
// those whose object is already queued for destruction. The remaining ones keep their order.
void VFXManager::Prune(std::vector<EffectHandle>& live)
{
    live.erase(std::remove_if(live.begin(), live.end(),
                              [](EffectHandle handle)
                              {
                                  GameObject* object = EffectHandles::Resolve(handle);
                                  return !object || object->mbPendingDestroy;
                              }),
               live.end());
}

size_t VFXManager::LiveCount(const std::string& key)
{
    auto it = mLiveInstances.find(key);
    if (it == mLiveInstances.end())
        return 0;
    // Pruned before counting, so the result is right even between updates. The find above avoids
    // creating an empty list for an unknown key.
    Prune(it->second);
    return it->second.size();
}

// Maps an event to a table key and a spawn point in world space; the first matching type wins. The
// offsets are fixed per event: a floor hit at y 100 spawns "Fall" at y 125, a bomb at y 100 spawns
// "CatBomb" at y 50. It returns false in every case.
bool VFXManager::OnCombatEvent(IEvent* event)
{
    if (!event || !mOwner || !mOwner->mSpace)
        return false;
    GameObject* parent = mOwner->mSpace;
    if (auto* impact = dynamic_cast<ImpactEvent*>(event))
        SpawnEffect(parent, "Impact", KRVec3(impact->mHitPoint.x, impact->mHitPoint.y, 1.5f), 1);
    else if (auto* floor = dynamic_cast<HitFloor*>(event))
        SpawnEffect(parent, "Fall", KRVec3(floor->mPosition.x, floor->mPosition.y + 25.0f, -0.5f), 1);
    else if (auto* step = dynamic_cast<FootStep*>(event))
    {
        // Footsteps alone pass on a direction, so theirs is the only effect that can be mirrored.
        // The result is ignored: the step sound below is raised even when the effect was refused.
        SpawnEffect(parent, "FootStep", KRVec3(step->mPosition.x, step->mPosition.y, -0.5f), step->mDirection);
        if (step->mFighter && step->mFighter->mOwner)
        {
            // Direction 1 selects sound 7; any other value selects 8.
            const int id = step->mDirection == 1 ? kWalkForwardSound : kWalkBackwardSound;
            auto sound = step->mFighter->mSounds.find(id);
            SFXEvent request(sound != step->mFighter->mSounds.end() ? sound->second : std::string());
            GetInstance<EventSystem>()->Trigger(request, step->mFighter->mOwner);
        }
    }
    else if (auto* block = dynamic_cast<BlockAttack*>(event))
        SpawnEffect(parent, "BlockAttack", KRVec3(block->mPosition.x, block->mPosition.y, 1.5f), 1);
    else if (auto* stun = dynamic_cast<Stunned*>(event))
        SpawnEffect(parent, "Stunned", KRVec3(stun->mPosition.x, stun->mPosition.y, -0.5f), 1);
    else if (auto* bomb = dynamic_cast<CatBomb*>(event))
        SpawnEffect(parent, "CatBomb", KRVec3(bomb->mPosition.x, bomb->mPosition.y - 50.0f, 1.5f), 1);
    return false;
}

// Creates the effect for a key, or returns null when the key is unknown, the limit is reached or
// the archetype has no data. The position is in world space; a negative direction mirrors the
// effect in x.
GameObject* VFXManager::SpawnEffect(GameObject* parent, const std::string& key, KRVec3 position, int direction)
{
    auto entry = mTable.find(key);
    if (entry == mTable.end() || !parent)
        return nullptr;
    std::vector<EffectHandle>& live = mLiveInstances[key];
    Prune(live);
    // With a limit of 2 the third effect is refused, and 0 refuses all. The unsigned comparison
    // turns -1 into 4294967295, which in practice means no limit.
    if (static_cast<uint32_t>(live.size()) >= static_cast<uint32_t>(entry->second.mMaxAlive))
        return nullptr;
    auto archetype = mArchetypes.find(entry->second.mArchetypeName);
    if (archetype == mArchetypes.end() || !archetype->second || !archetype->second->GetRawResource())
        return nullptr;
    GameObject* effect = InstantiateArchetype(*archetype->second->GetRawResource(), parent, ArchetypeStart::Start,
                                              entry->second.mArchetypeName);
    if (!effect)
        return nullptr;
    if (auto* transform = effect->GetComp<TransformComp>())
    {
        KRVec3 point = position;
        KRVec2 scale(direction < 0 ? -transform->mLocal.scale.x : transform->mLocal.scale.x, transform->mLocal.scale.y);
        if (TransformComp* parentTransform = transform->mParentTransform)
        {
            // The transform stores local values, so the world point is taken back through the
            // parent's transform. The scale is divided likewise: 0.5 under a parent scaled by 2 is
            // stored as 0.25 and still appears as 0.5.
            point = parentTransform->mWorld.InvMultVec(point);
            const KRVec2& parentScale = parentTransform->mWorld.scale;
            // A zero on either axis leaves the scale undivided, which avoids a division by zero.
            if (parentScale.x != 0.0f && parentScale.y != 0.0f)
                scale = KRVec2(scale.x / parentScale.x, scale.y / parentScale.y);
        }
        transform->mLocal.position = point;
        transform->mLocal.scale = scale;
        // Brings the world transform up to date with the values just written, without waiting for
        // a later update.
        transform->UpdateWorld();
    }
    // Only an effect that can release its handle is counted; anything else would hold its place for ever.
    if (auto* vfx = effect->GetComp<VFX>())
    {
        if (!effect->mbPendingDestroy)
        {
            // The VFX and the list hold the same handle, so when the VFX releases it, the list's
            // copy stops resolving and frees the place.
            vfx->mHandle = EffectHandles::Acquire(effect);
            live.push_back(vfx->mHandle);
        }
    }
    else
        std::fprintf(stderr, "%s: effect archetype \"%s\" has no VFX; the effect is not counted\n", mTablePath.c_str(),
                     entry->second.mArchetypeName.c_str());
    // The effect is returned even when it was not counted, so a non-null result does not mean that
    // LiveCount has grown.
    return effect;
}

} // namespace KRO
