/*
 * Prepares the surroundings of the push tests and records asynchronous answers as values a test
 * can compare. SetUp pins the zone, clock and locale, then gives the fake publisher the same key
 * and vector that Connector() later puts on the client, so the fake can decipher what the client
 * sends. A test hands a closure from Completion to the connector, pumps with Wait() and then reads
 * the recorded result. The closures and the copies of a Completion share one state, which is never
 * reset.
 */
#include "tests/sdk/push/PushClientTest.h"

#include "port/core/Clock.h"
#include "port/core/Settings.h"
#include "sdk/core/log/CVLog.h"
#include "sdk/core/net/CVResult.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace pushtest {
namespace {

// 2023-11-14 22:13:20 UTC.
constexpr double kFixedTime = 1700000000.0;

} // namespace

// The closures of Result(), Setting() and Config() write here, so calls counts the three forms
// together and a later answer overwrites an earlier one.
struct Completion::State {
    int calls = 0;
    std::shared_ptr<CVResult> result;
    bool allowed = false;
    std::shared_ptr<QCMConnector> connector;
};

Completion::Completion() : m_state(std::make_shared<State>()) {}

QCMConnector::Completion Completion::Result() const
{
    // The closure shares ownership of the state and does not capture the Completion, so an answer
    // that comes after the Completion is gone still has a valid place to write.
    std::shared_ptr<State> state = m_state;
    return [state](const std::shared_ptr<CVResult>& result) {
        ++state->calls;
        state->result = result;
    };
}

QCMConnector::SettingCompletion Completion::Setting() const
{
    std::shared_ptr<State> state = m_state;
    return [state](const std::shared_ptr<CVResult>& result, bool allowed) {
        ++state->calls;
        state->result = result;
        state->allowed = allowed;
    };
}

QCMConnector::ConfigCompletion Completion::Config() const
{
    std::shared_ptr<State> state = m_state;
    return [state](const std::shared_ptr<CVResult>& result, const std::shared_ptr<QCMConnector>& connector) {
        ++state->calls;
        state->result = result;
        state->connector = connector;
    };
}

bool Completion::Wait() const
{
    // Returns true without a new answer if one was already recorded, so a request that must be
    // awaited needs its own Completion.
    return testsupport::ReplyPump::Until([this] { return m_state->calls > 0; }, nullptr);
}

int Completion::Calls() const
{
    return m_state->calls;
}

std::string Completion::Text() const
{
    // A completion that delivers a null result reads the same as none at all; Calls() tells the
    // two apart.
    if (!m_state->result)
        return "(no completion)";
    return std::to_string(m_state->result->response()) + " " + m_state->result->message().value_or("(null)");
}

std::string Completion::Domain() const
{
    return m_state->result ? m_state->result->domain().value_or("(null)") : "(no completion)";
}

bool Completion::Allowed() const
{
    return m_state->allowed;
}

std::shared_ptr<QCMConnector> Completion::Connector() const
{
    return m_state->connector;
}

void PushClientTest::SetUp()
{
    // POSIX zone strings count westwards, so KST-9 is UTC+9 and the fixed 22:13:20 becomes
    // 07:13:20 on the next day, as kLocalNow expects.
    setenv("TZ", "KST-9", 1);
    tzset();
    port::Clock::SetRealTimeSource([] { return kFixedTime; });
    port::Settings::Set("locale", "ko_KR");
    using testsupport::FakePublisher;
    using testsupport::SdkFixtures;
    SdkFixtures::WriteConfigurationList(
        kListName, SdkFixtures::ConfigurationList(FakePublisher::HttpUrl(FakePublisher::kConfigurationPath)));
    m_publisher.SetCommonCs(SdkFixtures::kChannel,
                            SdkFixtures::CommonCsList({{"push_url", FakePublisher::HttpUrl("")},
                                                       {"game_log_url", FakePublisher::GameLogUrl()}}));
    namespace vectors = testsupport::publisher_vectors;
    m_publisher.SetSecurity(std::string(vectors::kKeyHex), std::string(vectors::kIvHex));
    m_publisher.Push().SetCipher(vectors::kKeyHex, vectors::kIvHex);
}

void PushClientTest::TearDown()
{
    // Clock source and zone belong to the whole process, so they must not leak into the next test.
    port::Clock::SetRealTimeSource({});
    setenv("TZ", "UTC", 1);
    tzset();
}

Json::Value PushClientTest::Configuration()
{
    Json::Value configuration(Json::objectValue);
    configuration["push_url"] = testsupport::FakePublisher::HttpUrl("");
    configuration["game_log_url"] = testsupport::FakePublisher::GameLogUrl();
    return configuration;
}

std::shared_ptr<QCMConnector> PushClientTest::Connector()
{
    std::shared_ptr<QCMConnector> connector =
        QCMConnector::initWithDictionary_gameCode(Configuration(), std::string(testsupport::SdkFixtures::kGameCode));
    namespace vectors = testsupport::publisher_vectors;
    if (connector)
        connector->setCryptoOption_initVector(vectors::kKeyHex, vectors::kIvHex);
    return connector;
}

void PushClientTest::ExpectPushRecord(const testsupport::PublisherLogRecord& record, int detailId,
                                      const std::string& userKey)
{
    // The push records share this log id, and detailId tells the event apart: 1 for a
    // registration, 2 for an in-game push, 4 for a launch.
    EXPECT_EQ(103, record.logId);
    EXPECT_EQ(detailId, record.detailId);
    EXPECT_EQ(Json::Value(0), record.record["I_PCSeq"]);
    EXPECT_EQ(Json::Value("corvanes"), record.record["I_GameCode"]);
    EXPECT_EQ(Json::Value(userKey), record.record["I_ChannelUserId"]);
    EXPECT_EQ(Json::Value("0"), record.record["I_ConnectIP"]);
    EXPECT_EQ(kLocalNow, record.details["Now"].asString());
    EXPECT_EQ(testsupport::SdkFixtures::kGameCode, record.details["GameCode"].asString());
    EXPECT_EQ(CVLog::getTrackingId(), record.details["TID"].asString());
    EXPECT_EQ("ko_KR", record.details["DeviceLocale"].asString());
}

} // namespace pushtest
