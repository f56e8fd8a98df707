#pragma once
// The coupon module: opens the publisher's coupon page over the game (CVCouponView) once
// the remote configuration has given the page and log addresses and the security service
// the key and vector. An opening without a configuration name, addresses or keys reports
// 1 to the handler (isCompletion) or to a parent that takes coupon codes; the page
// reports the rest. An instance is a second, self-contained way to show the page: a plain
// web view with a close button over a parent, whose messages go to the parent when it is
// a CVCouponDelegate. Main thread.

#include "port/ui/views/View.h"
#include "port/ui/web/WebViewDelegate.h"

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace port {
namespace ui {
class Button;
class ViewController;
class WebView;
} // namespace ui
} // namespace port

class CVCouponDelegate;

class CVCoupon : public port::ui::View, public port::ui::WebViewDelegate {
  public:
    using Text = std::optional<std::string>;
    using Handler = std::function<void(int code)>;
    using ViewControllerPtr = std::shared_ptr<port::ui::ViewController>;

    static constexpr int kNotOpened = 1;

    static std::string getVersion();

    // The opening with codes to the parent.
    static void createCouponView_parameters_parent(const Text& configurationName, const Json::Value& parameters,
                                                   const ViewControllerPtr& parent);
    // The opening with codes to the handler.
    static void createCouponView_parameters_couponHandler(const Text& configurationName, const Json::Value& parameters,
                                                          Handler handler);
    // Adds "gameCode" (the configuration's, unless the parameters have one),
    // "couponVersion", "cryptoKey", "cryptoVector", "marketType" and "timeZone" to a copy of
    // the parameters and shows the page.
    static void createCouponView_parameters_parent_isCompletion_couponHandler(const Text& configurationName,
                                                                              const Json::Value& parameters,
                                                                              const ViewControllerPtr& parent,
                                                                              bool isCompletion, Handler handler);
    // Puts the page over the parent's view (else the top-most controller's) and shows it.
    static void showModalView_logUrl_parameters_parent_couponHandler(const Text& url, const Text& logUrl,
                                                                     const Json::Value& parameters,
                                                                     const ViewControllerPtr& parent, Handler handler);

    // The plain view.
    explicit CVCoupon(const port::ui::Rect& frame);
    ~CVCoupon() override;

    // A white view the size of the parent's view in the current orientation with a web view
    // over it and a close button at its top right, placed on the parent's view.
    static std::shared_ptr<CVCoupon> initWithParent(const ViewControllerPtr& parent);
    // Gets the keys and the page address, adds "reference" and "timeZone" to (a copy of)
    // the parameters, installs them as cookies and loads the page.
    void showViewWithParameter_DIV2configuration(const Json::Value& parameters, const Text& configurationName);
    void loadWeb(const std::string& address);
    // Removes the view and tells the parent.
    void closeView();
    void onClickClose();

    bool ShouldStartLoad(port::ui::WebView& webView, const std::string& url, port::ui::WebNavigationType type) override;
    // Load events change nothing: a failed page shows what the web view shows.
    void DidStartLoad(port::ui::WebView&) override {}
    void DidFinishLoad(port::ui::WebView&) override {}
    void DidFailLoad(port::ui::WebView&, int) override {}

    const std::shared_ptr<port::ui::WebView>& contentView_() const { return m_contentView; }
    const std::shared_ptr<port::ui::Button>& closeButton() const { return m_closeButton; }

  private:
    static constexpr const char* kClassName = "CVCoupon";
    static constexpr const char* kImages = "CVCouponResources.bundle/images/";

    // The parent when it takes the messages.
    CVCouponDelegate* Delegate() const;
    void Failed();
    void ShowPage(const std::string& page, Json::Value parameters, const Text& key, const Text& vector);

    // Not owned.
    std::weak_ptr<port::ui::ViewController> m_delegate;
    std::shared_ptr<port::ui::WebView> m_contentView;
    std::shared_ptr<port::ui::Button> m_closeButton;
};
