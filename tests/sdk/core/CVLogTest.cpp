/*
 * Checks what CVLog puts on the wire and which tracking ids it uses. Game logs go through static
 * calls that post one JSON text as the field body; tracking logs go through an object made by
 * initWithBasicInfo and arrive as a row of short named fields. Replies come in only while they are
 * pumped, so a test pumps until the fake publisher holds enough or a log line appears, and
 * compares afterwards. Where nothing may be sent, it pumps for a fixed short time instead. The
 * persistent id lives in the keychain, apart from the id each tracking object has.
 */
#include "sdk/core/log/CVLog.h"

#include "port/core/Settings.h"
#include "port/keychain/KeychainItems.h"
#include "port/keychain/KeychainStore.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/device/GetUniqueDeviceKey.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/FakeReplyOptions.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakePublisher.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testsupport::FakePublisher;
using testsupport::FakeRequestRecord;
using testsupport::FakeTrackingLog;
using testsupport::SdkFixtures;

class LogSenderTest : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        // These values come back in the tracking fields dn, ov, av and l.
        port::Settings::Set("device_model", "TestPhone");
        port::Settings::Set("system_version", "17.2");
        port::Settings::Set("app_short_version", "2.5.1");
        port::Settings::Set("locale", "ko_KR");
        CVConfiguration::sharedConfiguration()->setUseLog(true);
    }

    // Mixes a list, a nested object, a flag and a text with & and =, so both the JSON layout and
    // the escaping show in one body.
    static Json::Value NestedRecord()
    {
        Json::Value record(Json::objectValue);
        record["I_LogId"] = 201;
        record["I_LogDes"]["list"].append(1);
        record["I_LogDes"]["list"].append("two");
        // append returns the new element, so deep is set inside the third entry of the list.
        record["I_LogDes"]["list"].append(Json::Value(Json::objectValue))["deep"] = true;
        record["I_LogDes"]["text"] = "a b&c=d";
        return record;
    }

    // Pumps until the fake holds `count` requests to the path (within the shared cap).
    std::vector<FakeRequestRecord> AwaitRequests(const std::string& path, size_t count) const
    {
        // The outcome of the wait is dropped and whatever has arrived is returned, so callers must
        // check the size before they index.
        testsupport::ReplyPump::Until([&] { return m_publisher.RequestsTo(path).size() >= count; }, nullptr);
        return m_publisher.RequestsTo(path);
    }

    std::vector<FakeTrackingLog> AwaitTrackingLogs(size_t count) const
    {
        testsupport::ReplyPump::Until([&] { return m_publisher.Logs().TrackingLogs().size() >= count; }, nullptr);
        return m_publisher.Logs().TrackingLogs();
    }

    static Json::Value BasicInfo()
    {
        Json::Value info(Json::objectValue);
        // The address has no path. The log type below turns up in the one the request goes to,
        // /cms/tr.
        info["url"] = FakePublisher::HttpUrl("");
        info["gameCode"] = SdkFixtures::kGameCode;
        info["logType"] = "cms";
        info["cn"] = "client7";
        // Given as text, although the sender's log data keeps the channel as a number.
        info["channel"] = "3";
        return info;
    }

    // Reads the stored text past CVLog, directly from the keychain. An empty result means that no
    // item was found, and group and account are then left untouched.
    static std::string StoredTrackingItem(std::string* group = nullptr, std::string* account = nullptr)
    {
        port::KeychainQuery query;
        // Only the generic attribute is searched for, so the item is found whatever its group and
        // account are, and the test can check both.
        query.generic = "tid";
        port::KeychainItem item;
        if (port::KeychainItems::Find(query, &item) != port::KeychainItems::kSuccess)
            return "";
        if (group)
            *group = item.accessGroup;
        if (account)
            *account = item.account;
        return item.value;
    }

    FakePublisher m_publisher;
};
// The suite carries the class's name.
using CVLogTest = LogSenderTest;

TEST_F(CVLogTest, GameLogIsOneCompactJsonAfterBodyWhateverKeyAndVector)
{
    // The same record goes out once without and once with a key and vector. Both bodies must be
    // the same readable text, so neither argument changes what is sent.
    const Json::Value record = NestedRecord();
    ::CVLog::sendGameLog_logUrl_cryptoKey_cryptoInitVector(record, FakePublisher::GameLogUrl(), std::nullopt,
                                                           std::nullopt);
    ::CVLog::sendGameLog_logUrl_cryptoKey_cryptoInitVector(record, FakePublisher::GameLogUrl(),
                                                           std::string("2B7E151628AED2A6ABF7158809CF4F3C"),
                                                           std::string("000102030405060708090A0B0C0D0E0F"));
    std::vector<FakeRequestRecord> requests = AwaitRequests(testsupport::FakeLogService::kGameLogPath, 2);
    ASSERT_EQ(2u, requests.size());
    // Members come out sorted by name and without spaces between them. Only the & in the text is
    // escaped, to %26; the = and the blank stay as they are.
    const std::string expected =
        "body={\"I_LogDes\":{\"list\":[1,\"two\",{\"deep\":true}],\"text\":\"a b%26c=d\"},\"I_LogId\":201}";
    for (const FakeRequestRecord& request : requests) {
        EXPECT_EQ("POST", request.method);
        EXPECT_EQ(expected, request.body);
        EXPECT_EQ("application/x-www-form-urlencoded", request.Header("Content-Type"));
    }
    std::vector<Json::Value> logs = m_publisher.Logs().GameLogs();
    ASSERT_EQ(2u, logs.size());
    // The fake's parsed record equals the original, so the escaping is undone completely on the
    // receiving side.
    EXPECT_EQ(record, logs[0]);
    EXPECT_TRUE(m_publisher.Unexpected().empty());
}

TEST_F(CVLogTest, AmpersandPlusAndPercentAreEscapedSoAValueKeepsItsField)
{
    // In a form body a bare & would start a new field, + would be read as a blank and % would
    // begin an escape. The name holds all three, and the blanks between them stay unescaped.
    const std::string name = "Kim & Lee+1 100%";
    Json::Value record(Json::objectValue);
    record["I_LogDes"]["nickname"] = name;
    ::CVLog::sendGameLog_logUrl_cryptoKey_cryptoInitVector(record, FakePublisher::GameLogUrl(), std::nullopt,
                                                           std::nullopt);
    std::vector<FakeRequestRecord> requests = AwaitRequests(testsupport::FakeLogService::kGameLogPath, 1);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("body={\"I_LogDes\":{\"nickname\":\"Kim %26 Lee%2B1 100%25\"}}", requests[0].body);
    std::vector<Json::Value> logs = m_publisher.Logs().GameLogs();
    ASSERT_EQ(1u, logs.size());
    EXPECT_EQ(record, logs[0]);

    Json::Value tracking(Json::objectValue);
    tracking["trackingDesc"] = name;
    tracking["referer"] = "a=b";
    ::CVLog::initWithBasicInfo(BasicInfo())->sendLogTracking(tracking);
    std::vector<FakeTrackingLog> trackingLogs = AwaitTrackingLogs(1);
    ASSERT_EQ(1u, trackingLogs.size());
    // Fourteen fixed fields plus td and r. An & left bare in the name would split it and change
    // this count.
    EXPECT_EQ(16u, trackingLogs[0].Names().size());
    EXPECT_EQ(name, trackingLogs[0].Field("td"));
    EXPECT_EQ("a=b", trackingLogs[0].Field("r"));
    EXPECT_TRUE(m_publisher.Unexpected().empty());
}

TEST_F(CVLogTest, GameLogWaitsFifteenSecondsForItsReply)
{
    testsupport::LogCapture log;
    testsupport::FakeReplyOptions slow;
    // Six seconds lies between the request layer's 5 and the game log's 15, so success proves the
    // longer limit without waiting it out.
    slow.headerDelayMs = 6000;
    m_publisher.QueueReply("POST", testsupport::FakeLogService::kGameLogPath, "ok", slow);
    ::CVLog::sendGameLog_logUrl_cryptoKey_cryptoInitVector(NestedRecord(), FakePublisher::GameLogUrl(), std::nullopt,
                                                           std::nullopt);
    // Waits for the shorter text, so that another line with this name ends the wait too and is
    // then printed by the check below.
    testsupport::ReplyPump::Until([&] { return log.Contains("sendGameLogData"); }, nullptr);
    // The request layer's own default of 5 seconds would have given up first.
    EXPECT_TRUE(log.Contains("sendGameLogData success.")) << (log.Lines().empty() ? "" : log.Lines().back());
}

TEST_F(CVLogTest, MissingRecordOrAddressSendsNothing)
{
    // An empty address and an absent one are treated alike. The last row has a good address, so
    // only the null record can stop it.
    const struct {
        Json::Value record;
        std::optional<std::string> url;
        const char* line;
    } cases[] = {
        {NestedRecord(), std::string(), "url is nil or empty."},
        {NestedRecord(), std::nullopt, "url is nil or empty."},
        {Json::Value(), FakePublisher::GameLogUrl(), "params is nil."},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so a line from the row before cannot satisfy this one.
        testsupport::LogCapture log;
        ::CVLog::sendGameLog_logUrl_cryptoKey_cryptoInitVector(c.record, c.url, std::nullopt, std::nullopt);
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
    // The condition is never true, so this pumps for the full 0.3 seconds and gives a request sent
    // by mistake time to arrive.
    testsupport::ReplyPump::Until([] { return false; }, nullptr, 0.3);
    EXPECT_TRUE(m_publisher.Requests().empty());
}

TEST_F(CVLogTest, GameLogToTheAddressOfANamedConfiguration)
{
    // The name leads to a stored list, the list to the remote configuration, and game_log_url in
    // that to the address the record is posted to.
    SdkFixtures::WriteConfigurationList(SdkFixtures::kListName, SdkFixtures::ConfigurationList(FakePublisher::HttpUrl(
                                                                    FakePublisher::kConfigurationPath)));
    m_publisher.SetCommonCs(SdkFixtures::kChannel,
                            SdkFixtures::CommonCsList({{"game_log_url", FakePublisher::GameLogUrl()}}));
    ::CVLog::sendGameLog_configuration(NestedRecord(), std::string(SdkFixtures::kListName));
    testsupport::ReplyPump::Until([&] { return !m_publisher.Logs().GameLogs().empty(); }, nullptr);
    ASSERT_EQ(1u, m_publisher.Logs().GameLogs().size());
    EXPECT_EQ(NestedRecord(), m_publisher.Logs().GameLogs()[0]);

    // A configuration whose remote configuration has no game-log address.
    Json::Value other = SdkFixtures::ConfigurationList(FakePublisher::HttpUrl(FakePublisher::kConfigurationPath));
    // A channel of its own, so that the second configuration gets its own remote answer and not
    // the first one's, which has an address.
    other["channel"] = "CVTEST02";
    SdkFixtures::WriteConfigurationList("other_configuration", other);
    // The entry has content but no game_log_url, so the failure comes from the missing address and
    // not from an empty answer.
    m_publisher.SetCommonCs("CVTEST02", SdkFixtures::CommonCsList({{"sign_url", FakePublisher::HttpUrl("/sign")}}));
    testsupport::LogCapture log;
    ::CVLog::sendGameLog_configuration(NestedRecord(), std::string("other_configuration"));
    testsupport::ReplyPump::Until([&] { return log.Contains("DIV2 CommonCS fail."); }, nullptr);
    ::CVLog::sendGameLog_configuration(NestedRecord(), std::nullopt);
    EXPECT_TRUE(log.Contains("DIV2 CommonCS fail."));
    EXPECT_TRUE(log.Contains("fileName is nil."));
    testsupport::ReplyPump::Until([] { return false; }, nullptr, 0.3);
    // Still the one log of the first send; neither failing call added another.
    EXPECT_EQ(1u, m_publisher.Logs().GameLogs().size());
}

TEST_F(CVLogTest, TrackingIdIsMadeOnceInTheSharedGroup)
{
    port::Settings::Set("bundle_identifier", "com.example.first");
    const std::string id = ::CVLog::getTrackingId();
    // Thirty-two upper-case hexadecimal digits without dashes.
    EXPECT_THAT(id, ::testing::MatchesRegex("[0-9A-F]{32}")) << id;
    std::string group;
    std::string account;
    // The keychain holds a small JSON object around the id, not the bare id.
    EXPECT_EQ("{\"tid\":\"" + id + "\"}", StoredTrackingItem(&group, &account));
    EXPECT_EQ(SdkFixtures::kDeviceKeyGroup, group);
    EXPECT_EQ("tid", account);

    EXPECT_EQ(id, ::CVLog::getTrackingId());
    // Stands for a second app on the same device. The item is in a shared group and not under the
    // bundle identifier, so the id must not change.
    port::Settings::Set("bundle_identifier", "com.example.second");
    EXPECT_EQ(id, ::CVLog::getTrackingId());
    EXPECT_NE(id, GetUniqueDeviceKey::getUniqueDeviceKey());
}

TEST_F(CVLogTest, TrackingIdTheKeychainRefusesStaysTheSameForTheRun)
{
    // Puts a plain file where the keychain expects its folder, so the id cannot be stored.
    testsupport::TestRoots::WriteFile(port::KeychainStore::Folder(), "");
    testsupport::LogCapture log;
    const std::string id = ::CVLog::getTrackingId();
    EXPECT_EQ(32u, id.size());
    // With nothing stored, the second call can only agree if the id is also kept in memory.
    EXPECT_EQ(id, ::CVLog::getTrackingId());
    EXPECT_FALSE(log.Contains(id));
}

TEST_F(CVLogTest, TrackingLogSendsTheFourteenFixedFieldsInOrder)
{
    // An empty version is still sent as an empty av, because the fixed fields are not left out. An
    // empty trackingDesc, set below, is optional and adds no td.
    port::Settings::Set("app_short_version", "");
    std::shared_ptr<::CVLog> sender = ::CVLog::initWithBasicInfo(BasicInfo());
    Json::Value log(Json::objectValue);
    log["trackingDesc"] = "";
    sender->sendLogTracking(log);

    std::vector<FakeTrackingLog> logs = AwaitTrackingLogs(1);
    ASSERT_EQ(1u, logs.size());
    EXPECT_EQ("cms", logs[0].logType);
    EXPECT_EQ(
        (std::vector<std::string>{"v", "lt", "tid", "cid", "ch", "aid", "dn", "os", "ov", "av", "bt", "tc", "dc", "l"}),
        logs[0].Names());
    // Thirteen of the fourteen fields; tid is generated, so only its form is checked, further
    // down.
    const std::pair<const char*, const char*> values[] = {
        {"v", "1.0.2_r2"},   {"lt", "cms"}, {"cid", "client7"}, {"ch", "3"}, {"aid", SdkFixtures::kGameCode},
        {"dn", "TestPhone"}, {"os", "0"},   {"ov", "17.2"},     {"av", ""},  {"bt", "0"},
        {"tc", "0"},         {"dc", "0"},   {"l", "ko_KR"},
    };
    for (const auto& value : values)
        EXPECT_EQ(value.second, logs[0].Field(value.first)) << value.first;
    EXPECT_THAT(logs[0].Field("tid"), ::testing::MatchesRegex("[0-9A-F]{32}"));

    // The fake keeps the log before it records the request: wait for the record too.
    std::vector<FakeRequestRecord> requests = AwaitRequests("/cms/tr", 1);
    ASSERT_EQ(1u, requests.size());
    EXPECT_FALSE(requests[0].HasHeader("Content-Type"));
}

TEST_F(CVLogTest, PerLogValuesAreReadAsTheyCome)
{
    std::shared_ptr<::CVLog> sender = ::CVLog::initWithBasicInfo(BasicInfo());
    // The category may come as text or as a number with the same result, and becomes 0 when it is
    // absent.
    const struct {
        Json::Value behaviorType;
        const char* bt;
    } cases[] = {{Json::Value("3"), "3"}, {Json::Value(3), "3"}, {Json::Value(), "0"}};
    // The fake keeps the logs of all rounds, so the wait is for the running total and back() is
    // the log just sent.
    size_t sent = 0;
    for (const auto& c : cases) {
        Json::Value log(Json::objectValue);
        if (!c.behaviorType.isNull())
            log["behaviorType"] = c.behaviorType;
        log["trackingCategory"] = 12;
        log["domainCategory"] = "5";
        sender->sendLogTracking(log);
        std::vector<FakeTrackingLog> logs = AwaitTrackingLogs(++sent);
        ASSERT_EQ(sent, logs.size());
        EXPECT_EQ(c.bt, logs.back().Field("bt")) << c.behaviorType.toStyledString();
        EXPECT_EQ("12", logs.back().Field("tc"));
        EXPECT_EQ("5", logs.back().Field("dc"));
    }

    // Each log replaces every per-log value; the optional texts follow the fixed fields.
    Json::Value full(Json::objectValue);
    // Set in a different order from the one expected below: td, dsc, r is the sender's order, not
    // the caller's.
    full["referer"] = "lobby";
    full["trackingDesc"] = "banner 2";
    full["domainSubCategory"] = "top";
    sender->sendLogTracking(full);
    std::vector<FakeTrackingLog> logs = AwaitTrackingLogs(++sent);
    ASSERT_EQ(sent, logs.size());
    const std::vector<std::string> names = logs.back().Names();
    ASSERT_EQ(17u, names.size());
    // Skips the fourteen fixed names, which leaves the three optional ones of the seventeen.
    EXPECT_EQ((std::vector<std::string>{"td", "dsc", "r"}), std::vector<std::string>(names.begin() + 14, names.end()));
    EXPECT_EQ("banner 2", logs.back().Field("td"));
    EXPECT_EQ("top", logs.back().Field("dsc"));
    EXPECT_EQ("lobby", logs.back().Field("r"));
    // The logs before this one sent 12 and 5. This one names neither category, so both must fall
    // back to 0 and not keep the old values.
    EXPECT_EQ("0", logs.back().Field("tc"));
    EXPECT_EQ("0", logs.back().Field("dc"));
}

TEST_F(CVLogTest, EachSourceHasItsOwnTrackingId)
{
    std::shared_ptr<::CVLog> first = ::CVLog::initWithBasicInfo(BasicInfo());
    std::shared_ptr<::CVLog> second = ::CVLog::initWithBasicInfo(BasicInfo());
    // A null log is accepted and still sends a tracking log with its tid.
    first->sendLogTracking(Json::Value());
    AwaitTrackingLogs(1);
    second->sendLogTracking(Json::Value());
    std::vector<FakeTrackingLog> logs = AwaitTrackingLogs(2);
    ASSERT_EQ(2u, logs.size());
    // Read after both sends, so three ids are compared: the two senders' own and the persistent
    // one, all different.
    const std::string persistent = ::CVLog::getTrackingId();
    EXPECT_NE(logs[0].Field("tid"), logs[1].Field("tid"));
    EXPECT_NE(persistent, logs[0].Field("tid"));
    EXPECT_NE(persistent, logs[1].Field("tid"));
}

TEST_F(CVLogTest, SetUpWithoutItsTextsKeepsEmptyTextsAndSendsNothingWithoutAnAddress)
{
    testsupport::LogCapture log;
    // Null set-up information still gives a usable object, with empty texts and channel 0. Only
    // sending fails, for want of an address.
    std::shared_ptr<::CVLog> sender = ::CVLog::initWithBasicInfo(Json::Value());
    ASSERT_TRUE(sender);
    EXPECT_EQ("", sender->logTrackingUrl());
    EXPECT_EQ("", sender->logData().logType);
    EXPECT_EQ("", sender->logData().appId);
    EXPECT_EQ(0, sender->logData().channel);
    sender->sendLogTracking(Json::Value());
    EXPECT_TRUE(log.Contains("url is nil or empty."));
    testsupport::ReplyPump::Until([] { return false; }, nullptr, 0.3);
    EXPECT_TRUE(m_publisher.Requests().empty());
}

} // namespace
