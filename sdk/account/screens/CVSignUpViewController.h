#pragma once
// The sign-up screen: the publisher's sign-up page, or first its agreement page, with the
// game code, the enciphered device key, the locale and the tracking id. Each time it
// appears it deletes the cookies of the bare web domain. Close walks back through the
// sign-up pages (two or three pages more on an agreement or sign-up page, taken by the
// next navigations without testing them) and closes on the first page or on the mobile
// agreement page. The sign-up's end ("login_result_url"), Close and the network alert's
// Confirm report to the sign-in engine, its delegate, once the dismissal has finished.
// Main thread.

#include "sdk/account/widgets/CVWebViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CVResult;
class CVSign;

class CVSignUpViewController : public CVWebViewController {
  public:
    using Text = std::optional<std::string>;

    // Null unless the dictionary holds an entry and the game code is not empty. The page
    // starts loading at once.
    static std::shared_ptr<CVSignUpViewController>
    initWithDictionary_isShowAgreement_gameCode_deviceKey(const Json::Value& urls, bool isShowAgreement,
                                                          const Text& gameCode, const Text& deviceKey);
    // A screen without addresses: it shows the network-error alert at once.
    static std::shared_ptr<CVSignUpViewController> init();

    CVSignUpViewController();

    void setDelegate(const std::shared_ptr<CVSign>& delegate) { m_delegate = delegate; }
    const std::shared_ptr<CVSign>& delegate() const { return m_delegate; }

    void initNavigationBar() override;
    void loadViewData() override;
    void ViewWillAppear(bool animated) override;

  private:
    bool shouldStartLoad(const std::string& url) override;
    void closePressed() override;
    void networkErrorConfirmed() override;

    void DismissAndReport(const std::shared_ptr<CVResult>& result);

    std::string m_gameCode;
    int32_t m_backCount = 0;
    bool m_isShowAgreement = false;
    std::string m_enDeviceKey;
    Text m_currentUrl;
    std::shared_ptr<CVSign> m_delegate;
};
