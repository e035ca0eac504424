#pragma once
// Reading helpers for component blocks whose keys are all optional. A missing or null key keeps what is there,
// and so does a short array; a value of the wrong JSON type throws the JSON library's type_error.
#include "Engine/Core/KROBase.h"

#include <cstddef>

namespace KRO
{
struct Transform;
}

namespace KRO::JsonRead
{

// Up to `count` numbers of the array under `key` into out[0..count-1].
void ReadFloats(const json& block, const char* key, float* const* out, size_t count);
// The number under `key` into `out`.
void ReadFloat(const json& block, const char* key, float& out);
// The boolean under `key` into `out`.
void ReadBool(const json& block, const char* key, bool& out);
// A placement's "Position" (x, y, z), "Scale" (x, y) and "Rotation" into `out`, each as above.
void ReadTransform(const json& block, Transform& out);
// Throws unless `j` is an object, the way the JSON library's own subscript fails on a non-object, for blocks
// whose elements must be objects.
void RequireObject(const json& j);

} // namespace KRO::JsonRead
