#pragma once
// The look of a locked deck slot on the army and skill deck bars: the lock centred in the
// slot and the price tag hanging from the middle of its top edge.

#include "engine/platform/system/VtRect.h"

class SpriteDataManager;

class DeckSlotLock {
  public:
    static constexpr int kLockSymbol = 127;
    static constexpr int kPriceTagSymbol = 162;

    // `pageSprites` is the deck page's set; nothing without it.
    static void Draw(SpriteDataManager* pageSprites, const VtRect& slot);
};
