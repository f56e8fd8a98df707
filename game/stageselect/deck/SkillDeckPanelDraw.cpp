// Drawing of the skill page: the card grid, the selected skill's portrait, name, uses and
// level-up button, the purchase effect, and the deck slot bar with its remove badges and
// locks.

#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/stageselect/deck/DeckSheet.h"
#include "game/stageselect/deck/DeckSlotButton.h"
#include "game/stageselect/deck/DeckSlotLock.h"
#include "game/stageselect/deck/SkillDeckPanel.h"
#include "game/stageselect/deck/SkillNameLabel.h"

namespace {

constexpr int kPortraitBackSymbol = 68;
constexpr int kPortraitFrameSymbol = 91;
constexpr int kRemoveBadgeSymbol = 98;
constexpr int kPurchaseEffectAnimation = 50;

} // namespace

// Order decides what covers what: cards first, then the portrait, the name label, the selected
// skill's row and last the purchase effect. The page sprites and the level-up button may be
// missing; the cards and the label are still drawn then.
void SkillDeckPanel::Draw()
{
    for (auto& card : m_skillCards)
        card->Draw();
    DrawPortrait();
    if (m_nameLabel) {
        // The label's coordinates don't include the list origin, so the translation adds m_listY
        // for this one call. The push and pop keep that shift from reaching the draws that follow.
        Vtgraphic_State_Push();
        Vtgraphic_Translate_Set(0, m_listY);
        m_nameLabel->Draw();
        Vtgraphic_State_Pop();
    }
    DrawSelectedSkill();
    if (!m_pageSprites || !m_levelUpButton)
        return;
    const VtRect button = m_levelUpButton->GetRect();
    if (m_selected < 0)
        m_pageSprites->DrawSymbol(DeckSheet::kNoSelectionSymbol, button.x - 48, button.y + 35, 0, 0, 0, 1.0, 0);
    // Zero means no purchase effect has been started. Otherwise the time since the purchase is the
    // animation's own clock, so it plays from its first frame, centred on the screen.
    if (m_purchaseTime != 0.0) {
        const VtRect screen = VtDevice_GetScreenRect();
        DeckSheet::DrawAnimationAt(m_pageSprites, kPurchaseEffectAnimation, TimeManager::Now() - m_purchaseTime,
                                   screen.x + screen.width / 2, screen.y + screen.height / 2);
    }
}

// Clipped to the portrait frame: its background, the selected skill's animation and the frame.
void SkillDeckPanel::DrawPortrait() const
{
    if (!m_pageSprites)
        return;
    double dx = 0.0;
    double dy = 0.0;
    // The clip rectangle gets the current translation added by hand, while the symbols below are
    // drawn without it. With dx = 10 the clip starts at x = 64, but the frame is still drawn at x
    // = 53.
    VtGraphic2D::GetInstance()->StateStack().Translate_Get(&dx, &dy);
    const VtRect frame = m_pageSprites->GetSymbolRect(kPortraitFrameSymbol);
    Vtgraphic_State_Push();
    Vtgraphic_ClipRect_Set(54 + dx, m_listY + 85 + dy, frame.width - 1, frame.height - 1);
    m_pageSprites->DrawSymbol(kPortraitBackSymbol, 60, m_listY + 100, 0, 0, 0, 1.0, 0);
    // The skill index doubles as the animation index in the portrait sprites. The frame is drawn
    // after it, so it covers the portrait's edges.
    if (m_selected >= 0 && m_portraitSprites)
        DeckSheet::DrawAnimationAt(m_portraitSprites, m_selected, TimeManager::Now(), 125, m_listY + 160);
    m_pageSprites->DrawSymbol(kPortraitFrameSymbol, 53, m_listY + 85, 0, 0, 0, 1.0, 0);
    Vtgraphic_State_Pop();
}

void SkillDeckPanel::DrawSelectedSkill() const
{
    const SkillSlot* skill = SelectedSkill();
    if (!skill || !m_levelUpButton || !m_pageSprites)
        return;
    const VtRect button = m_levelUpButton->GetRect();
    DeckSheet::DrawAnimationAt(m_pageSprites, m_levelUpLook, TimeManager::Now(), button.x, button.y);
    m_levelUpButton->Draw();
    NumberFont* numbers = NumberFont::GetInstance();
    // The number starts 100 left of the button, and its measured width places the uses animation 5
    // behind it. With the button at x = 300 and a number 24 wide, the number starts at 200 and the
    // animation at 229.
    numbers->DrawNumber(DeckSheet::kNumberFont, NumberFont::kAlignLeft, static_cast<float>(button.x - 100),
                        static_cast<float>(button.y), skill->count, 0);
    const float width = numbers->MeasureNumber(DeckSheet::kNumberFont, skill->count, 0).width;
    DeckSheet::DrawAnimationAt(m_pageSprites, DeckSheet::kUsesAnimation, TimeManager::Now(), button.x - 100 + width + 5,
                               button.y);
}

void SkillDeckPanel::DrawDeck()
{
    for (auto& slot : m_deckSlots) {
        slot->Draw();
        // Only a filled slot gets a remove badge, aligned to the card's top right corner: a card
        // at x = 100, 80 wide, with a badge 20 wide puts it at x = 160.
        if (slot->GetRecord() && m_pageSprites) {
            const VtRect card = slot->GetRect();
            const VtRect badge = m_pageSprites->GetSymbolRect(kRemoveBadgeSymbol);
            m_pageSprites->DrawSymbol(kRemoveBadgeSymbol, card.x + card.width - badge.width, card.y, 0, 0, 0, 1.0, 0);
        }
    }
    DrawLockedSlots();
}

void SkillDeckPanel::DrawLockedSlots() const
{
    // Slots below deckCount are open and the rest get a lock: with 4 open, indices 4 and 5 are
    // locked. The loop indexes m_deckSlots directly, so the bar must already hold all kDeckSlots
    // entries.
    const int open = UserDataManager::GetInstance()->GetPlayerValues()->deckCount;
    if (open >= kDeckSlots)
        return;
    for (int k = open; k < kDeckSlots; ++k)
        DeckSlotLock::Draw(m_pageSprites, m_deckSlots[static_cast<size_t>(k)]->GetRect());
}
