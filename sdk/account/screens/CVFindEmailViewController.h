#pragma once
// The find-login-id screen: the publisher's pages that find the account's login id,
// pushed by the sign-in screen. A page leading to the password reset
// ("find_password_url") pushes the find-password screen; one leading back to the sign-in
// page ("login_url") returns to the sign-in screen. Main thread.

#include "sdk/account/screens/CVRecoveryViewController.h"

#include <json/value.h>

#include <memory>

class CVFindEmailViewController : public CVRecoveryViewController {
  public:
    // Null when the dictionary is absent. The page loads once the screen has appeared.
    static std::shared_ptr<CVFindEmailViewController> initWithDictionary(const Json::Value& urls);
    // A screen without addresses: it shows the network-error alert once it has appeared.
    static std::shared_ptr<CVFindEmailViewController> init();

    CVFindEmailViewController();

    void initNavigationBar() override;
    void loadViewData() override;

  private:
    bool shouldStartScreenLoad(const std::string& url) override;
    std::string ownMark() const override;
    void closeWithoutHistory() override;
    bool returnsToSignIn(const std::string& url) const override;
    int32_t backStepsFor(const std::string& url) const override;
};
