/*
 * Offers one more deck slot or a set of bag places and shows what it costs. SetTag unpacks the
 * chosen price word into the currency, price and inventory members, which OnDraw, GetPrice and
 * GetSlotsAdded then read; before it runs, the card describes a deck slot at price 0. Init
 * supplies the frame size and the text area.
 */
#include "game/popups/purchases/PopupSlotBuy.h"

#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"

#include <algorithm>

#include <cstdint>

namespace {

constexpr int kSlotFrameAnimation = 3;
constexpr int kBuyAnimation = 19;
constexpr int kDeckPrices = 4;
constexpr int kInventoryPrices = 9;
// Amounts stop at 16,777,215, so the masked value fits an int and is never negative.
constexpr uint32_t kAmountMask = 0xFFFFFF;
constexpr int kInventoryIcon = 54, kDeckIcon = 108;
constexpr int kInventoryLabel = 107, kDeckLabel = 106;
constexpr int kPriceBox = 109, kBlueIcon = 110, kLeafIcon = 105;
constexpr int kNumberFont = 1;
constexpr int kPlusSign = 8;

} // namespace

void PopupSlotBuy::SetTag(int tag)
{
    PopupWindow::SetTag(tag);
    m_inventory = tag >= kFirstInventoryTag;
    UserDataManager* player = UserDataManager::GetInstance();
    // Each list is read with a clamped index, so an out-of-range tag gets the nearest entry: tag 6
    // reads bag price 2, tag 20 reads bag price 8 and tag -1 reads deck price 0.
    const uint32_t word =
        tag >= kFirstInventoryTag
            ? static_cast<uint32_t>(
                  player->GetInventoryOpenPrices()[std::clamp(tag - kFirstInventoryTag, 0, kInventoryPrices - 1)])
            : static_cast<uint32_t>(player->GetDeckOpenPrices()[std::clamp(tag, 0, kDeckPrices - 1)]);
    // The word 0x010001F4 gives currency 1 and price 500; 0x000000C8 gives currency 0 and price
    // 200.
    m_currency = (word >> 24) == 0 ? 0 : 1;
    m_price = static_cast<int>(word & kAmountMask);

    const VtRect frame = AnimationBounds(kSlotFrameAnimation);
    const VtRect face = AnimationBounds(kBuyAnimation);
    // The button is larger than its face: a 100 by 40 face makes a 130 by 60 button, centred
    // across the frame with its bottom edge 10 above the frame's.
    const double width = face.width + 30;
    const double height = face.height + 20;
    const VtRect onScreen = FrameOnScreen();
    auto* buy = new ButtonObject();
    buy->Create(onScreen.x + (frame.width - width) / 2, onScreen.y + frame.height - 10 - height, width, height);
    SetButton(kBuyButton, buy);
    AddButton(kCloseButton);
}

void PopupSlotBuy::GetPrice(int* currency, int* price) const
{
    *currency = m_currency;
    *price = m_price;
}

bool PopupSlotBuy::Init(int param, const char* text)
{
    m_frameNumber = kSlotFrameAnimation;
    const VtRect frame = AnimationBounds(kSlotFrameAnimation);
    m_frameRect.width = frame.width;
    m_frameRect.height = frame.height;
    const VtRect onScreen = FrameOnScreen();
    // The text area leaves 20 free at each side, 75 at the top and 25 at the bottom.
    LayoutText(onScreen.x + 20, onScreen.y + 75, onScreen.width - 40, onScreen.height - 100);
    return PopupWindow::Init(param, text);
}

void PopupSlotBuy::OnDraw()
{
    const VtRect frame = FrameOnScreen();
    const double centreX = frame.x + frame.width / 2;
    // Both rows scale with the frame: at a height of 300 the item row lies 105 below the top and
    // the price row 180.
    const double iconY = frame.y + frame.height * 0.35;
    DrawAnimationAt(m_inventory ? kInventoryIcon : kDeckIcon, centreX - 60, iconY, GameTime());
    DrawFrameAt(m_inventory ? kInventoryLabel : kDeckLabel, centreX + 10, iconY - 15);
    NumberFont::GetInstance()->DrawNumber(kNumberFont, kLeft, static_cast<float>(centreX + 70),
                                          static_cast<float>(iconY), GetSlotsAdded(), NumberFont::kMiddle | kPlusSign);
    const double priceY = frame.y + frame.height * 0.6;
    DrawFrameAt(kPriceBox, centreX - 60, priceY - 15);
    NumberFont::GetInstance()->DrawNumber(kNumberFont, kCentred, static_cast<float>(centreX),
                                          static_cast<float>(priceY), m_price, NumberFont::kMiddle);
    DrawFrameAt(m_currency == 0 ? kBlueIcon : kLeafIcon, centreX + 50, priceY - 12);
    // The base draws last, so whatever it draws lands over the item and price rows.
    PopupWindow::OnDraw();
}
