#pragma once
// The SDK's result record: who reports (domain), a code (0 is success) and a message.
// Never changes after creation.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CVResult {
  public:
    using Text = std::optional<std::string>;

    // The domain of the SDK's own results, and of results passed on from the channels.
    static constexpr const char* kDomain = "REVAVURI_ZAZ";
    static constexpr const char* kKakaoDomain = "KAKAO_SDK";
    static constexpr const char* kFacebookDomain = "FACEBOOK_SDK";

    // The SDK's own result codes.
    enum Code : int32_t {
        kSuccess = 0,
        kUnknown = 0x10001,
        kRequestFailed = 0x10002,
        kNetworkUnavailable = 0x10003,
        kNotAuthenticated = 0x10004,
        kRequestTimeout = 0x11001,
        kUserCancelled = 0x11003,
        kSessionNotRenewed = 0x13001,
        kPermissionNotGranted = 0x13002,
        kNotSupported = 0x14001,
        kChannelAlreadyLinked = 0x14002,
        kInvalidArgument = 0x15001,
        kDeviceKeyNoAccountData = 0x18001,
        kDeviceKeyNotConnected = 0x18002,
        kDeviceKeySignInFailed = 0x18003,
    };

    static std::shared_ptr<CVResult> init();
    static std::shared_ptr<CVResult> initWithResponse_message(int32_t response, const Text& message);
    static std::shared_ptr<CVResult> initWithDomain_response_message(const Text& domain, int32_t response,
                                                                     const Text& message);

    bool isSuccess() const { return m_response == 0; }
    const Text& domain() const { return m_domain; }
    int32_t response() const { return m_response; }
    const Text& message() const { return m_message; }
    // "<CVResult : domain(...), response(<code in upper-case hexadecimal>), message(...)>"
    std::string description() const;

  private:
    CVResult(const Text& domain, int32_t response, const Text& message);

    Text m_domain;
    int32_t m_response;
    Text m_message;
};
