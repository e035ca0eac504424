/*
 * Reads optional JSON keys into members without letting a bad value throw or overwrite anything.
 * Each typed reader gets its value from Find, leaves quietly on null, checks the JSON type and
 * only then assigns; a mismatch goes through ReportBadKey to the shared report path.
 */
#include "Engine/Core/KROBlockKeys.h"

#include "Engine/Core/KROCheckedNumber.h"
#include "Engine/Core/KRODiagnostics.h"

#include <nlohmann/json.hpp>

namespace KRO
{

const json* BlockKeys::Find(const char* key) const
{
    // A block that is not an object counts as one without keys, so nothing is reported for it.
    if (!mBlock.is_object())
        return nullptr;
    auto it = mBlock.find(key);
    // The pointer leads into the block itself and is good only while that block lives unchanged.
    return it == mBlock.end() || it->is_null() ? nullptr : &*it;
}

void BlockKeys::ReportBadKey(const char* key, const char* wanted) const
{
    Report(mArea, "key \"%s\" is not %s; the current value is kept", key, wanted);
}

void BlockKeys::Int(const char* key, int& out) const
{
    const json* value = Find(key);
    if (!value)
        return;
    if (!value->is_number())
    {
        ReportBadKey(key, "a number");
        return;
    }
    try
    {
        // The assignment happens only if the conversion succeeds: 2.9 stores 2, while 3000000000
        // throws and leaves out untouched.
        out = CheckedNumber<int>(*value);
    }
    catch (const json::exception&)
    {
        ReportBadKey(key, "a whole number within the integer range");
    }
}

void BlockKeys::Float(const char* key, float& out, const char* wanted) const
{
    const json* value = Find(key);
    if (!value)
        return;
    if (!value->is_number())
    {
        ReportBadKey(key, wanted);
        return;
    }
    try
    {
        // A finite number can fail too: 1e300 is beyond float's range and throws.
        out = CheckedNumber<float>(*value);
    }
    catch (const json::exception&)
    {
        ReportBadKey(key, "a finite number");
    }
}

void BlockKeys::String(const char* key, std::string& out) const
{
    const json* value = Find(key);
    if (!value)
        return;
    if (value->is_string())
        out = value->get<std::string>();
    else
        ReportBadKey(key, "a string");
}

void BlockKeys::Bool(const char* key, bool& out) const
{
    const json* value = Find(key);
    if (!value)
        return;
    // Numbers do not pass as booleans, so a 1 is reported.
    if (value->is_boolean())
        out = value->get<bool>();
    else
        ReportBadKey(key, "a boolean");
}

} // namespace KRO
