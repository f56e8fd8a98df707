// The dispatcher's channel-neutral senders: a message to a buddy in the configured
// channel's form (a Kakao template or plain message, a Facebook request, or a publisher
// talk message) and a Kakao story post. A field the message lacks is left out of what is
// sent; the channel answers for it.
#include "port/app/MainThreadQueue.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManager.h"
#include "sdk/session/CVManagerShared.h"
#include "sdk/session/CVMessage.h"

namespace {

// Sent with Kakao and Facebook messages alike. The types share one number range with the other
// channel requests, such as the 2 that unregister passes.
constexpr int32_t kMessageType = 0;
constexpr int32_t kStoryPostType = 1;

// Tests only whether the value is set. An unset receiver leaves the key out, while a set but empty
// one is written as an empty string.
void Put(Json::Value& dictionary, const char* key, const CVMessage::Text& value)
{
    if (value)
        dictionary[key] = *value;
}

// Stricter than Put: an empty string counts as no text. It guards the two fields that choose a
// message's form, the template id and the execute address.
bool HasText(const CVMessage::Text& value)
{
    return value && !value->empty();
}

Json::Value KakaoTemplateParameters(const CVMessage& message)
{
    // An empty address is treated like an unset one: the type becomes "linkMessage" and no
    // "executeurl" key is written. The same flag guards the dereference below.
    const bool withAddress = HasText(message.executeUrl());
    Json::Value parameters(Json::objectValue);
    parameters["messageType"] = withAddress ? "linkMessageExecuteUrl" : "linkMessage";
    Put(parameters, "receiverId", message.to());
    Put(parameters, "templateId", message.templateId());
    if (withAddress)
        parameters["executeurl"] = *message.executeUrl();
    return parameters;
}

Json::Value KakaoTemplateExtra(const CVMessage& message)
{
    // Starts from a copy of the tag, or from an empty object when the tag is not one, since keys
    // can only be added to an object. The message's own fields go in afterwards and win: a tag
    // with nickname "A" and level 3, plus nickname "B", gives nickname "B" and level 3.
    Json::Value extra = message.tag().isObject() ? message.tag() : Json::Value(Json::objectValue);
    Put(extra, "nickname", message.nickname());
    Put(extra, "image", message.image());
    Put(extra, "message", message.message());
    return extra;
}

// Here the text travels in the parameters, whereas the template form puts it in the extra part.
Json::Value KakaoPlainParameters(const CVMessage& message)
{
    Json::Value parameters(Json::objectValue);
    parameters["messageType"] = "message";
    Put(parameters, "receiverId", message.to());
    Put(parameters, "message", message.message());
    return parameters;
}

// The talk message's text: where the receiving game goes, as JSON.
CVMessage::Text TalkText(const CVMessage& message)
{
    // The link type and target are fixed; only the game code and content vary, and either is left
    // out when unset.
    Json::Value talk(Json::objectValue);
    Put(talk, "gameCode", CVConfiguration::sharedConfiguration()->gameCode());
    Put(talk, "content", message.message());
    talk["linkType"] = "moveTo";
    talk["linkMessage"] = "Main";
    return Custom::getJsonString(talk);
}

} // namespace

// The tests run from the narrowest case to the widest. The template test must precede the plain
// Kakao one, which would otherwise take every Kakao message.
void CVManager::sendMessage_completion(const CVMessage& message, ErrorCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "sendMessage:" + message.description());
    if (isKakaoMode() && HasText(message.templateId()))
        return execute_parameters_extra_channelCode_completion(kMessageType, KakaoTemplateParameters(message),
                                                               KakaoTemplateExtra(message), std::string("kakao"),
                                                               completion);
    if (isKakaoMode())
        return execute_parameters_extra_channelCode_completion(kMessageType, KakaoPlainParameters(message),
                                                               Json::Value(), std::string("kakao"), completion);
    // An unset channel does not equal "facebook", so it falls through to the talk message.
    if (CVConfiguration::sharedConfiguration()->auth() == std::optional<std::string>("facebook")) {
        Json::Value parameters(Json::objectValue);
        Put(parameters, "to", message.to());
        Json::Value extra(Json::objectValue);
        Put(extra, "title", message.title());
        Put(extra, "message", message.message());
        return execute_parameters_extra_channelCode_completion(kMessageType, parameters, extra, std::string("facebook"),
                                                               completion);
    }
    // The talk call reports a result alone, so the lambda derives the second argument that an
    // ErrorCompletion expects from that result.
    sendTalk_message_object_completion(
        message.to(), TalkText(message), Json::Value(),
        [completion](const ResultPtr& outcome) { completion(outcome, ErrorValue(outcome)); });
}

void CVManager::storyPost_completion(const Json::Value& parameters, ErrorCompletion completion)
{
    // Null parameters, and parameters that yield no JSON string, are both logged as "(null)".
    CVDebugLog(kCVManagerClassName, __LINE__,
               "storyPost:" + (parameters.isNull() ? std::string("(null)")
                                                   : Custom::getJsonString(parameters).value_or("(null)")));
    if (isKakaoMode())
        return executeWithKakao_parameters_metaInfo_completion(kStoryPostType, parameters, Json::Value(), completion);
    const ResultPtr refused = result(CVResult::kNotSupported, "This API funtion(storyPost) is not supported.");
    // The refusal goes through the main thread queue instead of being called here. The lambda
    // holds copies of the completion and the result, so neither depends on this call's locals.
    port::MainThreadQueue::Post([completion, refused] { completion(refused, Json::Value()); });
}
