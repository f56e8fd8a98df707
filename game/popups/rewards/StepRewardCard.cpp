/*
 * Holds the position, sheet and dismissal state that step reward popups share. Touch clears
 * m_active and a later Update clears m_shown, so the owner still sees the card as shown in
 * between. Owners must get true from DrawCard before calling DrawSheet, which uses the sheet
 * without a null check.
 */
#include "game/popups/rewards/StepRewardCard.h"

#include "engine/platform/device/VtDevice.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/PopupTouchArea.h"

namespace {

constexpr int kBackground = 0, kCloseMark = 2;
// Steps 0 to 4 lie at -280, -140, 0, 140 and 280 from the centre.
constexpr double kFirstStepX = -280, kStepPitch = 140;

} // namespace

StepRewardCard::StepRewardCard(int spriteId)
{
    const VtRect screen = VtDevice_GetScreenRect();
    m_centre = VtPoint::Make(screen.width / 2, screen.height / 2);
    m_closeRect = VtRect::Make(m_centre.x + 317, m_centre.y - 188, 60, 60);
    m_sheet = SpriteDataManagerAtlas::GetInstance()->Get(spriteId);
}

void StepRewardCard::Update()
{
    if (m_shown && !m_active)
        m_shown = false;
}

void StepRewardCard::Touch()
{
    // Once m_active is cleared, further touches neither dismiss the card again nor replay the
    // click.
    if (m_active && PopupTouchArea::FirstFingerBeganIn(m_closeRect)) {
        m_active = false;
        SoundManager::GetInstance()->PlaySound(kSoundClick);
    }
}

bool StepRewardCard::DrawCard() const
{
    if (!m_sheet)
        return false;
    DrawSheet(kBackground, m_centre.x, m_centre.y);
    // The mark is placed at the middle of the hot spot, so moving m_closeRect moves both.
    DrawSheet(kCloseMark, m_closeRect.x + m_closeRect.width / 2, m_closeRect.y + m_closeRect.height / 2);
    return true;
}

void StepRewardCard::DrawSheet(int animation, double x, double y) const
{
    m_sheet->DrawAnimation(animation, TimeManager::GetInstance()->GetTotalTime(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0,
                           1.0, SpriteDataManager::kFlipNone);
}

double StepRewardCard::StepX(int step) const
{
    return m_centre.x + kFirstStepX + kStepPitch * step;
}
