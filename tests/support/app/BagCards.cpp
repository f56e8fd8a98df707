/*
 * Finds a card by sequence number in the selected sub-tab and turns its place in the list into
 * screen coordinates.
 */
#include "tests/support/app/BagCards.h"

#include "game/items/EquipmentItemPage.h"
#include "game/items/EquipmentTabButton.h"
#include "game/items/Item.h"

namespace testsupport {

VtRect BagCardOnScreen(const EquipmentItemPage& page, int32_t seq)
{
    const EquipmentTabButton* subTab = page.GetSubTab(page.GetSelectedSubTab());
    for (int i = 0; i < subTab->GetCardCount(); ++i) {
        if (subTab->GetCard(i)->GetSeq() != seq)
            continue;
        const VtRect card = subTab->GetCard(i)->GetRect();
        const VtRect view = page.GetListView();
        // With the view at (100, 50), margin 10, scroll (0, -30) and card (5, 80), the result
        // starts at (115, 100); the margin shifts x alone.
        return VtRect::Make(view.x + page.GetListMargin() + page.GetScrollOffset().x + card.x,
                            view.y + page.GetScrollOffset().y + card.y, card.width, card.height);
    }
    return VtRect();
}

} // namespace testsupport
