/*
 * Registers standing answers on m_server and builds the XML replies they return. Handlers that
 * capture `this` work on m_player when a request arrives, so souls, leaf and blue changed by one
 * script show in the later replies that report them. The static builders depend on their arguments
 * alone and can also make replies for a test to queue. A test calls the Answer methods for the
 * scripts its screen uses, and may adjust Player() before or after.
 */
#include "tests/support/net/GameServerFake.h"

#include "tests/support/net/FakeRequestRecord.h"

#include <cstdlib>

namespace testsupport {

namespace {

// Puts the separator between entries, so {"1", "1"} with '.' gives "1.1" and an empty list gives
// an empty text. The test is on the text joined so far, not on the position: empty entries at the
// front leave no separator, so entries should not be empty if their number matters.
std::string Joined(const std::vector<std::string>& texts, char separator)
{
    std::string joined;
    for (const std::string& text : texts) {
        if (!joined.empty())
            joined.push_back(separator);
        joined += text;
    }
    return joined;
}

} // namespace

// Sets the player data to Returning as its last step, so a test wanting another kind calls
// AnswerPlayerData after this.
void GameServerFake::AnswerStartup(const std::vector<std::string>& patchUrls)
{
    ListArchives(patchUrls);
    m_server.AnswerAlways("cs_login", [](const FakeRequestRecord&) { return CsLoginReply(); });
    m_server.AnswerAlways("random_friends", [](const FakeRequestRecord&) { return RandomFriendsReply(); });
    // The player is read at request time, so changes made through Player() after this call still
    // reach the log-in reply. Only a "byGuest" of exactly "1" counts as a guest; a missing
    // parameter gives bGuest 0.
    m_server.AnswerAlways("login_kakao", [this](const FakeRequestRecord& request) {
        auto guest = request.params.find("byGuest");
        return LoginKakaoReply(m_player, guest != request.params.end() && guest->second == "1");
    });
    AnswerPlayerData(PlayerKind::Returning);
}

void GameServerFake::AnswerPlayerData(PlayerKind kind)
{
    m_server.AnswerAlways("player_data_req", [kind](const FakeRequestRecord&) { return PlayerDataReply(kind); });
}

void GameServerFake::AnswerBattle(int soulPrice, int revivalPrice)
{
    // Bonus souls are spent before ordinary ones. With soul 5, soulBonus 2 and a price of 3, both
    // bonus souls go and one ordinary soul follows, leaving 4 and 0. At a price of 8 the sum of 7
    // falls short: ret is 0 and the reply carries the unchanged amounts.
    m_server.AnswerAlways("use_soul_for_game", [this, soulPrice](const FakeRequestRecord&) {
        PlayerState& player = m_player;
        const bool enough = player.soul + player.soulBonus >= soulPrice;
        if (enough) {
            // The smaller of bonus and price. Because the sum was checked first, the rest taken
            // from `soul` cannot exceed what is held.
            const int fromBonus = player.soulBonus < soulPrice ? player.soulBonus : soulPrice;
            player.soulBonus -= fromBonus;
            player.soul -= soulPrice - fromBonus;
        }
        return XmlReply()
            .Int("ret", enough ? 1 : 0)
            .Int("soul", player.soul)
            .Int("soulbonus", player.soulBonus)
            .Int("soulmax", player.soulMax)
            .Int("soultime", player.soulTime);
    });
    // A price equal to the leaf held is still paid: the default 10 leaf at a price of 10 gives ret
    // 1 and leaf 0. The next request then gets ret 0 with the message id, and nothing is taken.
    m_server.AnswerAlways("heroalivepacket", [this, revivalPrice](const FakeRequestRecord&) {
        const bool enough = m_player.leaf >= revivalPrice;
        if (enough)
            m_player.leaf -= revivalPrice;
        return XmlReply()
            .Int("ret", enough ? 1 : 0)
            .Text("retmsg", enough ? "" : "serv_msg_008")
            .Int("leaf", m_player.leaf)
            .Int("blue", m_player.blue);
    });
    // Takes nothing from the player; the blue is only reported.
    m_server.AnswerAlways("skillcount_set", [this](const FakeRequestRecord&) {
        return XmlReply().Int("ret", 1).Int("blue", m_player.blue);
    });
}

void GameServerFake::AnswerResult(int targetSeconds, int rewardKind, int rewardIndex)
{
    m_server.AnswerAlways("game_result_info",
                          [this, targetSeconds, rewardKind, rewardIndex](const FakeRequestRecord& request) {
                              // A missing parameter and one that is not a number both read as 0,
                              // so a sparse request still gets a full reply.
                              auto param = [&request](const char* name) {
                                  auto found = request.params.find(name);
                                  return found == request.params.end() ? 0 : std::atoi(found->second.c_str());
                              };
                              const int playTime = param("nPlayTime");
                              // The second test is the 1.2 limit in whole numbers, avoiding
                              // fractions. For a target of 100, a time of 99 gives 3 stars, 100 to
                              // 119 give 2 (119 * 5 = 595, under 600), and 120 gives 1.
                              const int stars = playTime < targetSeconds ? 3 : playTime * 5 < targetSeconds * 6 ? 2 : 1;
                              // Added before the reply is built, so nTotalBlue includes the gain:
                              // 100 held and 30 won report 130. The sum stays in m_player, so a
                              // repeated request adds its gain again. Experience has no field in
                              // PlayerState, which is why nTotalExp and nPetTotalExp carry just
                              // the request's own gain.
                              m_player.blue += param("nGetBlue");
                              return XmlReply()
                                  .Int("bySuccess", 1)
                                  .Text("szMessage", "")
                                  .Int("byClear", param("byClear"))
                                  .Int("byWorldIndex", param("byWorldIndex"))
                                  .Int("byStageIndex", param("byStageIndex"))
                                  .Int("nGetExp", param("nGetExp"))
                                  .Int("nGetBlue", param("nGetBlue"))
                                  .Int("nPlayTime", playTime)
                                  .Int("byScoreStar", stars)
                                  .Int("nClearCount", param("byClear"))
                                  .Int("nTotalExp", param("nGetExp"))
                                  .Int("nTotalBlue", m_player.blue)
                                  .Int("nArmyBit", 0)
                                  .Int("cR_Type", rewardKind)
                                  .Int("shR_Index", rewardIndex)
                                  .Int("byR_ItemGrade", 1)
                                  .Int("byPetType", param("byPetType"))
                                  .Int("nPetTotalExp", param("nPetGetExp"))
                                  .Int("byPetLevel", 1)
                                  .Int("nTotalLeaf", m_player.leaf)
                                  .Int("byBonusLeaf", 0)
                                  .Int("byMySoul", m_player.soul)
                                  .Int("wMySoulBonus", m_player.soulBonus)
                                  .Int("byMySoulMax", m_player.soulMax)
                                  .Int("nMySoulTime", m_player.soulTime)
                                  .Int("nDefenseStage", -1)
                                  .Int("nBossPetBit", param("nBossPetBit"));
                          });
    // The counter lives in the closure, which has to be mutable so that its address can be passed
    // on for writing. Calling AnswerResult again makes a new closure that starts at 1000.
    m_server.AnswerAlways("game_result_item", [this, nextSeq = 1000](const FakeRequestRecord& request) mutable {
        return ItemResultReply(request, &nextSeq);
    });
    // Takes the request's "nIsInventoryOpen" as the size before growing: 20 is answered with 25,
    // and a missing parameter with 5. m_player is only read here.
    m_server.AnswerAlways("open_inventory", [this](const FakeRequestRecord& request) {
        auto capacity = request.params.find("nIsInventoryOpen");
        const int before = capacity == request.params.end() ? 0 : std::atoi(capacity->second.c_str());
        return XmlReply()
            .Int("bySuccess", 1)
            .Int("nCount", before + 5)
            .Int("nBlue", m_player.blue)
            .Int("nLeaf", m_player.leaf);
    });
}

// Builds three dotted lists whose positions match, one place per entry of "byType". For "1.0.1"
// with *nextSeq at 1000, byItemSuccess is "1.1.1", nItemDBSeq is "1000.-1.1001" and *nextSeq ends
// at 1002. Without "byType" the lists are empty and byItemCount is 0.
XmlReply GameServerFake::ItemResultReply(const FakeRequestRecord& request, int* nextSeq) const
{
    auto choices = request.params.find("byType");
    std::vector<std::string> successes;
    std::vector<std::string> seqs;
    if (choices != request.params.end()) {
        // The bound includes the size itself so that an empty piece after a trailing dot is
        // counted too: "1." makes two entries. A "byType" that is present but empty therefore
        // makes one entry, with -1. After the last piece `at` is one past the size, which ends the
        // loop.
        for (size_t at = 0; at <= choices->second.size();) {
            size_t end = choices->second.find('.', at);
            if (end == std::string::npos)
                end = choices->second.size();
            successes.push_back("1");
            // The counter moves only for an entry of exactly "1", so sold entries leave no gaps in
            // the numbers.
            seqs.push_back(choices->second.substr(at, end - at) == "1" ? std::to_string((*nextSeq)++) : "-1");
            at = end + 1;
        }
    }
    return XmlReply()
        .Int("bySuccess", 1)
        .Int("nTotalBlue", m_player.blue)
        .Int("byItemCount", static_cast<long long>(successes.size()))
        .Text("byItemSuccess", Joined(successes, '.'))
        .Text("byType", choices == request.params.end() ? "" : choices->second)
        .Text("nItemDBSeq", Joined(seqs, '.'));
}

void GameServerFake::ListArchives(const std::vector<std::string>& patchUrls)
{
    // The list is captured by copy, so the caller's vector may change or go away while the answer
    // stands.
    m_server.AnswerAlways("patch_information_real",
                          [patchUrls](const FakeRequestRecord&) { return PatchInformationReply(patchUrls); });
}

// The URLs travel as one comma-separated text, so a comma within a URL could not be told from a
// separator.
XmlReply GameServerFake::PatchInformationReply(const std::vector<std::string>& patchUrls)
{
    return XmlReply()
        .Int("patch_flag0", 1)
        .Int("patch_flag1", 1)
        .Int("patch_flag2", 1)
        .Text("patchurl_list", Joined(patchUrls, ','))
        .Int("vxlog_state", 0);
}

XmlReply GameServerFake::CsLoginReply()
{
    return XmlReply().Int("ret", 1).Text("retmsg", "");
}

XmlReply GameServerFake::RandomFriendsReply()
{
    return XmlReply().Rows("randomfriends", "data",
                           {{{"friendsemail", "7000000000001"}, {"friendsnickname", "Wren"}},
                            {{"friendsemail", "7000000000002"}, {"friendsnickname", "Hollis"}}});
}

XmlReply GameServerFake::LoginKakaoReply(const PlayerState& player, bool guest)
{
    return XmlReply()
        .Int("bySuccess", 1)
        .Text("szMessage", "")
        .Int("nSeq", player.userSeq)
        .Text("szEmail", player.email)
        .Text("szNickname", player.nickname)
        .Int("bGuest", guest ? 1 : 0)
        .Int("byAttendanceCnt", 0);
}

// The amounts are constants and the sequence number comes from a default PlayerState, so changes
// made through Player() do not show in this reply.
XmlReply GameServerFake::PlayerDataReply(PlayerKind kind)
{
    XmlReply reply = XmlReply()
                         .Int("bySuccess", 1)
                         .Text("szMessage", "")
                         .Int("nSeq", PlayerState().userSeq)
                         .Int("shSlotCount", 15)
                         .Int("nBlue", 120)
                         .Int("nLeaf", 3400)
                         .Int("wMySoul", 8)
                         .Int("wMySoulMax", 10)
                         .Int("wMySoulReaminSec", 300)
                         .Int("wSoulChargeSec", 600)
                         .Int("shHeroSex", kind == PlayerKind::NoHero ? -1 : 0);
    // New leaves before the stage row is added, while NoHero keeps the row and differs from
    // Returning only in shHeroSex.
    if (kind == PlayerKind::New)
        return reply;
    return reply.Rows(
        "stageinfo", "data",
        {{{"worldindex", "0"}, {"stageindex", "0"}, {"scorestar", "3"}, {"playtime", "60"}, {"clearcount", "1"}}});
}

XmlReply GameServerFake::WithdrawCancelReply(int ret, const std::string& retmsg)
{
    return XmlReply().Int("ret", ret).Text("retmsg", retmsg);
}

XmlReply::Fields GameServerFake::AttendanceRow(int rewardDay, int rewardType, int reward)
{
    return {{"byRewardDay", std::to_string(rewardDay)},
            {"byRewardType", std::to_string(rewardType)},
            {"nReward", std::to_string(reward)}};
}

XmlReply GameServerFake::SalesBuyResultReply(int ret, const std::string& retmsg, int salesIndex, int leaf, int blue,
                                             int soul)
{
    XmlReply reply;
    reply.Int("ret", ret).Text("retmsg", retmsg);
    // Any ret other than 0, negative ones included, adds the sale and the totals. With 0 those
    // elements are absent rather than zero, and the index and amounts passed in are ignored.
    if (ret != 0)
        reply.Int("salesidx", salesIndex).Int("leaf", leaf).Int("blue", blue).Int("soul", soul);
    return reply;
}

// Each product becomes its own "data" row, in the order given; an empty list leaves only
// goldpaymenttype.
XmlReply GameServerFake::ProductListReply(const std::vector<ShopProduct>& products, int goldPayment)
{
    XmlReply reply;
    for (const ShopProduct& product : products) {
        XmlReply::Fields fields = {
            {"idx", std::to_string(product.idx)},           {"salestype", std::to_string(product.salesType)},
            {"itemtype", std::to_string(product.itemType)}, {"dollar", std::to_string(product.price)},
            {"won", std::to_string(product.won)},           {"basic", std::to_string(product.basic)},
            {"bonus", std::to_string(product.bonus)}};
        if (!product.eventText.empty())
            fields.push_back({"eventmsg", product.eventText});
        reply.Row("data", fields);
    }
    return reply.Int("goldpaymenttype", goldPayment);
}

XmlReply::Fields GameServerFake::LureEventRow(int idx, int leaf, int bonusLeaf, int bonusBlue, int goodsPrice,
                                              int goodsPriceCents)
{
    return {{"idx", std::to_string(idx)},
            {"leaf", std::to_string(leaf)},
            {"bonusleaf", std::to_string(bonusLeaf)},
            {"bonusblue", std::to_string(bonusBlue)},
            {"goodsprice", std::to_string(goodsPrice)},
            {"goodspriced", std::to_string(goodsPriceCents)}};
}

// The world is fixed at "0"; the other values are the arguments written as decimal text.
XmlReply::Fields GameServerFake::RecommendEventRow(int kind, int index, int flag, int price, int count, int bonus,
                                                   int percent)
{
    return {{"inapptype", std::to_string(kind)}, {"world", "0"},
            {"index", std::to_string(index)},    {"flag", std::to_string(flag)},
            {"price", std::to_string(price)},    {"cnt", std::to_string(count)},
            {"bonuscnt", std::to_string(bonus)}, {"percent", std::to_string(percent)}};
}

} // namespace testsupport
