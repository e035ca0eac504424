/*
 * Hands out slot-and-generation handles from one process-wide table and turns them back into
 * object pointers. Acquire refills a freed slot or appends one, Resolve compares generations, and
 * Release goes through Resolve first, so a stale handle cannot free a slot that already belongs to
 * a newer object.
 */
#include "Game/Fighters/KROEffectHandle.h"

#include "Engine/Core/KRODiagnostics.h"

#include <vector>

namespace KRO::EffectHandles
{

namespace
{

struct Slot
{
    GameObject* mObject = nullptr;
    uint32_t mGeneration = 1; // the generation the slot's next (or current) handle carries
};

struct Table
{
    std::vector<Slot> mSlots;
    std::vector<uint32_t> mFree;
    uint32_t mLive = 0;
};

Table& TheTable()
{
    static Table table;
    return table;
}

} // namespace

EffectHandle Acquire(GameObject* object)
{
    KRO_ASSERT(object != nullptr, "EffectHandles::Acquire needs an object");
    Table& table = TheTable();
    uint32_t slot;
    if (!table.mFree.empty())
    {
        slot = table.mFree.back();
        table.mFree.pop_back();
    }
    else
    {
        slot = static_cast<uint32_t>(table.mSlots.size());
        table.mSlots.emplace_back();
    }
    table.mSlots[slot].mObject = object;
    ++table.mLive;
    return {slot, table.mSlots[slot].mGeneration};
}

GameObject* Resolve(EffectHandle handle)
{
    const Table& table = TheTable();
    if (handle.mGeneration == 0 || handle.mSlot >= table.mSlots.size())
        return nullptr;
    const Slot& slot = table.mSlots[handle.mSlot];
    return slot.mGeneration == handle.mGeneration ? slot.mObject : nullptr;
}

void Release(EffectHandle handle)
{
    if (!Resolve(handle))
        return;
    Table& table = TheTable();
    Slot& slot = table.mSlots[handle.mSlot];
    slot.mObject = nullptr;
    // Outdates every copy of the handle: after {0, 1} is released the slot carries 2, so the next
    // Acquire returns {0, 2} while {0, 1} resolves to null. A wrap skips 0, which Resolve rejects.
    if (++slot.mGeneration == 0)
        slot.mGeneration = 1;
    table.mFree.push_back(handle.mSlot);
    --table.mLive;
}

uint32_t LiveCount()
{
    return TheTable().mLive;
}

} // namespace KRO::EffectHandles
