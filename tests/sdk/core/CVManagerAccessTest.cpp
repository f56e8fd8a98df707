/*
 * Drives the checks CVManager makes before an SDK call is let through: permission by function
 * name, validity of the sign-in, presence of a module, and the cookie sent with push calls. The
 * fixture hands each check a ResultRecorder, demands that nothing has completed when the call
 * returns, then waits for the answer. Result texts are compared as the code followed by the
 * message. CVManager and CVConfiguration are shared instances, so a test sets the auth type and
 * login date first and asks afterwards.
 */
#include "port/app/MainThreadQueue.h"
#include "sdk/account/CVSign.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/net/CVChannelAvailableAPI.h"
#include "sdk/session/CVManager.h"
#include "tests/sdk/core/ManagerTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/ReplyPump.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <functional>

namespace {

using managertest::ResultRecorder;

class AccessCheck : public managertest::ManagerTest {
  protected:
    static CVManager& Manager() { return CVManager::sharedInstance(); }

    // Calls() must still be 0 right after the request, so an implementation that completes inline
    // fails here even with the right answer. The expectations are non-fatal, so the caller gets
    // the recorder in every case.
    static ResultRecorder Check(const std::optional<std::string>& name, int flag)
    {
        ResultRecorder checked;
        Manager().isAccessPermission_isCheckValidAuth_completion(name, flag, checked.Completion());
        EXPECT_EQ(0, checked.Calls()) << "completed before returning";
        EXPECT_TRUE(checked.WaitFor());
        return checked;
    }

    static ResultRecorder Validity()
    {
        ResultRecorder checked;
        Manager().checkValidAuth(checked.Completion());
        EXPECT_EQ(0, checked.Calls()) << "completed before returning";
        EXPECT_TRUE(checked.WaitFor());
        return checked;
    }
};

// The list includes getUser, which is allowed once start-up has run, so the refusal comes from the
// state before start-up and not from the name. Flag 1 is passed, yet the answer is the refusal and
// not a sign-in result.
TEST_F(AccessCheck, BeforeStartUpEveryNameIsRefusedLater)
{
    CVConfiguration::sharedConfiguration()->setUseLog(true);
    testsupport::LogCapture log;
    for (const char* name : {"signIn", "getUser", "login", "storyPost", "getChannelUserFacebook", "anything"}) {
        ResultRecorder checked = Check(std::string(name), 1);
        EXPECT_EQ(1, checked.Calls());
        EXPECT_EQ("81921 This API funtion(" + std::string(name) + ") is not supported.", checked.Text());
        EXPECT_EQ("REVAVURI_ZAZ", checked.Domain());
    }
    // Six names were asked under one capture, so one failure line per refusal gives 6.
    EXPECT_EQ(6u, log.Count("isAccessPermission failed. - <CVResult"));
    EXPECT_TRUE(m_publisher.Requests().empty());
}

TEST_F(AccessCheck, AfterStartUpTheChannelTableDecides)
{
    Start(std::string("reg-1"));
    EXPECT_EQ("0 Success", Check(std::string("getUser"), 0).Text());
    EXPECT_EQ("81921 This API funtion(storyPost) is not supported.", Check(std::string("storyPost"), 0).Text());
    // An absent name is refused like an unknown one and appears in the message as (null).
    EXPECT_EQ("81921 This API funtion((null)) is not supported.", Check(std::nullopt, 0).Text());
}

TEST_F(AccessCheck, OnlyFlagOneLooksAtTheSession)
{
    Start(std::string("reg-1"));
    // The first launch's device registration may go out after start-up has answered.
    ASSERT_TRUE(testsupport::ReplyPump::Until(
        [this] {
            const std::vector<testsupport::FakeRequestRecord> sent = m_publisher.Requests();
            return std::any_of(sent.begin(), sent.end(), [](const auto& r) { return r.path == "/v2/devices"; });
        },
        nullptr));
    // Game logs travel on their own time; any other request would be a new sign-in.
    const auto signInTraffic = [this] {
        const std::vector<testsupport::FakeRequestRecord> sent = m_publisher.Requests();
        return std::count_if(sent.begin(), sent.end(), [](const auto& r) { return r.path != "/gamelog"; });
    };
    // The baseline is taken only after the device registration was seen. If it went out later, it
    // would raise the second count and look like a new sign-in.
    const auto requests = signInTraffic();
    // Long enough ago that a validity check would sign in again.
    Manager().setLoginDate(kNow - 20000);
    // 0, 2 and -1 all skip the session check, so the flag is compared with exactly 1 and not
    // tested for being non-zero.
    for (int flag : {0, 2, -1})
        EXPECT_EQ("0 Success", Check(std::string("getUser"), flag).Text()) << flag;
    EXPECT_EQ(requests, signInTraffic());
    // value_or(0) makes a cleared login date fail as well as a changed one.
    EXPECT_EQ(kNow - 20000, Manager().loginDate().value_or(0));
}

TEST_F(AccessCheck, TheValidityCheckByTypeAndSessionAge)
{
    struct Case {
        std::optional<std::string> auth;
        std::optional<double> signedInAgo;
        const char* result;
    };
    // The auth type is looked at before the session age: kakao in any letter case passes at 20000,
    // and blank or absent auth fails even at 100. For corvanes a missing login date passes, and so
    // does an age of 9900, just below the 10000 at which the next test sees a renewal.
    const Case cases[] = {
        {std::string("kakao"), 20000.0, "0 Success"},
        {std::string("Kakao"), 20000.0, "0 Success"},
        {std::string("KAKAO"), 20000.0, "0 Success"},
        {std::string(""), std::nullopt, "65537 Auth data in configuration.plist file is blank"},
        {std::nullopt, 100.0, "65537 Auth data in configuration.plist file is blank"},
        {std::string("corvanes"), std::nullopt, "0 Success"},
        {std::string("corvanes"), 9900.0, "0 Success"},
    };
    CVConfiguration::sharedConfiguration()->setUseLog(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.auth.value_or("(absent)"));
        CVConfiguration::sharedConfiguration()->setAuth(c.auth);
        Manager().setLoginDate(c.signedInAgo ? std::optional<double>(kNow - *c.signedInAgo) : std::nullopt);
        testsupport::LogCapture log;
        ResultRecorder checked = Validity();
        EXPECT_EQ(c.result, checked.Text());
        // The failure line must appear exactly when the result is not a success, so a successful
        // case that logs it fails too.
        EXPECT_EQ(checked.Text() != "0 Success", log.Contains("checkValidAuth failed. - <CVResult"));
    }
    EXPECT_TRUE(m_publisher.Requests().empty());
}

TEST_F(AccessCheck, AMissingModuleAnswersOnceLater)
{
    CVConfiguration::sharedConfiguration()->setAuth(std::string("corvanes"));
    // An age of 10000 already counts as expired. Start was not called, so the renewal finds no
    // sign-in module and ends with that error.
    Manager().setLoginDate(kNow - 10000);
    ResultRecorder renewal = Validity();
    EXPECT_EQ("65538 Sign Component is nil", renewal.Text());

    struct Case {
        const char* result;
        std::function<bool(const CVManager::Completion&)> ask;
    };
    // Each entry returns true when its lookup yields nothing. The caller then learns of the
    // failure twice: at once by the null return, and later through the completion.
    const Case cases[] = {
        {"65538 Sign Component is nil", [](const CVManager::Completion& c) { return !Manager().signOrFail(c); }},
        {"65538 Community Component is nil",
         [](const CVManager::Completion& c) { return !Manager().communityOrFail(c); }},
        {"65538 Push Component is nil", [](const CVManager::Completion& c) { return !Manager().pushOrFail(c); }},
        {"65538 Kakao Component is nil", [](const CVManager::Completion& c) { return !Manager().kakaoOrFail(c); }},
    };
    for (const Case& c : cases) {
        ResultRecorder missing;
        EXPECT_TRUE(c.ask(missing.Completion())) << c.result;
        EXPECT_EQ(0, missing.Calls());
        EXPECT_TRUE(missing.WaitFor());
        // Draining the queue once more gives a second completion the chance to run before the
        // count is checked.
        port::MainThreadQueue::RunPending();
        EXPECT_EQ(1, missing.Calls());
        EXPECT_EQ(c.result, missing.Text());
    }
    EXPECT_EQ(1, renewal.Calls());
}

TEST_F(AccessCheck, ThePushCookieNamesThePublicTokenOrNone)
{
    // Before start-up there is no sign-in engine to supply a token, so the cookie carries (null).
    // Afterwards it follows the token the engine holds.
    EXPECT_EQ("PublicToken=(null)", Manager().pushCookie());
    Start(std::string("reg-1"));
    Manager().sign()->setPublicToken("pub-7");
    EXPECT_EQ("PublicToken=pub-7", Manager().pushCookie());
}

} // namespace
