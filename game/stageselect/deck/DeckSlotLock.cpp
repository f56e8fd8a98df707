/*
 * Places two symbols of the deck page's sheet on a slot rectangle, keeping no state.
 */
#include "game/stageselect/deck/DeckSlotLock.h"

#include "game/foundation/resources/SpriteDataManager.h"

void DeckSlotLock::Draw(SpriteDataManager* pageSprites, const VtRect& slot)
{
    if (!pageSprites)
        return;
    // The symbol's own x and y are subtracted because its picture need not start at its origin.
    const VtRect lock = pageSprites->GetSymbolRect(kLockSymbol);
    pageSprites->DrawSymbol(kLockSymbol, slot.x + slot.width / 2 - lock.x - lock.width / 2,
                            slot.y + slot.height / 2 - lock.y - lock.height / 2, 0, 0, 0, 1.0, 0);
    pageSprites->DrawSymbol(kPriceTagSymbol, slot.x + slot.width / 2, slot.y, 0, 0, 0, 1.0, 0);
}
