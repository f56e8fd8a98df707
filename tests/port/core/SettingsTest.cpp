// Values a settings.json holds apply; what cannot be used says so in one line naming the
// file and the member, and the rest of the file still applies.

#include "port/core/Settings.h"

#include "port/core/Paths.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::LogCapture;
using testsupport::TestRoots;

// The path comes from Paths::Home() at the time of the call, so a test makes its TestRoots first
// and writes the file before its first read of a setting.
void WriteSettings(const std::string& text)
{
    TestRoots::WriteFile(port::Paths::Home() + "/settings.json", text);
}

// Each case reads two settings but expects a single line, so the problem is reported once for the
// file and not once for each read. The whole list of lines is compared, so an extra line fails the
// test too.
TEST(Settings, AFileThatCannotBeUsedSaysSoOnceAndTheDefaultsApply)
{
    struct Case {
        const char* name;
        const char* text;
        const char* problem;
    };
    // The truncated text holds a complete store_mode before the cut. The read below still expects
    // "off" and not "sandbox", so nothing that stands before the break may be used. The array is
    // well-formed JSON and therefore gets a different problem text.
    const Case cases[] = {
        {"truncated", "{\"store_mode\": \"sandbox\", \"frames\": 1", "does not parse"},
        {"an array", "[\"store_mode\", \"sandbox\"]", "is no JSON object"},
        {"empty", "", "does not parse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh roots in each round: every case expects its own report, so nothing loaded in the
        // round before may carry over.
        TestRoots roots;
        WriteSettings(c.text);
        LogCapture log;
        EXPECT_EQ("off", port::Settings::GetString("store_mode", "off"));
        EXPECT_EQ(7, port::Settings::GetInt("frames", 7));
        EXPECT_EQ((std::vector<std::string>{"Settings : [" + port::Paths::Home() + "/settings.json] " + c.problem +
                                            "; none of its values is used"}),
                  log.Lines());
    }
}

// A member of the wrong kind is named once; the other members apply. Values never reach the log.
TEST(Settings, AMemberOfTheWrongKindIsNamedAndTheRestApplies)
{
    TestRoots roots;
    WriteSettings("{\"store_mode\": \"sandbox\", \"server\": {\"url\": \"http://secret\"}, \"frames\": \"ten\","
                  " \"offscreen\": \"maybe\", \"width\": 640, \"missing\": null}");
    LogCapture log;
    EXPECT_EQ("sandbox", port::Settings::GetString("store_mode", "off"));
    EXPECT_EQ(640, port::Settings::GetInt("width", 1));
    EXPECT_EQ(3, port::Settings::GetInt("frames", 3));
    // The repeated read is deliberate: the list below holds one line for "frames", although it was
    // refused twice.
    EXPECT_EQ(3, port::Settings::GetInt("frames", 3));
    EXPECT_TRUE(port::Settings::GetBool("offscreen", true));
    EXPECT_EQ("", port::Settings::GetString("server", ""));
    const std::string file = "[" + port::Paths::Home() + "/settings.json]";
    // The order counts. "missing" and "server" come first, although "server" is read last and
    // "missing" is not read at all: a kind that no getter can use is reported without being asked
    // for. "frames" and "offscreen" hold text, which is a usable kind, so they are reported when a
    // getter of another type asks for them.
    EXPECT_EQ((std::vector<std::string>{
                  "Settings : member \"missing\" of " + file + " is no text, number or true/false; it is not used",
                  "Settings : member \"server\" of " + file + " is no text, number or true/false; it is not used",
                  "Settings : member \"frames\" of " + file + " is no whole number; the default is used",
                  "Settings : member \"offscreen\" of " + file + " is no switch (true or false); the default is used"}),
              log.Lines());
    EXPECT_FALSE(log.Contains("secret"));
    EXPECT_FALSE(log.Contains("ten"));
}

// A number followed by anything else is no whole number either.
TEST(Settings, AnUnreadableVariableIsNamed)
{
    struct Case {
        const char* value;
        long long read;
    };
    // "30s" and "2.5" start with digits, so a conversion that stops at the first other character
    // would give 30 and 2. Expecting 5 shows that the whole text has to be a number.
    for (const Case& c :
         {Case{"many", 5}, Case{"30s", 5}, Case{"2.5", 5}, Case{"4000k", 5}, Case{"4000", 4000}, Case{"-12", -12}}) {
        SCOPED_TRACE(c.value);
        TestRoots roots;
        ::setenv("GLIMMERFOLK_FRAMES", c.value, 1);
        LogCapture log;
        EXPECT_EQ(c.read, port::Settings::GetInt("frames", 5));
        ::unsetenv("GLIMMERFOLK_FRAMES");
        const std::vector<std::string> refused{
            "Settings : the environment variable GLIMMERFOLK_FRAMES is no whole number; the default is used"};
        // The default 5 doubles as the mark of a refused value. A new case whose valid number is 5
        // would wrongly be expected to log a line.
        EXPECT_EQ(c.read == 5 ? refused : std::vector<std::string>(), log.Lines());
    }
}

} // namespace
