/*
 * Sorts friends into two owned lists; IsList guards both adding and reading, because the index
 * goes straight into a two-element array.
 */
#include "game/social/bridges/VtKakaoFriend.h"

namespace {

bool IsList(int index)
{
    return index == VtKakaoFriend::kAppFriends || index == VtKakaoFriend::kOtherFriends;
}

} // namespace

void VtKakaoFriend::Friend_Add(int index, std::unique_ptr<VtKakaoFriendInfo> friendInfo)
{
    if (IsList(index))
        m_lists[index].push_back(std::move(friendInfo));
}

const VtKakaoFriendList* VtKakaoFriend::List_Get(int index) const
{
    return IsList(index) ? &m_lists[index] : nullptr;
}
