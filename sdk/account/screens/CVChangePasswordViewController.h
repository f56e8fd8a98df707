#pragma once
// The password screen: the publisher's password page. Its end
// ("modify_password_complete_url") shows the completion alert and then reports 0
// "Success"; Close first walks back through the page history. Main thread.

#include "sdk/account/widgets/CVReportingViewController.h"

#include <memory>

class CVChangePasswordViewController : public CVReportingViewController {
  public:
    // Null when the dictionary is absent; an empty one is taken. The page starts loading at once.
    static std::shared_ptr<CVChangePasswordViewController> initWithDictionary(const Json::Value& urls);
    // A screen without addresses: it shows the network-error alert at once.
    static std::shared_ptr<CVChangePasswordViewController> init();

    CVChangePasswordViewController();

    void initNavigationBar() override;
    void loadViewData() override;

  private:
    bool shouldStartLoad(const std::string& url) override;
    void closePressed() override;
};
