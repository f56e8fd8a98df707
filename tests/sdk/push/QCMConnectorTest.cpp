/*
 * Checks device registration with the push service: what the request carries, how the reply
 * becomes a result, when a log record follows and what stops a request from leaving. Bad input is
 * refused at once, with a false return and an immediate completion, while network and service
 * failures arrive later through the completion after a true return. A record is written just for a
 * successful registration through the forms that take a user key. The last test looks at the
 * message classes on their own, without a connector.
 */
#include "sdk/push/QCMConnector.h"

#include "sdk/core/CVConfiguration.h"
#include "sdk/core/device/GetUniqueDeviceKey.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/push/CVGetMobileDeviceInfo_Req.h"
#include "sdk/push/CVPushInfo.h"
#include "sdk/push/CVUpdatePushInfo_Req.h"
#include "tests/sdk/push/PushClientTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/publisher/PublisherCipher.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using pushtest::Completion;
using testsupport::FakePushRegistration;
using testsupport::FakePushService;
using testsupport::FakeReplyOptions;
using testsupport::PublisherLogRecords;

// Registers through the form that takes a cookie and a user key, with allow flag 0.
class RegistrationTest : public pushtest::PushClientTest {
  protected:
    // Registers and waits for the completion.
    Completion Register(const std::shared_ptr<QCMConnector>& connector, const std::string& registrationId,
                        const std::optional<std::string>& userKey = std::nullopt)
    {
        Completion done;
        // True means that the request was started, not that it succeeded; tests that expect a
        // service failure use this helper too.
        EXPECT_TRUE(connector->sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(
            std::string(kCookie), registrationId, 0, userKey, done.Result()));
        EXPECT_TRUE(done.Wait());
        return done;
    }
};
using QCMConnectorTest = RegistrationTest;

TEST_F(QCMConnectorTest, AnEmptyRegistrationIdSendsNothing)
{
    std::shared_ptr<::QCMConnector> connector = Connector();
    // An absent id and an empty one must be refused alike.
    for (const std::optional<std::string>& id : {std::optional<std::string>(), std::optional<std::string>("")}) {
        Completion done;
        EXPECT_FALSE(connector->sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(
            std::string(kCookie), id, 0, std::nullopt, done.Result()));
        // Without any pumping the count is already 1, so the refusal is reported synchronously and
        // once.
        EXPECT_EQ(1, done.Calls());
        EXPECT_EQ("86017 RegistrationId is nil", done.Text());
        EXPECT_EQ("REVAVURI_ZAZ", done.Domain());
        // A null completion must be tolerated on the refusal path: the call still returns false.
        EXPECT_FALSE(connector->sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(
            std::string(kCookie), id, 0, std::nullopt, nullptr));
        // This reuses the same recorder, so the text checked next is the one delivered by the form
        // without a user key.
        EXPECT_FALSE(
            connector->sendUpdatePushInfo_registrationId_pushAllowFlag_completion(std::nullopt, id, 0, done.Result()));
        EXPECT_EQ("86017 RegistrationId is nil", done.Text());
    }
    EXPECT_TRUE(PublisherLogRecords::Settled(m_publisher, 0.2).empty());
    EXPECT_TRUE(m_publisher.Requests().empty());
}

TEST_F(QCMConnectorTest, RegistrationSendsThePushInformationWithTheEncipheredDeviceKey)
{
    Completion done = Register(Connector(), "a1b2c3");
    EXPECT_EQ("0 Success", done.Text());

    std::vector<FakePushRegistration> registrations = m_publisher.Push().Registrations();
    ASSERT_EQ(1u, registrations.size());
    const FakePushRegistration& sent = registrations[0];
    Json::Value information = sent.body["pushInformation"];
    // The information is wrapped in a single outer member, with nothing beside it.
    EXPECT_EQ(1u, sent.body.size());
    EXPECT_EQ((std::vector<std::string>{"deviceKey", "pushAllowFlag", "pushRegistrationID", "pushServiceType",
                                        "serviceCode", "userKey"}),
              information.getMemberNames());
    EXPECT_EQ(Json::Value("a1b2c3"), information["pushRegistrationID"]);
    EXPECT_EQ(Json::Value(0), information["pushAllowFlag"]);
    EXPECT_EQ(Json::Value(1), information["pushServiceType"]);
    EXPECT_EQ(Json::Value(testsupport::SdkFixtures::kGameCode), information["serviceCode"]);
    EXPECT_EQ(Json::Value(""), information["userKey"]);
    // The device key is sent as upper-case hex in groups of 32 digits, that is in whole 16-byte
    // blocks. The next check deciphers it, because the pattern alone would accept the wrong
    // content.
    EXPECT_THAT(information["deviceKey"].asString(), ::testing::MatchesRegex("([0-9A-F]{32})+"));
    EXPECT_EQ(GetUniqueDeviceKey::getUniqueDeviceKey(), sent.deviceKey.value_or("(does not decipher)"));
    EXPECT_EQ(kCookie, sent.cookie);
    EXPECT_EQ("application/json", sent.contentType);

    std::vector<testsupport::PublisherLogRecord> records = PublisherLogRecords::Await(m_publisher, 1);
    ASSERT_EQ(1u, records.size());
    ExpectPushRecord(records[0], 1, "");
    // A registration record has just the common details, with no SenderId or ReceiverId as in
    // launch and in-game push records.
    EXPECT_EQ((std::vector<std::string>{"DeviceLocale", "GameCode", "Now", "TID"}), records[0].DetailNames());
    // Await stops at the expected number; settling afterwards would reveal a second record.
    EXPECT_TRUE(PublisherLogRecords::Settled(m_publisher, 0.2).size() == 1);
}

TEST_F(QCMConnectorTest, TheUserKeyGoesToTheBodyAndTheRecord)
{
    Register(Connector(), "a1b2c3", std::string("user9"));
    ASSERT_EQ(1u, m_publisher.Push().Registrations().size());
    EXPECT_EQ("user9", m_publisher.Push().Registrations()[0].body["pushInformation"]["userKey"].asString());
    std::vector<testsupport::PublisherLogRecord> records = PublisherLogRecords::Await(m_publisher, 1);
    ASSERT_EQ(1u, records.size());
    // The same key must appear in the record's I_ChannelUserId, so the service and the log agree
    // on the user.
    ExpectPushRecord(records[0], 1, "user9");
}

TEST_F(QCMConnectorTest, TheServiceReplyDecidesTheResult)
{
    // Logging is switched on because this test also counts and reads the log lines.
    CVConfiguration::sharedConfiguration()->setUseLog(true);
    FakeReplyOptions cut;
    // The reply breaks off after three bytes, so its errorCode 0 never arrives whole and the row
    // must end as a time-out.
    cut.resetAfterBytes = 3;
    // A reply counts as an answer if it is an object with an errorCode, and the text "7" is read
    // like the number 7. An empty body, HTML, an object without errorCode and an array all end as
    // a time-out. The last column is the number of log records that the row adds.
    const struct {
        const char* reply;
        FakeReplyOptions options;
        const char* expected;
        size_t records;
    } cases[] = {
        {"{\"errorCode\":0}", {}, "0 Success", 1},
        {"{\"errorCode\":5}", {}, "65538 Error code: 5", 0},
        {"{\"errorCode\":\"7\"}", {}, "65538 Error code: 7", 0},
        {"", {}, "69633 Request time out", 0},
        {"<html>busy</html>", {}, "69633 Request time out", 0},
        {"{\"result\":0}", {}, "69633 Request time out", 0},
        {"[0]", {}, "69633 Request time out", 0},
        {"{\"errorCode\":0,\"more\":\"padding\"}", cut, "69633 Request time out", 0},
    };
    std::shared_ptr<::QCMConnector> connector = Connector();
    const std::string deviceKey = GetUniqueDeviceKey::getUniqueDeviceKey();
    size_t records = 0;
    for (const auto& c : cases) {
        m_publisher.QueueReply("POST", FakePushService::kDevicesPath, c.reply, c.options);
        testsupport::LogCapture log;
        Completion done = Register(connector, "feedface01");
        EXPECT_EQ(c.expected, done.Text()) << c.reply;
        // The fake keeps records across rows, so the expected number is a running total: 1 after
        // the first row and still 1 after the last. A failed registration that wrote a record
        // would raise it.
        records += c.records;
        EXPECT_EQ(records, PublisherLogRecords::AwaitAndSettle(m_publisher, records).size()) << c.reply;

        // Both characters are needed to single out 69633: code 65538 also starts with '6' but is
        // an answer from the service and is not complained about in the log.
        const bool failed = c.expected[0] == '6' && c.expected[1] == '9';
        size_t complaints = 0;
        for (const std::string& line : log.Lines()) {
            // Counts lines that begin with the connector's prefix, so other log output does not
            // disturb the expected number.
            complaints += line.find("QCMConnector : ") == 0;
            // Neither the device key nor the registration id may show up in a log line, whatever
            // the reply. The id passed above is distinctive so that a match cannot be a
            // coincidence.
            EXPECT_EQ(std::string::npos, line.find(deviceKey)) << line;
            EXPECT_EQ(std::string::npos, line.find("feedface01")) << line;
        }
        EXPECT_EQ(failed ? 1u : 0u, complaints) << c.reply;
    }
}

TEST_F(QCMConnectorTest, ADeadServerIsATimeOut)
{
    std::shared_ptr<::QCMConnector> connector = Connector();
    // With the service stopped the request is still started, so Register() gets its true return
    // and the failure comes through the completion. An unreachable service reads the same as an
    // unusable reply.
    m_publisher.Stop();
    EXPECT_EQ("69633 Request time out", Register(connector, "a1b2c3").Text());
}

TEST_F(QCMConnectorTest, TheFormWithoutUserKeySendsNoRecord)
{
    Completion done;
    EXPECT_TRUE(Connector()->sendUpdatePushInfo_registrationId_pushAllowFlag_completion(std::nullopt, std::string("a1"),
                                                                                        1, done.Result()));
    ASSERT_TRUE(done.Wait());
    EXPECT_EQ("0 Success", done.Text());
    ASSERT_EQ(1u, m_publisher.Push().Registrations().size());
    const FakePushRegistration sent = m_publisher.Push().Registrations()[0];
    // This form has no user key to give, yet the body still carries the member as an empty string.
    EXPECT_EQ(Json::Value(""), sent.body["pushInformation"]["userKey"]);
    EXPECT_EQ(Json::Value(1), sent.body["pushInformation"]["pushAllowFlag"]);
    // An absent cookie means no Cookie header at all, not an empty one.
    EXPECT_FALSE(m_publisher.Requests()[0].HasHeader("Cookie"));
    // Success alone does not produce a record; the form without a user key stays silent.
    EXPECT_TRUE(PublisherLogRecords::Settled(m_publisher).empty());
}

TEST_F(QCMConnectorTest, DeviceTokenBytesBecomeLowerCaseHex)
{
    std::vector<uint8_t> token;
    for (int n = 0; n < 32; ++n)
        token.push_back(static_cast<uint8_t>(0xE0 + n * 7));
    std::shared_ptr<::QCMConnector> connector = Connector();
    Completion done;
    EXPECT_TRUE(connector->sendUpdatePushInfo_deviceToken_pushAllowFlag_userKey_completion(
        std::string(kCookie), token, 0, std::nullopt, done.Result()));
    ASSERT_TRUE(done.Wait());
    EXPECT_EQ("0 Success", done.Text());
    ASSERT_EQ(1u, m_publisher.Push().Registrations().size());
    const std::string id =
        m_publisher.Push().Registrations()[0].body["pushInformation"]["pushRegistrationID"].asString();
    // 32 bytes at two digits each make 64 digits; a lost leading zero would shorten the text.
    EXPECT_THAT(id, ::testing::MatchesRegex("[0-9a-f]{64}")) << id;
    // The first eight bytes are e0, e7, ee, f5, fc, 03, 0a and 11.
    EXPECT_EQ("e0e7eef5fc030a11", id.substr(0, 16));
    EXPECT_EQ(1u, PublisherLogRecords::Await(m_publisher, 1).size());

    for (const std::optional<std::vector<uint8_t>>& none :
         {std::optional<std::vector<uint8_t>>(), std::optional<std::vector<uint8_t>>(std::vector<uint8_t>())}) {
        Completion refused;
        EXPECT_FALSE(connector->sendUpdatePushInfo_deviceToken_pushAllowFlag_userKey_completion(
            std::string(kCookie), none, 0, std::nullopt, refused.Result()));
        // The refusal names the device token and not the registration id, so the token is checked
        // before it is turned into hex.
        EXPECT_EQ("86017 deviceToken is nil", refused.Text());
    }
    // Still the one registration from above, so the refused tokens sent nothing.
    EXPECT_EQ(1u, m_publisher.Push().Registrations().size());
}

TEST_F(QCMConnectorTest, WithoutTheSecurityKeyNothingLeavesTheDevice)
{
    namespace vectors = testsupport::publisher_vectors;
    // The rows are no key and vector at all, a key of just 8 hex digits, and a good key with an
    // empty vector. Each must be treated as having no security, so setting an unusable pair is no
    // better than setting none.
    const struct {
        std::optional<std::string> key;
        std::optional<std::string> iv;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {std::string("00112233"), std::string(vectors::kIvHex)},
        {std::string(vectors::kKeyHex), std::string("")},
    };
    for (const auto& c : cases) {
        std::shared_ptr<::QCMConnector> connector = ::QCMConnector::initWithDictionary_gameCode(
            Configuration(), std::string(testsupport::SdkFixtures::kGameCode));
        // Key and vector are both given or both absent in the table, so testing the key is enough
        // before reading both.
        if (c.key)
            connector->setCryptoOption_initVector(*c.key, *c.iv);
        Completion done;
        EXPECT_FALSE(connector->sendUpdatePushInfo_registrationId_pushAllowFlag_userKey_completion(
            std::string(kCookie), std::string("a1b2c3"), 0, std::nullopt, done.Result()));
        EXPECT_EQ("65538 No security", done.Text());
    }
    // Log traffic is checked as well as requests, since a refused registration must not be
    // recorded either.
    EXPECT_TRUE(PublisherLogRecords::Settled(m_publisher, 0.2).empty());
    EXPECT_TRUE(m_publisher.Requests().empty());
}

TEST_F(QCMConnectorTest, RecordsAndRequestsOfThePushInformation)
{
    // The service code is absent on purpose: getData() then leaves the member out, whereas the
    // user key that was not given appears as an empty string.
    const CVPushInfo info = CVPushInfo::initWithRegistraionId_deviceKey_serviceCode_flag("id1", "KEY", std::nullopt, 1);
    EXPECT_EQ(
        (std::vector<std::string>{"deviceKey", "pushAllowFlag", "pushRegistrationID", "pushServiceType", "userKey"}),
        info.getData().getMemberNames());
    // The exact text fixes the member order, the compact form without spaces and the number type
    // of the flag.
    EXPECT_EQ("{\"pushInformation\":{\"deviceKey\":\"KEY\",\"pushAllowFlag\":1,\"pushRegistrationID\":\"id1\","
              "\"pushServiceType\":1,\"userKey\":\"\"}}",
              CVUpdatePushInfo_Req::initWithData(info).getJsonString().value_or(""));

    const CVPushInfo read = CVPushInfo::initWithJsonString("{\"pushRegistrationID\":\"id2\",\"serviceCode\":\"S\"}");
    EXPECT_EQ("id2", read.pushRegistrationId().value_or("?"));
    // A member that the JSON lacks falls back by kind: the flag to 0 and the user key to an empty
    // string, while the device key stays absent.
    EXPECT_EQ(0, read.pushAllowFlag());
    EXPECT_EQ("", read.userKey().value_or("?"));
    EXPECT_FALSE(read.deviceKey());
    // Text that does not parse leaves even the user key absent, unlike an object that merely lacks
    // it. getData() then writes the two numeric members alone.
    const CVPushInfo unset = CVPushInfo::initWithJsonString("not json");
    EXPECT_FALSE(unset.pushRegistrationId());
    EXPECT_FALSE(unset.userKey());
    EXPECT_EQ((std::vector<std::string>{"pushAllowFlag", "pushServiceType"}), unset.getData().getMemberNames());

    EXPECT_EQ("QSP2::MS::UpdatePushInfo_Req", CVUpdatePushInfo_Req::getMsgId());
    // The message id speaks of an update although the class asks for information; a change to
    // match the class name would break this check.
    EXPECT_EQ("QSP2::MS::UpdateMobileDeviceInfo_Req", CVGetMobileDeviceInfo_Req::init().msgid());
    EXPECT_EQ("", CVGetMobileDeviceInfo_Req::init().serviceCode());
    EXPECT_EQ("2.1.4_r2", ::QCMConnector::getVersion());
}

} // namespace
