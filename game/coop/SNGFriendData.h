#pragma once
// One co-op friend as the friends panel knows it, owned by the friend's row.

#include <string>

struct SNGFriendData {
    // A friend request waiting for an answer, and an accepted friend.
    static constexpr int kRequest = 2;
    static constexpr int kFriend = 1;

    int friendSeq = 0;
    std::string facebookId;
    std::string nickname;
    int exp = 0;
    int secondsSinceConnection = 0;
    int state = 0;
    // Set: one button with the present face, whatever the state.
    bool flag = false;
};
