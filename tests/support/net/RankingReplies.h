#pragma once
// Game-server replies of the friend rankings: the stage ranking ("myscore" and "rank"
// elements) and last week's ranking (reward, currencies, week, "myscore" and "lastrank"
// elements). Any element can be left out: an unset field is not written.

#include "tests/support/net/XmlReply.h"

#include <optional>
#include <vector>

namespace testsupport {

class RankingReplies {
  public:
    struct Rank {
        std::optional<int> seq;
        std::optional<int> score;
    };

    struct LastWeek {
        std::optional<int> ret = 1;
        std::optional<int> weeknum;
        std::optional<int> leaf;
        std::optional<int> blue;
        std::optional<int> soul;
        std::optional<int> soulbonus;
        std::optional<int> rewardtype;
        std::optional<int> reward;
        std::optional<int> myscore;
        std::vector<Rank> ranks;
    };

    static XmlReply StageRanking(std::optional<int> myscore, const std::vector<Rank>& ranks);
    static XmlReply LastWeekRanking(const LastWeek& week);
    // One element per rank, named `name`, with the rank's fields that are set.
    static void AddRanks(XmlReply* reply, const char* name, const std::vector<Rank>& ranks);
};

} // namespace testsupport
