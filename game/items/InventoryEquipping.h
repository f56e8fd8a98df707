#pragma once
// The inventory page's equipping: putting an item on the shown character or taking it off
// (kept on the device, saved with the deck information), the stat comparison of the item
// popup's item, and the automatic equipping with its result popup. Owned by the inventory
// page. Frame thread only.

#include "game/foundation/popups/PopupManager.h"

#include <cstdint>
#include <memory>

class AutoEquimentSimulation;
class ButtonObject;
class CharacterProperty;
class EquipmentItemPage;
class ItemData;

class InventoryEquipping {
  public:
    static constexpr int kStatCount = 5;

    explicit InventoryEquipping(EquipmentItemPage& page);
    ~InventoryEquipping();
    InventoryEquipping(const InventoryEquipping&) = delete;
    InventoryEquipping& operator=(const InventoryEquipping&) = delete;

    // Puts the item on the shown character or takes it off.
    void ToggleEquip(int itemSeq);
    // How the shown character's comparison rows would change with the item popup's item.
    void UpdateComparison();
    // The five comparison values of a character record with an item (or none).
    void ComputeStats(const CharacterProperty& character, const ItemData* item, int32_t (&values)[kStatCount]) const;
    void UpdateAutoEquipButton(ButtonObject* button);
    void TakeAutoEquipResult();
    void HandleAutoEquipPopup();
    void ToggleHeroEquip(ItemData& item);
    // Only the very item in its wearer's slot is taken off; an item whose wearer holds another
    // item there is put on instead.
    void ToggleArmyEquip(ItemData& item);
    // Stops a running automatic equipping.
    void Release();

    PopupHandle GetAutoEquipPopup() const { return m_autoEquipPopup; }

  private:
    void ShowSlotItem(int kind, const ItemData* item);

    EquipmentItemPage& m_page;
    std::unique_ptr<AutoEquimentSimulation> m_autoEquip;
    PopupHandle m_autoEquipPopup = -1;
};
