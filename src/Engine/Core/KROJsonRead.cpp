/*
 * Overlays optional JSON keys on fields that already hold values, so callers set their defaults
 * first. A throw partway through a block leaves the fields read before it changed.
 */
#include "Engine/Core/KROJsonRead.h"

#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Math/Transform.h"

#include <nlohmann/json.hpp>
#include <string>

namespace KRO::JsonRead
{

// With count 3 and the array [5, 7], the first two targets change and the third keeps its value;
// elements beyond count are ignored.
void ReadFloats(const json& block, const char* key, float* const* out, size_t count)
{
    auto it = block.find(key);
    if (it == block.end() || it->is_null())
        return;
    // Without this check an empty object, whose size is 0, would pass as an empty array.
    if (!it->is_array())
        throw json::type_error::create(302, std::string("type must be array, but is ") + it->type_name(), &*it);
    for (size_t i = 0; i < count && i < it->size(); ++i)
        *out[i] = CheckedNumber<float>((*it)[i]);
}

void ReadFloat(const json& block, const char* key, float& out)
{
    auto it = block.find(key);
    if (it != block.end() && !it->is_null())
        out = CheckedNumber<float>(*it);
}

void ReadBool(const json& block, const char* key, bool& out)
{
    auto it = block.find(key);
    if (it != block.end() && !it->is_null())
        out = it->get<bool>();
}

void ReadTransform(const json& block, Transform& out)
{
    float* position[] = {&out.position.x, &out.position.y, &out.position.z};
    float* scale[] = {&out.scale.x, &out.scale.y};
    ReadFloats(block, "Position", position, 3);
    ReadFloats(block, "Scale", scale, 2);
    ReadFloat(block, "Rotation", out.rotation);
}

// The readers' find returns end() on a non-object, which would look like a block with every key
// missing.
void RequireObject(const json& j)
{
    if (!j.is_object())
        throw json::type_error::create(
            305, std::string("cannot use operator[] with a string argument with ") + j.type_name(), &j);
}

} // namespace KRO::JsonRead
