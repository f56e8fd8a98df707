/*
 * Checks a printf-like filler that takes typed arguments. A template is filled when its
 * conversions agree with the arguments in number, order and type; otherwise it comes back
 * unchanged and one line is logged. A null template gives an empty string.
 */
#include "game/foundation/text/TextFormat.h"

#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::LogCapture;

TEST(TextFormat, FillsMatchingConversionsInOrder)
{
    const int64_t big = 5000000000LL;
    EXPECT_EQ(TextFormat::Fill("%d soul", {3}), "3 soul");
    EXPECT_EQ(TextFormat::Fill("%s reached %d-%d", {"Ann", 2, 7}), "Ann reached 2-7");
    EXPECT_EQ(TextFormat::Fill("score %lld", {big}), "score 5000000000");
    EXPECT_EQ(TextFormat::Fill("100%% off, %d left", {-4}), "100% off, -4 left");
    EXPECT_EQ(TextFormat::Fill("plain text", {}), "plain text");
    // Conversions inside an argument are copied as plain text, not filled in a second pass.
    EXPECT_EQ(TextFormat::Fill("%s", {std::string("%d %n")}), "%d %n");
}

TEST(TextFormat, MismatchedTemplatesStayUnformattedAndLogWithoutTheText)
{
    struct Case {
        const char* templateText;
        std::initializer_list<TextFormat::Arg> args;
    };
    // Types must match exactly: an int64_t does not fit %d, nor an int %lld. Widths, positions and
    // %x are refused even with a fitting argument.
    const Case cases[] = {
        {"secret %n", {1}},   {"%5d wide", {1}}, {"%*d star", {1}},  {"%1$d positional", {1}},
        {"%d and %d", {1}},   {"%d", {1, 2}},    {"%s", {1}},        {"%d", {"text"}},
        {"%d", {int64_t{1}}}, {"%lld", {1}},     {"trailing %", {}}, {"%x hex", {1}},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the count of one line per case.
        LogCapture log;
        EXPECT_EQ(TextFormat::Fill(c.templateText, c.args), c.templateText) << c.templateText;
        ASSERT_EQ(log.Count(), 1u) << c.templateText;
        EXPECT_EQ(log.Lines()[0].find(c.templateText), std::string::npos);
    }
}

TEST(TextFormat, NullTemplateIsEmpty)
{
    EXPECT_EQ(TextFormat::Fill(nullptr, {}), "");
}

} // namespace
