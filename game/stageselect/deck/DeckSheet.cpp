/*
 * Wraps two sprite-sheet calls for the deck pages; FirstFrame answers a null sheet with an empty
 * box, while DrawAnimationAt needs an existing sheet.
 */
#include "game/stageselect/deck/DeckSheet.h"

#include "game/foundation/resources/SpriteDataManager.h"

VtRect DeckSheet::FirstFrame(const SpriteDataManager* sprites, int animation)
{
    return sprites ? sprites->GetAnimationFrameRect(static_cast<uint8_t>(animation), 0, 0) : VtRect();
}

void DeckSheet::DrawAnimationAt(SpriteDataManager* sprites, int animation, double elapsed, double x, double y)
{
    sprites->DrawAnimation(animation, elapsed, 0, x, y, 0, 0, 0, 1, 1, 1, SpriteDataManager::kFlipNone);
}
