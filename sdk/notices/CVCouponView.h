#pragma once
// The coupon page: a full-screen overlay with a top bar (title, close button, and a back
// button while the page has moved on from its start) over a web view with the publisher's
// coupon page, which learns the player's identity from cookies (form-encoded, the access
// token enciphered). Only the publisher's addresses load in place; the page asks for the
// pasted coupon ("...couponinput...", any case), which the overlay hands it as a script
// string, and reports a reward ("http://receiveRewardOk/...action=<script>"): 2, then the
// script. Any other address opens outside the game. Codes go to the parent when it is a
// CVCouponDelegate, else to the handler: 0 opened, 2 rewarded, 3 closed. Main thread.

#include "port/ui/views/View.h"
#include "port/ui/web/WebViewDelegate.h"
#include "sdk/notices/CVTopBarControls.h"

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace port {
namespace ui {
class Button;
class ImageView;
class Label;
class ViewController;
class WebView;
} // namespace ui
} // namespace port

class CVCouponView : public port::ui::View, public port::ui::WebViewDelegate {
  public:
    using Text = std::optional<std::string>;
    using Handler = std::function<void(int code)>;
    using ViewControllerPtr = std::shared_ptr<port::ui::ViewController>;

    enum Result { kOpened = 0, kRewarded = 2, kClosed = 3 };

    // The plain view.
    explicit CVCouponView(const port::ui::Rect& frame);

    // Keeps the page and log addresses, "gameCode", "userId" and "titleBar", and installs
    // the parameters as cookies with the page as their origin.
    static std::shared_ptr<CVCouponView>
    initWithUrl_logUrl_parameters_parent_couponHandler(const Text& url, const Text& logUrl,
                                                       const Json::Value& parameters, const ViewControllerPtr& parent,
                                                       Handler couponHandler);

    // Lays the page out, loads it, reports 0 and sends the open log.
    void showModalView();

    // The navigation filter: true lets the load go on.
    bool ShouldStartLoad(port::ui::WebView& webView, const std::string& url, port::ui::WebNavigationType type) override;
    // Load events change nothing: a failed page shows what the web view shows.
    void DidStartLoad(port::ui::WebView&) override {}
    void DidFinishLoad(port::ui::WebView&) override {}
    void DidFailLoad(port::ui::WebView&, int) override {}

    // The controls' actions and the orientation change.
    void closeButtonClick();
    void backButtonClick();
    void screenChange();

    // The coupon pages' cookies: every text of the parameters (and of the dictionaries in
    // them) but the key and vector, which encipher the access token among them.
    static void setCookieParams(const Json::Value& parameters, const Text& key, const Text& vector,
                                const Text& originUrl);
    // Hands the pasteboard's text to the page as `inputApply("<text>")`; nothing without
    // text. The debug lines name the owning class.
    static void pasteCoupon(port::ui::WebView& webView, const char* className);
    // The text as a script string literal: backslash, quote, control characters and the
    // line and paragraph separators escaped.
    static std::string scriptString(const std::string& text);

    // The parent, while it lives; null without one.
    std::shared_ptr<port::ui::ViewController> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ViewControllerPtr& delegate) { m_delegate = delegate; }

    const std::string& fullURL() const { return m_fullURL; }
    const std::shared_ptr<port::ui::WebView>& webView_() const { return m_bar.webView(); }
    const std::shared_ptr<port::ui::ImageView>& imageBarView_() const { return m_bar.imageBar(); }
    const std::shared_ptr<port::ui::Button>& btnClose_() const { return m_bar.close(); }
    // In the overlay only while shown.
    const std::shared_ptr<port::ui::Button>& btnBack_() const { return m_bar.back(); }
    const std::shared_ptr<port::ui::Label>& labelTitle_() const { return m_bar.title(); }

  private:
    static constexpr const char* kClassName = "CVCouponView";
    static constexpr const char* kImages = "CVCouponResources.bundle/images/";

    std::shared_ptr<CVCouponView> Self();
    void Report(int code);

    void initControls();
    void initPosition();
    void loadCouponWebView();
    void showBackButton();
    void hideBackButton();

    CVTopBarControls m_bar;
    Text m_gameCode;
    Text m_url;
    Text m_titleText;
    std::string m_fullURL;
    Text m_gameLogUrl;
    Text m_userKey;
    Handler m_handler;
    // Not owned.
    std::weak_ptr<port::ui::ViewController> m_delegate;
};
