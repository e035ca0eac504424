#include "Engine/Core/KROJsonRead.h"

#include <nlohmann/json.hpp>
#include <string>

namespace KRO::JsonRead
{

void ReadFloats(const json& block, const char* key, float* const* out, size_t count)
{
    auto it = block.find(key);
    if (it == block.end() || it->is_null())
        return;
    if (!it->is_array())
        throw json::type_error::create(302, std::string("type must be array, but is ") + it->type_name(), &*it);
    for (size_t i = 0; i < count && i < it->size(); ++i)
        *out[i] = (*it)[i].get<float>();
}

void ReadFloat(const json& block, const char* key, float& out)
{
    auto it = block.find(key);
    if (it != block.end() && !it->is_null())
        out = it->get<float>();
}

void ReadBool(const json& block, const char* key, bool& out)
{
    auto it = block.find(key);
    if (it != block.end() && !it->is_null())
        out = it->get<bool>();
}

} // namespace KRO::JsonRead
