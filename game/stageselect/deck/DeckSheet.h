#pragma once
// What the deck pages share of the deck sheet: its frames and digit font, the deck tutorial's
// category, and the null-safe reads and draws of its animations.

#include "engine/platform/system/VtRect.h"

class SpriteDataManager;

namespace DeckSheet {

constexpr int kStripAnimation = 6;
constexpr int kNewBadgeAnimation = 24;
constexpr int kLevelLabelSymbol = 28;
constexpr int kUsesAnimation = 48;
constexpr int kNoSelectionSymbol = 97;
constexpr int kNumberFont = 1;
constexpr int kDeckTutorial = 4;

// The box of the animation's first frame; empty without a sheet.
VtRect FirstFrame(const SpriteDataManager* sprites, int animation);
// The animation `elapsed` seconds in, unturned and unscaled.
void DrawAnimationAt(SpriteDataManager* sprites, int animation, double elapsed, double x, double y);

} // namespace DeckSheet
