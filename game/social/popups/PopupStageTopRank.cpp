/*
 * Shows a one-sentence card with an OK button, placed around the screen's centre. SetText builds
 * the sentence once and OnDraw lays it out on each frame. OnTouch only records the answer in
 * m_result and leaves closing to whoever polls it. Positions are worked out from the current
 * screen size at every call, so drawing and touch test agree.
 */
#include "game/social/popups/PopupStageTopRank.h"

#include "engine/graphics/StringManager.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/popups/PopupTouchArea.h"

namespace {

constexpr int kOkAnimation = 11;
const VtGraphic_Color kBlack = VtGraphic_Color::Make(0.0, 0.0, 0.0);

// A sheet that is null draws nothing, so callers can pass the result of an atlas lookup directly.
void DrawAnimation(SpriteDataManager* set, int animation, double time, double x, double y)
{
    if (set)
        set->DrawAnimation(animation, time, 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
}

} // namespace

VtPoint PopupStageTopRank::ScreenCentre()
{
    const VtRect screen = VtDevice_GetScreenRect();
    return VtPoint::Make(screen.width / 2, screen.height / 2);
}

void PopupStageTopRank::SetText(int world, int stage, const char* nickname)
{
    // World and stage go into the text as given, with nothing added, so the caller passes the
    // numbers as the player should read them.
    m_sentence = TextFormat::Fill(TextScript::GetInstance()->GetText("ranking_winback"), {world, stage, nickname});
    if (m_sentence.size() > kLongestSentence)
        m_sentence.resize(kLongestSentence);
}

VtRect PopupStageTopRank::GetOkHitBox()
{
    // Its middle lies 5 points left of the screen's centre (-80 + 150 / 2) and 130 below it;
    // OnDraw centres the button's picture there.
    const VtPoint centre = ScreenCentre();
    return VtRect::Make(centre.x - 80, centre.y + 100, 150, 60);
}

VtRect PopupStageTopRank::GetTextRect()
{
    const VtPoint centre = ScreenCentre();
    return VtRect::Make(centre.x - 145, centre.y - 50, 290, 160);
}

void PopupStageTopRank::OnDraw()
{
    if (!m_alive)
        return;
    const VtPoint centre = ScreenCentre();
    // Time 0 holds the panel on its first frame, whereas the OK button below runs on the game
    // time.
    DrawAnimation(m_sheet, kPanelAnimation, 0.0, centre.x, centre.y);
    if (!m_sentence.empty())
        StringManager::GetInstance()->DrawText(GetTextRect(), m_sentence.c_str(), StringManager::kAlignCentre, kBlack,
                                               kTextSize, 0.0f, true);
    const VtRect ok = GetOkHitBox();
    DrawAnimation(SpriteDataManagerAtlas::GetInstance()->Get(kSheetResultBoard), kOkAnimation, GameTime(),
                  ok.x + ok.width / 2, ok.y + ok.height / 2);
}

bool PopupStageTopRank::OnTouch()
{
    if (m_alive && m_open && PopupTouchArea::FirstFingerBeganIn(GetOkHitBox())) {
        // Makes later touches on the button do nothing, so the sound plays once and the result
        // stays 1.
        m_open = false;
        m_result = 1;
        SoundManager::GetInstance()->PlaySound(kSoundClick);
    }
    return PopupWindow::OnTouch();
}
