/*
 * Runs a coupon page in a web view under a top bar and turns the page's navigations into actions.
 * The factory stores the settings and installs the cookies; showModalView then builds the
 * controls, starts the load and reports the opening. From there ShouldStartLoad decides whether an
 * address loads in place, asks for the pasteboard's text, signals a reward or goes to the system.
 * Result codes leave through Report. The view must be owned by a shared_ptr, since its callbacks
 * are built from Self().
 */
#include "sdk/notices/CVCouponView.h"

#include "port/ui/views/Application.h"
#include "port/ui/views/Pasteboard.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/web/WebView.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/notices/CVCouponDelegate.h"
#include "sdk/notices/CVCouponLog.h"
#include "sdk/notices/CVOverlayCookies.h"
#include "sdk/notices/CVOverlayLinks.h"

#include <cstdio>

using port::ui::WebView;

namespace {

using CVJson::MemberText;

} // namespace

CVCouponView::CVCouponView(const port::ui::Rect& frame) : View(frame) {}

std::shared_ptr<CVCouponView>
CVCouponView::initWithUrl_logUrl_parameters_parent_couponHandler(const Text& url, const Text& logUrl,
                                                                 const Json::Value& parameters,
                                                                 const ViewControllerPtr& parent, Handler couponHandler)
{
    auto view = std::make_shared<CVCouponView>(port::ui::Rect());
    view->m_handler = std::move(couponHandler);
    view->m_url = url;
    view->m_gameLogUrl = logUrl;
    view->m_gameCode = MemberText(parameters, "gameCode");
    view->m_userKey = MemberText(parameters, "userId");
    view->m_titleText = MemberText(parameters, "titleBar");
    view->m_delegate = parent;
    // Installed here, before showModalView starts the load, so that the cookies are in place for
    // the first request.
    setCookieParams(parameters, MemberText(parameters, "cryptoKey"), MemberText(parameters, "cryptoVector"), url);
    return view;
}

void CVCouponView::setCookieParams(const Json::Value& parameters, const Text& key, const Text& vector,
                                   const Text& originUrl)
{
    // Works on a copy, so the caller's parameters keep their key and vector. Anything but an
    // object becomes an empty object, because removeMember accepts just objects and null.
    Json::Value cookies = parameters.isObject() ? parameters : Json::Value(Json::objectValue);
    cookies.removeMember("cryptoKey");
    cookies.removeMember("cryptoVector");
    CVOverlayCookies::setCookieParams(cookies, key, vector, originUrl);
}

std::shared_ptr<CVCouponView> CVCouponView::Self()
{
    return std::static_pointer_cast<CVCouponView>(shared_from_this());
}

void CVCouponView::Report(int code)
{
    // A missing or expired parent gives a null pointer, on which the cast yields null, so the code
    // falls through to the handler. A parent that takes codes keeps the handler from being called.
    if (auto* receiver = dynamic_cast<CVCouponDelegate*>(delegate().get()))
        receiver->callbackCoupon(code);
    else if (m_handler)
        m_handler(code);
}

void CVCouponView::showModalView()
{
    m_bar.ObserveTurns(CVTopBarControls::WhileAlive(Self(), &CVCouponView::screenChange));
    initControls();
    initPosition();
    // Set before the load so that the first navigation also passes through ShouldStartLoad.
    m_bar.webView()->SetDelegate(this);
    loadCouponWebView();
    Report(kOpened);
    CVCouponLog::showCoupon_userKey_url(m_gameCode, m_userKey, m_gameLogUrl);
}

void CVCouponView::initControls()
{
    m_bar.Build(*this, CVTopBarControls::WhileAlive(Self(), &CVCouponView::closeButtonClick),
                CVTopBarControls::WhileAlive(Self(), &CVCouponView::backButtonClick));
}

void CVCouponView::initPosition()
{
    // The factory creates the view with an empty frame, so the overlay is placed before
    // Frame().width is read for the bar.
    const double c = CVTopBarControls::PlaceOverlay(*this);
    m_bar.Style(kImages, m_titleText.value_or(""));
    m_bar.Place(Frame().width, c);
}

void CVCouponView::loadCouponWebView()
{
    // Stored before the request starts because ShouldStartLoad compares addresses with it to
    // recognise the start page.
    m_fullURL = m_url.value_or("");
    m_bar.webView()->LoadRequest(m_fullURL);
}

void CVCouponView::showBackButton()
{
    m_bar.ShowBack(kImages);
}

void CVCouponView::hideBackButton()
{
    m_bar.HideBack();
}

void CVCouponView::backButtonClick()
{
    m_bar.webView()->GoBack();
}

bool CVCouponView::ShouldStartLoad(WebView& webView, const std::string& url, port::ui::WebNavigationType)
{
    if (CVOverlayLinks::isOnWebDomain(url)) {
        // The match is exact: with a start page P, a move to P?x=1 already shows the back button.
        if (url == m_fullURL)
            hideBackButton();
        else
            showBackButton();
        return true;
    }
    // Tested after the web domain, so an address there that contains "couponinput" loads as a page
    // and pastes nothing.
    if (CVOverlayLinks::lowered(url).find("couponinput") != std::string::npos) {
        pasteCoupon(webView, kClassName);
        return false;
    }
    if (CVOverlayLinks::isRewardAddress(url)) {
        if (const Text script = CVOverlayLinks::rewardScript(url)) {
            Report(kRewarded);
            webView.EvaluateScript(*script);
        }
        // A reward address without a script is stopped as well, but reports no code.
        return false;
    }
    port::ui::Application::OpenURL(url);
    return false;
}

void CVCouponView::pasteCoupon(WebView& webView, const char* className)
{
    const std::string text = port::ui::Pasteboard::String();
    if (text.empty())
        return;
    // Logs the length in bytes, not the coupon text itself.
    CVDebugLog(className, __LINE__, "clipData : " + std::to_string(text.size()) + " bytes");
    CVDebugLog(className, __LINE__, "javascriptFunctionCall : inputApply");
    webView.EvaluateScript("inputApply(" + scriptString(text) + ")");
}

std::string CVCouponView::scriptString(const std::string& text)
{
    std::string literal = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because a plain char may be signed: UTF-8 bytes from 0x80 up would then be
        // negative and pass the test for control characters below 0x20.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", c);
            literal += escape;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            literal += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            // Skips the two remaining bytes of the separator (E2 80 A8 or E2 80 A9); the loop's
            // own step passes the first.
            i += 2;
        } else {
            literal += static_cast<char>(c);
        }
    }
    return literal + "\"";
}

void CVCouponView::closeButtonClick()
{
    // Removal from the superview may drop the last outside reference, so this one keeps the object
    // alive until the method returns.
    std::shared_ptr<CVCouponView> keep = Self();
    m_bar.StopObservingTurns();
    Report(kClosed);
    RemoveFromSuperview();
}

void CVCouponView::screenChange()
{
    const double c = CVTopBarControls::PlaceOverlayTurned(*this);
    m_bar.Place(Frame().width, c);
}
