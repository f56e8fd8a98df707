#pragma once
// What the policy and terms screens share: one configured page shown as it is, every
// request allowed, and Close and the network alert's Confirm closing the screen without
// a report. Main thread.

#include "sdk/account/widgets/CVWebViewController.h"

#include <memory>

class CVDocumentViewController : public CVWebViewController {
  public:
    void initNavigationBar() override;
    void loadViewData() override;

  protected:
    CVDocumentViewController(const char* className, const char* titleKey, const char* pageKey);

    // Made with make_shared; with a dictionary (null: none is taken), its bar, its view and
    // the page load started.
    template <class Screen> static std::shared_ptr<Screen> make(const Json::Value* urls);

  private:
    bool shouldStartLoad(const std::string& url) override;
    void closePressed() override;
    void networkErrorConfirmed() override;

    const char* m_titleKey;
    const char* m_pageKey;
};

template <class Screen> std::shared_ptr<Screen> CVDocumentViewController::make(const Json::Value* urls)
{
    if (urls && urls->isNull())
        return nullptr;
    auto screen = std::make_shared<Screen>();
    if (urls)
        screen->setUrls(*urls);
    screen->build();
    return screen;
}
