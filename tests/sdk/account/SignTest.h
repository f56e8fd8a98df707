#pragma once
// What the account suites share: fresh roots with the "CVSignResources" bundle (each key
// its own text), the fake publisher with its account service and the known-answer key
// and vector, the web domain "publisher.test", the locale "en_US" and a fixed real clock;
// engines made from the fake's configuration; and a recorder of sign-in completions.

#include "sdk/account/CVSign.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/SignInRecorder.h"
#include "tests/support/net/publisher/FakePublisher.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <memory>
#include <optional>
#include <string>

namespace signtest {

class SignTest : public testing::Test {
  protected:
    static constexpr const char* kGameCode = "GFK01";
    static constexpr const char* kKeychainGroup = "GLIMMERFOLK.example.corvane.sign";
    // 2023-11-14 22:13:20 UTC.
    static constexpr double kNow = 1700000000.0;

    SignTest();
    ~SignTest() override;

    // An engine on the fake's configuration, keyed with the known-answer key and vector.
    static std::shared_ptr<CVSign> Engine(const std::string& gameCode = kGameCode,
                                          const std::string& authType = "facebook");
    // The keychain item "CorvaneS": {"account", "data"} as stored.
    static Json::Value StoredItem();
    static std::string DeviceKey();
    // Main-loop turns (and the view layer's end of turn) until `done`.
    static bool Pump(const std::function<bool()>& done);

    testsupport::TestRoots m_roots;
    testsupport::FakePublisher m_publisher;
};

using testsupport::SignInRecorder;

} // namespace signtest
