/*
 * Copies the texts of one Kakao user into its strings through a shared helper and converts the
 * stored id to a number on request.
 */
#include "game/social/bridges/VtKakaoUserInfo.h"

#include <cstdlib>

namespace {

void SetText(std::string* field, const char* text)
{
    if (text)
        *field = text;
}

} // namespace

void VtKakaoUserInfo::UserID_Set(const char* userId)
{
    SetText(&m_userId, userId);
}

void VtKakaoUserInfo::Nickname_Set(const char* nickname)
{
    SetText(&m_nickname, nickname);
}

void VtKakaoUserInfo::ProfileImageURL_Set(const char* url)
{
    SetText(&m_profileImageUrl, url);
}

void VtKakaoUserInfo::HashedTalkUserID_Set(const char* hashedId)
{
    SetText(&m_hashedTalkUserId, hashedId);
}

long long VtKakaoUserInfo::UserIDValue_Get() const
{
    // Parsing stops at the first character that is no digit, so "12ab" gives 12; an id out of
    // range saturates.
    return std::strtoll(m_userId.c_str(), nullptr, 10);
}
