/*
 * Shows the profile form, either directly or behind an agreement page, and keeps the bar's title
 * in step with the page. The flag given to the factory selects the first page in loadViewData;
 * shouldStartLoad then follows the user from one page to the other and ends the screen with a
 * success result at the completion address.
 */
#include "sdk/account/screens/CVMakeProfileViewController.h"

#include "port/core/DeviceInfo.h"
#include "sdk/core/net/CVResult.h"

namespace {

constexpr const char* kCVMakeProfileViewControllerClassName = "CVMakeProfileViewController";

} // namespace

CVMakeProfileViewController::CVMakeProfileViewController()
    : CVReportingViewController(kCVMakeProfileViewControllerClassName)
{
}

std::shared_ptr<CVMakeProfileViewController>
CVMakeProfileViewController::initWithDictionary_isShowAgreement_gameCode_deviceKey(const Json::Value& urls,
                                                                                   bool isShowAgreement,
                                                                                   const Text& gameCode,
                                                                                   const Text& deviceKey)
{
    if (urls.isNull())
        return nullptr;
    auto screen = std::make_shared<CVMakeProfileViewController>();
    // The addresses, the flag and both values must be in place before build(), since loading
    // starts there and loadViewData chooses the page from them.
    screen->setUrls(urls);
    screen->m_isShowAgreement = isShowAgreement;
    screen->m_gameCode = gameCode.value_or("");
    screen->m_enDeviceKey = deviceKey.value_or("");
    screen->build();
    return screen;
}

std::shared_ptr<CVMakeProfileViewController> CVMakeProfileViewController::init()
{
    auto screen = std::make_shared<CVMakeProfileViewController>();
    screen->build();
    return screen;
}

void CVMakeProfileViewController::initNavigationBar()
{
    setUpNavigationBar("CVStringProfileName", kCVMakeProfileViewControllerClassName, __LINE__);
}

void CVMakeProfileViewController::loadViewData()
{
    // The direct profile page is asked for with the locale alone; the game code and device key go
    // only to the agreement page.
    if (!m_isShowAgreement) {
        loadPage("set_profile_url", "?locale=" + port::DeviceInfo::LocaleIdentifier());
        return;
    }
    // The title changes only if loadPage returns true, so a failed start leaves it untouched.
    if (loadPage("agreement_url", "?type=setProfile&gameCode=" + m_gameCode + "&encryptedDeviceKey=" + m_enDeviceKey +
                                      "&" + localeAndTrackingId()))
        setTitleKey("CVStringShowStipulation");
}

bool CVMakeProfileViewController::shouldStartLoad(const std::string& url)
{
    if (isCaughtBy(url, "set_profile_complete_url")) {
        finish(makeResult(CVResult::kSuccess, "Success"));
        return false;
    }
    // Moving on from the agreement to the profile page changes the title here, and going back to
    // the agreement changes it again below.
    if (isCaughtBy(url, "set_profile_url")) {
        setTitleKey("CVStringProfileName");
        return true;
    }
    if (isCaughtBy(url, "agreement_url")) {
        setTitleKey("CVStringShowStipulation");
        return true;
    }
    return false;
}

void CVMakeProfileViewController::closePressed()
{
    close();
}
