// The inventory page's bag expansion: the slot-buy popup from the expansion card, the
// currency check with its not-enough box (shared with upgrading) whose OK opens the currency
// shop, the purchase request and, without a usable answer, the purchase on the device.

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/player/InventoryRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/Scroll.h"
#include "game/items/EquipmentItemPage.h"
#include "game/popups/purchases/PopupSlotBuy.h"

#include <algorithm>

#include <cstdint>

namespace {

constexpr int kBuyButton = PopupSlotBuy::kBuyButton;
constexpr int kConfirmButton = 11;
constexpr int kCloseButton = 104;
constexpr int kSlotBuyLog = 1;
constexpr int kShopLayer = 22;
constexpr int kFirstCapacity = 10;
constexpr int kLastCapacity = 55;
constexpr int kPlacesPerPurchase = 5;
// Follows from the limits: (55 - 10) / 5 = 9 purchases lead from the first capacity to the last.
// Change these four numbers together.
constexpr int kPurchases = 9;
constexpr uint32_t kAmountMask = 0xFFFFFF;

int Capacity()
{
    const InventoryRecord* bag = Player()->GetInventory(0);
    return bag ? bag->capacity : kFirstCapacity;
}

// Accepts 10, 15 and so on up to 55; 27 fails the step test and 60 the upper limit.
bool IsValidCapacity(int capacity)
{
    return capacity >= kFirstCapacity && capacity <= kLastCapacity && capacity % kPlacesPerPurchase == 0;
}

} // namespace

void EquipmentItemPage::OpenSlotBuy()
{
    // The popup's tag says which purchase comes next: a capacity of 25 gives (25 - 10) / 5 = 3
    // already bought. A capacity below 10 counts as none.
    const int bought = std::max(0, (Capacity() - kFirstCapacity) / kPlacesPerPurchase);
    ClosePopupHandle(&m_slotBuyPopup);
    m_slotBuyPopup = Popups()->OpenPopup(kPopupSlotBuy, kLobbyPopupParam, "");
    Popups()->SetPopupTag(m_slotBuyPopup, bought + PopupSlotBuy::kFirstInventoryTag);
}

void EquipmentItemPage::HandleSlotBuyPopup()
{
    if (m_slotBuyPopup == -1)
        return;
    if (Popups()->IsButtonClicked(m_slotBuyPopup, kCloseButton)) {
        ClosePopupHandle(&m_slotBuyPopup);
        return;
    }
    if (!Popups()->IsButtonClicked(m_slotBuyPopup, kBuyButton))
        return;
    int currency = 0;
    int price = 0;
    // The price has to be read while the popup is still open, as it is found through the handle
    // closed just below.
    if (const auto* popup = Popups()->FindPopupAs<PopupSlotBuy>(m_slotBuyPopup, kPopupSlotBuy))
        popup->GetPrice(&currency, &price);
    ClosePopupHandle(&m_slotBuyPopup);
    const PlayerValues* values = Player()->GetPlayerValues();
    // Currency 0 is paid in blue and 1 in leaf. A balance equal to the price is enough: with 50
    // blue, a price of 50 goes on to the request and 51 opens the not-enough box.
    if (currency == 0 && values->blue < price) {
        ShowCurrencyShort(true);
        return;
    }
    if (currency == 1 && values->leaf < price) {
        ShowCurrencyShort(false);
        return;
    }
    SendRequest(kBagExpansionRequest, -1);
}

void EquipmentItemPage::HandleCurrencyPopup()
{
    if (m_currencyPopup == -1)
        return;
    if (Popups()->IsButtonClicked(m_currencyPopup, kCloseButton)) {
        ClosePopupHandle(&m_currencyPopup);
        return;
    }
    if (!Popups()->IsButtonClicked(m_currencyPopup, kConfirmButton))
        return;
    ClosePopupHandle(&m_currencyPopup);
    MoneyManager::GetInstance()->OpenShop();
    MoneyManager::GetInstance()->SetLobbyStartLayer(kShopLayer);
}

void EquipmentItemPage::RequestOpenInventory()
{
    RequestParams params = BeginRequest();
    // Despite its name the field carries the present capacity, not a yes or no, and not the size
    // being bought.
    params.SetInt("nIsInventoryOpen", Capacity());
    SendGameRequest(HP_OPEN_INVENTORY, "open_inventory.php", params);
}

// A capacity outside 10 to 55 in steps of 5 is not taken.
void EquipmentItemPage::OnOpenInventoryReply(const TiXmlElement& server)
{
    const int capacity = XmlGetChildInt(&server, "nCount");
    PlayerValues* values = Player()->GetPlayerValues();
    // Starting from the present balances makes a currency absent from the reply count as 0 spent.
    // The differences must be taken before the setters below run: 120 blue now and 70 in the reply
    // is 50 spent.
    int blue = values->blue;
    int leaf = values->leaf;
    const bool hasBlue = ReadBalance(server, "nBlue", &blue);
    const bool hasLeaf = ReadBalance(server, "nLeaf", &leaf);
    const int blueSpent = values->blue - blue;
    const int leafSpent = values->leaf - leaf;
    InventoryRecord* bag = Player()->GetInventory(0);
    // A refused capacity leaves the bag as it was, but the balances in the same reply are still
    // taken.
    if (bag && IsValidCapacity(capacity))
        bag->capacity = capacity;
    else
        VtDebug_Log("EquipmentItemPage : bag capacity %d refused", capacity);
    if (hasBlue)
        Player()->SetBlue(blue);
    if (hasLeaf)
        Player()->SetLeaf(leaf);
    GameLogManager::GetInstance()->LogSlotBuy(kSlotBuyLog, blueSpent, leafSpent, Capacity());
    ShowGrownBag();
}

// The next table price, charged through the setters so no balance goes below 0.
void EquipmentItemPage::OpenInventoryLocally()
{
    InventoryRecord* bag = Player()->GetInventory(0);
    if (!bag)
        return;
    // Keeps the index between 0 and 8, whatever capacity the record holds; 25 picks entry 3.
    const int bought = std::clamp((bag->capacity - kFirstCapacity) / kPlacesPerPurchase, 0, kPurchases - 1);
    // A price word packs the currency in its top byte and the amount in the lower 24 bits:
    // 0x01000032 is 50 leaf, while 0x00000032 is 50 blue. It is unsigned so that the shift brings
    // in zeros.
    const uint32_t word = static_cast<uint32_t>(Player()->GetInventoryOpenPrices()[bought]);
    const int amount = static_cast<int>(word & kAmountMask);
    bag->capacity += kPlacesPerPurchase;
    const PlayerValues* values = Player()->GetPlayerValues();
    if ((word >> 24) == 0)
        Player()->SetBlue(values->blue - amount);
    else
        Player()->SetLeaf(values->leaf - amount);
    ShowGrownBag();
    // Saved last, so the file holds the larger bag and the reduced balance together.
    Player()->SaveDataFile();
}

// The list ends where the new empty places are.
void EquipmentItemPage::ShowGrownBag()
{
    // Builds the new places and scrolls to the top, so the move to the end has to come after it.
    SetTab(m_tab);
    if (m_scroll) {
        // The furthest offset is content minus view, 900 - 600 = 300 for example, or 0 when
        // everything fits.
        const double end = std::max(0.0, m_scroll->GetContentSize().y - m_scroll->GetViewSize().y);
        m_scroll->SetOffset(0.0, end);
    }
    for (int kind : {6, 3, 4})
        AchievementManager::GetInstance()->FindNewlyCompleted(kind);
    SoundManager::GetInstance()->PlaySound(kSoundCoins);
}
