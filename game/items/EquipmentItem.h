#pragma once
// The compact card of one equipment slot of the shown character: the icon fitted to the
// card, the level mark, the upgrade level and the grade mark, without frame or name plate.

#include "game/items/Item.h"

class EquipmentItem : public Item {
  public:
    void Draw() override;

    bool SetupForItem(VtPoint position, SpriteDataManager* uiSheet, SpriteDataManager* iconSheet, const ItemData* item,
                      bool expansion)
    {
        return CreateForItem(position, uiSheet, iconSheet, item, expansion);
    }
    bool SetupForShop(VtPoint position, SpriteDataManager* uiSheet, SpriteDataManager* iconSheet,
                      const ItemShopContents* entry, bool expansion)
    {
        return CreateForShop(position, uiSheet, iconSheet, entry, expansion);
    }
    // Shows `item` (none for an empty slot) at the card's place with its sheets.
    void SetItem(const ItemData* item);
};
