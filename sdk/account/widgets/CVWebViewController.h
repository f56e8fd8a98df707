#pragma once
// The skeleton every account web screen is built on: one web view under the account
// navigation bar with the loading overlay over it, laid out for the status bar and the bar
// in either orientation; Reload and Close in the bar; the network-error alert, whose Retry
// loads the page anew; and the catch test over the screen's copy of the address list. A
// screen says how its page address is made, which requests may load and what Close and
// the alert's Confirm do. It is its web view's delegate. Main thread.

#include "port/ui/web/WebViewDelegate.h"
#include "sdk/account/widgets/CVViewController.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CVActivityIndicator;
class CVResult;

namespace port {
namespace ui {
class WebView;
}
} // namespace port

class CVWebViewController : public CVViewController, private port::ui::WebViewDelegate {
  public:
    // What a screen reports to its opener.
    using ResultCompletion = std::function<void(const std::shared_ptr<CVResult>& result)>;

    ~CVWebViewController() override;

    // The title and the Close and Reload buttons.
    virtual void initNavigationBar() = 0;
    // The web view and the overlay, sized for the status bar's orientation.
    void makeInterfaceView();
    // Builds the page address anew and loads it (also the alert's Retry).
    virtual void loadViewData() = 0;
    void showNetworkError();
    // Reload reloads the page; Close is the screen's.
    void buttonPressed(CVButton& button) override;
    void WillRotate(int toOrientation, double duration) override;

    const Json::Value& urls() const { return m_urls; }
    const std::shared_ptr<port::ui::WebView>& contentView() const { return m_contentView; }
    const std::shared_ptr<CVActivityIndicator>& activityIndicator() const { return m_activityIndicator; }

  protected:
    // `className` names the screen in the missing-bundle debug line.
    explicit CVWebViewController(const char* className);

    // Whether the web view may load the request for the address.
    virtual bool shouldStartLoad(const std::string& url) = 0;
    virtual void closePressed() = 0;
    // Confirm in the network-error alert.
    virtual void networkErrorConfirmed() = 0;
    void DidFailLoad(port::ui::WebView& webView, int errorCode) override;

    // The bar, the view, then the page load.
    void build();
    const char* className() const { return m_className; }
    void setUrls(const Json::Value& urls);
    // A configured address; "" when it is not.
    std::string address(const char* key) const;
    // The catch text of a configured address.
    std::string stripped(const char* key) const;
    // The stripped "mobile_auth_url" followed by "?type=" and the type; "" when that
    // address is not configured.
    std::string mobileAuthMark(const char* type) const;
    // Whether the address is caught by the key's catch text.
    bool isCaughtBy(const std::string& url, const char* key) const;
    // While back steps remain, one is taken in place of the load; a blank page loads as it
    // is. True when either applied.
    bool takesBackStepOrBlank(int32_t& backSteps, const std::string& url);
    // Loads the key's address followed by `suffix`; the network-error alert instead, and
    // false, when the address is absent or empty.
    bool loadPage(const char* key, const std::string& suffix);
    // "locale=<the device's locale>&trackingId=<the tracking id>", as they stand.
    static std::string localeAndTrackingId();
    // A result of the SDK's own domain.
    static std::shared_ptr<CVResult> makeResult(int32_t code, const std::string& message);
    // The text of the key from the account texts.
    std::string text(const char* key) const;
    void setTitleKey(const char* key);
    // Dismisses the screen with its navigation controller; `then` runs once that has finished.
    void dismissThen(std::function<void()> then);
    // The same, then the completion (when set) gets the result.
    void dismissThenComplete(const ResultCompletion& completion, const std::shared_ptr<CVResult>& result);
    // An alert with the texts of the keys and one Confirm button, which runs `confirmed`.
    void showCompletionAlert(const char* titleKey, const char* messageKey, std::function<void()> confirmed);
    // Deletes every cookie whose domain is exactly the bare web domain; cookies of the
    // dotted domain and of other domains stay.
    static void clearWebDomainCookies();
    // The overlay stopped after a failed load; -1009 shows the network-error alert.
    void stopAfterFailure(int errorCode);

  private:
    bool ShouldStartLoad(port::ui::WebView& webView, const std::string& url, port::ui::WebNavigationType type) override;
    void DidStartLoad(port::ui::WebView& webView) override;
    void DidFinishLoad(port::ui::WebView& webView) override;

    const char* m_className;
    Json::Value m_urls{Json::objectValue};
    std::shared_ptr<port::ui::WebView> m_contentView;
    std::shared_ptr<CVActivityIndicator> m_activityIndicator;
};
