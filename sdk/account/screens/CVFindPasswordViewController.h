#pragma once
// The find-password screen: the publisher's password-reset pages, pushed by the sign-in
// screen or the find-login-id screen. When the reset leads back to the sign-in page
// ("login_url") an alert says so and its Confirm returns to the sign-in screen. Close
// without web history pops only this screen. Main thread.

#include "sdk/account/screens/CVRecoveryViewController.h"

#include <json/value.h>

#include <memory>

class CVFindPasswordViewController : public CVRecoveryViewController {
  public:
    // Null when the dictionary is absent. The page loads once the screen has appeared.
    static std::shared_ptr<CVFindPasswordViewController> initWithDictionary(const Json::Value& urls);
    // A screen without addresses: it shows the network-error alert once it has appeared.
    static std::shared_ptr<CVFindPasswordViewController> init();

    CVFindPasswordViewController();

    void initNavigationBar() override;
    void loadViewData() override;

  private:
    bool shouldStartScreenLoad(const std::string& url) override;
    std::string ownMark() const override;
    void closeWithoutHistory() override;
    bool returnsToSignIn(const std::string& url) const override;
    int32_t backStepsFor(const std::string& url) const override;
};
