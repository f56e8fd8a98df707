/*
 * Turns plain structs into the XML replies of the lottery scripts. A test takes default cards from
 * Cards or fills its own, passes them to PrizeList, and fills a Spin for SpinReply. The struct
 * defaults stand for whatever the test leaves alone, and nothing is kept between calls.
 */
#include "tests/support/net/LotteryReplies.h"

namespace testsupport {

std::vector<LotteryReplies::Card> LotteryReplies::Cards(int count)
{
    std::vector<Card> cards;
    for (int rank = 1; rank <= count; ++rank) {
        Card card;
        card.rank = rank;
        // Rank 3 gets data1 30, so a test can tell from the amount alone which card it sees. The
        // other fields keep their defaults.
        card.data1 = 10 * rank;
        card.text = "prize " + std::to_string(rank);
        cards.push_back(card);
    }
    return cards;
}

XmlReply LotteryReplies::PrizeList(const std::vector<Card>& cards, int leafPrice)
{
    std::vector<XmlReply::Fields> rows;
    // Rows follow the order of `cards`, and the rank comes from the card rather than from its
    // position.
    for (const Card& card : cards)
        rows.push_back({{"rank", std::to_string(card.rank)},
                        {"maxgoods", "10"},
                        {"remaingoods", std::to_string(card.remaingoods)},
                        {"goodstype", std::to_string(card.goodstype)},
                        {"data1", std::to_string(card.data1)},
                        {"data2", std::to_string(card.data2)},
                        {"data3", std::to_string(card.data3)},
                        {"data4", std::to_string(card.data4)},
                        {"specialtype", card.text}});
    return XmlReply()
        .Int("times", 3)
        .Int("totalticket", 100)
        .Int("remainticket", 90)
        .Int("spin", 0)
        .Int("costleaf", leafPrice)
        .Rows("goods", "data", rows);
}

XmlReply LotteryReplies::SpinReply(const Spin& spin)
{
    XmlReply reply;
    reply.Int("ret", spin.ret)
        .Text("retmsg", spin.retmsg)
        .Int("rank", spin.rank)
        .Int("blue", spin.blue)
        .Int("leaf", spin.leaf)
        .Int("exp", spin.exp)
        .Int("goodstype", spin.goodstype)
        .Int("data1", spin.data1)
        .Int("data2", spin.data2)
        .Int("data3", spin.data3)
        .Int("data4", spin.data4)
        .Int("v_itemdbseq", spin.itemDbSeq)
        .Int("v_tickettotal", spin.ticketTotal)
        .Int("v_ticketout", spin.ticketOut);
    // The index is part of the element name: three entries give v_ticketremain0 to
    // v_ticketremain2, and an empty vector writes none.
    for (size_t i = 0; i < spin.ticketRemain.size(); ++i)
        reply.Int("v_ticketremain" + std::to_string(i), spin.ticketRemain[i]);
    // Any negative value leaves the row out, while 0 is a real score and is written.
    if (spin.myPoint >= 0)
        reply.Row("socialpoint", {{"mypoint", std::to_string(spin.myPoint)},
                                  {"maxpoint", "100"},
                                  {"todaypoint", "0"},
                                  {"maxtodaypoint", "50"}});
    return reply;
}

} // namespace testsupport
