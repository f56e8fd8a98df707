/*
 * Turns the asynchronous answers of the Kakao adapter into result objects for the caller's
 * completion. Both sign-in calls end in the same private step, which fetches the user and stores
 * the key in the shared session state before success is reported. The other calls pass the answer
 * on and leave that state alone.
 */
#pragma once
// The dispatcher's Kakao entry points: the Kakao adapter's answers as results.

#include "sdk/session/CVManager.h"

class CVSessionKakao {
  public:
    using ResultPtr = CVManager::ResultPtr;
    using Completion = CVManager::Completion;
    using KakaoSignInCompletion = CVManager::KakaoSignInCompletion;
    using KakaoDictionaryCompletion = CVManager::KakaoDictionaryCompletion;
    using KakaoExecuteCompletion = CVManager::KakaoExecuteCompletion;

    CVSessionKakao(CVManager& manager, CVSessionState& state);

    void signInWithKakao(KakaoSignInCompletion completion);
    void persistedSignInWithKakao(KakaoSignInCompletion completion);
    void signOutWithKakao(Completion completion);
    void getUserWithKakao(KakaoDictionaryCompletion completion);
    void getBuddyListWithKakao(KakaoDictionaryCompletion completion);
    void executeWithKakao_parameters_metaInfo_completion(int kind, const Json::Value& parameters,
                                                         const Json::Value& metaInfo,
                                                         KakaoExecuteCompletion completion);

  private:
    // The Kakao user decides the user key, which the exception reporter learns too.
    void OnKakaoSignedIn(const Json::Value& tokens, const KakaoSignInCompletion& completion);

    // Both members are references, and sign-in callbacks capture this object, so all three must
    // outlive a pending sign-in.
    CVManager& m_manager;
    CVSessionState& m_state;
};
