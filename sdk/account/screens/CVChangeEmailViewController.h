#pragma once
// The e-mail screen: the publisher's page that changes the account's login id. Its end
// ("modify_id_complete_url") shows the completion alert and then reports 0 "Success";
// Close closes at once, whatever the page history. Main thread.

#include "sdk/account/widgets/CVReportingViewController.h"

#include <memory>

class CVChangeEmailViewController : public CVReportingViewController {
  public:
    // Null when the dictionary is absent; an empty one is taken. The page starts loading at once.
    static std::shared_ptr<CVChangeEmailViewController> initWithDictionary(const Json::Value& urls);
    // A screen without addresses: it shows the network-error alert at once.
    static std::shared_ptr<CVChangeEmailViewController> init();

    CVChangeEmailViewController();

    void initNavigationBar() override;
    void loadViewData() override;

  private:
    bool shouldStartLoad(const std::string& url) override;
    void closePressed() override;
};
