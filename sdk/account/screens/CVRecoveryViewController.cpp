/*
 * Filters the web requests of the recovery screens and decides what Close does, calling the
 * subclass for the rules that differ. The two halves meet in m_currentUrl and m_backCount:
 * shouldStartLoad records the address, closePressed judges it and may set pending steps, and the
 * next requests use those steps up before anything is recorded.
 */
#include "sdk/account/screens/CVRecoveryViewController.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/DeviceInfo.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/web/WebView.h"

#include <cstring>

namespace {

constexpr const char* kSchemeMark = "://";
constexpr int32_t kFindNoBackSteps = 2;

} // namespace

void CVRecoveryViewController::ViewWillAppear(bool animated)
{
    CVWebViewController::ViewWillAppear(animated);
    clearWebDomainCookies();
}

void CVRecoveryViewController::ViewDidAppear(bool)
{
    loadViewData();
}

bool CVRecoveryViewController::shouldStartLoad(const std::string& url)
{
    if (takesBackStepOrBlank(m_backCount, url))
        return true;
    m_currentUrl = url;
    if (isCaughtBy(url, "mobile_auth_url") && url.find("locale") == std::string::npos) {
        const size_t scheme = url.find(kSchemeMark);
        m_currentUrl = "https://" + (scheme == std::string::npos ? url : url.substr(scheme + strlen(kSchemeMark)));
        contentView()->LoadRequest(*m_currentUrl + "&locale=" + port::DeviceInfo::LocaleIdentifier());
        return true;
    }
    return shouldStartScreenLoad(url);
}

void CVRecoveryViewController::closePressed()
{
    if (!contentView()->CanGoBack()) {
        closeWithoutHistory();
        return;
    }
    if (!m_currentUrl || isCaught(*m_currentUrl, ownMark()) || returnsToSignIn(*m_currentUrl)) {
        popToSignIn();
        return;
    }
    m_backCount = isCaughtBy(*m_currentUrl, "find_no_url") ? kFindNoBackSteps : backStepsFor(*m_currentUrl);
    contentView()->GoBack();
}

void CVRecoveryViewController::networkErrorConfirmed()
{
    popToSignIn();
}

void CVRecoveryViewController::popToSignIn()
{
    if (port::ui::NavigationController* navigation = GetNavigationController())
        keepUntilNextTurn(navigation->PopToRoot(true));
}

void CVRecoveryViewController::popThis()
{
    if (port::ui::NavigationController* navigation = GetNavigationController())
        keepUntilNextTurn({navigation->Pop(true)});
}

void CVRecoveryViewController::keepUntilNextTurn(std::vector<std::shared_ptr<port::ui::ViewController>> screens)
{
    // The empty task exists for its capture: its copies of the pointers keep the popped screens
    // alive until the main queue has run and dropped it.
    port::MainThreadQueue::Post([screens] {});
}
