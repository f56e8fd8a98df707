/*
 * Sorts friends into two owned lists and checks the index first, since it goes straight into a
 * two-element array.
 */
#include "game/social/bridges/VtFacebookFriendManager.h"

void VtFacebookFriendManager::Friend_Add(int index, std::unique_ptr<VtFacebookFriend> user)
{
    if (index == kPlayingList || index == kOtherList)
        m_lists[index].push_back(std::move(user));
}

const VtFacebookFriendsList* VtFacebookFriendManager::List_Get(int index) const
{
    return index == kPlayingList || index == kOtherList ? &m_lists[index] : nullptr;
}
