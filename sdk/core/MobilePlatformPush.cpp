// The public interface's push operations and the game access.
#include "sdk/core/MobilePlatformPush.h"

#include "sdk/core/net/CVResult.h"

#include <utility>

// The completion takes a flag besides the result, so the wrapper that writes the answer is spelled
// out here instead of using Answer. An empty completion is allowed: the answer is still written
// and nothing is called.
void MobilePlatformPush::getPushNotification(FlagCompletion completion)
{
    Write(__FILE__, __LINE__, "getPushNotification");
    Manager().getPushNotification([completion = std::move(completion)](const ResultPtr& result, bool enabled) {
        Write(__FILE__, __LINE__, "getPushNotification completion:" + Describe(result) + " enable:" + YesNo(enabled));
        if (completion)
            completion(result, enabled);
    });
}

void MobilePlatformPush::enablePushNotification_completion(bool enable, Completion completion)
{
    Write(__FILE__, __LINE__, "enablePushNotification:" + YesNo(enable));
    Manager().enablePushNotification_completion(
        enable, Answer(__FILE__, __LINE__, "enablePushNotification", std::move(completion)));
}

void MobilePlatformPush::sendPush_completion(const Json::Value& payload, Completion completion)
{
    Write(__FILE__, __LINE__, "sendPush:" + Describe(payload));
    // The completion is copied into both the action and the refusal. Moving it into one could
    // leave the other empty, because the evaluation order of call arguments is unspecified.
    Checked(
        Check::kSession, nullptr,
        [payload, completion] {
            Manager().sendPush_completion(payload, Answer(__FILE__, __LINE__, "sendPush", completion));
        },
        Refusal(__FILE__, __LINE__, "sendPush completion:", completion));
}

Json::Value MobilePlatformPush::PushPayload(const std::vector<std::string>& userKeys, const std::string& message,
                                            const Json::Value& extraInfos)
{
    Json::Value content(Json::objectValue);
    content["alert"] = message;
    // isObject must come first, since JsonCpp's isMember accepts only objects and null. Given
    // {"badge": 3, "sound": null, "x": 1}, only "badge": 3 is copied: a null counts as not given
    // and other keys are ignored.
    for (const char* key : {"badge", "sound"}) {
        if (extraInfos.isObject() && extraInfos.isMember(key) && !extraInfos[key].isNull())
            content[key] = extraInfos[key];
    }
    // Created as an array so that an empty key list gives [] and not null.
    Json::Value to(Json::arrayValue);
    for (const std::string& key : userKeys)
        to.append(key);
    Json::Value payload(Json::objectValue);
    payload["message"] = content;
    payload["to"] = to;
    return payload;
}

void MobilePlatformPush::sendPushWithUserKeyArray_message_extraInfos_completion(
    const std::optional<std::vector<std::string>>& userKeys, const Text& message, const Json::Value& extraInfos,
    Completion completion)
{
    Write(__FILE__, __LINE__,
          "sendPushWithUserKeyArray:" + Describe(userKeys) + " message:" + Describe(message) +
              " extraInfos:" + Describe(extraInfos));
    // One refusal serves the two argument checks and Checked; each path moves it at most once. The
    // message is tested before the keys, so when both are missing the answer is "Message is nil".
    // An empty message or an empty list passes both tests.
    Completion refused = Refusal(__FILE__, __LINE__, "sendPush completion:", completion);
    if (!message)
        return Later(Built(CVResult::kInvalidArgument, "Message is nil"), std::move(refused));
    if (!userKeys)
        return Later(Built(CVResult::kInvalidArgument, "userKeyArray is nil"), std::move(refused));
    const Json::Value payload = PushPayload(*userKeys, *message, extraInfos);
    Checked(
        Check::kSession, nullptr,
        [payload, completion] {
            Manager().sendPush_completion(payload, Answer(__FILE__, __LINE__, "sendPush", completion));
        },
        std::move(refused));
}

// Needs the kApiValidated check, where the pushes need kSession. The user key is written under the
// label "cn:", which is what to search for in the log.
void MobilePlatformPush::access(AccessCompletion completion)
{
    Write(__FILE__, __LINE__, "access");
    Checked(
        Check::kApiValidated, "access",
        [completion] {
            Manager().access([completion](const ResultPtr& result, const Text& userKey, const Text& nickname) {
                Write(__FILE__, __LINE__,
                      "access completion:" + Describe(result) + " cn:" + Describe(userKey) +
                          " nickname:" + Describe(nickname));
                if (completion)
                    completion(result, userKey, nickname);
            });
        },
        Refusal(__FILE__, __LINE__, "access completion:", completion));
}
