/*
 * Draws the compact slot card in layers, from the button and icon up to the marks and the
 * selection frame, and swaps the item it shows.
 */
#include "game/items/EquipmentItem.h"

#include "engine/sprite/VtSpriteNData.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/items/shop/ItemShopContents.h"

void EquipmentItem::Draw()
{
    DrawButton();
    const VtRect rect = GetRect();
    if (GetIconSheet())
        DrawIcon(rect, rect.width, rect.height, 1.0);
    // An item takes precedence over a shop entry, which gets only the level badge.
    if (GetItem()) {
        DrawLevelBadge(GetItem()->kind);
        DrawUpgradeLevel();
        DrawGradeMark();
    } else if (GetShopContents()) {
        DrawLevelBadge(GetShopContents()->itemKind);
    }
    SpriteDataManager* sheet = GetUiSheet();
    if (IsSelected() && sheet && sheet->GetData()) {
        // The sheet's last frame is the slot's selection mark.
        const int lastFrame = sheet->GetData()->GetFrameCount() - 1;
        sheet->DrawFrameRecord(sheet->GetFrame(lastFrame), 0.0, rect.x, rect.y, 0.0, 0.0, 0.0, 0);
    }
}

void EquipmentItem::SetItem(const ItemData* item)
{
    // Reuses the card's own position and sheets, so the card has to be set up first.
    CreateForItem(GetPosition(), GetUiSheet(), GetIconSheet(), item, false);
}
