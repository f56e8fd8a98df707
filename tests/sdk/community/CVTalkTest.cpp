/*
 * Drives the community client's talk, activation and execute calls against the fake publisher and
 * checks both the reported outcome and the requests that arrived. Sending a talk message takes two
 * requests: one makes a group, and the group number in its reply becomes part of the path that the
 * message is posted to. Client and fake must share one key and vector, as bodies and replies
 * travel enciphered. Refusals of bad arguments are reported during the call itself, while outcomes
 * of requests arrive later and have to be waited for.
 */
#include "sdk/community/CVChannelAccess.h"
#include "sdk/community/CVCommunity.h"
#include "sdk/core/CVConfiguration.h"
#include "tests/sdk/community/CommunityTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/FacebookScript.h"
#include "tests/support/net/publisher/FakeCommunityService.h"
#include "tests/support/net/publisher/PublisherVectors.h"
#include "tests/support/sdk/SdkFixtures.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

namespace {

using communitytest::Outcome;
using communitytest::Parsed;
using communitytest::Recorded;
using testsupport::FakeCommunityService;

using ResultDone = Recorded<CVCommunity::ResultCompletion>;
using CodeDone = Recorded<CVCommunity::CodeCompletion>;
using InfoDone = Recorded<CVCommunity::ExecuteInfoCompletion>;

constexpr const char* kGroupsPath = "/talk/v2-3/groups";
// The 17 is the group number from the reply to the group request, so a message reaches this path
// only if the client carried that number over.
constexpr const char* kTalksPath = "/talk/v2-3/groups/17/talks";
constexpr const char* kActivatePath = "/community/v2-3/application/activate";

// Sets the same key and vector that the fixture's constructor gives the fake. Otherwise the fake
// could not decipher the requests, nor the client the replies.
std::shared_ptr<CVCommunity> ClientOn(const Json::Value& table)
{
    std::shared_ptr<CVCommunity> client =
        CVCommunity::initWithDictionary_gameCode(table, std::string(testsupport::SdkFixtures::kGameCode));
    client->setCryptoOption_initVector(std::string(testsupport::publisher_vectors::kKeyHex),
                                       std::string(testsupport::publisher_vectors::kIvHex));
    return client;
}

// Adds a client whose configuration names a talk service. A test may replace m_client, and the
// Talk helper then uses the new one.
class CVTalk : public communitytest::CommunityTest {
  protected:
    // Sends one message and waits for its completion. The returned recorder shares its state with
    // the callback, so the outcome can still be read from the copy.
    ResultDone Talk(const CVCommunity::Text& userKey, const CVCommunity::Text& message)
    {
        ResultDone done;
        // The extra "x" is there to show that of this object only the service code reaches the
        // message body.
        m_client->sendTalk_message_object_completion(userKey, message, Parsed(R"({"serviceCode": "GFK01", "x": 1})"),
                                                     done.Callback());
        EXPECT_TRUE(done.Wait());
        return done;
    }

    // "METHOD path" of each request with what it carried deciphered.
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> sent;
        for (const testsupport::FakeCommunityCall& call : m_publisher.Community().Calls())
            sent.push_back(call.request.method + " " + call.request.path + " " + call.plain.value_or("(none)"));
        return sent;
    }

    // Made after the base constructor has set the fake's cipher, as members of a derived class are
    // initialised after its base.
    std::shared_ptr<CVCommunity> m_client = ClientOn(FakeCommunityService::ConfigurationWithTalk());
};

// Covers an empty and an absent value for each of the two texts, with the other one valid, so that
// each check is exercised alone.
TEST_F(CVTalk, AMissingKeyOrMessageIsRefusedBeforeAnyRequest)
{
    const struct {
        CVCommunity::Text userKey;
        CVCommunity::Text message;
    } cases[] = {{std::string("1002"), std::string()},
                 {std::string("1002"), std::nullopt},
                 {std::string(), std::string("hi")},
                 {std::nullopt, std::string("hi")}};
    CVConfiguration::sharedConfiguration()->setUseLog(true);
    testsupport::LogCapture log;
    for (const auto& row : cases) {
        ResultDone done;
        m_client->sendTalk_message_object_completion(row.userKey, row.message, Json::Value(), done.Callback());
        // Read without waiting: the refusal must reach the completion before the call returns.
        ASSERT_EQ(1, done.Calls());
        EXPECT_EQ("86017 cn or message is empty", Outcome(done.Arg<0>()));
    }
    // One log line for each of the four rows, which is why logging was switched on above.
    EXPECT_EQ(4u, log.Count("] cn or message is empty."));
    EXPECT_TRUE(m_publisher.Requests().empty());
}

// The order of the two requests matters here, since the message path needs the group number from
// the first reply.
TEST_F(CVTalk, AMessageGoesIntoTheNewGroupWithContentTypeThreeAndTheServiceCodeOnly)
{
    EXPECT_EQ("0 Success", Outcome(Talk(std::string("1002"), std::string("hello")).Arg<0>()));
    EXPECT_EQ((std::vector<std::string>{
                  R"(POST /talk/v2-3/groups {"buddiesCn":["1002"],"fixedGroupFlag":"N"})",
                  R"(POST /talk/v2-3/groups/17/talks {"content":"hello","contentType":3,"serviceCode":"GFK01"})"}),
              Sent());
    EXPECT_EQ("text/plain", m_publisher.RequestsTo(kTalksPath).at(0).Header("Content-Type"));
}

TEST_F(CVTalk, TheGroupAndMessageRepliesDecideTheOutcome)
{
    // Each row gives the replies to the group and message requests, the outcome, and how many
    // messages may be sent. A reply without a group number, or with an empty one, ends the attempt
    // with no message. The number may be text or an integer: "17" and 17 both lead on to the
    // message. There, a talkSeq of 0 or a missing one is a failure, while "5" succeeds.
    const struct {
        const char* groupReply;
        const char* talkReply;
        const char* outcome;
        size_t messages;
    } cases[] = {
        {R"({"code":3})", nullptr, "65537 makeTalkGroup.Fail", 0},
        {R"({"groupSeq":""})", nullptr, "65537 makeTalkGroup.Fail", 0},
        {R"({"groupSeq":"17"})", R"({"talkSeq":0})", "65537 Unknown", 1},
        {R"({"groupSeq":17})", R"({"code":9})", "65537 Unknown", 1},
        {R"({"groupSeq":17})", R"({"talkSeq":"5"})", "0 Success", 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.groupReply + std::string(" ") + (row.talkReply ? row.talkReply : ""));
        // The fake keeps requests across rows, so each row compares against the count before it.
        const size_t before = m_publisher.RequestsTo(kTalksPath).size();
        // Replies must be queued before the call, and enciphered, because the client deciphers
        // what it receives.
        m_publisher.QueueReply("POST", kGroupsPath, Enciphered(row.groupReply));
        if (row.talkReply)
            m_publisher.QueueReply("POST", kTalksPath, Enciphered(row.talkReply));
        EXPECT_EQ(row.outcome, Outcome(Talk(std::string("1002"), std::string("hi")).Arg<0>()));
        EXPECT_EQ(before + row.messages, m_publisher.RequestsTo(kTalksPath).size());
    }
}

TEST_F(CVTalk, WithoutATalkServiceOrWithADeadOneTheGroupFails)
{
    // This configuration has no talk service, so the group fails without a request being sent.
    m_client = ClientOn(FakeCommunityService::Configuration());
    ResultDone missing;
    m_client->sendTalk_message_object_completion(std::string("1002"), std::string("hi"), Json::Value(),
                                                 missing.Callback());
    // Even with nothing to send, the failure must not arrive inside the call. This differs from
    // the refusal of empty arguments, which is immediate.
    EXPECT_EQ(0, missing.Calls()); // on a later turn
    ASSERT_TRUE(missing.Wait());
    EXPECT_EQ("65537 makeTalkGroup.Fail", Outcome(missing.Arg<0>()));
    EXPECT_TRUE(m_publisher.Requests().empty());

    Json::Value dead = FakeCommunityService::Configuration();
    // Nothing is expected to listen on this port, so the connection itself fails. The outcome then
    // carries the transport error -1004 in place of the group failure text.
    dead["talk_url"] = "http://127.0.0.1:1";
    m_client = ClientOn(dead);
    EXPECT_EQ("65537 ErrorCode: -1004", Outcome(Talk(std::string("1002"), std::string("hi")).Arg<0>()));
}

// The completion gets 0 for any reply that arrives, even one whose body has the code 500. Only a
// request that gets no reply gives another value.
TEST_F(CVTalk, ActivationPostsAndDeactivationDeletesWithTheEncipheredServiceCodeAndAnyReplyIsZero)
{
    for (bool activate : {true, false}) {
        SCOPED_TRACE(activate);
        // The method tells the two directions apart on one path, so the reply is queued under the
        // method that this pass will use.
        m_publisher.QueueReply(activate ? "POST" : "DELETE", kActivatePath, Enciphered(R"({"code":500})"));
        CodeDone done;
        m_client->setActivate_completion(activate, done.Callback());
        ASSERT_TRUE(done.Wait());
        EXPECT_EQ(0, done.Arg<0>());
    }
    const std::vector<testsupport::FakeRequestRecord> requests = m_publisher.RequestsTo(kActivatePath);
    ASSERT_EQ(2u, requests.size()) << ::testing::PrintToString(m_publisher.Unexpected());
    EXPECT_EQ("", requests[0].query);
    // A POST carries the service code as enciphered JSON in its body and leaves the query empty.
    EXPECT_EQ(Enciphered(R"({"serviceCode":"GFK01"})"), requests[0].body);
    EXPECT_EQ("text/plain", requests[0].Header("Content-Type"));
    EXPECT_EQ("DELETE", requests[1].method);
    // A DELETE carries it as an enciphered "serviceCode=GFK01" in the query, with no body and
    // hence no content type.
    EXPECT_EQ(Enciphered("serviceCode=GFK01"), requests[1].query);
    EXPECT_EQ("", requests[1].body);
    EXPECT_FALSE(requests[1].HasHeader("Content-Type"));

    // With the publisher stopped no reply can come, so the completion must report a code other
    // than zero.
    m_publisher.Stop();
    CodeDone failed;
    m_client->setActivate_completion(true, failed.Callback());
    ASSERT_TRUE(failed.Wait());
    EXPECT_NE(0, failed.Arg<0>());
}

// The channel given as "facebook" is refused while no session is open, but the code "1" goes on to
// the dialog without that check.
TEST_F(CVTalk, ExecuteChecksTheFacebookSessionByNameOnlyThenReachesTheDialog)
{
    testsupport::FacebookScript facebook;
    // Scripted up front, so that the dialog answers when it is reached. The 77 in this address
    // becomes the message of the final result.
    facebook.DialogCompleted("apprequests", "fbconnect://success?request=77");
    const Json::Value extra = Parsed(R"({"title": "T", "message": "M"})");

    ResultDone closed;
    m_client->execute_parameters_extra_channelCode_completion(::CVChannelAccess::kExecuteAppRequest, Json::Value(),
                                                              extra, std::string("facebook"), closed.Callback());
    ASSERT_EQ(1, closed.Calls());
    EXPECT_EQ("65540 Error - Facebook is not 'isOpen'", Outcome(closed.Arg<0>()));
    InfoDone closedInfo;
    m_client->execute_parameters_extraInfos_channelCode_completion(
        ::CVChannelAccess::kExecuteAppRequest, Json::Value(), extra, std::string("facebook"), closedInfo.Callback());
    // The variant with extra information refuses during the call too, and hands over a null value
    // as its second argument.
    ASSERT_EQ(1, closedInfo.Calls());
    EXPECT_TRUE(closedInfo.Arg<1>().isNull());
    // Neither refusal may have touched the Facebook client.
    EXPECT_TRUE(facebook.Calls().empty());

    ResultDone byCode;
    m_client->execute_parameters_extra_channelCode_completion(::CVChannelAccess::kExecuteAppRequest, Json::Value(),
                                                              extra, std::string("1"), byCode.Callback());
    ASSERT_TRUE(byCode.Wait());
    EXPECT_EQ("0 77", Outcome(byCode.Arg<0>()));
    ASSERT_FALSE(facebook.Calls().empty());
    // A find from the end limited to position 0 matches only at the start, so this tests for a
    // prefix and ignores the dialog's parameters.
    EXPECT_EQ(0u, facebook.Calls().back().rfind("dialog apprequests", 0));
}

} // namespace
