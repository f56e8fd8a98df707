/*
 * Sells the sample shop's entries and re-rolls the options of held hero items, with no random draw
 * in either. The constructor indexes the entries by shop sequence number; Buy looks one up by that
 * number, while ChangeOption searches for the entry that sells the held item. PriceOf picks the
 * currency and the discounted price of a purchase, whereas a re-roll pays the entry's price
 * without a discount. Both scripts end in AddItemReply, which needs the item's final state and the
 * player's balances after payment.
 */
#include "tools/local_world/scripts/shops/ItemShopScripts.h"

#include "tests/support/net/XmlReply.h"
#include "tests/support/tables/SampleGameData.h"
#include "tools/local_world/scripts/Payment.h"
#include "tools/local_world/scripts/ScriptParams.h"
#include "tools/local_world/scripts/ScriptRefusal.h"
#include "tools/local_world/scripts/shops/ItemTable.h"
#include "tools/local_world/store/WorldStore.h"

namespace localworld {

namespace {

// Kinds below this are hero items, which have purchase grades and options; this kind and those
// above are army items, which have neither.
constexpr int32_t kFirstArmyKind = 5;
constexpr int64_t kBluePurchase = 1;
// A purchase grade, not an item grade: a leaf purchase yields an item of grade 2, whose re-rolls
// are then paid in blue.
constexpr int64_t kLeafPurchase = 2;
constexpr int64_t kFirstOption = 1;
constexpr int64_t kSecondOptions[] = {3, 4};
constexpr int64_t kBlueRerollGrade = 2;
constexpr int64_t kLeafRerollGrade = 3;

// The value after `value` in the range's rolls (minimum + 1 to maximum), round again.
int64_t NextInRange(int64_t value, int64_t minimum, int64_t maximum)
{
    // The minimum itself is never rolled. With a range of 5 to 8 the values run 6, 7, 8 and then 6
    // again; a value outside the rolls, such as the 0 of an item without that option, also starts
    // at 6.
    return value < minimum + 1 || value >= maximum ? minimum + 1 : value + 1;
}

// The listed price less the discount in percent, truncated in single precision as the game
// shows it.
int64_t Discounted(int32_t listed, int32_t discount)
{
    // A listed price of 250 at 15 percent off is 212.5 and becomes 212. Integer or double
    // arithmetic could differ by one from the price the game shows.
    return static_cast<int64_t>(static_cast<float>(listed) * ((100 - discount) / 100.0f));
}

} // namespace

ItemShopScripts::ItemShopScripts(WorldStore& store) : m_store(store)
{
    // A map keeps the first entry for a number, so a repeated sequence number does not replace the
    // earlier entry.
    for (const testsupport::ItemShopFileRow& entry : testsupport::SampleGameData::ItemShopRows())
        m_entries.emplace(entry.shopSequenceNumber, entry);
}

void ItemShopScripts::Buy(const AccountRecord& account, const ScriptParams& params, testsupport::XmlReply* reply)
{
    const auto entry = m_entries.find(static_cast<int32_t>(params.Int("nItemSeq")));
    if (entry == m_entries.end())
        throw ScriptRefusal("no such shop entry");
    const int64_t purchaseGrade = params.Int("byItemGrade");
    bool leaf = false;
    const int64_t price = PriceOf(entry->second, purchaseGrade, &leaf);
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    // Each held item takes one place: a bag of 10 places holding 10 items is full.
    if (static_cast<int64_t>(m_store.Items(account.seq).size()) >= player.slotCount)
        throw ScriptRefusal("the bag is full");
    // Refers to the field of the chosen currency, so the amount taken off is part of the record
    // saved below.
    int64_t& balance = leaf ? player.leaf : player.blue;
    if (balance < price)
        throw ScriptRefusal("the item is not paid for");
    balance -= price;
    m_store.SavePlayer(account.seq, player);
    ItemRecord item = NewItem(entry->second, purchaseGrade);
    // The store gives the new item its number, which the reply needs so that later requests can
    // name the item.
    item.dbSeq = m_store.AddItem(account.seq, item);
    AddItemReply(item, player, reply);
}

void ItemShopScripts::ChangeOption(const AccountRecord& account, const ScriptParams& params,
                                   testsupport::XmlReply* reply)
{
    std::optional<ItemRecord> item = m_store.FindItem(account.seq, params.Int("nItemDBSeq"));
    // Besides refusing army items, this makes sure the item has a table row, which Reroll
    // dereferences without a check of its own.
    if (!item || item->type >= kFirstArmyKind || !ItemTable::Find(item->type, item->index))
        throw ScriptRefusal("no options to re-roll");
    // Needed even for a grade 1 item, which pays nothing: an item that no entry sells is refused
    // at any grade.
    const std::optional<testsupport::ItemShopFileRow> entry = EntrySelling(*item);
    if (!entry)
        throw ScriptRefusal("the shop does not sell the item");
    PlayerRecord player = m_store.LoadPlayer(account.seq);
    // Payment takes blue first and leaf second. It throws when the balance is too low, which
    // leaves both the player and the item unsaved.
    if (item->grade == kLeafRerollGrade)
        Payment{0, entry->rerollLeafPrice}.TakeFrom(&player);
    else if (item->grade == kBlueRerollGrade)
        Payment{entry->rerollBluePrice, 0}.TakeFrom(&player);
    m_store.SavePlayer(account.seq, player);
    Reroll(&*item);
    m_store.PutItem(account.seq, *item);
    AddItemReply(*item, player, reply);
}

std::optional<testsupport::ItemShopFileRow> ItemShopScripts::EntrySelling(const ItemRecord& item) const
{
    // The map is ordered by key, so when several entries sell the item, the one with the lowest
    // sequence number sets the re-roll price.
    for (const auto& [shopSequenceNumber, entry] : m_entries)
        if (entry.kind == item.type && entry.itemIndex == item.index)
            return entry;
    return std::nullopt;
}

void ItemShopScripts::Reroll(ItemRecord* item)
{
    const testsupport::ItemFileRow* properties = ItemTable::Find(item->type, item->index);
    // Grade 1 items have no options and stay as they are.
    if (item->grade < kBlueRerollGrade)
        return;
    item->option1 = kFirstOption;
    item->optionValue1 =
        NextInRange(item->optionValue1, properties->optionRange1Minimum, properties->optionRange1Maximum);
    if (item->grade < kLeafRerollGrade)
        return;
    // Type 3 becomes 4 and anything else becomes 3, so an item without a second option yet starts
    // with type 3.
    item->option2 = item->option2 == kSecondOptions[0] ? kSecondOptions[1] : kSecondOptions[0];
    // Must follow the change of type, as the new type picks the range: range 3 for type 3, range 4
    // for type 4. The value is always the lowest roll, minimum + 1.
    item->optionValue2 =
        (item->option2 == kSecondOptions[0] ? properties->optionRange3Minimum : properties->optionRange4Minimum) + 1;
}

void ItemShopScripts::AddItemReply(const ItemRecord& item, const PlayerRecord& player, testsupport::XmlReply* reply)
{
    reply->Int("bySuccess", 1).Text("szMessage", "").Int("nItemDBSeq", item.dbSeq);
    reply->Int("byItemType", item.type).Int("shItemIndex", item.index).Int("byItemGrade", item.grade);
    reply->Int("byOptionType1", item.option1).Int("byOptionType2", item.option2);
    reply->Int("shOptionValue1", item.optionValue1).Int("shOptionValue2", item.optionValue2);
    reply->Int("nMyBlue", player.blue).Int("nMyLeaf", player.leaf);
}

int64_t ItemShopScripts::PriceOf(const testsupport::ItemShopFileRow& entry, int64_t purchaseGrade, bool* leaf)
{
    // The cast reads the discount as an unsigned byte, 0 to 255.
    const int32_t firstDiscount = static_cast<uint8_t>(entry.firstDiscount);
    if (entry.kind >= kFirstArmyKind) {
        if (purchaseGrade != kBluePurchase)
            throw ScriptRefusal("army items have one price");
        *leaf = entry.armyBluePrice <= 0;
        // An army entry with a blue price above 0 is sold for blue; otherwise its leaf price
        // applies. The first discount counts for both.
        return Discounted(*leaf ? entry.armyLeafPrice : entry.armyBluePrice, firstDiscount);
    }
    if (purchaseGrade != kBluePurchase && purchaseGrade != kLeafPurchase)
        throw ScriptRefusal("no such purchase grade");
    *leaf = purchaseGrade == kLeafPurchase;
    // Hero items have a discount per currency: the second for leaf, the first for blue.
    return *leaf ? Discounted(entry.leafPrice, entry.secondDiscount) : Discounted(entry.bluePrice, firstDiscount);
}

ItemRecord ItemShopScripts::NewItem(const testsupport::ItemShopFileRow& entry, int64_t purchaseGrade)
{
    const testsupport::ItemFileRow* properties = ItemTable::Find(entry.kind, entry.itemIndex);
    if (!properties)
        throw ScriptRefusal("the shop entry names no item");
    ItemRecord item;
    item.type = entry.kind;
    item.index = entry.itemIndex;
    item.grade = 1;
    // Only a leaf purchase of a hero item gets an option. Its value is the lowest roll, the same
    // one NextInRange starts from, so the first re-roll moves on to the next value.
    if (entry.kind < kFirstArmyKind && purchaseGrade == kLeafPurchase) {
        item.grade = 2;
        item.option1 = kFirstOption;
        item.optionValue1 = properties->optionRange1Minimum + 1;
    }
    return item;
}

} // namespace localworld
