/*
 * Stores a friend's nickname; a null one keeps the previous.
 */
#include "game/social/VtKakaoFriendInfo.h"

void VtKakaoFriendInfo::FriendNickname_Set(const char* nickname)
{
    if (nickname)
        m_friendNickname = nickname;
}
