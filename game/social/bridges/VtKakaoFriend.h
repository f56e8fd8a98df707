#pragma once
// The friends one friend request of the Kakao bridge fills: list 0 holds the friends who
// use the game, list 1 all others, each in the order the package gave them. It owns its
// friends.

#include "game/social/bridges/VtKakaoFriendInfo.h"

#include <memory>
#include <vector>

using VtKakaoFriendList = std::vector<std::unique_ptr<VtKakaoFriendInfo>>;

class VtKakaoFriend {
  public:
    static constexpr int kAppFriends = 0;
    static constexpr int kOtherFriends = 1;

    // Another index than 0 or 1 adds nothing (the friend is dropped).
    void Friend_Add(int index, std::unique_ptr<VtKakaoFriendInfo> friendInfo);
    // Null for another index than 0 or 1.
    const VtKakaoFriendList* List_Get(int index) const;

  private:
    VtKakaoFriendList m_lists[2];
};
