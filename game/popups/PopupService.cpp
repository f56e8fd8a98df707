/*
 * Builds the menu's layout in Init and paints its frame animation in OnDraw, underneath what the
 * base window draws. Init must fill m_frameRect before it adds buttons, since both button helpers
 * measure from that rectangle, and OnDraw uses it again to place the frame.
 */
#include "game/popups/PopupService.h"

#include "engine/platform/device/VtDevice.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"

namespace {

} // namespace

bool PopupService::Init(int param, const char* text)
{
    const bool ready = PopupWindow::Init(param, text);
    m_frameNumber = kFrameAnimation;
    // The frame is drawn here, from its top-left corner.
    m_frameShown = false;
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect box = AnimationBounds(kFrameAnimation);
    // The bounds are offsets from the animation's origin, which sits at the screen centre: on a
    // 960-wide screen a box.x of -200 puts the left edge at 280.
    m_frameRect = VtRect::Make(screen.width / 2 + box.x, screen.height / 2 + box.y, box.width, box.height);
    AddPageButtons();
    AddServiceCloseButton();
    return ready;
}

void PopupService::AddPageButtons()
{
    const VtRect button = AnimationBounds(kButtonBoxAnimation);
    const double step = button.height + kButtonGap;
    const double x = m_frameRect.x + m_frameRect.width / 2 + button.x;
    // Half of the six steps lie above the frame's middle. With a button height of 40 the step is
    // 50, so the tops run from 150 above the middle to 100 below it.
    const double firstY = m_frameRect.y + m_frameRect.height / 2 - 3 * step;
    for (int i = 0; i < kPageButtonCount; ++i) {
        ButtonObject* object = new ButtonObject();
        object->Create(x, firstY + i * step, button.width, button.height, true);
        SetButton(kPageButtons[i], object);
    }
}

void PopupService::AddServiceCloseButton()
{
    const VtRect close = FrameBounds(kCloseButton);
    ButtonObject* object = new ButtonObject();
    // The button's right edge ends 5 beyond the frame's right edge, and its top lies 25 above the
    // frame.
    object->Create(m_frameRect.x + m_frameRect.width - close.width + kCloseRight, m_frameRect.y - kCloseUp, close.width,
                   close.height, true);
    SetButton(kCloseButton, object);
}

void PopupService::OnDraw()
{
    if (m_sheet) {
        const VtRect box = AnimationBounds(kFrameAnimation);
        // Subtracting the box offset undoes the addition in Init, so the animation's origin lands
        // on the screen centre again.
        m_sheet->DrawAnimation(kFrameAnimation, GameTime(), 0.0, m_frameRect.x - box.x, m_frameRect.y - box.y, 0.0, 0.0,
                               0.0, 1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
    }
    PopupWindow::OnDraw();
}
