#pragma once
// Drawing steps the co-op screens share: animations timed by the game clock, the rectangle
// of an animation's first step, and a profile picture (or the placeholder) in a square.

#include "engine/platform/system/VtRect.h"

class SpriteDataManager;
class VtGraphicTexture2D;

class CoopDrawing {
  public:
    static constexpr int kPlaceholderAnimation = 38;
    static constexpr double kPictureSide = 50.0;

    static double Now();
    static void Animate(SpriteDataManager* sprites, int animation, double x, double y, double scale = 1.0,
                        double angle = 0.0);
    // The bounding rectangle of the animation's first step (offsets from its anchor); empty
    // without the set or the animation.
    static VtRect AnimationRect(SpriteDataManager* sprites, int animation);
    static VtRect SymbolRect(SpriteDataManager* sprites, int symbol);
    // The picture scaled into a square with its top-left at (x, y), or the placeholder.
    static void DrawPicture(VtGraphicTexture2D* picture, double x, double y);
};
