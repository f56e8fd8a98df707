/*
 * Turns a slot tag into a currency and a price, and places the buy button for it. SetTag does all
 * the work; GetPrice only hands out what the last SetTag decoded.
 */
#include "game/popups/PopupSlotBuy.h"

#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/ui/ButtonObject.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kFrameAnimation = 3;
constexpr int kBuyAnimation = 19;
constexpr int kDeckPrices = 4;
constexpr int kInventoryPrices = 9;
constexpr uint32_t kAmountMask = 0xFFFFFF;

} // namespace

void PopupSlotBuy::SetTag(int tag)
{
    PopupWindow::SetTag(tag);
    UserDataManager* player = UserDataManager::GetInstance();
    // Tags from kFirstInventoryTag up index the inventory prices, lower ones the deck prices.
    // Clamping makes a tag past either end use the nearest entry.
    const uint32_t word =
        tag >= kFirstInventoryTag
            ? static_cast<uint32_t>(player->GetInventoryOpenPrices()[std::clamp(tag - kFirstInventoryTag, 0, kInventoryPrices - 1)])
            : static_cast<uint32_t>(player->GetDeckOpenPrices()[std::clamp(tag, 0, kDeckPrices - 1)]);
    // The top byte tells the currency and the low 24 bits the amount: 0x01000064 gives currency 1
    // and price 100.
    m_currency = (word >> 24) == 0 ? 0 : 1;
    m_price = static_cast<int>(word & kAmountMask);

    const VtRect frame = AnimationBounds(kFrameAnimation);
    const VtRect face = AnimationBounds(kBuyAnimation);
    const double width = face.width + 30;
    const double height = face.height + 20;
    const VtRect onScreen = FrameOnScreen();
    auto* buy = new ButtonObject();
    // Centred across the frame, with its bottom edge 10 above the frame's bottom.
    buy->Create(onScreen.x + (frame.width - width) / 2, onScreen.y + frame.height - 10 - height, width, height);
    SetButton(kBuyButton, buy);
    AddButton(kCloseButton);
}

void PopupSlotBuy::GetPrice(int* currency, int* price) const
{
    *currency = m_currency;
    *price = m_price;
}
