/*
 * Copies player data field by field into a save record and back. Capture reads the player values,
 * inventory 0, the army and skill slots, the pets, the items and the pending results; Restore
 * writes a record back in five steps, values first. Entries the player already has are overwritten
 * in place and missing ones are added; no step removes the surplus. Items do not return to where
 * they came from: Capture reads them with GetItem, while Restore works on the pending items.
 */
#include "game/foundation/saves/PlayerSaveSnapshot.h"

#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/SoulRestore.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/saves/PlayerSaveRecord.h"

#include <algorithm>

namespace {

constexpr int kPetIdBase = 44;
constexpr int kPetIdPerType = 5;
constexpr int32_t kLowByteMask = 0xff;

// Replaces the low 8 bits and keeps the other 24: 0x1234 with 0x56 gives 0x1256. The record
// carries just that byte, so the upper bits are those the slot holds at the time.
int32_t WithLowByte(int32_t value, uint8_t lowByte)
{
    return static_cast<int32_t>((static_cast<uint32_t>(value) & ~0xffu) | lowByte);
}

// The deck position is signed in the slot and a plain byte in the record: -1 becomes 255 here, and
// RestoreSlots casts it back to -1. Of lowSource only the low byte is kept, so 300 is stored as
// 44.
PlayerSaveRecord::SlotHead MakeHead(uint8_t index, int8_t deckPosition, uint8_t spare, int32_t lowSource)
{
    PlayerSaveRecord::SlotHead head;
    head.index = index;
    head.deckPosition = static_cast<uint8_t>(deckPosition);
    head.spare = spare;
    head.lowByte = static_cast<uint8_t>(lowSource & kLowByteMask);
    return head;
}

// The ten fields an item entry of the file carries.
void CopyEntryFields(const ItemData& from, ItemData* to)
{
    to->databaseSequenceNumber = from.databaseSequenceNumber;
    to->kind = from.kind;
    to->itemIndex = from.itemIndex;
    to->grade = from.grade;
    to->upgradeCount = from.upgradeCount;
    to->upgradeValue = from.upgradeValue;
    to->option1Type = from.option1Type;
    to->option2Type = from.option2Type;
    to->option1Value = from.option1Value;
    to->option2Value = from.option2Value;
}

} // namespace

void PlayerSaveSnapshot::Capture(UserDataManager* player, PlayerSaveRecord* record)
{
    const PlayerValues& values = *player->GetPlayerValues();
    record->blue = values.blue;
    record->leaf = values.leaf;
    record->heroLevel = values.level;
    record->exp = values.exp;
    record->soul = values.soul;
    record->bonusSoul = values.bonusSoul;
    record->maxSoul = values.maxSoul;
    record->chargeInterval = values.soulChargeInterval;
    record->nextChargeTime = values.nextSoulChargeTime;
    // The shared date must be refreshed before it is copied, or the stamp would be that of an
    // earlier refresh.
    CurrentDate::GetInstance()->Refresh();
    CurrentDate::GetInstance()->CopyTo(&record->date);
    record->deckCount = values.deckCount;
    const InventoryRecord* page = player->GetInventory(0);
    // Without a page the capacity is saved as 0.
    record->pageCapacity = page ? page->capacity : 0;
    record->bossPetBits = player->GetBossPetBits();
    // Takes the whole array, whatever its length; the codec accepts at most kUpgradeCount levels
    // when it reads them back.
    record->upgrades.assign(std::begin(values.heroUpgrades), std::end(values.heroUpgrades));
    record->selectedPetType = player->GetSelectedPetType();
    record->miniGamePlays = values.miniGamePlays;
    CaptureSlots(player, record);
    CaptureCollections(player, record);
}

void PlayerSaveSnapshot::CaptureSlots(UserDataManager* player, PlayerSaveRecord* record)
{
    // Emptied first, so that a record used for a second capture does not grow.
    record->army.clear();
    for (int i = 0; i < PlayerSaveRecord::kArmyCount; ++i) {
        // The result is dereferenced at once, so GetArmy must return a slot for each index below
        // kArmyCount.
        const ArmySlot& slot = *player->GetArmy(i);
        PlayerSaveRecord::ArmyEntry entry;
        entry.head = MakeHead(slot.unitIndex, slot.deckPosition, slot.isNew, slot.equipWeapon);
        entry.owned = slot.owned;
        entry.level = slot.level;
        entry.awakeLevel = slot.awakeLevel;
        record->army.push_back(entry);
    }
    record->skills.clear();
    for (int i = 0; i < PlayerSaveRecord::kSkillCount; ++i) {
        const SkillSlot& slot = *player->GetSkill(i);
        PlayerSaveRecord::SkillEntry entry;
        // The head's byte is all that is saved of a skill's level. An army entry instead has its
        // level in full and uses the byte for the weapon.
        entry.head = MakeHead(slot.skillIndex, slot.deckPosition, slot.spare, slot.level);
        entry.owned = slot.owned;
        entry.count = slot.count;
        record->skills.push_back(entry);
    }
}

void PlayerSaveSnapshot::CaptureCollections(UserDataManager* player, PlayerSaveRecord* record)
{
    record->pets.clear();
    // Ends at the first null, so the pets have to sit at unbroken indexes from 0.
    for (int i = 0; const PetRecord* pet = player->GetPetAt(i); ++i)
        record->pets.push_back({pet->petType, pet->petLevel, pet->totalExp});
    // The empty lists must exist before they are indexed by kind, and a kind without items keeps
    // its place in the file.
    record->items.assign(PlayerSaveRecord::kItemKindCount, {});
    for (int kind = 0; kind < PlayerSaveRecord::kItemKindCount; ++kind)
        for (int n = 0; n < player->GetItemCountOfKind(kind); ++n)
            record->items[kind].push_back(*player->GetItem(kind, n));
    record->results.clear();
    for (int n = 0; n < player->GetPendingBattleResultCount(); ++n)
        record->results.push_back(*player->GetPendingBattleResult(n));
}

void PlayerSaveSnapshot::Restore(const PlayerSaveRecord& record, UserDataManager* player)
{
    RestoreValues(record, player);
    RestoreSlots(record, player);
    RestorePets(record, player);
    RestoreItems(record, player);
    RestoreResults(record, player);
}

void PlayerSaveSnapshot::RestoreValues(const PlayerSaveRecord& record, UserDataManager* player)
{
    PlayerValues* values = player->GetPlayerValues();
    values->blue = record.blue;
    values->leaf = record.leaf;
    values->level = record.heroLevel;
    values->exp = record.exp;
    values->deckCount = record.deckCount;
    // If the player has no such page, the saved capacity is dropped.
    if (InventoryRecord* page = player->GetInventory(0))
        page->capacity = record.pageCapacity;
    player->SetBossPetBits(record.bossPetBits);
    values->maxSoul = record.maxSoul;
    CurrentDate now;
    CurrentDate::GetInstance()->Refresh();
    CurrentDate::GetInstance()->CopyTo(&now);
    // The new maxSoul is already in place when Apply gets the values. Soul, bonus soul and the
    // charge times are not assigned here like the other values; the record goes to Apply together
    // with the current time.
    SoulRestore::Apply(record, now, values);
    // Copies as many levels as the record holds: with four saved, those from the fifth on stay as
    // they are.
    std::copy(record.upgrades.begin(), record.upgrades.end(), values->heroUpgrades);
    player->SetSelectedPetType(record.selectedPetType);
    values->miniGamePlays = record.miniGamePlays;
}

void PlayerSaveSnapshot::RestoreSlots(const PlayerSaveRecord& record, UserDataManager* player)
{
    // Entry i goes to slot i, whatever index its head names. A record with fewer entries leaves
    // the remaining slots untouched.
    for (size_t i = 0; i < record.army.size(); ++i) {
        const PlayerSaveRecord::ArmyEntry& entry = record.army[i];
        ArmySlot* slot = player->GetArmy(static_cast<int>(i));
        slot->unitIndex = entry.head.index;
        slot->deckPosition = static_cast<int8_t>(entry.head.deckPosition);
        slot->isNew = entry.head.spare;
        slot->equipWeapon = WithLowByte(slot->equipWeapon, entry.head.lowByte);
        slot->owned = entry.owned;
        slot->level = entry.level;
        slot->awakeLevel = entry.awakeLevel;
    }
    for (size_t i = 0; i < record.skills.size(); ++i) {
        const PlayerSaveRecord::SkillEntry& entry = record.skills[i];
        SkillSlot* slot = player->GetSkill(static_cast<int>(i));
        slot->skillIndex = entry.head.index;
        slot->deckPosition = static_cast<int8_t>(entry.head.deckPosition);
        slot->spare = entry.head.spare;
        slot->level = WithLowByte(slot->level, entry.head.lowByte);
        slot->owned = entry.owned;
        slot->count = entry.count;
    }
}

void PlayerSaveSnapshot::RestorePets(const PlayerSaveRecord& record, UserDataManager* player)
{
    for (size_t i = 0; i < record.pets.size(); ++i) {
        const PlayerSaveRecord::PetEntry& entry = record.pets[i];
        // Pets are matched by position, not by type.
        if (PetRecord* pet = player->GetPetAt(static_cast<int>(i))) {
            pet->petType = entry.type;
            pet->petLevel = entry.level;
            pet->totalExp = entry.exp;
            continue;
        }
        PetRecord pet;
        // Type 2 at level 3 gives 2 * 5 + 3 + 44 = 57. Both inputs are bytes, so the largest
        // result, 255 * 5 + 255 + 44 = 1574, fits in 16 bits.
        pet.dataTableId = static_cast<int16_t>(entry.type * kPetIdPerType + entry.level + kPetIdBase);
        pet.petType = entry.type;
        pet.petLevel = entry.level;
        pet.totalExp = entry.exp;
        player->SetPet(pet);
    }
}

void PlayerSaveSnapshot::RestoreItems(const PlayerSaveRecord& record, UserDataManager* player)
{
    for (size_t kind = 0; kind < record.items.size(); ++kind) {
        const std::vector<ItemData>& entries = record.items[kind];
        for (size_t n = 0; n < entries.size(); ++n) {
            const int k = static_cast<int>(kind);
            // With three positions of a kind already filled and five entries in the record, the
            // first three are overwritten and the other two are added. Overwriting touches just
            // the fields CopyEntryFields lists.
            if (ItemData* pending = player->GetPendingItem(k, static_cast<int>(n))) {
                CopyEntryFields(entries[n], pending);
                continue;
            }
            ItemData item;
            CopyEntryFields(entries[n], &item);
            player->AddPendingItem(k, item);
        }
    }
}

void PlayerSaveSnapshot::RestoreResults(const PlayerSaveRecord& record, UserDataManager* player)
{
    for (size_t n = 0; n < record.results.size(); ++n) {
        // The same scheme as for items, except that a result is assigned whole.
        if (BattleResultRecord* pending = player->GetPendingBattleResult(static_cast<int>(n)))
            *pending = record.results[n];
        else
            player->AddPendingBattleResult(record.results[n]);
    }
}
