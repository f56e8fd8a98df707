// The dispatcher's channel actions (0 a message, 1 a story post, 2 leaving the channel):
// the Kakao codes go to the Kakao adapter and only in Kakao mode, every other code to the
// community client's channel access and only outside it. A success writes the action's
// account event. Its channel-neutral senders: a message to a buddy in the configured
// channel's form (a Kakao template or plain message, a Facebook request, or a publisher
// talk message) and a Kakao story post. A field the message lacks is left out of what is
// sent; the channel answers for it.
#include "sdk/session/CVSessionMessages.h"

#include "port/app/MainThreadQueue.h"
#include "sdk/community/CVCommunity.h"
#include "sdk/core/CVConfiguration.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/log/CorvaneLog.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManagerShared.h"
#include "sdk/session/CVMessage.h"
#include "sdk/session/CVSessionState.h"

namespace {

// The enum is unscoped so that the int32_t type from the caller can be compared with it directly;
// a value outside 0 to 2 is possible and matches none of the names.
enum ExecuteType : int32_t { kMessage = 0, kStoryPost = 1, kUnregister = 2 };

// The refusal of a channel code the mode does not serve; null when the code fits.
CVManager::ResultPtr Refusal(bool kakaoCode, bool kakaoMode)
{
    // Two of the four combinations are refused: a Kakao code outside Kakao mode, and another code
    // inside it. The two texts let the caller tell which side was wrong.
    if (kakaoCode && !kakaoMode)
        return CVManager::result(CVResult::kInvalidArgument, "not kakao game");
    if (!kakaoCode && kakaoMode)
        return CVManager::result(CVResult::kInvalidArgument, "it is kakao game");
    return nullptr;
}

// The receiver the game named: "to", else "receiverId"; as a JSON list.
CVManager::Text ReceiverList(const Json::Value& parameters)
{
    // Only one field is used, and "to" wins: {"to": "5", "receiverId": "7"} gives ["5"]. With
    // neither field, or with parameters that are not an object, the list is [].
    Json::Value receivers(Json::arrayValue);
    if (parameters.isObject() && parameters.isMember("to"))
        receivers.append(parameters["to"]);
    else if (parameters.isObject() && parameters.isMember("receiverId"))
        receivers.append(parameters["receiverId"]);
    return Custom::getJsonString(receivers);
}

// "to[0]", "to[1]", ... of a dialog's answer, up to the first index it lacks.
CVManager::Text AnsweredReceivers(const Json::Value& answer)
{
    Json::Value receivers(Json::arrayValue);
    // The isObject test does not change during the loop; it only keeps a non-object answer out,
    // and the break ends the count. An answer with "to[0]" and "to[2]" therefore yields one
    // receiver, because index 1 is absent.
    for (int index = 0; answer.isObject(); ++index) {
        const std::string key = "to[" + std::to_string(index) + "]";
        if (!answer.isMember(key))
            break;
        receivers.append(answer[key]);
    }
    return Custom::getJsonString(receivers);
}

// The parameters as the channel access takes them: "receiverId" also as "to".
Json::Value CommunityParameters(const Json::Value& parameters)
{
    // The fields are changed in a copy, so the caller's parameters, which the event is later
    // written from, stay as given. A null or other non-object value becomes an empty object, and a
    // "receiverId" replaces a "to" that is already there.
    Json::Value sent = parameters.isObject() ? parameters : Json::Value(Json::objectValue);
    if (sent.isMember("receiverId"))
        sent["to"] = sent["receiverId"];
    return sent;
}

// A missing address is encoded as an empty string, so the event gets text in either case.
std::string ExecuteUri(const Json::Value& parameters)
{
    const CVManager::Text address = Custom::textForm(CVJson::Member(parameters, "executeurl"));
    return Custom::stringByURLEncoding(address.value_or(""));
}

// These two must stay equal to kMessage and kStoryPost, since the senders below pass them to
// methods that compare against the enum.
constexpr int32_t kMessageType = 0;
constexpr int32_t kStoryPostType = 1;

// Absent text adds no key at all, while text that is present but empty is still written as "".
void Put(Json::Value& dictionary, const char* key, const CVMessage::Text& value)
{
    if (value)
        dictionary[key] = *value;
}

// Here absent and empty count the same, unlike in Put. The choice of message form depends on this:
// an empty template id must not select the template form.
bool HasText(const CVMessage::Text& value)
{
    return value && !value->empty();
}

// The execute address decides the message type, and the two have to agree: "linkMessageExecuteUrl"
// goes out only together with "executeurl". That key is also the one ExecuteUri reads when the
// event is written, so renaming it here would empty the address in the log.
Json::Value KakaoTemplateParameters(const CVMessage& message)
{
    const bool withAddress = HasText(message.executeUrl());
    Json::Value parameters(Json::objectValue);
    parameters["messageType"] = withAddress ? "linkMessageExecuteUrl" : "linkMessage";
    Put(parameters, "receiverId", message.to());
    Put(parameters, "templateId", message.templateId());
    if (withAddress)
        parameters["executeurl"] = *message.executeUrl();
    return parameters;
}

// The message's tag is the base, and the named fields are laid over it. With the tag {"message":
// "a"} and the message text "b" the result holds "b"; without a message text the tag's "a" stays.
Json::Value KakaoTemplateExtra(const CVMessage& message)
{
    Json::Value extra = message.tag().isObject() ? message.tag() : Json::Value(Json::objectValue);
    Put(extra, "nickname", message.nickname());
    Put(extra, "image", message.image());
    Put(extra, "message", message.message());
    return extra;
}

// Without a template the text belongs to the parameters, whereas the template form carries it in
// the extra values.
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
    // The text "hi" becomes an object with "content": "hi" beside the fixed link fields and the
    // game code. The whole object is then sent as the text of the talk message, so its receiver
    // has to parse it as JSON.
    Json::Value talk(Json::objectValue);
    Put(talk, "gameCode", CVConfiguration::sharedConfiguration()->gameCode());
    Put(talk, "content", message.message());
    talk["linkType"] = "moveTo";
    talk["linkMessage"] = "Main";
    return Custom::getJsonString(talk);
}

} // namespace

CVSessionMessages::CVSessionMessages(CVManager& manager, CVSessionState& state) : m_manager(manager), m_state(state) {}

void CVSessionMessages::WriteKakaoExecuteEvent(int32_t type, const Json::Value& parameters) const
{
    // The parameters are captured by reference, which suits a callback that runs before WriteEvent
    // returns; one kept for later would need a copy. A type outside the three known ones writes no
    // event.
    m_state.WriteEvent([type, &parameters](CorvaneLog& log) {
        if (type == kUnregister)
            log.unregister();
        else if (type == kStoryPost)
            log.postStory(CorvaneLog::kKakaoChannel);
        else if (type == kMessage)
            log.sendMessage_executeUri_channelCode(ReceiverList(parameters), ExecuteUri(parameters),
                                                   CorvaneLog::kKakaoChannel);
    });
}

void CVSessionMessages::execute_parameters_extra_channelCode_completion(int32_t type, const Json::Value& parameters,
                                                                        const Json::Value& extra,
                                                                        const Text& channelCode,
                                                                        ErrorCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "execute");
    const bool kakaoCode = IsKakaoCode(channelCode);
    // The mode is checked before an adapter or community is asked for, so a wrong code is answered
    // the same way whether or not the channel is available. The refusal is posted to the
    // main-thread queue and not called inline from here.
    if (const ResultPtr refused = Refusal(kakaoCode, m_manager.isKakaoMode())) {
        port::MainThreadQueue::Post([completion, refused] { completion(refused, CVManager::ErrorValue(refused)); });
        return;
    }
    if (kakaoCode) {
        // The parameters are captured by value because the answer may come after this method has
        // returned and the caller's object is gone. The event is written before completion, so it
        // precedes whatever the caller does next.
        m_manager.executeWithKakao_parameters_metaInfo_completion(
            type, parameters, extra,
            [this, type, parameters, completion](const ResultPtr& outcome, const Json::Value& error) {
                if (Succeeded(outcome))
                    WriteKakaoExecuteEvent(type, parameters);
                completion(outcome, error);
            });
        return;
    }
    std::shared_ptr<CVCommunity> community = m_manager.communityOrFail(
        [completion](const ResultPtr& missing) { completion(missing, CVManager::ErrorValue(missing)); });
    if (!community)
        return;
    // The community gets the adapted copy, while the lambda keeps the original parameters.
    // ReceiverList can read those too, as it accepts either receiver field.
    community->execute_parameters_extra_channelCode_completion(
        type, CommunityParameters(parameters), extra, channelCode,
        [this, type, parameters, completion](const ResultPtr& outcome) {
            // Only a story post and a message have an event on this path; type 2 succeeds without
            // one. The address passed with a message event is an empty string here.
            if (Succeeded(outcome) && type == kStoryPost)
                m_state.WriteEvent([](CorvaneLog& log) { log.postStory(CorvaneLog::kFacebookChannel); });
            if (Succeeded(outcome) && type == kMessage)
                m_state.WriteEvent([&parameters](CorvaneLog& log) {
                    log.sendMessage_executeUri_channelCode(ReceiverList(parameters), std::string(),
                                                           CorvaneLog::kFacebookChannel);
                });
            completion(outcome, CVManager::ErrorValue(outcome));
        });
}

// This variant differs from the one above in what it reports: the community's answer goes to
// completion as a value, and a refusal or a missing community gives JSON null instead of an error
// value.
void CVSessionMessages::execute_parameters_extraInfos_channelCode_completion(int32_t type,
                                                                             const Json::Value& parameters,
                                                                             const Json::Value& extraInfos,
                                                                             const Text& channelCode,
                                                                             ValueCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "execute");
    const bool kakaoCode = IsKakaoCode(channelCode);
    if (const ResultPtr refused = Refusal(kakaoCode, m_manager.isKakaoMode())) {
        port::MainThreadQueue::Post([completion, refused] { completion(refused, Json::Value()); });
        return;
    }
    if (kakaoCode) {
        // The Kakao call has no answer value to offer, so its error description is dropped and
        // completion gets JSON null; a failure shows only in the result.
        m_manager.executeWithKakao_parameters_metaInfo_completion(
            type, parameters, extraInfos,
            [this, type, parameters, completion](const ResultPtr& outcome, const Json::Value&) {
                if (Succeeded(outcome))
                    WriteKakaoExecuteEvent(type, parameters);
                completion(outcome, Json::Value());
            });
        return;
    }
    std::shared_ptr<CVCommunity> community =
        m_manager.communityOrFail([completion](const ResultPtr& missing) { completion(missing, Json::Value()); });
    if (!community)
        return;
    // The receivers for the event come from the answer and not from the parameters, so the lambda
    // does not keep the parameters. An answer with "to[0]": "5" and "to[1]": "7" is logged as
    // ["5","7"].
    community->execute_parameters_extraInfos_channelCode_completion(
        type, CommunityParameters(parameters), extraInfos, channelCode,
        [this, type, completion](const ResultPtr& outcome, const Json::Value& answer) {
            if (Succeeded(outcome) && type == kStoryPost)
                m_state.WriteEvent([](CorvaneLog& log) { log.postStory(CorvaneLog::kFacebookChannel); });
            if (Succeeded(outcome) && type == kMessage)
                m_state.WriteEvent([&answer](CorvaneLog& log) {
                    log.sendMessage_executeUri_channelCode(AnsweredReceivers(answer), std::string(),
                                                           CorvaneLog::kFacebookChannel);
                });
            completion(outcome, answer);
        });
}

// The form is chosen in a fixed order: Kakao template, Kakao plain message, Facebook request,
// publisher talk. Both Kakao cases come first, so the configured auth is read only outside Kakao
// mode.
void CVSessionMessages::sendMessage_completion(const CVMessage& message, ErrorCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "sendMessage:" + message.description());
    // The channel code passed here has to be one that IsKakaoCode accepts; otherwise execute would
    // refuse the message with "it is kakao game".
    if (m_manager.isKakaoMode() && HasText(message.templateId()))
        return execute_parameters_extra_channelCode_completion(kMessageType, KakaoTemplateParameters(message),
                                                               KakaoTemplateExtra(message), std::string("kakao"),
                                                               completion);
    if (m_manager.isKakaoMode())
        return execute_parameters_extra_channelCode_completion(kMessageType, KakaoPlainParameters(message),
                                                               Json::Value(), std::string("kakao"), completion);
    // Comparing against an optional means that an absent auth is simply unequal and falls through
    // to the talk message.
    if (CVConfiguration::sharedConfiguration()->auth() == std::optional<std::string>("facebook")) {
        Json::Value parameters(Json::objectValue);
        // The receiver is set as "to" directly, the field that ReceiverList looks at first when
        // the event is written.
        Put(parameters, "to", message.to());
        Json::Value extra(Json::objectValue);
        Put(extra, "title", message.title());
        Put(extra, "message", message.message());
        return execute_parameters_extra_channelCode_completion(kMessageType, parameters, extra, std::string("facebook"),
                                                               completion);
    }
    // The talk call answers with a result alone, so the error value completion expects is derived
    // from it. This path does not pass through execute, so no event is written here.
    m_manager.sendTalk_message_object_completion(
        message.to(), TalkText(message), Json::Value(),
        [completion](const ResultPtr& outcome) { completion(outcome, CVManager::ErrorValue(outcome)); });
}

void CVSessionMessages::storyPost_completion(const Json::Value& parameters, ErrorCompletion completion)
{
    // The log text is "(null)" for JSON null, and also when the parameters cannot be turned into
    // text.
    CVDebugLog(kCVManagerClassName, __LINE__,
               "storyPost:" + (parameters.isNull() ? std::string("(null)")
                                                   : Custom::getJsonString(parameters).value_or("(null)")));
    // The request goes straight to the Kakao call, so the check against the channel code is not
    // needed and WriteKakaoExecuteEvent is not reached from here.
    if (m_manager.isKakaoMode())
        return m_manager.executeWithKakao_parameters_metaInfo_completion(kStoryPostType, parameters, Json::Value(),
                                                                         completion);
    // Outside Kakao mode a story post is refused whatever auth is configured; the execute methods
    // are the way to post to another channel.
    const ResultPtr refused =
        CVManager::result(CVResult::kNotSupported, "This API funtion(storyPost) is not supported.");
    port::MainThreadQueue::Post([completion, refused] { completion(refused, Json::Value()); });
}
