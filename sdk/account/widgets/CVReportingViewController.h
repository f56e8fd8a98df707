#pragma once
// An account web screen that reports its outcome to the completion its opener gave it,
// once the screen's dismissal has finished: the flow's end (after a completion alert, or
// at once), Close with 69635 "User canceled", and the network alert's Confirm with
// 69633 "Request timeout". Without a completion the screen still closes. Main thread.

#include "sdk/account/widgets/CVWebViewController.h"

#include <memory>
#include <string>

class CVReportingViewController : public CVWebViewController {
  public:
    // Kept (replacing an earlier one); called once, when the screen has gone.
    void setCompletionBlock(ResultCompletion completion) { m_completionBlock = std::move(completion); }

  protected:
    using CVWebViewController::CVWebViewController;

    void networkErrorConfirmed() override;

    // Dismisses the screen, then reports the result.
    void finish(const std::shared_ptr<CVResult>& result);
    // Dismisses the screen, then reports 69635 "User canceled".
    void close();
    // Shows the completion alert; its Confirm dismisses the screen, then reports the result.
    void finishAfterAlert(const char* titleKey, const char* messageKey, const std::shared_ptr<CVResult>& result);
    // For screens that end on one catch: false (after the completion alert with the keys,
    // then 0 "Success") when the address is caught by the key, else true.
    bool finishOnCatch(const std::string& url, const char* catchKey, const char* titleKey, const char* messageKey);

  private:
    ResultCompletion m_completionBlock;
};
