/*
 * Shows the page that changes the login id and watches each address it requests for the one that
 * marks the end. The base class does the loading, catching and reporting; this class supplies the
 * keys and the Close behaviour.
 */
#include "sdk/account/screens/CVChangeEmailViewController.h"

namespace {

constexpr const char* kCVChangeEmailViewControllerClassName = "CVChangeEmailViewController";

} // namespace

CVChangeEmailViewController::CVChangeEmailViewController()
    : CVReportingViewController(kCVChangeEmailViewControllerClassName)
{
}

std::shared_ptr<CVChangeEmailViewController> CVChangeEmailViewController::initWithDictionary(const Json::Value& urls)
{
    if (urls.isNull())
        return nullptr;
    auto screen = std::make_shared<CVChangeEmailViewController>();
    // The addresses must be in place before build, which starts the page load that reads them.
    screen->setUrls(urls);
    screen->build();
    return screen;
}

std::shared_ptr<CVChangeEmailViewController> CVChangeEmailViewController::init()
{
    auto screen = std::make_shared<CVChangeEmailViewController>();
    screen->build();
    return screen;
}

void CVChangeEmailViewController::initNavigationBar()
{
    setUpNavigationBar("CVStringChangeEmail", kCVChangeEmailViewControllerClassName, __LINE__);
}

void CVChangeEmailViewController::loadViewData()
{
    // The query opens with "?" here, so the configured address must not carry one already.
    loadPage("modify_id_url", "?" + localeAndTrackingId());
}

bool CVChangeEmailViewController::shouldStartLoad(const std::string& url)
{
    return finishOnCatch(url, "modify_id_complete_url", "CVEmailVerification", "CVVerificationEmailSent");
}

void CVChangeEmailViewController::closePressed()
{
    close();
}
