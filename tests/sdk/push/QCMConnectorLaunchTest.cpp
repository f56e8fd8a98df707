/*
 * Tests how a connector comes into being, from a dictionary or from a named configuration list,
 * and how launch options turn into a log record. Options reach the log in two ways: given directly
 * to the dictionary factory, or stored by the launch hand-over and consumed by the next set-up
 * from a configuration list. Set-up from a list is asynchronous and answers through a Completion,
 * while the dictionary factories return the connector or null at once. The remote configuration
 * outlives a single set-up, so tests that set up repeatedly clear it in between.
 */
#include "port/app/RemoteNotifications.h"
#include "port/plist/PropertyList.h"
#include "port/plist/UserDefaults.h"
#include "sdk/core/DIV2Controller.h"
#include "sdk/core/device/GetUniqueDeviceKey.h"
#include "sdk/push/QCMConnector.h"
#include "tests/sdk/push/PushClientTest.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

namespace {

using pushtest::Completion;
using testsupport::FakePublisher;
using testsupport::PublisherLogRecords;
using testsupport::SdkFixtures;

// Adds helpers that build launch options, read back what the connector stored, and run a set-up to
// its end.
class LaunchTest : public pushtest::PushClientTest {
  protected:
    // The push id is a Json::Value so that a test can supply it as a number or as a string.
    static Json::Value LaunchedFromPush(const Json::Value& pushId)
    {
        Json::Value options(Json::objectValue);
        options[port::RemoteNotifications::kLaunchOptionsKey]["aps"]["alert"] = "Your army is ready";
        options[port::RemoteNotifications::kLaunchOptionsKey]["pushId"] = pushId;
        return options;
    }

    static Json::Value StoredLaunchOptions()
    {
        // Reading the file and not the defaults object shows what really reached the disk. An
        // unreadable file, a root that is no object and an absent key all come back as null.
        std::optional<Json::Value> stored = port::PropertyList::ReadFile(port::UserDefaults::FilePath());
        return stored && stored->isObject() ? (*stored)[QCMConnector::kLaunchOptionsKey] : Json::Value();
    }

    static Completion SetUpFromConfiguration(const std::optional<std::string>& name)
    {
        Completion done;
        QCMConnector::initWithConfig_completion(name, done.Config());
        EXPECT_TRUE(done.Wait());
        // The returned copy shares its state with the closure given to the connector, so the
        // recorded answer stays readable.
        return done;
    }

    // Each call is a fresh run for the remote configuration.
    static void ForgetRemoteConfiguration()
    {
        DIV2Controller::clearCommonCs([](bool) {});
    }
};
using QCMConnectorLaunchTest = LaunchTest;

TEST_F(QCMConnectorLaunchTest, LaunchOptionsReportThePushThatOpenedTheGame)
{
    Json::Value noNotification(Json::objectValue);
    noNotification["url"] = "glimmerfolk://open";
    const struct {
        Json::Value options;
        // The id that the record must carry, or -1 where no record may be written. Options without
        // a notification still give a record, with sender 0, while empty or null options give
        // none; the text "1234" is reported as the number 1234.
        int senderId;
    } cases[] = {
        {LaunchedFromPush(1234), 1234},
        {LaunchedFromPush("1234"), 1234},
        {noNotification, 0},
        {Json::Value(Json::objectValue), -1},
        {Json::Value(), -1},
    };
    size_t expected = 0;
    for (const auto& c : cases) {
        EXPECT_TRUE(QCMConnector::initWithDictionary_gameCode_launchOptions(
            Configuration(), std::string(SdkFixtures::kGameCode), c.options));
        // The comparison adds 1 or 0, so the running total over the five rows is 1, 2, 3, 3, 3.
        expected += c.senderId >= 0;
        std::vector<testsupport::PublisherLogRecord> records = PublisherLogRecords::Await(m_publisher, expected);
        // Waiting for the total alone would not notice a surplus record; the extra 0.2 settling
        // time does, and it is what checks the two rows that expect none.
        ASSERT_EQ(expected, PublisherLogRecords::Settled(m_publisher, 0.2).size()) << c.options.toStyledString();
        if (c.senderId < 0)
            continue;
        // Earlier records were awaited in earlier turns, so the last one belongs to this row.
        ExpectPushRecord(records.back(), 4, "");
        EXPECT_EQ(Json::Value(c.senderId), records.back().details["SenderId"]);
    }
}

TEST_F(QCMConnectorLaunchTest, TheLaunchHandOverKeepsOptionsForTheNextSetUp)
{
    std::shared_ptr<QCMConnector> connector = Connector();
    EXPECT_TRUE(connector->application_didFinishLaunchingWithOptions(Json::Value(Json::objectValue)));
    // Notification types have been requested by now although the launch options were empty.
    EXPECT_EQ(7, port::RemoteNotifications::RequestedTypes());
    EXPECT_TRUE(StoredLaunchOptions().isNull());

    EXPECT_TRUE(connector->application_didFinishLaunchingWithOptions(LaunchedFromPush(77)));
    // The options are kept whole, not just the push id, so the later set-up can treat them like
    // options given directly.
    EXPECT_EQ(LaunchedFromPush(77), StoredLaunchOptions());

    // The next set-up reports the launch once and forgets it.
    Completion first = SetUpFromConfiguration(std::string(kListName));
    EXPECT_EQ("0 Success", first.Text());
    std::vector<testsupport::PublisherLogRecord> records = PublisherLogRecords::Await(m_publisher, 1);
    ASSERT_EQ(1u, records.size());
    ExpectPushRecord(records[0], 4, "");
    EXPECT_EQ(Json::Value(77), records[0].details["SenderId"]);
    EXPECT_TRUE(StoredLaunchOptions().isNull());
    // Both the file and the live defaults must have dropped the options; a leftover in either
    // could report the same launch again.
    EXPECT_TRUE(port::UserDefaults::Object(QCMConnector::kLaunchOptionsKey).isNull());

    // The second set-up runs in full but finds no stored options, so the record count has to stay
    // at one.
    ForgetRemoteConfiguration();
    EXPECT_EQ("0 Success", SetUpFromConfiguration(std::string(kListName)).Text());
    EXPECT_EQ(1u, PublisherLogRecords::Settled(m_publisher).size());
}

TEST_F(QCMConnectorLaunchTest, SetUpFromAConfigurationListGivesAReadyConnector)
{
    Completion done = SetUpFromConfiguration(std::string(kListName));
    EXPECT_EQ("0 Success", done.Text());
    std::shared_ptr<QCMConnector> connector = done.Connector();
    ASSERT_TRUE(connector);
    EXPECT_EQ(SdkFixtures::kGameCode, connector->gameCode());
    EXPECT_EQ(FakePublisher::GameLogUrl(), connector->urlDictionary()["game_log_url"].asString());

    // No test code sets the key on this connector. A registration that succeeds and whose device
    // key deciphers shows that the set-up fetched the key and vector itself.
    Completion registered;
    EXPECT_TRUE(connector->sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(
        std::nullopt, std::string("a1b2"), 0, std::string("kakao42"), registered.Result()));
    ASSERT_TRUE(registered.Wait());
    EXPECT_EQ("0 Success", registered.Text());
    ASSERT_EQ(1u, m_publisher.Push().Registrations().size());
    EXPECT_EQ(GetUniqueDeviceKey::getUniqueDeviceKey(), m_publisher.Push().Registrations()[0].deviceKey.value_or("?"));
}

TEST_F(QCMConnectorLaunchTest, SetUpFailuresGiveNoConnector)
{
    Json::Value noPushUrl = SdkFixtures::ConfigurationList(FakePublisher::HttpUrl(FakePublisher::kConfigurationPath));
    // A channel of its own lets this list receive a remote configuration without push_url and
    // leaves the fixture's channel as it is.
    noPushUrl["channel"] = "CVNOPUSH";
    SdkFixtures::WriteConfigurationList("nopush_configuration", noPushUrl);
    m_publisher.SetCommonCs("CVNOPUSH", SdkFixtures::CommonCsList({{"game_log_url", FakePublisher::GameLogUrl()}}));
    Json::Value noService = SdkFixtures::ConfigurationList(FakePublisher::HttpUrl(FakePublisher::kConfigurationPath));
    noService.removeMember("div2");
    SdkFixtures::WriteConfigurationList("noservice_configuration", noService);

    // The rows fail at successive stages: no name to read, no remote configuration, then a remote
    // configuration that lacks an address.
    const struct {
        std::optional<std::string> name;
        const char* expected;
    } cases[] = {
        {std::nullopt, "86017 File name is empty"},
        {std::string(""), "86017 File name is empty"},
        {std::string("noservice_configuration"), "65538 Fail to get config(CommonCS)"},
        {std::string("nopush_configuration"), "65538 Fail to get sign url config, has no all urls"},
    };
    for (const auto& c : cases) {
        // Without this, a remote configuration kept from an earlier set-up could stand in for the
        // one this row should fail on.
        ForgetRemoteConfiguration();
        Completion done = SetUpFromConfiguration(c.name);
        EXPECT_EQ(c.expected, done.Text()) << c.name.value_or("(absent)");
        EXPECT_EQ("REVAVURI_ZAZ", done.Domain());
        EXPECT_FALSE(done.Connector());
    }

    ForgetRemoteConfiguration();
    // The vector stays and just the key is withheld. List and addresses are good here, so the
    // failure must come from the security step.
    m_publisher.SetSecurity(std::nullopt, std::string(testsupport::publisher_vectors::kIvHex));
    Completion insecure = SetUpFromConfiguration(std::string(kListName));
    EXPECT_EQ("65538 Fail to get config (SecurityKey)", insecure.Text());
    EXPECT_FALSE(insecure.Connector());
}

TEST_F(QCMConnectorLaunchTest, ADictionaryConnectorNeedsBothAddressesAndAGameCode)
{
    Json::Value noLog = Configuration();
    noLog.removeMember("game_log_url");
    Json::Value noPush = Configuration();
    noPush.removeMember("push_url");
    const struct {
        Json::Value configuration;
        std::optional<std::string> gameCode;
        bool made;
    } cases[] = {
        {Configuration(), std::string(SdkFixtures::kGameCode), true},
        {noLog, std::string(SdkFixtures::kGameCode), false},
        {noPush, std::string(SdkFixtures::kGameCode), false},
        {Configuration(), std::string(""), false},
        {Configuration(), std::nullopt, false},
        {Json::Value(), std::string(SdkFixtures::kGameCode), false},
        {Json::Value(Json::arrayValue), std::string(SdkFixtures::kGameCode), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.made, static_cast<bool>(QCMConnector::initWithDictionary_gameCode(c.configuration, c.gameCode)))
            << c.configuration.toStyledString() << c.gameCode.value_or("(absent)");
        // The push in the launch options must not change the verdict: both factories accept and
        // refuse the same inputs.
        EXPECT_EQ(c.made, static_cast<bool>(QCMConnector::initWithDictionary_gameCode_launchOptions(
                              c.configuration, c.gameCode, LaunchedFromPush(1))));
    }
}

} // namespace
