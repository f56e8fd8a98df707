// Drawing of the army page: the card grid, the selected army's description, preview and
// controls, and the deck slot bar with its remove badges, locks and price tags.

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/player/WorldEvents.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/levelup/PopupEvolution.h"
#include "game/stageselect/deck/ArmyCard.h"
#include "game/stageselect/deck/ArmyDeckPanel.h"
#include "game/stageselect/deck/ArmyDescription.h"
#include "game/stageselect/deck/DeckSheet.h"
#include "game/stageselect/deck/DeckSlotLock.h"

namespace {

constexpr int kAnimationsPerArmy = 6;
constexpr int kRemoveBadgeSymbol = 98;
constexpr int kTutorialAnchorAnimation = 2;
constexpr int kLevelUpEffectAnimation = 49;
constexpr int kAwakeningLook = 52;
constexpr int kAwakenedLook = 57;
constexpr int kCentred = 2;

// Armies 0-7 stand lower in their sets than 8-11; 9 and 11 also stand further right.
VtPoint PreviewShift(int army)
{
    if (army < 8)
        return VtPoint::Make(-10, -8);
    // Army 9 gets no sideways shift and army 10 gets -10, both with -40 vertically.
    return VtPoint::Make(army % 2 == 0 ? -10 : 0, -40);
}

void DrawCentredSymbol(SpriteDataManager* sprites, int symbol, double x, double y)
{
    // The box gives the symbol's offset from its own drawing origin, so that offset is taken off
    // along with half the size. A box starting at -10 and 40 wide, centred on 100, is drawn at 90
    // and covers 80 to 120.
    const VtRect box = sprites->GetSymbolRect(symbol);
    sprites->DrawSymbol(symbol, x - box.x - box.width / 2, y - box.y - box.height / 2, 0, 0, 0, 1.0, 0);
}

} // namespace

void ArmyDeckPanel::Draw()
{
    for (auto& card : m_armyCards)
        card->Draw();
    if (m_description) {
        // The description draws near its own zero point, so the translation puts it in place on
        // the page; without the pop, everything drawn later would be shifted too.
        Vtgraphic_State_Push();
        Vtgraphic_Translate_Set(50, m_pageOrigin.y + 240);
        m_description->Draw();
        Vtgraphic_State_Pop();
    }
    const ArmySlot* army = SelectedArmy();
    if (army) {
        DrawPreview(*army);
        DrawControls(*army);
    }
    // Everything below uses the page sheet. The preview comes from the army sheets and can be
    // drawn without it.
    if (!m_pageSprites)
        return;
    const VtRect button = m_levelUpButton->GetRect();
    if (!army)
        m_pageSprites->DrawSymbol(DeckSheet::kNoSelectionSymbol, button.x - 63, button.y + 35, 0, 0, 0, 1.0, 0);
    DrawTutorial();
    // Zero until FinishLevelUp first records a time. The time passed since then drives the effect,
    // drawn at the middle of the screen.
    if (m_levelUpTime != 0.0) {
        const VtRect screen = VtDevice_GetScreenRect();
        DeckSheet::DrawAnimationAt(m_pageSprites, kLevelUpEffectAnimation, TimeManager::Now() - m_levelUpTime,
                                   screen.x + screen.width / 2, screen.y + screen.height / 2);
    }
}

void ArmyDeckPanel::DrawPreview(const ArmySlot& army) const
{
    int awakening = army.awakeLevel;
    // While an awakening is running, its popup is told which army is on view and supplies the
    // awakening to show, so the preview follows the popup instead of the stored value.
    if (PopupEvolution* running = ArmyCard::FindRunningAwakening()) {
        running->SetShownArmy(army.unitIndex);
        awakening = running->GetShownAwakening();
    }
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    // Awakening n uses the sheet n places after kSheetArmy, with negative values treated as 0. A
    // missing sheet falls back to the unawakened one, and if that is missing too, nothing is
    // drawn.
    SpriteDataManager* sprites = atlas->Get(kSheetArmy + (awakening < 1 ? 0 : awakening));
    if (!sprites)
        sprites = atlas->Get(kSheetArmy);
    if (!sprites)
        return;
    const VtPoint shift = PreviewShift(army.unitIndex);
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(shift.x, shift.y);
    // Each army has a block of 6 animations in its sheet and the preview plays the first: army 3
    // starts at 18.
    sprites->DrawAnimation(army.unitIndex * kAnimationsPerArmy, TimeManager::Now(), 0, 120, m_pageOrigin.y + 220, 0, 0,
                           0, 1, 1, 1, SpriteDataManager::kFlipLeftRight);
    Vtgraphic_State_Pop();
}

void ArmyDeckPanel::DrawControls(const ArmySlot& army) const
{
    if (!m_pageSprites)
        return;
    NumberFont* numbers = NumberFont::GetInstance();
    const PopupEvolution* running = ArmyCard::FindRunningAwakening();
    const int shownLevel = running ? running->GetShownLevel() : army.level;
    const VtRect button = m_levelUpButton->GetRect();
    DeckSheet::DrawAnimationAt(m_pageSprites, m_buttonLook, TimeManager::Now(), button.x, button.y);
    // The price appears only in the blink phase, over the blink look; the affordable and
    // unaffordable looks are drawn without it.
    if (m_blink && m_buttonLook != kLookMaximum)
        numbers->DrawNumber(DeckSheet::kNumberFont, kCentred, static_cast<float>(button.x + 45),
                            static_cast<float>(button.y + 40), m_levelUpPrice, 0);
    m_levelUpButton->Draw();
    const double labelX = button.x - 90;
    m_pageSprites->DrawSymbol(DeckSheet::kLevelLabelSymbol, labelX, button.y, 0, 0, 0, 1.0, 0);
    numbers->DrawNumber(DeckSheet::kNumberFont, NumberFont::kAlignLeft,
                        static_cast<float>(labelX + m_pageSprites->GetSymbolRect(DeckSheet::kLevelLabelSymbol).width),
                        static_cast<float>(button.y), shownLevel, 0);
    if (!IsAwakeningShown(army))
        return;
    const CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(m_selected);
    const bool more = record && army.awakeLevel < record->maximumEvolutions;
    const VtRect awakening = m_awakeningButton->GetRect();
    DeckSheet::DrawAnimationAt(m_pageSprites, more ? kAwakeningLook : kAwakenedLook, TimeManager::Now(), awakening.x,
                               awakening.y);
    m_awakeningButton->Draw();
}

// Touch and DrawControls both ask this, so drawing and pressing follow one rule. The two
// awakenings have separate enable bits, one per army, and separate level ranges. With base 30 and
// 10 levels per evolution, the first flag counts up to level 30 and the second from 31 to 40. An
// army with all its awakenings shows the button at any level, whatever the flags say.
bool ArmyDeckPanel::IsAwakeningShown(const ArmySlot& army) const
{
    const CharacterProperty* record = GameDataTable::GetInstance()->FindCharacter(m_selected);
    if (!record)
        return false;
    const WorldEvents* events = UserDataManager::GetInstance()->GetWorldEvents();
    const uint32_t bit = 1u << army.unitIndex;
    const bool first = (static_cast<uint32_t>(events->GetArmyAwakeEnable()) & bit) != 0;
    const bool second = (static_cast<uint32_t>(events->GetArmySecondAwakeEnable()) & bit) != 0;
    const int base = record->baseMaximumLevel;
    const int level = army.level;
    return (first && level <= base) || (second && level > base && level <= base + record->levelsPerEvolution) ||
           army.awakeLevel >= record->maximumEvolutions;
}

// Uses the page sheet unchecked; Draw calls this only after testing it.
void ArmyDeckPanel::DrawTutorial() const
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->GetCategory() != DeckSheet::kDeckTutorial ||
        !tutorial->IsStepStageCleared(kLevelUpTutorialStep, DeckSheet::kDeckTutorial))
        return;
    const VtRect anchor = m_pageSprites->GetAnimationFrameRect(kTutorialAnchorAnimation, 0, 0);
    tutorial->DrawCurrentStep(VtPoint::Make(m_pageOrigin.x + anchor.width / 2, m_pageOrigin.y + anchor.height / 2));
}

void ArmyDeckPanel::DrawDeck()
{
    for (auto& slot : m_deckSlots) {
        slot->Draw();
        if (slot->GetArmy() && m_pageSprites) {
            const VtRect card = slot->GetRect();
            DrawCentredSymbol(m_pageSprites, kRemoveBadgeSymbol, card.x + card.width, card.y);
        }
    }
    const int open = OpenSlots();
    if (open >= kDeckSlots || !m_pageSprites)
        return;
    // With 4 slots open, locks go on slots 4 and 5; with all 6 open the test above has already
    // returned.
    for (int k = open; k < kDeckSlots; ++k)
        DeckSlotLock::Draw(m_pageSprites, m_deckSlots[static_cast<size_t>(k)]->GetRect());
}
