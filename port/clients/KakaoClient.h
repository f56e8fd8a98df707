#pragma once
// Stand-in for the Kakao client package: no network; every call is recorded (Recorder)
// and logged by name, tokens never. It keeps a shared authorisation (authenticated flag,
// access token, refresh token, client id) and answers every request from its script on
// its own worker thread, as the package does, recording "answer <call>" once the handler
// has returned. The script is JSON, from the file the setting "kakao_script" names or
// from tests:
//   {"authorization": {"authenticated": true, "accessToken": "a", "refreshToken": "r",
//                      "clientId": "c", "guest": false,   the authorisation at start
//                      "previousGuestUser": "7"},
//    "login": {"authorization": {...}},                    a login that ends with it
//          or {"error": {"code": 3, "description": "x"}}, a failed login
//          or {},                                          no error, still unauthenticated
//    "guestLogin": as "login",
//    "user": {"result": {"user_id": "k1"}},   "friends": {"result": {...}},
//          each or {"error": {...}}; a request without an answer fails with code 1
//    "logout", "unregister", "linkMessage", "story": {"error": {...}}, else success}
// A successful log-out or unregister ends the authorisation. Start calls on the main
// thread; handlers run on the worker thread.

#include <json/value.h>

#include <functional>
#include <optional>
#include <string>

namespace port {

class CallRecorder;

// What a session is made from: the application's client id and secret, its redirect
// address and the tokens stored from an earlier run.
struct KakaoSessionSetup {
    std::optional<std::string> clientId;
    std::optional<std::string> clientSecret;
    std::optional<std::string> redirectUrl;
    std::optional<std::string> accessToken;
    std::optional<std::string> refreshToken;
};

struct KakaoError {
    int code = 0;
    std::string description;
};

// A link-message request: a text message (message and execute URL) or a template message
// (template id and meta information, with or without an execute URL).
struct KakaoLinkMessage {
    std::string receiverId;
    std::optional<std::string> message;
    std::optional<std::string> templateId;
    Json::Value metaInfo;
    std::optional<std::string> executeUrl;
};

class KakaoClient {
  public:
    using Error = std::optional<KakaoError>;
    using CompletionHandler = std::function<void(const Error& error)>;
    // The result (null on an error) and the error, if any.
    using ResultHandler = std::function<void(const Json::Value& result, const Error& error)>;
    using SuccessHandler = std::function<void(bool success, const Error& error)>;

    static constexpr const char* kVersion = "1.3.0";

    // The shared authorisation; the texts are absent while none is held.
    static bool IsAuthenticated();
    static std::optional<std::string> AccessToken();
    static std::optional<std::string> RefreshToken();
    static std::optional<std::string> ClientId();
    // Starts the interactive registration; the handler gets the error, if any.
    static void Login(CompletionHandler handler);
    // Cancels a registration in progress.
    static void CancelLogin();
    // Ends the shared authorisation (its client id and previous guest stay) and tells the
    // observers.
    static void ClearRegistration();
    // Whether the shared authorisation is a guest's.
    static bool IsGuestLoggedOn();
    // The guest user the device signed in as before, absent when none.
    static std::optional<std::string> PreviousGuestUser();
    // Starts a guest log-in; the handler gets the error, if any.
    static void GuestLogin(CompletionHandler handler);

    // The local user.
    static void LoadUser(ResultHandler handler);
    // The result holds "friends_info" and "app_friends_info".
    static void LoadFriends(ResultHandler handler);
    static void Logout(SuccessHandler handler);
    static void Unregister(SuccessHandler handler);
    // Recorded as "sendLinkMessage" with the request as compact JSON, or "none".
    static void SendLinkMessage(const std::optional<KakaoLinkMessage>& request, SuccessHandler handler);

    static KakaoLinkMessage TextMessage(const std::string& receiverId, const std::optional<std::string>& message,
                                        const std::optional<std::string>& executeUrl);
    static KakaoLinkMessage TemplateMessage(const std::string& receiverId, const std::optional<std::string>& templateId,
                                            const Json::Value& metaInfo);
    static KakaoLinkMessage TemplateMessage(const std::string& receiverId, const std::optional<std::string>& templateId,
                                            const Json::Value& metaInfo, const std::optional<std::string>& executeUrl);

    // The story view: shown with an image, a post text and a list of meta-information
    // dictionaries, recorded as "showStory" with them as compact JSON.
    static void ShowStory(const Json::Value& image, const std::optional<std::string>& text,
                          const Json::Value& metaInfos, SuccessHandler handler);
    static void CloseStory();

    static std::string Version() { return kVersion; }

    // Makes a session from the setup and installs it as the shared one: its client id and
    // the given tokens replace the authorisation's; the authenticated flag stays.
    static void OpenSession(const KakaoSessionSetup& setup);
    // Whether the shared session handled the URL: only one of its redirect scheme,
    // "kakao" followed by the client id, in any case.
    static bool HandleOpenUrl(const std::string& url);
    // The device-token text of the shared session (absent until set).
    static void SetDeviceToken(const std::string& description);
    static std::optional<std::string> DeviceToken();
    // The local user registers the session's device token; the handler runs on the
    // worker thread.
    static void RegisterDeviceToken(CompletionHandler handler);
    // Observers of the authentication-changed notification, posted to the main-thread
    // queue whenever a login, log-out or unregister changes the authorisation.
    static int AddAuthenticationObserver(std::function<void()> observer);
    static void RemoveAuthenticationObserver(int observerId);

    // Replaces the script and the authorisation (tests).
    static void SetScript(const Json::Value& script);
    // Tests: forgets the script, the authorisation, the device token and the observers, as a
    // new process would; the script is read from its file again on the next call.
    static void Restart();

    static CallRecorder& Recorder();
};

} // namespace port
