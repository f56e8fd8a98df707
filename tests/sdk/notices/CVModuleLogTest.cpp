/*
 * Checks the game log records that the popup, achievement, coupon and support log functions send
 * to a fake publisher. The fixture fixes the clock, time zone and locale, so that times and
 * languages in the records can be compared as plain values. SendOne makes one call and waits for
 * the record count to go up by one, and the tests then look at the fixed fields and the details.
 * CVPopupLog remembers when a view was shown until it is closed, so the order of show, clock
 * change and close decides what a close record says.
 */
#include "port/core/Clock.h"
#include "port/core/DeviceInfo.h"
#include "port/core/Settings.h"
#include "sdk/core/log/CVLog.h"
#include "sdk/notices/CVAchievementLog.h"
#include "sdk/notices/CVCouponLog.h"
#include "sdk/notices/CVPopupLog.h"
#include "sdk/support/CVCustomerSupportLog.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/net/publisher/FakePublisher.h"
#include "tests/support/net/publisher/PublisherLogRecords.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::FakePublisher;
using testsupport::PublisherLogRecord;
using testsupport::PublisherLogRecords;
using Names = std::vector<std::string>;
using Text = std::optional<std::string>;

// 2023-11-14 22:13:20 UTC; the device is nine hours ahead.
constexpr double kNow = 1700000000.0;
// kNow on the device's clock: 22:13:20 plus nine hours passes midnight, so the date moves from the
// 14th to the 15th.
constexpr const char* kLocalNow = "2023-11-15 07:13:20";
// Name of the list that SetUp writes. The support log functions take this name and find the game
// code through it, while the other modules are given the game code itself.
constexpr const char* kConfiguration = "corvanes_configuration";

class CVModuleLog : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        SetTime(kNow);
        // The offset is in seconds, 9 * 3600 = 32400, and is the same for whatever time is asked
        // about.
        port::DeviceInfo::SetTimeZoneSource([](double) {
            return port::DeviceInfo::TimeZone{"Asia/Seoul", "KST", 9 * 3600};
        });
        port::Settings::Set("locale", "ko_KR");
        // Has to be written before a support log is sent, as its game code comes from this list. A
        // name with no list behind it gives an empty game code.
        testsupport::SdkFixtures::WriteConfigurationList(
            kConfiguration, testsupport::SdkFixtures::ConfigurationList(FakePublisher::HttpUrl("/div2")));
    }

    void TearDown() override
    {
        // The clock source holds a pointer to this fixture, so it must be taken away before the
        // fixture is destroyed. Otherwise a later reading of the clock would use a dead m_time.
        port::Clock::SetRealTimeSource({});
        port::DeviceInfo::SetTimeZoneSource({});
    }

    // The source reads m_time at each call, so a test can show a view, call this again to move the
    // clock on, and then close the view.
    void SetTime(double seconds)
    {
        m_time = seconds;
        port::Clock::SetRealTimeSource([this] { return m_time; });
    }

    PublisherLogRecord SendOne(const std::function<void()>& send)
    {
        // The publisher keeps the records of the whole test, so the new one is found by waiting
        // for one more than there were before.
        const size_t before = PublisherLogRecords::Read(m_publisher).size();
        send();
        std::vector<PublisherLogRecord> records = PublisherLogRecords::Await(m_publisher, before + 1);
        EXPECT_EQ(before + 1, records.size());
        // The count check above does not stop the test. If no record has come at all, a blank one
        // is returned, as back() must not be called on an empty vector.
        return records.empty() ? PublisherLogRecord() : records.back();
    }

    static Text Url() { return FakePublisher::GameLogUrl(); }

    FakePublisher m_publisher;
    double m_time = 0;
};

TEST_F(CVModuleLog, RecordShapesOfEveryModule)
{
    const Text game = std::string("GFK01");
    const Text config = std::string(kConfiguration);
    const Text user = std::string("user7");
    struct Shape {
        const char* event;
        std::function<void()> send;
        int detailId;
        // True where I_LogDes is sent as JSON text inside the record, false where it is a nested
        // object.
        bool detailsAsText;
        // In alphabetical order, as Json::Value gives its member names sorted.
        Names detailNames;
        // A user key or game code that was not given is expected as an empty text. The field
        // itself is still sent.
        std::string userKey;
        std::string gameCode;
    };
    const Names common = {"GameCode", "Now", "TID"};
    const Names support = {"DeviceLocale", "GameCode", "Now", "TID"};
    // The checks after the loop read records by their position in this table: 0 is the notice
    // click, 1 the popup click, 5 review shown, 6 review answered and 8 reward given. A new row
    // belongs at the end, or those indexes have to move with it.
    const Shape shapes[] = {
        {"click notice",
         [&] { CVPopupLog::clickNoticeView_game_userKey_url(41, game, user, Url()); },
         14,
         false,
         {"GameCode", "NoticeKey", "Now", "TID"},
         "user7",
         "GFK01"},
        {"click popup",
         [&] { CVPopupLog::clickPopupView_loc_game_userKey_url(31, 2, game, user, Url()); },
         16,
         false,
         {"GameCode", "Location", "Now", "PopupKey", "TID"},
         "user7",
         "GFK01"},
        {"achievement", [&] { CVAchievementLog::showAchievement_userKey_url(game, user, Url()); }, 8, false, common,
         "user7", "GFK01"},
        {"coupon without user", [&] { CVCouponLog::showCoupon_userKey_url(game, std::nullopt, Url()); }, 6, false,
         common, "", "GFK01"},
        {"coupon without game", [&] { CVCouponLog::showCoupon_userKey_url(std::nullopt, user, Url()); }, 6, false,
         common, "user7", ""},
        {"review shown", [&] { CVCustomerSupportLog::showReviewView_url_userKey(config, Url(), user); }, 19, true,
         support, "user7", "GFK01"},
        {"review answered",
         [&] { CVCustomerSupportLog::clickReviewButton_fileName_url_userKey(2, config, Url(), std::nullopt); },
         20,
         true,
         {"ClickButton", "DeviceLocale", "GameCode", "Now", "TID"},
         "",
         "GFK01"},
        {"good review shown", [&] { CVCustomerSupportLog::showGoodReviewViewSuccess_url_userKey(config, Url(), user); },
         21, true, support, "user7", "GFK01"},
        {"reward given",
         [&] { CVCustomerSupportLog::rewardSuccess_fileName_url_userKey(Json::Value("R-77"), config, Url(), user); },
         22,
         true,
         {"DeviceLocale", "GameCode", "Now", "RewardCode", "TID"},
         "user7",
         "GFK01"},
        {"reward refused", [&] { CVCustomerSupportLog::rewardFail_url_userKey(config, Url(), user); }, 23, true,
         support, "user7", "GFK01"},
        {"consultation without configuration",
         [&] { CVCustomerSupportLog::showConsultView_url_userKey(std::string("missing_list"), Url(), user); }, 24, true,
         support, "user7", ""},
    };
    for (const Shape& shape : shapes) {
        const PublisherLogRecord record = SendOne(shape.send);
        // The log id is the same for every row; the detail id tells the kinds of event apart.
        EXPECT_EQ(102, record.logId) << shape.event;
        EXPECT_EQ(shape.detailId, record.detailId) << shape.event;
        EXPECT_EQ(
            (Names{"I_ChannelUserId", "I_ConnectIP", "I_GameCode", "I_LogDes", "I_LogDetailId", "I_LogId", "I_PCSeq"}),
            record.record.getMemberNames())
            << shape.event;
        EXPECT_EQ(Json::Value(0), record.record["I_PCSeq"]) << shape.event;
        EXPECT_EQ(Json::Value("corvanes"), record.record["I_GameCode"]) << shape.event;
        EXPECT_EQ(Json::Value("0"), record.record["I_ConnectIP"]) << shape.event;
        EXPECT_EQ(Json::Value(shape.userKey), record.record["I_ChannelUserId"]) << shape.event;
        EXPECT_EQ(shape.detailsAsText, record.record["I_LogDes"].isString()) << shape.event;
        EXPECT_EQ(shape.detailNames, record.DetailNames()) << shape.event;
        EXPECT_EQ(kLocalNow, record.details["Now"].asString()) << shape.event;
        EXPECT_EQ(shape.gameCode, record.details["GameCode"].asString()) << shape.event;
        // Compared with a fresh call, so the tracking id must stay the same between sending and
        // checking.
        EXPECT_EQ(CVLog::getTrackingId(), record.details["TID"].asString()) << shape.event;
    }
    const std::vector<PublisherLogRecord> records = PublisherLogRecords::Read(m_publisher);
    // Comparing Json::Value objects also compares their types: 41 must arrive as a number and
    // "R-77" as a text.
    EXPECT_EQ(Json::Value(41), records[0].details["NoticeKey"]);
    EXPECT_EQ(Json::Value(31), records[1].details["PopupKey"]);
    EXPECT_EQ(Json::Value(2), records[1].details["Location"]);
    EXPECT_EQ(Json::Value(2), records[6].details["ClickButton"]);
    EXPECT_EQ(Json::Value("R-77"), records[8].details["RewardCode"]);
    EXPECT_EQ(Json::Value("ko_KR"), records[5].details["DeviceLocale"]);
}

TEST_F(CVModuleLog, TheBuildersKeepOrReplaceAGivenNowAsTheirModuleDoes)
{
    Json::Value fields(Json::objectValue);
    // Far from the fixed clock, so the result shows whether the given time or the current one was
    // used.
    fields["Now"] = "2001-02-03 04:05:06";
    fields["TID"] = "given";
    // The popup builder keeps the given Now but puts the tracking id in place of the given TID.
    const Json::Value popup =
        CVPopupLog::makeGameLog_detailId_logDes_game_userKey(102, 99, fields, std::string("G"), std::nullopt);
    EXPECT_EQ("2001-02-03 04:05:06", popup["I_LogDes"]["Now"].asString());
    EXPECT_EQ(CVLog::getTrackingId(), popup["I_LogDes"]["TID"].asString());

    // The support builder does the opposite: Now becomes the current local time and the given TID
    // stays.
    const Json::Value support = CVCustomerSupportLog::makeGameLog_detailId_logDes_fileName_userKey(
        102, 99, fields, std::string(kConfiguration), std::nullopt);
    const std::string text = support["I_LogDes"].asString();
    EXPECT_NE(std::string::npos, text.find("\"Now\":\"2023-11-15 07:13:20\"")) << text;
    EXPECT_NE(std::string::npos, text.find("\"TID\":\"given\"")) << text;
    // The details must be a single line, and the two searches above also need them without spaces
    // after the colons.
    EXPECT_EQ(std::string::npos, text.find('\n')) << text;
}

TEST_F(CVModuleLog, AClosedViewReportsHowLongItWasShownAndWhenItWasShown)
{
    struct Case {
        double shownFor;
        Json::Int64 remainTime;
    };
    // Times are whole milliseconds: 2.7505 seconds give 2750 and 0.0004 give 0. Thirty days give
    // 2592000000, which is more than a signed 32-bit number can hold (2147483647), hence Int64.
    for (const Case& c : {Case{2.7505, 2750}, Case{0.0004, 0}, Case{30 * 86400.0, 2592000000LL}}) {
        // Each case puts the clock back and shows both views at kNow before time moves on, so one
        // expected length serves for both close records.
        SetTime(kNow);
        CVPopupLog::showNoticeView();
        CVPopupLog::showPopupView();
        SetTime(kNow + c.shownFor);
        const PublisherLogRecord board =
            SendOne([] { CVPopupLog::closeNoticeView_userKey_url(std::string("GFK01"), std::string("user7"), Url()); });
        EXPECT_EQ(13, board.detailId);
        EXPECT_EQ(Json::Value(c.remainTime), board.details["RemainTime"]) << c.shownFor;
        // Closing 2.7505 seconds later would read 07:13:22, so this value can only be the time at
        // which the view was shown.
        EXPECT_EQ(kLocalNow, board.details["Now"].asString()) << c.shownFor;

        const PublisherLogRecord popup = SendOne([] {
            CVPopupLog::closePopupView_loc_game_userKey_url(31, 2, std::string("GFK01"), std::string("user7"), Url());
        });
        EXPECT_EQ(15, popup.detailId);
        EXPECT_EQ((Names{"GameCode", "Location", "Now", "PopupKey", "RemainTime", "TID"}), popup.DetailNames());
        EXPECT_EQ(Json::Value(c.remainTime), popup.details["RemainTime"]) << c.shownFor;
        EXPECT_EQ(kLocalNow, popup.details["Now"].asString()) << c.shownFor;
    }
}

TEST_F(CVModuleLog, AClosedViewThatWasNeverShownReportsNoTimeAndTheCurrentTime)
{
    // One hundred seconds are 1 minute 40, which takes the local time from 07:13:20 to 07:15:00.
    // With no earlier show to measure from, the record carries this time and a length of 0.
    SetTime(kNow + 100);
    const PublisherLogRecord board =
        SendOne([] { CVPopupLog::closeNoticeView_userKey_url(std::string("GFK01"), std::nullopt, Url()); });
    EXPECT_EQ(Json::Value(0), board.details["RemainTime"]);
    EXPECT_EQ("2023-11-15 07:15:00", board.details["Now"].asString());
    CVPopupLog::showNoticeView();
    const PublisherLogRecord popup = SendOne(
        [] { CVPopupLog::closePopupView_loc_game_userKey_url(1, 1, std::string("GFK01"), std::nullopt, Url()); });
    EXPECT_EQ(Json::Value(0), popup.details["RemainTime"]);
    EXPECT_EQ("2023-11-15 07:15:00", popup.details["Now"].asString());
}

} // namespace
