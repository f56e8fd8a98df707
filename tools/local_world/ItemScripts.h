#pragma once
// The inventory page's scripts: "open_inventory.php" grows the bag by one expansion at the
// price the player data lists, "item_shop_contents_sell.php" sells one held item and
// "item_shop_contents_sellauto.php" the held items of a "."-joined list, each for its table
// value by grade (1x, 1.5x, 2x) in blue. An item the account does not hold, a bag that
// cannot grow or a price the account cannot pay refuses the whole request.

#include <cstdint>
#include <map>
#include <utility>

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
class ScriptParams;
class WorldStore;

class ItemScripts {
  public:
    explicit ItemScripts(WorldStore& store);

    void OpenInventory(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void Sell(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void AutoSell(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    // Removes the held item and returns its price; throws ScriptRefusal when it is not held.
    int64_t SellItem(int seq, int64_t dbSeq);
    // Adds the sales to the account's blue and returns the new total.
    int64_t CreditBlue(int seq, int64_t amount);

    WorldStore& m_store;
    // The table value of each item by (kind, index).
    std::map<std::pair<int64_t, int64_t>, int64_t> m_values;
};

} // namespace localworld
