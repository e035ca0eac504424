#pragma once
// Root of nearly every engine and game class: enabled flag, name, tag, id and the JSON hooks.
#include "Engine/Core/KRORtti.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace KRO
{

using json = nlohmann::json;

class IBase
{
    KRO_RTTI_ROOT(IBase)
  public:
    virtual ~IBase() = default;
    virtual bool SetEnabled(bool enabled)
    {
        mEnabled = enabled;
        return mEnabled;
    }
    virtual void FromJson(const json& j) {}
    virtual void ToJson(json& j) const {}

    bool mEnabled = true;
    std::string mName;
    std::string mTag;
    int32_t mUid = -1;
};

} // namespace KRO
