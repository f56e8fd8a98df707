#pragma once
// The public interface's push operations and the game access.
// Class operations only. Main thread.

#include "sdk/core/MobilePlatformCalls.h"

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

class MobilePlatformPush : MobilePlatformCalls {
  public:
    using FlagCompletion = MobilePlatform::FlagCompletion;
    using AccessCompletion = MobilePlatform::AccessCompletion;
    static void getPushNotification(FlagCompletion completion);
    static void enablePushNotification_completion(bool enable, Completion completion);
    static void sendPush_completion(const Json::Value& payload, Completion completion);
    // {"message": {"alert", "badge" and "sound" when given}, "to": the keys}; a missing
    // message answers 86017 "Message is nil", missing keys 86017 "userKeyArray is nil".
    static void
    sendPushWithUserKeyArray_message_extraInfos_completion(const std::optional<std::vector<std::string>>& userKeys,
                                                           const Text& message, const Json::Value& extraInfos,
                                                           Completion completion);
    static void access(AccessCompletion completion);

  private:
    static Json::Value PushPayload(const std::vector<std::string>& userKeys, const std::string& message,
                                   const Json::Value& extraInfos);
};
