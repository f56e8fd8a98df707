/*
 * Drives CVManager's login, persisted login, account linking, linked state and getters against a
 * scripted publisher, and checks the answers, the stored user key and the logged events. A test
 * starts the manager with StartWithToken, puts accounts or replies in place, calls an entry point
 * with an Answer's completion, waits, and only then reads the outcome. The name given to
 * StartWithToken decides the path: with "kakao" the key comes from the Kakao user, otherwise from
 * the device's account on the fake. CutOff breaks the next request to a path, so it is called
 * right before the login or query that should fail.
 */
#include "port/plist/UserDefaults.h"
#include "port/ui/web/WebView.h"
#include "sdk/account/CVSign.h"
#include "sdk/core/device/GetUniqueDeviceKey.h"
#include "sdk/session/CVManager.h"
#include "sdk/session/CVUserLinkedState.h"
#include "tests/sdk/session/SdkPeopleTest.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/app/standins/KakaoScript.h"
#include "tests/support/app/standins/ScreenScript.h"
#include "tests/support/app/standins/WebScript.h"
#include "tests/support/net/publisher/FakeAccountService.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

namespace {

using sessiontest::Answer;
using sessiontest::Parsed;
using testsupport::FakeAccount;
using testsupport::FakeCommunityService;
using Text = std::optional<std::string>;

// Serves both to queue replies and to count requests, so it must match the manager's request path
// exactly; with a wrong path the zero-call check would pass without proving anything.
const std::string kAccessPath =
    std::string(FakeCommunityService::kProfileRoot) + "/v2-2/access/" + testsupport::SdkFixtures::kGameCode;
const std::string kBuddyCountPath = std::string(FakeCommunityService::kCommunityRoot) + "/v2-3/buddies/count";

class AccountEntryPoints : public sessiontest::SdkPeopleTest {
  protected:
    // The device's account on the fake.
    void AddDeviceAccount(bool email, bool facebook, bool mobile)
    {
        // The cn comes back as the user key, hence the "1001" in the tests, and the three flags
        // come back as YES or NO in the linked state.
        FakeAccount account;
        account.cn = "1001";
        account.emailIdSetting = email;
        account.facebookIdSetting = facebook;
        account.mobileNumberSetting = mobile;
        m_publisher.Accounts().AddDevice(GetUniqueDeviceKey::getUniqueDeviceKey(), account);
    }

    // The next request to the path is cut off in its reply.
    void CutOff(const char* method, const std::string& path)
    {
        testsupport::FakeReplyOptions options;
        // The padded body is longer than two bytes, so the connection breaks before a whole reply
        // arrives and the caller gets "65539 Network unavailable".
        options.resetAfterBytes = 2;
        m_publisher.QueueReply(method, path, "{\"padding\":\"..............\"}", options);
    }

    static Answer<Text> Login(bool persisted)
    {
        Answer<Text> answer;
        if (persisted)
            Manager().persistedLogin(answer.Completion());
        else
            Manager().login(answer.Completion());
        // Waiting here lets callers read the text and value straight away.
        EXPECT_TRUE(answer.Wait());
        return answer;
    }

    // The push step registers when a failure mark is set, which shows that it ran.
    size_t MarkPushFailed()
    {
        // Counted before the mark is set, so the caller can expect exactly one registration more.
        const size_t registrations = Registrations(1).size();
        port::UserDefaults::Set(CVManager::kPushFailKey, "YES");
        return registrations;
    }

    // Counts over the whole test, so a later check has to allow for earlier logins.
    size_t AccessCalls() const { return m_publisher.RequestsTo(kAccessPath).size(); }
};

TEST_F(AccountEntryPoints, KakaoLoginSkipsTheAccessCall)
{
    testsupport::KakaoScript kakao;
    kakao.StartAuthenticated("p");
    kakao.User(Parsed(R"({"user_id": "k-55"})"));
    StartWithToken(std::string("kakao"));
    const Answer<Text> answer = Login(false);
    EXPECT_EQ("0 Success", answer.Text());
    EXPECT_EQ(Text("k-55"), answer.Value());
    // The key was the scripted user's user_id, so nothing had to be asked of the publisher's
    // access path.
    EXPECT_EQ(0u, AccessCalls());
}

TEST_F(AccountEntryPoints, LoginIsCheckedWithTheAccessCallAndUndoneWhenItFails)
{
    StartWithToken(std::string("device"));
    AddDeviceAccount(true, false, false);
    const Answer<Text> checked = Login(false);
    EXPECT_EQ("0 Success", checked.Text());
    EXPECT_EQ(Text("1001"), checked.Value());
    EXPECT_EQ(1u, AccessCalls());

    // The first login has already had its normal reply, so this one meets the second login's
    // access call.
    CutOff("PUT", kAccessPath);
    const Answer<Text> refused = Login(false);
    EXPECT_EQ("65539 Network unavailable", refused.Text()) << "the access call's failure, not the sign-out's success";
    EXPECT_FALSE(refused.Value().has_value());
    // The failed check also clears the key that the first login stored and writes one sign-out
    // event.
    EXPECT_FALSE(Manager().userKey().has_value());
    EXPECT_EQ(1u, Events(1, 3).size()) << "signed out";
}

TEST_F(AccountEntryPoints, KakaoPersistedLoginKeepsTheDeliveredKeyEvenAfterAFailure)
{
    StartWithToken(std::string("kakao"));
    // Planted so that the check below can tell a key replaced by nothing from a key left alone.
    Manager().setUserKey(std::string("before"));
    const size_t registrations = MarkPushFailed();
    const Answer<Text> failed = Login(true);
    EXPECT_EQ("65537 persistedSignInWithKakao failed", failed.Text());
    EXPECT_FALSE(failed.Value().has_value());
    EXPECT_FALSE(Manager().userKey().has_value());
    // One registration more than before shows that the push step runs even though the login
    // failed.
    EXPECT_EQ(registrations + 1, Registrations(registrations + 1).size());
    // Gives a wrongly written event time to arrive; without the pause the empty check could pass
    // too early.
    testsupport::PublisherLogRecords::Settled(m_publisher, 0.3);
    EXPECT_TRUE(Events(1, 100, 0).empty());

    // Created only now, so the first persisted login found no Kakao session and this one does.
    testsupport::KakaoScript kakao;
    kakao.StartAuthenticated("p");
    kakao.User(Parsed(R"({"user_id": "k-55"})"));
    const Answer<Text> signedIn = Login(true);
    EXPECT_EQ("0 Success", signedIn.Text());
    EXPECT_EQ(Text("k-55"), signedIn.Value());
    const auto events = Events(1, 100);
    // A single event after two logins, since the failed one wrote none.
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ("003", events[0].details["ChannelCode"].asString());
    EXPECT_EQ("k-55", events[0].record["I_ChannelUserId"].asString());
}

TEST_F(AccountEntryPoints, PersistedLoginAnswersTheAccessCallsResult)
{
    StartWithToken();
    AddDeviceAccount(true, false, false);
    SignIn();
    // Cleared after the sign-in, so the date checked below can only come from the persisted login.
    Manager().setLoginDate(std::nullopt);
    const Answer<Text> checked = Login(true);
    EXPECT_EQ("0 Success", checked.Text());
    EXPECT_EQ(Text("1001"), checked.Value());
    EXPECT_EQ(kNow, Manager().loginDate().value_or(0));
    // The sign-in makes no access call of its own, so the one counted belongs to the persisted
    // login.
    EXPECT_EQ(1u, AccessCalls());

    CutOff("PUT", kAccessPath);
    const Answer<Text> refused = Login(true);
    EXPECT_EQ("65539 Network unavailable", refused.Text());
    EXPECT_FALSE(refused.Value().has_value());
    EXPECT_FALSE(Manager().userKey().has_value());
}

TEST_F(AccountEntryPoints, PersistedLoginGivesItsKeyToTheAccountEventsWithoutAnEventOfItsOwn)
{
    StartWithToken();
    AddDeviceAccount(true, false, false);
    SignIn();
    // A new start-up's event log knows no user yet.
    StartWithToken();
    ASSERT_EQ("0 Success", Login(true).Text());
    // The linked state query writes a (1, 6) event, which shows whether the persisted login handed
    // its key to the new event log.
    Answer<std::shared_ptr<CVUserLinkedState>> linkedState;
    Manager().getUserLinkedState(linkedState.Completion());
    ASSERT_TRUE(linkedState.Wait());
    const auto events = Events(1, 6);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ("1001", events[0].record["I_ChannelUserId"].asString());
    // Unlike the Kakao persisted login, this one leaves no (1, 100) event.
    EXPECT_TRUE(Events(1, 100, 0).empty());
}

TEST_F(AccountEntryPoints, LinkingWritesTheEventOfEachTypeOnlyAfterASuccess)
{
    testsupport::ScreenScript screen;
    testsupport::WebScript web;
    testsupport::FacebookScript facebook;
    facebook.LoginOpens("fb-token");
    facebook.GraphResult("me", Parsed(R"({"id": "100077"})"));
    StartWithToken();
    // Each event has arrived before the next link starts, so the records keep the order.
    size_t linked = 0;
    // Starts a link, lets finish play the user's part, then waits for exactly one answer. Only a
    // success raises the expected number of events, so a refused type adds nothing to wait for.
    const auto link = [&](int type, const std::function<void()>& finish) {
        Answer<bool> answer;
        Manager().setUser_completion(type, answer.ResultOnly());
        if (finish)
            finish();
        EXPECT_TRUE(answer.Wait());
        EXPECT_EQ(1, answer.Calls());
        if (answer.Text() == "0 Success") {
            ++linked;
            EXPECT_EQ(linked, Events(1, 7, linked).size());
        }
        return answer.Text();
    };
    // The e-mail account through the sign-up screen, the number through its page.
    EXPECT_EQ("0 Success", link(0, [] { Manager().sign()->onSignIn(CVManager::result(0, "Success")); }));
    EXPECT_EQ("0 Success", link(1, [&] {
                  // A failed ASSERT here leaves only this lambda; the link then goes on to its own
                  // wait.
                  ASSERT_TRUE(web.Newest());
                  web.ClickLink(*web.Newest(), testsupport::FakePublisher::HttpUrl("/modify/phone/complete?result=0"));
                  // The page's result raises an alert, and the link completes only after its
                  // button is pressed, so the alert has to be awaited first.
                  ASSERT_TRUE(testsupport::ReplyPump::Until([&] { return !screen.Alerts().empty(); }, nullptr));
                  ASSERT_TRUE(screen.AnswerAlert(0));
              }));
    // Needs no finishing step, because the login and the "me" query were scripted before the
    // start.
    EXPECT_EQ("0 Success", link(2, nullptr));
    EXPECT_EQ("81921 type '5' is not supported", link(5, nullptr));

    testsupport::PublisherLogRecords::Settled(m_publisher, 0.3);
    const auto events = Events(1, 7, 0);
    ASSERT_EQ(3u, events.size());
    // The event's Type differs from the link type passed in: links 0, 1 and 2 are logged as 2, 1
    // and 3.
    EXPECT_EQ(2, events[0].details["Type"].asInt());
    EXPECT_EQ(1, events[1].details["Type"].asInt());
    EXPECT_EQ(3, events[2].details["Type"].asInt());
}

TEST_F(AccountEntryPoints, TheLinkedStateNeedsTheAccountRecordButNotTheBuddyCount)
{
    StartWithToken();
    m_publisher.Community().SetBuddies(Parsed(R"([{"cn": "2001"}, {"cn": "2002"}, {"cn": "2003"}])"));
    const auto linkedState = [] {
        Answer<std::shared_ptr<CVUserLinkedState>> answer;
        Manager().getUserLinkedState(answer.Completion());
        EXPECT_TRUE(answer.Wait());
        return answer;
    };
    // The fake has no account for this device yet, so the record cannot be read and the whole
    // query fails.
    const auto unread = linkedState();
    EXPECT_EQ("65537 getUserLinkedState fail", unread.Text());
    EXPECT_FALSE(unread.Value());

    AddDeviceAccount(false, true, true);
    const auto counted = linkedState();
    // One event after two queries: the failed one wrote none.
    EXPECT_EQ(1u, Events(1, 6).size());
    EXPECT_EQ("0 Success", counted.Text());
    ASSERT_TRUE(counted.Value());
    EXPECT_EQ("<CVUserLinkedState : buddyCount(3), userKey(1001), isEmailIdSetting(NO), isFacebookIdSetting(YES), "
              "isMobileNumberSetting(YES)>",
              counted.Value()->description());

    // Breaks only the buddy count; the account record is still read, so the query succeeds with a
    // count of 0 instead of 3.
    CutOff("GET", kBuddyCountPath);
    const auto uncounted = linkedState();
    EXPECT_EQ("0 Success", uncounted.Text());
    ASSERT_TRUE(uncounted.Value());
    EXPECT_EQ(0, uncounted.Value()->buddyCount());

    const auto events = Events(1, 6, 2);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(3, events[0].details["Buddy_CNT"].asInt());
    // Joined in the order mobile, e-mail, Facebook; the account was added with e-mail false and
    // the other two true.
    EXPECT_EQ("true false true", events[0].details["IsMobileNumber"].asString() + " " +
                                     events[0].details["IsEmailId"].asString() + " " +
                                     events[0].details["IsFacebookId"].asString());
    EXPECT_EQ(0, events[1].details["Buddy_CNT"].asInt());
}

TEST_F(AccountEntryPoints, GettersReadTheSecurityStepAndTheAccountModule)
{
    // The key and IV are absent until a start has gone through the security step.
    EXPECT_FALSE(Manager().getCryptoKey().has_value());
    EXPECT_FALSE(Manager().getCryptoIv().has_value());
    StartWithToken();
    EXPECT_EQ(Text(testsupport::publisher_vectors::kKeyHex), Manager().getCryptoKey());
    EXPECT_EQ(Text(testsupport::publisher_vectors::kIvHex), Manager().getCryptoIv());

    // With Kakao there is no sign component, so the getters answer nothing and linking is refused
    // with 65538.
    StartWithToken(std::string("kakao"));
    EXPECT_FALSE(Manager().getEmail().has_value());
    EXPECT_FALSE(Manager().getPhoneNumber().has_value());
    Answer<bool> linked;
    Manager().setUser_completion(0, linked.ResultOnly());
    ASSERT_TRUE(linked.Wait());
    EXPECT_EQ("65538 Sign Component is nil", linked.Text());
}

} // namespace
