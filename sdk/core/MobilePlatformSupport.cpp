// The public interface's game log and support operations.
#include "sdk/core/MobilePlatformSupport.h"

#include <utility>

void MobilePlatformSupport::sendGameLog(const Json::Value& record)
{
    Write(__FILE__, __LINE__, "sendGameLog:" + Describe(record));
    // The record is copied into the action, so the action does not depend on the caller's
    // reference. There is no completion to answer, hence Dropped as the refusal.
    Checked(
        Check::kApiValidated, "sendGameLog", [record] { Manager().sendGameLog(record); }, Dropped());
}

void MobilePlatformSupport::showConsult_completion(const std::string& configurationName, Completion completion)
{
    Write(__FILE__, __LINE__, "showConsult:" + configurationName);
    // Forwarded without Checked. Answer takes over the completion, so the parameter must not be
    // used after this call.
    Manager().showConsult_completion(configurationName,
                                     Answer(__FILE__, __LINE__, "showConsult", std::move(completion)));
}

void MobilePlatformSupport::showReview_completion(const std::string& configurationName, Completion completion)
{
    Write(__FILE__, __LINE__, "showReview:" + configurationName);
    Manager().showReview_completion(configurationName, Answer(__FILE__, __LINE__, "showReview", std::move(completion)));
}
