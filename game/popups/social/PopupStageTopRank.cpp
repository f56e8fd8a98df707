/*
 * Fills one sentence with a world, a stage and a nickname, and turns the first OK touch into a
 * result the opener can poll.
 */
#include "game/popups/social/PopupStageTopRank.h"

#include "engine/platform/device/VtDevice.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/popups/PopupTouchArea.h"

namespace {

constexpr int kOkSound = 87;

} // namespace

void PopupStageTopRank::SetText(int world, int stage, const char* nickname)
{
    m_sentence = TextFormat::Fill(TextScript::GetInstance()->GetText("ranking_winback"), {world, stage, nickname});
}

VtRect PopupStageTopRank::OkHitBox() const
{
    const VtRect screen = VtDevice_GetScreenRect();
    return VtRect::Make(screen.width / 2 - 80, screen.height / 2 + 100, 150, 60);
}

bool PopupStageTopRank::OnTouch()
{
    // m_open lets OK count once, so the sound doesn't repeat while the opener has yet to close the
    // card.
    if (m_open && PopupTouchArea::FirstFingerBeganIn(OkHitBox())) {
        m_open = false;
        m_result = 1;
        SoundManager::GetInstance()->PlaySound(kOkSound);
    }
    return PopupWindow::OnTouch();
}
