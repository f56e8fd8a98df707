/*
 * Lays out and draws list rows around an anchor at the row's centre x and top y. Sizes come from
 * the sheet's animation rectangles, whose x and y are the offset from the draw point to the box's
 * top-left, so drawing at a corner minus that offset lands the box there. MakeButton places a
 * button in these row coordinates and DrawButton puts the face over it. Nothing is kept between
 * calls.
 */
#include "game/coop/CoopRowParts.h"

#include "engine/graphics/VtGraphicTexture2D.h"
#include "game/coop/CoopDrawing.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/ui/ButtonObject.h"

#include <algorithm>

namespace {

constexpr double kButtonRightGap = 20.0;
constexpr double kIconLeft = 15.0;
constexpr double kIconTop = 14.0;

} // namespace

std::string CoopRowParts::LevelName(int exp, const std::string& nickname)
{
    const int level = UserDataManager::GetInstance()->LevelFromExp(exp);
    return "レベル" + std::to_string(level) + " " + nickname;
}

int CoopRowParts::BadgeAnimation(int level)
{
    // Ten levels share a badge: 1 to 10 give 59, 11 to 20 give 60, and from 111 on it stays 70.
    return std::min((level - 1) / 10 + kFirstBadge, kLastBadge);
}

VtRect CoopRowParts::Frame(SpriteDataManager* sprites)
{
    return CoopDrawing::AnimationRect(sprites, kFrameAnimation);
}

std::unique_ptr<ButtonObject> CoopRowParts::MakeButton(SpriteDataManager* sprites, int face)
{
    const VtRect frame = Frame(sprites);
    const VtRect size = CoopDrawing::AnimationRect(sprites, face);
    auto button = std::make_unique<ButtonObject>();
    // With a frame 600 wide and a face 100 wide the button runs from 180 to 280, 20 short of the
    // frame's right edge at 300.
    button->Create(frame.width / 2 - size.width - kButtonRightGap, (frame.height - size.height) / 2, size.width,
                   size.height, true);
    return button;
}

void CoopRowParts::DrawFrameAndIcon(SpriteDataManager* sprites, const FacebookPictureCache::Entry* picture, int exp,
                                    double x, double y)
{
    const VtRect frame = Frame(sprites);
    CoopDrawing::Animate(sprites, kFrameAnimation, x, y + frame.height / 2);
    const double iconX = x + frame.x + kIconLeft;
    const double iconY = y + frame.height / 2 + frame.y + kIconTop;
    // Without an entry or a loaded texture the badge for the level takes the picture's place.
    if (picture && picture->texture) {
        picture->texture->Draw(iconX, iconY);
        return;
    }
    const int badge = BadgeAnimation(UserDataManager::GetInstance()->LevelFromExp(exp));
    const VtRect box = CoopDrawing::AnimationRect(sprites, badge);
    CoopDrawing::Animate(sprites, badge, iconX - box.x, iconY - box.y);
}

void CoopRowParts::DrawButton(SpriteDataManager* sprites, ButtonObject& button, int face)
{
    button.Draw();
    const VtRect box = button.GetRect();
    const VtRect size = CoopDrawing::AnimationRect(sprites, face);
    // The resting face's offset places both faces. The box is in row coordinates, so the caller
    // must have moved the origin to the row's anchor.
    CoopDrawing::Animate(sprites, face + (button.IsDown() ? 1 : 0), box.x - size.x, box.y - size.y);
}
