/*
 * Writes a won prize into the player's data from two sources: the card gives the kind and size of
 * the prize, and the spin result gives what the server decided, such as the experience value and
 * an item's options. One switch on the card's type picks the step, and the returned outcome tells
 * the lottery which message or popup has to follow. A won item stays in memory after it is added,
 * because the banner and the item card still read it; Forget drops it before the next spin.
 */
#include "game/popups/lottery/LotteryPrize.h"

#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/popups/lottery/LotteryGoods.h"
#include "game/popups/lottery/LotterySpinResult.h"

#include <algorithm>

namespace {

constexpr int kArmyCount = 12;
constexpr int kSkillCount = 11;
constexpr int kPetTableBase = 44;

} // namespace

LotteryPrize::LotteryPrize() = default;

// Defined here because the header only forward-declares ItemData, and the unique_ptr needs the
// complete type to delete the item.
LotteryPrize::~LotteryPrize() = default;

LotteryPrize::Outcome LotteryPrize::Apply(const LotteryGoods& card, const LotterySpinResult& result)
{
    switch (card.goodstype) {
    case kLotteryHeroExp:
        UserDataManager::GetInstance()->SetExp(result.exp);
        break;
    case kLotteryArmyLevelUp:
        ApplyArmyLevels(card.data1);
        break;
    case kLotterySkillLevelUp:
        ApplySkillLevels(card.data1);
        break;
    case kLotteryPet:
        return ApplyPet(card) ? kApplied : kPetAlreadyOwned;
    case kLotteryItem:
        ApplyItem(card, result);
        return kItemWon;
    // Blue and leaf cards have nothing to do here, since ApplyResult has already set both balances
    // from the reply.
    default:
        break;
    }
    return kApplied;
}

void LotteryPrize::Forget()
{
    m_wonItem.reset();
}

void LotteryPrize::ApplyArmyLevels(int levels)
{
    UserDataManager* user = UserDataManager::GetInstance();
    for (int index = 0; index < kArmyCount; ++index) {
        ArmySlot* army = user->GetArmy(index);
        const CharacterProperty* property = GameDataTable::GetInstance()->FindCharacter(index);
        if (!army || !army->owned || !property)
            continue;
        // The cap grows with awakening: awakeLevel 2, 10 levels per evolution and a base of 30
        // give 50, so level 48 plus 5 stops at 50.
        const int cap = army->awakeLevel * property->levelsPerEvolution + property->baseMaximumLevel;
        army->level = std::min(army->level + levels, cap);
    }
}

void LotteryPrize::ApplySkillLevels(int levels)
{
    for (int index = 0; index < kSkillCount; ++index) {
        SkillSlot* skill = UserDataManager::GetInstance()->GetSkill(index);
        if (skill && skill->owned)
            skill->level += levels;
    }
}

bool LotteryPrize::ApplyPet(const LotteryGoods& card)
{
    UserDataManager* user = UserDataManager::GetInstance();
    if (user->FindPet(card.data1))
        return false;
    PetRecord pet;
    pet.selected = 0;
    // Pet types lie five table ids apart: type 2 at level 3 gives 2 * 5 + 3 + 44 = 57.
    pet.dataTableId = static_cast<int16_t>(card.data1 * 5 + card.data2 + kPetTableBase);
    pet.petType = static_cast<uint8_t>(card.data1);
    pet.petLevel = static_cast<uint8_t>(card.data2);
    user->SetPet(pet);
    return true;
}

void LotteryPrize::ApplyItem(const LotteryGoods& card, const LotterySpinResult& result)
{
    m_wonItem = std::make_unique<ItemData>();
    ItemPropertyManager::GetInstance()->GetIemProperty(m_wonItem.get(), result.itemDbSeq, card.data1, card.data2,
                                                       card.data3, result.option1, result.option2, result.optionValue1,
                                                       result.optionValue2, card.data4, result.upgrade);
    UserDataManager::GetInstance()->AddItem(*m_wonItem, true);
}
