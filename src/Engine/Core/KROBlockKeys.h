#pragma once
// Typed reads of the optional keys of a component block that must never throw (the block is read inside the
// frame loop, from data anyone may edit). A missing or null key keeps the member as it is. A value of another
// JSON type, or a number the member cannot hold, is reported once under the block's area as
//     <area>: key "<key>" is not <what>; the current value is kept
// and keeps the member too.
#include "Engine/Core/KROBase.h"

#include <string>

namespace KRO
{

class BlockKeys
{
  public:
    // `area` names the block in reports ("Fighter block"); both are kept by reference.
    BlockKeys(const json& block, const char* area) : mBlock(block), mArea(area) {}

    // A whole number in int's range: "a number" for another type, "a whole number within the integer range"
    // for one out of range (a fraction is truncated toward zero, as a plain JSON read does).
    void Int(const char* key, int& out) const;
    // A number in float's range: `wanted` for another type, "a finite number" for one out of range.
    void Float(const char* key, float& out, const char* wanted = "a number") const;
    // A string: "a string" otherwise.
    void String(const char* key, std::string& out) const;
    // A boolean: "a boolean" otherwise.
    void Bool(const char* key, bool& out) const;

  private:
    // The value under `key`, or null when the key is missing or null.
    const json* Find(const char* key) const;
    void ReportBadKey(const char* key, const char* wanted) const;

    const json& mBlock;
    const char* mArea;
};

} // namespace KRO
