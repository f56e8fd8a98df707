#pragma once
// One Kakao friend: the user fields plus the nickname the player gave the friend and
// whether the friend's device can receive link messages (true until told otherwise).

#include "game/social/bridges/VtKakaoUserInfo.h"

class VtKakaoFriendInfo : public VtKakaoUserInfo {
  public:
    void FriendNickname_Set(const char* nickname);
    void SupportedDevice_Set(bool supported) { m_supportedDevice = supported; }

    const char* FriendNickname_Get() const { return m_friendNickname.c_str(); }
    bool SupportedDevice_Get() const { return m_supportedDevice; }

  private:
    std::string m_friendNickname;
    bool m_supportedDevice = true;
};
