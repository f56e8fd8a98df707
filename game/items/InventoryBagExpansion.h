#pragma once
// The inventory page's bag expansion: the slot-buy popup opened from the expansion card, the
// currency check before the purchase, and the grown bag shown once the purchase is made (from
// the reply or on the device). Owned by the inventory page. Frame thread only.

#include "game/foundation/popups/PopupManager.h"

class EquipmentItemPage;
class TiXmlElement;

class InventoryBagExpansion {
  public:
    explicit InventoryBagExpansion(EquipmentItemPage& page);

    void OpenSlotBuy();
    void HandleSlotBuyPopup();
    void OnReply(const TiXmlElement& server);
    // The next table price, charged through the setters so no balance goes below 0.
    void CompleteLocally();

    PopupHandle GetSlotBuyPopup() const { return m_slotBuyPopup; }

  private:
    // The list ends where the new empty places are.
    void ShowGrownBag();

    EquipmentItemPage& m_page;
    PopupHandle m_slotBuyPopup = -1;
};
