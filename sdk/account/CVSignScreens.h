#pragma once
// The sign-in engine's account web screens: each becomes the root of a new navigation
// controller, presented over the top-most screen of the window. Owned by its engine.
// Main thread.

#include "sdk/account/CVSign.h"

#include <memory>

namespace port {
namespace ui {
class ViewController;
} // namespace ui
} // namespace port

class CVSignScreens {
  public:
    using SignInBlock = CVSign::SignInBlock;
    using ResultCompletion = CVSign::ResultCompletion;
    using Text = CVSign::Text;

    explicit CVSignScreens(CVSign& sign) : m_sign(sign) {}

    void signUpWithAgreement(SignInBlock completion);
    void signUp(SignInBlock completion);
    void showCorvanesSignInView(const std::shared_ptr<CVUserAuth>& userAuth);
    void modifyEmail(ResultCompletion completion);
    void modifyPassword(ResultCompletion completion);
    void modifyPhoneNumber(ResultCompletion completion);
    void setupPhoneNumber(ResultCompletion completion);
    void setProfile_completion(bool flag, ResultCompletion completion);
    void addEveryCorvaneAccountInfo(ResultCompletion completion);
    void showPolicy();
    void showStipulation();

  private:
    void Present(const std::shared_ptr<port::ui::ViewController>& screen, const char* name);
    void OpenSignUp(bool agreement, SignInBlock completion);
    void OpenPhoneScreen(const char* titleKey, ResultCompletion completion);

    CVSign& m_sign;
};
