#pragma once
// The public interface's game log and support operations.
// Class operations only. Main thread.

#include "sdk/core/MobilePlatformCalls.h"

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

class MobilePlatformSupport : MobilePlatformCalls {
  public:
    // The record: {"I_LogDes": object, "I_LogId", "I_LogDetailId", "I_PCSeq": decimal texts}.
    static void sendGameLog(const Json::Value& record);
    static void showConsult_completion(const std::string& configurationName, Completion completion);
    static void showReview_completion(const std::string& configurationName, Completion completion);
};
