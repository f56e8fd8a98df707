#pragma once
// The publisher-account sign-in engine. It holds the player's session (user number,
// display number, public, secure, persistent and user tokens, and one Facebook flag per
// game code), keeps its lasting part in the keychain item "CorvaneS" that every
// application of the publisher on the device shares, and mirrors it as cookies on the
// publisher's web domain (setting "sdk_web_domain"), from which it also reads the session
// back. It parses sign-in replies, looks up the account tied to the enciphered device
// key, runs the Facebook login and the Facebook check after a sign-in, and delivers each
// sign-in outcome to the one pending sign-in completion. Requests that carry the
// enciphered device key wait for setCryptoOption_initVector. Main thread.

#include "port/ui/views/AlertViewDelegate.h"

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CVKeychainItem;
class CVResult;
class CVUserAuth;

namespace port {
enum class FacebookSessionState;
namespace ui {
class WebView;
}
} // namespace port

class CVSign : public std::enable_shared_from_this<CVSign>, private port::ui::AlertViewDelegate {
  public:
    using Text = std::optional<std::string>;
    using ResultPtr = std::shared_ptr<CVResult>;
    // (result, user number, serverData {"userToken"} or null, channelData {"code",
    // "accessToken", "isFirstFacebook"} or null).
    using SignInBlock = std::function<void(const ResultPtr& result, const Text& cn, const Json::Value& serverData,
                                           const Json::Value& channelData)>;
    using ConfigCompletion = std::function<void(const ResultPtr& result, const std::shared_ptr<CVSign>& sign)>;
    // (0, the record); (the service's code, null); (-1, null) when the call failed.
    using UserCompletion = std::function<void(int code, const std::shared_ptr<CVUserAuth>& userAuth)>;
    // (status: 0 success, -1 login failed, else a Graph error code; access token; Facebook id).
    using FacebookCompletion = std::function<void(int status, const Text& accessToken, const Text& facebookId)>;

    static constexpr const char* kVersion = "2.0.4_r1";
    static constexpr const char* kFirstLaunchKey = "cvsign_first_launch";
    static constexpr const char* kKeychainIdentifier = "CorvaneS";
    // What getCookieData gives for a reply without a usable "response".
    static constexpr int kNoResponse = -1001;
    // Seconds a saved session cookie lasts.
    static constexpr double kCookieLifetime = 2629743;

    // Null when the configuration is absent or fails checkingConfig, or the game code is
    // absent or empty.
    static std::shared_ptr<CVSign> initWithDictionary_gameCode_authType(const Json::Value& configuration,
                                                                        const Text& gameCode,
                                                                        const std::string& authType);
    // Sets an engine up from a configuration list of the application bundle, then fetches
    // the remote configuration of that list.
    static void initWithConfig_completion(const Text& fileName, ConfigCompletion completion);
    ~CVSign() override;

    // True when every address the account screens need is configured (empty ones count).
    static bool checkingConfig(const Json::Value& configuration);
    // Keeps the key and vector (hexadecimal texts) and enciphers the device key.
    void setCryptoOption_initVector(const std::string& cryptoKey, const std::string& cryptoInitVector);
    // Enciphers the device key anew; a failed enciphering keeps the previous value.
    void getCryptoDeviceKey();
    // Deciphers hexadecimal text; "" for absent input or text that does not decipher.
    std::string decryptParam(const Text& hex) const;

    static Text bundleSeedID();
    void loadKeychain();
    void saveKeychain();
    void saveCookie_value(const std::string& name, const std::string& value);
    // Reads the session back from the cookies on the web domain into the engine; the
    // values found, under "PersistentToken", "PublicToken", "SecureToken", "UserNumber",
    // "UserToken" and "DisplayCn".
    Json::Value getCookieDataOnHTTPCookie();
    // Takes the session from a sign-in reply read by XMLtoDictionaryModel: 0 (stored),
    // the reply's error code, or kNoResponse.
    int getCookieData(const Json::Value& reply);

    // The account tied to the enciphered device key, from "<profile_url>/device/user/<key>".
    void getUserByDeviceToken(UserCompletion completion);
    const std::shared_ptr<CVUserAuth>& getUserAuthState() const { return m_userAuth; }

    void onSignIn(const ResultPtr& result);
    void onChannelSignIn_ChannelCode_accessToken(const ResultPtr& result, const std::string& channelCode,
                                                 const Text& accessToken);
    // An empty block changes nothing.
    void setSignInBlock(SignInBlock block);

    // The Facebook check after a sign-in: for Facebook accounts, a Facebook login whose id
    // differs from the account's shows the alert that this Facebook account cannot be used.
    void allSignInCallback();
    void facebookLogin(FacebookCompletion completion);

    const std::string& userKey() const { return m_userKey; }
    void setUserKey(const std::string& userKey) { m_userKey = userKey; }
    const std::string& pinId() const { return m_pinId; }
    void setPinId(const std::string& pinId) { m_pinId = pinId; }
    const std::string& persistentToken() const { return m_persistentToken; }
    void setPersistentToken(const std::string& token) { m_persistentToken = token; }
    const std::string& publicToken() const { return m_publicToken; }
    void setPublicToken(const std::string& token) { m_publicToken = token; }
    const std::string& secureToken() const { return m_secureToken; }
    void setSecureToken(const std::string& token) { m_secureToken = token; }
    const std::string& userToken() const { return m_userToken; }
    void setUserToken(const std::string& token) { m_userToken = token; }
    const std::string& facebookLogin() const { return m_facebookLogin; }
    void setFacebookLogin(const std::string& facebookLogin) { m_facebookLogin = facebookLogin; }
    const Text& cryptoDeviceKey() const { return m_cryptoDeviceKey; }
    const Json::Value& urlDictionary() const { return m_urlDictionary; }
    const std::string& gameCode() const { return m_gameCode; }
    const std::string& authType() const { return m_authType; }

    // The process-wide tracking id (32 hexadecimal digits), made on first demand.
    static std::string getTrackingId();
    static std::string getVersion();
    // Set for the rest of the process once an engine is made for the companion
    // application (game code "oxu").
    static bool isEveryCorvaneApp();

  private:
    CVSign(const std::string& gameCode, const std::string& authType, const Json::Value& urlDictionary);

    bool HasSecurity() const;
    Text Configured(const char* key) const;
    void ReceiveDeviceUser(const std::optional<std::string>& body, int errorCode, const UserCompletion& completion);
    void OnFacebookSession(port::FacebookSessionState state, const FacebookCompletion& completion);
    void ShowFacebookCannotUseAlert();
    void CloseFacebookSession();
    // The pending completion, taken out when `clear` is set.
    SignInBlock PendingBlock(bool clear);
    void DidDismiss(port::ui::AlertView& alert, int buttonIndex) override;

    std::shared_ptr<CVKeychainItem> m_keychainItem;
    std::string m_userKey;
    Text m_cryptoDeviceKey;
    std::string m_pinId;
    std::shared_ptr<CVUserAuth> m_userAuth;
    std::string m_persistentToken;
    std::string m_publicToken;
    std::string m_secureToken;
    std::string m_userToken;
    Text m_previousFacebookId;
    std::string m_facebookLogin = "0";
    Json::Value m_facebookLoginDictionary{Json::objectValue};
    std::shared_ptr<port::ui::WebView> m_contentView;
    Json::Value m_urlDictionary{Json::objectValue};
    std::string m_gameCode;
    std::string m_authType;
    Text m_cryptoKey;
    Text m_cryptoInitVector;
    bool m_isCompensation = false;
    SignInBlock m_signInBlock;
};
