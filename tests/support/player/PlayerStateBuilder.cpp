/*
 * Writes test data straight into the current player record. The builder holds no state of its own:
 * each call takes effect at once, there is no final build step, and two builders change the same
 * record. Every setter returns the builder so that calls can be chained, as Typical does. The
 * record must exist before the first call, and a later call on the same field replaces the earlier
 * value.
 */
#include "tests/support/player/PlayerStateBuilder.h"

#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"

#include <algorithm>

namespace testsupport {
namespace {

} // namespace

PlayerStateBuilder& PlayerStateBuilder::Values()
{
    PlayerValues* values = Player()->GetPlayerValues();
    values->level = 17;
    values->exp = 23456;
    values->blue = 1200;
    values->leaf = 34;
    values->soul = 7;
    values->bonusSoul = 2;
    values->maxSoul = 15;
    values->soulChargeInterval = 300.0;
    values->nextSoulChargeTime = 125.5;
    values->deckCount = 3;
    values->miniGamePlays = 4;
    // The upgrades become 10, 11, 12 and so on, so reading one from a neighbouring index shows up.
    for (int i = 0; i < PlayerValues::kHeroUpgradeCount; ++i)
        values->heroUpgrades[i] = 10 + i;
    // Page 0 may be null, in which case the capacity is skipped and the other values are still
    // set.
    if (InventoryRecord* page = Player()->GetInventory(0))
        page->capacity = 25;
    // 0x2a sets bits 1, 3 and 5, a pattern that changes if the bits are shifted or reversed.
    Player()->SetBossPetBits(0x2a);
    Player()->SetSelectedPetType(3);
    return *this;
}

// Only these four fields are written. The deck position and the new flag keep what they held, so
// ArmyDeck and ArmyNew can come before or after this call.
PlayerStateBuilder& PlayerStateBuilder::Army(int slot, bool owned, uint8_t unitIndex, int32_t level, int32_t awakeLevel)
{
    ArmySlot* army = Player()->GetArmy(slot);
    army->owned = owned ? 1 : 0;
    army->unitIndex = unitIndex;
    army->level = level;
    army->awakeLevel = awakeLevel;
    return *this;
}

// As with Army, the deck position and the new flag are left as they were.
PlayerStateBuilder& PlayerStateBuilder::Skill(int slot, bool owned, uint8_t skillIndex, int32_t count)
{
    SkillSlot* skill = Player()->GetSkill(slot);
    skill->owned = owned ? 1 : 0;
    skill->skillIndex = skillIndex;
    skill->count = count;
    return *this;
}

PlayerStateBuilder& PlayerStateBuilder::ArmyDeck(int slot, int position)
{
    // The narrowing keeps -1 as the mark for no position; real positions must stay within 127.
    Player()->GetArmy(slot)->deckPosition = static_cast<int8_t>(position);
    return *this;
}

PlayerStateBuilder& PlayerStateBuilder::SkillDeck(int slot, int position)
{
    Player()->GetSkill(slot)->deckPosition = static_cast<int8_t>(position);
    return *this;
}

PlayerStateBuilder& PlayerStateBuilder::DeckCount(int count)
{
    // Stored in eight bits, so a count of 256 would become 0.
    Player()->GetPlayerValues()->deckCount = static_cast<uint8_t>(count);
    return *this;
}

PlayerStateBuilder& PlayerStateBuilder::ArmyNew(int slot, bool isNew)
{
    Player()->GetArmy(slot)->isNew = isNew ? 1 : 0;
    return *this;
}

PlayerStateBuilder& PlayerStateBuilder::SkillNew(int slot, bool isNew)
{
    Player()->GetSkill(slot)->isNew = isNew ? 1 : 0;
    return *this;
}

PlayerStateBuilder& PlayerStateBuilder::Item(int kind, int32_t seq, bool isNew)
{
    // The same derived item as InventoryItem adds, except that the caller chooses the new flag.
    Player()->AddItem(MakeItem(kind, seq), isNew);
    return *this;
}

PlayerStateBuilder& PlayerStateBuilder::BagCapacity(int capacity)
{
    Player()->GetInventory(0)->capacity = capacity;
    return *this;
}

// Takes every field from the caller's description instead of deriving it from the sequence number
// as MakeItem does. Item fields not listed here, such as the options, keep their defaults.
PlayerStateBuilder& PlayerStateBuilder::OwnedItem(const OwnedItemSpec& owned)
{
    ItemData item;
    item.databaseSequenceNumber = owned.seq;
    item.kind = owned.kind;
    item.itemIndex = owned.index;
    item.itemLevel = owned.requiredLevel;
    item.grade = owned.grade;
    item.upgradeCount = owned.upgradeCount;
    item.upgradeValue = owned.upgradeValue;
    item.groupMask = owned.classMask;
    item.wornBy = owned.wornBy;
    // Derived from wornBy so that the two agree. Character 0 is a real wearer: 0 gives 1, and -1
    // gives 0.
    item.equippedFlag = owned.wornBy >= 0 ? 1 : 0;
    // All 16 stats are copied, so statSlots must have room for at least that many.
    std::copy(owned.stats.begin(), owned.stats.end(), item.statSlots);
    // One byte is held back for the terminator, and a longer name is cut. copy adds no terminator
    // itself, so the end of the text relies on what the name field already holds.
    owned.name.copy(item.name, sizeof item.name - 1);
    Player()->AddItem(item, owned.isNew);
    return *this;
}

PlayerStateBuilder& PlayerStateBuilder::EventBits(uint64_t bits)
{
    Player()->SetEventBits(bits);
    return *this;
}

PlayerStateBuilder& PlayerStateBuilder::PetCombine(bool enabled)
{
    *Player()->GetPetCombineEnabled() = enabled ? 1 : 0;
    return *this;
}

PlayerStateBuilder& PlayerStateBuilder::ServiceAddresses(const std::string& notice, const std::string& review,
                                                         const std::string& update)
{
    ServiceInfo* service = Player()->GetServiceInfo();
    service->noticeUrl = notice;
    service->reviewUrl = review;
    service->updateUrl = update;
    return *this;
}

PlayerStateBuilder& PlayerStateBuilder::SaleOffer(double nextOfferTime, int plays)
{
    // The initializer sets the first three bytes and zeroes the other 29.
    const uint8_t offer[32] = {1, 2, 3};
    Player()->SetSaleOffers(offer, 1);
    SaleOfferSchedule* schedule = Player()->GetSaleOfferSchedule();
    schedule->nextOfferTime = nextOfferTime;
    schedule->playsCounter = plays;
    return *this;
}

PlayerStateBuilder& PlayerStateBuilder::ClearMask(int world, uint64_t mask)
{
    // Sets one bit per call: a mask of 5 sets bits 0 and 2. Zero bits are skipped rather than
    // cleared, so repeated calls add up.
    for (int bit = 0; bit < 64; ++bit) {
        if ((mask >> bit) & 1u)
            Player()->SetWorldClearBit(world, bit);
    }
    return *this;
}

PlayerStateBuilder& PlayerStateBuilder::Pet(uint8_t type, uint8_t level, int32_t exp)
{
    PetRecord pet;
    pet.petType = type;
    pet.petLevel = level;
    pet.totalExp = exp;
    // Five ids per type: type 2 at level 3 gives 10 + 3 + 44 = 57. Levels 1 to 5 stay unique,
    // while level 6 would share its id with level 1 of the next type.
    pet.dataTableId = static_cast<int16_t>(type * 5 + level + 44);
    Player()->SetPet(pet);
    return *this;
}

PlayerStateBuilder& PlayerStateBuilder::InventoryItem(int kind, int32_t seq)
{
    Player()->AddItem(MakeItem(kind, seq), false);
    return *this;
}

PlayerStateBuilder& PlayerStateBuilder::PendingItem(int kind, int32_t seq)
{
    // The kind goes in twice, as the list to add to and inside the item, so the two match.
    Player()->AddPendingItem(kind, MakeItem(kind, seq));
    return *this;
}

PlayerStateBuilder& PlayerStateBuilder::PendingResult(uint8_t world, uint8_t stage)
{
    BattleResultRecord result;
    result.resultCode = 1;
    result.world = world;
    result.stage = stage;
    result.stars = 3;
    // World and stage are worked into the numbers so that results can be told apart: world 2,
    // stage 7 gives 207 exp, 17 blue and a stage score of 5007.
    result.expGained = 100 * world + stage;
    result.blueGained = 10 + stage;
    result.playTime = 95;
    result.stageScore = 5000 + stage;
    result.attackScore = 1000;
    result.skillScore = 2000;
    result.timeScore = 3000;
    Player()->AddPendingBattleResult(result);
    return *this;
}

// The unowned army slot 1 lies between two owned ones, so code that stops at the first gap or
// packs the slots gives a visibly different result.
PlayerStateBuilder& PlayerStateBuilder::Typical()
{
    return Values()
        .Army(0, true, 0, 5, 1)
        .Army(1, false, 1, 0, 0)
        .Army(2, true, 2, 9, 0)
        .Skill(0, true, 0, 12)
        .Skill(4, true, 4, 3)
        .Pet(2, 3, 450)
        .Pet(5, 1, 20)
        .PendingItem(1, 501)
        .PendingItem(1, 502)
        .PendingItem(4, 503)
        .PendingResult(1, 4)
        .PendingResult(2, 7);
}

// The same sequence number gives the same item each time, and the different divisors keep the
// fields from moving together. For 501: index 2, grade 1, upgrade count 4, upgrade value 26,
// options 12 and -8. The second option is zero or negative for sequence numbers from 0 up, which
// exercises signed values.
ItemData PlayerStateBuilder::MakeItem(int kind, int32_t seq)
{
    ItemData item;
    item.databaseSequenceNumber = seq;
    item.kind = kind;
    item.itemIndex = static_cast<int16_t>(seq % 100 + 1);
    item.grade = seq % 3 + 1;
    item.upgradeCount = seq % 7;
    item.upgradeValue = seq % 11 + 20;
    item.option1Type = 1;
    item.option2Type = 4;
    item.option1Value = static_cast<int16_t>(seq % 13 + 5);
    item.option2Value = static_cast<int16_t>(-(seq % 17));
    return item;
}

} // namespace testsupport
