/*
 * Checks what the manager does around a sign-in: the user key and login date it keeps, the event
 * it logs, the push registration it sends and the answers its getters give from cookies or Kakao
 * data. Device sign-ins run against the account fake, while sign-in screens are replaced by
 * setting cookies and calling the engine's callback. Time comes from an injected clock, so the age
 * of a session is set by stepping it. Counts are taken before an action and compared afterwards,
 * because start-up and earlier sign-ins leave records of their own.
 */
#include "port/app/MainThreadQueue.h"
#include "port/core/Clock.h"
#include "port/plist/UserDefaults.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/CVUserAuth.h"
#include "sdk/core/device/GetUniqueDeviceKey.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManager.h"
#include "tests/sdk/session/SessionTest.h"
#include "tests/support/app/standins/KakaoScript.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakeAccountService.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using managertest::ResultRecorder;
using sessiontest::SignInRecorder;
using testsupport::FakeAccountService;

constexpr const char* kDeviceSignInPath = "/signinByDevice";
constexpr const char* kFailedSignInReply = "<response><errorCode>5</errorCode></response>";

std::string ChannelOf(const testsupport::PublisherLogRecord& record)
{
    return record.details["ChannelCode"].asString();
}

// The sign-in suites: the SDK started with a device token, an injected clock.
class SignInSuite : public sessiontest::SessionTest {
  protected:
    // The base set-up runs first, then the clock source is replaced. The lambda holds its own
    // shared pointer, so the source stays usable even when it outlives the fixture, and StepClock
    // changes the value it returns.
    void SetUp() override
    {
        SessionTest::SetUp();
        m_now = std::make_shared<double>(kNow);
        std::shared_ptr<double> now = m_now;
        port::Clock::SetRealTimeSource([now] { return *now; });
    }

    void StepClock(double seconds) { *m_now += seconds; }

    // Outcome of a sign-in screen: the engine reads the session cookies and reports.
    static void SignInScreenSucceeds(const char* userNumber)
    {
        // The cookie has to be there before the callback, which reads the user number from it.
        SetCookie("UserNumber", userNumber, std::string(".") + kWebDomain);
        Manager().sign()->onSignIn(CVManager::result(CVResult::kSuccess, "Success"));
    }

    size_t RequestsTo(const char* path) const { return m_publisher.RequestsTo(path).size(); }

    std::shared_ptr<double> m_now;
};

// The empty classes only give each group of tests its own suite name on the same fixture.
class SignInBookkeeping : public SignInSuite {};
class ChannelSignIn : public SignInSuite {};
class SignOut : public SignInSuite {};
class CookieGetters : public SignInSuite {};
class SessionValidity : public SignInSuite {};

// One sign-in has several effects, checked in turn: the values given to the block, the manager's
// key and date, the log event, and a new push registration that now names the user.
TEST_F(SignInBookkeeping, ADeviceSignInKeepsTheSessionAndTellsEveryone)
{
    StartWithToken();
    const size_t registrations = Registrations(1).size();
    // Separates the time of the sign-in from that of the start-up, so the login date below can
    // only match the former.
    StepClock(30);

    SignInRecorder signedIn = SignIn();
    EXPECT_EQ("0 Success", signedIn.Text());
    EXPECT_EQ(std::optional<std::string>("1001"), signedIn.UserKey());
    EXPECT_EQ("ut", signedIn.Tokens()["userToken"].asString());
    EXPECT_TRUE(signedIn.Channel().isNull());
    EXPECT_EQ(std::optional<std::string>("1001"), Manager().userKey());
    EXPECT_EQ(kNow + 30, Manager().loginDate().value_or(0));

    const std::vector<testsupport::PublisherLogRecord> events = Events(1, 2);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ("001", ChannelOf(events[0]));
    EXPECT_EQ("1001", events[0].record["I_ChannelUserId"].asString());

    const std::vector<Json::Value> sent = Registrations(registrations + 1);
    ASSERT_EQ(registrations + 1, sent.size());
    EXPECT_EQ("1001", sent.back()["userKey"].asString());
    EXPECT_EQ(kDeviceToken, sent.back()["pushRegistrationID"].asString());
    EXPECT_EQ("PublicToken=pub", sent.back()["Cookie"].asString());
    // The stored key can trail the request the fake has already counted, so it is polled. The
    // failure mark is read once the key is there.
    EXPECT_TRUE(testsupport::ReplyPump::Until([] { return Stored(CVManager::kPushUserKeyKey) == "1001"; }, nullptr));
    EXPECT_EQ("NO", Stored(CVManager::kPushFailKey));
}

// The queued reply takes the place of the fake's normal answer. The earlier key survives, no login
// date appears and no event is written, unlike a failed Kakao sign-in, which clears the key.
TEST_F(SignInBookkeeping, AFailedSignInChangesNothing)
{
    StartWithToken();
    Manager().setUserKey(std::string("before"));
    m_publisher.QueueReply("POST", kDeviceSignInPath, kFailedSignInReply);
    SignInRecorder signedIn = SignIn();
    EXPECT_NE("0 Success", signedIn.Text());
    EXPECT_EQ(std::optional<std::string>("before"), Manager().userKey());
    EXPECT_FALSE(Manager().loginDate().has_value());
    EXPECT_TRUE(Events(1, 2, 0).empty());
}

// The push registration goes out before the new key is stored, so it still carries old-7, while
// the event written for the same sign-up already names 2002.
TEST_F(SignInBookkeeping, SignUpRegistersWithTheOldKeyFirst)
{
    StartWithToken();
    const size_t registrations = Registrations(1).size();
    Manager().setUserKey(std::string("old-7"));
    SignInRecorder signedUp;
    Manager().signUp(signedUp.Block());
    SignInScreenSucceeds("2002");

    // The block runs inside the engine's callback, so its values are checked without waiting.
    EXPECT_EQ(1, signedUp.Calls());
    EXPECT_EQ(std::optional<std::string>("2002"), signedUp.UserKey());
    EXPECT_EQ(std::optional<std::string>("2002"), Manager().userKey());
    EXPECT_EQ(kNow, Manager().loginDate().value_or(0));
    const std::vector<Json::Value> sent = Registrations(registrations + 1);
    ASSERT_EQ(registrations + 1, sent.size());
    EXPECT_EQ("old-7", sent.back()["userKey"].asString());
    const std::vector<testsupport::PublisherLogRecord> events = Events(1, 5);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ("2002", events[0].record["I_ChannelUserId"].asString());
}

// The callback that ends the sign-in decides the channel. The one with channel code "1" yields a
// channel value and the event code 002, and the plain one yields null and 001.
TEST_F(SignInBookkeeping, PersistedSignInNamesTheChannelOfTheSavedSession)
{
    StartWithToken();
    SignInRecorder withChannel;
    Manager().persistedSignIn(withChannel.Block());
    Manager().sign()->onChannelSignIn_ChannelCode_accessToken(CVManager::result(CVResult::kSuccess, "Success"), "1",
                                                              std::string("fb-token"));
    EXPECT_EQ("1", withChannel.Channel()["code"].asString());

    SignInRecorder withoutChannel;
    Manager().persistedSignIn(withoutChannel.Block());
    SignInScreenSucceeds("1001");
    EXPECT_TRUE(withoutChannel.Channel().isNull());

    const std::vector<testsupport::PublisherLogRecord> events = Events(1, 100, 2);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ("002", ChannelOf(events[0]));
    EXPECT_EQ("001", ChannelOf(events[1]));
}

TEST_F(ChannelSignIn, KakaoCodesOnlyInKakaoModeAndOthersOnlyOutside)
{
    struct Case {
        const char* auth;
        const char* code;
        const char* result;
    };
    // Upper-case KAKAO is refused even in Kakao mode, so the codes are compared with their case.
    const Case cases[] = {
        {"corvanes", "kakao", "86017 not kakao game"},   {"corvanes", "2", "86017 not kakao game"},
        {"kakao", "device", "86017 it is kakao game"},   {"kakao", "1", "86017 it is kakao game"},
        {"kakao", "corvanes", "86017 it is kakao game"}, {"kakao", "KAKAO", "86017 it is kakao game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.auth) + " " + c.code);
        WriteConfiguration(std::string(c.auth));
        Start(std::string("reg-1"));
        SignInRecorder refused;
        Manager().channelSignIn_completion(std::string(c.code), refused.Block());
        // A refusal here is given inside the call, before any turn of the main queue runs.
        EXPECT_EQ(1, refused.Calls()) << "not at once";
        EXPECT_EQ(c.result, refused.Text());
        EXPECT_FALSE(refused.UserKey().has_value());
        EXPECT_TRUE(refused.Tokens().isNull());
    }
}

// The call returns before the adapter is asked, which the unchanged request count shows. A Kakao
// sign-in stores the user key but gives no tokens and leaves the login date unset.
TEST_F(ChannelSignIn, KakaoAndTwoSignInThroughTheAdapterAfterTheCallReturns)
{
    testsupport::KakaoScript kakao;
    kakao.StartAuthenticated("p");
    Json::Value user(Json::objectValue);
    user["user_id"] = "k-55";
    kakao.User(user);
    StartWithToken(std::string("kakao"));
    for (const char* code : {"kakao", "2"}) {
        SCOPED_TRACE(code);
        // Clears the key left by the first round, so that the second has to store it again. The
        // user reply is scripted anew for each round as well.
        Manager().setUserKey(std::nullopt);
        kakao.User(user);
        const size_t requests = kakao.Requests().size();
        SignInRecorder signedIn;
        Manager().channelSignIn_completion(std::string(code), signedIn.Block());
        EXPECT_EQ(requests, kakao.Requests().size()) << "the adapter was called inside the call";
        EXPECT_TRUE(signedIn.WaitFor());
        EXPECT_EQ("0 Success", signedIn.Text());
        EXPECT_EQ(std::optional<std::string>("k-55"), signedIn.UserKey());
        EXPECT_TRUE(signedIn.Tokens().isNull());
        EXPECT_EQ("p-access", signedIn.Channel()["accessToken"].asString());
        EXPECT_EQ(std::optional<std::string>("k-55"), Manager().userKey());
        EXPECT_FALSE(Manager().loginDate().has_value());
    }
    const std::vector<testsupport::PublisherLogRecord> events = Events(1, 2, 2);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ("003", ChannelOf(events[0]));
    EXPECT_EQ("003", ChannelOf(events[1]));
}

// The answer's missing key is stored like any other, so "before" is lost. The push step runs too
// and sends one registration, but no sign-in event is written.
TEST_F(ChannelSignIn, AFailedKakaoSignInStillReplacesTheUserKey)
{
    testsupport::KakaoScript kakao;
    kakao.LoginFails(9, "denied");
    StartWithToken(std::string("kakao"));
    Manager().setUserKey(std::string("before"));
    const size_t registrations = Registrations(1).size();
    // A failure mark makes the push step register, which shows that it ran.
    port::UserDefaults::Set(CVManager::kPushFailKey, "YES");
    SignInRecorder failed;
    Manager().channelSignIn_completion(std::string("kakao"), failed.Block());
    EXPECT_TRUE(failed.WaitFor());
    EXPECT_EQ("9 denied", failed.Text());
    EXPECT_FALSE(Manager().userKey().has_value());
    EXPECT_EQ(registrations + 1, Registrations(registrations + 1).size());
    EXPECT_TRUE(Events(1, 2, 0).empty());
}

// The codes "corvanes" and "0" log 001, whereas "device" and "-1" log 002, although the device
// sign-in also runs against the publisher's account service.
TEST_F(ChannelSignIn, TheEventNamesThePublishersChannelOnlyForItsOwnCodes)
{
    StartWithToken();
    testsupport::FakeAccount account;
    account.cn = "1001";
    // Registers an account under this device's key, so that the device sign-ins in the first loop
    // succeed.
    m_publisher.Accounts().AddDevice(GetUniqueDeviceKey::getUniqueDeviceKey(), account);
    for (const char* code : {"device", "-1"}) {
        SignInRecorder signedIn;
        Manager().channelSignIn_completion(std::string(code), signedIn.Block());
        EXPECT_TRUE(signedIn.WaitFor());
        EXPECT_EQ("0 Success", signedIn.Text()) << code;
    }
    // The events are posted apart; the device pair's arrive before the publisher pair starts.
    ASSERT_EQ(2u, Events(1, 2, 2).size());
    for (const char* code : {"corvanes", "0"}) {
        SignInRecorder signedIn;
        Manager().channelSignIn_completion(std::string(code), signedIn.Block());
        // Lets the work queued by the call run, so that the sign-in is under way when the screen's
        // outcome is reported.
        port::MainThreadQueue::RunPending();
        SignInScreenSucceeds("1001");
        EXPECT_EQ("0 Success", signedIn.Text()) << code;
    }
    const std::vector<testsupport::PublisherLogRecord> events = Events(1, 2, 4);
    ASSERT_EQ(4u, events.size());
    std::vector<std::string> channels;
    for (const testsupport::PublisherLogRecord& event : events)
        channels.push_back(ChannelOf(event));
    EXPECT_EQ((std::vector<std::string>{"002", "002", "001", "001"}), channels);
}

// The sign-out's result text is the account's e-mail id. It also clears the key and login date,
// logs one event and registers the device again without a user.
TEST_F(SignOut, AnswersTheAccountIdAndForgetsThePushUser)
{
    StartWithToken();
    testsupport::FakeAccount account;
    account.cn = "1001";
    account.emailId = "me@example.test";
    account.emailIdSetting = true;
    m_publisher.Accounts().AddDevice(GetUniqueDeviceKey::getUniqueDeviceKey(), account);
    SignIn();
    // Fetches the account with its e-mail id before the sign-out that has to report it, and waits
    // for the reply.
    bool looked = false;
    Manager().sign()->getUserByDeviceToken([&looked](int, const std::shared_ptr<CVUserAuth>&) { looked = true; });
    testsupport::ReplyPump::Until([&] { return looked; }, nullptr);
    // The sign-in's push registration must be finished first, or it could store 1001 after the
    // sign-out had cleared it and also spoil the count taken next.
    EXPECT_TRUE(testsupport::ReplyPump::Until([] { return Stored(CVManager::kPushUserKeyKey) == "1001"; }, nullptr));
    const size_t registrations = Registrations(0).size();

    ResultRecorder signedOut;
    Manager().signOut_completion(std::nullopt, signedOut.Completion());
    EXPECT_EQ("0 me@example.test", signedOut.Text());
    EXPECT_EQ("REVAVURI_ZAZ", signedOut.Domain());
    // The entry is emptied, not removed: a removed one would read "(absent)".
    EXPECT_EQ("", Stored(CVManager::kPushUserKeyKey));
    EXPECT_FALSE(Manager().userKey().has_value());
    EXPECT_FALSE(Manager().loginDate().has_value());
    EXPECT_FALSE(Manager().getUserKey().has_value());
    EXPECT_EQ(1u, Events(1, 3).size());
    const std::vector<Json::Value> sent = Registrations(registrations + 1);
    ASSERT_EQ(registrations + 1, sent.size());
    // Accepts a registration that leaves out the user key as well as one that sends it empty.
    EXPECT_FALSE(sent.back().isMember("userKey") && !sent.back()["userKey"].asString().empty())
        << sent.back().toStyledString();

    ResultRecorder again;
    Manager().signOut_completion(std::nullopt, again.Completion());
    // A repeated sign-out still succeeds. Only the code is compared, as the first two characters
    // are "0" and a space.
    EXPECT_EQ("0 ", again.Text().substr(0, 2));
}

// The stored name is lower-cased but the argument is not, so "usertoken" finds the cookie and
// "UserToken" does not. A domain matches with a leading dot or in other letter case, and of
// several matches the first one stored decides.
TEST_F(CookieGetters, NamesMatchLowerCasedOnThePublishersDomainOnly)
{
    StartWithToken();
    // Stored first on a foreign domain, so a lookup that skipped the domain check would return it.
    SetCookie("UserToken", "evil", "other.example");
    SetCookie("UserToken", "mine", kWebDomain);
    SetCookie("PublicToken", "", std::string(".") + kWebDomain);
    SetCookie("PUBLICTOKEN", "second", kWebDomain);
    SetCookie("PersistentToken", "p1", "Corvane.Example");
    SetCookie("PERSISTENTTOKEN", "p2", kWebDomain);

    EXPECT_EQ(std::optional<std::string>("mine"), Manager().findCookieValue("usertoken"));
    EXPECT_FALSE(Manager().findCookieValue("UserToken").has_value());
    EXPECT_FALSE(Manager().findCookieValue("USERTOKEN").has_value());
    EXPECT_FALSE(Manager().getPublicToken().has_value()) << "an empty first match still decides";
    EXPECT_EQ(std::optional<std::string>("p1"), Manager().getPersistentToken());
    EXPECT_FALSE(Manager().findCookieValue("nothing").has_value());
}

// Cookies alone do not make a session: key, pin id and token stay hidden until a sign-in, though
// getUserTokenForCorvane returns the old token regardless. After the sign-in the new 1001 is
// returned in place of 999.
TEST_F(CookieGetters, IdentityNeedsASignInSinceStartUp)
{
    StartWithToken();
    // Cookies of an older session.
    const std::string domain = std::string(".") + kWebDomain;
    SetCookie("UserNumber", "999", domain);
    SetCookie("DisplayCn", "P-999", domain);
    SetCookie("UserToken", "old", domain);
    EXPECT_FALSE(Manager().getUserKey().has_value());
    EXPECT_FALSE(Manager().getPinId().has_value());
    EXPECT_FALSE(Manager().getUserToken().has_value());
    EXPECT_FALSE(Manager().isSigned());
    EXPECT_EQ(std::optional<std::string>("old"), Manager().getUserTokenForCorvane());

    SignIn();
    EXPECT_EQ(std::optional<std::string>("1001"), Manager().getUserKey());
    EXPECT_EQ(std::optional<std::string>("P-1001"), Manager().getPinId());
    EXPECT_TRUE(Manager().isSigned());
    EXPECT_TRUE(Manager().getUserToken().has_value());
}

// In Kakao mode the publisher's cookie 999 is ignored. The key and pin id are both the adapter's
// user id, and the token is the stored accessToken, which getUserToken holds back until the
// sign-in.
TEST_F(CookieGetters, KakaoModeAnswersFromTheAdapterAndTheDefaults)
{
    testsupport::KakaoScript kakao;
    kakao.StartAuthenticated("p");
    Json::Value user(Json::objectValue);
    user["user_id"] = "k-55";
    kakao.User(user);
    StartWithToken(std::string("kakao"));
    SetCookie("UserNumber", "999", kWebDomain);
    port::UserDefaults::Set("accessToken", "kakao-access");
    EXPECT_FALSE(Manager().getUserKey().has_value());
    EXPECT_FALSE(Manager().getUserToken().has_value());
    EXPECT_EQ(std::optional<std::string>("kakao-access"), Manager().getUserTokenForCorvane());

    SignInRecorder signedIn;
    Manager().channelSignIn_completion(std::string("kakao"), signedIn.Block());
    EXPECT_TRUE(signedIn.WaitFor());
    EXPECT_EQ(std::optional<std::string>("k-55"), Manager().getUserKey());
    EXPECT_EQ(std::optional<std::string>("k-55"), Manager().getPinId());
    EXPECT_EQ(std::optional<std::string>("kakao-access"), Manager().getUserToken());
}

TEST_F(SessionValidity, TheFirstCheckAfterASignInByAge)
{
    struct Case {
        double after;
        const char* path;
    };
    // The rows sit on the edges of the age limits in seconds. Up to 9900 nothing is sent, from
    // 9901 to 10499 the token is refreshed, and from 10500 the device signs in again.
    const Case cases[] = {{9900, nullptr},
                          {9901, FakeAccountService::kRefreshPath},
                          {10499, FakeAccountService::kRefreshPath},
                          {10500, kDeviceSignInPath}};
    StartWithToken();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        SignIn();
        // A copy taken before the step, because *m_now moves on and the first row expects the old
        // login date.
        const double signedInAt = *m_now;
        const size_t refreshes = RequestsTo(FakeAccountService::kRefreshPath);
        const size_t signIns = RequestsTo(kDeviceSignInPath);
        StepClock(c.after);
        ResultRecorder checked;
        Manager().checkValidAuth(checked.Completion());
        EXPECT_TRUE(checked.WaitFor());
        EXPECT_EQ("0 Success", checked.Text());
        const bool refreshed = RequestsTo(FakeAccountService::kRefreshPath) > refreshes;
        const bool signedInAgain = RequestsTo(kDeviceSignInPath) > signIns;
        // Compares addresses, not texts. It works because the rows hold these very constants, so a
        // row with the path written out as a literal could fail to match.
        EXPECT_EQ(c.path == FakeAccountService::kRefreshPath, refreshed);
        EXPECT_EQ(c.path == kDeviceSignInPath, signedInAgain);
        EXPECT_EQ(c.path ? *m_now : signedInAt, Manager().loginDate().value_or(0));

        if (!c.path)
            continue;
        // A renewal counts as a sign-in: a second later nothing is sent.
        StepClock(1);
        // Counts requests to all paths, so neither kind of renewal can slip through the second
        // check.
        const size_t requests = m_publisher.Requests().size();
        ResultRecorder next;
        Manager().checkValidAuth(next.Completion());
        EXPECT_TRUE(next.WaitFor());
        EXPECT_EQ("0 Success", next.Text());
        EXPECT_EQ(requests, m_publisher.Requests().size());
    }
}

// At 9950 the check takes the refresh path and at 11000 the new sign-in. An empty refresh token
// counts as a failure, and in both cases the login date stays, so the session is not taken for a
// renewed one.
TEST_F(SessionValidity, AFailedRenewalKeepsTheSignInTime)
{
    struct Case {
        double after;
        const char* method;
        const char* path;
        const char* reply;
        const char* result;
    };
    const Case cases[] = {
        {9950, "GET", FakeAccountService::kRefreshPath, "<refreshToken></refreshToken>", "77825 RefreshToken failed"},
        {11000, "POST", kDeviceSignInPath, kFailedSignInReply, "77825 Re-signIn failed"},
    };
    StartWithToken();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        SignIn();
        const double signedInAt = *m_now;
        // Queued after the sign-in above, which posts to the same path as the second row and would
        // otherwise use up the failing reply.
        m_publisher.QueueReply(c.method, c.path, c.reply);
        StepClock(c.after);
        ResultRecorder checked;
        Manager().checkValidAuth(checked.Completion());
        EXPECT_TRUE(checked.WaitFor());
        EXPECT_EQ(c.result, checked.Text());
        EXPECT_EQ(signedInAt, Manager().loginDate().value_or(0));
    }
}

} // namespace
