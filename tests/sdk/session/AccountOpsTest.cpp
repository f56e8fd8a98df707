/*
 * Checks CVManager's account operations: counting and disconnecting devices, leaving Facebook,
 * withdrawal, access, and the consult and review screens. The fixture starts the manager with a
 * token but does not sign in, so tests that need a session call SignIn themselves. Network answers
 * are awaited through a recorder or the reply pump, while refusals made before a request are read
 * straight after the call. The fake publisher supplies the replies and counts the requests, which
 * shows whether a refused call stayed local.
 */
#include "port/plist/UserDefaults.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManager.h"
#include "tests/sdk/session/SessionTest.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakeAccountService.h"

#include <gtest/gtest.h>

namespace {

using managertest::ResultRecorder;
using testsupport::FakeAccountService;

const std::string kDisconnectPath = std::string(FakeAccountService::kProfilePath) + "/device/disconnect";
const std::string kDeviceCountPath = std::string(FakeAccountService::kProfilePath) + "/device/count";
const std::string kFacebookPath = std::string(FakeAccountService::kProfilePath) + "/device/user/disconnect/facebook";

class AccountOps : public sessiontest::SessionTest {
  protected:
    void SetUp() override
    {
        // The base fixture has to be set up before the manager can be started on it.
        SessionTest::SetUp();
        StartWithToken();
    }

    // Flattens the answer to "<code> <message> / <count>", for example "0 Success / 2". The text
    // starts with the code, so an empty string can only mean that the completion has not run yet.
    static std::string Count()
    {
        std::string answer;
        Manager().getDeviceCountConnectedThisAccount([&](const CVManager::ResultPtr& result, int count) {
            answer = std::to_string(result->response()) + " " + result->message().value_or("") + " / " +
                     std::to_string(count);
        });
        testsupport::ReplyPump::Until([&] { return !answer.empty(); }, nullptr);
        return answer;
    }

    static std::string Disconnect()
    {
        ResultRecorder done;
        Manager().disconnectOtherDevice(done.Completion());
        EXPECT_TRUE(done.WaitFor());
        return done.Text();
    }
};

TEST_F(AccountOps, OtherDevicesAnswerByCode)
{
    SignIn();
    EXPECT_EQ("0 Success / 2", Count());
    // A true result is a success, a code is reported as 65538 with its number in the message, and
    // a false result without a code becomes 65537.
    const struct {
        const char* reply;
        const char* result;
    } disconnects[] = {
        {"{\"result\":true}", "0 Success"},
        {"{\"code\":7,\"msg\":\"no\"}", "65538 Community error code: 7"},
        {"{\"result\":false}", "65537 Unknown"},
    };
    for (const auto& d : disconnects) {
        m_publisher.QueueReply("PUT", kDisconnectPath, d.reply);
        EXPECT_EQ(d.result, Disconnect()) << d.reply;
    }

    // Comes last because later requests fail once the publisher is down; the count then falls back
    // to 0.
    m_publisher.Stop();
    EXPECT_EQ("65539 Network unavailable / 0", Count());
    EXPECT_EQ("65539 Network unavailable", Disconnect());
}

TEST_F(AccountOps, OnlyFacebookChannelsCanBeDisconnected)
{
    SignIn();
    // The channel name is accepted in upper or mixed case, and so is the number "1".
    for (const char* code : {"FACEBOOK", "Facebook", "1"}) {
        ResultRecorder done;
        Manager().disconnectFromChannel_completionHandler(std::string(code), done.Completion());
        EXPECT_TRUE(done.WaitFor());
        EXPECT_EQ("0 Success", done.Text()) << code;
    }
    EXPECT_EQ(3u, m_publisher.RequestsTo(kFacebookPath).size());

    // The leading space shows that the name is not trimmed before it is compared.
    for (const std::optional<std::string>& code :
         {std::optional<std::string>("kakao"), std::optional<std::string>("0"), std::optional<std::string>(""),
          std::optional<std::string>(" facebook"), std::optional<std::string>()}) {
        ResultRecorder refused;
        Manager().disconnectFromChannel_completionHandler(code, refused.Completion());
        // Read without waiting: the refusal arrives within the call itself.
        EXPECT_EQ(1, refused.Calls()) << code.value_or("(absent)");
        EXPECT_EQ("86017 Invaild channelcode", refused.Text());
    }
    // Still the three requests from the accepted codes, so the refusals sent nothing.
    EXPECT_EQ(3u, m_publisher.RequestsTo(kFacebookPath).size());
}

TEST_F(AccountOps, WithdrawalIsRefusedAndSignsNobodyOut)
{
    SignIn();
    ResultRecorder withdrawn;
    Manager().withDraw(withdrawn.Completion());
    EXPECT_EQ("81921 This API funtion(withDraw) is not supported.", withdrawn.Text());
    EXPECT_TRUE(Manager().isSigned());
}

TEST_F(AccountOps, AccessKeepsTheNicknameAndWritesItsEvent)
{
    SignIn();
    std::optional<std::string> nickname;
    // Starts with a value, so the check below proves that the completion delivered an absent text.
    std::optional<std::string> text = std::string("set");
    std::string result;
    Manager().access([&](const CVManager::ResultPtr& r, const CVManager::Text& unused, const CVManager::Text& name) {
        result = std::to_string(r->response()) + " " + r->message().value_or("");
        text = unused;
        nickname = name;
    });
    // The result is filled in the same callback as the other two, so they are set once the pump
    // stops.
    testsupport::ReplyPump::Until([&] { return !result.empty(); }, nullptr);
    EXPECT_EQ("0 Success", result);
    EXPECT_FALSE(text.has_value());
    EXPECT_EQ(std::optional<std::string>("Neo"), nickname);
    EXPECT_EQ("Neo", Manager().getNickname());
    EXPECT_EQ(1u, Events(100, 2).size());
}

TEST_F(AccountOps, KakaoModeHasNoAccountModules)
{
    // SetUp already started the manager without Kakao, so the configuration is rewritten and a
    // second start picks it up.
    WriteConfiguration(std::string("kakao"));
    Start(std::string("reg-k"));
    ResultRecorder nickname;
    Manager().setNickname(nickname.Completion());
    ResultRecorder profile;
    Manager().setProfile_completion(Json::Value(Json::objectValue), profile.Completion());
    ResultRecorder devices;
    Manager().disconnectOtherDevice(devices.Completion());
    // Only the last call is awaited; the two earlier answers are read after it.
    EXPECT_TRUE(devices.WaitFor());
    EXPECT_EQ("65538 Sign Component is nil", nickname.Text());
    EXPECT_EQ("65538 Community Component is nil", profile.Text());
    EXPECT_EQ("65538 Sign Component is nil", devices.Text());
    EXPECT_EQ(1, nickname.Calls());
}

TEST_F(AccountOps, ConsultNeedsASessionPinIdAndReviewItsDefault)
{
    ResultRecorder signedOut;
    // No SignIn came before, so there is no pin id and the consult screen is refused.
    Manager().showConsult_completion(kListName, signedOut.Completion());
    EXPECT_TRUE(signedOut.WaitFor());
    EXPECT_EQ("65538 pinId is nil", signedOut.Text());

    // With this default set to true, the review is refused.
    port::UserDefaults::Set("isShowWannaStop", true);
    ResultRecorder review;
    Manager().showReview_completion(kListName, review.Completion());
    EXPECT_TRUE(review.WaitFor());
    EXPECT_EQ("65538 Do not show review", review.Text());
}

} // namespace
