/*
 * Wraps sprite drawing for the co-op screens with a shared clock and tolerance for a missing
 * sprite set: drawing is skipped and rectangles come back empty. DrawPicture builds on
 * AnimationRect to fit the placeholder into the same square as a real picture.
 */
#include "game/coop/CoopDrawing.h"

#include "engine/graphics/VtGraphicTexture2D.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/TimeManager.h"

double CoopDrawing::Now()
{
    return TimeManager::GetInstance()->GetTotalTime();
}

void CoopDrawing::Animate(SpriteDataManager* sprites, int animation, double x, double y, double scale, double angle)
{
    if (sprites)
        sprites->DrawAnimation(animation, Now(), 0, x, y, 0, 0, angle, scale, scale, 1, 0);
}

VtRect CoopDrawing::AnimationRect(SpriteDataManager* sprites, int animation)
{
    if (!sprites || !sprites->GetAnimation(animation))
        return VtRect::Make(0, 0, 0, 0);
    return sprites->GetAnimationFrameRect(static_cast<uint8_t>(animation), 0, 0);
}

VtRect CoopDrawing::SymbolRect(SpriteDataManager* sprites, int symbol)
{
    if (!sprites)
        return VtRect::Make(0, 0, 0, 0);
    return sprites->GetSymbolRect(symbol);
}

void CoopDrawing::DrawPicture(VtGraphicTexture2D* picture, double x, double y)
{
    if (picture) {
        picture->DrawRegion(x, y, kPictureSide, kPictureSide, 0, 0, picture->GetWidth(), picture->GetHeight());
        return;
    }
    SpriteDataManager* social = SpriteDataManagerAtlas::GetInstance()->Get(kSheetKakao);
    const VtRect box = AnimationRect(social, kPlaceholderAnimation);
    // An empty box also stands for a missing sheet or animation; returning here keeps the scales
    // below from dividing by zero.
    if (box.width <= 0 || box.height <= 0)
        return;
    // A box 100 wide starting at -50 gives scale 0.5 and an anchor at x + 25, so its left edge
    // lands on x.
    const double scaleX = kPictureSide / box.width;
    const double scaleY = kPictureSide / box.height;
    if (social)
        social->DrawAnimation(kPlaceholderAnimation, Now(), 0, x - box.x * scaleX, y - box.y * scaleY, 0, 0, 0, scaleX,
                              scaleY, 1, 0);
}
