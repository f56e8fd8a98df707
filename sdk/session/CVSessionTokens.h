#pragma once
// The dispatcher's identity and token getters: the session cookies of the publisher's web
// domain outside Kakao mode, the Kakao adapter and the user defaults in it.

#include "sdk/session/CVManager.h"

class CVSessionTokens {
  public:
    using Text = CVManager::Text;

    CVSessionTokens(CVManager& manager, CVSessionState& state);

    Text findCookieValue(const std::string& lowerCaseName) const;
    Text getPersistentToken() const;
    Text getPublicToken() const;
    Text getUserToken() const;
    Text getUserTokenForCorvane() const;
    Text getUserKey() const;
    Text getPinId() const;
    bool isSigned() const;

  private:
    CVManager& m_manager;
    CVSessionState& m_state;
};
