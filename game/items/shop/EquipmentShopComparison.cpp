// What the selected shop entry would change against the item the character wears in its kind:
// five values for each, in the order of the comparison bonuses, in single precision with
// rounding half away from zero and truncation toward zero.

#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/items/EquipmentItem.h"
#include "game/items/shop/EquipmentShop.h"
#include "game/items/shop/ItemShopContents.h"

#include <cmath>

namespace {

// Fills the page's five comparison bonuses and colours their rows by sign. The selected entry is
// found through the purchase popup, and two value sets are built side by side: one from the
// entry's property, one from the stat slots of the item on the slot card. Per-mille attack values
// are first turned into attack points with the character's level and awakening, so that both sets
// are in the same unit before they are subtracted. It needs the purchase popup to hold the entry
// and the attack row's value to be filled in beforehand.
constexpr int kPerMilleAttackKind = 5;
constexpr int kHighestArmyTab = 11;
constexpr int kArmyRatingBonus = 20;
constexpr int kRatingBase = 30;
constexpr int kUpStyle = 4;
constexpr int kDownStyle = 5;
// Stat entries of a worn item.
constexpr int kMainStat = 0;
constexpr int kMainBonus = 1;
constexpr int kIntervalStat = 2;
constexpr int kIntervalStatBonus = 3;
constexpr int kGuardStat = 7;
constexpr int kGuardBonus = 8;
constexpr int kHitPointsStat = 9;
constexpr int kSpeedOption = 13;

using Values = int32_t[EquimentInterface::kComparisonBonuses];

float Round(float value)
{
    return std::round(value);
}

// Truncates at each step. With moveSpeed 5.0, an army unit and speedOption 200, v goes 50, 51, 71,
// and the result is 71 - 30 + 7 = 48; with speedOption 0 it is 70 - 30 + 7 = 47.
int32_t Rating(const CharacterProperty& record, bool army, float speedOption)
{
    int32_t v = static_cast<int32_t>(record.moveSpeed * 10.0f);
    v = static_cast<int32_t>(v + v * (speedOption / 1000.0f) / 10.0f);
    if (army)
        v += kArmyRatingBonus;
    return v - kRatingBase + v / 10;
}

} // namespace

void EquipmentShop::UpdateComparison()
{
    const ItemShopContents* found = FindShopContents(PopupManager::GetInstance()->GetItemSeq(GetPurchasePopup()));
    // The tab number doubles as the character's key. Without an entry or a character record the
    // bonuses and row styles stay as they were.
    const CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(m_tab);
    if (!found || !record)
        return;
    const ItemShopContents entry = *found;
    const ItemProperty* property =
        ItemPropertyManager::GetInstance()->FindItemProperty(entry.itemKind, entry.itemIndex);
    if (!property)
        return;
    UserDataManager* player = UserDataManager::GetInstance();
    const ArmySlot* army = m_tab >= 0 && m_tab <= kHighestArmyTab ? player->GetArmy(m_tab) : nullptr;
    // Growth counts from level 1, so a level 1 character gets the bare record values. A tab with
    // no army unit behind it is also computed with 0.
    int level = 0;
    if (m_tab == kHeroTab)
        level = player->GetPlayerValues()->level - 1;
    else if (army)
        level = army->level - 1;
    const float first = record->nearAttackMin + Round(level * static_cast<float>(record->nearAttackMinGrowth));
    const float second = record->nearAttackMax + Round(level * static_cast<float>(record->nearAttackMaxGrowth));
    const bool armyTab = m_tab != kHeroTab;
    // A per-mille attack bonus as the attack it gives the character.
    auto attackWith = [&](int32_t perMille) {
        // With attack 100 to 120 and 100 per mille, a is 110, b is 132 and m is 121; subtracting
        // the attack row's value leaves only the gain over that row.
        const float q = perMille / 1000.0f;
        const int32_t a = static_cast<int32_t>(first + Round(first * q));
        const int32_t b = static_cast<int32_t>(second + Round(second * q));
        int32_t m = static_cast<int32_t>(Round((a + b) / 2.0f));
        if (army && army->awakeLevel > 1)
            m = static_cast<int32_t>(m + Round(m * record->awakenAttackBonus / 1000.0f));
        return m - m_rows[kAttackRow].value;
    };

    Values offered = {};
    // The property has one base stat, and its kind decides which bonus gets it. Hit points are
    // never offered, so that bonus is 0 minus the worn item's value.
    switch (property->kind) {
    case 0:
    case 5:
        offered[kAttackBonus] = property->baseStat;
        break;
    case 4:
        offered[kIntervalBonus] = property->baseStat;
        break;
    default:
        offered[kDefenceBonus] = property->baseStat;
        break;
    }
    offered[kRatingBonus] = Rating(*record, armyTab, 0.0f);
    // For this kind the base stat is a per-mille figure and must be converted before the
    // subtraction below.
    if (property->kind == kPerMilleAttackKind)
        offered[kAttackBonus] = attackWith(offered[kAttackBonus]);

    Values worn = {};
    if (const EquipmentItem* card = GetSlotCard(entry.itemKind)) {
        const ItemData* item = player->FindItemBySeq(card->GetSeq());
        if (!item) {
            // The card's item is not among the player's items: copying the offered rating makes
            // that bonus 0, while the other worn values stay 0.
            worn[kRatingBonus] = offered[kRatingBonus];
        } else {
            const int16_t* stat = item->statSlots;
            worn[kAttackBonus] = stat[kMainStat] + stat[kMainBonus];
            worn[kHitPointsBonus] = stat[kHitPointsStat];
            worn[kDefenceBonus] = stat[kGuardStat] + stat[kGuardBonus];
            worn[kIntervalBonus] = stat[kIntervalStat] + stat[kIntervalStatBonus];
            worn[kRatingBonus] = Rating(*record, armyTab, stat[kSpeedOption]);
            if (item->kind == kPerMilleAttackKind)
                worn[kAttackBonus] = attackWith(worn[kAttackBonus]);
        }
    }

    // Bonuses and rows are numbered separately, so this table has to follow the order of the bonus
    // constants. A difference of 0 leaves the row's style untouched.
    const int rowOfBonus[kComparisonBonuses] = {kAttackRow, kHitPointsRow, kDefenceRow, kIntervalRow, kRatingRow};
    for (int i = 0; i < kComparisonBonuses; ++i) {
        m_bonuses[i] = offered[i] - worn[i];
        if (m_bonuses[i] > 0)
            m_rows[rowOfBonus[i]].style = kUpStyle;
        else if (m_bonuses[i] < 0)
            m_rows[rowOfBonus[i]].style = kDownStyle;
    }
}
