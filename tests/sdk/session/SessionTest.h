#pragma once
// What the dispatcher's session suites share on top of the dispatcher fixture: a
// recorder of the four sign-in values, the account events by their log ids, the push
// registrations the fake received, the stored "Corvanes.push.*" values and session
// cookies of any domain.

#include "tests/sdk/core/ManagerTest.h"
#include "tests/support/app/recorders/SignInRecorder.h"
#include "tests/support/net/publisher/PublisherLogRecords.h"

#include <json/value.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sessiontest {

using testsupport::SignInRecorder;

class SessionTest : public managertest::ManagerTest {
  protected:
    static constexpr const char* kDeviceToken = "devtoken01";
    static constexpr const char* kWebDomain = "corvane.example";
    // How long a test that expects no (further) transfer lets one arrive.
    static constexpr double kSettleSeconds = 0.3;
    // The game-log record of a push registration.
    static constexpr int kPushLog = 103;
    static constexpr int kRegistered = 1;

    void SetUp() override;

    static CVManager& Manager() { return CVManager::sharedInstance(); }
    // The stored user-defaults text, "(absent)" without one.
    static std::string Stored(const char* key);
    // A cookie on the domain, stored after those already there.
    static void SetCookie(const std::string& name, const std::string& value, const std::string& domain = kWebDomain);
    // Starts the SDK with the device token set, and waits until its own records arrived.
    void StartWithToken(const std::optional<std::string>& auth = std::string("corvanes"));
    // The account events with that log and detail id, once `count` of them arrived (after a
    // short settling for none).
    std::vector<testsupport::PublisherLogRecord> Events(int logId, int detailId, size_t count = 1);
    // Those that arrived so far.
    std::vector<testsupport::PublisherLogRecord> EventsSoFar(int logId, int detailId) const;
    // The push registrations once `count` arrived (after a short settling for none).
    std::vector<Json::Value> Registrations(size_t count);
    // A device sign-in through the engine against the fake, completed.
    SignInRecorder SignIn();
};

} // namespace sessiontest
