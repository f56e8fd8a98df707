/*
 * Draws the request indicator around the screen centre, choosing between the full panel and a lone
 * spinner on each draw. Without a sheet nothing is drawn.
 */
#include "game/popups/PopupNetworkIndicator.h"

#include "engine/platform/device/VtDevice.h"
#include "game/foundation/resources/SpriteDataManager.h"

bool PopupNetworkIndicator::Init(int /*param*/, const char* /*text*/)
{
    m_frameNumber = kPanelAnimation;
    m_background = false;
    return true;
}

void PopupNetworkIndicator::DrawAnimationAt(int animation, double x, double y)
{
    if (m_sheet)
        m_sheet->DrawAnimation(animation, GameTime(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                               SpriteDataManager::kFlipNone);
}

void PopupNetworkIndicator::OnDraw()
{
    const VtRect screen = VtDevice_GetScreenRect();
    const double x = screen.x + screen.width / 2;
    const double y = screen.y + screen.height / 2;
    // Compact mode centres the spinner, as there is no caption to make room for.
    if (m_compact) {
        DrawAnimationAt(kSpinnerAnimation, x, y);
        return;
    }
    // The panel goes first so that the caption and spinner lie on top of it.
    DrawAnimationAt(kPanelAnimation, x, y);
    DrawAnimationAt(kCaptionAnimation, x, y - kCaptionAbove);
    DrawAnimationAt(kSpinnerAnimation, x, y + kSpinnerBelow);
}
