/*
 * Puts items on and off the hero and army units, works out the stat comparison for the item popup,
 * and runs automatic equipping. A worn item is recorded twice, as a pointer in the character's
 * equipment slot and as equippedFlag and wornBy on the item, and the toggles change both together
 * with the page's slot card. Automatic equipping spans several calls: the button starts a
 * simulation, TakeAutoEquipResult waits for it to finish, and HandleAutoEquipPopup answers the
 * popup that follows. One handle serves the progress, result and failure popups in turn.
 */
#include "game/items/InventoryEquipping.h"

#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupHandles.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/items/AutoEquimentSimulation.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentItemPage.h"
#include "game/items/popups/PopupAutoEquipResult.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr int kAutoEquipConfirmButton = 11;
constexpr int kAutoEquipCloseButton = 104;
constexpr int kEquipAchievement = 10;
constexpr int kNoWearer = -1;
constexpr int kLastArmyUnitTab = 11;
constexpr int kAttackKind = 0;
constexpr int kArmyAttackKind = 5;
constexpr int kCriticalKind = 4;
constexpr int kAwakenedLevel = 2;
// Limits how far a rise in the interval value counts; a fall has no limit.
constexpr int kIntervalCap = 1000;
constexpr int kRaisedFont = 4;
constexpr int kLoweredFont = 5;
constexpr int kPetRecordBase = 49;
constexpr int kPetLevels = 5;

CharacterProperty* FindCharacter(int id)
{
    return GameDataTable::GetInstance()->FindCharacter(id);
}

// Clears the item's side of the link; the caller must still empty or refill the character's slot.
// Null is accepted, so an empty slot needs no test.
void TakeOff(ItemData* item)
{
    if (!item)
        return;
    item->equippedFlag = 0;
    item->wornBy = kNoWearer;
}

// Does nothing unless the guide is in this category with this step active, so callers can name
// steps of several guides in a row.
void CompleteGuideStep(int category, int step)
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->GetCategory() == category && tutorial->IsStepActive(step))
        tutorial->CompleteStep();
}

// Halves away from zero.
int Nearest(float value)
{
    return static_cast<int>(std::lround(value));
}

// The comparison row that shows each value, in value order: attack, hit points, defence,
// attack interval, rating.
constexpr EquimentInterface::ComparisonRowIndex kRowOfValue[InventoryEquipping::kStatCount] = {
    EquimentInterface::kAttackRow, EquimentInterface::kHitPointsRow, EquimentInterface::kDefenceRow,
    EquimentInterface::kIntervalRow, EquimentInterface::kRatingRow};

} // namespace

InventoryEquipping::InventoryEquipping(EquipmentItemPage& page) : m_page(page) {}

InventoryEquipping::~InventoryEquipping() = default;

void InventoryEquipping::ToggleEquip(int itemSeq)
{
    ItemData* item = Player()->FindItemBySeq(itemSeq);
    if (!item) {
        Popups()->OpenPopup(kPopupAutoText, EquipmentItemPage::kLobbyPopupParam, "Item Data Error!!!");
        return;
    }
    if (!m_page.GetPreview())
        return;
    // Tabs other than the hero's take the army path. Saving and refreshing below happen even if
    // the toggle refused the item.
    if (m_page.GetTab() == EquipmentItemPage::kHeroTab)
        m_page.ToggleHeroEquip(*item);
    else
        m_page.ToggleArmyEquip(*item);
    Player()->SaveDeckInfo();
    m_page.RefreshLists();
    AchievementManager::GetInstance()->FindNewlyCompleted(kEquipAchievement);
}

void InventoryEquipping::ShowSlotItem(int kind, const ItemData* item)
{
    if (EquipmentItem* card = m_page.GetSlotCard(kind))
        card->SetItem(item);
}

void InventoryEquipping::ToggleHeroEquip(ItemData& item)
{
    CharacterProperty* hero = FindCharacter(EquipmentItemPage::kHeroTab);
    const int kind = item.kind;
    if (!hero || kind < 0 || kind >= CharacterProperty::kItemKinds)
        return;
    // A reference to the slot itself, so the assignments below change the hero's equipment.
    ItemData*& slot = hero->equipment[kind];
    if (item.equippedFlag) {
        if (!slot)
            return;
        TakeOff(slot);
        slot = nullptr;
        ShowSlotItem(kind, nullptr);
        return;
    }
    // The level limit applies to putting on, not to taking off: an item of level 10 needs a player
    // of level 10 or more.
    if (Player()->GetPlayerValues()->level < item.itemLevel) {
        m_page.ShowMessage("item_equip_failed");
        return;
    }
    // Checked before anything changes, so the equipment data never moves on without a card to show
    // it.
    if (!m_page.GetSlotCard(kind))
        return;
    TakeOff(slot);
    item.equippedFlag = 1;
    item.wornBy = EquipmentItemPage::kHeroTab;
    slot = &item;
    ShowSlotItem(kind, &item);
}

// Only the very item in its wearer's slot is taken off; an item whose wearer holds another
// item there is put on instead.
void InventoryEquipping::ToggleArmyEquip(ItemData& item)
{
    const int kind = item.kind;
    if (kind < 0 || kind >= CharacterProperty::kItemKinds)
        return;
    // The wearer comes from the item, not from the tab. An item worn by unit 3 and toggled on unit
    // 5's tab is first taken off unit 3; a second toggle puts it on unit 5.
    CharacterProperty* wearer = item.wornBy != kNoWearer ? FindCharacter(item.wornBy) : nullptr;
    if (wearer && wearer->equipment[kind] == &item) {
        TakeOff(&item);
        wearer->equipment[kind] = nullptr;
        ShowSlotItem(kind, nullptr);
        return;
    }
    CharacterProperty* shown = FindCharacter(m_page.GetTab());
    if (!shown || !m_page.GetSlotCard(kind))
        return;
    // The old item is cleared before the new one is marked. If both are the same item, the reverse
    // order would wipe the marks just set.
    TakeOff(shown->equipment[kind]);
    item.equippedFlag = 1;
    item.wornBy = m_page.GetTab();
    shown->equipment[kind] = &item;
    ShowSlotItem(kind, &item);
}

void InventoryEquipping::UpdateComparison()
{
    if (m_page.GetTab() == EquipmentItemPage::kInventoryTab)
        return;
    const CharacterProperty* character = FindCharacter(m_page.GetTab());
    const ItemData* item = Player()->FindItemBySeq(Popups()->GetItemSeq(m_page.GetItemPopup()));
    if (!character || !item)
        return;
    int32_t now[kStatCount] = {};
    int32_t with[kStatCount] = {};
    // The same formula runs for the popup's item and for the worn one, and the rows show the
    // difference. With an empty slot the second run gets null and fills in just the rating.
    ComputeStats(*character, item, with);
    if (const EquipmentItem* card = m_page.GetSlotCard(item->kind)) {
        const ItemData* worn =
            card->GetItem() ? Player()->FindItemBySeq(card->GetItem()->databaseSequenceNumber) : nullptr;
        ComputeStats(*character, worn, now);
    }
    for (int i = 0; i < kStatCount; ++i) {
        int32_t difference = with[i] - now[i];
        // An equal value leaves the row's style as it was.
        EquipmentItemPage::ComparisonRow& row = m_page.m_rows[kRowOfValue[i]];
        if (difference > 0)
            row.style = kRaisedFont;
        else if (difference < 0)
            row.style = kLoweredFont;
        // The sign is turned after the style is chosen, so a higher interval value gets the raised
        // font but a negative number: 1200 becomes -1000, and -50 becomes 50.
        if (i == EquipmentItemPage::kIntervalBonus)
            difference = -std::min(difference, kIntervalCap);
        m_page.m_bonuses[i] = difference;
    }
}

// Values in the comparison's order: attack, hit points, defence, attack interval, rating.
void InventoryEquipping::ComputeStats(const CharacterProperty& character, const ItemData* item,
                                      int32_t (&values)[kStatCount]) const
{
    for (int32_t& value : values)
        value = 0;
    // Speed is kept in tenths and truncated. A moveSpeed of 5.0 gives 50, and an option of 500
    // adds 50 * 0.5 / 10, making 52.
    int speed = static_cast<int>(character.moveSpeed * 10.0f);
    if (item) {
        const float option = item->statSlots[13];
        speed = static_cast<int>(speed + speed * (option / 1000.0f) / 10.0f);
    }
    if (m_page.GetTab() != EquipmentItemPage::kHeroTab)
        speed += 20;
    // Continuing that example, the hero's 52 rates 52 - 30 + 5 = 27; on another tab the extra 20
    // makes it 72 - 30 + 7 = 49.
    values[EquipmentItemPage::kRatingBonus] = speed - 30 + speed / 10;
    // The rating needs no item, but the values below do and stay 0 without one.
    if (!item)
        return;
    const int16_t* stat = item->statSlots;
    values[EquipmentItemPage::kHitPointsBonus] = stat[9];
    if (const PetRecord* pet = Player()->GetSelectedPet()) {
        const int level = std::clamp<int>(pet->petLevel, 1, kPetLevels);
        // Pet records lie in blocks of five levels: type 1 uses 50 to 54, and type 2 at level 3
        // uses 5 + 3 + 49 = 57. The level is clamped so that it can't run into the next type's
        // block.
        if (const CharacterProperty* record = FindCharacter((pet->petType - 1) * kPetLevels + level + kPetRecordBase))
            values[EquipmentItemPage::kHitPointsBonus] = static_cast<int32_t>(stat[9] * (record->coolTime / 1000.0f));
    }
    values[EquipmentItemPage::kIntervalBonus] = stat[2] + stat[3];
    const int upgrade = item->upgradeValue;
    switch (item->kind) {
    case kAttackKind:
        values[EquipmentItemPage::kAttackBonus] = stat[0] + stat[1] + upgrade;
        break;
    case kCriticalKind:
        values[EquipmentItemPage::kIntervalBonus] += upgrade;
        break;
    case kArmyAttackKind: {
        // The tab is used as an army index only from 0 to 11; the hero's tab gives null and takes
        // the player's level instead.
        const ArmySlot* army =
            m_page.GetTab() >= 0 && m_page.GetTab() <= kLastArmyUnitTab ? Player()->GetArmy(m_page.GetTab()) : nullptr;
        const int level = (m_page.GetTab() == EquipmentItemPage::kHeroTab ? Player()->GetPlayerValues()->level
                                                                          : (army ? army->level : 0)) -
                          1;
        // For this kind the stats are thousandths of the character's own attack. With stats and
        // upgrade totalling 200, a range of 100 to 200 becomes 120 to 240, for a mean of 180.
        const float share = (stat[0] + stat[1] + upgrade) / 1000.0f;
        const float low = character.nearAttackMin + static_cast<float>(character.nearAttackMinGrowth) * level;
        const float high = character.nearAttackMax + static_cast<float>(character.nearAttackMaxGrowth) * level;
        const float lowRaised = low + Nearest(low * share);
        const float highRaised = high + Nearest(high * share);
        int mean = Nearest((lowRaised + highRaised) / 2.0f);
        // The awakening bonus is applied to the mean, also in thousandths: 180 with a bonus of 250
        // becomes 225.
        if (army && army->awakeLevel >= kAwakenedLevel)
            mean = static_cast<int>(mean + mean * (character.awakenAttackBonus / 1000.0f));
        // Measured against the attack already shown. When both items are computed this cancels out
        // in the difference; with an empty slot the other side is 0, so the result is the gain
        // over the shown value.
        values[EquipmentItemPage::kAttackBonus] = mean - m_page.m_rows[EquipmentItemPage::kAttackRow].value;
        break;
    }
    default:
        values[EquipmentItemPage::kDefenceBonus] = stat[7] + stat[8] + upgrade;
        break;
    }
}

void InventoryEquipping::UpdateAutoEquipButton(ButtonObject* button)
{
    if (!button || !button->IsClicked())
        return;
    // Clearing the click keeps the next call from starting another simulation.
    button->ClearState();
    m_autoEquip = std::make_unique<AutoEquimentSimulation>();
    m_autoEquip->Initialize();
    m_autoEquip->Run();
    PopupHandles::CloseAndForget(&m_autoEquipPopup);
    m_autoEquipPopup = Popups()->OpenPopup(kPopupIndicator, EquipmentItemPage::kPopupParam,
                                           TextScript::GetInstance()->GetText("auto_equip"));
    CompleteGuideStep(2, 2);
    CompleteGuideStep(8, 0);
}

void InventoryEquipping::TakeAutoEquipResult()
{
    // Meant to be called repeatedly: it does nothing until the simulation has finished, then
    // handles the result once.
    if (!m_autoEquip || !m_autoEquip->IsDone())
        return;
    PopupHandles::CloseAndForget(&m_autoEquipPopup);
    if (!m_autoEquip->IsUnchanged()) {
        int seqs[PopupManager::kAutoEquipSeqCount] = {};
        for (int slot = 0; slot < AutoEquimentSimulation::kHeroSlots; ++slot) {
            seqs[slot] = m_autoEquip->GetBefore()[static_cast<size_t>(slot)];
            // The array holds the hero's former items first and the new ones after them, so slot 2
            // is found at 2 and at kHeroSlots + 2.
            seqs[AutoEquimentSimulation::kHeroSlots + slot] = m_autoEquip->GetAfter()[static_cast<size_t>(slot)];
        }
        Player()->SaveDeckInfo();
        // Sets the current tab again so that the page is set up from the new equipment before the
        // result popup opens.
        m_page.SetTab(m_page.GetTab());
        m_autoEquipPopup = Popups()->OpenPopup(kPopupAutoEquipResult, EquipmentItemPage::kLobbyPopupParam, "");
        Popups()->SetAutoEquipItems(m_autoEquipPopup, seqs);
        if (auto* popup = Popups()->FindPopupAs<PopupAutoEquipResult>(m_autoEquipPopup, kPopupAutoEquipResult)) {
            for (int i = 0; i < m_autoEquip->GetChangedArmyCount(); ++i)
                popup->MarkArmy(m_autoEquip->GetChangedArmy(i));
        }
        SoundManager::GetInstance()->PlaySound(kSoundLevelUp);
    } else {
        m_autoEquipPopup = Popups()->OpenPopup(kPopupMessageBox, EquipmentItemPage::kLobbyPopupParam,
                                               TextScript::GetInstance()->GetText("auto_equip_failed"));
        Popups()->AddButton(m_autoEquipPopup, kAutoEquipConfirmButton);
        Popups()->AddButton(m_autoEquipPopup, kAutoEquipCloseButton);
    }
    m_autoEquip->Reset();
    // Dropping the simulation makes later calls return at the first test.
    m_autoEquip.reset();
    AchievementManager::GetInstance()->FindNewlyCompleted(kEquipAchievement);
}

void InventoryEquipping::HandleAutoEquipPopup()
{
    if (m_autoEquipPopup == -1)
        return;
    // Confirming also moves the guide on, while the close button just closes the popup.
    if (Popups()->IsButtonClicked(m_autoEquipPopup, kAutoEquipConfirmButton)) {
        PopupHandles::CloseAndForget(&m_autoEquipPopup);
        CompleteGuideStep(8, 1);
        CompleteGuideStep(2, 3);
        return;
    }
    if (Popups()->IsButtonClicked(m_autoEquipPopup, kAutoEquipCloseButton))
        PopupHandles::CloseAndForget(&m_autoEquipPopup);
}

void InventoryEquipping::Release()
{
    // A simulation still running is told to stop before it is destroyed.
    if (m_autoEquip && !m_autoEquip->IsDone())
        m_autoEquip->Stop();
    m_autoEquip.reset();
}
