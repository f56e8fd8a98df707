/*
 * Opens one web form and waits for the address that marks its end. A factory fills in the
 * addresses and the two query values, then build() starts the screen and loadViewData requests the
 * form with those values. Each address put to shouldStartLoad is then either the end, a form page
 * that may load, or refused.
 */
#include "sdk/account/screens/CVEveryCorvaneIdSettingController.h"

#include "sdk/core/net/CVResult.h"

namespace {

constexpr const char* kCVEveryCorvaneIdSettingControllerClassName = "CVEveryCorvaneIdSettingController";

} // namespace

CVEveryCorvaneIdSettingController::CVEveryCorvaneIdSettingController()
    : CVReportingViewController(kCVEveryCorvaneIdSettingControllerClassName)
{
}

std::shared_ptr<CVEveryCorvaneIdSettingController>
CVEveryCorvaneIdSettingController::initWithDictionary_gameCode_deviceKey(const Json::Value& urls, const Text& gameCode,
                                                                         const Text& deviceKey)
{
    if (urls.isNull())
        return nullptr;
    auto screen = std::make_shared<CVEveryCorvaneIdSettingController>();
    // The addresses and both values go in before build(), because the page starts loading there
    // and loadViewData reads all three.
    screen->setUrls(urls);
    screen->m_gameCode = gameCode.value_or("");
    screen->m_enDeviceKey = deviceKey.value_or("");
    screen->build();
    return screen;
}

std::shared_ptr<CVEveryCorvaneIdSettingController> CVEveryCorvaneIdSettingController::init()
{
    auto screen = std::make_shared<CVEveryCorvaneIdSettingController>();
    screen->build();
    return screen;
}

void CVEveryCorvaneIdSettingController::initNavigationBar()
{
    setUpNavigationBar("CVStringSignUp", kCVEveryCorvaneIdSettingControllerClassName, __LINE__);
}

void CVEveryCorvaneIdSettingController::loadViewData()
{
    loadPage("add_info_url",
             "?gameCode=" + m_gameCode + "&encryptedDeviceKey=" + m_enDeviceKey + "&" + localeAndTrackingId());
}

bool CVEveryCorvaneIdSettingController::shouldStartLoad(const std::string& url)
{
    // The end is tested first, so an address matching both entries finishes the screen instead of
    // loading as a form page.
    if (!isCaughtBy(url, "add_info_complete_url"))
        return isCaughtBy(url, "add_info_url");
    finish(makeResult(CVResult::kSuccess, "Success"));
    return false;
}

void CVEveryCorvaneIdSettingController::closePressed()
{
    close();
}

void CVEveryCorvaneIdSettingController::DidFailLoad(port::ui::WebView&, int errorCode)
{
    stopAfterFailure(errorCode);
}
