#pragma once
// The lottery. "gochadata.php" lists the sample lottery's cards, each with the prizes it has
// left after the world's draws so far, which every player shares. "gochaspin.php" takes the
// spin's leaf price and draws, without chance, the first card by rank with a prize left:
// blue, leaf or hero experience join the player's, an item lands in the bag. A spin the
// player cannot pay answers "ret" 2 and changes nothing; a spin of another time index, of a
// sold-out lottery or with a full bag for an item is refused.

#include <cstdint>
#include <map>
#include <vector>

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
struct PlayerRecord;
class ScriptParams;
class WorldStore;

class LotteryScripts {
  public:
    static constexpr int64_t kTimeIndex = 1;
    static constexpr int64_t kSpinLeaf = 5;

    // A card: its prize kind ("goodstype") and the kind's values.
    struct Card {
        int64_t rank;
        int64_t prizes;
        int64_t goodsType;
        int64_t data1, data2, data3, data4;
        // What the win banner says of the card, by the game's language option: English twice, French, German,
        // Italian; "" for the item card, whose banner names the won item.
        const char* words;
    };

    explicit LotteryScripts(WorldStore& store) : m_store(store) {}

    static const std::vector<Card>& Cards();

    void List(testsupport::XmlReply* reply);
    void Spin(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    // Adds the card's prize to the player; an item is stored and its fields answered.
    void Award(const AccountRecord& account, const Card& card, PlayerRecord* player, testsupport::XmlReply* reply);
    // Adds every card's prizes to `tickets` and its draws to `drawn`.
    static void CountTickets(const std::map<int64_t, int64_t>& draws, int64_t* tickets, int64_t* drawn);
    static void AddTickets(const std::map<int64_t, int64_t>& draws, testsupport::XmlReply* reply);

    WorldStore& m_store;
};

} // namespace localworld
