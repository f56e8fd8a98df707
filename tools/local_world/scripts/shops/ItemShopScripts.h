#pragma once
// The item shop's scripts. "item_shop_contents_buy.php" sells the entry of the sample shop
// contents named by "nItemSeq", at purchase grade "byItemGrade" (1 its blue price, 2 its
// leaf price; an army entry has its one price), charged at the discounted price the game
// shows into a bag with a free place. The world decides the new item without chance: a
// blue purchase gives grade 1 without options, a leaf purchase grade 2 with a first option
// at the lowest value the item's range gives; army items are grade 1.
// "item_shop_contents_option_change.php" re-rolls a held hero item's options at the
// re-roll price of the entry that sells it (grade 3 in leaf, grade 2 in blue, grade 1
// free), again without chance: the first option takes the next value of its range (after
// its maximum, the lowest again), and a grade 3 item's second option changes between types
// 3 and 4, at the lowest value of that type's range.

#include "tests/support/tables/ItemShopFileRow.h"

#include <cstdint>
#include <map>
#include <optional>

namespace testsupport {
class XmlReply;
}

namespace localworld {

struct AccountRecord;
struct ItemRecord;
struct PlayerRecord;
class ScriptParams;
class WorldStore;

class ItemShopScripts {
  public:
    explicit ItemShopScripts(WorldStore& store);

    void Buy(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);
    void ChangeOption(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply);

  private:
    // The price of the entry at the purchase grade, and whether it is paid in leaf; throws
    // ScriptRefusal for a grade the entry is not sold at.
    static int64_t PriceOf(const testsupport::ItemShopFileRow& entry, int64_t purchaseGrade, bool* leaf);
    static ItemRecord NewItem(const testsupport::ItemShopFileRow& entry, int64_t purchaseGrade);
    // The first entry that sells the item.
    std::optional<testsupport::ItemShopFileRow> EntrySelling(const ItemRecord& item) const;
    static void Reroll(ItemRecord* item);
    static void AddItemReply(const ItemRecord& item, const PlayerRecord& player, testsupport::XmlReply* reply);

    WorldStore& m_store;
    std::map<int32_t, testsupport::ItemShopFileRow> m_entries;
};

} // namespace localworld
