/*
 * Leads the user through the agreement and sign-up pages and reports how that ended to the engine
 * in m_delegate. shouldStartLoad records the current address, keeps the title in step and
 * recognises the end of the sign-up. closePressed uses the recorded address to choose between
 * leaving and walking back, and the pending steps it sets are used up by the following requests.
 * Each outcome leaves through DismissAndReport.
 */
#include "sdk/account/screens/CVSignUpViewController.h"

#include "port/ui/web/WebView.h"
#include "sdk/account/CVSign.h"
#include "sdk/core/net/CVResult.h"

namespace {

constexpr const char* kCVSignUpViewControllerClassName = "CVSignUpViewController";
constexpr int32_t kAgreementBackSteps = 2;
constexpr int32_t kSignUpBackSteps = 3;

} // namespace

CVSignUpViewController::CVSignUpViewController() : CVWebViewController(kCVSignUpViewControllerClassName) {}

std::shared_ptr<CVSignUpViewController> CVSignUpViewController::initWithDictionary_isShowAgreement_gameCode_deviceKey(
    const Json::Value& urls, bool isShowAgreement, const Text& gameCode, const Text& deviceKey)
{
    // The game code is required, but an absent device key is taken and sent as empty text.
    if (!urls.isObject() || urls.empty() || !gameCode || gameCode->empty())
        return nullptr;
    auto screen = std::make_shared<CVSignUpViewController>();
    screen->setUrls(urls);
    screen->m_gameCode = *gameCode;
    screen->m_isShowAgreement = isShowAgreement;
    screen->m_enDeviceKey = deviceKey.value_or("");
    screen->build();
    return screen;
}

std::shared_ptr<CVSignUpViewController> CVSignUpViewController::init()
{
    auto screen = std::make_shared<CVSignUpViewController>();
    screen->build();
    return screen;
}

void CVSignUpViewController::initNavigationBar()
{
    setUpNavigationBar("CVStringShowStipulation", kCVSignUpViewControllerClassName, __LINE__);
}

void CVSignUpViewController::loadViewData()
{
    const std::string query =
        "gameCode=" + m_gameCode + "&encryptedDeviceKey=" + m_enDeviceKey + "&" + localeAndTrackingId();
    // Both first pages get the same values; the agreement page is also told that it serves a
    // sign-up, by "type=signUp".
    if (m_isShowAgreement)
        loadPage("agreement_url", "?type=signUp&" + query);
    else
        loadPage("signup_url", "?" + query);
}

void CVSignUpViewController::ViewWillAppear(bool animated)
{
    CVWebViewController::ViewWillAppear(animated);
    clearWebDomainCookies();
}

bool CVSignUpViewController::shouldStartLoad(const std::string& url)
{
    // Requests taken as back steps, and blank pages, load without being recorded, so they change
    // neither the current address nor the title.
    if (takesBackStepOrBlank(m_backCount, url))
        return true;
    m_currentUrl = url;
    if (isCaughtBy(url, "login_result_url")) {
        DismissAndReport(makeResult(CVResult::kSuccess, "Success"));
        return false;
    }
    if (isCaughtBy(url, "signup_url"))
        setTitleKey("CVStringSignUp");
    if (isCaughtBy(url, "agreement_url"))
        setTitleKey("CVStringShowStipulation");
    return true;
}

void CVSignUpViewController::closePressed()
{
    // Close leaves the screen when there is no page to go back to, no address has been recorded
    // yet, or the page carries the agreement's authentication mark.
    if (!contentView()->CanGoBack() || !m_currentUrl || isCaught(*m_currentUrl, mobileAuthMark("agreement"))) {
        DismissAndReport(makeResult(CVResult::kUserCancelled, "User canceled"));
        return;
    }
    // An agreement page sets 2 pending steps and a sign-up page 3. On other pages the count is
    // left as it is and the web view just goes back once.
    if (isCaughtBy(*m_currentUrl, "agreement_url"))
        m_backCount = kAgreementBackSteps;
    else if (isCaughtBy(*m_currentUrl, "signup_url"))
        m_backCount = kSignUpBackSteps;
    contentView()->GoBack();
}

void CVSignUpViewController::networkErrorConfirmed()
{
    DismissAndReport(makeResult(CVResult::kRequestTimeout, "Request timeout"));
}

void CVSignUpViewController::DismissAndReport(const std::shared_ptr<CVResult>& result)
{
    // The captured copy keeps the engine alive until the dismissal has finished, whatever happens
    // to the screen; without an engine the screen closes and nothing is reported.
    std::shared_ptr<CVSign> engine = m_delegate;
    dismissThen([engine, result] {
        if (engine)
            engine->onSignIn(result);
    });
}
