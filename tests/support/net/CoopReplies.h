#pragma once
// Game-server replies of the co-op friends and search panels: the soul counter, a friend's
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

    static XmlReply Soul(int soul, int bonus, int maximum, int secondsToCharge);
    static XmlReply FriendSeq(int friendSeq, const std::string& message);
    static XmlReply FacebookId(const std::string& facebookId, const std::string& message);
    // One "data" element per result.
    static XmlReply Results(const std::vector<Result>& results);
    static XmlReply Failure(const std::string& message);
};

} // namespace testsupport
