// The typed key reads of component blocks: what each kind of member takes, and what it reports and keeps
// for everything else.
#include "Engine/Core/KROBlockKeys.h"
#include "Support/EngineTest.h"

#include <nlohmann/json.hpp>
#include <string>

using namespace KRO;

namespace
{

class BlockKeysTest : public KROTest::EngineTest
{
};

// One key read into a member that starts at its "kept" value; `report` is the area's one report, or empty.
struct KeyCase
{
    const char* block;
    const char* report;
};

// Compares the whole list, so an extra or repeated report fails as well. An empty `report` means
// the area must have said nothing.
void ExpectReported(const KeyCase& c)
{
    const std::vector<std::string> expected =
        *c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{};
    EXPECT_EQ(KROTest::ReportsOf("Test block"), expected) << c.block;
}

// Rows expecting 7 keep the starting value. A missing key and null are silent, while a wrong type
// and a number out of range each have their own report. 2147483647 is the largest int; one more is
// refused, not wrapped.
TEST_F(BlockKeysTest, WholeNumbersWithinTheIntegerRange)
{
    const struct
    {
        KeyCase c;
        int expected;
    } rows[] = {
        {{R"({"k": 12})", ""}, 12},
        {{R"({"k": -3})", ""}, -3},
        {{R"({"k": 2.75})", ""}, 2}, // truncated toward zero, as a plain JSON read does
        {{R"({"k": 2147483647})", ""}, 2147483647},
        {{R"({})", ""}, 7},
        {{R"({"k": null})", ""}, 7},
        {{R"({"k": "12"})", "key \"k\" is not a number; the current value is kept"}, 7},
        {{R"({"k": true})", "key \"k\" is not a number; the current value is kept"}, 7},
        {{R"({"k": 2147483648})",
          "key \"k\" is not a whole number within the integer range; the current value is kept"},
         7},
        {{R"({"k": -1e30})", "key \"k\" is not a whole number within the integer range; the current value is kept"}, 7},
    };
    for (const auto& row : rows)
    {
        // Reports pile up across rows; without this a row would also see those of the rows before
        // it.
        ClearRecordedReports();
        int value = 7;
        // The parsed JSON is a temporary that lives to the end of this statement, so the read has
        // to be chained onto it.
        BlockKeys(json::parse(row.c.block), "Test block").Int("k", value);
        EXPECT_EQ(value, row.expected) << row.c.block;
        ExpectReported(row.c);
    }
}

// The `wanted` text appears only in the report for a value that is not a number. A number too
// large for a float is reported as not finite whatever `wanted` says, as the 1e300 row shows.
TEST_F(BlockKeysTest, NumbersWithinTheFloatRangeNamingWhatWasWanted)
{
    const struct
    {
        KeyCase c;
        const char* wanted;
        float expected;
    } rows[] = {
        {{R"({"k": 1.5})", ""}, "a number", 1.5f},
        {{R"({"k": -40})", ""}, "a number", -40.0f},
        {{R"({"k": null})", ""}, "a number", 0.25f},
        {{R"({"k": [1]})", "key \"k\" is not a number; the current value is kept"}, "a number", 0.25f},
        {{R"({"k": "fast"})", "key \"k\" is not a finite number; the current value is kept"}, "a finite number", 0.25f},
        {{R"({"k": 1e300})", "key \"k\" is not a finite number; the current value is kept"}, "a number", 0.25f},
        {{R"({"k": -1e300})", "key \"k\" is not a finite number; the current value is kept"}, "a finite number", 0.25f},
    };
    for (const auto& row : rows)
    {
        ClearRecordedReports();
        float value = 0.25f;
        BlockKeys(json::parse(row.c.block), "Test block").Float("k", value, row.wanted);
        // Exact comparison is fine because 1.5, -40 and 0.25 have exact float values.
        EXPECT_EQ(value, row.expected) << row.c.block;
        ExpectReported(row.c);
    }
}

TEST_F(BlockKeysTest, StringsAndBooleansTakeOnlyTheirOwnType)
{
    const json block = json::parse(R"({"name": "Fireball", "flag": true, "badName": 3, "badFlag": "yes"})");
    const BlockKeys keys(block, "Test block");
    std::string name = "old";
    bool flag = false;
    keys.String("name", name);
    keys.Bool("flag", flag);
    EXPECT_EQ(name, "Fireball");
    EXPECT_TRUE(flag);
    // The members now hold the values read above, so this shows that a refused read keeps the
    // current value and does not go back to a default.
    keys.String("badName", name);
    keys.Bool("badFlag", flag);
    keys.String("missing", name);
    EXPECT_EQ(name, "Fireball");
    EXPECT_TRUE(flag);
    // Reports come in the order of the reads, and the missing key adds none.
    EXPECT_EQ(KROTest::ReportsOf("Test block"),
              (std::vector<std::string>{"key \"badName\" is not a string; the current value is kept",
                                        "key \"badFlag\" is not a boolean; the current value is kept"}));
}

TEST_F(BlockKeysTest, ABlockThatIsNotAnObjectChangesNothingAndSaysNothing)
{
    for (const char* text : {"[1, 2]", "null", "\"k\"", "4"})
    {
        int value = 7;
        BlockKeys(json::parse(text), "Test block").Int("k", value);
        EXPECT_EQ(value, 7) << text;
    }
    // Nothing is cleared inside the loop, so this one check covers all four texts.
    EXPECT_TRUE(KROTest::ReportsOf("Test block").empty());
}

} // namespace
