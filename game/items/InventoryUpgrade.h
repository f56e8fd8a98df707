#pragma once
// The inventory page's upgrading: the offer read from the upgrade table, the offer popup's
// buttons, the currency check, the wheel that turns while the request is in flight, the reply
// or the attempt decided on the device, and the result popup once the wheel has stopped.
// Owned by the inventory page. Frame thread only.

#include "game/foundation/popups/PopupManager.h"
#include "game/items/ItemUpgradeInfo.h"

#include <memory>

class EquipmentItemPage;
class ItemUpgradeTable;
class PopupItemUpgradeRoulette;
class TiXmlElement;
struct ItemUpgradeResult;

class InventoryUpgrade {
  public:
    explicit InventoryUpgrade(EquipmentItemPage& page);
    ~InventoryUpgrade();
    InventoryUpgrade(const InventoryUpgrade&) = delete;
    InventoryUpgrade& operator=(const InventoryUpgrade&) = delete;

    // Reads the upgrade table and opens the upgrade popup with the offer for the owned item
    // with that number, or a message box saying why there is none.
    void Prepare(int itemSeq);
    void HandlePopup();
    void Request(int itemSeq);
    void OnReply(const TiXmlElement& server);
    // The attempt fails when the offer's rate is below a draw of 0 to 999. Prices below 0 (a
    // negative leaf base in the table) charge nothing.
    void CompleteLocally();
    void OnRefused() { m_succeeded = false; }
    // The wheel between an upgrade and its result, spinning from now (created when none is).
    PopupItemUpgradeRoulette* StartRoulette();
    void UpdateRoulette();
    void DrawRoulette();
    // Drops the wheel and the result it holds.
    void Release();

    bool IsRouletteShowing() const { return m_roulette != nullptr; }
    PopupItemUpgradeRoulette* GetRoulette() const { return m_roulette.get(); }
    const ItemUpgradeInfo& GetOffer() const { return m_offer; }
    PopupHandle GetPopup() const { return m_popup; }
    bool IsSucceeded() const { return m_succeeded; }

  private:
    // Null when the offer can be made, else the key of the reason.
    static const char* BuildOffer(const ItemUpgradeTable& table, int itemSeq, ItemUpgradeInfo* offer);
    // Blue is checked first; a price of 0 is never short.
    void Start(int itemSeq);
    // Parks the result on the wheel and refreshes the page.
    void ShowOutcome(std::unique_ptr<ItemUpgradeResult> result, bool succeeded);
    // Without a parked result (a refused or lost attempt) the wheel ends on a toast.
    void FinishRoulette();

    EquipmentItemPage& m_page;
    std::unique_ptr<PopupItemUpgradeRoulette> m_roulette;
    ItemUpgradeInfo m_offer;
    PopupHandle m_popup = -1;
    bool m_succeeded = false;
};
