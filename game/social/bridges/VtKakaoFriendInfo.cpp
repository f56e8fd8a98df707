/*
 * Copies the nickname and leaves the held one on null.
 */
#include "game/social/bridges/VtKakaoFriendInfo.h"

void VtKakaoFriendInfo::FriendNickname_Set(const char* nickname)
{
    if (nickname)
        m_friendNickname = nickname;
}
