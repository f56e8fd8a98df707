#pragma once
// Game-server replies of the co-op panels: the attack list, the soul counter, a friend's
// sequence number or Facebook id with the server's message, and search results.

#include "tests/support/net/XmlReply.h"

#include <string>
#include <vector>

namespace testsupport {

class CoopReplies {
  public:
    struct Result {
        int index = 0;
        int seq = 0;
        std::string nickname;
        int exp = 0;
        int sec = 0;
    };

    // One attack record with every element the attack list reads; `drop` leaves one out.
    static XmlReply::Fields Attack(int gameIndex, int ownerSeq, const std::string& ownerId, int complete,
                                   const std::string& drop = "");
    // The player's own attacks, finished attacks with a reward, and friends' attacks.
    static XmlReply AttackList(const std::vector<XmlReply::Fields>& mine, const std::vector<XmlReply::Fields>& rewards,
                               const std::vector<XmlReply::Fields>& friends);
    static XmlReply Soul(int soul, int bonus, int maximum, int secondsToCharge);
    static XmlReply FriendSeq(int friendSeq, const std::string& message);
    static XmlReply FacebookId(const std::string& facebookId, const std::string& message);
    // One "data" element per result.
    static XmlReply Results(const std::vector<Result>& results);
    static XmlReply Failure(const std::string& message);
};

} // namespace testsupport
