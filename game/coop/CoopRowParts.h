#pragma once
// The pieces the co-op friend and search rows share: the row frame (animation 33), the
// level line, the level badge or the friend's picture, and the buttons with their faces.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/resources/FacebookPictureCache.h"

#include <memory>
#include <string>

class ButtonObject;
class SpriteDataManager;

class CoopRowParts {
  public:
    static constexpr int kFrameAnimation = 33;
    static constexpr int kFirstBadge = 59;
    static constexpr int kLastBadge = 70;
    static constexpr int kNameFontSize = 24;

    // "レベル<level> " and the nickname.
    static std::string LevelName(int exp, const std::string& nickname);
    static int BadgeAnimation(int level);
    static VtRect Frame(SpriteDataManager* sprites);
    // A button of the face's size at the row's right, vertically centred, in row
    // coordinates (origin at the anchor: the row's centre x, its top y).
    static std::unique_ptr<ButtonObject> MakeButton(SpriteDataManager* sprites, int face);
    // The frame and the picture (when the entry holds one) or the level badge.
    static void DrawFrameAndIcon(SpriteDataManager* sprites, const FacebookPictureCache::Entry* picture, int exp,
                                 double x, double y);
    // The button, then its face (the next animation while it is held); render state as is.
    static void DrawButton(SpriteDataManager* sprites, ButtonObject& button, int face);
};
