/*
 * Runs a web page screen: it lays out the web view and loading overlay, loads configured pages and
 * turns the web view's events into screen behaviour. build() sets everything up; after that each
 * requested address goes to the derived screen's shouldStartLoad, while start, finish and failure
 * drive the overlay. A missing address or a lost connection leads to the network alert, whose
 * Retry runs loadViewData again and whose Confirm goes to networkErrorConfirmed. The addresses
 * given to setUrls feed both the loading and the catch tests, so set them before build() loads a
 * page.
 */
#include "sdk/account/widgets/CVWebViewController.h"

#include "port/core/DeviceInfo.h"
#include "port/net/CookieStore.h"
#include "port/net/UrlError.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/NavigationItem.h"
#include "port/ui/web/WebView.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/CVSignResources.h"
#include "sdk/account/widgets/CVActivityIndicator.h"
#include "sdk/account/widgets/CVAlertView.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/net/CVResult.h"
#include "sdk/core/net/CVWebDomain.h"

#include <cmath>

namespace {

using port::ui::Application;
using port::ui::Rect;

constexpr double kPortraitBarHeight = 44;
constexpr double kLandscapeBarHeight = 32;

bool IsPortrait(int orientation)
{
    return orientation == Application::kPortrait || orientation == Application::kPortraitUpsideDown;
}

} // namespace

CVWebViewController::CVWebViewController(const char* className) : m_className(className) {}

// The web view may outlive the screen through other owners, so its delegate is cleared, and before
// StopLoading so that stopping can't call back into a half-destroyed screen. The web view is null
// if build() never ran.
CVWebViewController::~CVWebViewController()
{
    if (m_contentView) {
        m_contentView->SetDelegate(nullptr);
        m_contentView->StopLoading();
    }
}

// Needs a screen already owned by a shared_ptr, since a load without an address reaches
// showNetworkError and its shared_from_this. The views come before loadViewData because loadPage
// uses the web view.
void CVWebViewController::build()
{
    initNavigationBar();
    makeInterfaceView();
    loadViewData();
}

void CVWebViewController::makeInterfaceView()
{
    const port::ui::Size bounds = Application::MainScreenBounds();
    const Rect statusBar = Application::StatusBarFrame();
    const int orientation = Application::StatusBarOrientation();
    double width = 0, height = 0, chrome = 0;
    // The sides are swapped for landscape, so the screen bounds are taken as portrait ones. With
    // 320 by 568 and a 20-point status bar, portrait gives 568 - 64 = 504 points of page height,
    // landscape 320 - 52 = 268.
    if (IsPortrait(orientation)) {
        width = bounds.width;
        height = bounds.height;
        chrome = std::trunc(statusBar.height + kPortraitBarHeight);
    } else if (Application::IsLandscape(orientation)) {
        width = bounds.height;
        height = bounds.width;
        chrome = std::trunc(statusBar.width + kLandscapeBarHeight);
    }
    m_contentView = std::make_shared<port::ui::WebView>(Rect::Make(0, 0, width, height - chrome));
    m_contentView->SetBackgroundColor(port::ui::Color::White());
    m_contentView->SetOpaque(false);
    m_contentView->SetDelegate(this);
    RootView()->AddSubview(m_contentView);

    m_activityIndicator = CVActivityIndicator::initWithSize(width, height);
    m_activityIndicator->setActivityIndicatorCenter({width / 2, height / 2});
    RootView()->AddSubview(m_activityIndicator);
}

void CVWebViewController::showNetworkError()
{
    std::shared_ptr<CVAlertView> alert = CVAlertView::initWithTitle_message_cancelButtonTitle_otherButtonTitles(
        text("CVStringNetworkError"), text("CVStringNetworkErrorDescription"), text("CVStringConfirm"),
        {text("CVStringRetry")});
    std::weak_ptr<port::ui::ViewController> weak = shared_from_this();
    alert->setEvent([weak](int buttonIndex) {
        std::shared_ptr<port::ui::ViewController> self = weak.lock();
        if (!self)
            return;
        auto& screen = static_cast<CVWebViewController&>(*self);
        // Index 0 is Confirm and 1 is Retry. CVAlertView::close() also reports 0, so it counts as
        // Confirm.
        if (buttonIndex != 0)
            screen.loadViewData();
        else
            screen.networkErrorConfirmed();
    });
    alert->show();
}

void CVWebViewController::buttonPressed(CVButton& button)
{
    if (button.Tag() == CVButton::kReload)
        m_contentView->Reload();
    else if (button.Tag() == CVButton::kClose)
        closePressed();
}

void CVWebViewController::WillRotate(int toOrientation, double duration)
{
    CVViewController::WillRotate(toOrientation, duration);
    const port::ui::Size bounds = Application::MainScreenBounds();
    const Rect statusBar = Application::StatusBarFrame();
    double width = 0, height = 0, chrome = 0;
    // The status bar still has the frame of the orientation being left, so its thickness is read
    // from the other side than in makeInterfaceView: on leaving portrait that is its height.
    if (Application::IsLandscape(toOrientation)) {
        width = bounds.height;
        height = bounds.width;
        chrome = std::trunc(statusBar.height + kLandscapeBarHeight);
    } else if (IsPortrait(toOrientation)) {
        width = bounds.width;
        height = bounds.height;
        chrome = std::trunc(statusBar.width + kPortraitBarHeight);
    } else {
        return;
    }
    m_contentView->SetFrame(Rect::Make(0, 0, width, height - chrome));
    m_activityIndicator->setActivityBackgroundFrame(Rect::Make(0, 0, width, height));
    m_activityIndicator->setActivityIndicatorCenter({width / 2, height / 2});
}

void CVWebViewController::setUrls(const Json::Value& urls)
{
    // Anything but an object becomes an empty one, so that lookups by key stay valid and simply
    // find nothing.
    m_urls = urls.isObject() ? urls : Json::Value(Json::objectValue);
}

std::string CVWebViewController::address(const char* key) const
{
    return CVJson::MemberText(m_urls, key).value_or("");
}

std::string CVWebViewController::stripped(const char* key) const
{
    return strippedAddress(m_urls[key]);
}

std::string CVWebViewController::mobileAuthMark(const char* type) const
{
    // For "host/auth" and type "x" the mark is "host/auth?type=x". Without an address it stays
    // empty, which isCaught never matches.
    const std::string mobileAuth = stripped("mobile_auth_url");
    return mobileAuth.empty() ? std::string() : mobileAuth + "?type=" + type;
}

bool CVWebViewController::isCaughtBy(const std::string& url, const char* key) const
{
    return isCaught(url, stripped(key));
}

bool CVWebViewController::takesBackStepOrBlank(int32_t& backSteps, const std::string& url)
{
    if (backSteps > 0) {
        // Counted down before GoBack, so that a request raised by going back sees the reduced
        // count. With 2 steps, the next two requests each go back one page and the third is judged
        // by its address.
        --backSteps;
        m_contentView->GoBack();
        return true;
    }
    return url == "about:blank";
}

bool CVWebViewController::loadPage(const char* key, const std::string& suffix)
{
    const std::string base = address(key);
    if (base.empty()) {
        showNetworkError();
        return false;
    }
    // The suffix is appended as given, so the caller supplies the "?" or "&".
    m_contentView->LoadRequest(base + suffix);
    return true;
}

std::string CVWebViewController::localeAndTrackingId()
{
    return "locale=" + port::DeviceInfo::LocaleIdentifier() + "&trackingId=" + CVSign::getTrackingId();
}

std::shared_ptr<CVResult> CVWebViewController::makeResult(int32_t code, const std::string& message)
{
    return CVResult::initWithDomain_response_message(std::string(CVResult::kDomain), code, message);
}

std::string CVWebViewController::text(const char* key) const
{
    return CVSignResources(m_className, __LINE__).text(key);
}

void CVWebViewController::setTitleKey(const char* key)
{
    GetNavigationItem()->SetTitle(text(key));
}

void CVWebViewController::dismissThen(std::function<void()> then)
{
    Dismiss(true, std::move(then));
}

void CVWebViewController::dismissThenComplete(const ResultCompletion& completion,
                                              const std::shared_ptr<CVResult>& result)
{
    // Both are captured by copy, so the report doesn't depend on the screen still existing when
    // the dismissal ends.
    dismissThen([completion, result] {
        if (completion)
            completion(result);
    });
}

void CVWebViewController::showCompletionAlert(const char* titleKey, const char* messageKey,
                                              std::function<void()> confirmed)
{
    std::shared_ptr<CVAlertView> alert = CVAlertView::initWithTitle_message_cancelButtonTitle_otherButtonTitles(
        text(titleKey), text(messageKey), text("CVStringConfirm"), {});
    // The alert keeps the callback, so one that needs the screen should hold it weakly, as
    // CVReportingViewController::finishAfterAlert does.
    alert->setEvent([confirmed](int) {
        if (confirmed)
            confirmed();
    });
    alert->show();
}

void CVWebViewController::clearWebDomainCookies()
{
    // Domains are compared as whole text, so cookies of a subdomain or of the domain with a
    // leading dot stay.
    const std::string domain = CVWebDomain();
    for (const port::Cookie& cookie : port::CookieStore::All())
        if (cookie.domain == domain)
            port::CookieStore::Delete(cookie);
}

bool CVWebViewController::ShouldStartLoad(port::ui::WebView&, const std::string& url, port::ui::WebNavigationType)
{
    return shouldStartLoad(url);
}

void CVWebViewController::DidStartLoad(port::ui::WebView&)
{
    RootView()->BringSubviewToFront(m_activityIndicator);
    m_activityIndicator->startAnimating();
}

void CVWebViewController::DidFinishLoad(port::ui::WebView&)
{
    m_activityIndicator->stopAnimating();
}

void CVWebViewController::DidFailLoad(port::ui::WebView&, int errorCode)
{
    RootView()->BringSubviewToFront(m_activityIndicator);
    stopAfterFailure(errorCode);
}

void CVWebViewController::stopAfterFailure(int errorCode)
{
    m_activityIndicator->stopAnimating();
    // Other failures only hide the overlay; just a missing connection brings up the alert.
    if (errorCode == port::kUrlErrorNotConnectedToInternet)
        showNetworkError();
}
