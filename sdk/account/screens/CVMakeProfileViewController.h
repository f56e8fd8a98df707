#pragma once
// The profile screen: the publisher's profile page, or first the agreement page for a
// profile (with the game code and the enciphered device key). It lets only its own pages
// load. The profile's end ("set_profile_complete_url"), Close and the network alert's
// Confirm report to the opener's completion once the dismissal has finished. Main thread.

#include "sdk/account/widgets/CVReportingViewController.h"

#include <memory>
#include <optional>
#include <string>

class CVMakeProfileViewController : public CVReportingViewController {
  public:
    using Text = std::optional<std::string>;

    // Null when the dictionary is absent; an empty one is taken. The page starts loading at once.
    static std::shared_ptr<CVMakeProfileViewController>
    initWithDictionary_isShowAgreement_gameCode_deviceKey(const Json::Value& urls, bool isShowAgreement,
                                                          const Text& gameCode, const Text& deviceKey);
    // A screen without addresses: it shows the network-error alert at once.
    static std::shared_ptr<CVMakeProfileViewController> init();

    CVMakeProfileViewController();

    void initNavigationBar() override;
    void loadViewData() override;

  private:
    bool shouldStartLoad(const std::string& url) override;
    void closePressed() override;

    bool m_isShowAgreement = false;
    std::string m_gameCode;
    std::string m_enDeviceKey;
};
