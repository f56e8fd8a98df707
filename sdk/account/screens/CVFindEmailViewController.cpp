/*
 * Supplies the find-login-id rules that the shared recovery screen asks for: the first page, the
 * mark, the way out and the number of back steps. The factories only set up the bar and the
 * interface; the page is requested from the base's ViewDidAppear through loadViewData. Requests
 * that pass the base's own steps arrive in shouldStartScreenLoad, which turns two addresses into
 * native navigation and lets the others load.
 */
#include "sdk/account/screens/CVFindEmailViewController.h"

#include "port/ui/views/NavigationController.h"
#include "sdk/account/screens/CVFindPasswordViewController.h"

namespace {

constexpr const char* kCVFindEmailViewControllerClassName = "CVFindEmailViewController";
constexpr int32_t kFindLoginIdBackSteps = 3;

} // namespace

CVFindEmailViewController::CVFindEmailViewController() : CVRecoveryViewController(kCVFindEmailViewControllerClassName)
{
}

std::shared_ptr<CVFindEmailViewController> CVFindEmailViewController::initWithDictionary(const Json::Value& urls)
{
    if (urls.isNull())
        return nullptr;
    auto screen = std::make_shared<CVFindEmailViewController>();
    screen->setUrls(urls);
    screen->initNavigationBar();
    screen->makeInterfaceView();
    return screen;
}

std::shared_ptr<CVFindEmailViewController> CVFindEmailViewController::init()
{
    auto screen = std::make_shared<CVFindEmailViewController>();
    screen->initNavigationBar();
    screen->makeInterfaceView();
    return screen;
}

void CVFindEmailViewController::initNavigationBar()
{
    setUpNavigationBar("CVStringFindEmail", kCVFindEmailViewControllerClassName, __LINE__);
}

void CVFindEmailViewController::loadViewData()
{
    loadPage("find_login_id_url", "?" + localeAndTrackingId());
}

bool CVFindEmailViewController::shouldStartScreenLoad(const std::string& url)
{
    if (isCaughtBy(url, "find_password_url")) {
        // Without a navigation controller nothing is pushed, but the request is still refused. The
        // new screen receives this screen's own addresses.
        if (port::ui::NavigationController* navigation = GetNavigationController())
            navigation->Push(CVFindPasswordViewController::initWithDictionary(urls()), true);
        return false;
    }
    if (isCaughtBy(url, "login_url")) {
        popToSignIn();
        return false;
    }
    return true;
}

std::string CVFindEmailViewController::ownMark() const
{
    return mobileAuthMark("findLoginId");
}

void CVFindEmailViewController::closeWithoutHistory()
{
    popToSignIn();
}

bool CVFindEmailViewController::returnsToSignIn(const std::string&) const
{
    return false;
}

int32_t CVFindEmailViewController::backStepsFor(const std::string& url) const
{
    // Close on a find-login-id page stores 3 pending steps before it goes back; on other pages
    // outside "find_no_url" it stores 0.
    return isCaughtBy(url, "find_login_id_url") ? kFindLoginIdBackSteps : 0;
}
