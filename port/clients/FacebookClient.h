#pragma once
// Stand-in for the Facebook client package: no network; every call is recorded
// (Recorder) and logged by name, tokens never. It keeps one active session (made on first
// use in the state Created, unless the script starts one) with a state and an access
// token. Opening it with read permissions plays the script's login states, one per later
// main-loop turn, telling the handler each; "open" gives the session the script's token.
// Without login states the login fails ("closedLoginFailed"), as a cancelled one.
// A Graph request answers on a later turn with the script's result or error for its path
// (a path without one answers error 1); a path's "queries" answer by the exact text of the
// request's "q" parameter instead (an unlisted text answers error 1). The handler an open
// request was given is told again when the session later closes. The app-request dialog ("apprequests") and the
// feed dialog ("feed") show with the active session and end on a later turn as the script
// says: an error, completed with a result URL, or (anything else) not completed.
// The script is JSON, from the file the setting "facebook_script" names or from tests:
//   {"session": {"state": "open", "accessToken": "t"},   the session at start (optional)
//    "login": {"states": ["open"], "accessToken": "t"},  what an open request plays
//    "graph": {"me": {"result": {"id": "100"}},          answers by path
//              "me/friends": {"error": {"code": 190, "description": "expired"}},
//              "/fql": {"queries": {"SELECT ...": {"result": {"data": []}}}}},
//    "dialogs": {"apprequests": {"completed": "fbconnect://success?request=1"},
//                "feed": {"error": {"code": 2, "description": "failed"}}}}
//   (a dialog {"pending": true} stays open and never answers)
// States: "created", "createdTokenLoaded" (created with a cached token), "open",
// "closedLoginFailed", "closed". Main thread.

#include <json/value.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace port {

class CallRecorder;

enum class FacebookSessionState { Created, CreatedTokenLoaded, Open, ClosedLoginFailed, Closed };

struct FacebookError {
    int code = 0;
    std::string description;
};

enum class FacebookDialogResult { Completed, NotCompleted };

class FacebookClient {
  public:
    using SessionHandler = std::function<void(FacebookSessionState state)>;
    // The result (null on an error) and the error, if any.
    using GraphHandler = std::function<void(const Json::Value& result, const std::optional<FacebookError>& error)>;
    // How a dialog ended, the result URL of a completed one ("" otherwise) and the error,
    // if any (the result is then NotCompleted).
    using DialogHandler = std::function<void(FacebookDialogResult result, const std::string& resultUrl,
                                             const std::optional<FacebookError>& error)>;

    static void PublishInstall(const char* appId);
    static void ActiveSessionDidBecomeActive();
    // Whether the active session handled the URL: only one of the application's own
    // scheme, "fb" followed by the setting "facebook_app_id", in any case.
    static bool ActiveSessionHandleOpenUrl(const char* url);
    // Closes the active session, keeping its token information.
    static void CloseActiveSession();

    // Whether an active session exists (one is made by the calls below that need it).
    static bool HasActiveSession();
    static FacebookSessionState ActiveSessionState();
    static bool IsActiveSessionOpen();
    // "" unless the session is open.
    static std::string ActiveSessionAccessToken();
    static void OpenActiveSession(const std::vector<std::string>& readPermissions, bool allowLoginUI,
                                  SessionHandler handler);
    static void CloseAndClearActiveSessionTokenInformation();
    // Hands the token cache a token with its expiry and refresh times (wall-clock seconds);
    // recorded without the token.
    static void CacheTokenInformation(const std::string& accessToken, double expirationTime, double refreshTime);
    // Forgets the active session; the next use makes a new one.
    static void ClearActiveSession();
    // Recorded as "graph <method> <path>", followed by the parameters as compact JSON
    // when there are any.
    static void StartGraphRequest(const std::string& path, const Json::Value& parameters, const std::string& method,
                                  GraphHandler handler);
    // Recorded as "dialog apprequests {"message", "parameters", "title"}" (absent texts as
    // null) and "dialog feed {"parameters"}".
    static void PresentRequestsDialog(const std::optional<std::string>& message,
                                      const std::optional<std::string>& title, const Json::Value& parameters,
                                      DialogHandler handler);
    static void PresentFeedDialog(const Json::Value& parameters, DialogHandler handler);

    // Replaces the script and forgets the session; a session the script starts with is
    // then the active one (tests).
    static void SetScript(const Json::Value& script);
    // Tests: forgets the script and the active session, as a new process would; the script is
    // read from its file again on the next call.
    static void Restart();
    static const char* StateName(FacebookSessionState state);

    static CallRecorder& Recorder();
};

} // namespace port
