/*
 * Builds the engine's account web screens and puts them on display. Each opener makes its screen
 * from the engine's address dictionary, gives it a way to report back where it has something to
 * report, and ends in Present, which also deals with a screen that could not be made. Sign-up and
 * sign-in report to the engine as their delegate, while the screens that change or add account
 * data hold the caller's completion themselves. The policy and terms screens get neither.
 */
#include "sdk/account/CVSignScreens.h"

#include "port/core/PlatformLog.h"
#include "port/plist/UserDefaults.h"
#include "port/ui/views/Window.h"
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

void CVSignScreens::Present(const std::shared_ptr<port::ui::ViewController>& screen, const char* name)
{
    // The openers pass a null screen on unchecked, for example when the e-mail factory was given a
    // null dictionary; it ends here with one log line and nothing presented.
    if (!screen) {
        port::PlatformLog::Write((std::string("CVSign : the ") + name + " screen cannot be made").c_str());
        return;
    }
    // Called for its effect alone and before the next line, which uses the top-most controller
    // without a null check and so needs a root to exist.
    port::ui::Window::GameViewController(); // the root, made when the game set none
    port::ui::Window::TopMostController()->Present(CVNavigationController::initWithRootViewController(screen), true,
                                                   {});
}

void CVSignScreens::signUpWithAgreement(SignInBlock completion)
{
    OpenSignUp(true, std::move(completion));
}

void CVSignScreens::signUp(SignInBlock completion)
{
    OpenSignUp(false, std::move(completion));
}

void CVSignScreens::OpenSignUp(bool agreement, SignInBlock completion)
{
    // The block stays with the engine, replacing the one held before, because the screen is given
    // only a delegate and no completion of its own.
    m_sign.m_signInBlock = std::move(completion);
    std::shared_ptr<CVSignUpViewController> screen =
        CVSignUpViewController::initWithDictionary_isShowAgreement_gameCode_deviceKey(
            m_sign.m_urlDictionary, agreement, m_sign.m_gameCode, m_sign.m_cryptoDeviceKey);
    // shared_from_this needs an engine that a shared_ptr already owns, so no opener that sets the
    // delegate may run from the engine's constructor.
    if (screen)
        screen->setDelegate(m_sign.shared_from_this());
    Present(screen, "sign-up");
}

void CVSignScreens::showCorvanesSignInView(const std::shared_ptr<CVUserAuth>& userAuth)
{
    Text loginId;
    // An absent e-mail id and an empty one count alike: both fall through to the login id saved in
    // the user defaults, as does a null userAuth.
    if (userAuth && !userAuth->emailId().value_or("").empty())
        loginId = userAuth->emailId();
    else
        loginId = port::UserDefaults::Text(kLoginIdKey);
    std::shared_ptr<CVSignInViewController> screen =
        CVSignInViewController::initWithDictionary_gameCode_deviceKey_userId(m_sign.m_urlDictionary, m_sign.m_gameCode,
                                                                             m_sign.m_cryptoDeviceKey, loginId);
    if (screen)
        screen->setDelegate(m_sign.shared_from_this());
    Present(screen, "sign-in");
}

void CVSignScreens::modifyEmail(ResultCompletion completion)
{
    std::shared_ptr<CVChangeEmailViewController> screen =
        CVChangeEmailViewController::initWithDictionary(m_sign.m_urlDictionary);
    // The factory has already started the page load, so the completion goes in at once, before the
    // screen is presented.
    if (screen)
        screen->setCompletionBlock(std::move(completion));
    Present(screen, "e-mail");
}

void CVSignScreens::modifyPassword(ResultCompletion completion)
{
    std::shared_ptr<CVChangePasswordViewController> screen =
        CVChangePasswordViewController::initWithDictionary(m_sign.m_urlDictionary);
    if (screen)
        screen->setCompletionBlock(std::move(completion));
    Present(screen, "password");
}

void CVSignScreens::modifyPhoneNumber(ResultCompletion completion)
{
    OpenPhoneScreen("CVStringChangePhoneNumber", std::move(completion));
}

void CVSignScreens::setupPhoneNumber(ResultCompletion completion)
{
    OpenPhoneScreen("CVStringVerifyPhoneNumber", std::move(completion));
}

void CVSignScreens::OpenPhoneScreen(const char* titleKey, ResultCompletion completion)
{
    // Changing and verifying a number share one screen and differ only in this title. The text is
    // looked up here because the phone screen takes a finished title, where the e-mail and
    // password screens take a key and look it up themselves.
    const std::string title = CVSignResources(kCVSignClassName, __LINE__).text(titleKey);
    std::shared_ptr<CVChangePhoneNumberViewController> screen =
        CVChangePhoneNumberViewController::initWithDictionary_title(m_sign.m_urlDictionary, title);
    if (screen)
        screen->setCompletionBlock(std::move(completion));
    Present(screen, "phone-number");
}

void CVSignScreens::setProfile_completion(bool flag, ResultCompletion completion)
{
    // The agreement shows only when flag is false and the Facebook mark is exactly "1": false with
    // "1" gives true, while true with "1", or false with "0", gives false.
    const bool agreement = !flag && m_sign.m_facebookLogin == "1";
    std::shared_ptr<CVMakeProfileViewController> screen =
        CVMakeProfileViewController::initWithDictionary_isShowAgreement_gameCode_deviceKey(
            m_sign.m_urlDictionary, agreement, m_sign.m_gameCode, m_sign.m_cryptoDeviceKey);
    if (screen)
        screen->setCompletionBlock(std::move(completion));
    Present(screen, "profile");
}

void CVSignScreens::addEveryCorvaneAccountInfo(ResultCompletion completion)
{
    std::shared_ptr<CVEveryCorvaneIdSettingController> screen =
        CVEveryCorvaneIdSettingController::initWithDictionary_gameCode_deviceKey(
            m_sign.m_urlDictionary, m_sign.m_gameCode, m_sign.m_cryptoDeviceKey);
    if (screen)
        screen->setCompletionBlock(std::move(completion));
    Present(screen, "publisher-wide id");
}

void CVSignScreens::showPolicy()
{
    // Nothing is attached to this screen, so its pointer needs no check before Present, which
    // handles null.
    Present(CVShowPolicyViewController::initWithDictionary(m_sign.m_urlDictionary), "policy");
}

void CVSignScreens::showStipulation()
{
    Present(CVShowStipulationViewController::initWithDictionary(m_sign.m_urlDictionary), "terms");
}
