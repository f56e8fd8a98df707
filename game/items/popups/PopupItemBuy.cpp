/*
 * Shows a shop entry's card and lays its prices over the buy buttons. SetShopContents comes before
 * drawing: it stores the item kind and fills one price slot for an army item or two for a hero
 * item. OnDraw hands the slots to the buttons by position, and DrawPrice reads the kind again to
 * choose the layout, so kind and slots have to come from the same entry.
 */
#include "game/items/popups/PopupItemBuy.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/items/shop/ItemShopContents.h"

namespace {

constexpr int kStrikeThroughFrame = 246;
constexpr double kIconGap = 5;
constexpr double kAnchorAboveBottom = 15;
constexpr double kPlainRise = 20;
constexpr double kListPriceRise = 30;
constexpr double kIconDrop = 2;
constexpr int kTutorialCategory = 6;
constexpr int kTutorialStep = 3;

void DrawScaledNumber(const PopupItemBase::PriceFont& font, double x, double y, int value)
{
    Vtgraphic_State_Push();
    // Scaling about (x, y) keeps the number's anchor in place; otherwise its position would be
    // scaled too.
    Vtgraphic_ScaleCenter_Set(x, y);
    Vtgraphic_Scale_Set(font.scale, font.scale);
    NumberFont::GetInstance()->DrawNumber(font.font, NumberFont::kAlignLeft, static_cast<float>(x),
                                          static_cast<float>(y), value, NumberFont::kMiddle);
    Vtgraphic_State_Pop();
}

} // namespace

PopupItemBuy::~PopupItemBuy()
{
    OnClose();
}

void PopupItemBuy::SetPrice(int slot, bool blue, int price, int discount)
{
    // Slots outside 0 to 2 are ignored here, while the getters index without a check.
    if (slot < 0 || slot >= kSlots)
        return;
    m_slots[slot] = PriceSlot{price, blue, discount};
}

bool PopupItemBuy::IsArmyKind() const
{
    return m_itemKind > ItemData::kLastHeroKind;
}

// An army entry shows the one price it is charged.
void PopupItemBuy::SetShopContents(const ItemShopContents& contents)
{
    const int firstDiscount = contents.GetFirstDiscount();
    // SetItem gets -1 as the item's number, and SetValue then puts the shop entry's number there.
    // SetExtraValue has to precede IsArmyKind, which reads the kind it stores.
    SetItem(contents.itemKind, contents.itemIndex, -1, firstDiscount, 0);
    SetValue(contents.shopSequenceNumber);
    SetExtraValue(contents.itemKind);
    if (!IsArmyKind()) {
        SetPrice(0, true, contents.bluePrice, firstDiscount);
        SetPrice(1, false, contents.leafPrice, contents.secondDiscount);
        return;
    }
    bool blue = true;
    const int charged = contents.GetChargedPrice(0, &blue);
    SetPrice(0, blue, charged, firstDiscount);
}

void PopupItemBuy::OnDraw()
{
    PopupItemBase::OnDraw();
    int slot = 0;
    // slot counts just the buttons that get a price, so the first one that is neither null nor the
    // close button takes slot 0. The order of m_buttons therefore decides which price lands on
    // which button.
    for (const auto& entry : m_buttons) {
        if (slot >= kSlots)
            break;
        if (!entry.second || entry.first == kCloseButton)
            continue;
        DrawPrice(m_slots[slot], *entry.second);
        ++slot;
    }
    DrawTutorialGuide();
}

void PopupItemBuy::DrawPrice(const PriceSlot& slot, const ButtonObject& button)
{
    const int icon = slot.blue ? kBlueIcon : kLeafIcon;
    const PriceFont font = PriceFontFor(icon, slot.price);
    SpriteDataManager* currency = SpriteDataManagerAtlas::GetInstance()->Get(kSheetBlueLeaf);
    const VtRect iconBox = currency ? currency->GetAnimationFrameRect(icon, 0, 0) : VtRect();
    const NumberFont::Size number =
        NumberFont::GetInstance()->MeasureNumber(font.font, slot.price, NumberFont::kMiddle);
    // Number, gap and icon are centred as one group: at scale 1, a number 60 wide and an icon 30
    // wide make 95, so the number starts 47.5 left of the centre and the icon's left edge lies 65
    // further right.
    const double width = number.width + iconBox.width * font.scale + kIconGap;
    const VtRect rect = button.GetRect();
    const VtPoint anchor = VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height - kAnchorAboveBottom);
    const double left = anchor.x - width / 2;
    const double iconX = left + number.width - iconBox.x * font.scale + kIconGap;
    // For army and discounted prices the icon sits 2 above the line of the price charged; the
    // plain price replaces this and puts both on one line, 20 higher up.
    double iconY = anchor.y + iconBox.y - kIconDrop;
    if (IsArmyKind()) {
        DrawScaledNumber(font, left, anchor.y + iconBox.y, slot.price);
    } else if (slot.discount == 0) {
        iconY = anchor.y + iconBox.y - kPlainRise;
        DrawScaledNumber(font, left, iconY, slot.price);
    } else {
        DrawScaledNumber(font, left - iconBox.x * font.scale, anchor.y + iconBox.y - kListPriceRise, slot.price);
        if (m_sheet)
            m_sheet->DrawFrame(kStrikeThroughFrame, 0.0, anchor.x, anchor.y + iconBox.y - kListPriceRise, 0.0, 0.0, 0.0,
                               SpriteDataManager::kFlipNone);
        DrawScaledNumber(font, left, anchor.y + iconBox.y,
                         ItemShopContents::DiscountedPrice(slot.price, slot.discount));
    }
    // Without the currency sheet the price is still drawn, just without its icon.
    if (currency)
        currency->DrawAnimation(icon, GameTime(), 0.0, iconX, iconY, 0.0, 0.0, 0.0, font.scale, font.scale, 1.0,
                                SpriteDataManager::kFlipNone);
}

void PopupItemBuy::DrawTutorialGuide()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->GetCategory() == kTutorialCategory && tutorial->IsStepActive(kTutorialStep))
        tutorial->DrawCurrentStep(VtPoint::Make(0, 0));
}
