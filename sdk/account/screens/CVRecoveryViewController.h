#pragma once
// What the two account recovery screens share. They are pushed onto the sign-in
// screen's navigation controller and end by popping back. Each time one appears it
// deletes the cookies of the bare web domain, and once it has appeared it loads its first
// page afresh. Navigation requests first take pending back steps, then record the
// address (not "about:blank"), and a mobile-authentication address without a locale is
// loaded again over https with "&locale=" added; the rest is the screen's. Close pops to
// the sign-in screen or walks back by the screen's rules; the network alert's Confirm
// pops to the sign-in screen. Nothing is reported. Main thread.

#include "sdk/account/widgets/CVWebViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CVRecoveryViewController : public CVWebViewController {
  public:
    void ViewWillAppear(bool animated) override;
    // Loads the page; the base's step is not run.
    void ViewDidAppear(bool animated) override;

  protected:
    using CVWebViewController::CVWebViewController;

    // The requests that the shared steps leave to the screen.
    virtual bool shouldStartScreenLoad(const std::string& url) = 0;
    // The screen's own mark.
    virtual std::string ownMark() const = 0;
    // Close without web history: pop this screen or pop to the sign-in screen.
    virtual void closeWithoutHistory() = 0;
    // Close on a page that returns to the sign-in screen at once, besides the own mark.
    virtual bool returnsToSignIn(const std::string& url) const = 0;
    // Further back steps that Close sets on a page outside "find_no_url"; 0 for none.
    virtual int32_t backStepsFor(const std::string& url) const = 0;
    void popToSignIn();
    void popThis();

  private:
    bool shouldStartLoad(const std::string& url) override;
    void closePressed() override;
    void networkErrorConfirmed() override;
    // A screen popped inside one of its own web view's callbacks must outlive the callback.
    static void keepUntilNextTurn(std::vector<std::shared_ptr<port::ui::ViewController>> screens);

    std::optional<std::string> m_currentUrl;
    int32_t m_backCount = 0;
};
