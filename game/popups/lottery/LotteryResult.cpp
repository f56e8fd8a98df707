// The end of a spin: the win bursts and banner, and the prize written into the player's data.

#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/ui/ParticleEmitter.h"
#include "game/foundation/ui/ParticleEmitterDesc.h"
#include "game/foundation/ui/Tween.h"
#include "game/popups/lottery/Lottery.h"

#include <algorithm>

namespace {

constexpr int kArmyCount = 12;
constexpr int kSkillCount = 11;
constexpr int kItemCardButton = 35;
constexpr int kPetTableBase = 44;

// The burst symbols of set 166 by the won kind.
void BurstSymbols(int goodstype, int* first, int* second)
{
    if (goodstype == kLotteryLeaf) {
        *first = *second = 16;
    } else if (goodstype == kLotteryBlue) {
        *first = *second = 10;
    } else {
        *first = 38;
        *second = 39;
    }
}

} // namespace

// Goes through the cards in strip order and returns the first with this rank, or null. The pointer
// refers into m_goods, so it must not be kept across a change of the list.
const LotteryGoods* Lottery::FindRank(int rank) const
{
    for (const LotteryGoods& card : m_goods) {
        if (card.rank == rank)
            return &card;
    }
    return nullptr;
}

LotteryGoods* Lottery::FindRank(int rank)
{
    // Casting const away is sound here, because this overload runs on a lottery that is not const.
    return const_cast<LotteryGoods*>(static_cast<const Lottery*>(this)->FindRank(rank));
}

// Starts both bursts at the panel's centre, then the win sound and the banner. It reads the card's
// kind but changes no player data; that is left to ApplyResult.
void Lottery::StartWinEffect()
{
    const LotteryGoods* won = FindRank(m_result.rank);
    int symbols[2] = {};
    // A rank without a card passes -1, which matches no kind and so picks the general pair of
    // symbols, 38 and 39.
    BurstSymbols(won ? won->goodstype : -1, &symbols[0], &symbols[1]);
    const VtPoint centre = m_panelTween.current;
    for (int i = 0; i < 2; ++i) {
        // The old burst goes before the symbol is looked up, so a missing symbol leaves this slot
        // empty instead of keeping the burst of an earlier win.
        m_bursts[i].reset();
        const VtSpriteNSymbol* symbol = m_shopIcons ? m_shopIcons->GetSymbol(symbols[i]) : nullptr;
        if (!symbol)
            continue;
        m_bursts[i] = std::make_unique<ParticleEmitter>();
        m_bursts[i]->Create(ParticleEmitterDesc::FromBytes(ParticleEmitterDesc::kStored[i].data()), centre.x, centre.y,
                            symbol);
    }
    SoundManager::GetInstance()->PlaySound(kSoundLotteryWin);
    m_bannerStep = 0;
    // Both banner values run together over half a second, one from 0 to 108 and the other from 0
    // to 1.
    m_bannerTween.Start(0.0f, 0.0f, 108.0f, 1.0f, 0.5f, Tween::kLinear);
}

// A refused spin shows the server's message and changes nothing else. Otherwise the balances are
// replaced, the prize is handed out by the card's type, and the ticket counts follow.
bool Lottery::ApplyResult()
{
    if (m_result.ret != 0) {
        ShowMessage(m_result.message.c_str(), false);
        return false;
    }
    UserDataManager* user = UserDataManager::GetInstance();
    user->SetBlue(m_result.blue);
    user->SetLeaf(m_result.leaf);
    // An unknown rank gives no prize, yet balances and tickets are still updated.
    if (const LotteryGoods* won = FindRank(m_result.rank))
        ApplyPrize(*won);
    if (m_result.ticketTotal <= 0)
        m_reload = true;
    RefreshTickets();
    return true;
}

void Lottery::ApplyPrize(const LotteryGoods& card)
{
    switch (card.goodstype) {
    case kLotteryHeroExp:
        // The experience comes from the spin result and replaces the old value; the card's own
        // numbers play no part.
        UserDataManager::GetInstance()->SetExp(m_result.exp);
        break;
    case kLotteryArmyLevelUp:
        ApplyArmyLevels(card.data1);
        break;
    case kLotterySkillLevelUp:
        ApplySkillLevels(card.data1);
        break;
    case kLotteryPet:
        ApplyPet(card);
        break;
    case kLotteryItem:
        ApplyItem(card);
        break;
    // Blue and leaf prizes end here, as ApplyResult has set both balances before this call.
    default:
        break;
    }
}

void Lottery::ApplyArmyLevels(int levels)
{
    UserDataManager* user = UserDataManager::GetInstance();
    for (int index = 0; index < kArmyCount; ++index) {
        ArmySlot* army = user->GetArmy(index);
        const CharacterProperty* property = GameDataTable::GetInstance()->FindCharacter(index);
        // Troops the player does not own, or that have no table entry to compute a cap from, gain
        // nothing.
        if (!army || !army->owned || !property)
            continue;
        // With awakeLevel 1, 5 levels per evolution and a base of 20 the cap is 25, so level 22
        // plus 2 gives 24 and level 24 plus 2 stops at 25.
        const int cap = army->awakeLevel * property->levelsPerEvolution + property->baseMaximumLevel;
        army->level = std::min(army->level + levels, cap);
    }
}

void Lottery::ApplySkillLevels(int levels)
{
    for (int index = 0; index < kSkillCount; ++index) {
        SkillSlot* skill = UserDataManager::GetInstance()->GetSkill(index);
        if (skill && skill->owned)
            skill->level += levels;
    }
}

void Lottery::ApplyPet(const LotteryGoods& card)
{
    UserDataManager* user = UserDataManager::GetInstance();
    // An owned pet is left as it is, level included, and the server's message is shown in place of
    // a new record.
    if (user->FindPet(card.data1)) {
        ShowMessage(m_result.message.c_str(), false);
        return;
    }
    PetRecord pet;
    pet.selected = 0;
    // Type 1 at level 2 gives 1 * 5 + 2 + 44 = 51.
    pet.dataTableId = static_cast<int16_t>(card.data1 * 5 + card.data2 + kPetTableBase);
    pet.petType = static_cast<uint8_t>(card.data1);
    pet.petLevel = static_cast<uint8_t>(card.data2);
    user->SetPet(pet);
}

// Builds the item from the card's identity and grade plus the options and upgrade that came with
// the spin, adds it to the player's items and shows it. The item is kept in m_wonItem after that.
void Lottery::ApplyItem(const LotteryGoods& card)
{
    m_wonItem = std::make_unique<ItemData>();
    ItemPropertyManager::GetInstance()->GetIemProperty(
        m_wonItem.get(), m_result.itemDbSeq, card.data1, card.data2, card.data3, m_result.option1, m_result.option2,
        m_result.optionValue1, m_result.optionValue2, card.data4, m_result.upgrade);
    UserDataManager::GetInstance()->AddItem(*m_wonItem, true);
    PopupManager* popups = PopupManager::GetInstance();
    // The handle is about to be overwritten, so the popup it refers to has to be closed first.
    popups->ClosePopup(m_message);
    m_message = popups->OpenPopup(kPopupItemCard, PopupManager::kTextSize, "");
    popups->SetPopupItem(m_message, *m_wonItem, 1);
    popups->AddButton(m_message, kItemCardButton);
}

void Lottery::RefreshTickets()
{
    m_totalTickets = m_result.ticketTotal;
    m_remainTickets = m_result.ticketTotal - m_result.ticketOut;
    for (int i = 0; i < LotterySpinResult::kTicketRemainCount; ++i) {
        // Counts start at index 0 and ranks at 1, so index 2 updates the card of rank 3.
        if (LotteryGoods* card = FindRank(i + 1))
            card->remaingoods = m_result.ticketRemain[i];
    }
}
