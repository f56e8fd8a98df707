/*
 * Pins the envelope that CVGameLogRecord::make puts around a game log and the common values it
 * merges into the details. The fixture fixes the clock, the time zone and the locale, so the
 * expected texts can be written out as constants. One test calls make with its default options;
 * the other repeats the call over a table of option sets and checks what changes in the details.
 */
#include "sdk/core/log/CVGameLogRecord.h"

#include "port/core/Clock.h"
#include "port/core/Settings.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVLog.h"
#include "tests/support/app/TempHomeTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// 2023-11-14 22:13:20 UTC.
constexpr double kRecordTime = 1700000000.0;

class GameLogRecordTest : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        // A POSIX zone gives what must be added to local time to reach UTC, so KST-9 lies nine
        // hours east. tzset must follow, or the C library may go on using the old zone.
        setenv("TZ", "KST-9", 1);
        tzset();
        port::Clock::SetRealTimeSource([] { return kRecordTime; });
        port::Settings::Set("locale", "ko_KR");
    }

    void TearDown() override
    {
        port::Clock::SetRealTimeSource({});
        setenv("TZ", "UTC", 1);
        tzset();
    }

    static Json::Value Details()
    {
        Json::Value details(Json::objectValue);
        details["ReceiverId"] = "r1";
        // GameCode and TID collide with values the record fills in itself, which shows that the
        // caller's lose. ReceiverId collides with nothing and must pass through.
        details["GameCode"] = "caller's";
        details["TID"] = "caller's";
        return details;
    }
};
using CVGameLogRecordTest = GameLogRecordTest;

TEST_F(CVGameLogRecordTest, EnvelopeAndCommonDetails)
{
    const Json::Value record = ::CVGameLogRecord::make(103, 2, Details(), "GFK01", std::string("user9"));
    // Json::Value lists member names in sorted order, so this checks the exact set of members, not
    // the order in which make adds them.
    EXPECT_EQ((std::vector<std::string>{"I_ChannelUserId", "I_ConnectIP", "I_GameCode", "I_LogDes", "I_LogDetailId",
                                        "I_LogId", "I_PCSeq"}),
              record.getMemberNames());
    EXPECT_EQ(Json::Value(103), record["I_LogId"]);
    EXPECT_EQ(Json::Value(2), record["I_LogDetailId"]);
    EXPECT_EQ(Json::Value(0), record["I_PCSeq"]);
    EXPECT_EQ(Json::Value("corvanes"), record["I_GameCode"]);
    EXPECT_EQ(Json::Value("user9"), record["I_ChannelUserId"]);
    EXPECT_EQ(Json::Value("0"), record["I_ConnectIP"]);

    const Json::Value& details = record["I_LogDes"];
    EXPECT_EQ("r1", details["ReceiverId"].asString());
    EXPECT_EQ("2023-11-15 07:13:20", details["Now"].asString()); // local time, nine hours ahead
    EXPECT_EQ("GFK01", details["GameCode"].asString());
    EXPECT_EQ(::CVLog::getTrackingId(), details["TID"].asString());
    EXPECT_EQ("ko_KR", details["DeviceLocale"].asString());

    // With null details and no user id, make still returns an envelope, and the id is an empty
    // text, not null.
    EXPECT_EQ(Json::Value(""), ::CVGameLogRecord::make(1, 1, Json::Value(), "GFK01", std::nullopt)["I_ChannelUserId"]);
}

TEST_F(CVGameLogRecordTest, TheBuildersDifferencesAreOptions)
{
    Json::Value given = Details();
    given["Now"] = "2001-01-01 00:00:00";
    // The first flag decides whether the caller's Now survives, the second whether DeviceLocale is
    // added. Rows two and four differ only in the third flag and expect the same values.
    const struct {
        ::CVGameLogRecord::Options options;
        const char* now;
        bool locale;
    } cases[] = {
        {{true, true, false}, "2001-01-01 00:00:00", true},
        {{false, true, false}, "2023-11-15 07:13:20", true},
        {{true, false, false}, "2001-01-01 00:00:00", false},
        {{false, true, true}, "2023-11-15 07:13:20", true},
    };
    for (const auto& c : cases) {
        const Json::Value record = ::CVGameLogRecord::make(102, 5, given, "GFK01", std::nullopt, c.options);
        // A copy, since the JSON text form is replaced below by its parsed object and both forms
        // then pass the same checks.
        Json::Value details = record["I_LogDes"];
        if (c.options.detailsAsJsonText) {
            ASSERT_TRUE(details.isString());
            details = Custom::parsingByJson(details.asString());
        }
        EXPECT_EQ(c.now, details["Now"].asString());
        EXPECT_EQ(c.locale, details.isMember("DeviceLocale"));
        EXPECT_EQ("r1", details["ReceiverId"].asString());
        EXPECT_EQ("GFK01", details["GameCode"].asString());
    }
}

} // namespace
