/*
 * Puts described items, units and a level straight into the shared player and character data that
 * the game code reads. An item description is a plain value, refined by chained calls that each
 * return a changed copy, and nothing reaches the game state until a builder call takes it. The
 * builder keeps no state of its own, so its effects outlast it.
 */
#include "tests/support/player/OwnedItemBuilder.h"

#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "tests/support/player/PlayerStateBuilder.h"

namespace testsupport {
namespace {

// Stat slots of the main stat, its bonus and options A and B, by kind.
constexpr int kSlots[7][4] = {{0, 1, 4, 5},   {7, 8, 9, 10}, {7, 8, 11, 12}, {7, 8, 13, 6},
                              {2, 3, 14, 15}, {0, 1, 4, 5},  {7, 8, 11, 12}};

// Translates a description into the game's item record. The kind must be 0 to 6, as it picks the
// row of the slot table.
ItemData Record(const OwnedItem& owned)
{
    ItemData item;
    item.databaseSequenceNumber = owned.seq;
    item.kind = owned.kind;
    item.grade = 1;
    item.itemLevel = owned.requiredLevel;
    item.upgradeValue = owned.upgradeValue;
    item.groupMask = owned.classMask;
    // The record starts out unworn whatever the description says; Add sets the wearer once the
    // item is in the inventory.
    item.wornBy = -1;
    const int16_t stats[4] = {owned.mainStat, owned.mainBonus, owned.optionA, owned.optionB};
    // For kind 3 with stats 10, 2, 5 and 7, slot 7 gets 10, slot 8 gets 2, slot 13 gets 5 and slot
    // 6 gets 7.
    for (int i = 0; i < 4; ++i)
        item.statSlots[kSlots[owned.kind][i]] = stats[i];
    return item;
}

} // namespace

OwnedItem OwnedItem::Of(int kind, int32_t seq)
{
    OwnedItem item;
    item.kind = kind;
    item.seq = seq;
    return item;
}

// Works on a copy, as do the calls below, so a shared base item can be varied freely, but a result
// that is not used is lost.
OwnedItem OwnedItem::Stats(int16_t main, int16_t bonus, int16_t a, int16_t b) const
{
    OwnedItem item = *this;
    item.mainStat = main;
    item.mainBonus = bonus;
    item.optionA = a;
    item.optionB = b;
    return item;
}

OwnedItem OwnedItem::Upgrade(int32_t value) const
{
    OwnedItem item = *this;
    item.upgradeValue = value;
    return item;
}

OwnedItem OwnedItem::Level(int16_t level) const
{
    OwnedItem item = *this;
    item.requiredLevel = level;
    return item;
}

OwnedItem OwnedItem::Classes(int32_t mask) const
{
    OwnedItem item = *this;
    item.classMask = mask;
    return item;
}

OwnedItem OwnedItem::WornBy(int32_t characterId) const
{
    OwnedItem item = *this;
    item.wornBy = characterId;
    return item;
}

OwnedItemBuilder& OwnedItemBuilder::Add(const OwnedItem& owned)
{
    UserDataManager* player = UserDataManager::GetInstance();
    player->AddItem(Record(owned), false);
    if (owned.wornBy < 0)
        return *this;
    // Looks the item up again because the equipment slot needs a pointer to the player's item, not
    // to the temporary record. The number should therefore be unique among the owned items.
    ItemData* item = player->FindItemBySeq(owned.seq);
    item->equippedFlag = 1;
    item->wornBy = owned.wornBy;
    // Item and character must agree, so both sides of the link are set. The wearer has to exist in
    // the character table, since the result is used directly.
    GameDataTable::GetInstance()->FindCharacter(owned.wornBy)->equipment[owned.kind] = item;
    return *this;
}

OwnedItemBuilder& OwnedItemBuilder::Army(int id, int32_t level)
{
    // The unit's id also serves as the third argument, narrowed to 8 bits.
    PlayerStateBuilder().Army(id, true, static_cast<uint8_t>(id), level, 0);
    return *this;
}

OwnedItemBuilder& OwnedItemBuilder::PlayerLevel(int32_t level)
{
    UserDataManager::GetInstance()->GetPlayerValues()->level = level;
    return *this;
}

} // namespace testsupport
