#pragma once
// The consultation page: the publisher's customer-support page in a presented navigation
// controller, told who plays, how to reach them and on what device through the query of
// its address. Tapping the title leads to the support home page; the back button shows on
// pages after the first, never on home; close dismisses without a report. A failed load
// (not a cancelled one) shows the failure layer until the next finished load. Values in
// the query keep their bytes except "&", "#", "%", "+" and blank; the player's name,
// phone and device are fully encoded. Main thread.

#include "sdk/support/CVSupportPageController.h"

#include <memory>

class CVConsultViewController : public CVSupportPageController {
  public:
    static constexpr int kDefaultConsultType = 3;

    // Takes the parameters, builds the bar and the views, and loads the page.
    static std::shared_ptr<CVConsultViewController>
    initWithDictionary_params_fileName(const Json::Value& urls, const Json::Value& params, const std::string& fileName);

    void setParams(const Json::Value& params);
    // Reads the list's "gamecode" into the game code.
    void DIV2Setting(const std::string& fileName);
    void initNavigationBar();
    // Builds the address, keeps it as fullUrl and loads it.
    void loadViewData();
    // Loads the home page unless the current address is one.
    void navigationBarPressed();
    void closeButtonClick() override;

    void ViewWillAppear(bool animated) override;
    bool ShouldStartLoad(port::ui::WebView& webView, const std::string& url, port::ui::WebNavigationType type) override;
    void DidFinishLoad(port::ui::WebView& webView) override;
    void DidFailLoad(port::ui::WebView& webView, int errorCode) override;

    const std::string& consultCn() const { return m_consultCn; }
    const std::string& consultUserId() const { return m_consultUserId; }
    const std::string& consultUserPinId() const { return m_consultUserPinId; }
    const std::string& consultUserName() const { return m_consultUserName; }
    const std::string& userEmail() const { return m_userEmail; }
    const std::string& userSms() const { return m_userSms; }
    int consultType() const { return m_consultType; }
    const std::string& fullUrl() const { return m_fullUrl; }
    // The first page has loaded.
    bool isFirstLaunch() const { return m_isFirstLaunch; }
    const std::shared_ptr<port::ui::Button>& leftButton() const { return m_leftButton; }

    // Use the factory.
    CVConsultViewController(const Json::Value& urls, const std::string& fileName);

  private:
    std::string PageAddress() const;
    // Shows or hides the back button for an address about to load or loaded. The first
    // page counts as seen once it has loaded, so it keeps no back button.
    void ApplyBackButtonRule(const std::string& address, bool loaded);
    std::function<void()> Weakly(void (CVConsultViewController::*step)());

    std::string m_consultCn;
    std::string m_consultUserId;
    std::string m_consultUserPinId;
    std::string m_consultUserName;
    std::string m_userEmail;
    std::string m_userSms;
    int m_consultType = kDefaultConsultType;
    std::string m_fullUrl;
    bool m_isFirstLaunch = false;
    std::shared_ptr<port::ui::Button> m_leftButton;
    std::shared_ptr<port::ui::Button> m_closeButton;
    bool m_barTapAdded = false;
};
