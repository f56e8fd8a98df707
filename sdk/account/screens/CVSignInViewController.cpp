#include "sdk/account/screens/CVSignInViewController.h"

#include "port/core/DeviceInfo.h"
#include "port/net/UrlError.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/web/WebView.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/CVSignResources.h"
#include "sdk/account/screens/CVFindEmailViewController.h"
#include "sdk/account/screens/CVFindPasswordViewController.h"
#include "sdk/account/widgets/CVActivityIndicator.h"
#include "sdk/account/widgets/CVAlertView.h"
#include "sdk/core/CVRequest.h"
#include "sdk/core/CVResult.h"
#include "sdk/core/CVURLConnection.h"
#include "sdk/core/Custom.h"
#include "sdk/core/XMLtoDictionaryModel.h"

#include <cmath>

namespace {

using port::ui::Application;
using port::ui::Rect;

constexpr const char* kClassName = "CVSignInViewController";
constexpr const char* kFacebookChannelCode = "1";
constexpr double kPortraitBarHeight = 44;
constexpr double kLandscapeBarHeight = 32;

std::shared_ptr<CVResult> Result(int32_t code, const std::string& message)
{
    return CVResult::initWithDomain_response_message(std::string(CVResult::kDomain), code, message);
}

bool IsPortrait(int orientation)
{
    return orientation == Application::kPortrait || orientation == Application::kPortraitUpsideDown;
}

} // namespace

std::shared_ptr<CVSignInViewController> CVSignInViewController::initWithDictionary_gameCode_deviceKey_userId(
    const Json::Value& urls, const std::optional<std::string>& gameCode, const std::optional<std::string>& deviceKey,
    const std::optional<std::string>& userId)
{
    if (!urls.isObject() || urls.empty() || !gameCode || gameCode->empty() || !deviceKey || deviceKey->empty())
        return nullptr;
    auto screen = std::make_shared<CVSignInViewController>();
    screen->m_urls = urls;
    screen->m_gameCode = *gameCode;
    screen->m_deviceKey = *deviceKey;
    screen->m_userId = userId.value_or("");
    screen->Build();
    return screen;
}

std::shared_ptr<CVSignInViewController> CVSignInViewController::init()
{
    auto screen = std::make_shared<CVSignInViewController>();
    screen->Build();
    return screen;
}

void CVSignInViewController::Build()
{
    initNavigationBar();
    makeInterfaceView();
    loadViewData();
}

CVSignInViewController::~CVSignInViewController()
{
    if (m_contentView) {
        m_contentView->SetDelegate(nullptr);
        m_contentView->StopLoading();
    }
}

void CVSignInViewController::initNavigationBar()
{
    setUpNavigationBar("CVStringLogin", kClassName, __LINE__);
}

void CVSignInViewController::makeInterfaceView()
{
    const port::ui::Size bounds = Application::MainScreenBounds();
    const Rect statusBar = Application::StatusBarFrame();
    const int orientation = Application::StatusBarOrientation();
    double width = 0, height = 0, chrome = 0;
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

void CVSignInViewController::loadViewData()
{
    const std::string base = Address("login_url");
    if (base.empty()) {
        showNetworkError();
        return;
    }
    const std::string address = base + "?gameCode=" + m_gameCode + "&locale=" + port::DeviceInfo::LocaleIdentifier() +
                                "&encryptedDeviceKey=" + m_deviceKey + "&trackingId=" + CVSign::getTrackingId() +
                                "&userId=" + Custom::stringByURLEncoding(m_userId);
    m_contentView->LoadRequest(address);
}

void CVSignInViewController::showNetworkError()
{
    const CVSignResources strings(kClassName, __LINE__);
    std::shared_ptr<CVAlertView> alert = CVAlertView::initWithTitle_message_cancelButtonTitle_otherButtonTitles(
        strings.text("CVStringNetworkError"), strings.text("CVStringNetworkErrorDescription"),
        strings.text("CVStringConfirm"), {strings.text("CVStringRetry")});
    std::weak_ptr<CVSignInViewController> weak = std::static_pointer_cast<CVSignInViewController>(shared_from_this());
    alert->setEvent([weak](int buttonIndex) {
        std::shared_ptr<CVSignInViewController> self = weak.lock();
        if (!self)
            return;
        if (buttonIndex != 0)
            self->loadViewData();
        else
            self->DismissAndReport(Result(CVResult::kRequestTimeout, "Request timeout"));
    });
    alert->show();
}

void CVSignInViewController::buttonPressed(CVButton& button)
{
    if (button.Tag() == CVButton::kReload)
        m_contentView->Reload();
    else if (button.Tag() == CVButton::kClose)
        DismissAndReport(Result(CVResult::kUserCancelled, "User canceled"));
}

void CVSignInViewController::WillRotate(int toOrientation, double duration)
{
    CVViewController::WillRotate(toOrientation, duration);
    const port::ui::Size bounds = Application::MainScreenBounds();
    const Rect statusBar = Application::StatusBarFrame();
    double width = 0, height = 0, chrome = 0;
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

std::string CVSignInViewController::Address(const char* key) const
{
    const Json::Value& address = m_urls[key];
    return address.isString() ? address.asString() : std::string();
}

std::string CVSignInViewController::Stripped(const char* key) const
{
    return strippedAddress(m_urls[key]);
}

std::string CVSignInViewController::FindMark(const char* type) const
{
    const std::string mobileAuth = Stripped("mobile_auth_url");
    return mobileAuth.empty() ? std::string() : mobileAuth + "?type=" + type;
}

bool CVSignInViewController::ShouldStartLoad(port::ui::WebView&, const std::string& url, port::ui::WebNavigationType)
{
    if (url.empty())
        return false;
    port::ui::NavigationController* navigation = GetNavigationController();
    if (isCaught(url, FindMark("findLoginId"))) {
        if (navigation)
            navigation->Push(CVFindEmailViewController::initWithDictionary(m_urls), true);
        return false;
    }
    if (isCaught(url, FindMark("findPassword"))) {
        if (navigation)
            navigation->Push(CVFindPasswordViewController::initWithDictionary(m_urls), true);
        return false;
    }
    if (isCaught(url, Stripped("login_complete_url"))) {
        DismissAndReport(Result(CVResult::kSuccess, "Success"));
        return false;
    }
    if (isCaught(url, Stripped("fb_signin_catch_url"))) {
        if (m_delegate) {
            std::weak_ptr<CVSignInViewController> weak =
                std::static_pointer_cast<CVSignInViewController>(shared_from_this());
            m_delegate->facebookLogin(
                [weak](int status, const std::optional<std::string>& accessToken, const std::optional<std::string>&) {
                    if (std::shared_ptr<CVSignInViewController> self = weak.lock())
                        self->OnFacebookLogin(status, accessToken);
                });
        }
        return false;
    }
    return true;
}

void CVSignInViewController::OnFacebookLogin(int status, const std::optional<std::string>& accessToken)
{
    if (status != 0) {
        Report(status == -1 ? Result(CVResult::kRequestTimeout, "Request timeout")
                            : Result(CVResult::kUnknown, "Unknown"));
        return;
    }
    std::weak_ptr<CVSignInViewController> weak = std::static_pointer_cast<CVSignInViewController>(shared_from_this());
    deviceChannelSignIn_accessToken_completionHandler(
        kFacebookChannelCode, accessToken.value_or(""), [weak](bool succeeded, int code) {
            std::shared_ptr<CVSignInViewController> self = weak.lock();
            if (!self)
                return;
            if (succeeded) {
                self->DismissAndReport(Result(CVResult::kSuccess, "Success"));
                return;
            }
            self->Report(Result(code == CVSign::kNoResponse ? CVResult::kSessionNotRenewed : CVResult::kRequestFailed,
                                "ErrorCode: " + std::to_string(code)));
        });
}

void CVSignInViewController::deviceChannelSignIn_accessToken_completionHandler(const std::string& channelCode,
                                                                               const std::string& accessToken,
                                                                               ChannelCompletion completion)
{
    std::shared_ptr<CVRequest> request =
        CVRequest::initWithUrl_method(Address("channel_signin_url") + "WithDevice", std::string("POST"));
    request->setParams({{"encryptedDeviceKey", m_deviceKey},
                        {"accessToken", accessToken},
                        {"channelCode", channelCode},
                        {"gameCode", m_gameCode},
                        {"locale", port::DeviceInfo::LocaleIdentifier()}});
    std::shared_ptr<CVSign> engine = m_delegate;
    CVURLConnection::initWithRequest(request)->setEvent(
        [engine, completion](const std::optional<std::vector<uint8_t>>& body, const Json::Value&, int) {
            const std::string text = body ? std::string(body->begin(), body->end()) : std::string();
            const int result =
                engine ? engine->getCookieData(XMLtoDictionaryModel::initWithXMLString(text)->dictionaryFromXML())
                       : CVSign::kNoResponse;
            if (result == 0)
                engine->saveKeychain();
            if (completion)
                completion(result == 0, result);
        });
}

void CVSignInViewController::DidStartLoad(port::ui::WebView&)
{
    RootView()->BringSubviewToFront(m_activityIndicator);
    m_activityIndicator->startAnimating();
}

void CVSignInViewController::DidFinishLoad(port::ui::WebView&)
{
    m_activityIndicator->stopAnimating();
}

void CVSignInViewController::DidFailLoad(port::ui::WebView&, int errorCode)
{
    RootView()->BringSubviewToFront(m_activityIndicator);
    m_activityIndicator->stopAnimating();
    if (errorCode == port::kUrlErrorNotConnectedToInternet)
        showNetworkError();
}

void CVSignInViewController::Report(const std::shared_ptr<CVResult>& result)
{
    if (m_delegate)
        m_delegate->onSignIn(result);
}

void CVSignInViewController::DismissAndReport(const std::shared_ptr<CVResult>& result)
{
    std::shared_ptr<CVSign> engine = m_delegate;
    Dismiss(true, [engine, result] {
        if (!engine)
            return;
        engine->onSignIn(result);
        if (result->isSuccess())
            engine->allSignInCallback();
    });
}
