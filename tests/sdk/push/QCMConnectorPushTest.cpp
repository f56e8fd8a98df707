/*
 * Checks in-game pushes from one player to several others: the JSON body sent to the service, the
 * log record per receiver, and the refusals made before anything is sent. Send() runs one push to
 * completion and picks out what the fake service received for it. Parameters are renamed on the
 * way, for example message becomes payload and to becomes targetUserList. Log records follow after
 * the push has succeeded, on connections of their own, so tests wait for them separately.
 */
#include "sdk/push/QCMConnector.h"
#include "tests/sdk/push/PushClientTest.h"
#include "tests/support/net/FakeReplyOptions.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using pushtest::Completion;
using testsupport::FakeIngamePush;
using testsupport::FakePushService;
using testsupport::PublisherLogRecords;

// Supplies a complete parameter set, which tests extend or cut down, and a blocking way to send
// it.
class IngamePushTest : public pushtest::PushClientTest {
  protected:
    static Json::Value Params()
    {
        Json::Value params(Json::objectValue);
        params["serviceCode"] = testsupport::SdkFixtures::kGameCode;
        params["userKey"] = "sender1";
        params["message"]["text"] = "Come back!";
        params["to"].append("alice");
        params["to"].append("bob");
        params["to"].append("carol");
        return params;
    }

    // Sends the push and returns what the service received (null body when nothing came).
    FakeIngamePush Send(const Json::Value& params, std::string* result = nullptr)
    {
        // The service keeps earlier pushes, so only a grown count proves that this one arrived.
        // With two before and still two after, an empty push is returned and not the stale second
        // one.
        const size_t before = m_publisher.Push().IngamePushes().size();
        Completion done;
        // The temporary connector pointer is released at the end of this statement, before the
        // wait, so the answer must arrive without the test holding the connector.
        Connector()->sendPush_completion(params, done.Result());
        EXPECT_TRUE(done.Wait());
        if (result)
            *result = done.Text();
        std::vector<FakeIngamePush> pushes = m_publisher.Push().IngamePushes();
        return pushes.size() > before ? pushes.back() : FakeIngamePush();
    }
};
using QCMConnectorPushTest = IngamePushTest;

TEST_F(QCMConnectorPushTest, TheBodyAndOneRecordPerReceiver)
{
    Json::Value params = Params();
    params["channelCode"] = "KAKAO";
    params["signExtraData"]["appId"] = "kakao-app";
    params["signExtraData"]["sdkVersion"] = "1.4";
    params["signExtraData"]["accessToken"] = "kakao-token";
    std::string result;
    const FakeIngamePush sent = Send(params, &result);
    EXPECT_EQ("0 Success", result);

    // JsonCpp returns member names in sorted order, so the expected list is alphabetical and says
    // nothing about the order on the wire. Comparing the whole list also catches members that
    // should not be there.
    EXPECT_EQ((std::vector<std::string>{"channelCode", "payload", "reserveDate", "senderType", "serviceCode",
                                        "signExtraData", "targetUserList", "userKey"}),
              sent.body.getMemberNames());
    EXPECT_EQ(Json::Value(0), sent.body["senderType"]);
    EXPECT_EQ(Json::Value(testsupport::SdkFixtures::kGameCode), sent.body["serviceCode"]);
    EXPECT_EQ(Json::Value("sender1"), sent.body["userKey"]);
    EXPECT_EQ(params["message"], sent.body["payload"]);
    EXPECT_EQ(params["to"], sent.body["targetUserList"]);
    // An unset reserve date is sent as an empty string, not left out.
    EXPECT_EQ(Json::Value(""), sent.body["reserveDate"]);
    EXPECT_EQ(Json::Value("1"), sent.body["channelCode"]);
    EXPECT_EQ("kakao-app", sent.body["signExtraData"]["client_id"].asString());
    EXPECT_EQ("1.4", sent.body["signExtraData"]["sdkver"].asString());
    // The access token must not travel in plain text. The next check then shows that the fake can
    // decipher it back to the original with the shared key and vector.
    EXPECT_NE("kakao-token", sent.body["signExtraData"]["accessToken"].asString());
    EXPECT_EQ("kakao-token", sent.accessToken.value_or("(does not decipher)"));
    EXPECT_EQ("application/json", sent.contentType);
    EXPECT_FALSE(sent.hasCookie);

    std::vector<testsupport::PublisherLogRecord> records = PublisherLogRecords::Await(m_publisher, 3);
    ASSERT_EQ(3u, records.size());
    // The three logs travel on parallel connections, so they may arrive in any order.
    std::set<std::string> receivers;
    for (const testsupport::PublisherLogRecord& record : records) {
        // The record's channel user is the sender; the receiver appears in the details alone.
        ExpectPushRecord(record, 2, "sender1");
        receivers.insert(record.details["ReceiverId"].asString());
    }
    // Three records and three distinct names together mean that no receiver was logged twice or
    // left out.
    EXPECT_EQ((std::set<std::string>{"alice", "bob", "carol"}), receivers);
}

TEST_F(QCMConnectorPushTest, ChannelCodeAndReserveDate)
{
    // Upper or lower case of "kakao" makes no difference and gives "1". The other rows fall back
    // to "0": other channel names, the number 2, and a code that is not given.
    const struct {
        Json::Value channelCode;
        const char* expected;
    } cases[] = {
        {Json::Value("KAKAO"), "1"},    {Json::Value("kakao"), "1"}, {Json::Value("corvanes"), "0"},
        {Json::Value("facebook"), "0"}, {Json::Value(2), "0"},       {Json::Value(), "0"},
    };
    for (const auto& c : cases) {
        Json::Value params = Params();
        // The null row leaves the member out altogether, so it tests an absent code and not an
        // explicit null.
        if (!c.channelCode.isNull())
            params["channelCode"] = c.channelCode;
        EXPECT_EQ(Json::Value(c.expected), Send(params).body["channelCode"]) << c.channelCode.toStyledString();
    }
    Json::Value later = Params();
    later["reserveDate"] = "2024-01-01 09:00:00";
    EXPECT_EQ(Json::Value("2024-01-01 09:00:00"), Send(later).body["reserveDate"]);
}

TEST_F(QCMConnectorPushTest, SignExtraDataStopsAtTheFirstAbsentValue)
{
    // Values are taken in the order appId, sdkVersion, accessToken, and the first gap ends the
    // copying. With appId and accessToken given, sdkVersion is the gap, so client_id is sent alone
    // and the token is dropped.
    const struct {
        std::vector<const char*> given;
        std::vector<std::string> sent;
    } cases[] = {
        {{}, {}},
        {{"sdkVersion", "accessToken"}, {}},
        {{"appId"}, {"client_id"}},
        {{"appId", "accessToken"}, {"client_id"}},
        {{"appId", "sdkVersion"}, {"client_id", "sdkver"}},
        {{"appId", "sdkVersion", "accessToken"}, {"accessToken", "client_id", "sdkver"}},
    };
    for (const auto& c : cases) {
        Json::Value params = Params();
        params["signExtraData"] = Json::Value(Json::objectValue);
        // Empty strings are enough to continue, so what counts is that a value is present, not
        // that it has content.
        for (const char* key : c.given)
            params["signExtraData"][key] = "";
        const FakeIngamePush sent = Send(params);
        EXPECT_EQ(c.sent, sent.body["signExtraData"].getMemberNames()) << c.given.size();
        if (sent.body["signExtraData"].isMember("accessToken")) {
            // An empty token is still enciphered: it must decipher to an empty string, not fail to
            // decipher.
            EXPECT_EQ("", sent.accessToken.value_or("(does not decipher)"));
        }
    }
    Json::Value none = Params();
    EXPECT_EQ(Json::Value(Json::objectValue), Send(none).body["signExtraData"]);
}

TEST_F(QCMConnectorPushTest, AFailedConnectionGivesNetworkUnavailableAndNoRecord)
{
    testsupport::FakeReplyOptions cut;
    // The connection is reset after two bytes of the reply, so even an accepting reply does not
    // count when it arrives incomplete.
    cut.resetAfterBytes = 2;
    m_publisher.QueueReply("POST", FakePushService::kIngamePath, "{\"accepted\":true}", cut);
    std::string result;
    Send(Params(), &result);
    EXPECT_EQ("65539 Network unavailable", result);
    // This check has to come before the second push, because a successful push writes records of
    // its own.
    EXPECT_TRUE(PublisherLogRecords::Settled(m_publisher).empty());

    // Any reply that arrives whole is a success, whatever its status or body.
    testsupport::FakeReplyOptions refused;
    refused.status = 500;
    m_publisher.QueueReply("POST", FakePushService::kIngamePath, "not json", refused);
    Send(Params(), &result);
    EXPECT_EQ("0 Success", result);
}

TEST_F(QCMConnectorPushTest, MissingParametersOrSecuritySendNothing)
{
    for (const char* key : {"serviceCode", "userKey", "message", "to"}) {
        Json::Value params = Params();
        params.removeMember(key);
        Completion done;
        Connector()->sendPush_completion(params, done.Result());
        // There is no wait here: a refusal calls the completion before sendPush_completion
        // returns.
        EXPECT_EQ("86017 parmas is nil", done.Text()) << key;
    }
    Completion absent;
    Connector()->sendPush_completion(Json::Value(), absent.Result());
    EXPECT_EQ("86017 parmas is nil", absent.Text());

    // Built by hand because Connector() would set the key and vector, whose absence is the point
    // here.
    std::shared_ptr<QCMConnector> connector =
        QCMConnector::initWithDictionary_gameCode(Configuration(), std::string(testsupport::SdkFixtures::kGameCode));
    Completion insecure;
    connector->sendPush_completion(Params(), insecure.Result());
    EXPECT_EQ("65538 No security", insecure.Text());

    // The settling time comes first so that a stray late request would be in the list when it is
    // checked next.
    EXPECT_TRUE(PublisherLogRecords::Settled(m_publisher, 0.2).empty());
    EXPECT_TRUE(m_publisher.Requests().empty());
}

} // namespace
