// Drawing of the world map view: background, mode tint, markers with stars, plates and
// numbers, the stage buttons and the tutorial guide; over them the lock veil, its chains
// and the unlock flash.
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtMath.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/stageselect/WorldMapView.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr double kTintAlpha = 0.22;
constexpr double kTwoPi = 6.283184;
constexpr double kVeilAlpha = 0.71;
// Left edge of the veil over the world that is next to be unlocked. The strip from x 0 to 143
// stays uncovered, so part of that map can be seen.
constexpr double kNextVeilLeft = 143.0;
// Badge animations numbered 27 and above get the backing animation and the 1.5 scale; lower ones
// are drawn plainly at their own size.
constexpr int kLargeBadge = 27;
constexpr int kLargeBadgeBack = 38;
constexpr double kLargeBadgeScale = 1.5;
constexpr int kPictureHolder = 21;
constexpr int kPictureFrame = 20;
constexpr double kPictureSide = 53.0;
constexpr int kPlateSymbol = 12;
constexpr int kMapEdgeSymbol = 28;
constexpr int kChainSymbol = 29;
constexpr int kSideChainSymbol = 30;
constexpr int kNumberFont = 1;
constexpr int kBottomAligned = 0x300;
constexpr double kStarRowDrop = 40.0;
constexpr double kStarSpacing = 0.9;
constexpr int kMaxStars = 3;
// Full and half stars by mode.
const int kFullStars[] = {10, 46, 50};
// Runs parallel to kFullStars, so both tables need an entry for each mode.
const int kHalfStars[] = {13, 48, 52};

double Sin(double degrees)
{
    return VtMath::GetInstance()->Sin(degrees);
}

// An alpha of zero or less draws nothing and one above 1 is capped, so callers may pass a fading
// or oscillating value straight in. The state push and pop keep the colour and alpha from reaching
// later drawing.
void FillScreen(const VtRect& screen, double r, double g, double b, double alpha)
{
    if (alpha <= 0.0)
        return;
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(r, g, b);
    Vtgraphic_Alpha_Set(std::min(alpha, 1.0));
    Vtgraphic_Rect_Fill(screen.x, screen.y, screen.width, screen.height);
    Vtgraphic_State_Pop();
}

void DrawAt(SpriteDataManager* set, int animation, double clock, double x, double y, double scale, double alpha)
{
    set->DrawAnimation(animation, clock, 0, x, y, 0, 0, 0, scale, scale, alpha, SpriteDataManager::kFlipNone);
}

} // namespace

// The outer state carries the slide offset for the whole map. The marker origin is set in an inner
// state that ends before the buttons and the tutorial guide, so those two must not count on it.
void WorldMapView::DrawMap()
{
    const double now = TimeManager::GetInstance()->GetTotalTime();
    Vtgraphic_State_Push();
    if (m_slideOffset != 0.0)
        Vtgraphic_Translate_Set(m_slideOffset, 0);
    if (m_background)
        DrawAt(m_background, 0, now, m_screen.width / 2, m_screen.height / 2, 1.0, 1.0);
    if (m_mode == 1 || m_mode == 2) {
        // The clock is cut into 100 steps that repeat every 2 units of total time. At 0.5 the step
        // is 25, the sine is 1 and the tint reaches its peak alpha of 0.22; at 1.5 the step is 75,
        // the sine is -1 and FillScreen draws nothing. The tint therefore shows only in the first
        // half of each cycle.
        const double pulse = std::sin((static_cast<int>(now * 50) % 100) * kTwoPi / 100);
        FillScreen(m_screen, 1.0, 0.0, m_mode == 2 ? 1.0 : 0.0, kTintAlpha * pulse);
    }
    if (m_icons) {
        Vtgraphic_State_Push();
        Vtgraphic_Translate_Set(m_originX, m_originY);
        DrawMarkers();
        Vtgraphic_State_Pop();
    }
    for (auto& entry : m_buttons)
        entry.second->Draw();
    DrawTutorialGuide();
    Vtgraphic_State_Pop();
}

// The others first (badges and icons, then stars, plates and numbers), the current one on top.
void WorldMapView::DrawMarkers() const
{
    // One marker at most is expected to be current. It is held back here and skipped by both
    // loops, so neither a neighbour's badge nor its stars can cover it.
    const WorldMapMarker* current = nullptr;
    for (const WorldMapMarker& marker : m_markers) {
        if (marker.valid && marker.current)
            current = &marker;
        else if (marker.valid)
            DrawBadgeAndIcon(marker, false);
    }
    // A second pass keeps stars and numbers above the badges of neighbouring markers that overlap.
    for (const WorldMapMarker& marker : m_markers) {
        if (marker.valid && !marker.current)
            DrawStarsAndPlate(marker);
    }
    if (current) {
        DrawBadgeAndIcon(*current, true);
        DrawStarsAndPlate(*current);
    }
}

void WorldMapView::DrawBadgeAndIcon(const WorldMapMarker& marker, bool isCurrent) const
{
    const double x = marker.object->x;
    const double y = marker.object->y;
    // A marker that cannot be clicked gets a clock of 0 and so stands still. The phase of its slot
    // is added for a special marker, which keeps such markers from all moving in step.
    double clock = marker.clickable ? TimeManager::GetInstance()->GetTotalTime() : 0.0;
    if (marker.special)
        clock += m_phases[SlotOf(marker)];
    if (marker.badge >= kLargeBadge) {
        DrawAt(m_icons, kLargeBadgeBack, clock, x, y + 20, kLargeBadgeScale, 1.0);
        DrawAt(m_icons, marker.badge, clock, x, y, kLargeBadgeScale, 1.0);
    } else if (marker.badge >= 0) {
        DrawAt(m_icons, marker.badge, clock, x, y, 1.0, 1.0);
    }
    if (marker.icon < 0)
        return;
    // The score holder's picture replaces the icon only on a cleared, clickable marker that has a
    // holder. Without one the cleared icon itself is drawn by the last branch.
    if (marker.icon == kClearedIcon && marker.clickable && marker.rankUser) {
        DrawRankPicture(marker, x, y);
    } else if (marker.icon == kOpenIcon) {
        // On the current stage the open icon is half transparent over a large badge, so the badge
        // stays visible beneath it.
        const double alpha = isCurrent && marker.badge >= kLargeBadge ? 0.5 : 1.0;
        DrawAt(m_icons, marker.icon, clock, x, y + 20, 1.0, alpha);
    } else {
        DrawAt(m_icons, marker.icon, clock, x, y, 1.0, 1.0);
    }
}

void WorldMapView::DrawRankPicture(const WorldMapMarker& marker, double x, double y) const
{
    const double clock = TimeManager::GetInstance()->GetTotalTime();
    VtGraphicTexture2D* picture = marker.rankUser->m_pImage;
    // The whole texture is fitted into a 53 x 53 square from (x - 26, y - 36). Its middle falls at
    // about (x, y - 10), the point where the placeholder and the frame are drawn, so these offsets
    // must change together.
    if (picture)
        picture->DrawRegion(x - 26, y - 36, kPictureSide, kPictureSide, 0, 0, picture->GetWidth(),
                            picture->GetHeight());
    else
        DrawAt(m_icons, kPictureHolder, clock, x, y - 10, 1.0, 1.0);
    DrawAt(m_icons, kPictureFrame, clock, x, y - 10, 1.0, 1.0);
}

void WorldMapView::CountStars(const WorldMapMarker& marker, int* full, bool* half)
{
    *full = std::clamp(marker.stars, 0, kMaxStars);
    *half = false;
    // Two clears make one full star and an odd clear adds a half: 3 clears give one full and one
    // half star, 6 give three full. With 7 the half is dropped, because three full stars already
    // fill the row.
    if (marker.special) {
        *full = std::clamp(marker.clearCount / 2, 0, kMaxStars);
        *half = *full < kMaxStars && marker.clearCount % 2 != 0;
    }
}

void WorldMapView::DrawStarsAndPlate(const WorldMapMarker& marker) const
{
    if (!marker.clickable)
        return;
    const double x = marker.object->x;
    const double y = marker.object->y;
    // The mode indexes the star tables, so it is held within their three entries.
    const int mode = std::clamp(m_mode, 0, 2);
    int full = 0;
    bool half = false;
    CountStars(marker, &full, &half);
    const VtSpriteNSymbol* star = m_icons->GetSymbol(kFullStars[mode]);
    // The row has three places, at x - step, x and x + step, filled from the left. With a star 20
    // wide the step is 18, so a single star sits at x - 18 and not in the middle. If the symbol is
    // missing the step is 0.
    const double step = (star ? star->sourceRect.width : 0.0) * kStarSpacing;
    for (int i = 0; i < full + (half ? 1 : 0); ++i) {
        const int symbol = i < full ? kFullStars[mode] : kHalfStars[mode];
        m_icons->DrawSymbol(symbol, x - step + i * step, y + kStarRowDrop, 0, 0, 0, 1.0, SpriteDataManager::kFlipNone);
    }
    m_icons->DrawSymbol(kPlateSymbol, x - 10, y + 25, 0, 0, 0, 1.0, SpriteDataManager::kFlipNone);
    // Slots count from 0 but the plate counts from 1: stage 25 is slot 5 and reads 6.
    NumberFont::GetInstance()->DrawNumber(kNumberFont, 0, static_cast<float>(x + 12), static_cast<float>(y + 33),
                                          SlotOf(marker) + 1, kBottomAligned);
}

bool WorldMapView::IsTutorialGuideShown() const
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    const int category = tutorial->GetCategory();
    // The guide waits until the map has stopped sliding and the stage before the tutorial's own
    // stage is cleared. After that each world answers only to its own tutorial categories and
    // steps.
    if (m_slideOffset != 0.0 || !TutorialManager::IsPreviousStageCleared(tutorial->GetCategoryStage(category)))
        return false;
    if (m_world == 0)
        return ((category == 4 || category == 14) && tutorial->IsStepActive(1)) ||
               ((category == 9 || category == 11 || category == 12) && tutorial->IsStepActive(0));
    return m_world == 1 && category == 13 && tutorial->IsStepActive(5);
}

void WorldMapView::DrawTutorialGuide() const
{
    if (IsTutorialGuideShown())
        TutorialManager::GetInstance()->DrawCurrentStep(VtPoint::Make(0, 0));
}

void WorldMapView::DrawOverlay()
{
    if (!m_locked || !m_icons)
        return;
    Vtgraphic_State_Push();
    if (m_slideOffset != 0.0)
        Vtgraphic_Translate_Set(m_slideOffset, 0);
    // The unlock value is subtracted from the alpha of veil and chains, so both fade as it grows.
    // With u at 0.5 the veil is down to 0.21, and from 0.71 on FillScreen skips it.
    const double u = m_unlockTween.GetX();
    const double width = m_screen.width;
    const double height = m_screen.height;
    if (m_nextToUnlock) {
        m_icons->DrawSymbolScaled(kMapEdgeSymbol, 0, height / 2, 0, 0, 0, 1.0, 22.0, 1.0, SpriteDataManager::kFlipNone);
        FillScreen(VtRect::Make(kNextVeilLeft, 0, width - kNextVeilLeft, height), 0, 0, 0, kVeilAlpha - u);
    } else {
        FillScreen(m_screen, 0, 0, 0, kVeilAlpha - u);
    }
    const double a = m_lockLoop.GetX();
    const double s = 0.5 + 0.5 * Sin(m_lockLoop.GetY()) - u;
    if (s > 0.0) {
        // All three chains swing by up to 20 from the same angle: the middle one vertically, the
        // two side ones horizontally in opposite directions.
        m_icons->DrawSymbolScaled(kChainSymbol, width / 2, height / 2 + 20 * Sin(a), 0, 0, 0, 1.9, 4.0, s,
                                  SpriteDataManager::kFlipNone);
        m_icons->DrawSymbolScaled(kSideChainSymbol, width / 2 + 20 * Sin(a), 0.7 * height, 0, 0, 0, 3.0, 5.5, s,
                                  SpriteDataManager::kFlipLeftRight);
        m_icons->DrawSymbolScaled(kSideChainSymbol, width / 2 - 20 * Sin(a), 0.3 * height, 0, 0, 0, 3.0, 5.5, s,
                                  SpriteDataManager::kFlipTopBottom);
    }
    // In step 2 of the unlock sequence the same tween value is read as an angle for the white
    // flash, which is strongest at 90. Veil and chains are long gone at such values.
    if (m_unlockPlaying && static_cast<int>(m_unlockTween.GetY()) == 2)
        FillScreen(m_screen, 1, 1, 1, Sin(u));
    Vtgraphic_State_Pop();
}
