#pragma once
// The SDK's dispatcher: one object for the process that owns the session state and the
// modules (sign-in engine and community client, or in Kakao mode the Kakao adapter; the
// push client and the account event log), starts the SDK (configuration, cookies, remote
// configuration, modules, security key, first push registration, game-start record),
// checks each public call against the channel's operation table and the session's age,
// takes over the application delegate at launch and clears the sign-in keychain item on
// request. Results it decides itself have the domain "REVAVURI_ZAZ" and reach their
// completion on a later main-loop turn. Main thread.

#include "port/ui/views/AlertViewDelegate.h"

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CVAppDelegate;
class CVChannelAvailableAPI;
class CVCommunity;
class CVKakaoAdapter;
class CVLog;
class CVResult;
class CVSign;
class CorvaneLog;
class QCMConnector;

namespace port {
class ApplicationDelegate;
}

class CVManager : private port::ui::AlertViewDelegate {
  public:
    using Text = std::optional<std::string>;
    using ResultPtr = std::shared_ptr<CVResult>;
    using Completion = std::function<void(const ResultPtr& result)>;

    static constexpr const char* kVersion = "2.2.3_r2";
    static constexpr const char* kCommonVersion = "1.2.3_r5";
    static constexpr const char* kPushIdKey = "Corvanes.push.id";
    static constexpr int kKeychainAlertYes = 0;

    static CVManager& sharedInstance();

    // Starts the SDK with the bundle's configuration list of that name; the push token is
    // the device token when there is one, else the given registration id.
    void initialize_pushRegistrationId_completion(const std::string& configurationName, const Text& pushRegistrationId,
                                                  Completion completion);
    // 81921 when the channel does not allow the operation; with the flag exactly 1 the
    // session-validity check decides, else 0 "Success".
    void isAccessPermission_isCheckValidAuth_completion(const Text& name, int checkValidAuth, Completion completion);
    // Passes at once in Kakao mode, while signed out and up to 9,900 s after the last
    // sign-in; then refreshes the token, from 10,500 s on signs in again.
    void checkValidAuth(Completion completion);
    void getSecurityKey_completion(const std::string& configurationName, Completion completion);
    // Keeps the application's current delegate and puts the proxy in its place.
    void changeDelegate();
    // Asks whether to clear the sign-in keychain item; answers 0 "Success" at once.
    void clearKeychainData(Completion completion);
    Text bundleSeedID() const;
    Json::Value getVersions() const;

    // The module an operation needs, or null after completing it, once and on a later
    // main-loop turn, with 65538 "<Module> Component is nil".
    std::shared_ptr<CVSign> signOrFail(const Completion& completion) const;
    std::shared_ptr<CVCommunity> communityOrFail(const Completion& completion) const;
    std::shared_ptr<QCMConnector> pushOrFail(const Completion& completion) const;
    std::shared_ptr<CVKakaoAdapter> kakaoOrFail(const Completion& completion) const;
    // "PublicToken=" followed by the sign-in engine's public token, or "(null)".
    std::string pushCookie() const;
    // Exactly "kakao": the Kakao adapter replaces the sign-in engine and community client.
    bool isKakaoMode() const;

    // Completes on a later main-loop turn.
    static void completeLater(const Completion& completion, const ResultPtr& result);
    static ResultPtr result(int32_t code, const std::string& message);

    port::ApplicationDelegate* delegate() const { return m_delegate; }
    void setDelegate(port::ApplicationDelegate* delegate) { m_delegate = delegate; }
    const std::shared_ptr<CVAppDelegate>& cvAppDelegate() const { return m_cvAppDelegate; }
    const Json::Value& commonCs() const { return m_commonCs; }
    const std::shared_ptr<CVSign>& sign() const { return m_sign; }
    const std::shared_ptr<CVCommunity>& community() const { return m_community; }
    const std::shared_ptr<QCMConnector>& pushController() const { return m_pushController; }
    const std::shared_ptr<CVKakaoAdapter>& kakaoAdapter() const { return m_kakaoAdapter; }
    const std::shared_ptr<CorvaneLog>& corvaneLog() const { return m_corvaneLog; }
    const std::shared_ptr<CVChannelAvailableAPI>& channelAvailableAPI() const { return m_channelAvailableAPI; }
    const Text& cryptoKey() const { return m_cryptoKey; }
    const Text& cryptoInitVector() const { return m_cryptoInitVector; }
    const Text& deviceToken() const { return m_deviceToken; }
    void setDeviceToken(const Text& token) { m_deviceToken = token; }
    const Json::Value& launchOptions() const { return m_launchOptions; }
    void setLaunchOptions(const Json::Value& options) { m_launchOptions = options; }
    // Seconds since 1970 of the last sign-in; absent while signed out.
    const std::optional<double>& loginDate() const { return m_loginDate; }
    void setLoginDate(const std::optional<double>& date) { m_loginDate = date; }
    const std::string& userKey() const { return m_userKey; }
    void setUserKey(const std::string& key) { m_userKey = key; }
    const std::string& facebookId() const { return m_facebookId; }
    void setFacebookId(const std::string& id) { m_facebookId = id; }
    bool isFirstLaunching() const { return m_isFirstLaunching; }

  private:
    CVManager();

    void ResetSession();
    void StorePushToken(const Text& pushRegistrationId);
    void OnCommonCs(const std::string& configurationName, bool success, const Json::Value& list, Completion completion);
    ResultPtr CreateModules();
    void OnSecurity(const ResultPtr& security, const Completion& completion);
    void SendFirstRegistration();
    void RenewSession(double elapsed, const Completion& completion);
    void ClickedButtonAtIndex(port::ui::AlertView& alert, int buttonIndex) override;

    port::ApplicationDelegate* m_delegate = nullptr;
    std::shared_ptr<CVAppDelegate> m_cvAppDelegate;
    Json::Value m_commonCs{Json::objectValue};
    std::shared_ptr<CVSign> m_sign;
    std::shared_ptr<CVCommunity> m_community;
    std::shared_ptr<QCMConnector> m_pushController;
    std::shared_ptr<CVKakaoAdapter> m_kakaoAdapter;
    std::shared_ptr<CorvaneLog> m_corvaneLog;
    std::shared_ptr<CVChannelAvailableAPI> m_channelAvailableAPI;
    Text m_cryptoKey;
    Text m_cryptoInitVector;
    Text m_deviceToken;
    Json::Value m_launchOptions;
    std::optional<double> m_loginDate;
    std::string m_userKey;
    std::string m_nickname;
    std::string m_profileImage;
    std::string m_thumbnailImage;
    std::string m_introduceText;
    std::string m_facebookId;
    bool m_isFirstLaunching = false;
};
