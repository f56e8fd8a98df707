#pragma once
// The publisher-wide id screen: the add-info page of an account that has a Facebook id,
// with the game code and the enciphered device key. Only the add-info pages load; its end
// ("add_info_complete_url") closes the screen without an alert and reports 0 "Success".
// Close closes at once. Main thread.

#include "sdk/account/widgets/CVReportingViewController.h"

#include <memory>
#include <optional>
#include <string>

class CVEveryCorvaneIdSettingController : public CVReportingViewController {
  public:
    using Text = std::optional<std::string>;

    // Null when the dictionary is absent; an empty one is taken. The page starts loading at once.
    static std::shared_ptr<CVEveryCorvaneIdSettingController>
    initWithDictionary_gameCode_deviceKey(const Json::Value& urls, const Text& gameCode, const Text& deviceKey);
    // A screen without addresses: it shows the network-error alert at once.
    static std::shared_ptr<CVEveryCorvaneIdSettingController> init();

    CVEveryCorvaneIdSettingController();

    void initNavigationBar() override;
    void loadViewData() override;

  private:
    bool shouldStartLoad(const std::string& url) override;
    void closePressed() override;
    // The overlay stops where it is.
    void DidFailLoad(port::ui::WebView& webView, int errorCode) override;

    std::string m_gameCode;
    std::string m_enDeviceKey;
};
