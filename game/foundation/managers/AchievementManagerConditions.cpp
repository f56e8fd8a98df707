// The achievement conditions: one test per condition type over the player's data.

#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/StageTable.h"

namespace {

// The values are matched against conditionKind and have to stay within kFirstConditionType to
// kLastConditionType, as CheckAllTypes tests only that range. A new type 17 would need the upper
// bound raised.
enum ConditionType {
    kOwnedArmy = 1,
    kOwnedSkills = 2,
    kBlue = 3,
    kLeaf = 4,
    kSelectedPet = 5,
    kBagCapacity = 6,
    kItemUpgrade = 7,
    kUnitLevel = 8,
    kThreeStarStages = 9,
    kHeroEquipment = 10,
    kKills = 11,
    kDefeats = 12,
    kManaSpeed = 13,
    kItemSold = 14,
    kSkillPurchases = 15,
    kLotterySpins = 16,
};

// Serves both as the hero's id in the character table and as the conditionMode that makes a
// unit-level condition test the player's own level.
constexpr int kHeroId = 30;
constexpr int kHeroSlots = 5;
constexpr int kManaSpeedUpgrade = 2;

// Mode 1: at least the target; mode 0: exactly the target; other modes never hold.
bool CurrencyHolds(int32_t amount, const AchievementDefinition& definition)
{
    if (definition.conditionMode == 1)
        return amount >= definition.target;
    // The exact test looks only at the balance of the moment: with a target of 100, going from 90
    // to 150 between two checks does not hold.
    if (definition.conditionMode == 0)
        return amount == definition.target;
    return false;
}

// Every index below kArmyCount must have a slot, since the result is used without a null test.
int CountOwnedArmy(UserDataManager* data)
{
    int count = 0;
    for (int index = 0; index < UserDataManager::kArmyCount; ++index)
        count += data->GetArmy(index)->owned ? 1 : 0;
    return count;
}

int CountOwnedSkills(UserDataManager* data)
{
    int count = 0;
    for (int index = 0; index < UserDataManager::kSkillCount; ++index)
        count += data->GetSkill(index)->owned ? 1 : 0;
    return count;
}

// Mode 0 accepts any selected pet and ignores the target. Other modes name the pet type: mode 3
// with target 10 needs the selected pet to be of type 3 and at least level 10.
bool SelectedPetHolds(UserDataManager* data, const AchievementDefinition& definition)
{
    const PetRecord* pet = data->GetSelectedPet();
    if (definition.conditionMode == 0)
        return pet != nullptr;
    return pet && pet->petType == definition.conditionMode && pet->petLevel >= definition.target;
}

// Stops at the first item that reaches the target. With no items it is false, even for a target of
// 0.
bool SomeItemUpgradedTo(UserDataManager* data, int32_t target)
{
    for (int kind = 0; kind < UserDataManager::kItemKinds; ++kind) {
        for (int n = 0; n < data->GetItemCountOfKind(kind); ++n) {
            if (data->GetItem(kind, n)->upgradeCount >= target)
                return true;
        }
    }
    return false;
}

bool UnitLevelHolds(UserDataManager* data, const AchievementDefinition& definition)
{
    if (definition.conditionMode == kHeroId)
        return data->GetLevel() >= definition.target;
    const ArmySlot* army = data->GetArmy(definition.conditionMode);
    // The index comes from the definition instead of a bounded loop, so the slot is tested for
    // null. A unit that isn't owned fails whatever its level.
    return army && army->owned && army->level >= definition.target;
}

// Each world's scan stops at its first stage without progress.
int CountThreeStarStages(UserDataManager* data)
{
    int count = 0;
    const int worlds = StageTable::GetInstance()->GetWorldCount();
    for (int world = 0; world < worlds; ++world) {
        for (int stage = 0; stage < kStagesPerWorld; ++stage) {
            const StageProgress* progress = data->FindStageInfo(world, stage);
            // Leaves only this world's loop; the next world is still scanned.
            if (!progress)
                break;
            // Stages with 3, 3 and 2 stars followed by one without progress add 2 to the count.
            count += progress->stars > 2 ? 1 : 0;
        }
    }
    return count;
}

// Mode 0: some slot holds an item; 1: all do; 2 and 3: all hold items of that grade; 4: all
// hold items whose property value 4 equals the target.
bool HeroEquipmentHolds(const AchievementDefinition& definition)
{
    // The worn items are read from the hero's entry in the character table, not from the player's
    // data, so the result follows what that entry holds.
    const CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(kHeroId);
    if (!hero)
        return false;
    int filled = 0;
    int matching = 0;
    for (int slot = 0; slot < kHeroSlots; ++slot) {
        const ItemData* item = hero->equipment[slot];
        if (!item)
            continue;
        ++filled;
        // Modes 0 and 1 need only the filled count, so they fall to the default and leave matching
        // at 0.
        switch (definition.conditionMode) {
        case 2:
        case 3:
            // The mode is itself the wanted grade, and a better one doesn't count: four items of
            // grade 2 and one of grade 3 give 4 matches in mode 2, which fails.
            matching += item->grade == definition.conditionMode ? 1 : 0;
            break;
        case 4:
            matching += item->value4 == definition.target ? 1 : 0;
            break;
        default:
            break;
        }
    }
    switch (definition.conditionMode) {
    case 0:
        return filled > 0;
    case 1:
        return filled == kHeroSlots;
    case 2:
    case 3:
    case 4:
        // Empty slots are skipped and can't match, so five matches also prove that every slot is
        // filled.
        return matching == kHeroSlots;
    default:
        return false;
    }
}

} // namespace

// Tests the player's present state without changing it. Whether the definition is already
// completed is left to the caller. In the count conditions a target of 0 holds with nothing owned.
bool AchievementManager::Holds(const AchievementDefinition& definition) const
{
    UserDataManager* data = UserDataManager::GetInstance();
    const PlayerValues* values = data->GetPlayerValues();
    const int32_t target = definition.target;
    switch (definition.conditionKind) {
    case kOwnedArmy:
        return CountOwnedArmy(data) >= target;
    case kOwnedSkills:
        return CountOwnedSkills(data) >= target;
    case kBlue:
        return CurrencyHolds(values->blue, definition);
    case kLeaf:
        return CurrencyHolds(values->leaf, definition);
    case kSelectedPet:
        return SelectedPetHolds(data, definition);
    case kBagCapacity: {
        const InventoryRecord* bag = data->GetInventory(0);
        // A missing bag fails the condition, even for a target of 0.
        return bag && bag->capacity >= target;
    }
    case kItemUpgrade:
        return SomeItemUpgradedTo(data, target);
    case kUnitLevel:
        return UnitLevelHolds(data, definition);
    case kThreeStarStages:
        return CountThreeStarStages(data) >= target;
    case kHeroEquipment:
        return HeroEquipmentHolds(definition);
    case kKills:
        return data->GetKillCount(definition.conditionMode) >= target;
    case kDefeats:
        return data->GetDefeatCount() >= target;
    case kManaSpeed:
        return values->heroUpgrades[kManaSpeedUpgrade] >= target;
    case kItemSold:
        // The target plays no part here: the sold mark alone decides.
        return data->IsItemSold();
    case kSkillPurchases:
        return data->GetSkillPurchaseCount(definition.conditionMode) >= target;
    case kLotterySpins:
        return data->GetLotterySpinCount() >= target;
    default:
        // A definition of an unknown kind never holds, so it can't complete by a check.
        return false;
    }
}
