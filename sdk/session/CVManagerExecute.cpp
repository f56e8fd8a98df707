// The dispatcher's channel actions (0 a message, 1 a story post, 2 leaving the channel):
// the Kakao codes go to the Kakao adapter and only in Kakao mode, every other code to the
// community client's channel access and only outside it. A success writes the action's
// account event.
#include "port/app/MainThreadQueue.h"
#include "sdk/community/CVCommunity.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/log/CorvaneLog.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/session/CVManager.h"
#include "sdk/session/CVManagerShared.h"

namespace {

// Sends a channel action down one of two paths after checking that the channel code fits the mode.
// The two execute methods share this flow and differ in what they hand back: the first an error
// value made for the outcome, the second the channel's answer, or JSON null on the Kakao path.
// Events are written on success and before the caller is answered. The callbacks keep copies of
// the type and, where the event needs them, of the parameters, because the answer may come after
// the call has returned.
enum ExecuteType : int32_t { kMessage = 0, kStoryPost = 1, kUnregister = 2 };

// The refusal of a channel code the mode does not serve; null when the code fits.
CVManager::ResultPtr Refusal(bool kakaoCode, bool kakaoMode)
{
    // The two tests cover both mismatches: a Kakao code outside Kakao mode, and another code
    // within it. When both flags are equal the code fits and null is returned.
    if (kakaoCode && !kakaoMode)
        return CVManager::result(CVResult::kInvalidArgument, "not kakao game");
    if (!kakaoCode && kakaoMode)
        return CVManager::result(CVResult::kInvalidArgument, "it is kakao game");
    return nullptr;
}

// The receiver the game named: "to", else "receiverId"; as a JSON list.
CVManager::Text ReceiverList(const Json::Value& parameters)
{
    // "to" wins when both keys are present, and its value is added as one entry: "u1" gives a list
    // with "u1", while an array of two gives a list holding that array. With neither key the list
    // is empty. The object test comes first because looking up a member in another kind of JSON
    // value is an error.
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
    // Stops at the first gap: with "to[0]", "to[1]" and "to[3]" the list has two entries. An
    // answer that is not an object never enters the loop and gives an empty list.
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
    // Works on a copy, so the caller's parameters stay as they were for the event. Anything that
    // is not an object is replaced by an empty one, which makes the member access below valid.
    Json::Value sent = parameters.isObject() ? parameters : Json::Value(Json::objectValue);
    // An existing "to" is overwritten when "receiverId" is present.
    if (sent.isMember("receiverId"))
        sent["to"] = sent["receiverId"];
    return sent;
}

// Encodes "executeurl" for the event; if it is absent or has no text form, the empty string is
// encoded instead.
std::string ExecuteUri(const Json::Value& parameters)
{
    const CVManager::Text address = Custom::textForm(CVJson::Member(parameters, "executeurl"));
    return Custom::stringByURLEncoding(address.value_or(""));
}

} // namespace

// Shared by both execute methods for the Kakao path. Of the three types only a message records its
// receivers and address; another type would write nothing.
void CVManager::WriteKakaoExecuteEvent(int32_t type, const Json::Value& parameters) const
{
    WriteEvent([type, &parameters](CorvaneLog& log) {
        if (type == kUnregister)
            log.unregister();
        else if (type == kStoryPost)
            log.postStory(CorvaneLog::kKakaoChannel);
        else if (type == kMessage)
            log.sendMessage_executeUri_channelCode(ReceiverList(parameters), ExecuteUri(parameters),
                                                   CorvaneLog::kKakaoChannel);
    });
}

void CVManager::execute_parameters_extra_channelCode_completion(int32_t type, const Json::Value& parameters,
                                                                const Json::Value& extra, const Text& channelCode,
                                                                ErrorCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "execute");
    const bool kakaoCode = IsKakaoCode(channelCode);
    // Checked before either component is touched. The refusal is posted to the main thread's queue
    // with its own copy of the completion, and is not delivered from within this call.
    if (const ResultPtr refused = Refusal(kakaoCode, isKakaoMode())) {
        port::MainThreadQueue::Post([completion, refused] { completion(refused, ErrorValue(refused)); });
        return;
    }
    if (kakaoCode) {
        // The Kakao entry point does the rest of the checking, such as the range of the type and
        // the missing adapter, and those failures come back through the same callback, where they
        // write no event.
        executeWithKakao_parameters_metaInfo_completion(
            type, parameters, extra,
            [this, type, parameters, completion](const ResultPtr& outcome, const Json::Value& error) {
                if (Succeeded(outcome))
                    WriteKakaoExecuteEvent(type, parameters);
                completion(outcome, error);
            });
        return;
    }
    std::shared_ptr<CVCommunity> community =
        communityOrFail([completion](const ResultPtr& missing) { completion(missing, ErrorValue(missing)); });
    if (!community)
        return;
    // The client gets the adapted parameters, but the callback keeps the caller's own, from which
    // the event reads the receivers.
    community->execute_parameters_extra_channelCode_completion(
        type, CommunityParameters(parameters), extra, channelCode,
        [this, type, parameters, completion](const ResultPtr& outcome) {
            // On this path only a story post and a message write an event; leaving the channel
            // succeeds without one. The channel written is Facebook's, and the address of a
            // message is empty.
            if (Succeeded(outcome) && type == kStoryPost)
                WriteEvent([](CorvaneLog& log) { log.postStory(CorvaneLog::kFacebookChannel); });
            if (Succeeded(outcome) && type == kMessage)
                WriteEvent([&parameters](CorvaneLog& log) {
                    log.sendMessage_executeUri_channelCode(ReceiverList(parameters), std::string(),
                                                           CorvaneLog::kFacebookChannel);
                });
            completion(outcome, ErrorValue(outcome));
        });
}

// The form whose answer carries data: the community client's JSON reaches the caller, and failures
// found before the request give JSON null.
void CVManager::execute_parameters_extraInfos_channelCode_completion(int32_t type, const Json::Value& parameters,
                                                                     const Json::Value& extraInfos,
                                                                     const Text& channelCode,
                                                                     ValueCompletion completion)
{
    CVDebugLog(kCVManagerClassName, __LINE__, "execute");
    const bool kakaoCode = IsKakaoCode(channelCode);
    if (const ResultPtr refused = Refusal(kakaoCode, isKakaoMode())) {
        port::MainThreadQueue::Post([completion, refused] { completion(refused, Json::Value()); });
        return;
    }
    if (kakaoCode) {
        executeWithKakao_parameters_metaInfo_completion(
            type, parameters, extraInfos,
            [this, type, parameters, completion](const ResultPtr& outcome, const Json::Value&) {
                if (Succeeded(outcome))
                    WriteKakaoExecuteEvent(type, parameters);
                // The Kakao error description is dropped, so on this path the result alone says
                // what went wrong.
                completion(outcome, Json::Value());
            });
        return;
    }
    std::shared_ptr<CVCommunity> community =
        communityOrFail([completion](const ResultPtr& missing) { completion(missing, Json::Value()); });
    if (!community)
        return;
    community->execute_parameters_extraInfos_channelCode_completion(
        type, CommunityParameters(parameters), extraInfos, channelCode,
        [this, type, completion](const ResultPtr& outcome, const Json::Value& answer) {
            if (Succeeded(outcome) && type == kStoryPost)
                WriteEvent([](CorvaneLog& log) { log.postStory(CorvaneLog::kFacebookChannel); });
            // The receivers come from the channel's answer and not from the parameters, so the
            // event names those the answer lists, whoever the game had suggested.
            if (Succeeded(outcome) && type == kMessage)
                WriteEvent([&answer](CorvaneLog& log) {
                    log.sendMessage_executeUri_channelCode(AnsweredReceivers(answer), std::string(),
                                                           CorvaneLog::kFacebookChannel);
                });
            // The answer is passed on after a failure as well, so the caller should judge by the
            // outcome and not by whether there is an answer.
            completion(outcome, answer);
        });
}
