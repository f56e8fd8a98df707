/*
 * Checks how a game event becomes the record the publisher receives: the dispatcher puts its own
 * game code, user id and connection address into it, posts it as a form body and keeps tokens out
 * of the local log. The fixture replaces the system's network interfaces so that the address is
 * known. Records arrive after the call returns, so a case counts those present, sends, and awaits
 * one more, or lets the log settle when none may come. Further cases cover the choice of address
 * and the tracking log, whose first settings stay in force.
 */
#include "port/net/NetworkInterfaces.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManager.h"
#include "tests/sdk/session/SessionTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakeLogService.h"
#include "tests/support/net/publisher/PublisherLogRecords.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

namespace {

using port::InterfaceAddress;
using testsupport::FakePublisher;
using testsupport::PublisherLogRecords;

class SdkGameLog : public sessiontest::SessionTest {
  protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        port::NetworkInterfaces::SetOverride(std::vector<InterfaceAddress>{
            {"lo", InterfaceAddress::Family::IPv4, "127.0.0.1"},
            {"wlan0", InterfaceAddress::Family::IPv4, "192.168.0.7"},
        });
    }

    void TearDown() override
    {
        // The override is static and outlives the fixture, so it is cleared here to keep it from
        // reaching later tests in the same process.
        port::NetworkInterfaces::SetOverride(std::nullopt);
        SessionTest::TearDown();
    }

    // A game event as the game sends it, with its own values for the envelope.
    static Json::Value GameEvent()
    {
        Json::Value record(Json::objectValue);
        record["I_LogId"] = "21";
        record["I_LogDetailId"] = "4";
        record["I_PCSeq"] = "77";
        // Mixes characters that matter in a form body, to show which of them get escaped.
        record["I_LogDes"]["Text"] = "a b&c=d%";
        // This value and the two below must not arrive: the dispatcher replaces them with its own
        // game code, user key and address.
        record["I_GameCode"] = "mine";
        record["I_ChannelUserId"] = "someone";
        record["I_ConnectIP"] = "10.9.9.9";
        return record;
    }

    std::vector<testsupport::FakeRequestRecord> GameLogRequests(size_t count)
    {
        // Waits for the records first, so that a caller may take back() of the requests.
        PublisherLogRecords::Await(m_publisher, count);
        return m_publisher.RequestsTo(testsupport::FakeLogService::kGameLogPath);
    }
};

// Without a key and vector the start fails, although the remote configuration has already arrived.
// Asserting game_log_url shows that the address is present and that the missing cipher values
// alone cause the drop.
TEST_F(SdkGameLog, BeforeTheSecurityStepTheRecordIsDropped)
{
    m_publisher.SetSecurity(std::nullopt, std::nullopt);
    EXPECT_EQ("65538 No security", Start(std::string("reg-1")).Text());
    ASSERT_TRUE(Manager().commonCs().isMember("game_log_url"));
    // The warning checked below is expected even with logging switched off.
    CVConfiguration::sharedConfiguration()->setUseLog(false);

    testsupport::LogCapture log;
    Manager().sendGameLog(GameEvent());
    EXPECT_TRUE(log.Contains("[sendGameLog] cryptoKey or cryptoInitVector is nil."));
    EXPECT_TRUE(PublisherLogRecords::Settled(m_publisher).empty());
    EXPECT_TRUE(m_publisher.RequestsTo(testsupport::FakeLogService::kGameLogPath).empty());
}

TEST_F(SdkGameLog, TheRecordCarriesTheDispatchersValuesAsRawJson)
{
    StartWithToken();
    // The start can write records of its own, so the new one is found by count and not by assuming
    // an empty log.
    const size_t before = PublisherLogRecords::Read(m_publisher).size();
    Manager().setUserKey(std::string("1001"));
    Manager().sendGameLog(GameEvent());

    const std::vector<testsupport::PublisherLogRecord> records = PublisherLogRecords::Await(m_publisher, before + 1);
    ASSERT_EQ(before + 1, records.size());
    const Json::Value& sent = records.back().record;
    EXPECT_EQ(testsupport::SdkFixtures::kGameCode, sent["I_GameCode"].asString());
    EXPECT_EQ("1001", sent["I_ChannelUserId"].asString());
    EXPECT_EQ("192.168.0.7", sent["I_ConnectIP"].asString());
    EXPECT_EQ("21", sent["I_LogId"].asString());
    EXPECT_EQ("77", sent["I_PCSeq"].asString());
    EXPECT_EQ("a b&c=d%", sent["I_LogDes"]["Text"].asString());

    const testsupport::FakeRequestRecord request = GameLogRequests(before + 1).back();
    EXPECT_EQ("POST", request.method);
    // A search from the end limited to position 0 matches only at the start, so 0 means the body
    // begins with this text.
    EXPECT_EQ(0u, request.body.rfind("body={", 0)) << request.body;
    // The text "a b&c=d%" must travel as "a b%26c=d%25": "&" and "%" are escaped, while the space
    // and "=" stay as they are.
    EXPECT_NE(std::string::npos, request.body.find("a b%26c=d%25")) << "only & + % escaped: " << request.body;
    EXPECT_EQ(std::string::npos, request.body.find('\n')) << "not compact: " << request.body;
    EXPECT_EQ("application/x-www-form-urlencoded", request.Header("Content-Type"));
    EXPECT_EQ("ko_KR", request.Header("locale"));
    EXPECT_EQ("iOS", request.Header("platform"));
}

// Logging has to be on here, and the "sendGameLog:" line has to be found, or the absence of the
// secrets would prove nothing.
TEST_F(SdkGameLog, TokensInARecordNeverReachTheLog)
{
    StartWithToken();
    CVConfiguration::sharedConfiguration()->setUseLog(true);
    testsupport::LogCapture log;
    Json::Value record = GameEvent();
    record["I_LogDes"]["accessToken"] = "SECRET-ACCESS";
    record["I_LogDes"]["nested"]["userToken"] = "SECRET-USER";
    Manager().sendGameLog(record);
    Json::Value profile(Json::objectValue);
    profile["refreshToken"] = "SECRET-REFRESH";
    Manager().setProfile_completion(profile, nullptr);
    PublisherLogRecords::Settled(m_publisher);
    EXPECT_TRUE(log.Contains("sendGameLog:"));
    // A token is logged as its length only: "SECRET-ACCESS" has 6 + 1 + 6 = 13 characters.
    EXPECT_TRUE(log.Contains("(13 characters)"));
    EXPECT_FALSE(log.Contains("SECRET"));
}

TEST_F(SdkGameLog, SignedOutTheUserIdIsEmptyAndStaysSo)
{
    StartWithToken();
    // Registrations recorded before the sign-out are counted first, so the wait below is for the
    // one that the sign-out adds.
    const size_t registered = EventsSoFar(kPushLog, kRegistered).size() + 1;
    Manager().signOut_completion(std::nullopt, nullptr);
    EXPECT_FALSE(Manager().userKey().has_value());
    // The sign-out's account event, and the record of the registration it updates.
    Events(1, 3);
    Events(kPushLog, kRegistered, registered);
    // Taken only after the sign-out's records have arrived; a late one would otherwise be mistaken
    // for the game log.
    const size_t before = PublisherLogRecords::Read(m_publisher).size();

    Manager().sendGameLog(GameEvent());
    const std::vector<testsupport::PublisherLogRecord> records = PublisherLogRecords::Await(m_publisher, before + 1);
    ASSERT_EQ(before + 1, records.size());
    EXPECT_EQ(Json::Value(""), records.back().record["I_ChannelUserId"]);
    // Sending has a lasting effect: the user key was absent before the call and is an empty string
    // after it.
    EXPECT_EQ(std::optional<std::string>(""), Manager().userKey());
}

// Later entries replace earlier ones, so cellular beats Wi-Fi in the first case although the IPv6
// and the address-less entries are passed over. The loop-back counts like the others, and "error"
// is the answer when no IPv4 entry exists.
TEST_F(SdkGameLog, TheLastIPv4AddressInSystemOrderWins)
{
    struct Case {
        const char* device;
        std::vector<InterfaceAddress> interfaces;
        const char* address;
    };
    const Case cases[] = {
        {"Wi-Fi then cellular",
         {{"lo0", InterfaceAddress::Family::IPv4, "127.0.0.1"},
          {"en0", InterfaceAddress::Family::IPv4, "192.168.0.7"},
          {"en0", InterfaceAddress::Family::IPv6, "fe80::1"},
          {"pdp_ip0", InterfaceAddress::Family::IPv4, "10.20.30.40"},
          {"utun0", InterfaceAddress::Family::None, ""}},
         "10.20.30.40"},
        {"loop-back only", {{"lo0", InterfaceAddress::Family::IPv4, "127.0.0.1"}}, "127.0.0.1"},
        {"no IPv4",
         {{"en0", InterfaceAddress::Family::IPv6, "fe80::1"}, {"en1", InterfaceAddress::Family::Other, ""}},
         "error"},
        {"empty", {}, "error"},
    };
    for (const Case& c : cases) {
        port::NetworkInterfaces::SetOverride(c.interfaces);
        EXPECT_EQ(c.address, Manager().getIPAddress()) << c.device;
    }
}

TEST_F(SdkGameLog, TheSystemListHasTheLoopBack)
{
    // Removes the fixture's override so that the machine's real interfaces are read.
    port::NetworkInterfaces::SetOverride(std::nullopt);
    bool loopBack = false;
    for (const InterfaceAddress& entry : port::NetworkInterfaces::List())
        loopBack = loopBack || (entry.family == InterfaceAddress::Family::IPv4 && entry.address == "127.0.0.1");
    EXPECT_TRUE(loopBack);
    EXPECT_NE("error", Manager().getIPAddress());
}

TEST_F(SdkGameLog, TheFirstTrackingLogIsKept)
{
    Json::Value event(Json::objectValue);
    event["behaviorType"] = 1;
    event["trackingDesc"] = "opened";
    // Sent before any settings exist. The single log expected at the end rules out that such an
    // event is kept and delivered later.
    Manager().sendLogTracking(event);

    Json::Value first(Json::objectValue);
    first["url"] = FakePublisher::HttpUrl("");
    first["gameCode"] = testsupport::SdkFixtures::kGameCode;
    first["logType"] = "first";
    Json::Value second = first;
    second["logType"] = "second";
    Manager().initLogTracking(first);
    Manager().initLogTracking(second);
    Manager().sendLogTracking(event);

    testsupport::ReplyPump::Until([&] { return !m_publisher.Logs().TrackingLogs().empty(); }, nullptr);
    // Gives a surplus log time to arrive before the logs are counted.
    PublisherLogRecords::Settled(m_publisher);
    const std::vector<testsupport::FakeTrackingLog> logs = m_publisher.Logs().TrackingLogs();
    ASSERT_EQ(1u, logs.size());
    EXPECT_EQ("first", logs[0].logType);
    EXPECT_EQ("opened", logs[0].Field("td"));
}

} // namespace
