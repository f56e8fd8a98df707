#pragma once
// The customer-support module's facade: the consultation page and the store-review
// prompt, each answering its caller with one result through the completion (domain
// "REVAVURI_ZAZ"; 0 for success, 65538 for a failure or nothing shown). Class
// operations; main thread.

#include "sdk/support/CVCustomerServiceManager.h"

#include <string>

class CVCustomerSupport {
  public:
    using Completion = CVCustomerServiceManager::Completion;

    static std::string getVersion();
    // `fileName`: the SDK configuration list's name; `params`: "pinId" and, for the Kakao
    // channel, "accessToken", "client_id" and "sdkver" (texts).
    static void showConsult_params_completion(const std::string& fileName, const Json::Value& params,
                                              Completion completion);
    static void showReview_params_completion(const std::string& fileName, const Json::Value& params,
                                             Completion completion);
};
