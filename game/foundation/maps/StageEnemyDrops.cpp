/*
 * Decides by chance what a defeated enemy leaves. SetParameters copies the stage's values, and
 * Roll combines them with the enemy's own chances, a packed bonus code, the hero's equipment and
 * the luck upgrade. Blue and the item are drawn independently, so one call can yield both, one or
 * neither. Chances are in thousandths.
 */
#include "game/foundation/maps/StageEnemyDrops.h"

#include "engine/platform/system/VtRand.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/LevelUpRow.h"
#include "game/foundation/tables/StageRecord.h"

#include <algorithm>

#include <climits>

namespace {

constexpr int kLuckUpgrade = 4;
constexpr int kItemBonusSlot = 14;
constexpr int kBlueBonusSlot = 15;

// 1 + the thousandths of that stat slot over the hero's equipped items.
float HeroItemFactor(const CharacterProperty* hero, int slot)
{
    // Slots add up rather than multiply: items with 100 and 50 give 1.15. Zero and negative slots
    // are skipped, and no hero means a factor of 1.
    float factor = 1.0f;
    if (!hero)
        return factor;
    for (const ItemData* item : hero->equipment) {
        if (item && item->statSlots[slot] > 0)
            factor += item->statSlots[slot] / 1000.0f;
    }
    return factor;
}

// The limit must not be 0, since the remainder would be undefined.
int RandomBelow(int limit)
{
    return VtRand_Next() % limit;
}

} // namespace

void StageEnemyDrops::SetParameters(const StageRecord& stage)
{
    m_blueMinimum = stage.blueMinimum;
    m_blueMaximum = stage.blueMaximum;
    m_dropWeights[0] = stage.dropWeight1;
    m_dropWeights[1] = stage.dropWeight2;
    m_dropWeights[2] = stage.dropWeight3;
    m_dropLevelMinimum = stage.dropLevelMinimum;
    m_dropLevelMaximum = stage.dropLevelMaximum;
}

bool StageEnemyDrops::Roll(int enemyCharacter, int bonusCode, EnemyDrop* drop) const
{
    *drop = EnemyDrop{};
    // The code packs two percentages into its last four digits: 1234 gives 12 for blue and 34 for
    // items, that is 120 and 340 thousandths. Codes below 1 add nothing.
    const int blueBonus = bonusCode >= 1 ? (bonusCode % 10000) / 100 * 10 : 0;
    const int itemBonus = bonusCode >= 1 ? bonusCode % 100 * 10 : 0;
    GameDataTable* tables = GameDataTable::GetInstance();
    const CharacterProperty* hero = tables->FindCharacter(kHeroCharacterId);
    const CharacterProperty* enemy = tables->FindCharacter(enemyCharacter);
    const int blueChance = enemy ? enemy->blueDropChance : 0;
    const int itemChance = enemy ? enemy->itemDropChance : 0;

    bool dropped = false;
    if (static_cast<float>(RandomBelow(1000)) < (blueBonus + blueChance) * HeroItemFactor(hero, kBlueBonusSlot)) {
        // Table values may span more than an int; the amount is kept within one.
        const int64_t spread = static_cast<int64_t>(m_blueMaximum) - m_blueMinimum;
        // The upper bound is exclusive: 10 to 20 yields 10 to 19. An equal or reversed range
        // yields the minimum.
        const int64_t blue = m_blueMinimum + (spread > 0 ? VtRand_Next() % spread : 0);
        const LevelUpRow* luck = tables->GetLevelUpRow(kLuckUpgrade);
        const int luckLevel = UserDataManager::GetInstance()->GetPlayerValues()->heroUpgrades[kLuckUpgrade];
        // Already a fraction despite its name: 20 per level at level 5 gives 0.1, which turns 50
        // blue into 55.
        const double luckPerMille = luck ? static_cast<double>(luck->effectPerLevel) * luckLevel / 1000.0 : 0.0;
        const double amount = static_cast<double>(blue) + static_cast<double>(blue) * luckPerMille;
        drop->blue = static_cast<int>(std::clamp(amount, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
        dropped = true;
    }
    if (RandomBelow(1000) >= itemBonus + itemChance)
        return dropped;
    // The factor scales only the weights of kinds 2 and 3, so equipment shifts the mix towards
    // them.
    const float itemFactor = HeroItemFactor(hero, kItemBonusSlot);
    const float h3 = m_dropWeights[2] * itemFactor;
    const float h2 = m_dropWeights[1] * itemFactor;
    const float weights = m_dropWeights[0] + h2 + h3;
    // Keeps the limit of the next draw at 1 or more.
    if (!(weights >= 1.0f))
        return dropped;
    // Item factors from the player's items may carry the sum past an int.
    const int total = weights >= 2147483648.0f ? INT_MAX : static_cast<int>(weights);
    const float r = static_cast<float>(RandomBelow(total));
    // Weights 70, 20, 10 with factor 1.5 give h3 = 15, h2 = 30 and a total of 115: a draw below 15
    // is kind 3, below 45 kind 2, the rest kind 1.
    drop->dropType = r < h3 ? 3 : (r < h3 + h2 ? 2 : 1);
    drop->dropLevelMinimum = m_dropLevelMinimum;
    drop->dropLevelMaximum = m_dropLevelMaximum;
    return true;
}
