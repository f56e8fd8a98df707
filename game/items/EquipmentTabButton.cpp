/*
 * Runs one sub-tab: a tab button placed from the sheet's frame box, plus a grid of owned item
 * cards. Create stores the sheet and animation that DrawTab later reads, and AddCard grows both
 * the list and the content height. Touch offers the current touch to the button and then to the
 * cards, after which IsTabPressed and SelectClickedCard turn the resulting states into a tab press
 * or a selection.
 */
#include "game/items/EquipmentTabButton.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/items/Item.h"

#include <cmath>

namespace {

// Units above the visible area within which cards are still drawn.
constexpr double kDrawnAbove = 80.0;
constexpr double kTabMarginX = 10.0;
constexpr double kTabMarginY = 5.0;
constexpr int kFlipNone = 0;

} // namespace

// Constructor and destructor are defined here because the unique_ptr members need complete Item
// and ButtonObject types, which the header only forward-declares.
EquipmentTabButton::EquipmentTabButton() = default;

EquipmentTabButton::~EquipmentTabButton()
{
    Release();
}

bool EquipmentTabButton::Create(double x, double y, SpriteDataManager* sheet, int animation)
{
    if (!sheet)
        return false;
    m_sheet = sheet;
    m_animation = animation;
    if (animation == kNoButton)
        return true;
    const VtRect box = sheet->GetAnimationFrameRect(static_cast<uint8_t>(animation), 0, 0);
    const double margin = animation == kAllItemsAnimation ? 0.0 : kTabMarginX;
    if (!m_button)
        m_button = std::make_unique<ButtonObject>();
    // The touch area is wider than the picture by the margin on both sides, so DrawTab has to add
    // the same margins back.
    m_button->Create(x - margin, y - kTabMarginY, box.width + 2 * margin, box.height + 2 * kTabMarginY, true);
    return true;
}

void EquipmentTabButton::AddCard(Item* card)
{
    if (!card)
        return;
    m_cards.emplace_back(card);
    // Rounds up to whole rows: 5 cards give 1 row, 6 give 2. The newest card's height sets the row
    // height, so 6 cards 100 high give (100 + 5) * 2 = 210.
    const int rows = (GetCardCount() + kCardsPerRow - 1) / kCardsPerRow;
    m_contentHeight = static_cast<int>((card->GetRect().height + kCardGap) * rows);
}

void EquipmentTabButton::DrawTab()
{
    if (!m_button)
        return;
    m_button->Draw();
    const VtRect rect = m_button->GetRect();
    const VtRect box = m_sheet->GetAnimationFrameRect(static_cast<uint8_t>(m_animation), 0, 0);
    const double margin = m_animation == kAllItemsAnimation ? 0.0 : kTabMarginX;
    // The selected picture is the animation right after the normal one, but both are placed by the
    // normal one's box.
    m_sheet->DrawAnimation(m_animation + (m_selected ? 1 : 0), TimeManager::GetInstance()->GetTotalTime(), 0.0,
                           rect.x - box.x + margin, rect.y - box.y + kTabMarginY, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                           kFlipNone);
}

void EquipmentTabButton::DrawCards()
{
    const VtRect clip = Vtgraphic_ClipRect_Get();
    double translationX = 0.0, translationY = 0.0;
    VtGraphic2D::GetInstance()->StateStack().Translate_Get(&translationX, &translationY);
    for (const auto& card : m_cards) {
        // Card positions are relative to the current translation, while the clip rectangle is
        // compared in translated units.
        const double y = card->GetRect().y + translationY;
        if (y - clip.y + kDrawnAbove < 0 || y > clip.y + clip.height)
            card->DrawButton();
        else
            card->Draw();
    }
}

bool EquipmentTabButton::IsTabPressed()
{
    if (!m_button || !m_button->IsPressed())
        return false;
    SoundManager::GetInstance()->PlaySound(kSoundClick);
    m_button->ClearState();
    return true;
}

bool EquipmentTabButton::Touch()
{
    if (m_button && m_button->Touch())
        return true;
    for (const auto& card : m_cards) {
        if (card->Touch())
            return true;
    }
    return false;
}

int EquipmentTabButton::SelectClickedCard()
{
    for (const auto& card : m_cards) {
        if (!card->IsClicked())
            continue;
        // Runs over the whole list so that an earlier selection is dropped; the pointers are
        // compared, not the items' contents.
        for (const auto& other : m_cards)
            other->SetSelected(other == card);
        return card->GetSeq();
    }
    return -1;
}

bool EquipmentTabButton::IsCardClicked(int seq)
{
    for (const auto& card : m_cards) {
        if (card->GetSeq() == seq && card->IsClicked())
            return true;
    }
    return false;
}

void EquipmentTabButton::ClearTouch()
{
    if (m_button)
        m_button->ClearState();
    for (const auto& card : m_cards)
        card->ClearTouch();
}

VtRect EquipmentTabButton::GetRect() const
{
    return m_button ? m_button->GetRect() : VtRect();
}

void EquipmentTabButton::Release()
{
    // Cards release what they hold before clear() destroys them.
    for (const auto& card : m_cards)
        card->Release();
    m_cards.clear();
    m_button.reset();
    m_sheet = nullptr;
    m_selected = false;
    m_animation = kNoButton;
}
