/*
 * Keeps two rows of DeckSlotButton in step with the player's skills: a card for every skill and
 * the slots of the deck. A skill's deckPosition and the record bound to a slot describe the same
 * fact, so BuildCards derives the slots from the positions, and PlaceInDeck and RemoveFromDeck
 * change both together. Touch hands input to the buttons, and Update later collects their clicks
 * and acts on them. The selected index ties the highlighted card to the name label, the level-up
 * popup and the price, and a negative index switches the level-up part off.
 */
#include "game/stageselect/deck/SkillDeckPanel.h"

#include "engine/platform/net/VtHttpDownload.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/stageselect/deck/DeckPageRequests.h"
#include "game/stageselect/deck/DeckSheet.h"
#include "game/stageselect/deck/DeckSlotButton.h"
#include "game/stageselect/deck/SkillNameLabel.h"

#include <cmath>

namespace {

constexpr double kCardWidth = 83.0;
constexpr double kCardHeight = 85.0;
constexpr double kSlotTopInStrip = 84.0;
constexpr int kColumns = 4;
constexpr int kSkillTutorial = 9;
constexpr int kLevelUpTutorialStep = 5;
// Stored through a cast to int8_t, where it becomes -1, the value UpdateSkillCards tests before
// placing a skill.
constexpr uint8_t kNotInDeck = 255;

} // namespace

SkillDeckPanel::SkillDeckPanel()
{
    SoundManager* sounds = SoundManager::GetInstance();
    for (int sound : {kSoundSelect, kSoundCoins, kSoundLevelUp})
        sounds->LoadSound(sound);
}

SkillDeckPanel::~SkillDeckPanel()
{
    Release();
}

bool SkillDeckPanel::Init(double listX, double listY, double deckX, double deckY)
{
    m_listX = listX;
    m_listY = listY;
    m_deckX = deckX;
    m_deckY = deckY;
    m_pageSprites = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi1);
    // The slots must exist first, because BuildCards binds the skills already in the deck to them.
    BuildSlots();
    BuildCards();
    m_levelUpButton = std::make_unique<ButtonObject>();
    m_levelUpButton->Create(listX + 150, listY + 90, 118, 138, false);
    // The name label does not exist yet, so Select leaves it alone here and the first label is
    // built below from the resulting index.
    SelectFirstOwned();
    m_portraitSprites = SpriteDataManagerAtlas::GetInstance()->Get(kSheetSkillPreview);
    m_nameLabel = std::make_unique<SkillNameLabel>();
    m_nameLabel->Build(m_selected, m_pageSprites);
    return true;
}

void SkillDeckPanel::BuildSlots()
{
    const VtRect strip =
        m_pageSprites ? m_pageSprites->GetAnimationFrameRect(DeckSheet::kStripAnimation, 0, 0) : VtRect();
    // Centres a height of 84 within the strip: a strip 104 high puts the slots 10 below the deck's
    // top.
    const double y = std::trunc(m_deckY + (strip.height - kSlotTopInStrip) / 2);
    for (int j = 0; j < kDeckSlots; ++j) {
        auto slot = std::make_unique<DeckSlotButton>();
        // A step of 89 with cards 83 wide leaves 6 between slots, which start at 23, 112, 201 and
        // so on.
        slot->Setup(VtRect::Make(std::trunc(m_deckX + 23 + 89 * j), y, kCardWidth, kCardHeight), nullptr);
        // Binding null looks idle but marks the button as a deck slot, which changes how it is
        // drawn later.
        slot->Bind(nullptr);
        m_deckSlots.push_back(std::move(slot));
    }
}

void SkillDeckPanel::BuildCards()
{
    for (int i = 0; i < UserDataManager::kSkillCount; ++i) {
        SkillSlot* skill = Player()->GetSkill(i);
        auto card = std::make_unique<DeckSlotButton>();
        // Filled row by row: card 6 is in column 2 of row 1, at 308 + 170 = 478 across and 85 + 88
        // = 173 down.
        card->Setup(VtRect::Make(std::trunc(m_listX + 308 + 85 * (i % kColumns)),
                                 std::trunc(m_listY + 85 + 88 * (i / kColumns)), kCardWidth, kCardHeight),
                    skill);
        m_skillCards.push_back(std::move(card));
        // The range test guards the index into the slots; a skill with any other position simply
        // stays out of the deck.
        if (skill && skill->owned && skill->deckPosition >= 0 && skill->deckPosition < kDeckSlots)
            m_deckSlots[static_cast<size_t>(skill->deckPosition)]->Bind(skill);
    }
}

// When no skill is owned, no card is highlighted and the selected index keeps its former value.
int SkillDeckPanel::SelectFirstOwned()
{
    for (auto& card : m_skillCards)
        card->SetSelected(false);
    for (size_t i = 0; i < m_skillCards.size(); ++i) {
        if (!m_skillCards[i]->IsEmpty()) {
            Select(static_cast<int>(i));
            break;
        }
    }
    return m_selected;
}

// The index must name an existing card. Clearing all the cards first keeps the highlight on a
// single one, and the label is rebuilt because it belongs to one skill.
void SkillDeckPanel::Select(int index)
{
    m_selected = index;
    for (auto& card : m_skillCards)
        card->SetSelected(false);
    m_skillCards[static_cast<size_t>(index)]->SetSelected(true);
    if (!m_nameLabel)
        return;
    m_nameLabel->Release();
    m_nameLabel->Build(index, m_pageSprites);
}

SkillSlot* SkillDeckPanel::SelectedSkill() const
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_skillCards.size()))
        return nullptr;
    return m_skillCards[static_cast<size_t>(m_selected)]->GetRecord();
}

const DeckSlotButton* SkillDeckPanel::GetSkillCard(int index) const
{
    return index >= 0 && index < static_cast<int>(m_skillCards.size()) ? m_skillCards[static_cast<size_t>(index)].get()
                                                                       : nullptr;
}

const DeckSlotButton* SkillDeckPanel::GetDeckSlot(int index) const
{
    return index >= 0 && index < static_cast<int>(m_deckSlots.size()) ? m_deckSlots[static_cast<size_t>(index)].get()
                                                                      : nullptr;
}

void SkillDeckPanel::Release()
{
    m_skillCards.clear();
    m_deckSlots.clear();
    if (m_levelUpButton)
        m_levelUpButton->Release();
    m_levelUpButton.reset();
    m_nameLabel.reset();
    DeckPageRequests::Close(&m_purchasePopup);
    DeletePurchaseTransfer();
}

// Card clicks are handled before the price, so a newly selected skill has its own price in the
// same pass.
void SkillDeckPanel::Update()
{
    UpdateHook();
    HandlePopups();
    UpdateSkillCards();
    UpdateDeckSlots();
    UpdateLevelUpButton();
    UpdateLevelUpPrice();
    PollReplies();
}

// A click on an owned skill above level 0 places it into the deck when it is not there
// yet, and selects it.
void SkillDeckPanel::UpdateSkillCards()
{
    for (size_t i = 0; i < m_skillCards.size(); ++i) {
        DeckSlotButton& card = *m_skillCards[i];
        card.Update();
        if (!card.IsClicked())
            continue;
        SkillSlot* skill = card.GetRecord();
        // A card failing this test is not selected either, so its click changes nothing.
        if (!skill || !skill->owned || skill->level <= 0)
            continue;
        if (skill->deckPosition == -1)
            PlaceInDeck(skill);
        // Selected even when the deck had no room or already held the skill.
        Select(static_cast<int>(i));
    }
}

// Into the first open deck slot that is empty; nowhere when the open slots are full.
void SkillDeckPanel::PlaceInDeck(SkillSlot* skill)
{
    // The smaller number keeps the index within the slots built, however many the player has
    // opened.
    const int open = std::min(DeckPageRequests::OpenSlots(), kDeckSlots);
    for (int j = 0; j < open; ++j) {
        DeckSlotButton& slot = *m_deckSlots[static_cast<size_t>(j)];
        if (slot.GetRecord())
            continue;
        // The position and the binding are written together; with only one of them, the deck shown
        // and the player data would disagree.
        skill->deckPosition = static_cast<int8_t>(j);
        slot.Bind(skill);
        return;
    }
}

void SkillDeckPanel::UpdateDeckSlots()
{
    for (size_t j = 0; j < m_deckSlots.size(); ++j) {
        DeckSlotButton& slot = *m_deckSlots[j];
        slot.Update();
        if (!slot.IsClicked())
            continue;
        if (slot.GetRecord()) {
            // An occupied slot is emptied by a click, an empty one beyond the open slots offers to
            // open a slot, and an empty open one does nothing.
            RemoveFromDeck(static_cast<int>(j));
        } else if (static_cast<int>(j) >= DeckPageRequests::OpenSlots()) {
            // The former popup is closed before its pointer is overwritten.
            DeckPageRequests::Close(&m_currentPopup);
            m_currentPopup = DeckPageRequests::OfferSlot();
        }
    }
}

// Empties the slot; the skills right of the gap each move one slot left.
void SkillDeckPanel::RemoveFromDeck(int slot)
{
    // The slot must hold a skill, as its record is used without a test; UpdateDeckSlots checks
    // that before calling.
    DeckSlotButton& removed = *m_deckSlots[static_cast<size_t>(slot)];
    removed.GetRecord()->deckPosition = static_cast<int8_t>(kNotInDeck);
    removed.Bind(nullptr);
    // Counts the filled slots passed so far, which is also the next place to fill. With A, B, C, D
    // and B removed, A stays, C moves from 2 to 1 and D from 3 to 2, leaving slot 3 empty.
    size_t free = 0;
    for (size_t j = 0; j < m_deckSlots.size(); ++j) {
        SkillSlot* skill = m_deckSlots[j]->GetRecord();
        if (!skill)
            continue;
        // A skill already in its place must be skipped, or the second Bind would empty the slot
        // just filled.
        if (j != free) {
            skill->deckPosition = static_cast<int8_t>(free);
            m_deckSlots[free]->Bind(skill);
            m_deckSlots[j]->Bind(nullptr);
        }
        ++free;
    }
}

void SkillDeckPanel::UpdateLevelUpButton()
{
    if (m_selected < 0 || !m_levelUpButton->IsClicked())
        return;
    SoundManager::GetInstance()->PlaySound(kSoundSelect);
    PopupManager* popups = PopupManager::GetInstance();
    m_currentPopup = popups->OpenPopup(kPopupLevelUp, PopupManager::kTextSize, "");
    // The target is set on the popup just opened, so the order of these calls matters. It is given
    // the index of the skill, not its record.
    popups->SetLevelUpTarget(m_currentPopup, false, m_selected);
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->GetCategory() == kSkillTutorial && tutorial->IsStepActive(kLevelUpTutorialStep))
        tutorial->CompleteStep();
}

void SkillDeckPanel::UpdateLevelUpPrice()
{
    if (m_selected < 0)
        return;
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(m_selected);
    // A skill without a table record costs 0. A balance equal to the price counts as enough.
    m_levelUpPrice = record ? record->value6 : 0;
    m_levelUpLook = Player()->GetPlayerValues()->blue < m_levelUpPrice ? kLookUnaffordable : kLookAffordable;
}

// The larger discount is tested first, since 100 uses would also pass the test for 30. At 5 per
// use, 10 uses cost 50, 33 cost 165 * 0.9 = 148.5, cut to 148, and 101 cost 505 * 0.7 = 353.5, cut
// to 353.
int SkillDeckPanel::PackPrice(int pricePerUse, int count)
{
    const int total = pricePerUse * count;
    if (count >= 100)
        return static_cast<int>(static_cast<float>(total) * 0.7f);
    if (count >= 30)
        return static_cast<int>(static_cast<float>(total) * 0.9f);
    return total;
}

// The first button to take the touch ends the search, so one touch presses one button. The
// level-up button comes last and only while a skill is selected.
void SkillDeckPanel::Touch()
{
    for (auto& card : m_skillCards) {
        if (card->Touch())
            return;
    }
    for (auto& slot : m_deckSlots) {
        if (slot->Touch())
            return;
    }
    if (m_selected >= 0 && m_levelUpButton)
        m_levelUpButton->Touch();
}
