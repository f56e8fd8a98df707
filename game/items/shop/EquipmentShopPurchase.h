#pragma once
// The item shop's purchases: the purchase, bag expansion and re-roll popups, the message and
// not-enough boxes, the requests behind them and their replies (or their completion on the
// device when the server cannot be reached). Owned by the shop page, which it asks for the
// tab, the comparison reset and the result wheel. Frame thread only.

#include "game/foundation/player/ItemData.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/items/shop/ItemShopContents.h"

#include <initializer_list>

class EquipmentShop;
class TiXmlElement;
struct RXHttpRequest;

class EquipmentShopPurchase {
  public:
    explicit EquipmentShopPurchase(EquipmentShop& shop);

    void HandlePopups();
    // Opens the purchase popup on a copy of the entry.
    void OpenPurchasePopup(const ItemShopContents& entry);
    void Buy(int purchaseGrade);
    void OfferBagExpansion();
    void ConfirmBagExpansion();
    void RequestBagExpansion();
    void RequestOptionChange();
    void DispatchResponses();
    void OnBuyReply(const RXHttpRequest& reply);
    void OnOptionChangeReply(const RXHttpRequest& reply);
    void OnOpenInventoryReply(const RXHttpRequest& reply);
    void BuyLocally();
    void ChangeOptionLocally();
    void OpenInventoryLocally();
    static int GetBagExpansionCount();
    static int GetBagExpansionPrice(bool* blue);
    void CloseMessagePopup();
    void CloseNetworkIndicator();

    int GetPurchaseGrade() const { return m_purchaseGrade; }
    int GetChargedPrice() const { return m_chargedPrice; }
    int GetLastNewItemSeq() const { return m_lastNewItemSeq; }
    const ItemData& GetNewItem() const { return m_newItem; }
    PopupHandle GetMessagePopup() const { return m_messagePopup; }
    PopupHandle GetShortBox() const { return m_shortBox; }
    PopupHandle GetBagExpansionPopup() const { return m_bagExpansionPopup; }
    PopupHandle GetNetworkIndicator() const { return m_networkIndicator; }
    PopupHandle GetPurchasePopup() const { return m_purchasePopup; }
    PopupHandle GetOptionPopup() const { return m_optionPopup; }

  private:
    void HandlePurchasePopup();
    void HandleBagExpansionPopup();
    void HandleOptionPopup();
    void HandleMessagePopup();
    void HandleShortBox();
    // False (and the bag full handled) when the bag has no free place.
    bool PreCheckBag();
    void ClosePurchasePopup();
    void ShowMessage(const char* textKey, int param);
    // The not-enough box: the currency shop opens on the tab of the missing currency.
    void ShowShortBox(const char* textKey, bool blue, bool withCancel);
    void ShowNetworkIndicator();
    // The owned or incoming item with that number.
    static ItemData* FindBagItem(int seq);

    // EquipmentShopReplies.cpp
    // The entry of the selected shop number; zeroed when there is none.
    ItemShopContents SelectedEntry() const;
    // Builds the new item, hands it to a fresh re-roll popup and keeps it among the incoming
    // items; false when the item table has no such item.
    bool MakeNewItem(int seq, int kind, int index, int grade, const int (&optionTypes)[2],
                     const int (&optionValues)[2]);
    // The wheel of a hero item, with the re-roll popup hidden until it stops.
    void SpinForNewItem(int roulette, int stopCode);
    static void RollOptions(int kind, int index, int grade, int (&optionTypes)[2], int (&optionValues)[2]);
    // Takes the re-rolled item out of the bag before its replacement goes in.
    void RemoveRerolledItem();
    // Balances of a success reply; a missing element leaves its balance with a log line.
    void ApplyBalances(const TiXmlElement& server, const char* blueName, const char* leafName);
    static void RecheckAchievements(const std::initializer_list<int>& types);
    // The tab built again on the bought room, with its achievements and sound.
    void ShowGrownBag();

    EquipmentShop& m_shop;
    PopupHandle m_messagePopup = -1;
    PopupHandle m_purchasePopup = -1;
    PopupHandle m_optionPopup = -1;
    PopupHandle m_networkIndicator = -1;
    PopupHandle m_bagExpansionPopup = -1;
    PopupHandle m_shortBox = -1;
    int m_selectedShopSeq = -1;
    int m_purchaseGrade = 1;
    int m_chargedPrice = 0;
    bool m_chargedInBlue = true;
    int m_lastNewItemSeq = -1;
    ItemShopContents m_boughtEntry;
    ItemData m_newItem;
    // The item whose options are being re-rolled; -1 for none.
    int m_rerolledItemSeq = -1;
    int m_rerolledItemGrade = 0;
};
