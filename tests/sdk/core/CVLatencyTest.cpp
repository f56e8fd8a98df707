/*
 * Checks which calls CVNetworkLatencyManager samples, what a latency record holds, and when failed
 * calls are stored and sent. The fixture replaces random numbers with a queue of chosen ones, and
 * LoadRemoteConfiguration writes straight into the configuration shared through DIV2Controller,
 * without which the manager neither samples, stores nor sends. Failures wait in the user defaults
 * under kStoredKey until a finished call goes out and sendTimeoutDataArray empties the list. The
 * last test calls no manager method and lets real configuration fetches through the request layer
 * produce the records.
 */
#include "port/core/Clock.h"
#include "port/core/DeviceInfo.h"
#include "port/crypto/RandomNumber.h"
#include "port/plist/UserDefaults.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/net/CVNetworkLatencyManager.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakeLogService.h"
#include "tests/support/net/publisher/FakePublisher.h"
#include "tests/support/net/publisher/PublisherLogRecords.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

namespace {

using testsupport::FakePublisher;
using testsupport::PublisherLogRecord;
using testsupport::PublisherLogRecords;
using testsupport::SdkFixtures;

// 2023-11-14 22:13:20 UTC.
constexpr double kStart = 1700000000.0;
// User defaults key of the stored failures. Log lines about a damaged list contain it too, which
// is how they are counted below.
constexpr const char* kStoredKey = "CV_LATENCY_GAMELOG_KEY";
// The game log lives on its own host, so the configuration service's calls are sampled.
constexpr const char* kLogUrl = "http://log.publisher.test/gamelog";

class LatencyTest : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        std::shared_ptr<CVConfiguration> configuration = CVConfiguration::sharedConfiguration();
        // LoadRemoteConfiguration files its entry under this same channel, so the two must agree
        // for the manager to find it.
        configuration->setChannel(std::string(SdkFixtures::kChannel));
        configuration->setGameCode(std::string(SdkFixtures::kGameCode));
        configuration->setUseLog(true);
        // Nine hours east: the records must still carry UTC.
        port::DeviceInfo::SetTimeZoneSource([](double) {
            return port::DeviceInfo::TimeZone{"Asia/Seoul", "KST", 32400};
        });
        // The lambda holds a pointer to the fixture, so TearDown has to remove it. An empty queue
        // answers 0 and still counts the draw, so a draw that a case did not plan shows up as a
        // wrong m_drawsTaken.
        port::RandomNumber::SetSource([this] {
            uint32_t draw = m_draws.empty() ? 0 : m_draws.front();
            if (!m_draws.empty())
                m_draws.pop_front();
            ++m_drawsTaken;
            return draw;
        });
    }

    void TearDown() override
    {
        port::RandomNumber::SetSource({});
        port::DeviceInfo::SetTimeZoneSource({});
    }

    // Loads a remote configuration with the game-log address and, when given, the percent.
    static void LoadRemoteConfiguration(const Json::Value& percent = Json::Value())
    {
        Json::Value remote(Json::objectValue);
        remote["game_log_url"] = kLogUrl;
        // A null percent leaves the key out altogether, which is a case of its own: calls are then
        // sampled without a draw.
        if (!percent.isNull())
            remote["latency_send_log_percent"] = percent;
        // Replaces the channel's whole entry, so a percent from an earlier case cannot linger.
        DIV2Controller::commonCS()[SdkFixtures::kChannel] = remote;
    }

    static CVNetworkLatencyManager& Manager() { return *CVNetworkLatencyManager::sharedNetworkLatencyManager(); }

    // Reports one timed-out call. The time is the same for all of them, so the order of the stored
    // list can only come from the order of the calls.
    static void Fail(const std::string& url)
    {
        Manager().addTimeoutDataWithNow_url_method_networkStatus(kStart, url, "GET", std::string("WIFI"));
    }

    // Handed out front to back, one for each draw.
    std::deque<uint32_t> m_draws;
    int m_drawsTaken = 0;
    FakePublisher m_publisher;
};
using CVLatencyTest = LatencyTest;

TEST_F(CVLatencyTest, SamplingFollowsThePercentOfTheRemoteConfiguration)
{
    struct Case {
        const char* name;
        Json::Value percent;
        std::vector<uint32_t> draws;
        std::vector<bool> sampled;
    };
    // The draw modulo 100 is compared with the percent inclusively: at 1, the draws 0 and 1 are
    // sampled and 2 is not. 101 leaves 1 and passes, while 102 leaves 2 and 4294967295 leaves 95,
    // so both fail. Zero refuses even a draw of 0, so it does not follow the inclusive comparison.
    // Without the key, or from 100 up, no number is drawn, hence the empty lists.
    const std::vector<Case> cases = {
        {"no percent key", Json::Value(), {}, {true, true}},
        {"0", "0", {0, 50, 99}, {false, false, false}},
        {"-3", -3, {0, 1}, {false, false}},
        {"100", "100", {}, {true, true}},
        {"250", 250, {}, {true}},
        {"1", "1", {0, 1, 2}, {true, true, false}},
        {"1, draws taken modulo 100", 1, {101, 102, 4294967295u}, {true, false, false}},
        {"50", "50", {50, 51}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRemoteConfiguration(c.percent);
        m_draws.assign(c.draws.begin(), c.draws.end());
        m_drawsTaken = 0;
        for (bool expected : c.sampled)
            EXPECT_EQ(expected, Manager().isAvailableLatencyData("http://api.example.test/items"));
        // Comparing the count catches both a draw taken where the answer is already certain and
        // one left out.
        EXPECT_EQ(static_cast<int>(c.draws.size()), m_drawsTaken);
    }
}

TEST_F(CVLatencyTest, GameLogHostAndMissingConfigurationAreNeverSampled)
{
    // Before any remote configuration is loaded there is no log address, and no call is sampled.
    EXPECT_FALSE(Manager().gameLogServerUrl());
    EXPECT_FALSE(Manager().isAvailableLatencyData("http://api.example.test/items"));

    // No percent is set, so an ordinary call would be sampled; a refusal below can only come from
    // the host.
    LoadRemoteConfiguration();
    EXPECT_EQ(kLogUrl, Manager().gameLogServerUrl().value_or(""));
    // Only the host counts: letter case, scheme, path, query and port may all differ from the
    // configured address.
    for (const char* url : {"http://log.publisher.test/gamelog", "https://LOG.Publisher.Test/other?x=1",
                            "http://Log.publisher.test:8080/"})
        EXPECT_FALSE(Manager().isAvailableLatencyData(url)) << url;
    // The same path on another host is sampled, so the path alone does not mark a game log.
    EXPECT_TRUE(Manager().isAvailableLatencyData("http://sdk.publisher.test/gamelog"));
}

TEST_F(CVLatencyTest, RecordCarriesTheCallInUtc)
{
    DIV2Controller::setCountryCode(std::string("KR"));
    // The extra 0.75 seconds is cut off, not rounded up: Now must end in :20, not :21. The query
    // and fragment are there to show that they stay out of Uri.
    const Json::Value finished = Manager().MakeLatencyDataWithNow_url_method_networkStatus_latency(
        kStart + 0.75, "https://api.example.test/v1/items?token=secret#top", "POST", std::string("WWAN"), 250);
    EXPECT_EQ(201, finished["I_LogId"].asInt());
    EXPECT_EQ(1, finished["I_LogDetailId"].asInt());
    EXPECT_EQ(0, finished["I_PCSeq"].asInt());
    EXPECT_EQ("corvanes", finished["I_GameCode"].asString());
    EXPECT_EQ("", finished["I_ChannelUserId"].asString());
    EXPECT_EQ("0", finished["I_ConnectIP"].asString());
    const Json::Value& details = finished["I_LogDes"];
    EXPECT_EQ("2023-11-14 22:13:20", details["Now"].asString());
    EXPECT_EQ(SdkFixtures::kGameCode, details["GameCode"].asString());
    EXPECT_EQ(32u, details["TID"].asString().size());
    EXPECT_EQ(250, details["Latency"].asInt());
    EXPECT_EQ("KR", details["CountryCode"].asString());
    EXPECT_EQ("WWAN", details["Network"].asString());
    EXPECT_EQ("https", details["Protocol"].asString());
    EXPECT_EQ("api.example.test", details["Domain"].asString());
    EXPECT_EQ("/v1/items", details["Uri"].asString());
    EXPECT_EQ("POST", details["Method"].asString());
    EXPECT_EQ(4, details["DeviceOS"].asInt());
    EXPECT_FALSE(details.isMember("DeviceLocale"));
    // Eleven is the number of members checked by value above, so an additional one, such as the
    // query, would fail here.
    EXPECT_EQ(11u, details.size());

    DIV2Controller::setCountryCode(std::nullopt);
    // A latency of 0 marks a failed call: the detail id becomes 2 instead of 1 and Latency is left
    // out rather than written as 0. A missing country code becomes an empty text.
    const Json::Value failed = Manager().MakeLatencyDataWithNow_url_method_networkStatus_latency(
        kStart, "http://api.example.test/", "GET", std::string("Not connected"), 0);
    EXPECT_EQ(2, failed["I_LogDetailId"].asInt());
    EXPECT_FALSE(failed["I_LogDes"].isMember("Latency"));
    EXPECT_EQ("", failed["I_LogDes"]["CountryCode"].asString());
    EXPECT_EQ("/", failed["I_LogDes"]["Uri"].asString());

    // An address without a scheme or a host gives a null record, even with a latency above 0.
    for (const char* url : {"", "not a url", "http://", "/relative/path"})
        EXPECT_TRUE(Manager()
                        .MakeLatencyDataWithNow_url_method_networkStatus_latency(kStart, url, "GET", std::nullopt, 5)
                        .isNull())
            << url;
}

TEST_F(CVLatencyTest, StoredFailuresGoOutAfterTheNextFinishedCall)
{
    LoadRemoteConfiguration();
    Fail("http://api.example.test/a");
    Fail("http://api.example.test/b");
    Fail("http://log.publisher.test/gamelog");
    Fail("http://api.example.test/c");
    const Json::Value stored = port::UserDefaults::Object(kStoredKey);
    // Four failures were reported, but the one to the game log's own host is not kept.
    ASSERT_EQ(3u, stored.size());
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        EXPECT_EQ(2, stored[i]["I_LogDetailId"].asInt());
        // 'a' + i gives /a, /b and /c, so the list must keep the order in which the calls failed.
        EXPECT_EQ(std::string("/") + static_cast<char>('a' + i), stored[i]["I_LogDes"]["Uri"].asString());
    }

    Manager().sendLatencyDataWithNow_url_method_networkStatus_latency(kStart, "http://api.example.test/d", "GET",
                                                                      std::string("WIFI"), 40);
    Manager().sendTimeoutDataArray();
    EXPECT_TRUE(port::UserDefaults::Object(kStoredKey).isNull());

    const std::vector<PublisherLogRecord> records = PublisherLogRecords::Await(m_publisher, 4);
    ASSERT_EQ(4u, records.size());
    // The four records may arrive in any order, so they are compared as a multiset. Each entry
    // joins detail id and path: 1/d is the finished call, 2/a to 2/c the stored failures.
    std::multiset<std::string> received;
    for (const PublisherLogRecord& record : records)
        received.insert(std::to_string(record.detailId) + record.details["Uri"].asString());
    EXPECT_EQ((std::multiset<std::string>{"1/d", "2/a", "2/b", "2/c"}), received);
}

TEST_F(CVLatencyTest, NothingIsKeptOrSentWithoutARemoteConfiguration)
{
    Fail("http://api.example.test/a");
    EXPECT_TRUE(port::UserDefaults::Object(kStoredKey).isNull());

    // A batch kept from an earlier run waits for a loaded configuration.
    LoadRemoteConfiguration();
    Fail("http://api.example.test/a");
    // Takes the configuration away after the failure was stored, so the list exists but there is
    // no address to send it to.
    DIV2Controller::commonCS() = Json::Value(Json::objectValue);
    Manager().sendLatencyDataWithNow_url_method_networkStatus_latency(kStart, "http://api.example.test/d", "GET",
                                                                      std::string("WIFI"), 40);
    Manager().sendTimeoutDataArray();
    // The stored failure must survive the attempt, and the finished call must not be added to it.
    EXPECT_EQ(1u, port::UserDefaults::Object(kStoredKey).size());
    EXPECT_TRUE(PublisherLogRecords::Settled(m_publisher).empty());
}

TEST_F(CVLatencyTest, DamagedStoredListIsReplacedWithOneLogLine)
{
    LoadRemoteConfiguration();
    // A text where an array is expected. Storing the next failure must start a new list holding
    // only that failure.
    port::UserDefaults::Set(kStoredKey, "not a list");
    testsupport::LogCapture log;
    Fail("http://api.example.test/a");
    EXPECT_EQ(1u, log.Count(kStoredKey));
    const Json::Value stored = port::UserDefaults::Object(kStoredKey);
    ASSERT_TRUE(stored.isArray());
    EXPECT_EQ(1u, stored.size());

    // An object is not a list either, and this time it is met while sending. The value is removed,
    // nothing goes out, and the count rises from 1 to 2 because the same capture is still running.
    port::UserDefaults::Set(kStoredKey, Json::Value(Json::objectValue));
    Manager().sendTimeoutDataArray();
    EXPECT_EQ(2u, log.Count(kStoredKey));
    EXPECT_TRUE(port::UserDefaults::Object(kStoredKey).isNull());
    EXPECT_TRUE(PublisherLogRecords::Settled(m_publisher).empty());
}

TEST_F(CVLatencyTest, RequestLayerSamplesItsCallsButNotTheGameLogs)
{
    SdkFixtures::WriteConfigurationList(SdkFixtures::kListName, SdkFixtures::ConfigurationList(FakePublisher::HttpUrl(
                                                                    FakePublisher::kConfigurationPath)));
    // The remote configuration names no percent, so each fetch is sampled without a draw.
    m_publisher.SetCommonCs(SdkFixtures::kChannel, SdkFixtures::CommonCsList({{"game_log_url", kLogUrl}}));
    for (int fetch = 0; fetch < 2; ++fetch) {
        // Drops the configuration already held, so that the second round makes a request of its
        // own. The callback writes to the local done, which is why the round waits for it before
        // leaving the scope.
        DIV2Controller::clearCommonCs([](bool) {});
        bool done = false;
        DIV2Controller::getCommonCs_completion(SdkFixtures::kListName,
                                               [&done](bool, const Json::Value&) { done = true; });
        ASSERT_TRUE(testsupport::ReplyPump::Until([&] { return done; }, nullptr));
    }

    PublisherLogRecords::Await(m_publisher, 2);
    // The game logs' own calls finish too; none of them may produce a further record.
    const std::vector<PublisherLogRecord> settled = PublisherLogRecords::Settled(m_publisher);
    ASSERT_EQ(2u, settled.size());
    for (const PublisherLogRecord& record : settled) {
        EXPECT_EQ(201, record.logId);
        EXPECT_EQ(FakePublisher::kHost, record.details["Domain"].asString());
        EXPECT_EQ(FakePublisher::kConfigurationPath, record.details["Uri"].asString());
        EXPECT_EQ("POST", record.details["Method"].asString());
    }
    // Counts the raw requests as well: two records in exactly two requests.
    EXPECT_EQ(2u, m_publisher.RequestsTo(testsupport::FakeLogService::kGameLogPath).size());
}

} // namespace
