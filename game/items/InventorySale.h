#pragma once
// The inventory page's selling: one item from the item popup, or the automatic sale (the
// worker's proposal, narrowed in its popup, sold in one request and shown in a result popup
// whose OK removes the items); both completed on the device when the server cannot answer.
// Owned by the inventory page. Frame thread only.

#include "game/foundation/popups/PopupManager.h"

#include <memory>

class ButtonObject;
class EquipmentItemPage;
class ItemAutoSell;
struct ItemSellList;
class TiXmlElement;

class InventorySale {
  public:
    explicit InventorySale(EquipmentItemPage& page);
    ~InventorySale();
    InventorySale(const InventorySale&) = delete;
    InventorySale& operator=(const InventorySale&) = delete;

    // An equipped item, or one no longer owned, is refused without a request.
    void SellFromItemPopup();
    // The sale popup, if one is open, gives way to the network indicator.
    void SendSell(int itemSeq);
    void RequestSell(int itemSeq);
    void OnSellReply(const TiXmlElement& server);
    void SellLocally();
    // False when the sale is refused and the rest of the frame's update is skipped.
    bool UpdateAutoSellButton(ButtonObject* button);
    void TakeAutoSellProposal();
    // The automatic sale's proposal in its popup, or the "not_sell" box when it is empty.
    void ShowAutoSellProposal(const ItemSellList& proposal);
    void HandlePopup();
    // Closes the sale popup and sends the held automatic sale.
    void SendAutoSell();
    // Sends the held automatic sale; nothing without one.
    void RequestAutoSell();
    void OnAutoSellReply(const TiXmlElement& server);
    void AutoSellLocally();
    // A refused sale's text takes the sale popup's place; a refused automatic sale is dropped.
    void ShowRefusal(int requestId, const char* textKey);
    // Stops waiting for the worker's proposal.
    void Release();

    PopupHandle GetPopup() const { return m_popup; }
    bool HasAutoSellList() const { return m_autoSellList != nullptr; }

  private:
    static bool MaySell();
    // Adds the credited amount when the new total agrees with it, else takes the total.
    static void ApplyBlueUpdate(int credited, const TiXmlElement& server);

    EquipmentItemPage& m_page;
    PopupHandle m_popup = -1;
    std::unique_ptr<ItemSellList> m_autoSellList;
    std::unique_ptr<ItemAutoSell> m_autoSell;
};
