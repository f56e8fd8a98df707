#pragma once
// The dispatcher's push registration: registers the device token with the signed-in
// player's key and the push consent when something relevant changed since the last
// success, switches pushes and reads the service's setting, and sends push messages.

#include "sdk/session/CVManager.h"

class CVSessionPush {
  public:
    using ResultPtr = CVManager::ResultPtr;
    using Text = CVManager::Text;
    using Completion = CVManager::Completion;
    using FlagCompletion = CVManager::FlagCompletion;

    CVSessionPush(CVManager& manager, CVSessionState& state);

    void sendUpdatePush();
    void sendUpdatePushInfo(const Text& userKey);
    void sendPushUpdateDeviceInfo(Completion completion);
    void sendUpdatePushInfo_pushAllowFlag_completion(const Text& registrationId, int pushAllowFlag,
                                                     Completion completion);
    void checkUpdatePush();
    void enablePushNotification_completion(bool allow, Completion completion);
    void getPushNotification(FlagCompletion completion);
    void sendPush_completion(const Json::Value& parameters, Completion completion);

  private:
    // The user key the push registration carries: the Kakao user id in Kakao mode.
    Text PushUserKey() const;
    bool MakePushController(bool withLaunchOptions);
    // "PublicToken=" followed by the cookie's token, or "(null)".
    std::string PushCookieFromCookies() const;

    CVManager& m_manager;
    CVSessionState& m_state;
};
