#pragma once
// One Kakao user as the Kakao bridge reports it. A null text leaves its field unchanged;
// an unset text reads "".

#include <string>

class VtKakaoUserInfo {
  public:
    VtKakaoUserInfo() = default;
    virtual ~VtKakaoUserInfo() = default;
    VtKakaoUserInfo(const VtKakaoUserInfo&) = default;
    VtKakaoUserInfo& operator=(const VtKakaoUserInfo&) = default;

    void UserID_Set(const char* userId);
    void Nickname_Set(const char* nickname);
    void ProfileImageURL_Set(const char* url);
    void HashedTalkUserID_Set(const char* hashedId);
    void MessageBlocked_Set(bool blocked) { m_messageBlocked = blocked; }

    const char* UserID_Get() const { return m_userId.c_str(); }
    const char* Nickname_Get() const { return m_nickname.c_str(); }
    const char* ProfileImageURL_Get() const { return m_profileImageUrl.c_str(); }
    const char* HashedTalkUserID_Get() const { return m_hashedTalkUserId.c_str(); }
    bool MessageBlocked_Get() const { return m_messageBlocked; }
    // The decimal value of the user id, 0 when it has none.
    long long UserIDValue_Get() const;

  private:
    std::string m_userId;
    std::string m_nickname;
    std::string m_profileImageUrl;
    bool m_messageBlocked = false;
    std::string m_hashedTalkUserId;
};
