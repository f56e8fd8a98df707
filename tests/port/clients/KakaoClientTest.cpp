/*
 * Drives KakaoClient from a JSON script file and checks the authorisation it then reports and the
 * answers it gives to calls. The fixture writes the script into the test's home folder and points
 * a setting at it. Answers to user loading, logout and guest login come through callbacks, which
 * the tests turn into futures and wait for, while authentication observers are reached through the
 * main thread queue. The client is used through static calls, so its recorder and script are
 * shared by the tests and are cleared around each one.
 */
#include "port/clients/KakaoClient.h"

#include "port/app/MainThreadQueue.h"
#include "port/clients/CallRecorder.h"
#include "port/core/Settings.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using port::KakaoClient;

// What one LoadUser callback received, together with the thread it ran on, so a test can compare
// that with its own thread.
struct Answer {
    Json::Value result;
    KakaoClient::Error error;
    std::thread::id thread;
};

Answer LoadUser()
{
    // The callback refers to this local promise, so the function must not return before the
    // callback has run. Running past the limit is recorded as a failure, and get() below still
    // waits for the value.
    std::promise<Answer> promise;
    KakaoClient::LoadUser([&promise](const Json::Value& result, const KakaoClient::Error& error) {
        promise.set_value(Answer{result, error, std::this_thread::get_id()});
    });
    std::future<Answer> future = promise.get_future();
    EXPECT_EQ(std::future_status::ready,
              future.wait_for(std::chrono::duration<double>(testsupport::kWaitLimitSeconds)));
    return future.get();
}

bool LogOut()
{
    // Returns only after the callback has set the value, so the checks that follow a logout see
    // the state after it.
    std::promise<bool> promise;
    KakaoClient::Logout([&promise](bool success, const KakaoClient::Error&) { promise.set_value(success); });
    return promise.get_future().get();
}

class KakaoStandIn : public testing::Test {
  protected:
    // Calls recorded by an earlier test would otherwise be first in the list, and the tests look
    // at its front.
    KakaoStandIn() { KakaoClient::Recorder().Clear(); }
    // A null script takes back what this test scripted, so the next one does not start out
    // authorised.
    ~KakaoStandIn() override { KakaoClient::SetScript(Json::Value()); }

    void WriteScript(const std::string& text)
    {
        const std::string path = m_roots.Home() + "/kakao.json";
        testsupport::TestRoots::WriteFile(path, text);
        // The setting is made after the file is written, so it never names a file that is not
        // there yet.
        port::Settings::Set("kakao_script", path);
    }

    testsupport::TestRoots m_roots;
};

TEST_F(KakaoStandIn, TheScriptFileAuthorisesAndAnswersComeOnThePackagesThread)
{
    WriteScript(R"({"authorization": {"authenticated": true, "accessToken": "a1", "refreshToken": "r1",
                                      "clientId": "c1"},
                    "user": {"result": {"user_id": "k1"}}})");
    testsupport::LogCapture log;
    EXPECT_TRUE(KakaoClient::IsAuthenticated());
    EXPECT_EQ("a1", KakaoClient::AccessToken().value_or(""));
    EXPECT_EQ("c1", KakaoClient::ClientId().value_or(""));

    const Answer answer = LoadUser();
    EXPECT_EQ("k1", answer.result["user_id"].asString());
    EXPECT_FALSE(answer.error);
    EXPECT_NE(std::this_thread::get_id(), answer.thread);

    EXPECT_TRUE(LogOut());
    EXPECT_FALSE(KakaoClient::IsAuthenticated());
    EXPECT_FALSE(KakaoClient::AccessToken());
    // The access token was in use throughout the capture, and no logged line may contain it.
    EXPECT_FALSE(log.Contains("a1"));
    // The reads of the authorisation above are not recorded as calls, so loadUser is first.
    EXPECT_EQ("loadUser", KakaoClient::Recorder().Calls().front());
}

TEST_F(KakaoStandIn, AScriptFileThatIsNotJsonScriptsNothing)
{
    // The text stops after the colon, so it does not parse and no part of it may count as
    // scripted.
    WriteScript(R"({"authorization": )");
    testsupport::LogCapture log;
    EXPECT_FALSE(KakaoClient::IsAuthenticated());
    EXPECT_EQ(1u, log.Count("KakaoClient : the script file cannot be read"));

    const Answer answer = LoadUser();
    // An unscripted call still gets its callback, with a null result and an error of code 1, so a
    // waiting caller is not left hanging.
    EXPECT_TRUE(answer.result.isNull());
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(1, answer.error->code);
}

TEST_F(KakaoStandIn, GuestLogInAndClearingTheRegistrationChangeTheAuthorisation)
{
    // The guest login carries an authorisation of its own, which takes effect when the login ends.
    // It repeats clientId and previousGuestUser, the two values that must still be readable after
    // the registration is cleared.
    WriteScript(R"({"authorization": {"clientId": "c1", "previousGuestUser": "77"},
                    "guestLogin": {"authorization": {"authenticated": true, "guest": true, "accessToken": "g1",
                                                     "clientId": "c1", "previousGuestUser": "77"}}})");
    EXPECT_FALSE(KakaoClient::IsGuestLoggedOn());
    EXPECT_EQ("77", KakaoClient::PreviousGuestUser().value_or(""));

    std::promise<KakaoClient::Error> ended;
    KakaoClient::GuestLogin([&ended](const KakaoClient::Error& error) { ended.set_value(error); });
    std::future<KakaoClient::Error> outcome = ended.get_future();
    ASSERT_EQ(std::future_status::ready,
              outcome.wait_for(std::chrono::duration<double>(testsupport::kWaitLimitSeconds)));
    EXPECT_FALSE(outcome.get());
    EXPECT_TRUE(KakaoClient::IsGuestLoggedOn());
    EXPECT_EQ("g1", KakaoClient::AccessToken().value_or(""));

    int notified = 0;
    const int observer = KakaoClient::AddAuthenticationObserver([&notified] { ++notified; });
    // Emptied after the observer is added and before the registration is cleared, so notifications
    // left over from the guest login are not counted and the expected number is exactly 1.
    port::MainThreadQueue::Clear();
    KakaoClient::ClearRegistration();
    port::MainThreadQueue::RunPending();
    KakaoClient::RemoveAuthenticationObserver(observer);
    EXPECT_EQ(1, notified);
    EXPECT_FALSE(KakaoClient::IsAuthenticated());
    EXPECT_FALSE(KakaoClient::IsGuestLoggedOn());
    EXPECT_FALSE(KakaoClient::AccessToken());
    // Clearing drops the token and the guest state but keeps the client id and the previous guest
    // user.
    EXPECT_EQ("c1", KakaoClient::ClientId().value_or(""));
    EXPECT_EQ("77", KakaoClient::PreviousGuestUser().value_or(""));
    const std::vector<std::string> calls = KakaoClient::Recorder().Calls();
    EXPECT_EQ("guestLogin", calls.front());
    EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "clearRegistration"));
}

} // namespace
