#pragma once
// The push registration record and its JSON object: "pushAllowFlag", "pushRegistrationID",
// "pushServiceType", "serviceCode", "deviceKey" and "userKey", an absent text left out.
// A plain value; a default-made record has every field unset.

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CVPushInfo {
  public:
    using Text = std::optional<std::string>;

    // The one service type this client registers.
    static constexpr int32_t kServiceType = 1;

    // An absent user key becomes empty text.
    static CVPushInfo initWithRegistraionId_deviceKey_serviceCode_flag_userKey(const std::string& registrationId,
                                                                               const std::string& deviceKey,
                                                                               const Text& serviceCode, int32_t flag,
                                                                               const Text& userKey);
    static CVPushInfo initWithRegistraionId_deviceKey_serviceCode_flag(const std::string& registrationId,
                                                                       const std::string& deviceKey,
                                                                       const Text& serviceCode, int32_t flag);
    // From the JSON object's keys; a missing integer reads as 0, a missing "userKey" as "".
    static CVPushInfo initWithDictionary(const Json::Value& dictionary);
    // Text that is not a JSON object leaves every field unset.
    static CVPushInfo initWithJsonString(const std::string& json);

    Json::Value getData() const;
    // getData as compact JSON.
    std::optional<std::vector<uint8_t>> getJsonData() const;

    // 0 allowed, 1 refused.
    int32_t pushAllowFlag() const { return m_pushAllowFlag; }
    const Text& pushRegistrationId() const { return m_pushRegistrationId; }
    int32_t pushServiceType() const { return m_pushServiceType; }
    const Text& serviceCode() const { return m_serviceCode; }
    // The enciphered device key, hexadecimal.
    const Text& deviceKey() const { return m_deviceKey; }
    const Text& userKey() const { return m_userKey; }

  private:
    int32_t m_pushAllowFlag = 0;
    Text m_pushRegistrationId;
    int32_t m_pushServiceType = 0;
    Text m_serviceCode;
    Text m_deviceKey;
    Text m_userKey;
};
