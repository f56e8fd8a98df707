/*
 * Drives the Facebook client with JSON scripts in place of a server: a script says which session
 * exists, how a login proceeds and what graph requests and dialogs answer. Results come through
 * callbacks on later turns of the main-thread queue, so the tests first check that nothing has
 * arrived and then run the queue. Script and recorder are shared by the whole process, and the
 * fixture resets both around each test.
 */
#include "port/clients/FacebookClient.h"

#include "port/app/MainThreadQueue.h"
#include "port/clients/CallRecorder.h"
#include "port/core/Settings.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using port::FacebookClient;
using port::FacebookSessionState;

Json::Value Parsed(const std::string& json)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    // Invalid JSON fails the test but does not stop it; the caller goes on with whatever value the
    // reader left.
    EXPECT_TRUE(reader->parse(json.data(), json.data() + json.size(), &value, nullptr));
    return value;
}

// Opens the active session and runs main-loop turns until nothing waits; the states told.
std::vector<FacebookSessionState> OpenSession()
{
    // Shared with the callback, which the client may keep after this function has returned.
    auto states = std::make_shared<std::vector<FacebookSessionState>>();
    FacebookClient::OpenActiveSession({"email"}, true,
                                      [states](FacebookSessionState state) { states->push_back(state); });
    EXPECT_TRUE(states->empty()); // never inside the call
    // A state told in one turn may queue the next, so a single run is not enough. The loop ends
    // when a run finds nothing to do.
    while (port::MainThreadQueue::RunPending() > 0) {
    }
    return *states;
}

class FacebookStandIn : public testing::Test {
  protected:
    FacebookStandIn() { FacebookClient::Recorder().Clear(); }
    // Takes the script away again, so that the next test starts without one and a script file
    // named in the settings can take effect.
    ~FacebookStandIn() override { FacebookClient::SetScript(Json::Value()); }

    testsupport::TestRoots m_roots;
};

TEST_F(FacebookStandIn, ALoginPlaysTheScriptedStatesOnLaterTurns)
{
    testsupport::LogCapture log;
    FacebookClient::SetScript(Parsed(R"({"login": {"states": ["created", "open"], "accessToken": "tok-1"}})"));
    EXPECT_FALSE(FacebookClient::HasActiveSession());
    EXPECT_EQ((std::vector<FacebookSessionState>{FacebookSessionState::Created, FacebookSessionState::Open}),
              OpenSession());
    EXPECT_TRUE(FacebookClient::IsActiveSessionOpen());
    EXPECT_EQ("tok-1", FacebookClient::ActiveSessionAccessToken());

    FacebookClient::CloseAndClearActiveSessionTokenInformation();
    // Closing wipes the token but keeps the session, which can still report that it is closed.
    // Clearing removes it, and the next question about its state is answered by a fresh one.
    EXPECT_EQ(FacebookSessionState::Closed, FacebookClient::ActiveSessionState());
    EXPECT_EQ("", FacebookClient::ActiveSessionAccessToken());
    FacebookClient::ClearActiveSession();
    EXPECT_FALSE(FacebookClient::HasActiveSession());
    EXPECT_EQ(FacebookSessionState::Created, FacebookClient::ActiveSessionState()); // a new one

    // Just the calls that change the session are recorded; the questions about state and token in
    // between leave no entry.
    EXPECT_EQ((std::vector<std::string>{"openActiveSession email loginUI", "closeAndClearTokenInformation",
                                        "clearActiveSession"}),
              FacebookClient::Recorder().Calls());
    EXPECT_FALSE(log.Contains("tok-1"));
}

TEST_F(FacebookStandIn, AFailedLoginClosesTheSessionWithoutAToken)
{
    // "session" describes what exists before the login, "login" what the attempt does. The failure
    // has to remove the old token too, not just skip setting a new one.
    FacebookClient::SetScript(Parsed(R"({"session": {"state": "open", "accessToken": "old"},
                                         "login": {"states": ["closedLoginFailed"]}})"));
    EXPECT_TRUE(FacebookClient::HasActiveSession());
    EXPECT_TRUE(FacebookClient::IsActiveSessionOpen());
    EXPECT_EQ(std::vector<FacebookSessionState>{FacebookSessionState::ClosedLoginFailed}, OpenSession());
    EXPECT_FALSE(FacebookClient::IsActiveSessionOpen());
    EXPECT_EQ("", FacebookClient::ActiveSessionAccessToken());
}

TEST_F(FacebookStandIn, WithoutLoginStatesALoginFailsAsACancelledOne)
{
    // Three ways to have no usable state: no login entry, an empty list and a name the client does
    // not know. The unknown name is not passed on, and the login still ends with a failure instead
    // of waiting forever.
    for (const char* script : {"{}", R"({"login": {"states": []}})", R"({"login": {"states": ["unknown"]}})"}) {
        FacebookClient::SetScript(Parsed(script));
        // Removes the session left by the previous script, so each pass begins with a new login.
        FacebookClient::ClearActiveSession();
        EXPECT_EQ(std::vector<FacebookSessionState>{FacebookSessionState::ClosedLoginFailed}, OpenSession()) << script;
        EXPECT_FALSE(FacebookClient::IsActiveSessionOpen()) << script;
    }
}

TEST_F(FacebookStandIn, GraphRequestsAnswerFromTheScriptOnALaterTurn)
{
    FacebookClient::SetScript(Parsed(R"({"graph": {"me": {"result": {"id": "100042"}},
                                                   "me/friends": {"error": {"code": 190, "description": "expired"}}}})"));
    const struct {
        const char* path;
        std::string answer;
    } cases[] = {
        {"me", "100042"},
        {"me/friends", "error 190 expired"},
        {"me/photos", "error 1 No answer for me/photos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The callback refers to this local variable, so the queue has to run before the pass
        // ends.
        std::string answer;
        FacebookClient::StartGraphRequest(
            c.path, Json::Value(), "GET",
            [&answer](const Json::Value& result, const std::optional<port::FacebookError>& error) {
                // The result is read only if there is no error. A path without an entry gets code
                // 1 and a message with the path, as "me/photos" shows.
                answer =
                    error ? "error " + std::to_string(error->code) + " " + error->description : result["id"].asString();
            });
        EXPECT_EQ("", answer);
        port::MainThreadQueue::RunPending();
        EXPECT_EQ(c.answer, answer);
    }
    // Null parameters are left out of the record; the request at the end of the next test shows
    // them appended as JSON.
    EXPECT_EQ("graph GET me", FacebookClient::Recorder().Calls().front());
}

TEST_F(FacebookStandIn, DialogsEndAsScriptedOnALaterTurn)
{
    FacebookClient::SetScript(Parsed(R"({"dialogs": {
        "apprequests": {"completed": "fbconnect://success?request=1"},
        "feed": {"error": {"code": 4, "description": "denied"}}}})"));
    std::vector<std::string> endings;
    auto record = [&endings](port::FacebookDialogResult result, const std::string& url,
                             const std::optional<port::FacebookError>& error) {
        // Puts the three possible endings into one text. An error wins over the result, and the
        // URL is used for a completed dialog alone.
        endings.push_back(error ? "error " + std::to_string(error->code) + " " + error->description
                                : (result == port::FacebookDialogResult::Completed ? "completed " + url
                                                                                   : std::string("not completed")));
    };
    FacebookClient::PresentRequestsDialog(std::string("M"), std::nullopt, Parsed(R"({"to": "9"})"), record);
    FacebookClient::PresentFeedDialog(Json::Value(), record);
    // The script changes while two dialogs still wait. The first feed dialog ends with "error 4
    // denied" all the same, so the answer is chosen when the dialog is presented. In the new
    // script "completed" is a number and not a URL, which counts as not completed.
    FacebookClient::SetScript(Parsed(R"({"dialogs": {"feed": {"completed": 5}}})"));
    FacebookClient::PresentFeedDialog(Json::Value(), record);
    EXPECT_TRUE(endings.empty());
    port::MainThreadQueue::RunPending();
    // One run delivers the three endings in the order in which the dialogs were presented.
    EXPECT_EQ((std::vector<std::string>{"completed fbconnect://success?request=1", "error 4 denied", "not completed"}),
              endings);
    EXPECT_EQ((std::vector<std::string>{R"(dialog apprequests {"message":"M","parameters":{"to":"9"},"title":null})",
                                        R"(dialog feed {"parameters":null})", R"(dialog feed {"parameters":null})"}),
              FacebookClient::Recorder().Calls());

    // The call is recorded at once, so the check needs no turn of the queue and no callback.
    FacebookClient::StartGraphRequest("/fql", Parsed(R"({"q": "SELECT 1"})"), "GET", nullptr);
    EXPECT_EQ(R"(graph GET /fql {"q":"SELECT 1"})", FacebookClient::Recorder().Calls().back());
}

TEST_F(FacebookStandIn, TheScriptComesFromTheFileTheSettingNames)
{
    const std::string path = m_roots.Home() + "/facebook.json";
    testsupport::TestRoots::WriteFile(path, R"({"session": {"state": "open", "accessToken": "from-file"}})");
    port::Settings::Set("facebook_script", path);
    // No call loads the file: asking for the token is enough to read the setting and the script
    // behind it.
    EXPECT_EQ("from-file", FacebookClient::ActiveSessionAccessToken());
}

TEST_F(FacebookStandIn, AScriptFileThatIsNotJsonScriptsNothing)
{
    const std::string path = m_roots.Home() + "/facebook.json";
    // Neither the string nor the objects are closed, so parsing fails.
    testsupport::TestRoots::WriteFile(path, R"({"session": "open)");
    port::Settings::Set("facebook_script", path);
    testsupport::LogCapture log;
    EXPECT_EQ(FacebookSessionState::Created, FacebookClient::ActiveSessionState());
    // Counted before the login below, so the one line comes from reading the broken file.
    EXPECT_EQ(1u, log.Count());
    // As without a script: the login fails.
    EXPECT_EQ(std::vector<FacebookSessionState>{FacebookSessionState::ClosedLoginFailed}, OpenSession());
}

} // namespace
