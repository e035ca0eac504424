#pragma once
// Handles to effect objects that cannot dangle: a slot plus a generation, checked on every use. An effect's
// VFX releases its handle the moment it asks for its object's destruction (and again, harmlessly, when the
// object is deleted some other way), so whoever keeps the handle sees "gone" from then on and never reads the
// object, which the space deletes at the end of that frame. Generation 0 is kept free to mean "none".
//
// The table is process-wide because an effect may outlive the manager that made it (both are deleted in one
// scene clear, in object order). Main thread only.
#include <cstdint>

namespace KRO
{

class GameObject;

struct EffectHandle
{
    uint32_t mSlot = 0;
    uint32_t mGeneration = 0; // 0: none
    bool operator==(const EffectHandle&) const = default;
};

namespace EffectHandles
{
// A new handle for `object` (not null).
EffectHandle Acquire(GameObject* object);
// The object while its handle is live; null for a released or empty handle.
GameObject* Resolve(EffectHandle handle);
// Ends the handle; releasing a released or empty one does nothing.
void Release(EffectHandle handle);
// The number of live handles (for tests).
uint32_t LiveCount();
} // namespace EffectHandles

} // namespace KRO
