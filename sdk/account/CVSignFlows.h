#pragma once
// The sign-in engine's flows: channel, device, stored-session and persistent-token
// sign-in, the Facebook login with its compensation check, the alerts they raise (acted
// on once dismissed), the token refresh and the sign-out. Owned by its engine, whose
// pending requests keep it alive. Main thread.

#include "port/ui/views/AlertViewDelegate.h"
#include "sdk/account/CVSign.h"

#include <functional>
#include <string>

class CVSignResources;

namespace port {
enum class FacebookSessionState;
} // namespace port

class CVSignFlows : private port::ui::AlertViewDelegate {
  public:
    using Text = CVSign::Text;
    using ResultPtr = CVSign::ResultPtr;
    using SignInBlock = CVSign::SignInBlock;
    using FacebookCompletion = CVSign::FacebookCompletion;
    using SignInRequestCompletion = CVSign::SignInRequestCompletion;

    explicit CVSignFlows(CVSign& sign) : m_sign(sign) {}
    ~CVSignFlows() override;

    void allSignInCallback();
    void facebookLogin(FacebookCompletion completion);
    void signIn_completion(const std::string& channel, SignInBlock completion);
    void signIn(SignInBlock completion);
    void deviceSignIn_completion(bool facebookCheck, SignInBlock completion);
    void persistedSignIn(SignInBlock completion);
    void persistedSignInNoDevice(SignInBlock completion);
    void deviceChannelSignIn_accessToken(const std::string& channelCode, const Text& accessToken);
    void channelSignin_accessToken(const std::string& channelCode, const Text& accessToken);
    void facebookLoginWithCompensation(bool compensation);
    void checkCompensationTarget_completion(const std::string& facebookId,
                                            std::function<void(int errorCode)> completion);
    void showNetworkError();
    void refreshToken(std::function<void(bool refreshed)> completion);
    std::string signOut(const Text& option);
    // Closes the active Facebook session and clears its token information; the package
    // forgets the session too unless `keepActive`.
    void CloseFacebookSession(bool keepActive = false);

  private:
    enum AlertTag {
        kFacebookAccountAlert = 1,
        kAnotherFacebookAlert = 2,
        kFacebookCannotUseAlert = 3,
        kSignInNowAlert = 4
    };

    // 77825 for kNoResponse, else 65538, with "ErrorCode: <result>".
    static ResultPtr SignInFailure(int result);
    // Reports a channel sign-in's result through onChannelSignIn_ChannelCode_accessToken.
    SignInRequestCompletion ChannelSignInOutcome(const Text& accessToken);
    void OnFacebookSession(port::FacebookSessionState state, const FacebookCompletion& completion);
    void OnChannelLookup(const std::string& channel, int code, const std::shared_ptr<CVUserAuth>& userAuth);
    void OnPersistedLookup(int code, const std::shared_ptr<CVUserAuth>& userAuth);
    void OnPersistedFacebookLogin(int status, const Text& accessToken, const Text& facebookId);
    void ShowAlert(AlertTag tag, const CVSignResources& strings, const std::string& message, const char* cancelKey,
                   const char* otherKey = nullptr);
    void DidDismiss(port::ui::AlertView& alert, int buttonIndex) override;

    CVSign& m_sign;
    // The Facebook id of the device's account when the flow looked it up.
    Text m_previousFacebookId;
    // The access token of the Facebook login the flow waits to sign in with.
    Text m_facebookToken;
};
