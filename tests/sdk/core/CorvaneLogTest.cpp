/*
 * Checks the game log records, both as they arrive at a fake publisher and as they are built
 * before sending. SetUp fixes the clock, time zone, locale and device settings, so an expected
 * record can be written out exactly. The tests call the log object, wait for the records to reach
 * the publisher and compare the ids, outer fields and details. The clock source and the time zone
 * belong to the whole process, so TearDown has to reset them for the tests that follow.
 */
#include "sdk/core/log/CorvaneLog.h"

#include "port/core/Clock.h"
#include "port/core/Settings.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/log/CVLog.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/publisher/FakePublisher.h"
#include "tests/support/net/publisher/PublisherLogRecords.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

using testsupport::FakePublisher;
using testsupport::PublisherLogRecord;
using testsupport::PublisherLogRecords;

// 2023-11-14 22:13:20 UTC, 07:13:20 the next day nine hours ahead.
constexpr double kLogTime = 1700000000.0;
constexpr const char* kLocalNow = "2023-11-15 07:13:20";

class CorvaneLogTest : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        // In this notation the sign is reversed: "KST-9" means nine hours ahead of UTC, which
        // turns 22:13:20 into 07:13:20 on the next day. tzset() makes the C library take up the
        // new value.
        setenv("TZ", "KST-9", 1);
        tzset();
        port::Clock::SetRealTimeSource([] { return kLogTime; });
        // The records must repeat these three values, so they have to match the ones in
        // DeviceAnd() and the locale expected in the details.
        port::Settings::Set("locale", "ko_KR");
        port::Settings::Set("device_model", "TestPhone");
        port::Settings::Set("system_version", "17.2");
    }

    void TearDown() override
    {
        port::Clock::SetRealTimeSource({});
        // The zone is set to UTC instead of being removed, so later tests in this process do not
        // depend on the zone of the machine.
        setenv("TZ", "UTC", 1);
        tzset();
    }

    // Makes a log whose common settings hold nothing but the publisher's log address. The test
    // without an address passes an empty object instead.
    static std::shared_ptr<CorvaneLog> Log()
    {
        Json::Value commonCs(Json::objectValue);
        commonCs["game_log_url"] = FakePublisher::GameLogUrl();
        return CorvaneLog::initWithDictionary_gameCode(commonCs, std::string(testsupport::SdkFixtures::kGameCode));
    }

    // Adds the device fields that sign-in, sign-up, persisted sign-in and game start records
    // carry. The argument is a copy, so the caller's object stays as it was.
    static Json::Value DeviceAnd(Json::Value details)
    {
        details["DeviceOS"] = 1;
        details["DeviceOSVersion"] = "17.2";
        details["DeviceModel"] = "TestPhone";
        return details;
    }

    static Json::Value Fields(std::initializer_list<std::pair<const char*, Json::Value>> fields)
    {
        // Starting from an object and not from null means that Fields({}) yields an empty object,
        // to which the shared fields can be added.
        Json::Value details(Json::objectValue);
        for (const auto& field : fields)
            details[field.first] = field.second;
        return details;
    }

    FakePublisher m_publisher;
};

TEST_F(CorvaneLogTest, EveryRecordReachesTheGameLogWithItsIdsAndFields)
{
    // One call on the log, the two ids its record must carry, and the fields that belong to this
    // kind of record. Fields shared by all the records are left out here and added during the
    // comparison.
    struct Case {
        std::function<void(::CorvaneLog&)> write;
        int logId, detailId;
        Json::Value own;
    };
    // No two rows have the same pair of ids, which the lookup below depends on. For example,
    // signOut() is expected as 1/3 with no fields of its own, so its details hold just the four
    // shared ones.
    const Case cases[] = {
        {[](::CorvaneLog& l) { l.signIn("002"); }, 1, 2, DeviceAnd(Fields({{"ChannelCode", "002"}}))},
        {[](::CorvaneLog& l) { l.signOut(); }, 1, 3, Fields({})},
        {[](::CorvaneLog& l) { l.unregister(); }, 1, 4, Fields({})},
        {[](::CorvaneLog& l) { l.signUp(); }, 1, 5, DeviceAnd(Fields({}))},
        {[](::CorvaneLog& l) { l.getUserLinkedState_isMobileNumber_isEmailId_isFacebookId(4, true, false, true); }, 1,
         6, Fields({{"Buddy_CNT", 4}, {"IsMobileNumber", true}, {"IsEmailId", false}, {"IsFacebookId", true}})},
        {[](::CorvaneLog& l) { l.setUser(3); }, 1, 7, Fields({{"Type", 3}})},
        {[](::CorvaneLog& l) { l.persistedSignIn("001"); }, 1, 100, DeviceAnd(Fields({{"ChannelCode", "001"}}))},
        {[](::CorvaneLog& l) { l.gameStart("003"); }, 3, 1, DeviceAnd(Fields({{"ChannelCode", "003"}}))},
        {[](::CorvaneLog& l) { l.getUser("001"); }, 100, 1, Fields({{"ChannelCode", "001"}})},
        {[](::CorvaneLog& l) { l.access(); }, 100, 2, Fields({})},
        {[](::CorvaneLog& l) { l.setNickname(); }, 100, 3, Fields({})},
        {[](::CorvaneLog& l) { l.getUserList(2); }, 100, 4, Fields({{"Type", 2}})},
        {[](::CorvaneLog& l) { l.getBuddyList_unplayedBuddyCount_channelCode(5, 7, "002"); }, 101, 1,
         Fields({{"PlayBuddy_CNT", 5}, {"UnplayBuddy_CNT", 7}, {"ChannelCode", "002"}})},
        {[](::CorvaneLog& l) {
             l.sendMessage_executeUri_channelCode(std::string("k1,k2"), std::string("app://x"), "003");
         },
         101, 2, Fields({{"ReceiverId", "k1,k2"}, {"ExecuteUri", "app://x"}, {"ChannelCode", "003"}})},
        {[](::CorvaneLog& l) { l.postStory("003"); }, 101, 3, Fields({{"ChannelCode", "003"}})},
        {[](::CorvaneLog& l) { l.addBuddy(1); }, 101, 5, Fields({{"Type", 1}})},
        {[](::CorvaneLog& l) { l.getInviteList(9); }, 101, 6, Fields({{"Invite_CNT", 9}})},
    };
    std::shared_ptr<::CorvaneLog> log = Log();
    for (const Case& c : cases)
        c.write(*log);

    // Transfers run side by side, so records are matched by their ids, which differ.
    const std::vector<PublisherLogRecord> records = PublisherLogRecords::Await(m_publisher, std::size(cases));
    // Equal counts, together with a match for each distinct pair of ids, rule out extra and
    // repeated records. Stopping here also keeps a short list from causing a failure for each
    // missing row.
    ASSERT_EQ(std::size(cases), records.size());
    for (const Case& c : cases) {
        SCOPED_TRACE("record " + std::to_string(c.logId) + "/" + std::to_string(c.detailId));
        auto found = std::find_if(records.begin(), records.end(), [&c](const PublisherLogRecord& record) {
            return record.logId == c.logId && record.detailId == c.detailId;
        });
        ASSERT_NE(records.end(), found);
        const PublisherLogRecord& record = *found;
        // The comparison includes the JSON type: the sequence is the number 0, while the address
        // further down is the text "0".
        EXPECT_EQ(Json::Value(0), record.record["I_PCSeq"]);
        // This outer code is a fixed text. The game code given to Log() is expected inside the
        // details.
        EXPECT_EQ(Json::Value("corvanes"), record.record["I_GameCode"]);
        // No user key was set on this log, so the field is present with an empty text.
        EXPECT_EQ(Json::Value(""), record.record["I_ChannelUserId"]);
        EXPECT_EQ(Json::Value("0"), record.record["I_ConnectIP"]);
        Json::Value expected = c.own;
        expected["Now"] = kLocalNow;
        expected["GameCode"] = testsupport::SdkFixtures::kGameCode;
        expected["TID"] = CVLog::getTrackingId();
        expected["DeviceLocale"] = "ko_KR";
        // Both sides are written out as text with their members sorted by name, so the order of
        // insertion does not matter and a mismatch prints both records in full.
        EXPECT_EQ(expected.toStyledString(), record.details.toStyledString());
    }
}

TEST_F(CorvaneLogTest, MessageWithoutReceiversOrAddress)
{
    // The two absent values are treated differently: without receivers the member is left out,
    // while an absent address is sent as an empty text.
    Log()->sendMessage_executeUri_channelCode(std::nullopt, std::nullopt, "001");
    const std::vector<PublisherLogRecord> records = PublisherLogRecords::Await(m_publisher, 1);
    ASSERT_EQ(1u, records.size());
    EXPECT_FALSE(records[0].details.isMember("ReceiverId"));
    EXPECT_EQ(Json::Value(""), records[0].details["ExecuteUri"]);
}

TEST_F(CorvaneLogTest, TheUserKeyAndAGivenNowAreKept)
{
    std::shared_ptr<::CorvaneLog> log = Log();
    log->setUserKey(std::string("U77"));
    Json::Value own(Json::objectValue);
    // Of these two fields the caller's time must survive, whereas the game code is replaced by the
    // one the log was made with.
    own["Now"] = "2020-01-02 03:04:05";
    own["GameCode"] = "overwritten";
    // This call builds the record without sending it, so the publisher later sees one record, the
    // one from signOut().
    const Json::Value record = log->makeGameLog_detailId_logDes(1, 2, own);
    EXPECT_EQ(Json::Value("U77"), record["I_ChannelUserId"]);
    EXPECT_EQ(Json::Value("2020-01-02 03:04:05"), record["I_LogDes"]["Now"]);
    EXPECT_EQ(Json::Value(testsupport::SdkFixtures::kGameCode), record["I_LogDes"]["GameCode"]);

    log->signOut();
    const std::vector<PublisherLogRecord> records = PublisherLogRecords::Await(m_publisher, 1);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(Json::Value("U77"), records[0].record["I_ChannelUserId"]);
}

TEST_F(CorvaneLogTest, WithoutAnAddressNothingIsSent)
{
    // Logging is switched on before the call because the test also expects a line about the absent
    // address.
    CVConfiguration::sharedConfiguration()->setUseLog(true);
    testsupport::LogCapture capture;
    std::shared_ptr<::CorvaneLog> log =
        ::CorvaneLog::initWithDictionary_gameCode(Json::Value(Json::objectValue), std::string("GFK01"));
    EXPECT_FALSE(log->gameLogUrl().has_value());
    log->gameStart("001");
    // There is no record to wait for here, so the test takes what the publisher has once things
    // have settled and expects nothing.
    EXPECT_TRUE(PublisherLogRecords::Settled(m_publisher).empty());
    EXPECT_TRUE(capture.Contains("url is nil or empty."));
}

} // namespace
