/*
 * Turns each owned item into a score and uses the sorted scores to dress army units. Build feeds
 * the inventory through ScoreItem, which appends to a list per kind, and then sorts; EquipArmies
 * relies on that order, so Build has to run first. Weapon scores use the hero's attack at the
 * player's current level and go stale when the level changes. Scores compare within one kind only,
 * as weapons use a damage formula and other kinds weighted sums. EquipArmies writes straight to
 * the shared character records and item marks.
 */
#include "game/items/ItemComparison.h"

#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/ItemStatLayout.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"

#include <algorithm>

namespace {

constexpr int kWeapon = 0;
constexpr int kNoWearer = -1;

// Weights of the option values A and B by kind, applied in the listed order. The weapon's
// options go through the damage formula instead.
struct OptionWeight {
    bool optionAFirst;
    float weightA;
    float weightB;
};

const OptionWeight* WeightsOf(int kind)
{
    static const OptionWeight kNone = {true, 0.0f, 0.0f};
    static const OptionWeight kGloves = {true, 0.5f, 0.2f};
    static const OptionWeight kArmour = {true, 0.25f, 0.4f};
    static const OptionWeight kBoots = {true, 0.3f, 0.3f};
    static const OptionWeight kRing = {false, 0.5f, 0.3f};
    switch (kind) {
    case 1:
        return &kGloves;
    case 2:
    case 6:
        return &kArmour;
    case 3:
        return &kBoots;
    case 4:
        return &kRing;
    default:
        return &kNone;
    }
}

// Truncates after each option, so the fractions of two options don't add up: ring options A 3 and
// B 3 give 0.9, cut to 0, then 1.5, cut to 1, although the plain sum is 2.4.
int32_t AddWeighted(int32_t bonus, int16_t value, float weight)
{
    return static_cast<int32_t>(static_cast<float>(bonus) + static_cast<float>(value) * weight);
}

// Expected damage of 1000 hits: option A adds critical chance in thousandths, option B
// raises the critical multiplier above 1.5.
int32_t WeaponBonus(int32_t damage, int16_t optionA, int16_t optionB, int32_t criticalChance)
{
    // The share a critical hit adds on top of a normal one. With damage 200, option A 100, option
    // B 100 and a critical chance of 100, it is 0.6 and the chance is 0.2: 200 critical hits of
    // 320 make 64000, 800 normal hits of 200 make 160000, and the result is 224000.
    const float multiplier = (static_cast<float>(optionB) + 500.0f) / 1000.0f;
    const float chance = static_cast<float>(optionA + criticalChance) / 1000.0f;
    const float critical = (static_cast<float>(damage) + static_cast<float>(damage) * multiplier) * (1000.0f * chance);
    const int32_t normal = static_cast<int32_t>(static_cast<float>(damage) * (1000.0f - 1000.0f * chance));
    return static_cast<int32_t>(static_cast<float>(normal) + critical);
}

// The mean of the hero's lowest and highest attack at the player's level.
int32_t HeroMeanAttack(const CharacterProperty& hero, int32_t level)
{
    const int32_t lowest = hero.nearAttackMin + hero.nearAttackMinGrowth * level;
    const int32_t highest = hero.nearAttackMax + hero.nearAttackMaxGrowth * level;
    // Integer division drops a half: 20 and 35 give 27.
    return (lowest + highest) / 2;
}

bool MayWear(const ItemData& item, int armyId)
{
    // Bit n of the mask admits the unit with id n, so a mask of 5 admits units 0 and 2. The
    // unsigned cast keeps the shift from copying the sign bit down.
    return ((static_cast<uint32_t>(item.groupMask) >> armyId) & 1u) != 0;
}

} // namespace

void ItemComparison::Build()
{
    UserDataManager* player = UserDataManager::GetInstance();
    for (int kind = 0; kind < kItemKinds; ++kind) {
        const int count = player->GetItemCountOfKind(kind);
        for (int j = 0; j < count; ++j)
            ScoreItem(*player->GetItem(kind, j));
        std::vector<ItemScoreEntry>& list = m_lists[kind];
        std::stable_sort(list.begin(), list.end(),
                         [](const ItemScoreEntry& a, const ItemScoreEntry& b) { return a.total > b.total; });
    }
}

const ItemScoreEntry& ItemComparison::ScoreItem(const ItemData& item)
{
    ItemScoreEntry entry;
    entry.requiredLevel = item.itemLevel;
    entry.seq = item.databaseSequenceNumber;
    entry.base = item.upgradeValue;
    // Without a layout the score is the upgrade value alone.
    if (const ItemStatLayout* layout = ItemStatLayout::OfKind(item.kind)) {
        const int16_t optionA = item.statSlots[layout->option3];
        const int16_t optionB = item.statSlots[layout->option4];
        entry.base += item.statSlots[layout->main] + item.statSlots[layout->option1];
        if (item.kind == kWeapon) {
            const CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(kHeroId);
            const int32_t meanAttack = hero ? HeroMeanAttack(*hero, PlayerLevel()) : 0;
            // The hero's attack enters through the bonus and not the base, so the critical options
            // act on hero and weapon damage together; without a hero record both attack and
            // critical chance count as 0.
            entry.bonus = WeaponBonus(entry.base + meanAttack, optionA, optionB, hero ? hero->criticalChance : 0);
        } else {
            const OptionWeight& weights = *WeightsOf(item.kind);
            if (weights.optionAFirst) {
                entry.bonus = AddWeighted(entry.bonus, optionA, weights.weightA);
                entry.bonus = AddWeighted(entry.bonus, optionB, weights.weightB);
            } else {
                entry.bonus = AddWeighted(entry.bonus, optionB, weights.weightB);
                entry.bonus = AddWeighted(entry.bonus, optionA, weights.weightA);
            }
        }
    }
    entry.total = entry.base + entry.bonus;
    std::vector<ItemScoreEntry>& list = m_lists[item.kind];
    list.push_back(entry);
    // Refers into the list, so it holds this score only until the list grows, is sorted or is
    // cleared.
    return list.back();
}

void ItemComparison::Clear()
{
    m_lists.clear();
}

const std::vector<ItemScoreEntry>& ItemComparison::GetList(int kind) const
{
    static const std::vector<ItemScoreEntry> kEmpty;
    const auto found = m_lists.find(kind);
    return found == m_lists.end() ? kEmpty : found->second;
}

int32_t ItemComparison::PlayerLevel()
{
    return UserDataManager::GetInstance()->GetPlayerValues()->level;
}

std::vector<ArmyEntry> ItemComparison::ListOwnedArmies()
{
    std::vector<ArmyEntry> armies;
    for (int id = 0; id < UserDataManager::kArmyCount; ++id) {
        const ArmySlot* army = UserDataManager::GetInstance()->GetArmy(id);
        if (army && army->owned) {
            ArmyEntry entry;
            entry.level = army->level;
            entry.armyId = id;
            armies.push_back(entry);
        }
    }
    // Units of a higher level choose first in EquipArmies, and what they take is gone for those
    // after them.
    std::stable_sort(armies.begin(), armies.end(),
                     [](const ArmyEntry& a, const ArmyEntry& b) { return a.level > b.level; });
    return armies;
}

void ItemComparison::EquipArmies(const std::vector<ArmyEntry>& armies, const std::function<void(int, ItemData&)>& taken)
{
    UserDataManager* player = UserDataManager::GetInstance();
    for (const ArmyEntry& army : armies) {
        CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(army.armyId);
        if (!record)
            continue;
        for (int slot = kFirstArmySlot; slot <= kLastArmySlot; ++slot) {
            ItemData*& worn = record->equipment[slot];
            const int32_t current = worn ? TotalOf(slot, worn->databaseSequenceNumber) : 0;
            for (const ItemScoreEntry& entry : GetList(slot)) {
                ItemData* item = player->FindItemBySeq(entry.seq);
                // A tie keeps the worn item, and an empty slot counts as 0, so it takes only an
                // item scoring above 0. With the list sorted, the first entry to pass is the best
                // one left.
                if (!item || !MayWear(*item, army.armyId) || item->equippedFlag || entry.total <= current)
                    continue;
                if (worn) {
                    // Releasing the old item before the slot is overwritten lets a later unit in
                    // the list pick it up.
                    worn->equippedFlag = 0;
                    worn->wornBy = kNoWearer;
                }
                worn = item;
                item->equippedFlag = 1;
                item->wornBy = army.armyId;
                taken(army.armyId, *item);
                break;
            }
        }
    }
}

// A worn item without a score counts like an empty slot, so a positive score is enough to replace
// it.
int32_t ItemComparison::TotalOf(int kind, int32_t seq) const
{
    for (const ItemScoreEntry& entry : GetList(kind)) {
        if (entry.seq == seq)
            return entry.total;
    }
    return 0;
}
