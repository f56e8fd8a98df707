/*
 * Checks how command-line arguments turn into port::AppOptions: what holds with no arguments, how
 * --offscreen changes the defaults, and that bad input is refused without touching the result.
 */
#include "port/app/AppOptions.h"

#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool Parse(std::vector<const char*> args, port::AppOptions* out)
{
    // Parse takes an argv-style list, so the program name goes into slot 0 in front of the options
    // under test.
    args.insert(args.begin(), "glimmerfolk");
    return port::AppOptions::Parse(static_cast<int>(args.size()), args.data(), out);
}

TEST(AppOptions, DefaultsAreAWindowOf1136x640PixelsAtTwoPixelsPerPointRunningUntilQuit)
{
    port::AppOptions o;
    ASSERT_TRUE(Parse({}, &o));
    EXPECT_FALSE(o.offscreen);
    EXPECT_EQ(1136, o.width);
    EXPECT_EQ(640, o.height);
    EXPECT_EQ(2.0, o.scale);
    // Points are pixels over scale: 1136 / 2 = 568 and 640 / 2 = 320.
    EXPECT_EQ(568.0, o.PointWidth());
    EXPECT_EQ(320.0, o.PointHeight());
    EXPECT_EQ(-1, o.frames);
    EXPECT_TRUE(o.screenshot.empty());
}

TEST(AppOptions, OffscreenDefaultsToTheLogicalScreenUnlessASizeIsGiven)
{
    port::AppOptions o;
    ASSERT_TRUE(Parse({"--offscreen"}, &o));
    EXPECT_EQ(800, o.width);
    EXPECT_EQ(480, o.height);
    EXPECT_EQ(1.0, o.scale);
    // The size comes before --offscreen here and still holds, so the 800x480 default must not
    // overwrite a size given earlier.
    ASSERT_TRUE(Parse({"--window", "1136x640", "--offscreen"}, &o));
    EXPECT_EQ(1136, o.width);
    EXPECT_EQ(640, o.height);
}

TEST(AppOptions, ReadsEveryOption)
{
    port::AppOptions o;
    ASSERT_TRUE(Parse({"--offscreen", "--window", "800x480", "--scale", "2", "--frames", "120", "--screenshot",
                       "out.png", "--bundle", "/b", "--home", "/h"},
                      &o));
    EXPECT_TRUE(o.offscreen);
    EXPECT_EQ(800, o.width);
    EXPECT_EQ(480, o.height);
    EXPECT_EQ(2.0, o.scale);
    EXPECT_EQ(400.0, o.PointWidth());
    EXPECT_EQ(120, o.frames);
    EXPECT_EQ("out.png", o.screenshot);
    EXPECT_EQ("/b", o.bundle);
    EXPECT_EQ("/h", o.home);
}

TEST(AppOptions, RefusesBadInputWithALogLineAndLeavesTheOptionsAlone)
{
    const std::vector<std::vector<const char*>> bad = {
        {"--window", "800"},     {"--window", "0x480"}, {"--window", "800x"}, {"--window", "800x480x"},
        {"--window", "99999x2"}, {"--frames", "-3"},    {"--frames", "12a"},  {"--frames"},
        {"--fullscreen", "1"},   {"--scale", "0"},      {"--scale", "0.5"},   {"--scale", "2x"},
        {"--scale", "nan"},      {"--scale", "9"},
    };
    for (const auto& args : bad) {
        testsupport::LogCapture log;
        port::AppOptions o;
        // 7 is neither a default nor a width in the rows, so finding it afterwards shows that the
        // refused parse wrote no width. The log capture is new for each row, so an earlier row's
        // line cannot satisfy the check.
        o.width = 7;
        EXPECT_FALSE(Parse(args, &o)) << args[0];
        EXPECT_EQ(7, o.width);
        EXPECT_TRUE(log.Contains("AppOptions : ")) << args[0];
    }
}

} // namespace
