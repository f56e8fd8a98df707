/*
 * Draws one player's block from fixed offsets around a centre given by the caller, keeping no
 * state between calls. The parts overlap, so the order of the calls decides what lies on top:
 * picture first, then frame, badge, level plate and number, and the name last. Missing data falls
 * back to sprites of the panel set, which is why that set is the one required.
 */
#include "game/popups/versus/VersusPlayerSide.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtRect.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"

namespace {

constexpr int kNoGradeBadge = 5;
constexpr int kBadgeBack = 3;
constexpr int kLevelPlate = 6;
constexpr int kLevelFont = 4;
constexpr int kNameAlignment = 1;
constexpr double kBadgeScale = 0.75;
constexpr double kPictureAbove = 40.0;
constexpr double kBadgeLeft = 42.0;
constexpr double kLevelRight = 30.0;
constexpr double kNameBelow = 12.0;
constexpr double kNameWidth = 160.0;

void DrawAt(SpriteDataManager* set, int animation, double x, double y, double scale = 1.0)
{
    set->DrawAnimation(animation, TimeManager::GetInstance()->GetTotalTime(), 0.0, x, y, 0.0, 0.0, 0.0, scale, scale,
                       1.0, SpriteDataManager::kFlipNone);
}

} // namespace

void VersusPlayerSide::Draw(SpriteDataManager* panel, SpriteDataManager* badges, const SocialUser& user, double centreX,
                            double centreY)
{
    if (!panel)
        return;
    // The picture, badge and level hang from this raised line, while the name is placed from
    // centreY itself. For centreY 200 the picture's middle is at 160 and the name box starts at
    // 212.
    const double pictureY = centreY - kPictureAbove;
    // The image is placed by its top left corner, hence the half size taken off both coordinates;
    // the fallback sprite takes the centre directly.
    if (user.m_pImage)
        Vtgraphic_Image_DrawPart(user.m_pImage, centreX - kPictureSize / 2, pictureY - kPictureSize / 2, kPictureSize,
                                 kPictureSize, 0, 0, 0);
    else
        DrawAt(panel, kNoPicture, centreX, pictureY);
    DrawAt(panel, kPictureFrame, centreX, pictureY);
    const double badgeX = centreX - kBadgeLeft;
    // Grades count from 1 but the badge animations from 0, so grade 1 draws animation 0. A grade
    // below 1 would give a negative index and takes the panel's own badge instead.
    if (user.m_shGrade < 1 || !badges)
        DrawAt(panel, kNoGradeBadge, badgeX, pictureY);
    else
        DrawAt(badges, user.m_shGrade - 1, badgeX, pictureY, kBadgeScale);
    DrawAt(panel, kBadgeBack, badgeX, pictureY);
    const double levelX = centreX + kLevelRight;
    DrawAt(panel, kLevelPlate, levelX, pictureY + kPictureSize / 2);
    NumberFont::GetInstance()->DrawNumber(kLevelFont, kCentred, static_cast<float>(levelX),
                                          static_cast<float>(pictureY + kPictureSize / 2), user.m_byLevel, 0);
    StringManager::GetInstance()->DrawText(
        VtRect::Make(centreX - kNameWidth / 2, centreY + kNameBelow, kNameWidth, kNameSize + 6), user.m_szNickname,
        kNameAlignment, kWhite, kNameSize, 0.0f, false);
}
