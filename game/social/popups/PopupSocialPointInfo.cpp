/*
 * Draws an information panel of point figures around the screen's centre and waits for its close
 * button. The constructor fixes the centre and the sprite sheet, and every drawing position is an
 * offset from that centre. The figures are read from the player's data on each draw, so they
 * follow changes while the popup is open. A touch on the close button clears both flags, which
 * makes IsFinished true.
 */
#include "game/social/popups/PopupSocialPointInfo.h"

#include "engine/platform/device/VtDevice.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/popups/PopupTouchArea.h"

#include <algorithm>

#include <vector>

namespace {

constexpr int kPanelAnimation = 25;
constexpr int kCloseAnimation = 2;
constexpr double kCloseSide = 60.0;
constexpr int kDailyFont = 1;
constexpr int kTableFont = 5;
constexpr int kPlayerFont = 4;

void DrawNumber(int font, int align, double x, double y, int value)
{
    NumberFont::GetInstance()->DrawNumber(font, align, static_cast<float>(x), static_cast<float>(y), value,
                                          NumberFont::kMiddle);
}

} // namespace

PopupSocialPointInfo::PopupSocialPointInfo()
{
    m_frameShown = false;
    m_set = SpriteDataManagerAtlas::GetInstance()->Get(kSheetEvent2);
    const VtRect screen = VtDevice_GetScreenRect();
    m_centre = VtPoint::Make(screen.width / 2, screen.height / 2);
}

// Used for the touch test and for placing the button's picture, so moving it here moves both
// together.
VtRect PopupSocialPointInfo::CloseRect() const
{
    return VtRect::Make(m_centre.x + 317, m_centre.y - 188, kCloseSide, kCloseSide);
}

void PopupSocialPointInfo::OnUpdate()
{
    if (m_alive && !m_open)
        m_alive = false;
}

bool PopupSocialPointInfo::OnTouch()
{
    // The m_open test lets the button answer once; later touches neither close again nor repeat
    // the sound.
    if (m_open && PopupTouchArea::FirstFingerBeganIn(CloseRect())) {
        m_open = false;
        m_alive = false;
        SoundManager::GetInstance()->PlaySound(kSoundClick);
    }
    return PopupWindow::OnTouch();
}

void PopupSocialPointInfo::OnDraw()
{
    DrawPanel();
    DrawFigures();
}

void PopupSocialPointInfo::DrawPanel()
{
    // Without a sheet the panel and button are left out, while the figures are still drawn by
    // DrawFigures.
    if (!m_set)
        return;
    m_set->DrawAnimation(kPanelAnimation, 0.0, 0.0, m_centre.x, m_centre.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                         SpriteDataManager::kFlipNone);
    const VtRect close = CloseRect();
    // The animation is placed by its middle, hence half the area's side is added: 30 points each
    // way from the corner.
    m_set->DrawAnimation(kCloseAnimation, 0.0, 0.0, close.x + close.width / 2, close.y + close.height / 2, 0.0, 0.0,
                         0.0, 1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
}

void PopupSocialPointInfo::DrawFigures()
{
    UserDataManager* data = UserDataManager::GetInstance();
    const PlayerValues* values = data->GetPlayerValues();
    const double cx = m_centre.x;
    const double cy = m_centre.y;
    DrawNumber(kDailyFont, NumberFont::kAlignCentre, cx - 47, cy + 22, values->maxSocialPointsPerDay);
    const std::vector<int32_t>& table = data->GetSocialPointTable();
    for (int i = 0; i < kTableEntries; ++i) {
        // A table shorter than the panel shows 0 in the columns left over instead of reading past
        // its end.
        const int value = i < static_cast<int>(table.size()) ? table[i] : 0;
        // Columns are 110 points apart and right-aligned: entry 0 ends at cx - 272, entry 5 at cx
        // + 278.
        DrawNumber(kTableFont, NumberFont::kAlignRight, cx - 290 + 110 * i + 18, cy + 135, value);
    }
    DrawNumber(kPlayerFont, NumberFont::kAlignCentre, cx - 135, cy + 190, values->socialPoints);
    DrawNumber(kPlayerFont, NumberFont::kAlignCentre, cx - 60, cy + 190, values->maxSocialPoints);
    // Held at 0 or above: with a daily maximum of 100 and 120 points earned today it shows 0, not
    // -20.
    const int remaining = std::max(0, values->maxSocialPointsPerDay - values->todaySocialPoints);
    DrawNumber(kPlayerFont, NumberFont::kAlignCentre, cx + 210, cy + 190, remaining);
}
