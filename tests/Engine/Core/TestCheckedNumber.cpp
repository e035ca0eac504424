/*
 * Checks the conversion of JSON numbers to C++ number types, which either gives a value that fits
 * or throws. The first test runs a table of texts against int, uint8_t and float, turning each
 * throw into false so that a failure names its row. The second covers explicit bounds, values that
 * are not finite, wrong types and the form that looks up a key with a fallback. The tests share no
 * state and can run in any order.
 */
#include "Engine/Core/KROCheckedNumber.h"

#include <gtest/gtest.h>

namespace
{
using KRO::CheckedNumber;
using KRO::json;

// Every row a JSON text and whether it converts to the type asked for, inside the range given.
TEST(CheckedNumber, AcceptsWhatFitsAndRefusesWhatDoesNot)
{
    struct Row
    {
        const char* text;
        bool asInt;
        bool asByte; // uint8_t
        bool asFloat;
    };
    // Fractions are accepted and truncated, so 2.75 fits a byte. 256 is one past the byte range,
    // 2147483648 one past int, and 1e300 far beyond the largest float, about 3.4e38.
    // 18446744073709551615 is the largest 64-bit unsigned value and must not wrap to -1 as an int.
    const Row rows[] = {
        {"0", true, true, true},
        {"-1", true, false, true},
        {"255", true, true, true},
        {"256", true, false, true},
        {"2147483647", true, false, true},
        {"2147483648", false, false, true},
        {"-2147483649", false, false, true},
        {"1e10", false, false, true},
        {"-1e10", false, false, true},
        {"18446744073709551615", false, false, true},
        {"1e300", false, false, false},
        {"2.75", true, true, true},
    };
    for (const Row& row : rows)
    {
        const json v = json::parse(row.text);
        // The lambda is called on the spot. Catching the common base json::exception counts both a
        // range error and a type error as a refusal.
        EXPECT_EQ(row.asInt,
                  [&]
                  {
                      try
                      {
                          CheckedNumber<int>(v);
                          return true;
                      }
                      catch (const json::exception&)
                      {
                          return false;
                      }
                  }())
            << row.text;
        EXPECT_EQ(row.asByte,
                  [&]
                  {
                      try
                      {
                          CheckedNumber<uint8_t>(v);
                          return true;
                      }
                      catch (const json::exception&)
                      {
                          return false;
                      }
                  }())
            << row.text;
        EXPECT_EQ(row.asFloat,
                  [&]
                  {
                      try
                      {
                          CheckedNumber<float>(v);
                          return true;
                      }
                      catch (const json::exception&)
                      {
                          return false;
                      }
                  }())
            << row.text;
    }
    EXPECT_EQ(2, CheckedNumber<int>(json(2.75)));
    // Truncation goes toward zero, so -2.75 gives -2 where rounding down would give -3.
    EXPECT_EQ(-2, CheckedNumber<int>(json(-2.75)));
    EXPECT_FLOAT_EQ(2.75f, CheckedNumber<float>(json(2.75)));
}

TEST(CheckedNumber, RangeNonFiniteTypeAndMissingKeys)
{
    // Both bounds are inclusive: 3 passes with a maximum of 3, and 4 throws.
    EXPECT_EQ(3, CheckedNumber<int>(json(3), 0, 3));
    EXPECT_THROW(CheckedNumber<int>(json(4), 0, 3), json::out_of_range);
    EXPECT_THROW(CheckedNumber<int>(json(-1), 0, 3), json::out_of_range);
    EXPECT_THROW(CheckedNumber<float>(json(0.5), 1.0f, 2.0f), json::out_of_range);
    // Every ordered comparison with NaN is false, so a test for "below minimum or above maximum"
    // alone would let it through.
    EXPECT_THROW(CheckedNumber<float>(json(std::numeric_limits<double>::quiet_NaN())), json::out_of_range);
    EXPECT_THROW(CheckedNumber<double>(json(std::numeric_limits<double>::infinity())), json::out_of_range);
    // The largest long long is about 9.22e18, so 9.3e18 is just too big.
    EXPECT_THROW(CheckedNumber<long long>(json(9.3e18)), json::out_of_range);
    EXPECT_THROW(CheckedNumber<int>(json("3")), json::type_error);
    // A boolean is refused as the wrong type, not read as 1.
    EXPECT_THROW(CheckedNumber<int>(json(true)), json::type_error);

    const json block = {{"A", 7}, {"N", nullptr}, {"Big", 1e10}};
    EXPECT_EQ(7, CheckedNumber<int>(block, "A", 1));
    // A null value gives the fallback, just like a missing key.
    EXPECT_EQ(1, CheckedNumber<int>(block, "N", 1));
    EXPECT_EQ(1, CheckedNumber<int>(block, "Missing", 1));
    try
    {
        // The fallback does not cover a value that is present but does not fit; that still throws.
        // ADD_FAILURE is reached only if nothing was thrown.
        CheckedNumber<int>(block, "Big", 1);
        ADD_FAILURE() << "1e10 read as an int";
    }
    catch (const json::out_of_range& e)
    {
        // The message must show the offending value in plain digits.
        EXPECT_NE(std::string(e.what()).find("10000000000"), std::string::npos) << e.what();
    }
}

} // namespace
