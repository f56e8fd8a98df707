#pragma once
// The publisher-account sign-in engine. It holds the player's session (user number,
// display number, public, secure, persistent and user tokens, and one Facebook flag per
// game code), keeps its lasting part in the keychain item "CorvaneS" that every
// application of the publisher on the device shares, and mirrors it as cookies on the
// publisher's web domain (setting "sdk_web_domain"), from which it also reads the session
// back. It parses sign-in replies, looks up the account tied to the enciphered device
// key, runs the Facebook login and the Facebook check after a sign-in, and delivers each
// sign-in outcome to the one pending sign-in completion. On top of that: the sign-in
// flows (device, stored session, channel, Facebook with the compensation check, token
// refresh, sign-out, and their four alerts, acted on once dismissed), the opening of the
// account web screens over whatever is on screen, and the account and device requests
// of the account service. Requests that carry an enciphered value wait for
// setCryptoOption_initVector: before it they fail as a failed connection would. The
// flows, the screens and the account requests are parts the engine owns. Main thread.

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CVKeychainItem;
class CVRequest;
class CVResult;
class CVSignFlows;
class CVSignRequests;
class CVSignScreens;
class CVUserAuth;

namespace port {
namespace ui {
class WebView;
} // namespace ui
} // namespace port

class CVSign : public std::enable_shared_from_this<CVSign> {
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
    // What an account screen or an account request reports.
    using ResultCompletion = std::function<void(const ResultPtr& result)>;
    // The result of a sign-in request: 0, the reply's error code, or kNoResponse.
    using SignInRequestCompletion = std::function<void(int result)>;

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
    ~CVSign();

    // True when every address the account screens need is configured (empty ones count).
    static bool checkingConfig(const Json::Value& configuration);
    // Keeps the key and vector (hexadecimal texts) and enciphers the device key.
    void setCryptoOption_initVector(const std::string& cryptoKey, const std::string& cryptoInitVector);
    // Enciphers the device key anew; a failed enciphering keeps the previous value.
    void getCryptoDeviceKey();
    // Deciphers hexadecimal text; "" for absent input or text that does not decipher.
    std::string decryptParam(const Text& hex) const;

    static Text bundleSeedID();
    // The group of the "CorvaneS" item: the bundle seed, ".", the setting
    // "sdk_sign_in_keychain_group"; absent when the seed is unknown.
    static Text keychainAccessGroup();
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

    // Sign-in flows. Each outcome reaches the pending sign-in completion.
    // The channel: "facebook"/"1", "corvanes"/"0", "oxu", "device"/"-1" (names in any case).
    void signIn_completion(const std::string& channel, SignInBlock completion);
    // Device sign-in followed by the Facebook check.
    void signIn(SignInBlock completion);
    void deviceSignIn_completion(bool facebookCheck, SignInBlock completion);
    // Signs in with the device's account when the player signed in before and did not
    // sign out; otherwise 98305 asks the game to have the player sign in.
    void persistedSignIn(SignInBlock completion);
    void persistedSignInNoDevice(SignInBlock completion);
    // The Facebook channel sign-in with this device, and without it.
    void deviceChannelSignIn_accessToken(const std::string& channelCode, const Text& accessToken);
    void channelSignin_accessToken(const std::string& channelCode, const Text& accessToken);
    // Facebook login, then the channel sign-in; with the flag, first the check whether the
    // Facebook id is new to the publisher ("isFirstFacebook").
    void facebookLoginWithCompensation(bool compensation);
    // The completion gets the connection's error code (0 for a reply).
    void checkCompensationTarget_completion(const std::string& facebookId,
                                            std::function<void(int errorCode)> completion);
    // The network-error alert: Retry signs in again with the stored session.
    void showNetworkError();
    // A new "PublicToken" cookie from the refresh service; `publicToken` stays.
    void refreshToken(std::function<void(bool refreshed)> completion);
    // Ends the session; the account's e-mail id, else its Facebook id, else "".
    std::string signOut(const Text& option);
    // POSTs a sign-in form and reads the reply into the session (see getCookieData); a
    // failed call gives kNoResponse. Without `keyed` (an enciphered value of the form is
    // absent) nothing is sent and the call fails on a later turn.
    void PostSignIn(const std::string& address, const std::vector<std::pair<std::string, std::string>>& params,
                    SignInRequestCompletion completion, bool keyed = true);

    // Account screens, each the root of a new navigation controller presented over the
    // top-most screen. The sign-up screens report through the pending sign-in completion,
    // which their callers' completion replaces; the others report to the caller.
    void signUpWithAgreement(SignInBlock completion);
    void signUp(SignInBlock completion);
    void showCorvanesSignInView(const std::shared_ptr<CVUserAuth>& userAuth);
    void modifyEmail(ResultCompletion completion);
    void modifyPassword(ResultCompletion completion);
    void modifyPhoneNumber(ResultCompletion completion);
    void setupPhoneNumber(ResultCompletion completion);
    // The agreement page comes first when the flag is false and this game signed in with Facebook.
    void setProfile_completion(bool flag, ResultCompletion completion);
    void addEveryCorvaneAccountInfo(ResultCompletion completion);
    void showPolicy();
    void showStipulation();

    // Account and device requests to the account service ("profile_url").
    // Type 0: the publisher-wide id (or the sign-up), 1: the phone number, 2: a Facebook id.
    void setUser_completion(int type, ResultCompletion completion);
    // (0 linked, 1 refused, the service's code, or -1 for a failed call; the service's message).
    void setUserFacebookId_completion(const std::string& facebookId,
                                      std::function<void(int code, const Text& message)> completion);
    void disconnectFromChannel_completionHandler(const Text& channel, ResultCompletion completion);
    // (0 or -1 for a failed call, the count).
    void getDeviceCountConnectedThisAccount(std::function<void(int code, int count)> completion);
    // (0, the service's code or -1 for a failed call; whether the others were cut off).
    void disconnectOtherDevice(std::function<void(int code, bool done)> completion);
    // (0 or -1 for a failed call, the reply as JSON or null). The list goes out as given.
    void getLastLoginOfBuddy_completion(const std::string& userNumbers,
                                        std::function<void(int code, const Json::Value& reply)> completion);
    // Reads the account's e-mail id and phone number anew into the record.
    void getModifyUser(ResultCompletion completion);
    Text getEmail() const;
    Text getPhoneNumber() const;
    const std::string& getPinId() const { return m_pinId; }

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
    static void setEveryCorvaneApp(bool isEveryCorvaneApp);

  private:
    friend class CVSignFlows;
    friend class CVSignRequests;
    friend class CVSignScreens;

    // (reply body as text, absent when the call failed; the connection's error code).
    using ReplyHandler = std::function<void(const Text& body, int errorCode)>;

    CVSign(const std::string& gameCode, const std::string& authType, const Json::Value& urlDictionary);

    static ResultPtr MakeResult(int32_t code, const std::string& message);
    bool HasSecurity() const;
    Text Configured(const char* key) const;
    // The text enciphered as upper-case hexadecimal; absent before the keys are set.
    Text EncryptParam(const std::string& plain) const;
    // Sends the request (a null one fails as a bad address on a later turn).
    void Send(const std::shared_ptr<CVRequest>& request, ReplyHandler handler);
    // The request, or null with the debug line "No security" when an enciphered value it
    // carries is absent.
    std::shared_ptr<CVRequest> Keyed(const std::shared_ptr<CVRequest>& request, bool keyed);
    // The reply as a JSON object or list; null, with one log line naming the request when
    // there was text that is not JSON.
    static Json::Value ParseReply(const Text& body, const char* request);
    // {"Cookie": "PublicToken=<publicToken>"}.
    std::vector<std::pair<std::string, std::string>> PublicTokenCookie() const;
    void ReceiveDeviceUser(const std::optional<std::string>& body, int errorCode, const UserCompletion& completion);
    // The pending completion, taken out when `clear` is set.
    SignInBlock PendingBlock(bool clear);
    // A part of this engine that keeps the whole engine alive while it is held.
    template <typename Part> std::shared_ptr<Part> KeptAlive(Part* part)
    {
        return std::shared_ptr<Part>(shared_from_this(), part);
    }

    std::shared_ptr<CVKeychainItem> m_keychainItem;
    std::string m_userKey;
    Text m_cryptoDeviceKey;
    std::string m_pinId;
    std::shared_ptr<CVUserAuth> m_userAuth;
    std::string m_persistentToken;
    std::string m_publicToken;
    std::string m_secureToken;
    std::string m_userToken;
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
    std::unique_ptr<CVSignFlows> m_flows;
    std::unique_ptr<CVSignScreens> m_screens;
    std::unique_ptr<CVSignRequests> m_requests;
};
