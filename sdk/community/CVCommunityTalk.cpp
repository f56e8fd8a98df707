/*
 * Sends enciphered requests for talk messages and game activation, and passes channel execute
 * requests on to the channel access. A talk message takes two requests: the first creates a group
 * for the user, and the groupSeq from its reply goes into the path of the second. Methods that
 * encipher check for the security values first and post the refusal to the main-thread queue. For
 * talk requests an error code of 0 is not enough, as the deciphered reply must also hold a usable
 * number.
 */
#include "sdk/community/CVCommunityTalk.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/PlatformLog.h"
#include "sdk/community/CVChannelAccess.h"
#include "sdk/community/CVCommunityReply.h"
#include "sdk/community/CVCommunityShared.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVResult.h"

#include <utility>

namespace {

using CVCommunityReply::Complete;
using CVCommunityReply::FacebookNotOpen;
using CVCommunityReply::NetworkUnavailable;
using CVCommunityReply::NoSecurity;
using CVCommunityReply::Result;
using CVCommunityReply::ResultOfCode;
using CVCommunityReply::Success;
using CVJson::Member;

using Text = CVCommunity::Text;
using Body = std::optional<std::vector<uint8_t>>;

constexpr const char* kTalkService = "talk_url";
constexpr const char* kServiceVersion = "v2-3";
constexpr const char* kActivatePath = "/application/activate";
constexpr float kTalkTimeOut = 15.0f;

bool IsEmpty(const Text& text)
{
    return !text || text->empty();
}

CVCommunityTalk::ResultPtr TalkGroupFailed()
{
    return Result(CVResult::kUnknown, "makeTalkGroup.Fail");
}

} // namespace

// Chains makeTalkGroup_completion and sendMessage_groupSeq_contentType_object_completion. A group
// failure is reported as kUnknown whatever its code was, with its text kept, so a lost connection
// arrives here as kUnknown with "Network unavailable".
void CVCommunityTalk::sendTalk_message_object_completion(const Text& userKey, const Text& message,
                                                         const Json::Value& object, ResultCompletion completion)
{
    // Tested before the group is made, so an empty message does not leave a group without a talk
    // on the service. This refusal is given within the call, not posted.
    if (IsEmpty(userKey) || IsEmpty(message)) {
        CVDebugLog(kCVCommunityClassName, __LINE__, "cn or message is empty.");
        Complete(completion, Result(CVResult::kInvalidArgument, "cn or message is empty"));
        return;
    }
    std::shared_ptr<CVCommunityTalk> self = m_community.KeptAlive(this);
    makeTalkGroup_completion(userKey,
                             [self, message, object, completion](const ResultPtr& result, const Text& groupSeq) {
                                 if (!result->isSuccess())
                                     Complete(completion, Result(CVResult::kUnknown, result->message().value_or("")));
                                 else
                                     self->sendMessage_groupSeq_contentType_object_completion(
                                         message, groupSeq, CVCommunity::kTalkContentType, object, completion);
                             });
}

// Asks for a group with one buddy and answers with its groupSeq, which is set only on success.
void CVCommunityTalk::makeTalkGroup_completion(const Text& userKey, TalkGroupCompletion completion)
{
    // Without a talk address there is nowhere to send to. The answer is posted, so the completion
    // does not run inside this call.
    if (Member(m_community.m_urlDictionary, kTalkService).isNull()) {
        port::PlatformLog::Write("CVCommunity : no talk_url; makeTalkGroup sends nothing");
        port::MainThreadQueue::Post([completion] { Complete(completion, TalkGroupFailed(), std::nullopt); });
        return;
    }
    if (m_community.LacksSecurity("makeTalkGroup")) {
        port::MainThreadQueue::Post([completion] { Complete(completion, NoSecurity(), std::nullopt); });
        return;
    }
    // For a user key K1 the body before enciphering holds buddiesCn as the one-element array
    // ["K1"] and fixedGroupFlag as "N".
    Json::Value body(Json::objectValue);
    body["buddiesCn"] = Json::Value(Json::arrayValue);
    body["buddiesCn"].append(userKey.value_or(""));
    body["fixedGroupFlag"] = "N";
    const std::string hex = m_community.Encipher(Custom::getJsonString(body).value_or("")).value_or("");
    std::shared_ptr<CVCommunityTalk> self = m_community.KeptAlive(this);
    m_community.Send(
        m_community.Address(kTalkService, kServiceVersion, "/groups"), "POST", {{"", hex}}, std::string(kTextPlain),
        [self, completion](const Body& reply, const Json::Value&, int errorCode) {
            // Codes are sorted here instead of by ResultOfCode, which would give kRequestFailed:
            // an error of 500 becomes kUnknown with "ErrorCode: 500".
            if (errorCode == CVCommunity::kConnectionFailed) {
                Complete(completion, NetworkUnavailable(), std::nullopt);
            } else if (errorCode != 0) {
                Complete(completion, Result(CVResult::kUnknown, "ErrorCode: " + std::to_string(errorCode)),
                         std::nullopt);
            } else {
                // Taken as text because it becomes part of the next request's path. A reply
                // without it is a failure even though the request went through.
                const Text groupSeq = Custom::textForm(Member(self->m_community.Decipher(reply), "groupSeq"));
                if (IsEmpty(groupSeq))
                    Complete(completion, TalkGroupFailed(), std::nullopt);
                else
                    Complete(completion, Success(), groupSeq);
            }
        },
        kTalkTimeOut);
}

// Posts one message into an existing group and judges the outcome by the talkSeq in the reply.
void CVCommunityTalk::sendMessage_groupSeq_contentType_object_completion(const Text& content, const Text& groupSeq,
                                                                         int contentType, const Json::Value& object,
                                                                         ResultCompletion completion)
{
    if (m_community.LacksSecurity("sendMessage")) {
        port::MainThreadQueue::Post([completion] { Complete(completion, NoSecurity()); });
        return;
    }
    Json::Value body(Json::objectValue);
    body["content"] = content.value_or("");
    body["contentType"] = contentType;
    // Of object only serviceCode is sent, and its other members are ignored. A missing or null one
    // leaves the field out of the body.
    if (!Member(object, "serviceCode").isNull())
        body["serviceCode"] = object["serviceCode"];
    const std::string hex = m_community.Encipher(Custom::getJsonString(body).value_or("")).value_or("");
    // A groupSeq of 812 gives "/groups/812/talks".
    const std::string path = "/groups/" + groupSeq.value_or("") + "/talks";
    std::shared_ptr<CVCommunityTalk> self = m_community.KeptAlive(this);
    m_community.Send(
        m_community.Address(kTalkService, kServiceVersion, path), "POST", {{"", hex}}, std::string(kTextPlain),
        [self, completion](const Body& reply, const Json::Value&, int errorCode) {
            if (errorCode != 0) {
                Complete(completion, ResultOfCode(errorCode));
                return;
            }
            const int32_t talkSeq = Custom::intValue(Member(self->m_community.Decipher(reply), "talkSeq"));
            // A talkSeq of 1 or more shows that the message was stored as a talk; 0 or less gives
            // "Unknown" despite the error code of 0.
            Complete(completion, talkSeq >= 1 ? Success() : Result(CVResult::kUnknown, "Unknown"));
        },
        kTalkTimeOut);
}

// Reports a bare code, so missing security values come back as kUnknown and not as the "No
// security" result. The reply's body is not read; the request's error code is the whole answer.
void CVCommunityTalk::setActivate_completion(bool activate, CodeCompletion completion)
{
    if (m_community.LacksSecurity("setActivate")) {
        port::MainThreadQueue::Post([completion] { Complete(completion, CVResult::kUnknown); });
        return;
    }
    const std::string serviceCode = m_community.m_gameCode.value_or("");
    std::shared_ptr<CVCommunityTalk> self = m_community.KeptAlive(this);
    CVURLConnection::Event handler = [self, completion](const Body&, const Json::Value&, int errorCode) {
        Complete(completion, errorCode);
    };
    // Activation posts the service code as an enciphered JSON body. Deactivation is a DELETE
    // without a body, so the code travels in the address: for a game code G1 the text
    // "serviceCode=G1" is enciphered whole and put behind the question mark.
    if (activate) {
        Json::Value body(Json::objectValue);
        body["serviceCode"] = serviceCode;
        const std::string hex = m_community.Encipher(Custom::getJsonString(body).value_or("")).value_or("");
        m_community.Send(m_community.Address(kCommunityService, kServiceVersion, kActivatePath), "POST", {{"", hex}},
                         std::string(kTextPlain), std::move(handler));
    } else {
        const std::string query = m_community.Encipher("serviceCode=" + serviceCode).value_or("");
        m_community.Send(
            m_community.Address(kCommunityService, kServiceVersion, std::string(kActivatePath) + "?" + query), "DELETE",
            {}, std::nullopt, std::move(handler));
    }
}

// A closed Facebook session is answered at once and the channel access is not reached. Otherwise
// the completion is moved into that call, which alone answers it from then on.
void CVCommunityTalk::execute_parameters_extra_channelCode_completion(int type, const Json::Value& parameters,
                                                                      const Json::Value& extra, const Text& channel,
                                                                      ResultCompletion completion)
{
    const Text code = CVCommunity::ChannelCode(channel);
    if (CVCommunity::FacebookClosed(channel)) {
        Complete(completion, FacebookNotOpen());
        return;
    }
    CVChannelAccess::initWithChannelCode(code)->execute_parameters_extra_channelCode_completion(
        type, parameters, extra, code, std::move(completion));
}

// Works like the method above, but its completion also takes extra information, which is a null
// JSON value when the session is closed.
void CVCommunityTalk::execute_parameters_extraInfos_channelCode_completion(int type, const Json::Value& parameters,
                                                                           const Json::Value& extra,
                                                                           const Text& channel,
                                                                           ExecuteInfoCompletion completion)
{
    const Text code = CVCommunity::ChannelCode(channel);
    if (CVCommunity::FacebookClosed(channel)) {
        Complete(completion, FacebookNotOpen(), Json::Value());
        return;
    }
    CVChannelAccess::initWithChannelCode(code)->execute_parameters_extraInfos_channelCode_completion(
        type, parameters, extra, code, std::move(completion));
}
