/*
 * Checks when the session manager registers the device with the push service, what a registration
 * carries and which stored values change after its reply. A test sets the stored values in the
 * user defaults and the current token and user key on the manager, makes a call, then reads the
 * requests the fake service received and the values stored afterwards. NewRegistrations returns
 * only the requests since its last use, so it has to be called after each step that sends.
 * Registrations sent without a completion are followed through the stored failure mark, which is
 * overwritten when the reply is handled.
 */
#include "port/plist/UserDefaults.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/push/QCMConnector.h"
#include "sdk/session/CVManager.h"
#include "tests/sdk/session/SessionTest.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakePushService.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstddef>

namespace {

using managertest::ResultRecorder;
using port::UserDefaults;
using testsupport::FakePushService;
using Text = std::optional<std::string>;

const std::string kVersion = QCMConnector::getVersion();

class PushDecision : public sessiontest::SessionTest {
  protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        StartWithToken();
        // Waits for the registration that start-up with a token sends and counts from there, so it
        // is not taken for one of a test's own.
        m_sent = Registrations(1).size();
    }

    // Writes the value, or removes it when absent.
    static void Store(const char* key, const Text& value)
    {
        UserDefaults::Set(key, value ? Json::Value(*value) : Json::Value());
    }

    // The registrations sent since the last call, once `expected` arrived and after a
    // settling for any more.
    std::vector<Json::Value> NewRegistrations(size_t expected)
    {
        Registrations(m_sent + expected);
        const std::vector<Json::Value> all = Registrations(0);
        // With one request seen before and two in all, this copies the second. The min keeps the
        // start within the list should it be shorter than the count.
        std::vector<Json::Value> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(m_sent, all.size())),
                                       all.end());
        m_sent = all.size();
        return fresh;
    }

    // The handler of a registration's reply always writes the failure mark: a mark of its
    // own, set right after the call that sent the registration, shows when that was handled.
    static void AwaitReplyToLastCall() { Store(CVManager::kPushFailKey, std::string(kAwaited)); }
    // Returns at once when no mark was put down, since the stored value then already differs from
    // "awaited".
    static bool ReplyHandled()
    {
        return testsupport::ReplyPump::Until([] { return Stored(CVManager::kPushFailKey) != kAwaited; }, nullptr);
    }

    static constexpr const char* kAwaited = "awaited";

    size_t m_sent = 0;
};

TEST_F(PushDecision, RegistersOnlyWhenSomethingRelevantChanged)
{
    // The first five values are written to the user defaults, the token and user key are set on
    // the manager, and `sends` tells whether the two together call for a registration.
    struct Case {
        const char* what;
        Text id, storedKey, version, fail, locale;
        Text token, userKey;
        bool sends;
    };
    const Text T = std::string(kDeviceToken);
    const Text none;
    const Text empty = std::string();
    const Text u1 = std::string("u1");
    const Text u2 = std::string("u2");
    const Text cur = kVersion;
    const Text no = std::string("NO");
    const Text kr = std::string("KR");
    // With no id stored, the key decides: u1 against a current u1 sends nothing, u1 against u2
    // does, and so does having no key at all. A stored country other than KR sends, while a
    // missing one is merely filled in.
    const Case cases[] = {
        {"nothing changed", T, u1, cur, no, kr, T, u1, false},
        {"older push client", T, u1, std::string("2.0.0_r1"), no, kr, T, u1, true},
        {"no version", T, u1, none, no, kr, T, u1, true},
        {"failure mark", T, u1, cur, std::string("YES"), kr, T, u1, true},
        {"other country", T, u1, cur, no, std::string("US"), T, u1, true},
        {"first locale", T, u1, cur, no, none, T, u1, false},
        {"no id, no key, no user", none, none, cur, no, kr, T, none, true},
        {"no id, same key", empty, u1, cur, no, kr, T, u1, false},
        {"no id, other key", none, u1, cur, no, kr, T, u2, true},
        {"id, no key, no user", T, empty, cur, no, kr, T, none, false},
        {"id, no key, a user", T, none, cur, no, kr, T, u1, true},
        {"id, no key, new token", T, none, cur, no, kr, std::string("devtoken02"), none, true},
        {"id, other user", T, u1, cur, no, kr, T, u2, true},
        {"id, new token", T, u1, cur, no, kr, std::string("devtoken02"), u1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store(CVManager::kPushIdKey, c.id);
        Store(CVManager::kPushUserKeyKey, c.storedKey);
        Store(CVManager::kPushVersionKey, c.version);
        Store(CVManager::kPushFailKey, c.fail);
        Store(CVManager::kPushLocaleKey, c.locale);
        Manager().setDeviceToken(c.token);
        Manager().setUserKey(c.userKey);
        Manager().sendUpdatePush();
        // Only after the call, because the decision reads this mark too, as the "failure mark" row
        // shows. Only when something is sent, because otherwise no reply would overwrite it and
        // ReplyHandled would wait in vain.
        if (c.sends)
            AwaitReplyToLastCall();
        const std::vector<Json::Value> sent = NewRegistrations(c.sends ? 1 : 0);
        ASSERT_EQ(c.sends ? 1u : 0u, sent.size());
        // The next case's stored values must not meet this reply.
        ASSERT_TRUE(ReplyHandled());
        // Holds for every row, whether or not it sent: US and a missing locale both end up as KR.
        EXPECT_EQ("KR", Stored(CVManager::kPushLocaleKey));
        if (!c.sends)
            continue;
        EXPECT_EQ(c.userKey.value_or(""), sent[0]["userKey"].asString());
        EXPECT_EQ(c.token.value_or(""), sent[0]["pushRegistrationID"].asString());
    }
}

TEST_F(PushDecision, TheStoredValuesFollowTheOutcome)
{
    Store(CVManager::kPushFlagKey, std::nullopt);
    Store(CVManager::kPushVersionKey, std::string("old"));
    Manager().sendUpdatePushInfo(std::string("u9"));
    AwaitReplyToLastCall();
    std::vector<Json::Value> sent = NewRegistrations(1);
    ASSERT_EQ(1u, sent.size());
    ASSERT_TRUE(ReplyHandled());
    // The flag on the wire runs opposite to the stored one: 0 goes with YES and 1 with NO. A
    // missing stored flag counts as YES and is stored as such.
    EXPECT_EQ(0, sent[0]["pushAllowFlag"].asInt());
    EXPECT_EQ("PublicToken=(null)", sent[0]["Cookie"].asString());
    EXPECT_EQ("YES", Stored(CVManager::kPushFlagKey));
    EXPECT_EQ(kDeviceToken, Stored(CVManager::kPushIdKey));
    EXPECT_EQ("u9", Stored(CVManager::kPushUserKeyKey));
    EXPECT_EQ("NO", Stored(CVManager::kPushFailKey));
    EXPECT_EQ(kVersion, Stored(CVManager::kPushVersionKey));

    // Without a user key the stored one goes.
    Manager().sendUpdatePushInfo(std::nullopt);
    AwaitReplyToLastCall();
    // The result isn't needed, but the call moves m_sent on, so the next count starts after this
    // registration.
    NewRegistrations(1);
    ASSERT_TRUE(ReplyHandled());
    EXPECT_EQ("(absent)", Stored(CVManager::kPushUserKeyKey));

    // Makes the next registration fail. The new token and u10 must not be stored then: the id
    // stays the old token, the user key stays absent, and the mark turns to YES, which makes a
    // later sendUpdatePush send again.
    m_publisher.QueueReply("POST", FakePushService::kDevicesPath, "{\"errorCode\":500}");
    Store(CVManager::kPushFlagKey, std::string("NO"));
    Manager().setDeviceToken(std::string("devtoken02"));
    Manager().sendUpdatePushInfo(std::string("u10"));
    AwaitReplyToLastCall();
    sent = NewRegistrations(1);
    ASSERT_EQ(1u, sent.size());
    ASSERT_TRUE(ReplyHandled());
    EXPECT_EQ(1, sent[0]["pushAllowFlag"].asInt());
    EXPECT_EQ("YES", Stored(CVManager::kPushFailKey));
    EXPECT_EQ(kDeviceToken, Stored(CVManager::kPushIdKey));
    EXPECT_EQ("(absent)", Stored(CVManager::kPushUserKeyKey));
}

TEST_F(PushDecision, SwitchingPushesOffSendsTheStoredIdWithFlagOne)
{
    Store(CVManager::kPushIdKey, std::string("stored-id"));
    Store(CVManager::kPushUserKeyKey, std::string("u1"));
    Store(CVManager::kPushVersionKey, std::string("v-old"));
    Manager().setUserKey(std::string("u1"));
    ResultRecorder switched;
    Manager().enablePushNotification_completion(false, switched.Completion());
    EXPECT_TRUE(switched.WaitFor());
    EXPECT_EQ("0 Success", switched.Text());
    EXPECT_EQ("NO", Stored(CVManager::kPushFlagKey));
    const std::vector<Json::Value> sent = NewRegistrations(1);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(1, sent[0]["pushAllowFlag"].asInt());
    EXPECT_EQ("stored-id", sent[0]["pushRegistrationID"].asString());
    EXPECT_EQ("u1", sent[0]["userKey"].asString());
    EXPECT_EQ("stored-id", Stored(CVManager::kPushIdKey));
    // This path leaves the stored version alone, whereas sendUpdatePushInfo replaces it after a
    // success.
    EXPECT_EQ("v-old", Stored(CVManager::kPushVersionKey));

    ResultRecorder on;
    Manager().enablePushNotification_completion(true, on.Completion());
    EXPECT_TRUE(on.WaitFor());
    EXPECT_EQ("YES", Stored(CVManager::kPushFlagKey));
    EXPECT_EQ(0, NewRegistrations(1).at(0)["pushAllowFlag"].asInt());
}

TEST_F(PushDecision, WithoutAStoredIdTheUpdateStopsAtItsFailure)
{
    Store(CVManager::kPushIdKey, std::nullopt);
    ResultRecorder missing;
    Manager().enablePushNotification_completion(true, missing.Completion());
    EXPECT_TRUE(missing.WaitFor());
    // Comes before the count of calls, so its settling also gives a second completion time to show
    // up.
    EXPECT_TRUE(NewRegistrations(0).empty());
    EXPECT_EQ(1, missing.Calls());
    EXPECT_EQ("81921 RegistrationId is nil", missing.Text());

    // An empty id is passed on, and the push client refuses it.
    Store(CVManager::kPushIdKey, std::string());
    ResultRecorder empty;
    Manager().sendPushUpdateDeviceInfo(empty.Completion());
    EXPECT_TRUE(empty.WaitFor());
    // Same text as above but another code, 86017 for 81921, so the code alone shows where the
    // refusal was made.
    EXPECT_EQ("86017 RegistrationId is nil", empty.Text());
}

TEST_F(PushDecision, ARegistrationWithAGivenIdSkipsOnlyWhenNothingChanged)
{
    Manager().setUserKey(std::string("u1"));
    Store(CVManager::kPushIdKey, std::string("R1"));
    Store(CVManager::kPushUserKeyKey, std::string("u1"));
    Store(CVManager::kPushVersionKey, kVersion);
    ResultRecorder skipped;
    // Id, user key and version all match what is stored, so nothing is sent, yet the completion
    // still gets a success.
    Manager().sendUpdatePushInfo_pushAllowFlag_completion(std::string("R1"), 0, skipped.Completion());
    EXPECT_TRUE(skipped.WaitFor());
    EXPECT_EQ("0 Success", skipped.Text());
    EXPECT_TRUE(NewRegistrations(0).empty());

    // A new id goes out with the user key, which is stored after the success.
    Store(CVManager::kPushUserKeyKey, std::nullopt);
    ResultRecorder sent;
    Manager().sendUpdatePushInfo_pushAllowFlag_completion(std::string("R2"), 1, sent.Completion());
    EXPECT_TRUE(sent.WaitFor());
    EXPECT_EQ("0 Success", sent.Text());
    const std::vector<Json::Value> registrations = NewRegistrations(1);
    ASSERT_EQ(1u, registrations.size());
    EXPECT_EQ("u1", registrations[0]["userKey"].asString());
    EXPECT_EQ(1, registrations[0]["pushAllowFlag"].asInt());
    EXPECT_EQ("R2", Stored(CVManager::kPushIdKey));
    EXPECT_EQ("u1", Stored(CVManager::kPushUserKeyKey));

    // The same call again sends nothing.
    Manager().sendUpdatePushInfo_pushAllowFlag_completion(std::string("R2"), 1, nullptr);
    // There is no completion to wait on this time; the settling inside NewRegistrations gives a
    // request time to appear.
    EXPECT_TRUE(NewRegistrations(0).empty());

    m_publisher.QueueReply("POST", FakePushService::kDevicesPath, "{\"errorCode\":500}");
    ResultRecorder failed;
    Manager().sendUpdatePushInfo_pushAllowFlag_completion(std::string("R3"), 0, failed.Completion());
    EXPECT_TRUE(failed.WaitFor());
    EXPECT_NE("0 Success", failed.Text());
    // A failure here empties the stored id, unlike sendUpdatePushInfo, which kept the old one. The
    // value is an empty string and not a removed one, which Stored would give as "(absent)".
    EXPECT_EQ("", Stored(CVManager::kPushIdKey));

    ResultRecorder invalid;
    Manager().sendUpdatePushInfo_pushAllowFlag_completion(std::string(), 0, invalid.Completion());
    // Read without a wait, so an empty id has to be refused inside the call.
    EXPECT_EQ("86017 registrationId is nil", invalid.Text());
}

TEST_F(PushDecision, InGamePushesCarryTheDispatchersValues)
{
    Manager().setUserKey(std::string("1001"));
    Json::Value message(Json::objectValue);
    message["message"] = "hi";
    message["to"].append("2002");
    // The game fills in four members that the dispatcher sets itself. "theirs" becomes kGameCode
    // and "someone" the manager's user key 1001; the channel and the extra data are replaced as
    // well.
    message["serviceCode"] = "theirs";
    message["userKey"] = "someone";
    message["channelCode"] = "kakao";
    message["signExtraData"] = "forged";
    ResultRecorder pushed;
    Manager().sendPush_completion(message, pushed.Completion());
    EXPECT_TRUE(pushed.WaitFor());
    EXPECT_EQ("0 Success", pushed.Text());
    const std::vector<testsupport::FakeIngamePush> pushes = m_publisher.Push().IngamePushes();
    ASSERT_EQ(1u, pushes.size());
    const Json::Value& body = pushes[0].body;
    EXPECT_EQ(testsupport::SdkFixtures::kGameCode, body["serviceCode"].asString());
    EXPECT_EQ("1001", body["userKey"].asString());
    // The wire names the channel by number and the extra data by the service's names.
    EXPECT_EQ("0", body["channelCode"].asString());
    EXPECT_EQ("", body["signExtraData"]["client_id"].asString());
    EXPECT_EQ("", body["signExtraData"]["sdkver"].asString());
    EXPECT_EQ("hi", body["payload"].asString());
}

TEST_F(PushDecision, WithoutAPushClientTheGameIsTold)
{
    // A fresh start-up without any token drops the push client until its modules exist;
    // before start-up there is none either.
    ResultRecorder enabled;
    bool asked = false;
    std::string setting;
    ResultRecorder pushed;
    WriteConfiguration(std::string("corvanes"));
    Manager().setDeviceToken(std::nullopt);
    m_publisher.SetCommonCs(testsupport::SdkFixtures::kChannel, Json::Value(Json::arrayValue));
    // The restart has to read the empty list just set, so what was fetched before is dropped
    // first.
    ForgetRemoteConfiguration();
    Start(std::nullopt);
    ASSERT_EQ(nullptr, Manager().pushController());
    // None of the three answers is waited for; with no push client they have to come inside the
    // calls.
    Manager().enablePushNotification_completion(true, enabled.Completion());
    Manager().getPushNotification([&](const CVManager::ResultPtr& result, bool allowed) {
        asked = true;
        setting =
            std::to_string(result->response()) + " " + result->message().value_or("") + (allowed ? " on" : " off");
    });
    Manager().sendPush_completion(Json::Value(), pushed.Completion());
    EXPECT_EQ("81921 Push service is not supported", enabled.Text());
    EXPECT_TRUE(asked);
    EXPECT_EQ("81921 Push service is not supported off", setting);
    EXPECT_EQ("81921 Push service is not supported", pushed.Text());
}

} // namespace
