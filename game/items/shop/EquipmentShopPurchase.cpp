// The item shop's purchase steps on the device: the popups the page reacts to, the bag and
// currency checks, and the requests for a purchase, a bag expansion and an option re-roll.

#include "game/items/shop/EquipmentShopPurchase.h"

#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupHandles.h"
#include "game/foundation/popups/PopupItemBase.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/items/BagExpansion.h"
#include "game/items/EquipmentItemPage.h"
#include "game/items/shop/EquipmentShop.h"
#include "game/popups/purchases/PopupSlotBuy.h"
#include "game/store/CurrencyShop.h"

#include <algorithm>

namespace {

// Turns button clicks in the shop's popups into checks and then into game server requests. The
// page calls the popup handling, which looks at each popup whose handle is not -1; a purchase or
// re-roll goes on only if the entry or item is found and the currency suffices, and a purchase
// also needs room in the bag. A failed check mostly ends in a message, a bag expansion offer or a
// box leading to the currency shop. What a request was about is kept in members, because the popup
// it came from is closed by the time the reply arrives.
constexpr int kBuyWithBlue = 117;
constexpr int kBuyWithLeaf = 118;
constexpr int kBuyArmyItem = 19;
constexpr int kConfirmExpansion = PopupSlotBuy::kBuyButton;
constexpr int kReroll = 41;
constexpr int kOkButton = 11;
constexpr int kCancelButton = 13;
constexpr int kBlueGrade = 1;
constexpr int kLeafGrade = 2;
constexpr int kBlueTab = 2;
constexpr int kLeafTab = 1;
constexpr int kShopLayer = 22;
constexpr int kGuideRerollStep = 6;
constexpr const char* kBagFull = "shop_bag_full";
constexpr const char* kItemMissing = "serv_msg_000";

int Balance(bool blue)
{
    const PlayerValues* values = Player()->GetPlayerValues();
    return blue ? values->blue : values->leaf;
}

} // namespace

// Runs while the page itself is still being constructed, so it may only store the reference and
// must not call into the page. The page owns this object as a member and therefore outlives it.
EquipmentShopPurchase::EquipmentShopPurchase(EquipmentShop& shop) : m_shop(shop) {}

// The popup also carries the selection: Buy asks it for the shop number again, so the entry has to
// be set right after opening.
void EquipmentShopPurchase::OpenPurchasePopup(const ItemShopContents& entry)
{
    m_purchasePopup = Popups()->OpenPopup(kPopupItemBuy, EquipmentShop::kPopupParam, "");
    Popups()->SetShopContents(m_purchasePopup, entry);
}

int EquipmentShopPurchase::GetBagExpansionCount()
{
    return BagExpansion::GetCount();
}

int EquipmentShopPurchase::GetBagExpansionPrice(bool* blue)
{
    return BagExpansion::GetNextPrice(blue);
}

// Each handler reads its own handle afresh, so a box opened by an earlier one is already looked at
// by a later one in the same call.
void EquipmentShopPurchase::HandlePopups()
{
    HandlePurchasePopup();
    HandleBagExpansionPopup();
    HandleOptionPopup();
    HandleMessagePopup();
    HandleShortBox();
}

// At most one button is acted on per call. The two currency buttons clear the comparison bonuses
// before buying.
void EquipmentShopPurchase::HandlePurchasePopup()
{
    if (m_purchasePopup == -1)
        return;
    if (Popups()->IsButtonClicked(m_purchasePopup, kBuyWithBlue)) {
        m_shop.ResetComparisonBonus();
        Buy(kBlueGrade);
    } else if (Popups()->IsButtonClicked(m_purchasePopup, kBuyWithLeaf)) {
        m_shop.ResetComparisonBonus();
        Buy(kLeafGrade);
    } else if (Popups()->IsButtonClicked(m_purchasePopup, kBuyArmyItem)) {
        // PreCheckBag closes the purchase popup when the bag is full, so Buy must not run after it
        // fails: the shop number would be gone.
        if (PreCheckBag())
            Buy(kBlueGrade);
    } else if (Popups()->IsButtonClicked(m_purchasePopup, PopupItemBase::kCloseButton)) {
        ClosePurchasePopup();
        m_shop.ResetComparisonBonus();
    }
}

void EquipmentShopPurchase::HandleBagExpansionPopup()
{
    if (m_bagExpansionPopup == -1)
        return;
    if (Popups()->IsButtonClicked(m_bagExpansionPopup, kConfirmExpansion)) {
        // The offer closes whether or not the player could pay; when short, ConfirmBagExpansion
        // has already put up the currency box.
        ConfirmBagExpansion();
        PopupHandles::CloseAndForget(&m_bagExpansionPopup);
    } else if (Popups()->IsButtonClicked(m_bagExpansionPopup, PopupItemBase::kCloseButton)) {
        PopupHandles::CloseAndForget(&m_bagExpansionPopup);
    }
}

void EquipmentShopPurchase::HandleOptionPopup()
{
    if (m_optionPopup == -1)
        return;
    if (Popups()->IsButtonClicked(m_optionPopup, kReroll)) {
        // The popup is not closed here: RequestOptionChange does so once the request is sent, and
        // leaves it open when a check fails.
        RequestOptionChange();
    } else if (Popups()->IsButtonClicked(m_optionPopup, kOkButton)) {
        TutorialManager* tutorial = TutorialManager::GetInstance();
        // Only accepting the item with OK completes this guide step; a re-roll leaves it active.
        if (tutorial->GetCategory() == EquipmentShop::kGuideCategory && tutorial->IsStepActive(kGuideRerollStep))
            tutorial->CompleteStep();
        PopupHandles::CloseAndForget(&m_optionPopup);
    }
}

void EquipmentShopPurchase::HandleMessagePopup()
{
    if (m_messagePopup == -1)
        return;
    for (int id : {kOkButton, kCancelButton, PopupItemBase::kCloseButton}) {
        if (Popups()->IsButtonClicked(m_messagePopup, id)) {
            PopupHandles::CloseAndForget(&m_messagePopup);
            // The handle is forgotten now, so the remaining ids must not be asked about.
            return;
        }
    }
}

void EquipmentShopPurchase::HandleShortBox()
{
    if (m_shortBox == -1)
        return;
    if (Popups()->IsButtonClicked(m_shortBox, kOkButton)) {
        PopupHandles::CloseAndForget(&m_shortBox);
        // The shop opens on the tab of the missing currency, which ShowShortBox chose when it
        // opened the box.
        MoneyManager::GetInstance()->OpenShop();
        MoneyManager::GetInstance()->SetLobbyStartLayer(kShopLayer);
    } else if (Popups()->IsButtonClicked(m_shortBox, PopupItemBase::kCloseButton)) {
        PopupHandles::CloseAndForget(&m_shortBox);
        // A re-roll popup that is still held is brought back, so the player can go on with the
        // bought item.
        if (m_optionPopup != -1)
            Popups()->ShowPopup(m_optionPopup);
    }
}

// True when at least one place is free: with a capacity of 30, 29 items pass and 30 do not. On
// failure the purchase popup is closed, then either an expansion is offered or, once the maximum
// is reached, a message says the bag is full.
bool EquipmentShopPurchase::PreCheckBag()
{
    if (Player()->GetItemCount() < EquimentInterface::BagCapacity())
        return true;
    ClosePurchasePopup();
    if (GetBagExpansionCount() < EquipmentShop::kMaxBagExpansions)
        OfferBagExpansion();
    else
        ShowMessage(kBagFull, EquipmentShop::kMessageBoxParam);
    return false;
}

void EquipmentShopPurchase::Buy(int purchaseGrade)
{
    // Read before anything closes the popup, as the number comes from its handle. An unknown
    // number ends the purchase without a message.
    m_selectedShopSeq = Popups()->GetItemSeq(m_purchasePopup);
    const ItemShopContents* entry = EquipmentShop::FindShopContents(m_selectedShopSeq);
    if (!entry)
        return;
    bool blue = true;
    // The entry decides both the price for this grade and, through blue, the currency the balance
    // is checked in.
    const int charged = entry->GetChargedPrice(purchaseGrade, &blue);
    if (Player()->GetItemCount() >= EquimentInterface::BagCapacity()) {
        if (GetBagExpansionCount() < EquipmentShop::kMaxBagExpansions) {
            // Unlike in PreCheckBag, the purchase popup stays open beneath the offer.
            OfferBagExpansion();
        } else {
            ClosePurchasePopup();
            ShowMessage(kBagFull, EquipmentShop::kPopupParam);
        }
        return;
    }
    // A balance equal to the price is enough: 100 against 100 passes, 99 does not.
    if (Balance(blue) < charged) {
        ClosePurchasePopup();
        ShowShortBox(blue ? "buy_not_blue" : "buy_not_leaf", blue, true);
        return;
    }
    ClosePurchasePopup();
    ShowNetworkIndicator();
    // Kept for completing the purchase later. The request itself carries only the shop number and
    // the grade, not the price, and nothing is deducted here.
    m_purchaseGrade = purchaseGrade;
    m_chargedPrice = charged;
    m_chargedInBlue = blue;
    RequestParams params = EquipmentItemPage::BeginRequest();
    params.SetInt("nItemSeq", m_selectedShopSeq);
    params.SetInt("byItemGrade", purchaseGrade);
    EquipmentItemPage::SendGameRequest(HP_ITEMSHOP_BUY, "item_shop_contents_buy.php", params);
}

// Drops an earlier offer first, so only one is open. The tag tells the popup which expansion is
// for sale: after 3 expansions it is kFirstInventoryTag + 3.
void EquipmentShopPurchase::OfferBagExpansion()
{
    PopupHandles::CloseAndForget(&m_bagExpansionPopup);
    m_bagExpansionPopup = Popups()->OpenPopup(kPopupSlotBuy, EquipmentShop::kMessageBoxParam, "");
    // The slot card makes its buy and cancel buttons from the tag.
    Popups()->SetPopupTag(m_bagExpansionPopup, GetBagExpansionCount() + PopupSlotBuy::kFirstInventoryTag);
}

void EquipmentShopPurchase::ConfirmBagExpansion()
{
    bool blue = true;
    const int price = GetBagExpansionPrice(&blue);
    // The currency shop's tab is set even when the balance suffices.
    CurrencyShop::SetTab(blue ? kBlueTab : kLeafTab);
    if (price > Balance(blue)) {
        ShowShortBox(blue ? "slot_buy_not_blue" : "slot_buy_not_leaf", blue, true);
        return;
    }
    ShowNetworkIndicator();
    RequestBagExpansion();
}

// Sends without looking at the price; ConfirmBagExpansion makes that check before calling it.
void EquipmentShopPurchase::RequestBagExpansion()
{
    BagExpansion::Request();
}

void EquipmentShopPurchase::RequestOptionChange()
{
    const int seq = Popups()->GetItemSeq(m_optionPopup);
    // The lookup includes incoming items, so a purchase that has not reached the bag list can
    // still be re-rolled.
    const ItemData* item = FindBagItem(seq);
    if (!item) {
        ShowMessage(kItemMissing, EquipmentShop::kPopupParam);
        return;
    }
    const ItemShopContents entry = SelectedEntry();
    constexpr int kLeafRerollGrade = 3;
    constexpr int kBlueRerollGrade = 2;
    // The item's grade picks the currency: grade 3 pays in leaf, grade 2 in blue, and other grades
    // meet no balance check here. For grade 2 at a price of 50, a balance of 49 opens the box and
    // 50 goes on. The popup stays open on a shortage.
    if (item->grade == kLeafRerollGrade && Balance(false) < entry.rerollLeafPrice) {
        ShowShortBox("buy_item_option_change_not_leaf", false, false);
        return;
    }
    if (item->grade == kBlueRerollGrade && Balance(true) < entry.rerollBluePrice) {
        ShowShortBox("buy_item_option_change_not_blue", true, false);
        return;
    }
    // Recorded before the popup closes, since its handle is the only other source of the number.
    m_rerolledItemSeq = seq;
    m_rerolledItemGrade = item->grade;
    ShowNetworkIndicator();
    RequestParams params = EquipmentItemPage::BeginRequest();
    params.SetInt("nItemDBSeq", seq);
    EquipmentItemPage::SendGameRequest(HP_ITEMSHOP_OPTION_CHANGE, "item_shop_contents_option_change.php", params);
    PopupHandles::CloseAndForget(&m_optionPopup);
}

// The bag wins over the incoming list when both hold the number; null when neither does. The
// pointer leads to the player's own item, not to a copy.
ItemData* EquipmentShopPurchase::FindBagItem(int seq)
{
    ItemData* item = Player()->FindItemBySeq(seq);
    return item ? item : Player()->FindIncomingItemBySeq(seq);
}

void EquipmentShopPurchase::ClosePurchasePopup()
{
    PopupHandles::CloseAndForget(&m_purchasePopup);
}

void EquipmentShopPurchase::CloseMessagePopup()
{
    PopupHandles::CloseAndForget(&m_messagePopup);
}

// Replaces a message still on screen, so one handle is enough to track it. The text is looked up
// by key and the box gets only an OK button.
void EquipmentShopPurchase::ShowMessage(const char* textKey, int param)
{
    CloseMessagePopup();
    m_messagePopup = Popups()->OpenPopup(kPopupMessageBox, param, TextScript::GetInstance()->GetText(textKey));
    Popups()->AddButton(m_messagePopup, kOkButton);
}

// Also points the currency shop at the missing currency, which the box's OK button relies on.
// Without withCancel the box gets no close button, leaving OK as the only one added.
void EquipmentShopPurchase::ShowShortBox(const char* textKey, bool blue, bool withCancel)
{
    PopupHandles::CloseAndForget(&m_shortBox);
    CurrencyShop::SetTab(blue ? kBlueTab : kLeafTab);
    m_shortBox =
        Popups()->OpenPopup(kPopupMessageBox, EquipmentShop::kPopupParam, TextScript::GetInstance()->GetText(textKey));
    Popups()->AddButton(m_shortBox, kOkButton);
    if (withCancel)
        Popups()->AddButton(m_shortBox, PopupItemBase::kCloseButton);
}

// Closes the previous indicator first; otherwise its handle would be overwritten and it could no
// longer be closed.
void EquipmentShopPurchase::ShowNetworkIndicator()
{
    CloseNetworkIndicator();
    m_networkIndicator = Popups()->OpenPopup(kPopupNetworkIndicator, EquipmentShop::kPopupParam, "");
}

void EquipmentShopPurchase::CloseNetworkIndicator()
{
    PopupHandles::CloseAndForget(&m_networkIndicator);
}
