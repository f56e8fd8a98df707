/*
 * Draws the wait spinner at the frame rectangle's position, with or without a text.
 */
#include "game/popups/PopupIndicator.h"

#include "game/foundation/resources/SpriteDataManager.h"

bool PopupIndicator::Init(int /*param*/, const char* text)
{
    // Null counts as empty; -1 stands in for a frame number.
    if (!text || !*text)
        m_frameNumber = -1;
    return true;
}

void PopupIndicator::OnDraw()
{
    if (m_sheet)
        m_sheet->DrawAnimation(kSpinnerAnimation, GameTime(), 0.0, m_frameRect.x, m_frameRect.y, 0.0, 0.0, 0.0, 1.0,
                               1.0, kSpinnerAlpha, SpriteDataManager::kFlipNone);
}
