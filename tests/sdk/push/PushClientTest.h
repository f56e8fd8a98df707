#pragma once
// The push client's test fixture: a fresh home, the fake publisher with the push and log
// services, the configuration list "corvapush_configuration" and its remote
// configuration, the security key and vector of the known-answer vectors, the local time
// zone nine hours ahead of UTC and a fixed clock.

#include "sdk/push/QCMConnector.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/net/publisher/FakePublisher.h"
#include "tests/support/net/publisher/PublisherLogRecords.h"

#include <json/value.h>

#include <memory>
#include <string>

namespace pushtest {

// Hands the push client completions that record what they receive, and waits for them.
class Completion {
  public:
    Completion();

    QCMConnector::Completion Result() const;
    QCMConnector::SettingCompletion Setting() const;
    QCMConnector::ConfigCompletion Config() const;
    // Pumps the main thread until a completion ran (within the shared cap); true when it ran.
    bool Wait() const;

    int Calls() const;
    // "<code> <message>" of the last result, or "(no completion)".
    std::string Text() const;
    std::string Domain() const;
    bool Allowed() const;
    std::shared_ptr<QCMConnector> Connector() const;

  private:
    struct State;
    std::shared_ptr<State> m_state;
};

class PushClientTest : public testsupport::TempHomeTest {
  protected:
    static constexpr const char* kListName = "corvapush_configuration";
    // The fixed clock's time on the local wall clock.
    static constexpr const char* kLocalNow = "2023-11-15 07:13:20";
    static constexpr const char* kCookie = "PublicToken=pub";

    void SetUp() override;
    void TearDown() override;

    // {"push_url": the fake's root, "game_log_url": its game-log service}.
    static Json::Value Configuration();
    // A connector from Configuration() with the security key and vector set.
    static std::shared_ptr<QCMConnector> Connector();

    // Checks a push record's envelope and common details.
    static void ExpectPushRecord(const testsupport::PublisherLogRecord& record, int detailId,
                                 const std::string& userKey);

    testsupport::FakePublisher m_publisher;
};

} // namespace pushtest
