#pragma once
// The publisher SDK started the way the game starts it, for tests: the publisher-service
// fake with the whole remote configuration the modules need and the known-answer
// security key and vector, the bundle's configuration list "corvanes_configuration"
// pointing at it, and the SDK initialised through its public interface with the main
// queue pumped until the start-up answered. Construct it after the test's roots.

#include "tests/support/net/publisher/FakePublisher.h"

#include <json/value.h>

#include <memory>
#include <optional>
#include <string>

class CVResult;

namespace testsupport {

class SdkEnvironment {
  public:
    static constexpr const char* kListName = "corvanes_configuration";

    SdkEnvironment();

    // The remote configuration as a dictionary; ListOf turns one into the service's list.
    static Json::Value RemoteConfiguration();
    static Json::Value ListOf(const Json::Value& configuration);
    // Writes the configuration list with that sign-in channel ("kakao", "facebook",
    // "corvanes"; absent: none) and log switch.
    static void Configure(const std::optional<std::string>& auth, bool useLog = true);

    // Configures, starts the SDK through its public interface and waits for the answer
    // (none after the bound).
    std::shared_ptr<CVResult> Start(const std::optional<std::string>& auth = std::string("corvanes"),
                                    bool useLog = true);

    FakePublisher& Publisher() { return m_publisher; }
    const FakePublisher& Publisher() const { return m_publisher; }

  private:
    FakePublisher m_publisher;
};

} // namespace testsupport
