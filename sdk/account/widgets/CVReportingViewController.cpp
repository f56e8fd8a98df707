/*
 * Funnels each ending into finish(), which dismisses first and then hands the result to the stored
 * completion.
 */
#include "sdk/account/widgets/CVReportingViewController.h"

#include "sdk/core/net/CVResult.h"

void CVReportingViewController::networkErrorConfirmed()
{
    finish(makeResult(CVResult::kRequestTimeout, "Request timeout"));
}

void CVReportingViewController::finish(const std::shared_ptr<CVResult>& result)
{
    dismissThenComplete(m_completionBlock, result);
}

void CVReportingViewController::close()
{
    finish(makeResult(CVResult::kUserCancelled, "User canceled"));
}

void CVReportingViewController::finishAfterAlert(const char* titleKey, const char* messageKey,
                                                 const std::shared_ptr<CVResult>& result)
{
    // The alert's callback holds the screen weakly, so it doesn't keep it alive; if the screen has
    // gone by Confirm, nothing is reported.
    std::weak_ptr<port::ui::ViewController> weak = shared_from_this();
    showCompletionAlert(titleKey, messageKey, [weak, result] {
        if (std::shared_ptr<port::ui::ViewController> self = weak.lock())
            static_cast<CVReportingViewController&>(*self).finish(result);
    });
}

bool CVReportingViewController::finishOnCatch(const std::string& url, const char* catchKey, const char* titleKey,
                                              const char* messageKey)
{
    // The return value fits shouldStartLoad: true lets the page load, false stops it because the
    // flow has ended.
    if (!isCaughtBy(url, catchKey))
        return true;
    finishAfterAlert(titleKey, messageKey, makeResult(CVResult::kSuccess, "Success"));
    return false;
}
