/*
 * Supplies the password-reset rules to the shared recovery screen, which calls these overrides
 * while it filters requests and handles Close. Pages load freely until the sign-in address turns
 * up; that request is refused and an alert takes over, so the screen leaves when the alert is
 * confirmed and not before.
 */
#include "sdk/account/screens/CVFindPasswordViewController.h"

namespace {

constexpr const char* kCVFindPasswordViewControllerClassName = "CVFindPasswordViewController";

} // namespace

CVFindPasswordViewController::CVFindPasswordViewController()
    : CVRecoveryViewController(kCVFindPasswordViewControllerClassName)
{
}

std::shared_ptr<CVFindPasswordViewController> CVFindPasswordViewController::initWithDictionary(const Json::Value& urls)
{
    if (urls.isNull())
        return nullptr;
    auto screen = std::make_shared<CVFindPasswordViewController>();
    screen->setUrls(urls);
    screen->initNavigationBar();
    screen->makeInterfaceView();
    return screen;
}

std::shared_ptr<CVFindPasswordViewController> CVFindPasswordViewController::init()
{
    auto screen = std::make_shared<CVFindPasswordViewController>();
    screen->initNavigationBar();
    screen->makeInterfaceView();
    return screen;
}

void CVFindPasswordViewController::initNavigationBar()
{
    setUpNavigationBar("CVStringFindPassword", kCVFindPasswordViewControllerClassName, __LINE__);
}

void CVFindPasswordViewController::loadViewData()
{
    loadPage("find_password_url", "?" + localeAndTrackingId());
}

bool CVFindPasswordViewController::shouldStartScreenLoad(const std::string& url)
{
    if (!isCaughtBy(url, "login_url"))
        return true;
    // The alert's callback holds the screen weakly: it does not keep the screen alive, and if the
    // screen has gone by the time of Confirm, nothing happens.
    std::weak_ptr<port::ui::ViewController> weak = shared_from_this();
    showCompletionAlert("CVStringPasswordChangeComplete", "CVStringPasswordChangeLoginAgain", [weak] {
        if (std::shared_ptr<port::ui::ViewController> self = weak.lock())
            static_cast<CVFindPasswordViewController&>(*self).popToSignIn();
    });
    return false;
}

std::string CVFindPasswordViewController::ownMark() const
{
    return mobileAuthMark("findPassword");
}

void CVFindPasswordViewController::closeWithoutHistory()
{
    popThis();
}

bool CVFindPasswordViewController::returnsToSignIn(const std::string& url) const
{
    // With web history, Close on the reset page pops to the sign-in screen, even if the
    // find-login-id screen lies between. Without history closeWithoutHistory runs instead and
    // uncovers whichever screen pushed this one.
    return isCaughtBy(url, "find_password_url");
}

int32_t CVFindPasswordViewController::backStepsFor(const std::string&) const
{
    return 0;
}
