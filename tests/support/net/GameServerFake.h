#pragma once
// The project's one fake game server: a loopback FakeServer that answers the game's
// scripts from a settable player state. Queued replies (scripted failures, "ret" 0,
// dropped fields) go before the standing answers. The start-up scripts are here; other
// screens add theirs. No GoogleTest here.

#include "tests/support/net/FakeServer.h"
#include "tests/support/net/XmlReply.h"

#include <string>
#include <vector>

namespace testsupport {

class GameServerFake {
  public:
    // What the player-data reply tells of the player.
    enum class PlayerKind {
        // A hero chosen and the first stage of world 0 cleared with three stars.
        Returning,
        // A hero chosen, nothing of world 0 cleared.
        New,
        // No hero chosen yet (hero sex -1), the first stage cleared.
        NoHero,
    };

    struct PlayerState {
        int userSeq = 42;
        std::string email = "4200000000001";
        std::string nickname = "Tester";
        // The battle's currencies.
        int soul = 5;
        int soulBonus = 0;
        int soulMax = 5;
        // Seconds to the next soul charge.
        int soulTime = 3600;
        int leaf = 10;
        int blue = 100;
    };

    GameServerFake() = default;
    GameServerFake(const GameServerFake&) = delete;
    GameServerFake& operator=(const GameServerFake&) = delete;

    FakeServer& Server() { return m_server; }
    const FakeServer& Server() const { return m_server; }
    PlayerState& Player() { return m_player; }

    // Standing answers to the start-up scripts: patch information (listing `patchUrls`),
    // the platform and game-server log-ins, the random friends and the player's data.
    void AnswerStartup(const std::vector<std::string>& patchUrls);
    // Standing answers to the battle's scripts from the player state: use_soul_for_game takes
    // the price given (ret 0 when the souls do not reach it), heroalivepacket takes
    // `revivalPrice` leaf, skillcount_set answers with the blue held.
    void AnswerBattle(int soulPrice, int revivalPrice);
    // Standing answers to the result scene's scripts. game_result_info succeeds with the
    // stars of the device's rule for this target time (under it 3, under 1.2 times it 2,
    // else 1), the player state's totals plus the request's gains and the reward kind
    // given (-1 none); game_result_item applies every entry, giving kept ones item numbers
    // from 1000 up; open_inventory grows the bag by 5 and reports the player state's blue
    // and leaf as the totals after paying.
    void AnswerResult(int targetSeconds, int rewardKind = -1, int rewardIndex = 0);
    // The item reply to a request: every entry applied, "nItemDBSeq" from `nextSeq` up for
    // kept entries, -1 for sold ones.
    XmlReply ItemResultReply(const FakeRequestRecord& request, int* nextSeq) const;
    // From now on the patch information lists these archive URLs.
    void ListArchives(const std::vector<std::string>& patchUrls);

    // Versions 1, 1, 1, the archive list and the event log off.
    static XmlReply PatchInformationReply(const std::vector<std::string>& patchUrls);
    static XmlReply CsLoginReply();
    // Two random players.
    static XmlReply RandomFriendsReply();
    // bySuccess 1 for the player; "bGuest" as the request asked.
    static XmlReply LoginKakaoReply(const PlayerState& player, bool guest);
    // From now on the player data describe this kind of player.
    void AnswerPlayerData(PlayerKind kind);
    // bySuccess 1, the player's sequence number, currencies and soul, and the kind's hero
    // and stage progress (a "stageinfo" list, except for New: add another list to that one).
    static XmlReply PlayerDataReply(PlayerKind kind = PlayerKind::Returning);
    static XmlReply WithdrawCancelReply(int ret, const std::string& retmsg);
    // The purchase report's answer: "ret", "retmsg", and for a recorded purchase the sale and
    // the player's new totals.
    static XmlReply SalesBuyResultReply(int ret, const std::string& retmsg, int salesIndex = 0, int leaf = 0,
                                        int blue = 0, int soul = 0);
    // One "lureevent" row of the event-information reply.
    static XmlReply::Fields LureEventRow(int idx, int leaf, int bonusLeaf, int bonusBlue, int goodsPrice,
                                         int goodsPriceCents);
    // One "recommendevent" row of the event-information reply.
    static XmlReply::Fields RecommendEventRow(int kind, int index, int flag, int price, int count, int bonus,
                                              int percent);
    // One product of the currency shop's list ("blueleafshopinformation").
    struct ShopProduct {
        int idx = 0;
        // 0 leaf, 1 blue, 2 soul.
        int salesType = 0;
        int itemType = 0;
        // "dollar": cents in the store, leaf otherwise.
        int price = 199;
        int won = 2000;
        int basic = 100;
        int bonus = 0;
        // "eventmsg", left out when empty.
        std::string eventText;
    };
    // The product list: a "data" row per product and "goldpaymenttype".
    static XmlReply ProductListReply(const std::vector<ShopProduct>& products, int goldPayment);
    // One "AttendanceInfo" element of the log-in reply.
    static XmlReply::Fields AttendanceRow(int rewardDay, int rewardType, int reward);

  private:
    FakeServer m_server;
    PlayerState m_player;
};

} // namespace testsupport
