// The sign-in engine opens the account web screens: each becomes the root of a new
// navigation controller, presented over the top-most screen of the window.
#include "port/core/PlatformLog.h"
#include "port/plist/UserDefaults.h"
#include "port/ui/views/Window.h"
#include "sdk/account/CVSign.h"
#include "sdk/account/CVSignResources.h"
#include "sdk/account/CVSignShared.h"
#include "sdk/account/CVUserAuth.h"
#include "sdk/account/screens/CVChangeEmailViewController.h"
#include "sdk/account/screens/CVChangePasswordViewController.h"
#include "sdk/account/screens/CVChangePhoneNumberViewController.h"
#include "sdk/account/screens/CVEveryCorvaneIdSettingController.h"
#include "sdk/account/screens/CVMakeProfileViewController.h"
#include "sdk/account/screens/CVShowPolicyViewController.h"
#include "sdk/account/screens/CVShowStipulationViewController.h"
#include "sdk/account/screens/CVSignInViewController.h"
#include "sdk/account/screens/CVSignUpViewController.h"
#include "sdk/account/widgets/CVNavigationController.h"

namespace {

constexpr const char* kLoginIdKey = "userId";

} // namespace

void CVSign::Present(const std::shared_ptr<port::ui::ViewController>& screen, const char* name)
{
    if (!screen) {
        port::PlatformLog::Write((std::string("CVSign : the ") + name + " screen cannot be made").c_str());
        return;
    }
    port::ui::Window::GameViewController(); // the root, made when the game set none
    port::ui::Window::TopMostController()->Present(CVNavigationController::initWithRootViewController(screen), true,
                                                   {});
}

void CVSign::signUpWithAgreement(SignInBlock completion)
{
    OpenSignUp(true, std::move(completion));
}

void CVSign::signUp(SignInBlock completion)
{
    OpenSignUp(false, std::move(completion));
}

void CVSign::OpenSignUp(bool agreement, SignInBlock completion)
{
    m_signInBlock = std::move(completion);
    std::shared_ptr<CVSignUpViewController> screen =
        CVSignUpViewController::initWithDictionary_isShowAgreement_gameCode_deviceKey(m_urlDictionary, agreement,
                                                                                      m_gameCode, m_cryptoDeviceKey);
    if (screen)
        screen->setDelegate(shared_from_this());
    Present(screen, "sign-up");
}

void CVSign::showCorvanesSignInView(const std::shared_ptr<CVUserAuth>& userAuth)
{
    Text loginId;
    if (userAuth && !userAuth->emailId().value_or("").empty())
        loginId = userAuth->emailId();
    else
        loginId = port::UserDefaults::Text(kLoginIdKey);
    std::shared_ptr<CVSignInViewController> screen =
        CVSignInViewController::initWithDictionary_gameCode_deviceKey_userId(m_urlDictionary, m_gameCode,
                                                                             m_cryptoDeviceKey, loginId);
    if (screen)
        screen->setDelegate(shared_from_this());
    Present(screen, "sign-in");
}

void CVSign::modifyEmail(ResultCompletion completion)
{
    std::shared_ptr<CVChangeEmailViewController> screen =
        CVChangeEmailViewController::initWithDictionary(m_urlDictionary);
    if (screen)
        screen->setCompletionBlock(std::move(completion));
    Present(screen, "e-mail");
}

void CVSign::modifyPassword(ResultCompletion completion)
{
    std::shared_ptr<CVChangePasswordViewController> screen =
        CVChangePasswordViewController::initWithDictionary(m_urlDictionary);
    if (screen)
        screen->setCompletionBlock(std::move(completion));
    Present(screen, "password");
}

void CVSign::modifyPhoneNumber(ResultCompletion completion)
{
    OpenPhoneScreen("CVStringChangePhoneNumber", std::move(completion));
}

void CVSign::setupPhoneNumber(ResultCompletion completion)
{
    OpenPhoneScreen("CVStringVerifyPhoneNumber", std::move(completion));
}

void CVSign::OpenPhoneScreen(const char* titleKey, ResultCompletion completion)
{
    const std::string title = CVSignResources(kCVSignClassName, __LINE__).text(titleKey);
    std::shared_ptr<CVChangePhoneNumberViewController> screen =
        CVChangePhoneNumberViewController::initWithDictionary_title(m_urlDictionary, title);
    if (screen)
        screen->setCompletionBlock(std::move(completion));
    Present(screen, "phone-number");
}

void CVSign::setProfile_completion(bool flag, ResultCompletion completion)
{
    const bool agreement = !flag && m_facebookLogin == "1";
    std::shared_ptr<CVMakeProfileViewController> screen =
        CVMakeProfileViewController::initWithDictionary_isShowAgreement_gameCode_deviceKey(
            m_urlDictionary, agreement, m_gameCode, m_cryptoDeviceKey);
    if (screen)
        screen->setCompletionBlock(std::move(completion));
    Present(screen, "profile");
}

void CVSign::addEveryCorvaneAccountInfo(ResultCompletion completion)
{
    std::shared_ptr<CVEveryCorvaneIdSettingController> screen =
        CVEveryCorvaneIdSettingController::initWithDictionary_gameCode_deviceKey(m_urlDictionary, m_gameCode,
                                                                                 m_cryptoDeviceKey);
    if (screen)
        screen->setCompletionBlock(std::move(completion));
    Present(screen, "publisher-wide id");
}

void CVSign::showPolicy()
{
    Present(CVShowPolicyViewController::initWithDictionary(m_urlDictionary), "policy");
}

void CVSign::showStipulation()
{
    Present(CVShowStipulationViewController::initWithDictionary(m_urlDictionary), "terms");
}
