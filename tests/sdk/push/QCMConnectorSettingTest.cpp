/*
 * Checks the query that asks the push service whether this device accepts pushes. The connector
 * sends a GET with the service code and the enciphered device key, and the completion receives a
 * result together with the allowed flag. The tests cover the form of the request, how replies map
 * to result and flag, and the refusal when no key is set. Asking leaves no log record, unlike
 * registering with a user key.
 */
#include "sdk/core/device/GetUniqueDeviceKey.h"
#include "sdk/push/QCMConnector.h"
#include "tests/sdk/push/PushClientTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

namespace {

using pushtest::Completion;
using testsupport::FakePushService;
using testsupport::FakePushSettingQuery;

using QCMConnectorSetting = pushtest::PushClientTest;

TEST_F(QCMConnectorSetting, QueryCarriesTheServiceCodeAndTheEncipheredDeviceKey)
{
    Completion done;
    EXPECT_TRUE(Connector()->sendGetMobileDeviceInfo(done.Setting()));
    ASSERT_TRUE(done.Wait());
    EXPECT_EQ("0 Success", done.Text());
    EXPECT_TRUE(done.Allowed());

    std::vector<FakePushSettingQuery> queries = m_publisher.Push().SettingQueries();
    ASSERT_EQ(1u, queries.size());
    EXPECT_EQ(testsupport::SdkFixtures::kGameCode, queries[0].serviceCode);
    // A position of 0 means the query starts with this text, which fixes the order of the two
    // parameters.
    EXPECT_EQ(0u,
              queries[0].query.find(std::string("serviceCode=") + testsupport::SdkFixtures::kGameCode + "&deviceKey="));
    EXPECT_EQ(GetUniqueDeviceKey::getUniqueDeviceKey(), queries[0].deviceKey.value_or("(does not decipher)"));
    const testsupport::FakeRequestRecord request = m_publisher.Requests()[0];
    EXPECT_EQ("GET", request.method);
    // The call takes no cookie and a GET has no body, so neither header belongs here.
    EXPECT_FALSE(request.HasHeader("Cookie"));
    EXPECT_FALSE(request.HasHeader("Content-Type"));
}

TEST_F(QCMConnectorSetting, TheReplyDecidesTheSetting)
{
    // A flag of 0 means allowed and 1 means not allowed; an absent or differently spelled flag
    // counts as not allowed. The device object must be present, whereas errorCode may be absent. A
    // non-zero errorCode wins even over a device that would allow pushes, and a reply without a
    // usable device reads as a time-out.
    const struct {
        const char* reply;
        const char* expected;
        bool allowed;
    } cases[] = {
        {"{\"device\":{\"PushAllowFlag\":0}}", "0 Success", true},
        {"{\"device\":{\"PushAllowFlag\":1}}", "0 Success", false},
        {"{\"device\":{}}", "0 Success", false},
        {"{\"device\":{\"pushAllowFlag\":0}}", "0 Success", false},
        {"{\"errorCode\":0,\"device\":{\"PushAllowFlag\":0}}", "0 Success", true},
        {"{\"errorCode\":0}", "69633 Request time out", false},
        {"{\"errorCode\":5,\"device\":{\"PushAllowFlag\":0}}", "65538 Error code: 5", false},
        {"{}", "69633 Request time out", false},
        {"", "69633 Request time out", false},
        {"device", "69633 Request time out", false},
    };
    std::shared_ptr<QCMConnector> connector = Connector();
    for (const auto& c : cases) {
        m_publisher.QueueReply("GET", FakePushService::kDevicesPath, c.reply);
        testsupport::LogCapture log;
        Completion done;
        EXPECT_TRUE(connector->sendGetMobileDeviceInfo(done.Setting()));
        ASSERT_TRUE(done.Wait()) << c.reply;
        EXPECT_EQ(c.expected, done.Text()) << c.reply;
        EXPECT_EQ(c.allowed, done.Allowed()) << c.reply;
        // The second character is '9' in "69633" but '5' in "65538" and a space in "0 Success", so
        // exactly the time-out rows expect one log line.
        EXPECT_EQ(c.expected[1] == '9' ? 1u : 0u, log.Count()) << c.reply;
    }
    EXPECT_TRUE(testsupport::PublisherLogRecords::Settled(m_publisher, 0.2).empty());
}

TEST_F(QCMConnectorSetting, WithoutTheSecurityKeyNothingIsAsked)
{
    std::shared_ptr<QCMConnector> connector =
        QCMConnector::initWithDictionary_gameCode(Configuration(), std::string(testsupport::SdkFixtures::kGameCode));
    Completion done;
    // The refusal shows both in the return value and in a completion that has already run, so no
    // wait is needed.
    EXPECT_FALSE(connector->sendGetMobileDeviceInfo(done.Setting()));
    EXPECT_EQ("65538 No security", done.Text());
    EXPECT_FALSE(done.Allowed());
    EXPECT_TRUE(m_publisher.Requests().empty());
}

} // namespace
