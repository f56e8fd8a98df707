#pragma once
// What the dispatcher suites share: a fresh home, the fake publisher with the whole
// remote configuration the modules need (account, profile and community, push and game
// log), the known-answer security key and vector, the configuration list
// "corvanes_configuration" with logging on, a fixed clock nine hours ahead of UTC, and
// a recorder of results.

#include "sdk/session/CVManager.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/net/publisher/FakePublisher.h"

#include <json/value.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace managertest {

// Records every result a completion receives.
class ResultRecorder {
  public:
    ResultRecorder();

    CVManager::Completion Completion() const;
    int Calls() const;
    // "<code> <message>" of the last result, "(no completion)" before one.
    std::string Text() const;
    std::string Domain() const;
    // Pumps the main thread until the completion ran `calls` times in all.
    bool WaitFor(int calls = 1) const;

  private:
    struct State;
    std::shared_ptr<State> m_state;
};

class ManagerTest : public testsupport::TempHomeTest {
  protected:
    static constexpr const char* kListName = "corvanes_configuration";
    static constexpr double kNow = 1700000000.0;

    void SetUp() override;
    void TearDown() override;

    // The remote configuration as a dictionary; ListOf turns one into the service's list.
    static Json::Value RemoteConfiguration();
    static Json::Value ListOf(const Json::Value& configuration);
    // Writes the configuration list with that authentication type (absent: no "auth").
    static void WriteConfiguration(const std::optional<std::string>& auth);
    // Starts the SDK and waits for the completion.
    ResultRecorder Start(const std::optional<std::string>& pushRegistrationId);
    // Forgets the remote configuration and security the last start-up kept for the run.
    static void ForgetRemoteConfiguration();

    testsupport::FakePublisher m_publisher;
};

} // namespace managertest
