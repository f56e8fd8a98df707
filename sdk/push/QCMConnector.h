#pragma once
// The push client: registers the device with the publisher's push service, reads back
// the push setting the service holds for it, sends in-game push messages to other
// players, and reports these events and a launch from a push message to the game log.
// The device key and access tokens leave the device only enciphered under the security
// key and vector: until those are set (or when either holds fewer than 16 bytes) the
// requests send nothing and complete with 65538 "No security". Completions run once per
// call on the main thread; results have the domain "REVAVURI_ZAZ". Pending requests
// keep the connector alive. Main thread.

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CVGetMobileDeviceInfo_Req;
class CVResult;

class QCMConnector : public std::enable_shared_from_this<QCMConnector> {
  public:
    using Text = std::optional<std::string>;
    using Completion = std::function<void(const std::shared_ptr<CVResult>& result)>;
    // The result and whether the service records the device as allowing push messages.
    using SettingCompletion = std::function<void(const std::shared_ptr<CVResult>& result, bool allowed)>;
    // The result and, on success, the ready connector.
    using ConfigCompletion =
        std::function<void(const std::shared_ptr<CVResult>& result, const std::shared_ptr<QCMConnector>& connector)>;

    static constexpr const char* kVersion = "2.1.4_r2";
    // The user-defaults key of the launch options kept by the launch hand-over.
    static constexpr const char* kLaunchOptionsKey = "launch_options";

    static std::string getVersion();
    // True when the configuration has a "push_url" and a "game_log_url".
    static bool checkingConfig(const Json::Value& configuration);
    // Null when the configuration fails checkingConfig or the game code is absent or empty.
    static std::shared_ptr<QCMConnector> initWithDictionary_gameCode(const Json::Value& configuration,
                                                                     const Text& gameCode);
    // The same, then reports a launch from a push message when the options hold entries.
    static std::shared_ptr<QCMConnector> initWithDictionary_gameCode_launchOptions(const Json::Value& configuration,
                                                                                   const Text& gameCode,
                                                                                   const Json::Value& launchOptions);
    // Sets a connector up on its own from a configuration list of the bundle: the remote
    // configuration, a stored launch report (sent once, then forgotten) and the security
    // key and vector.
    static void initWithConfig_completion(const Text& fileName, ConfigCompletion completion);
    // The "gamecode" of the bundle's "<fileName>.plist"; absent when it has none.
    static Text getGameCode(const std::string& fileName);

    // Fetches and keeps the security key and vector; (0 "Success") or (65538 "No security").
    void getSecurityKey_completion(const std::string& fileName, Completion completion);
    void setCryptoOption_initVector(const std::string& cryptoKey, const std::string& cryptoInitVector);

    // Registers the registration id with the allow flag (0 allowed, 1 refused) and the user
    // key; a success is also reported to the game log. The cookie, when given, goes out
    // as the "Cookie" field. False when nothing was sent.
    bool sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(const Text& cookie,
                                                                            const Text& registrationId,
                                                                            int32_t pushAllowFlag, const Text& userKey,
                                                                            Completion completion);
    // The same with an empty user key and without the game-log report.
    bool sendUpdatePushInfo_registrationId_pushAllowFlag_completion(const Text& cookie, const Text& registrationId,
                                                                    int32_t pushAllowFlag, Completion completion);
    // The registration id from the device-token bytes: two lower-case hex digits a byte.
    bool sendUpdatePushInfo_deviceToken_pushAllowFlag_userKey_completion(
        const Text& cookie, const std::optional<std::vector<uint8_t>>& deviceToken, int32_t pushAllowFlag,
        const Text& userKey, Completion completion);
    // Posts a registration body to "<push_url>/v2/devices".
    bool sendPushRequest_token_completion(const std::string& body, const Text& cookie, Completion completion);

    // Asks the service for the device's push setting. False when nothing was sent.
    bool sendGetMobileDeviceInfo(SettingCompletion completion);
    bool sendGetPushInfoRequest_completion(const CVGetMobileDeviceInfo_Req& query, SettingCompletion completion);

    // Sends an in-game push: "serviceCode", "userKey" (the sender), "message", "to" (the
    // receivers' user keys), and optionally "reserveDate", "channelCode" and
    // "signExtraData" {"appId", "sdkVersion", "accessToken"}. A success is reported to the
    // game log once per receiver.
    void sendPush_completion(const Json::Value& params, Completion completion);

    // The application's launch hand-over: asks for badge, sound and alert notifications
    // and keeps non-empty launch options for the next set-up's launch report. The
    // application object has no counterpart here. Always true.
    bool application_didFinishLaunchingWithOptions(const Json::Value& launchOptions);

    const Json::Value& urlDictionary() const { return m_urlDictionary; }
    const std::string& gameCode() const { return m_gameCode; }

  private:
    QCMConnector() = default;

    static void ReportLaunch(const Json::Value& launchOptions, const std::string& gameCode, const Text& logUrl);
    void FinishConfiguration(const std::string& fileName, const Json::Value& configuration,
                             ConfigCompletion completion);
    // The registration body; absent after giving the completion the reason nothing is sent.
    std::optional<std::string> RegistrationBody(const Text& registrationId, int32_t pushAllowFlag, const Text& userKey,
                                                const Completion& completion) const;
    bool HasSecurity() const;
    // The text's UTF-8 bytes enciphered, as upper-case hexadecimal.
    std::optional<std::string> Encipher(const std::string& text) const;
    Text ConfigurationText(const char* key) const;
    Json::Value PushBody(const Json::Value& params) const;
    Json::Value SignExtraData(const Json::Value& extra) const;

    Json::Value m_urlDictionary{Json::objectValue};
    std::string m_gameCode;
    Text m_cryptoKey;
    Text m_cryptoInitVector;
};
