/*
 * Runs a lottery whose fixed cards are combined with the store's count of draws per rank. Listing
 * and spinning both work out what is left as a card's prizes minus its draws. A spin checks first,
 * then charges and awards on a local copy of the player, and saves that copy and the draw last.
 * The ticket totals in both answers come from the same counting method.
 */
#include "tools/local_world/scripts/shops/LotteryScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/store/WorldStore.h"

#include <string>

namespace localworld {

namespace {

// These kinds are sent as "goodstype" and decide how Award reads a card's data; whatever is not
// blue, leaf or experience is handled as an item.
constexpr int64_t kBlue = 0;
constexpr int64_t kLeaf = 1;
constexpr int64_t kHeroExp = 2;
constexpr int64_t kItem = 6;
constexpr int64_t kNotPaid = 2;
constexpr int64_t kLeafCardIcon = 2;

// A rank nobody has drawn yet has no entry in the map and counts as 0.
int64_t Drawn(const std::map<int64_t, int64_t>& draws, int64_t rank)
{
    const auto found = draws.find(rank);
    return found == draws.end() ? 0 : found->second;
}

} // namespace

// The order is the draw order, since Spin takes the first card with a prize left: 1 item, 5 blue,
// 10 leaf and 50 experience prizes, 66 in all. For an item the data values are type, index, grade
// and upgrade count; for the others data1 is the amount.
const std::vector<LotteryScripts::Card>& LotteryScripts::Cards()
{
    // The leaf card shows icon variant 2 (frame 12 of the shop sheet), which the sample sheet names: variants 0
    // and 1 are also the currency shop's leaf products and the lottery's blue burst.
    static const std::vector<Card> cards = {
        {1, 1, kItem, 0, 0, 1, 0, ""},
        {2, 5, kBlue, 500, 0, 0, 0, "500 Blue|500 Blue|500 Bleu|500 Blau|500 Blu"},
        {3, 10, kLeaf, 10, kLeafCardIcon, 0, 0, "10 Leaves|10 Leaves|10 Feuilles|10 Blätter|10 Foglie"},
        {4, 50, kHeroExp, 50, 0, 0, 0, "50 EXP|50 EXP|50 EXP|50 EP|50 ESP"},
    };
    return cards;
}

void LotteryScripts::List(testsupport::XmlReply* reply)
{
    // One reading of the draws serves both the rows and the totals, so they agree.
    const std::map<int64_t, int64_t> draws = m_store.LotteryDraws();
    std::vector<testsupport::XmlReply::Fields> rows;
    for (const Card& card : Cards()) {
        rows.push_back({{"rank", std::to_string(card.rank)},
                        {"maxgoods", std::to_string(card.prizes)},
                        {"remaingoods", std::to_string(card.prizes - Drawn(draws, card.rank))},
                        {"goodstype", std::to_string(card.goodsType)},
                        {"data1", std::to_string(card.data1)},
                        {"data2", std::to_string(card.data2)},
                        {"data3", std::to_string(card.data3)},
                        {"data4", std::to_string(card.data4)},
                        {"specialtype", card.words}});
    }
    // CountTickets adds to what it is given, so both counts must start at 0. After 3 draws the
    // answer is 66 total and 63 remaining.
    int64_t tickets = 0;
    int64_t drawn = 0;
    CountTickets(draws, &tickets, &drawn);
    reply->Int("times", kTimeIndex).Int("totalticket", tickets).Int("remainticket", tickets - drawn);
    reply->Int("spin", 0).Int("costleaf", kSpinLeaf).Rows("goods", "data", rows);
}

void LotteryScripts::Spin(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    if (params.Int("timeidx") != kTimeIndex)
        throw ScriptRefusal("another lottery");
    std::map<int64_t, int64_t> draws = m_store.LotteryDraws();
    const Card* drawnCard = nullptr;
    // With one draw of rank 1 and four of rank 2, the item card is used up and rank 2 still has
    // one prize, so rank 2 is drawn.
    for (const Card& card : Cards()) {
        if (Drawn(draws, card.rank) < card.prizes) {
            drawnCard = &card;
            break;
        }
    }
    if (!drawnCard)
        throw ScriptRefusal("the lottery is sold out");
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    // Exactly 5 leaves are enough; fewer end the spin before anything is stored.
    if (player.leaf < kSpinLeaf) {
        reply->Int("ret", kNotPaid).Text("retmsg", "");
        return;
    }
    player.leaf -= kSpinLeaf;
    reply->Int("ret", 0).Text("retmsg", "").Int("rank", drawnCard->rank);
    // Must come before the saves: Award throws on a full bag, and the price has so far been taken
    // from the local copy only. A leaf card returns 10 for the 5 paid, a net gain of 5.
    Award(account, *drawnCard, &player, reply);
    m_store.SavePlayer(account.seq, player);
    m_store.AddLotteryDraw(drawnCard->rank);
    // Brings the local map up to date so that AddTickets counts this spin without reading the
    // store again.
    ++draws[drawnCard->rank];
    reply->Int("blue", player.blue).Int("leaf", player.leaf).Int("exp", player.exp);
    reply->Int("goodstype", drawnCard->goodsType).Int("data1", drawnCard->data1).Int("data2", drawnCard->data2);
    reply->Int("data3", drawnCard->data3).Int("data4", drawnCard->data4);
    AddTickets(draws, reply);
}

// Currencies and experience change only `player`, which the caller must save; an item goes
// straight into the store.
void LotteryScripts::Award(const AccountRecord& account, const Card& card, PlayerRecord* player,
                           testsupport::XmlReply* reply)
{
    switch (card.goodsType) {
    case kBlue:
        player->blue += card.data1;
        return;
    case kLeaf:
        player->leaf += card.data1;
        return;
    case kHeroExp:
        player->exp += card.data1;
        return;
    default:
        break;
    }
    // Checked before AddItem, so a bag already holding slotCount items gets no further one.
    if (static_cast<int64_t>(m_store.Items(account.seq).size()) >= player->slotCount)
        throw ScriptRefusal("the bag is full");
    ItemRecord item;
    item.type = card.data1;
    item.index = card.data2;
    item.grade = card.data3;
    item.upgradeCount = card.data4;
    const int64_t dbSeq = m_store.AddItem(account.seq, item);
    reply->Int("v_itemdbseq", dbSeq).Int("v_upgrade", item.upgradeValue).Int("v_opt1", 0).Int("v_opt2", 0);
    reply->Int("v_optval1", 0).Int("v_optval2", 0);
}

void LotteryScripts::CountTickets(const std::map<int64_t, int64_t>& draws, int64_t* tickets, int64_t* drawn)
{
    for (const Card& card : Cards()) {
        *tickets += card.prizes;
        *drawn += Drawn(draws, card.rank);
    }
}

void LotteryScripts::AddTickets(const std::map<int64_t, int64_t>& draws, testsupport::XmlReply* reply)
{
    int64_t tickets = 0;
    int64_t drawn = 0;
    CountTickets(draws, &tickets, &drawn);
    reply->Int("v_tickettotal", tickets).Int("v_ticketout", drawn);
    // Field names count from 0 while ranks count from 1: rank 1 is sent as "v_ticketremain0", rank
    // 4 as "v_ticketremain3".
    for (const Card& card : Cards())
        reply->Int("v_ticketremain" + std::to_string(card.rank - 1), card.prizes - Drawn(draws, card.rank));
}

} // namespace localworld
