/*
 * Builds the army page of the deck screen and runs its per-frame logic: picking an army, filling
 * and emptying deck slots, and opening the level-up and awakening popups. Touch offers a press to
 * the cards, slots and buttons, and Update later reads their clicks and acts on them. Deck
 * membership is held twice, as the deckPosition of an ArmySlot and as the army held by a deck
 * card, and both sides change together. Cards sit in army order, so m_selected serves both as card
 * index and as the number looked up in the character table.
 */
#include "game/stageselect/deck/ArmyDeckPanel.h"

#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/levelup/PopupEvolution.h"
#include "game/stageselect/deck/ArmyCard.h"
#include "game/stageselect/deck/ArmyDescription.h"
#include "game/stageselect/deck/DeckPageRequests.h"
#include "game/stageselect/deck/DeckSheet.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr double kCardSide = 84.0;
constexpr int kLevelUpLookAnimation = 56;
constexpr int kAwakeningLookAnimation = 57;
constexpr int kColumns = 4;
constexpr double kBlinkSeconds = 1.5;
constexpr uint32_t kArmyRewardBits = 0xFFFF;

std::unique_ptr<ButtonObject> MakeButton(double x, double y, const VtRect& size)
{
    auto button = std::make_unique<ButtonObject>();
    button->Create(x, y, size.width, size.height, false);
    return button;
}

} // namespace

ArmyDeckPanel::ArmyDeckPanel() = default;

ArmyDeckPanel::~ArmyDeckPanel()
{
    Release();
}

// The order matters: BuildSlots measures the strip on the sheet fetched just before it, BuildGrid
// puts armies into the slots BuildSlots made, and SelectFirstOwned needs the finished cards.
bool ArmyDeckPanel::Init(const VtPoint& pageOrigin, const VtPoint& stripOrigin, float /*unused*/)
{
    m_pageOrigin = pageOrigin;
    m_stripOrigin = stripOrigin;
    m_pageSprites = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi1);
    BuildSlots(stripOrigin);
    BuildGrid();
    BuildButtons();
    SelectFirstOwned();
    return true;
}

void ArmyDeckPanel::BuildSlots(const VtPoint& stripOrigin)
{
    const VtRect strip =
        m_pageSprites ? m_pageSprites->GetAnimationFrameRect(DeckSheet::kStripAnimation, 0, 0) : VtRect();
    // Centres the cards in the strip's height: a strip 100 high puts them 8 below its top edge.
    const double y = std::trunc(stripOrigin.y + (strip.height - kCardSide) / 2);
    for (int k = 0; k < kDeckSlots; ++k) {
        auto slot = std::make_unique<ArmyCard>();
        slot->Create(std::trunc(stripOrigin.x + 23 + 90 * k), y, kCardSide, kCardSide, nullptr, false);
        m_deckSlots.push_back(std::move(slot));
    }
}

void ArmyDeckPanel::BuildGrid()
{
    for (int i = 0; i < kArmyCount; ++i) {
        const int column = i % kColumns;
        const int row = i / kColumns;
        ArmySlot* army = Player()->GetArmy(i);
        auto card = std::make_unique<ArmyCard>();
        card->Create(std::trunc(m_pageOrigin.x + 308 + 86 * column), std::trunc(m_pageOrigin.y + 85 + 87 * row),
                     kCardSide, kCardSide, army, false);
        m_armyCards.push_back(std::move(card));
        if (army && army->owned && army->deckPosition >= 0 && army->deckPosition < kDeckSlots)
            m_deckSlots[static_cast<size_t>(army->deckPosition)]->SetArmy(army);
    }
}

void ArmyDeckPanel::BuildButtons()
{
    const auto frameOf = [this](int animation) {
        return m_pageSprites ? m_pageSprites->GetAnimationFrameRect(static_cast<uint8_t>(animation), 0, 0) : VtRect();
    };
    m_levelUpButton = MakeButton(m_pageOrigin.x + 165, m_pageOrigin.y + 95, frameOf(kLevelUpLookAnimation));
    m_awakeningButton = MakeButton(m_pageOrigin.x + 165, m_pageOrigin.y + 173, frameOf(kAwakeningLookAnimation));
}

// Clears the highlight first, then takes the first card that is not empty. If there is none, the
// return value is the earlier selection, which may be -1.
int ArmyDeckPanel::SelectFirstOwned()
{
    for (auto& card : m_armyCards)
        card->SetSelected(false);
    for (size_t i = 0; i < m_armyCards.size(); ++i) {
        if (!m_armyCards[i]->IsEmpty()) {
            Select(static_cast<int>(i));
            break;
        }
    }
    return m_selected;
}

void ArmyDeckPanel::Select(int index)
{
    m_selected = index;
    for (auto& card : m_armyCards)
        card->SetSelected(false);
    m_armyCards[static_cast<size_t>(index)]->SetSelected(true);
    RebuildDescription(index);
}

void ArmyDeckPanel::RebuildDescription(int armyIndex)
{
    // Assigning the new object destroys the previous one, which releases its strings. If the table
    // has no such character, Build fails and the description stays empty.
    m_description = std::make_unique<ArmyDescription>();
    m_description->Build(GameDataTable::GetInstance()->FindCharacter(armyIndex));
}

ArmySlot* ArmyDeckPanel::SelectedArmy() const
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_armyCards.size()))
        return nullptr;
    return m_armyCards[static_cast<size_t>(m_selected)]->GetArmy();
}

int ArmyDeckPanel::OpenSlots() const
{
    return Player()->GetPlayerValues()->deckCount;
}

const ArmyCard* ArmyDeckPanel::GetArmyCard(int index) const
{
    return index >= 0 && index < static_cast<int>(m_armyCards.size()) ? m_armyCards[static_cast<size_t>(index)].get()
                                                                      : nullptr;
}

const ArmyCard* ArmyDeckPanel::GetDeckSlot(int index) const
{
    return index >= 0 && index < static_cast<int>(m_deckSlots.size()) ? m_deckSlots[static_cast<size_t>(index)].get()
                                                                      : nullptr;
}

void ArmyDeckPanel::SetStage(int world, int stage)
{
    const StageRecord* record = StageTable::GetInstance()->FindStage(world, stage);
    if (!record)
        return;
    // A reward code of 0x30005 leaves 5 after the mask, which marks armies 0 and 2.
    const uint32_t armies = record->rewardCode & kArmyRewardBits;
    for (size_t i = 0; i < m_armyCards.size(); ++i) {
        if (armies & (1u << i))
            m_armyCards[i]->SetRecommended(true);
    }
}

// Resetting m_selected along with the cards makes SelectedArmy return null and UpdateButtons leave
// early, so neither reaches the deleted cards or buttons. A second call, as from the destructor,
// finds nothing left to free.
void ArmyDeckPanel::Release()
{
    m_armyCards.clear();
    m_deckSlots.clear();
    m_levelUpButton.reset();
    m_awakeningButton.reset();
    m_description.reset();
    m_selected = -1;
}

// Replies and popups come before the clicks, so a popup opened by a click is first examined in the
// next frame. The level-up button comes last because its price and look depend on the army
// selected in this same pass.
void ArmyDeckPanel::Update()
{
    PollReplies();
    HandlePopups();
    UpdateArmyCards();
    UpdateDeckSlots();
    UpdateButtons();
    UpdateLevelUpButton();
}

void ArmyDeckPanel::UpdateArmyCards()
{
    for (size_t i = 0; i < m_armyCards.size(); ++i) {
        ArmyCard& card = *m_armyCards[i];
        card.UpdatePulse();
        if (!card.IsClicked() || card.IsEmpty())
            continue;
        if (card.GetArmy()->deckPosition < 0)
            PlaceInDeck(card.GetArmy());
        Select(static_cast<int>(i));
    }
}

// Into the first open deck slot that is empty; nowhere when the open slots are full.
void ArmyDeckPanel::PlaceInDeck(ArmySlot* army)
{
    // The player's slot count is capped at 6 so that a larger value cannot index past m_deckSlots.
    const int open = std::min(OpenSlots(), kDeckSlots);
    for (int k = 0; k < open; ++k) {
        ArmyCard& slot = *m_deckSlots[static_cast<size_t>(k)];
        if (slot.GetArmy())
            continue;
        army->deckPosition = static_cast<int8_t>(k);
        slot.SetArmy(army);
        return;
    }
}

void ArmyDeckPanel::UpdateDeckSlots()
{
    for (size_t k = 0; k < m_deckSlots.size(); ++k) {
        ArmyCard& slot = *m_deckSlots[k];
        slot.UpdatePulse();
        if (!slot.IsClicked())
            continue;
        // An occupied slot gives up its army, an empty locked one offers the purchase, and an
        // empty open one does nothing. With 3 slots open, clicking empty slot 4 leads to the
        // offer.
        if (slot.GetArmy())
            RemoveFromDeck(static_cast<int>(k));
        else if (static_cast<int>(k) >= OpenSlots())
            OfferSlot(static_cast<int>(k));
    }
}

// Requires an occupied slot. The army's position is cleared while the card still points to it, and
// saving waits until CompactDeck has renumbered the others.
void ArmyDeckPanel::RemoveFromDeck(int slot)
{
    ArmyCard& card = *m_deckSlots[static_cast<size_t>(slot)];
    card.GetArmy()->deckPosition = -1;
    card.SetArmy(nullptr);
    CompactDeck();
    Player()->Save();
}

// The armies right of a gap each move one slot left, so the deck keeps no gaps.
void ArmyDeckPanel::CompactDeck()
{
    // The next position to fill, which never runs ahead of k. With armies in slots 0, 2 and 3, it
    // stops at 1, the army in 2 moves to 1 and the one in 3 moves to 2.
    size_t free = 0;
    for (size_t k = 0; k < m_deckSlots.size(); ++k) {
        ArmySlot* army = m_deckSlots[k]->GetArmy();
        if (!army)
            continue;
        // Without this test an army already in place would be set and then wiped, as source and
        // target are the same card.
        if (k != free) {
            army->deckPosition = static_cast<int8_t>(free);
            m_deckSlots[free]->SetArmy(army);
            m_deckSlots[k]->SetArmy(nullptr);
        }
        ++free;
    }
}

void ArmyDeckPanel::OfferSlot(int /*slot*/)
{
    CloseCurrentPopup();
    m_currentPopup = DeckPageRequests::OfferSlot();
}

void ArmyDeckPanel::UpdateButtons()
{
    if (m_selected < 0)
        return;
    PopupManager* popups = PopupManager::GetInstance();
    if (m_levelUpButton->IsClicked()) {
        SoundManager::GetInstance()->PlaySound(kSoundSelect);
        // Keeping the handle in m_currentPopup lets HandleCurrentPopup see the confirm button; the
        // awakening popup's handle stays local, so its buttons are not watched there.
        m_currentPopup = popups->OpenPopup(kPopupLevelUp, PopupManager::kTextSize, "");
        popups->SetLevelUpTarget(m_currentPopup, true, m_selected);
        TutorialManager* tutorial = TutorialManager::GetInstance();
        if (tutorial->GetCategory() == DeckSheet::kDeckTutorial && tutorial->IsStepActive(kLevelUpTutorialStep))
            tutorial->CompleteStep();
    } else if (m_awakeningButton->IsClicked()) {
        SoundManager::GetInstance()->PlaySound(kSoundSelect);
        const PopupHandle handle = popups->OpenPopup(kPopupEvolution, PopupManager::kTextSize, "");
        if (auto* awakening = popups->FindPopupAs<PopupEvolution>(handle, kPopupEvolution))
            awakening->SetArmy(0, m_selected);
    }
}

// The surcharge applies only above the base cap, not at it, and the fraction is dropped. With a
// price of 100, a cap of 30 and a rate of 0.5, level 30 costs 3000 and level 31 costs 3100 + 1550
// = 4650.
int ArmyDeckPanel::LevelUpPrice(const CharacterProperty& record, int level)
{
    float price = static_cast<float>(record.levelUpPrice * level);
    if (level > record.baseMaximumLevel)
        price += price * record.levelSurchargeRate;
    return static_cast<int>(price);
}

void ArmyDeckPanel::UpdateLevelUpButton()
{
    const double now = TimeManager::Now();
    // Zero means no blink phase is running; the phase starts with this frame.
    if (m_blinkStart == 0.0)
        m_blinkStart = now;
    const ArmySlot* army = SelectedArmy();
    const CharacterProperty* record = army ? GameDataTable::GetInstance()->FindCharacter(m_selected) : nullptr;
    if (record) {
        // Each awakening raises the cap: base 30 with 2 awakenings of 10 levels gives 50, and an
        // army at 50 shows the maximum look.
        const int cap = record->baseMaximumLevel + army->awakeLevel * record->levelsPerEvolution;
        if (army->level >= cap) {
            m_buttonLook = kLookMaximum;
        } else {
            m_levelUpPrice = LevelUpPrice(*record, army->level);
            m_buttonLook = Player()->GetPlayerValues()->blue < m_levelUpPrice ? kLookUnaffordable : kLookAffordable;
        }
    }
    if (now - m_blinkStart >= kBlinkSeconds) {
        m_blink = !m_blink;
        m_blinkStart = 0.0;
    }
    // Overrides the look chosen above, which is worked out afresh each frame while an army is
    // selected. An army at its cap does not blink.
    if (m_blink && m_buttonLook != kLookMaximum)
        m_buttonLook = kLookBlink;
}

// The first object that takes the press ends the search, so one press reaches one target. The
// awakening button is tried only while it is shown, which keeps a hidden button from reacting.
void ArmyDeckPanel::Touch()
{
    for (auto& card : m_armyCards) {
        if (card->Touch())
            return;
    }
    for (auto& slot : m_deckSlots) {
        if (slot->Touch())
            return;
    }
    const ArmySlot* army = SelectedArmy();
    if (!army || m_levelUpButton->Touch())
        return;
    if (IsAwakeningShown(*army))
        m_awakeningButton->Touch();
}
