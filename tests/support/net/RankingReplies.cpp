/*
 * Builds ranking replies in which each missing value stays missing, so a test can see how the
 * client copes with absent elements. Both replies write their single values through IntIfSet and
 * their rank rows through AddRanks.
 */
#include "tests/support/net/RankingReplies.h"

#include <string>

namespace testsupport {

namespace {

void IntIfSet(XmlReply* reply, const char* name, const std::optional<int>& value)
{
    // Tests presence, not value: a field set to 0 is still written.
    if (value)
        reply->Int(name, *value);
}

} // namespace

void RankingReplies::AddRanks(XmlReply* reply, const char* name, const std::vector<Rank>& ranks)
{
    for (const Rank& rank : ranks) {
        XmlReply::Fields fields;
        if (rank.seq)
            fields.emplace_back("seq", std::to_string(*rank.seq));
        if (rank.score)
            fields.emplace_back("score", std::to_string(*rank.score));
        // A rank with neither field set still adds an element, just without fields.
        reply->Row(name, fields);
    }
}

XmlReply RankingReplies::StageRanking(std::optional<int> myscore, const std::vector<Rank>& ranks)
{
    XmlReply reply;
    IntIfSet(&reply, "myscore", myscore);
    AddRanks(&reply, "rank", ranks);
    return reply;
}

XmlReply RankingReplies::LastWeekRanking(const LastWeek& week)
{
    XmlReply reply;
    // `ret` starts as 1, so leaving it out takes an explicit reset.
    IntIfSet(&reply, "ret", week.ret);
    IntIfSet(&reply, "weeknum", week.weeknum);
    IntIfSet(&reply, "leaf", week.leaf);
    IntIfSet(&reply, "blue", week.blue);
    IntIfSet(&reply, "soul", week.soul);
    IntIfSet(&reply, "soulbonus", week.soulbonus);
    IntIfSet(&reply, "rewardtype", week.rewardtype);
    IntIfSet(&reply, "reward", week.reward);
    IntIfSet(&reply, "myscore", week.myscore);
    AddRanks(&reply, "lastrank", week.ranks);
    return reply;
}

} // namespace testsupport
