#pragma once
// Numbers read from data files, checked before they become C++ numbers. A JSON number that is not finite or
// lies outside the range asked for throws the JSON library's out_of_range (406) with the value in its text,
// and a value that is not a number throws its type_error (302), so every reader that already reports the JSON
// library's errors with its file and key reports these the same way. Converting an out-of-range double to an
// integer is undefined behaviour in C++; going through here is how data never does that.
#include "Engine/Core/KROBase.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

namespace KRO
{

// `value` as a T in [lo, hi] (integers: whole numbers only are accepted; a fraction is truncated toward zero
// first, as a plain JSON read does).
template <class T>
T CheckedNumber(const json& value, T lo = std::numeric_limits<T>::lowest(), T hi = std::numeric_limits<T>::max())
{
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "CheckedNumber reads numbers");
    if (!value.is_number())
        throw json::type_error::create(302, std::string("type must be number, but is ") + value.type_name(), &value);
    auto refuse = [&]() -> T
    { throw json::out_of_range::create(406, "number " + value.dump() + " is out of range", &value); };
    if (value.is_number_integer())
    {
        // Exact integer compare, without going through double for 64-bit values.
        if (value.is_number_unsigned())
        {
            const auto u = value.get<unsigned long long>();
            if constexpr (std::is_integral_v<T>)
            {
                if (hi < 0 || u > static_cast<unsigned long long>(hi) ||
                    (lo > 0 && u < static_cast<unsigned long long>(lo)))
                    return refuse();
                return static_cast<T>(u);
            }
            else
            {
                const double d = static_cast<double>(u);
                return (d < lo || d > hi) ? refuse() : static_cast<T>(d);
            }
        }
        const auto s = value.get<long long>();
        if constexpr (std::is_integral_v<T>)
        {
            if constexpr (std::is_unsigned_v<T>)
            {
                if (s < 0 || static_cast<unsigned long long>(s) < static_cast<unsigned long long>(lo) ||
                    static_cast<unsigned long long>(s) > static_cast<unsigned long long>(hi))
                    return refuse();
            }
            else if (s < static_cast<long long>(lo) || s > static_cast<long long>(hi))
                return refuse();
            return static_cast<T>(s);
        }
        else
        {
            const T f = static_cast<T>(s);
            return (f < lo || f > hi) ? refuse() : f;
        }
    }
    const double d = value.get<double>();
    if (!std::isfinite(d))
        return refuse();
    if constexpr (std::is_integral_v<T>)
    {
        const double t = std::trunc(d);
        // The limits as doubles can round up by one (2^63 for long long); stay strictly inside then.
        if (!(t >= static_cast<double>(lo)) || !(t <= static_cast<double>(hi)) ||
            t >= std::ldexp(1.0, std::numeric_limits<T>::digits))
            return refuse();
        return static_cast<T>(t);
    }
    else
    {
        if (!(d >= static_cast<double>(lo)) || !(d <= static_cast<double>(hi)))
            return refuse();
        return static_cast<T>(d);
    }
}

// The number under `key` of `block`, checked as above; `fallback` when the key is missing or null.
template <class T>
T CheckedNumber(const json& block, const char* key, T fallback, T lo = std::numeric_limits<T>::lowest(),
                T hi = std::numeric_limits<T>::max())
{
    auto it = block.find(key);
    if (it == block.end() || it->is_null())
        return fallback;
    return CheckedNumber<T>(*it, lo, hi);
}

} // namespace KRO
