#include "port/clients/KakaoClient.h"

#include "port/clients/CallRecorder.h"
#include "port/core/Settings.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/TestRoots.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using port::KakaoClient;

struct Answer {
    Json::Value result;
    KakaoClient::Error error;
    std::thread::id thread;
};

Answer LoadUser()
{
    std::promise<Answer> promise;
    KakaoClient::LoadUser([&promise](const Json::Value& result, const KakaoClient::Error& error) {
        promise.set_value(Answer{result, error, std::this_thread::get_id()});
    });
    std::future<Answer> future = promise.get_future();
    EXPECT_EQ(std::future_status::ready, future.wait_for(std::chrono::seconds(2)));
    return future.get();
}

bool LogOut()
{
    std::promise<bool> promise;
    KakaoClient::Logout([&promise](bool success, const KakaoClient::Error&) { promise.set_value(success); });
    return promise.get_future().get();
}

class KakaoStandIn : public testing::Test {
  protected:
    KakaoStandIn() { KakaoClient::Recorder().Clear(); }
    ~KakaoStandIn() override { KakaoClient::SetScript(Json::Value()); }

    void WriteScript(const std::string& text)
    {
        const std::string path = m_roots.Home() + "/kakao.json";
        testsupport::TestRoots::WriteFile(path, text);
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
    EXPECT_FALSE(log.Contains("a1"));
    EXPECT_EQ("loadUser", KakaoClient::Recorder().Calls().front());
}

TEST_F(KakaoStandIn, AScriptFileThatIsNotJsonScriptsNothing)
{
    WriteScript(R"({"authorization": )");
    testsupport::LogCapture log;
    EXPECT_FALSE(KakaoClient::IsAuthenticated());
    EXPECT_EQ(1u, log.Count("KakaoClient : the script file cannot be read"));

    const Answer answer = LoadUser();
    EXPECT_TRUE(answer.result.isNull());
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(1, answer.error->code);
}

} // namespace
