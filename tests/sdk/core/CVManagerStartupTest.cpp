/*
 * Runs CVManager's start-up against a fake publisher and checks which modules it builds, what it
 * sends and what it stores. Start returns a recorder with the start-up result, but the game-start
 * record and the push registration may arrive after that, so the helpers pump replies until enough
 * of them are there. The tests share the CVManager instance, the push id in the user defaults and
 * the fake's replies, so tokens, stored values and replies have to be arranged before the Start
 * they are meant for.
 */
#include "port/net/CookieStore.h"
#include "port/plist/UserDefaults.h"
#include "sdk/account/CVSign.h"
#include "sdk/community/CVCommunity.h"
#include "sdk/community/CVKakaoAdapter.h"
#include "sdk/core/log/CorvaneLog.h"
#include "sdk/core/net/CVChannelAvailableAPI.h"
#include "sdk/push/QCMConnector.h"
#include "sdk/session/CVManager.h"
#include "tests/sdk/core/ManagerTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/ReplyPump.h"
#include "tests/support/net/publisher/FakePushService.h"
#include "tests/support/net/publisher/PublisherLogRecords.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

namespace {

using managertest::ResultRecorder;
using testsupport::FakePublisher;
using testsupport::FakePushRegistration;
using testsupport::FakePushService;
using testsupport::PublisherLogRecord;
using testsupport::PublisherLogRecords;
namespace vectors = testsupport::publisher_vectors;

class CVManagerStartup : public managertest::ManagerTest {
  protected:
    // How long a test that expects no registration lets one arrive.
    static constexpr double kSettleSeconds = 0.3;

    static CVManager& Manager() { return CVManager::sharedInstance(); }

    // "(absent)" tells a missing key from a stored empty string, a difference the test of a failed
    // registration relies on.
    static std::string StoredPushId() { return port::UserDefaults::Text(CVManager::kPushIdKey).value_or("(absent)"); }

    // The game-start records, once `count` of them arrived.
    std::vector<PublisherLogRecord> GameStarts(size_t count = 1)
    {
        std::vector<PublisherLogRecord> starts;
        testsupport::ReplyPump::Until(
            [&] {
                // Each poll reads the publisher's records again from the beginning, so without
                // clearing, a record seen in two polls would be counted twice.
                starts.clear();
                for (const PublisherLogRecord& record : PublisherLogRecords::Read(m_publisher))
                    if (record.logId == 3)
                        starts.push_back(record);
                return starts.size() >= count;
            },
            nullptr);
        // If the wait runs out, the records found so far are returned and the caller's size check
        // fails.
        return starts;
    }

    // The registrations once `starts` game-start records and `expected` registrations
    // arrived (transfers run side by side); with none expected, after a short settling.
    std::vector<FakePushRegistration> RegistrationsAfterGameStart(size_t starts = 1, size_t expected = 1)
    {
        // Waiting for the game-start records first shows that the intended number of start-ups got
        // that far. With (2, 1), for example, two records and then one registration are awaited.
        GameStarts(starts);
        if (expected == 0)
            testsupport::ReplyPump::Until([] { return false; }, nullptr, kSettleSeconds);
        else
            testsupport::ReplyPump::Until([&] { return m_publisher.Push().Registrations().size() >= expected; },
                                          nullptr);
        // The complete list is returned, not just the expected number, so a surplus registration
        // shows in the caller's size check.
        return m_publisher.Push().Registrations();
    }

    // Json::Value comparison includes the type: the channel code has to be a string such as "001",
    // and DeviceOS the number 1 and not "1".
    static void ExpectGameStart(const PublisherLogRecord& record, const char* channelCode)
    {
        EXPECT_EQ(3, record.logId);
        EXPECT_EQ(1, record.detailId);
        EXPECT_EQ(Json::Value(channelCode), record.details["ChannelCode"]);
        EXPECT_EQ(Json::Value(1), record.details["DeviceOS"]);
    }
};

TEST_F(CVManagerStartup, StartsInOrderAndSendsTheFirstRegistration)
{
    port::Cookie cookie;
    cookie.name = "PublicToken";
    cookie.value = "old";
    // The cookie belongs to an unrelated domain, so the empty store below shows that start-up
    // removes all cookies and not just the publisher's.
    cookie.domain = "other.example";
    port::CookieStore::Set(cookie);

    ResultRecorder started = Start(std::string("reg-1"));
    EXPECT_EQ("0 Success", started.Text());
    EXPECT_EQ("REVAVURI_ZAZ", started.Domain());
    EXPECT_TRUE(port::CookieStore::All().empty());
    EXPECT_EQ("reg-1", StoredPushId());

    CVManager& manager = Manager();
    EXPECT_NE(nullptr, manager.sign());
    EXPECT_NE(nullptr, manager.community());
    // The adapter and the pair of sign-in and community exclude each other. Kakao mode, tested
    // next, has them the other way round.
    EXPECT_EQ(nullptr, manager.kakaoAdapter());
    EXPECT_NE(nullptr, manager.pushController());
    ASSERT_NE(nullptr, manager.corvaneLog());
    // The address from the remote configuration must have reached the log object, and the
    // configuration kept by the manager must hold the same one.
    EXPECT_EQ(FakePublisher::GameLogUrl(), manager.corvaneLog()->gameLogUrl().value_or("?"));
    EXPECT_EQ(FakePublisher::GameLogUrl(), manager.commonCs()["game_log_url"].asString());
    ASSERT_NE(nullptr, manager.channelAvailableAPI());
    EXPECT_EQ(29u, manager.channelAvailableAPI()->availableAPI().size());
    EXPECT_TRUE(manager.cryptoKey().has_value());
    // The flag is already false once start-up has answered, even though this run still sends the
    // registration reserved for a first launch.
    EXPECT_FALSE(manager.isFirstLaunching());

    // The configuration list, then the security key, both at the configuration service.
    const std::vector<testsupport::FakeRequestRecord> configuration =
        m_publisher.RequestsTo(FakePublisher::kConfigurationPath);
    // Both requests go to the same path, so only their bodies tell them apart. Their order
    // matters: the one for the security key comes second.
    ASSERT_EQ(2u, configuration.size());
    EXPECT_EQ(std::string::npos, configuration[0].body.find("serviceCode=security"));
    EXPECT_NE(std::string::npos, configuration[1].body.find("serviceCode=security"));

    const std::vector<FakePushRegistration> registrations = RegistrationsAfterGameStart();
    ASSERT_EQ(1u, registrations.size());
    EXPECT_EQ("PublicToken=" + manager.sign()->publicToken(), registrations[0].cookie);
    EXPECT_EQ(Json::Value("reg-1"), registrations[0].body["pushInformation"]["pushRegistrationID"]);
    EXPECT_EQ(Json::Value(0), registrations[0].body["pushInformation"]["pushAllowFlag"]);
    // Nobody has signed in yet, so the user key is sent as an empty string and is not left out.
    EXPECT_EQ(Json::Value(""), registrations[0].body["pushInformation"]["userKey"]);

    const std::vector<PublisherLogRecord> starts = GameStarts();
    ASSERT_EQ(1u, starts.size());
    ExpectGameStart(starts[0], "001");
    EXPECT_TRUE(m_publisher.Unexpected().empty());
}

TEST_F(CVManagerStartup, KakaoModeHasTheAdapterInsteadOfSignInAndCommunity)
{
    // The auth type has to be written before Start, because start-up chooses the modules by it.
    WriteConfiguration(std::string("kakao"));
    ResultRecorder started = Start(std::string("reg-k"));
    EXPECT_EQ("0 Success", started.Text());

    CVManager& manager = Manager();
    EXPECT_EQ(nullptr, manager.sign());
    EXPECT_EQ(nullptr, manager.community());
    EXPECT_NE(nullptr, manager.kakaoAdapter());
    EXPECT_NE(nullptr, manager.pushController());
    // The table of permitted functions depends on the mode: 18 entries here against 29 in the
    // ordinary start.
    EXPECT_EQ(18u, manager.channelAvailableAPI()->availableAPI().size());

    // Without a sign-in engine the cookie names no token.
    const std::vector<FakePushRegistration> registrations = RegistrationsAfterGameStart();
    ASSERT_EQ(1u, registrations.size());
    EXPECT_EQ("PublicToken=(null)", registrations[0].cookie);
    // at(0) throws when no record arrived, which fails the test instead of reading past the end of
    // an empty list.
    ExpectGameStart(GameStarts().at(0), "003");
}

// Walks through the points where start-up can stop. Trouble with the configuration, including a
// missing module address, is logged under getCommonCs, and a missing key under getSecurityKey.
TEST_F(CVManagerStartup, EachFailureEndsWithItsResultAndLogLine)
{
    struct Case {
        const char* name;
        std::function<void(FakePublisher&)> arrange;
        const char* result;
        const char* logLine;
    };
    auto without = [](const char* key) {
        // The inner lambda copies the key pointer. It stays valid after the outer call returns
        // because the keys passed in are string literals.
        return [key](FakePublisher& publisher) {
            Json::Value configuration = RemoteConfiguration();
            configuration.removeMember(key);
            publisher.SetCommonCs(testsupport::SdkFixtures::kChannel, ListOf(configuration));
        };
    };
    const Case cases[] = {
        {"service refuses",
         [](FakePublisher& publisher) {
             testsupport::FakeReplyOptions failed;
             failed.status = 500;
             publisher.QueueConfigurationReply(testsupport::SdkFixtures::kChannel, "", failed);
         },
         "65538 getCommonCs is Fail", "getCommonCs failed. - "},
        {"empty list",
         [](FakePublisher& publisher) {
             publisher.SetCommonCs(testsupport::SdkFixtures::kChannel, Json::Value(Json::arrayValue));
         },
         "65538 No const list", "getCommonCs failed. - "},
        {"no push address", without("push_url"), "65538 Push Component is nil", "getCommonCs failed. - "},
        {"no sign-up address", without("signup_url"), "65538 Sign Component is nil", "getCommonCs failed. - "},
        {"no community address", without("community_url"), "65538 Community Component is nil",
         "getCommonCs failed. - "},
        {"no security", [](FakePublisher& publisher) { publisher.SetSecurity(std::nullopt, std::nullopt); },
         "65538 No security", "getSecurityKey failed. - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins again from the complete remote configuration, so the only thing wrong
        // is what its own arrange step changes.
        ForgetRemoteConfiguration();
        m_publisher.SetCommonCs(testsupport::SdkFixtures::kChannel, ListOf(RemoteConfiguration()));
        // This has to follow SetCommonCs, since several arrange steps replace the same channel's
        // list and would otherwise be overwritten.
        c.arrange(m_publisher);
        testsupport::LogCapture log;
        ResultRecorder started = Start(std::string("reg-1"));
        // A start-up that fails must still complete exactly once.
        EXPECT_EQ(1, started.Calls());
        EXPECT_EQ(c.result, started.Text());
        EXPECT_EQ("REVAVURI_ZAZ", started.Domain());
        EXPECT_TRUE(log.Contains(c.logLine + std::string("<CVResult")));
        // The security case removes the key and vector, and putting them back keeps that from
        // leaking into a case added after it.
        m_publisher.SetSecurity(std::string(vectors::kKeyHex), std::string(vectors::kIvHex));
    }
    // Nothing got as far as the first registration or the game-start record.
    EXPECT_TRUE(PublisherLogRecords::Settled(m_publisher).empty());
    EXPECT_TRUE(m_publisher.Push().Registrations().empty());
}

TEST_F(CVManagerStartup, TheDeviceTokenWinsOverTheGivenId)
{
    // The token is set before Start. It then replaces the id passed to Start both in the user
    // defaults and in the registration that is sent.
    Manager().setDeviceToken(std::string("0a1b2c3d"));
    Start(std::string("given"));
    EXPECT_EQ("0a1b2c3d", StoredPushId());
    const std::vector<FakePushRegistration> registrations = RegistrationsAfterGameStart();
    ASSERT_EQ(1u, registrations.size());
    EXPECT_EQ(Json::Value("0a1b2c3d"), registrations[0].body["pushInformation"]["pushRegistrationID"]);
}

TEST_F(CVManagerStartup, WithoutATokenThePushClientIsMadeAnewAndNothingIsRegistered)
{
    Start(std::string("reg-1"));
    const std::shared_ptr<QCMConnector> first = Manager().pushController();
    // Lets the first run's record and registration arrive before the stored id is overwritten, so
    // they can't be mixed up with the second run.
    RegistrationsAfterGameStart();
    port::UserDefaults::Set(CVManager::kPushIdKey, "kept");

    EXPECT_EQ("0 Success", Start(std::nullopt).Text());
    EXPECT_NE(nullptr, Manager().pushController());
    // The first pointer is still held, so the old client stays alive and a new one can't be given
    // the same address by chance.
    EXPECT_NE(first, Manager().pushController());
    EXPECT_EQ("kept", StoredPushId());
    // Two game-start records prove that the second run got through, and the total of one
    // registration is then the first run's alone.
    EXPECT_EQ(1u, RegistrationsAfterGameStart(2).size());
}

TEST_F(CVManagerStartup, OnlyAFirstLaunchRegisters)
{
    // An id already in the user defaults means this is not a first launch. The new id still
    // replaces it, but no registration is sent.
    testsupport::SdkFixtures::SeedUserDefaults([] {
        Json::Value values(Json::objectValue);
        values[CVManager::kPushIdKey] = "earlier";
        return values;
    }());
    Start(std::string("reg-2"));
    EXPECT_EQ("reg-2", StoredPushId());
    EXPECT_TRUE(RegistrationsAfterGameStart(1, 0).empty());
}

TEST_F(CVManagerStartup, AFailedFirstRegistrationForgetsTheId)
{
    // The refusal is in the errorCode of the reply's body. It has to be queued before Start,
    // because the registration goes out as part of start-up.
    m_publisher.QueueReply("POST", FakePushService::kDevicesPath, "{\"errorCode\":500}");
    Start(std::string("reg-1"));
    // The id is dropped only when the refusal comes back, hence the polling. It becomes an empty
    // string: a removed key would read "(absent)" and never meet the condition.
    EXPECT_TRUE(testsupport::ReplyPump::Until([] { return StoredPushId().empty(); }, nullptr));
    EXPECT_EQ("", StoredPushId());
}

TEST_F(CVManagerStartup, ASecondStartUpResetsTheSession)
{
    Start(std::string("reg-1"));
    // Holding the old engine keeps its address in use, so the later inequality really means that a
    // new object was made.
    const std::shared_ptr<CVSign> firstSign = Manager().sign();
    Manager().setUserKey("U1");
    Manager().setFacebookId("F1");
    Manager().setLoginDate(kNow);

    EXPECT_EQ("0 Success", Start(std::string("reg-1")).Text());
    // User key, Facebook id and login date were all set after the first run, so finding them empty
    // shows that the second start-up cleared them.
    EXPECT_EQ("", Manager().userKey());
    EXPECT_EQ("", Manager().facebookId());
    EXPECT_FALSE(Manager().loginDate().has_value());
    EXPECT_NE(firstSign, Manager().sign());
    // The id was stored by the first run, so the second is no first launch.
    EXPECT_EQ(1u, RegistrationsAfterGameStart(2).size());
}

TEST_F(CVManagerStartup, NoTokenReachesTheLog)
{
    // The capture begins before the token is set, because the setter may already write to the log.
    testsupport::LogCapture log;
    Manager().setDeviceToken(std::string("0a1b2c3d4e5f6a7b"));
    Start(std::string("reg-secret"));
    // Only the length of the token may be logged, here 16 for "0a1b2c3d4e5f6a7b".
    EXPECT_TRUE(log.Contains("Device Token : (16 characters)"));
    EXPECT_FALSE(log.Contains("0a1b2c3d4e5f6a7b"));
}

TEST_F(CVManagerStartup, TheVersionTableNamesEachComponent)
{
    Json::Value expected(Json::objectValue);
    expected["RevavurI_ZAZ"] = "2.2.3_r2";
    expected["Lib_CVCommunity"] = "1.0.5_r3";
    expected["Lib_CVSign"] = "2.0.4_r1";
    expected["Lib_CVCommon"] = "1.2.3_r5";
    expected["Lib_CVPush"] = "2.1.4_r2";
    expected["Lib_CVBanner"] = "1.3.0_r1";
    expected["Lib_CVPopup"] = "1.6.3_r2";
    expected["Lib_CVKakaoAdapter"] = "1.0.2_r1";
    expected["Lib_CVAchievement"] = "1.3.1_r1";
    expected["Lib_CVCoupon"] = "1.2.3_r1";
    expected["Lib_CVCustomerSupport"] = "1.1.0_r4";
    const Json::Value versions = Manager().getVersions();
    // The loop goes over the expected names, so a component added to the version table is compared
    // only once it has an entry above.
    for (const std::string& key : expected.getMemberNames())
        EXPECT_EQ(expected[key], versions[key]) << key;
}

} // namespace
