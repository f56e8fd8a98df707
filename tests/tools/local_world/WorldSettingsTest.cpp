// The world's settings are checked before it uses them: a value out of its range is
// refused with one line naming the setting and the value used instead, and never shows a
// key.

#include "tools/local_world/server/WorldSettings.h"

#include "port/core/Settings.h"
#include "tests/support/app/TempHomeTest.h"
#include "tools/local_world/server/LocalWorldServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using localworld::LocalWorldDef;
using localworld::WorldSettings;

// Each check sets a setting by name and then calls Applied(), which starts from a new def, so a
// value accepted in one case cannot carry over into the next.
class WorldSettingsTest : public testsupport::TempHomeTest {
  protected:
    // The def the settings make, with the lines refused values gave.
    LocalWorldDef Applied()
    {
        // Fields that Apply leaves alone keep the def's own defaults, which is what the refused
        // cases compare with.
        LocalWorldDef def;
        WorldSettings::Apply(&def, [this](const std::string& line) { lines.push_back(line); });
        return def;
    }

    // Applied() only appends here, so a case clears the list first; otherwise lines of earlier
    // cases would be counted again.
    std::vector<std::string> lines;
};

TEST_F(WorldSettingsTest, TheRequestDeadlineTakesOneSecondToAnHour)
{
    // `seconds` is the deadline expected afterwards, so refused rows hold the default of 10. The
    // two longest values test overflow: 9300000000 s fits 64 bits but not once turned into
    // nanoseconds (9.3e18), and the twenty nines do not fit at all.
    const struct {
        const char* value;
        long long seconds;
        bool accepted;
    } cases[] = {
        {"1", 1, true},
        {"3600", 3600, true},
        {"0", 10, false},
        {"-5", 10, false},
        {"3601", 10, false},
        {"9300000000", 10, false},
        {"99999999999999999999", 10, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.value);
        lines.clear();
        port::Settings::Set("local_world_request_deadline", each.value);
        EXPECT_EQ(std::chrono::milliseconds(std::chrono::seconds(each.seconds)), Applied().requestDeadline);
        if (each.accepted) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        // Comparing the whole list also proves that a refused value gives exactly one line.
        EXPECT_EQ(
            std::vector<std::string>{"local_world : local_world_request_deadline is not 1 to 3600 seconds; 10 is used"},
            lines);
    }
}

TEST_F(WorldSettingsTest, TheSecurityKeyAndVectorAreThirtyTwoHexDigits)
{
    // 10 digits, 6 small letters, 6 capitals and 10 digits make 32, so both letter cases are
    // covered.
    const std::string good = "0123456789abcdefABCDEF0123456789";
    for (const char* setting : {"local_world_security_key", "local_world_security_iv"}) {
        SCOPED_TRACE(setting);
        const auto valueOf = [setting](const LocalWorldDef& def) {
            return std::string(setting) == "local_world_security_key" ? def.securityKeyHex : def.securityIvHex;
        };
        const std::string fallback = valueOf(LocalWorldDef());
        // Too short (4), too long (34), and the right length with a letter that is no hex digit.
        for (const std::string& bad : {std::string("0123"), good + "00", std::string(32, 'g'), std::string()}) {
            lines.clear();
            port::Settings::Set(setting, bad);
            EXPECT_EQ(fallback, valueOf(Applied())) << bad;
            // This must stop the test on failure, because lines[0] is read next.
            ASSERT_EQ(1u, lines.size()) << bad;
            EXPECT_EQ("local_world : " + std::string(setting) + " is not 32 hexadecimal digits; the default is used",
                      lines[0]);
        }
        // The last refused value left its line behind, which would fail the empty check below.
        lines.clear();
        port::Settings::Set(setting, good);
        EXPECT_EQ(good, valueOf(Applied()));
        EXPECT_TRUE(lines.empty());
    }
}

} // namespace
