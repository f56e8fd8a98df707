/*
 * Runs the password page the same way as the e-mail screen, with its own address and text keys,
 * but lets Close step back through the pages visited before it leaves the screen.
 */
#include "sdk/account/screens/CVChangePasswordViewController.h"

#include "port/ui/web/WebView.h"

namespace {

constexpr const char* kCVChangePasswordViewControllerClassName = "CVChangePasswordViewController";

} // namespace

CVChangePasswordViewController::CVChangePasswordViewController()
    : CVReportingViewController(kCVChangePasswordViewControllerClassName)
{
}

std::shared_ptr<CVChangePasswordViewController>
CVChangePasswordViewController::initWithDictionary(const Json::Value& urls)
{
    if (urls.isNull())
        return nullptr;
    auto screen = std::make_shared<CVChangePasswordViewController>();
    // Set before build because the page load begins there; a screen built without addresses shows
    // the network-error alert instead.
    screen->setUrls(urls);
    screen->build();
    return screen;
}

std::shared_ptr<CVChangePasswordViewController> CVChangePasswordViewController::init()
{
    auto screen = std::make_shared<CVChangePasswordViewController>();
    screen->build();
    return screen;
}

void CVChangePasswordViewController::initNavigationBar()
{
    setUpNavigationBar("CVStringChangePassword", kCVChangePasswordViewControllerClassName, __LINE__);
}

void CVChangePasswordViewController::loadViewData()
{
    loadPage("modify_password_url", "?" + localeAndTrackingId());
}

bool CVChangePasswordViewController::shouldStartLoad(const std::string& url)
{
    return finishOnCatch(url, "modify_password_complete_url", "CVPasswordUpdated", "CVPasswordHasUpdated");
}

void CVChangePasswordViewController::closePressed()
{
    // Each press undoes one page: with two pages behind the current one, the first two presses go
    // back and the third closes the screen.
    if (contentView()->CanGoBack())
        contentView()->GoBack();
    else
        close();
}
