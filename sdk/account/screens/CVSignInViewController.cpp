/*
 * Runs a sign-in by watching web addresses and passing the outcomes to the engine held in
 * m_delegate. shouldStartLoad sorts each address into a recovery screen to push, a finished
 * sign-in, a Facebook sign-in or an ordinary page. The Facebook path goes on through
 * OnFacebookLogin, which takes the access token to the channel sign-in request and waits for its
 * reply. Outcomes leave by two ways: Report keeps the screen open so that the user can try again,
 * while DismissAndReport closes it first.
 */
#include "sdk/account/screens/CVSignInViewController.h"

#include "port/core/DeviceInfo.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/web/WebView.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/screens/CVFindEmailViewController.h"
#include "sdk/account/screens/CVFindPasswordViewController.h"
#include "sdk/core/ChannelCodes.h"
#include "sdk/core/Custom.h"
#include "sdk/core/net/CVResult.h"

namespace {

constexpr const char* kCVSignInViewControllerClassName = "CVSignInViewController";

} // namespace

CVSignInViewController::CVSignInViewController() : CVWebViewController(kCVSignInViewControllerClassName) {}

std::shared_ptr<CVSignInViewController> CVSignInViewController::initWithDictionary_gameCode_deviceKey_userId(
    const Json::Value& urls, const std::optional<std::string>& gameCode, const std::optional<std::string>& deviceKey,
    const std::optional<std::string>& userId)
{
    // Unlike the login id, which may be absent and becomes empty text, the game code and device
    // key are required: both the page's query and the channel sign-in send them.
    if (!urls.isObject() || urls.empty() || !gameCode || gameCode->empty() || !deviceKey || deviceKey->empty())
        return nullptr;
    auto screen = std::make_shared<CVSignInViewController>();
    screen->setUrls(urls);
    screen->m_gameCode = *gameCode;
    screen->m_deviceKey = *deviceKey;
    screen->m_userId = userId.value_or("");
    screen->build();
    return screen;
}

std::shared_ptr<CVSignInViewController> CVSignInViewController::init()
{
    auto screen = std::make_shared<CVSignInViewController>();
    screen->build();
    return screen;
}

void CVSignInViewController::initNavigationBar()
{
    setUpNavigationBar("CVStringLogin", kCVSignInViewControllerClassName, __LINE__);
}

void CVSignInViewController::loadViewData()
{
    // The login id is percent-encoded so that a character such as "&" in it cannot split the
    // query. Without an id the query ends in "&userId=".
    loadPage("login_url", "?gameCode=" + m_gameCode + "&locale=" + port::DeviceInfo::LocaleIdentifier() +
                              "&encryptedDeviceKey=" + m_deviceKey + "&trackingId=" + CVSign::getTrackingId() +
                              "&userId=" + Custom::stringByURLEncoding(m_userId));
}

void CVSignInViewController::closePressed()
{
    DismissAndReport(makeResult(CVResult::kUserCancelled, "User canceled"));
}

void CVSignInViewController::networkErrorConfirmed()
{
    DismissAndReport(makeResult(CVResult::kRequestTimeout, "Request timeout"));
}

bool CVSignInViewController::shouldStartLoad(const std::string& url)
{
    // An empty address is refused before it is compared with the catch addresses.
    if (url.empty())
        return false;
    port::ui::NavigationController* navigation = GetNavigationController();
    // The mark means that the user wants to find the login id: the native screen is pushed and the
    // web page stays where it was. Without a navigation controller the request is just refused.
    if (isCaught(url, mobileAuthMark("findLoginId"))) {
        if (navigation)
            navigation->Push(CVFindEmailViewController::initWithDictionary(urls()), true);
        return false;
    }
    if (isCaught(url, mobileAuthMark("findPassword"))) {
        if (navigation)
            navigation->Push(CVFindPasswordViewController::initWithDictionary(urls()), true);
        return false;
    }
    if (isCaughtBy(url, "login_complete_url")) {
        DismissAndReport(makeResult(CVResult::kSuccess, "Success"));
        return false;
    }
    if (isCaughtBy(url, "fb_signin_catch_url")) {
        // Without an engine there is nobody to run the Facebook sign-in; the address is refused
        // all the same and the page stays.
        if (m_delegate) {
            // The Facebook sign-in may end after this screen has been released, so its callback
            // holds the screen weakly and then does nothing.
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
    // Status 0 goes on to the channel sign-in, -1 is reported as a timeout and any other value,
    // say 2, as unknown. The screen stays open after both failures.
    if (status != 0) {
        Report(status == -1 ? makeResult(CVResult::kRequestTimeout, "Request timeout")
                            : makeResult(CVResult::kUnknown, "Unknown"));
        return;
    }
    std::weak_ptr<CVSignInViewController> weak = std::static_pointer_cast<CVSignInViewController>(shared_from_this());
    deviceChannelSignIn_accessToken_completionHandler(
        kFacebookChannelCode, accessToken.value_or(""), [weak](bool succeeded, int code) {
            // The reply can also come after the screen has gone; the result is then not reported
            // from here.
            std::shared_ptr<CVSignInViewController> self = weak.lock();
            if (!self)
                return;
            if (succeeded) {
                self->DismissAndReport(makeResult(CVResult::kSuccess, "Success"));
                return;
            }
            // A reply code of 500, for example, is reported as kRequestFailed with "ErrorCode:
            // 500"; kNoResponse becomes kSessionNotRenewed. The screen stays open.
            self->Report(
                makeResult(code == CVSign::kNoResponse ? CVResult::kSessionNotRenewed : CVResult::kRequestFailed,
                           "ErrorCode: " + std::to_string(code)));
        });
}

void CVSignInViewController::deviceChannelSignIn_accessToken_completionHandler(const std::string& channelCode,
                                                                               const std::string& accessToken,
                                                                               ChannelCompletion completion)
{
    // The local copy is captured by the reply handler, so the engine lives until the reply even if
    // the screen is released or given another delegate.
    std::shared_ptr<CVSign> engine = m_delegate;
    if (!engine) {
        // A missing engine is answered at once, before this call returns, with the same code as a
        // request without a reply.
        if (completion)
            completion(false, CVSign::kNoResponse);
        return;
    }
    engine->PostSignIn(address("channel_signin_url") + "WithDevice",
                       {{"encryptedDeviceKey", m_deviceKey},
                        {"accessToken", accessToken},
                        {"channelCode", channelCode},
                        {"gameCode", m_gameCode},
                        {"locale", port::DeviceInfo::LocaleIdentifier()}},
                       [engine, completion](int result) {
                           // The keychain is saved before the completion runs, so the sign-in is
                           // already stored when the screen begins to close and the success is
                           // reported.
                           if (result == 0)
                               engine->saveKeychain();
                           if (completion)
                               completion(result == 0, result);
                       });
}

void CVSignInViewController::Report(const std::shared_ptr<CVResult>& result)
{
    if (m_delegate)
        m_delegate->onSignIn(result);
}

void CVSignInViewController::DismissAndReport(const std::shared_ptr<CVResult>& result)
{
    // The engine is captured instead of the screen, because the callback runs after the dismissal
    // and should not depend on the screen's members.
    std::shared_ptr<CVSign> engine = m_delegate;
    dismissThen([engine, result] {
        if (!engine)
            return;
        // The result is delivered before allSignInCallback, which runs on success alone.
        engine->onSignIn(result);
        if (result->isSuccess())
            engine->allSignInCallback();
    });
}
