/*
 * One process-wide state holds the script and at most one session, which ActiveSession makes on
 * demand. Calls read or change that state at once, while login steps, dialog ends, Graph answers
 * and close notices are posted to the main-thread queue. Dialog and Graph tasks carry a copy of
 * the answer chosen when they started, so a later script does not change it; login steps act on
 * whichever session is active when they run. The state has no lock, so calls and queued tasks must
 * share one thread.
 */
#include "port/clients/FacebookClient.h"

#include "port/app/MainThreadQueue.h"
#include "port/clients/CallRecorder.h"
#include "port/clients/ClientScript.h"
#include "port/clients/LazyScript.h"
#include "port/core/JsonText.h"
#include "port/core/Settings.h"

#include <json/json.h>

namespace port {

namespace {

struct Session {
    FacebookSessionState state = FacebookSessionState::Created;
    // Can hold a token while the session is not open, as after a plain close or a cached token;
    // ActiveSessionAccessToken hides it until the state is Open.
    std::string accessToken;
    // The handler of the last open request, told when the session closes.
    FacebookClient::SessionHandler handler;
};

struct FacebookState {
    LazyScript script{"facebook_script", "FacebookClient"};
    // Empty means no session has been made, which differs from a session in the state Created.
    std::optional<Session> session;
};

FacebookState& SharedFacebook()
{
    // Allocated once and never deleted, so no static destructor removes the state while other code
    // still runs at exit.
    static FacebookState* state = new FacebookState();
    return *state;
}

const Json::Value& Script()
{
    return SharedFacebook().script.Get();
}

std::optional<FacebookSessionState> StateNamed(const Json::Value& name)
{
    for (FacebookSessionState state :
         {FacebookSessionState::Created, FacebookSessionState::CreatedTokenLoaded, FacebookSessionState::Open,
          FacebookSessionState::ClosedLoginFailed, FacebookSessionState::Closed})
        if (name.isString() && name.asString() == FacebookClient::StateName(state))
            return state;
    return std::nullopt;
}

// Makes the session on first need. The reference goes stale when ClearActiveSession, SetScript or
// Restart resets the session, so take it afresh instead of keeping it across turns.
Session& ActiveSession()
{
    FacebookState& state = SharedFacebook();
    if (!state.session) {
        state.session = Session();
        const Json::Value& start = ClientScript::Member(Script(), "session");
        if (start.isObject()) {
            // A missing or unknown state name falls back to Created. The token is stored whatever
            // the state is.
            state.session->state = StateNamed(start["state"]).value_or(FacebookSessionState::Created);
            state.session->accessToken = ClientScript::TextOf(start["accessToken"]);
        }
    }
    return *state.session;
}

void EnterState(FacebookSessionState next)
{
    Session& session = ActiveSession();
    session.state = next;
    // Open replaces the token with the script's login token, or with an empty text if there is
    // none. A failed login drops the token, and the other states leave it as it was.
    if (next == FacebookSessionState::Open)
        session.accessToken =
            ClientScript::TextOf(ClientScript::Member(ClientScript::Member(Script(), "login"), "accessToken"));
    else if (next == FacebookSessionState::ClosedLoginFailed)
        session.accessToken.clear();
}

// Plays the login states from `index` on, one per main-loop turn.
void PlayLogin(std::vector<FacebookSessionState> states, size_t index, FacebookClient::SessionHandler handler)
{
    // Ends the chain. With two states, the first turn enters index 0 and posts index 1, the second
    // enters index 1, and the call with index 2 stops here.
    if (index >= states.size())
        return;
    MainThreadQueue::Post([states, index, handler] {
        // The state changes before the handler runs, so a handler that asks for the state gets the
        // one it was told. The session is looked up at each step, so a step that runs after a
        // clear makes a new session and applies to that.
        EnterState(states[index]);
        if (handler)
            handler(states[index]);
        PlayLogin(states, index + 1, handler);
    });
}

// Ends the named dialog as the script says, on a later turn.
void PlayDialog(const char* name, FacebookClient::DialogHandler handler)
{
    // Called for its side effect: showing a dialog makes the active session if there is none, even
    // when the dialog stays pending.
    ActiveSession();
    // Copied by value, since the script may be replaced before the posted task runs.
    const Json::Value answer = ClientScript::Member(ClientScript::Member(Script(), "dialogs"), name);
    // Nothing is posted for a pending dialog, so its handler is dropped without being called.
    if (ClientScript::Flag(ClientScript::Member(answer, "pending")))
        return;
    MainThreadQueue::Post([answer, handler] {
        if (!handler)
            return;
        const Json::Value& error = ClientScript::Member(answer, "error");
        // An error wins when the answer holds both an error and a completed URL. Its code falls
        // back to 1 if it is not a 32-bit whole number.
        if (error.isObject()) {
            FacebookError scripted{ClientScript::Code(error["code"], ClientScript::kNoAnswerCode),
                                   ClientScript::TextOf(error["description"])};
            handler(FacebookDialogResult::NotCompleted, std::string(), scripted);
            return;
        }
        const Json::Value& completed = ClientScript::Member(answer, "completed");
        // An empty string still counts as completed, while a value of another type, such as true,
        // ends as not completed.
        if (completed.isString())
            handler(FacebookDialogResult::Completed, completed.asString(), std::nullopt);
        else
            handler(FacebookDialogResult::NotCompleted, std::string(), std::nullopt);
    });
}

// Closes the session; its open handler hears of it on a later turn.
void CloseSession(bool clearToken)
{
    Session& session = ActiveSession();
    // Taken before the state is overwritten, so closing twice does not post a second notice.
    // ClosedLoginFailed is a different state, so closing after a failed login still tells the
    // handler.
    const bool wasClosed = session.state == FacebookSessionState::Closed;
    session.state = FacebookSessionState::Closed;
    if (clearToken)
        session.accessToken.clear();
    if (wasClosed || !session.handler)
        return;
    // The task owns a copy of the handler, so clearing the session before that turn does not
    // cancel the notice.
    MainThreadQueue::Post([handler = session.handler] { handler(FacebookSessionState::Closed); });
}

// The scripted answer of a Graph request: by its "q" text when the path lists queries.
Json::Value GraphAnswer(const std::string& path, const Json::Value& parameters)
{
    const Json::Value& byPath = ClientScript::Member(ClientScript::Member(Script(), "graph"), path.c_str());
    const Json::Value& queries = ClientScript::Member(byPath, "queries");
    // Without a "queries" object the path's own entry is the answer and the parameters play no
    // part.
    if (!queries.isObject())
        return byPath;
    // Both branches name lasting objects, so the reference does not bind to a temporary copy.
    const Json::Value& query = parameters.isObject() ? parameters["q"] : Json::Value::nullSingleton();
    // A missing or non-string "q" gives null, which StartGraphRequest reports as error 1.
    return query.isString() ? ClientScript::Member(queries, query.asCString()) : Json::Value();
}

} // namespace

CallRecorder& FacebookClient::Recorder()
{
    static CallRecorder recorder("FacebookClient");
    return recorder;
}

const char* FacebookClient::StateName(FacebookSessionState state)
{
    switch (state) {
    case FacebookSessionState::Created:
        return "created";
    case FacebookSessionState::CreatedTokenLoaded:
        return "createdTokenLoaded";
    case FacebookSessionState::Open:
        return "open";
    case FacebookSessionState::ClosedLoginFailed:
        return "closedLoginFailed";
    case FacebookSessionState::Closed:
        return "closed";
    }
    // A value outside the enum gives an empty text, not null, so the result can be compared with a
    // string unchecked.
    return "";
}

void FacebookClient::PublishInstall(const char* appId)
{
    Recorder().Record("publishInstall", appId ? appId : "");
}

void FacebookClient::ActiveSessionDidBecomeActive()
{
    Recorder().Record("handleDidBecomeActive");
}

bool FacebookClient::ActiveSessionHandleOpenUrl(const char* url)
{
    Recorder().Record("handleOpenURL", url ? url : "");
    const std::string appId = Settings::GetString("facebook_app_id", "");
    return url && !appId.empty() && ClientScript::HasScheme(url, "fb" + appId);
}

void FacebookClient::CloseActiveSession()
{
    Recorder().Record("close");
    CloseSession(false);
}

bool FacebookClient::HasActiveSession()
{
    return SharedFacebook().session.has_value();
}

// Makes a session if there is none; HasActiveSession looks without that effect.
FacebookSessionState FacebookClient::ActiveSessionState()
{
    return ActiveSession().state;
}

bool FacebookClient::IsActiveSessionOpen()
{
    return ActiveSessionState() == FacebookSessionState::Open;
}

std::string FacebookClient::ActiveSessionAccessToken()
{
    const Session& session = ActiveSession();
    return session.state == FacebookSessionState::Open ? session.accessToken : std::string();
}

void FacebookClient::OpenActiveSession(const std::vector<std::string>& readPermissions, bool allowLoginUI,
                                       SessionHandler handler)
{
    // Permissions "email" and "user_likes" with the login UI allowed are recorded as
    // "email,user_likes loginUI".
    Recorder().Record("openActiveSession", ClientScript::Joined(readPermissions) + (allowLoginUI ? " loginUI" : ""));
    // Replaces the handler of an earlier open request, so only the latest one hears of a close. A
    // login still playing keeps telling its own handler, which PlayLogin carries.
    ActiveSession().handler = handler;
    std::vector<FacebookSessionState> states;
    const Json::Value& names = ClientScript::Member(ClientScript::Member(Script(), "login"), "states");
    // Unknown names are skipped. If no known name is left, the list stays empty and the login
    // fails below.
    for (const Json::Value& name : names)
        if (std::optional<FacebookSessionState> state = StateNamed(name))
            states.push_back(*state);
    // No account on this machine: the login ends as a cancelled one.
    if (states.empty())
        states.push_back(FacebookSessionState::ClosedLoginFailed);
    // The session keeps its present state until the first posted step runs.
    PlayLogin(states, 0, std::move(handler));
}

void FacebookClient::CloseAndClearActiveSessionTokenInformation()
{
    Recorder().Record("closeAndClearTokenInformation");
    CloseSession(true);
}

void FacebookClient::CacheTokenInformation(const std::string& accessToken, double expirationTime, double refreshTime)
{
    // The casts cut towards zero, so 1000.9 is recorded as 1000. Both times must be finite and fit
    // a long long for the casts to be defined.
    Recorder().Record("cacheTokenInformation", std::to_string(static_cast<long long>(expirationTime)) + " " +
                                                   std::to_string(static_cast<long long>(refreshTime)));
    Session& session = ActiveSession();
    // Applies even to an open session, and no handler is told. If a login later reaches Open, the
    // script's token replaces this one.
    session.state = FacebookSessionState::CreatedTokenLoaded;
    session.accessToken = accessToken;
}

void FacebookClient::ClearActiveSession()
{
    Recorder().Record("clearActiveSession");
    // The stored handler goes with the session, so unlike a close this posts no notice.
    SharedFacebook().session.reset();
}

void FacebookClient::StartGraphRequest(const std::string& path, const Json::Value& parameters,
                                       const std::string& method, GraphHandler handler)
{
    // In jsoncpp, empty() is false for a plain number or text, so the type test is what keeps
    // those out of the record.
    const bool hasParameters = (parameters.isObject() || parameters.isArray()) && !parameters.empty();
    Recorder().Record("graph", method + " " + path + (hasParameters ? " " + JsonText::Compact(parameters) : ""));
    const Json::Value answer = GraphAnswer(path, parameters);
    MainThreadQueue::Post([path, answer, handler] {
        if (!handler)
            return;
        // Testing for the member, not for its value, lets a scripted null result count as a
        // success. A result also wins over an error in the same answer.
        if (answer.isObject() && answer.isMember("result")) {
            handler(answer["result"], std::nullopt);
            return;
        }
        FacebookError error{ClientScript::kNoAnswerCode, "No answer for " + path};
        const Json::Value& scripted = ClientScript::Member(answer, "error");
        // A scripted error replaces both fields, so one that holds only the code 190 arrives with
        // an empty description, not the default text.
        if (scripted.isObject()) {
            error.code = ClientScript::Code(scripted["code"], ClientScript::kNoAnswerCode);
            error.description = ClientScript::TextOf(scripted["description"]);
        }
        handler(Json::Value(), error);
    });
}

void FacebookClient::PresentRequestsDialog(const std::optional<std::string>& message,
                                           const std::optional<std::string>& title, const Json::Value& parameters,
                                           DialogHandler handler)
{
    // jsoncpp keeps object members sorted by name, so the order of these assignments does not
    // affect the recorded text.
    Json::Value arguments(Json::objectValue);
    arguments["message"] = ClientScript::TextOrNull(message);
    arguments["title"] = ClientScript::TextOrNull(title);
    arguments["parameters"] = parameters;
    Recorder().Record("dialog", "apprequests " + JsonText::Compact(arguments));
    PlayDialog("apprequests", std::move(handler));
}

void FacebookClient::PresentFeedDialog(const Json::Value& parameters, DialogHandler handler)
{
    Json::Value arguments(Json::objectValue);
    arguments["parameters"] = parameters;
    Recorder().Record("dialog", "feed " + JsonText::Compact(arguments));
    // The name is the key under the script's "dialogs"; PlayDialog uses the pointer before it
    // returns and does not keep it.
    PlayDialog("feed", std::move(handler));
}

void FacebookClient::SetScript(const Json::Value& script)
{
    FacebookState& state = SharedFacebook();
    state.script.Set(script);
    // Must come before the ActiveSession call below, which would otherwise find the old session
    // and ignore the new script's one.
    state.session.reset();
    // A session the script starts with is the active one from now on.
    if (ClientScript::Member(state.script.Get(), "session").isObject())
        ActiveSession();
}

void FacebookClient::Restart()
{
    FacebookState& state = SharedFacebook();
    state.script.Forget();
    // Unlike SetScript, this builds no session, so HasActiveSession stays false until a call needs
    // one, even if the script starts with one. Recorded calls are kept.
    state.session.reset();
}

} // namespace port
