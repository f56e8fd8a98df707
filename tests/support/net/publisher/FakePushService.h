#pragma once
// The publisher's push service inside FakePublisher:
// - POST kDevicesPath: a device registration, {"pushInformation": {...}}; answers
//   {"errorCode":0};
// - GET kDevicesPath?serviceCode=...&deviceKey=...: the push-setting query; answers
//   {"device":{"PushAllowFlag":0}};
// - POST kIngamePath: an in-game push; answers {}.
// Scripted replies of FakePublisher take the place of these answers. The enciphered
// device key and access token are deciphered with the fake's own cipher under the key and
// vector given to SetCipher, so tests compare plain values. Thread-safe.

#include "tests/support/net/FakeRequestRecord.h"

#include <json/value.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct FakePushRegistration {
    // The whole body as JSON (null when it was not JSON).
    Json::Value body;
    // The deciphered "deviceKey" of "pushInformation"; absent when it does not decipher.
    std::optional<std::string> deviceKey;
    std::string cookie;
    std::string contentType;
};

struct FakePushSettingQuery {
    // The query as sent, and its two values.
    std::string query;
    std::string serviceCode;
    std::optional<std::string> deviceKey;
};

struct FakeIngamePush {
    Json::Value body;
    // The deciphered "accessToken" of "signExtraData"; absent when there is none or it
    // does not decipher.
    std::optional<std::string> accessToken;
    std::string contentType;
    bool hasCookie = false;
};

class FakePushService {
  public:
    static constexpr const char* kDevicesPath = "/v2/devices";
    static constexpr const char* kIngamePath = "/messages/ingame";

    void SetCipher(const std::string& keyHex, const std::string& ivHex);

    // The default reply when the request is the service's own.
    std::optional<std::string> Take(const FakeRequestRecord& record);

    std::vector<FakePushRegistration> Registrations() const;
    std::vector<FakePushSettingQuery> SettingQueries() const;
    std::vector<FakeIngamePush> IngamePushes() const;

  private:
    std::optional<std::string> Decipher(const Json::Value& hex) const;

    mutable std::mutex m_mutex;
    std::string m_keyHex;
    std::string m_ivHex;
    std::vector<FakePushRegistration> m_registrations;
    std::vector<FakePushSettingQuery> m_settingQueries;
    std::vector<FakeIngamePush> m_ingamePushes;
};

} // namespace testsupport
