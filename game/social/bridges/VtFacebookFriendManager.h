#pragma once
// The friend lists one friend-list request of the Facebook bridge builds: list 0 holds the
// friends who play the game, list 1 all others, each in the order the service gave them.
// The manager owns its friends.

#include "game/social/bridges/VtFacebookFriend.h"

#include <memory>
#include <vector>

using VtFacebookFriendsList = std::vector<std::unique_ptr<VtFacebookFriend>>;

class VtFacebookFriendManager {
  public:
    static constexpr int kPlayingList = 0;
    static constexpr int kOtherList = 1;

    // Another index than 0 or 1 adds nothing (the friend is dropped).
    void Friend_Add(int index, std::unique_ptr<VtFacebookFriend> user);
    // Null for another index than 0 or 1.
    const VtFacebookFriendsList* List_Get(int index) const;

  private:
    VtFacebookFriendsList m_lists[2];
};
