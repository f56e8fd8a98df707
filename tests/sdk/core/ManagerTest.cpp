/*
 * Starts the SDK against a fake publisher and records what its completions deliver. SetUp pins
 * process-wide state (clock, time zone, settings), writes the configuration list and gives the
 * fake its remote configuration and cipher data; Start then initialises and pumps until the
 * completion has run. A recorder and the callbacks it hands out share one state, so a result
 * reaches copies of the recorder too.
 */
#include "tests/sdk/core/ManagerTest.h"

#include "port/core/Clock.h"
#include "port/core/Settings.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/net/CVResult.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkEnvironment.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace managertest {

using testsupport::FakePublisher;
using testsupport::SdkFixtures;
namespace vectors = testsupport::publisher_vectors;

struct ResultRecorder::State {
    int calls = 0;
    std::shared_ptr<CVResult> result;
};

ResultRecorder::ResultRecorder() : m_state(std::make_shared<State>()) {}

CVManager::Completion ResultRecorder::Completion() const
{
    // Captures the shared state and not the recorder, so a completion that runs after the recorder
    // is gone still writes to living memory.
    std::shared_ptr<State> state = m_state;
    return [state](const std::shared_ptr<CVResult>& result) {
        ++state->calls;
        state->result = result;
    };
}

int ResultRecorder::Calls() const
{
    return m_state->calls;
}

std::string ResultRecorder::Text() const
{
    if (!m_state->result)
        return "(no completion)";
    return std::to_string(m_state->result->response()) + " " + m_state->result->message().value_or("(null)");
}

std::string ResultRecorder::Domain() const
{
    return m_state->result ? m_state->result->domain().value_or("(null)") : "(no completion)";
}

bool ResultRecorder::WaitFor(int calls) const
{
    // Extra calls satisfy the wait as well, so a test for exactly one completion must also check
    // Calls().
    return testsupport::ReplyPump::Until([this, calls] { return m_state->calls >= calls; }, nullptr);
}

void ManagerTest::SetUp()
{
    // POSIX zone offsets count west of UTC, so "KST-9" lies nine hours east: kNow, 22:13:20 UTC on
    // 14 November 2023, reads 07:13:20 on the 15th.
    setenv("TZ", "KST-9", 1);
    tzset();
    port::Clock::SetRealTimeSource([] { return kNow; });
    port::Settings::Set("locale", "ko_KR");
    port::Settings::Set("device_model", "TestPhone");
    port::Settings::Set("system_version", "17.2");
    WriteConfiguration(std::string("corvanes"));
    m_publisher.SetCommonCs(SdkFixtures::kChannel, ListOf(RemoteConfiguration()));
    m_publisher.SetSecurity(std::string(vectors::kKeyHex), std::string(vectors::kIvHex));
    m_publisher.Push().SetCipher(vectors::kKeyHex, vectors::kIvHex);
}

void ManagerTest::TearDown()
{
    port::Clock::SetRealTimeSource({});
    setenv("TZ", "UTC", 1);
    tzset();
}

Json::Value ManagerTest::RemoteConfiguration()
{
    return testsupport::SdkEnvironment::RemoteConfiguration();
}

Json::Value ManagerTest::ListOf(const Json::Value& configuration)
{
    return testsupport::SdkEnvironment::ListOf(configuration);
}

void ManagerTest::WriteConfiguration(const std::optional<std::string>& auth)
{
    testsupport::SdkEnvironment::Configure(auth);
}

ResultRecorder ManagerTest::Start(const std::optional<std::string>& pushRegistrationId)
{
    ResultRecorder started;
    CVManager::sharedInstance().initialize_pushRegistrationId_completion(kListName, pushRegistrationId,
                                                                         started.Completion());
    // EXPECT lets the recorder be returned after a timeout; its Text() is then "(no completion)".
    EXPECT_TRUE(started.WaitFor());
    return started;
}

void ManagerTest::ForgetRemoteConfiguration()
{
    DIV2Controller::commonCS() = Json::Value(Json::objectValue);
    std::remove(SdkFixtures::SaveFilePath(SdkFixtures::kGameCode).c_str());
}

} // namespace managertest
