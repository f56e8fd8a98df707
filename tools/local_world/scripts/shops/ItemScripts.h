#pragma once
// The inventory page's scripts: "open_inventory.php" grows the bag by one expansion at the
// price the player data lists, "item_shop_contents_sell.php" sells one held item and
// "item_shop_contents_sellauto.php" the held items of a "."-joined list, each for its table
// value by grade (1x, 1.5x, 2x) in blue; "item_shop_contents_upgrade.php" tries to raise a
// held item's upgrade level by one at the offer's prices: the attempt succeeds as the game's
// own draw does, when a draw of 0 to 999 is not above the offer's success rate (per mille),
// and a failed one is paid and leaves the item as it was. An item the account does not hold, a bag that cannot grow, an
// item that cannot be upgraded or a price the account cannot pay refuses the whole request.

#include "tools/local_world/scripts/shops/ItemUpgradeOffers.h"

#include <cstdint>

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
struct PlayerRecord;
class ScriptParams;
class WorldRandom;
class WorldStore;

class ItemScripts {
  public:
    ItemScripts(WorldStore& store, WorldRandom& random) : m_store(store), m_random(random) {}

    void OpenInventory(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void Sell(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void AutoSell(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void Upgrade(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    // Removes the held item and returns its price; throws ScriptRefusal when it is not held.
    int64_t SellItem(int seq, int64_t dbSeq);
    // Adds the sales to the account's blue and returns the new total.
    int64_t CreditBlue(int seq, int64_t amount);

    // Takes the prices off the account's currencies; throws ScriptRefusal when it cannot pay.
    void Charge(int seq, int64_t blue, int64_t leaf, PlayerRecord* player);

    WorldStore& m_store;
    WorldRandom& m_random;
    ItemUpgradeOffers m_upgradeOffers;
};

} // namespace localworld
