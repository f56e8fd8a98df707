/*
 * Checks the number helpers at the edges of their ranges, and the JSON parser at its nesting
 * limit. JsonNumber turns a parsed value into an integer, a real or digits and gives nothing when
 * that cannot be done; CheckedSum clamps instead; JsonText refuses text nested too deeply before
 * jsoncpp sees it. The tests are mostly tables of inputs with expected results, and each row opens
 * a log capture of its own, so the number of logged lines is checked along with the value.
 */
#include "port/core/JsonNumber.h"

#include "port/core/CheckedSum.h"
#include "port/core/JsonText.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using port::JsonNumber;

Json::Value Parsed(const std::string& text)
{
    // The text is wrapped in an array and taken out again, so a bare number or null can be parsed
    // as an element of a document.
    Json::Value root;
    EXPECT_TRUE(port::JsonText::Parse("[" + text + "]", &root)) << text;
    return root[0];
}

struct NumberCase {
    const char* json;
    // A fraction is cut off towards zero: 3.9 gives 3 and -3.9 gives -3.
    std::optional<int64_t> integer;
    // Gives nothing for a number with a fraction, while 4.0 counts as whole.
    std::optional<int64_t> whole;
    std::optional<int32_t> int32;
    // The exact digits of a whole number. This reaches beyond int64_t up to the largest unsigned
    // 64-bit value, so it can be present where the three integer reads give nothing.
    std::optional<std::string> text;
    // Lines logged by the three integer reads together.
    size_t logged;
};

// jsoncpp throws for most of these on asInt64()/asInt(); the reader gives nothing instead,
// with a line for each number out of range.
TEST(JsonNumber, ReadsEveryKindOfValueWithoutThrowing)
{
    // Each integer read that finds the number out of range logs one line: 1e30 fails all three and
    // gives 3, while 2147483648 fails only the 32-bit read and gives 1. A fraction or a value of
    // another type gives nothing without a line. Reals near the limits move in steps:
    // 9223372036854774784 is the largest one below 2^63 and fits, while 2^63 itself does not.
    const NumberCase cases[] = {
        {"12", 12, 12, 12, "12", 0},
        {"-7", -7, -7, -7, "-7", 0},
        {"3.9", 3, std::nullopt, 3, std::nullopt, 0},
        {"-3.9", -3, std::nullopt, -3, std::nullopt, 0},
        {"4.0", 4, 4, 4, "4", 0},
        {"1e30", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3},
        {"-1e30", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3},
        {"1e19", std::nullopt, std::nullopt, std::nullopt, "10000000000000000000", 3},
        {"18446744073709551615", std::nullopt, std::nullopt, std::nullopt, "18446744073709551615", 3},
        // 2^64, read as a real, and the largest real below it.
        {"18446744073709551616", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3},
        {"18446744073709549568.0", std::nullopt, std::nullopt, std::nullopt, "18446744073709549568", 3},
        {"9223372036854775807", INT64_MAX, INT64_MAX, std::nullopt, "9223372036854775807", 1},
        {"-9223372036854775808", INT64_MIN, INT64_MIN, std::nullopt, "-9223372036854775808", 1},
        {"9223372036854775808.0", std::nullopt, std::nullopt, std::nullopt, "9223372036854775808", 3},
        {"9223372036854774784.0", 9223372036854774784LL, 9223372036854774784LL, std::nullopt, "9223372036854774784", 1},
        {"-9223372036854775808.0", INT64_MIN, INT64_MIN, std::nullopt, "-9223372036854775808", 1},
        {"-9223372036854777856.0", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3},
        {"2147483648", 2147483648LL, 2147483648LL, std::nullopt, "2147483648", 1},
        {"true", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0},
        {"\"12\"", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0},
        {"null", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0},
        {"[1]", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0},
        {"{\"a\":1}", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0},
    };
    for (const NumberCase& number : cases) {
        SCOPED_TRACE(number.json);
        const Json::Value value = Parsed(number.json);
        // One capture for all three integer reads, so the count below is their sum. The name "n"
        // passed to them is what appears in the line.
        testsupport::LogCapture log;
        EXPECT_EQ(number.integer, JsonNumber::Integer(value, "n"));
        EXPECT_EQ(number.whole, JsonNumber::WholeInteger(value, "n"));
        EXPECT_EQ(number.int32, JsonNumber::Int32(value, "n"));
        EXPECT_EQ(number.text, JsonNumber::IntegerText(value));
        EXPECT_EQ(number.logged, log.Count("JsonNumber : [n] is out of range"));
    }
}

TEST(JsonNumber, RangeIsTheCallersAndRealsAreAnyNumber)
{
    // Both ends of the caller's range are included: 5 passes for 0 to 5, while 6 and -1 give
    // nothing.
    EXPECT_EQ(std::optional<int64_t>(5), JsonNumber::Integer(Parsed("5"), "n", 0, 5));
    EXPECT_EQ(std::nullopt, JsonNumber::Integer(Parsed("6"), "n", 0, 5));
    EXPECT_EQ(std::nullopt, JsonNumber::Integer(Parsed("-1"), "n", 0, 5));
    EXPECT_EQ(std::optional<double>(1e30), JsonNumber::Real(Parsed("1e30")));
    // A double cannot hold 2^64 - 1, so the value is rounded to the nearest real; the expected
    // literal is rounded in the same way.
    EXPECT_EQ(std::optional<double>(18446744073709551615.0), JsonNumber::Real(Parsed("18446744073709551615")));
    EXPECT_EQ(std::nullopt, JsonNumber::Real(Parsed("true")));
    EXPECT_EQ(std::nullopt, JsonNumber::Real(Parsed("\"1\"")));
}

TEST(JsonText, TextNestedPastTheLimitIsAFailedParseNotAnException)
{
    // Starts as 42, so the null found after the failed parse shows that the root was overwritten
    // and did not just stay empty.
    Json::Value root(42);
    std::string errors;
    EXPECT_FALSE(port::JsonText::Parse(std::string(5000, '['), &root, &errors));
    EXPECT_TRUE(root.isNull());
    EXPECT_FALSE(errors.empty());
    // The error text is optional, so this call leaves it out. The root is used again after a
    // failure and takes the next good document.
    EXPECT_FALSE(port::JsonText::Parse("{\"a\":", &root));
    EXPECT_TRUE(port::JsonText::Parse("{\"a\":[1,2]}", &root));
    EXPECT_EQ(2u, root["a"].size());
}

// Nesting is counted before jsoncpp reads the text, outside strings and comments, as
// jsoncpp reads them; text nested past the limit is refused with one line.
TEST(JsonText, TextNestedPastTheLimitIsRefusedBeforeItIsRead)
{
    const int limit = port::JsonText::kMaxDepth;
    // Wraps the inside in the given number of brackets: nested(2, "1") is [[1]].
    auto nested = [](int depth, const std::string& inside) {
        return std::string(static_cast<size_t>(depth), '[') + inside + std::string(static_cast<size_t>(depth), ']');
    };
    // 300 brackets are more than the limit of 128, so a case that hides them passes only if they
    // are not counted.
    const std::string manyOpen(300, '[');
    struct Case {
        const char* name;
        std::string text;
        bool refused;
    };
    // Depth counts, not the number of brackets: two neighbours of limit - 1 inside one array reach
    // just the limit. An escaped quote does not end its string. A carriage return ends a line
    // comment, so the brackets after it count. The four stray closers must not take the depth
    // below zero, or the limit + 1 levels after them would seem four shallower and pass.
    const Case cases[] = {
        {"at the limit", nested(limit, "1"), false},
        {"one past it", nested(limit + 1, "1"), true},
        {"deep objects", std::string(static_cast<size_t>(limit + 1), '{'), true},
        {"200,000 levels", nested(200000, ""), true},
        {"side by side", "[" + nested(limit - 1, "") + "," + nested(limit - 1, "") + "]", false},
        {"in a string", "[\"" + manyOpen + "\"]", false},
        {"after an escaped quote", "[\"\\\"" + manyOpen + "\"]", false},
        {"in a line comment", "// " + manyOpen + "\n[1]", false},
        {"in a block comment", "/* " + manyOpen + " */ [1]", false},
        {"after a line comment ending at a carriage return", "// x\r" + nested(limit + 1, ""), true},
        {"after stray closers", "]]]]" + nested(limit + 1, ""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        Json::Value root(42);
        std::string errors;
        const bool read = port::JsonText::Parse(c.text, &root, &errors);
        EXPECT_EQ(c.refused, !port::JsonText::NestsWithinLimit(c.text));
        // Counted after both Parse and NestsWithinLimit have looked at the text, so the two
        // together may log only one line.
        EXPECT_EQ(c.refused ? 1u : 0u, log.Count("JsonText : a document nested deeper than 128 levels is refused"));
        if (c.refused) {
            EXPECT_FALSE(read);
            EXPECT_TRUE(root.isNull());
            EXPECT_EQ("nested deeper than 128 levels", errors);
        } else {
            EXPECT_TRUE(read) << errors;
        }
    }
}

// One pair of 64-bit numbers with both sums expected from it: int32 and int64 are the results
// after clamping, and logged is the number of lines from the two calls together.
struct SumCase {
    int64_t first;
    int64_t second;
    int32_t int32;
    int64_t int64;
    size_t logged;
};

TEST(CheckedSum, SumsThatDoNotFitAreClampedWithOneLine)
{
    // INT32_MAX + 1 is clamped only in the 32-bit sum, which makes one line; INT64_MAX + 1 is
    // clamped in both, which makes two. The last pair has the largest operands of opposite sign,
    // yet their sum is -1 and fits, so it is the sum and not the operands that is held to the
    // range.
    const SumCase cases[] = {
        {100, 10, 110, 110, 0},
        {INT32_MAX, 1, INT32_MAX, 2147483648LL, 1},
        {INT32_MIN, -1, INT32_MIN, -2147483649LL, 1},
        {INT32_MAX, INT32_MAX, INT32_MAX, 4294967294LL, 1},
        {-5, INT32_MIN, INT32_MIN, -2147483653LL, 1},
        {INT64_MAX, 1, INT32_MAX, INT64_MAX, 2},
        {INT64_MIN, -1, INT32_MIN, INT64_MIN, 2},
        {INT64_MAX, INT64_MIN, -1, -1, 0},
    };
    for (const SumCase& sum : cases) {
        SCOPED_TRACE(std::to_string(sum.first) + " + " + std::to_string(sum.second));
        testsupport::LogCapture log;
        EXPECT_EQ(sum.int32, port::CheckedSum::Int32(sum.first, sum.second, "sum"));
        EXPECT_EQ(sum.int64, port::CheckedSum::Int64(sum.first, sum.second, "sum"));
        EXPECT_EQ(sum.logged, log.Count("CheckedSum : [sum] out of range, clamped"));
    }
}

} // namespace
