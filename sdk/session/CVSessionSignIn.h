#pragma once
// The dispatcher's sign-ins and sign-out: the sign-in engine's flows outside Kakao mode,
// the Kakao adapter's in it, and the bookkeeping around each success (user key, push
// registration, exception reporter, account event log, sign-in time); and the one-call
// and the stored log-in, each checked with the access call outside Kakao mode (a failed
// check signs out again).

#include "sdk/session/CVManager.h"

class CVSessionSignIn {
  public:
    using Text = CVManager::Text;
    using ResultPtr = CVManager::ResultPtr;
    using Completion = CVManager::Completion;
    using SignInCompletion = CVManager::SignInCompletion;
    using UserKeyCompletion = CVManager::UserKeyCompletion;

    CVSessionSignIn(CVManager& manager, CVSessionState& state);

    void signUp(SignInCompletion completion);
    void signIn(SignInCompletion completion);
    void channelSignIn_completion(const Text& channelCode, SignInCompletion completion);
    void persistedSignIn(SignInCompletion completion);
    void signOut_completion(const Text& option, Completion completion);
    void login(UserKeyCompletion completion);
    void persistedLogin(UserKeyCompletion completion);
    void unregister(Completion completion);

  private:
    // What follows a sign-in's success: the user key, push, reporter, event log, time.
    void OnSignedIn(const Text& userKey, bool pushAfterKey, const std::function<void()>& writeEvent);
    void SignInThroughKakao(SignInCompletion completion);
    void PersistedSignInThroughKakao(SignInCompletion completion);
    std::shared_ptr<CVSign> SignForSignIn(const SignInCompletion& completion) const;

    CVManager& m_manager;
    CVSessionState& m_state;
};
