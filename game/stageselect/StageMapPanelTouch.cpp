// The stage-map panel's touches: the back button, the mode tab, and dragging the row of
// worlds, which settles on the next world after a long or fast swipe and snaps back otherwise.
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/input/VtTouchInfo.h"
#include "game/battle/Scene.h"
#include "game/foundation/managers/StoryManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/stageselect/SceneStageSelect.h"
#include "game/stageselect/StageMapPanel.h"
#include "game/stageselect/WorldMapView.h"

#include <cmath>

namespace {

constexpr int kLobbyScene = 4;
constexpr double kSampleSeconds = 0.05;
constexpr double kFlickDistance = 20.0;
constexpr double kFlickSeconds = 0.1;
constexpr float kSettleSeconds = 0.35f;
constexpr float kEdgeSeconds = 0.2f;
constexpr int kSineOut = 7;

double Now()
{
    return TimeManager::GetInstance()->GetWallClock();
}

} // namespace

// Touches go first to the story cut-in, then to the panel's own buttons and the drag, and last to
// the map view. Once back is pressed nothing more is handled, so the scene change is asked for
// once and the lift of that finger cannot slide the buttons back in through TouchEnded.
void StageMapPanel::Touch()
{
    if (!m_current || IsUnlockPlaying() || m_backPressed)
        return;
    StoryManager* story = StoryManager::GetInstance();
    if (story->IsShowing()) {
        story->Touch();
        return;
    }
    const VtTouchInfo* touch = VtTouch_GetInfo(0);
    const int state = VtTouch_GetLastState();
    // The touch record is acted on only when its state agrees with the last reported one.
    if (touch && touch->state == state) {
        switch (state) {
        case VtTouchState_Began:
            TouchBegan(touch->current);
            break;
        case VtTouchState_Moved:
            TouchMoved(touch->current);
            break;
        case VtTouchState_Ended:
        case VtTouchState_Cancelled:
            TouchEnded();
            break;
        default:
            break;
        }
    }
    // The view gets the touch only while the row rests at offset 0, so a drag does not also tap a
    // stage. m_current is read again because PressModeTab may have replaced it just above.
    if (m_current && !m_backPressed && m_slide.GetX() == 0.0)
        m_current->Touch();
}

void StageMapPanel::TouchBegan(VtPoint at)
{
    m_tabPressed = false;
    // A running slide is not interrupted. The position is still noted, so the first move after the
    // slide ends counts from the finger's latest place and the row does not jump.
    if (m_slide.IsActive()) {
        m_lastTouchX = at.x;
        return;
    }
    if (VtRect::IsPointInsideHalfOpen(m_backRect, at)) {
        PressBack();
        return;
    }
    if (VtRect::IsPointInsideHalfOpen(m_tabRect, at) &&
        m_world <= UserDataManager::GetInstance()->GetHardModeMaxWorld()) {
        m_tabPressed = true;
        PressModeTab();
        return;
    }
    // A new drag starts from here: position, sample time and flick are reset, and any over-drag
    // left from the last drag is dropped.
    m_lastTouchX = at.x;
    m_lastSampleTime = Now();
    m_flick = false;
    m_edge.Stop();
    m_edge.SetCurrent(0, 0);
}

void StageMapPanel::PressBack()
{
    m_backPressed = true;
    if (m_owner && m_owner->GetChangeSceneCallback())
        m_owner->GetChangeSceneCallback()(kLobbyScene, m_owner);
    MoveShow(0.0f);
    SoundManager::GetInstance()->PlaySound(kSoundClick);
    ActivityIndicator::GetInstance()->Show();
}

// Normal -> hard -> chaos (when it exists and is opened) -> normal; a mode not opened yet
// explains how to open it.
void StageMapPanel::PressModeTab()
{
    UserDataManager* data = UserDataManager::GetInstance();
    if (!data->IsHardModeOpened(m_world)) {
        OpenExplainPopup("hardmode_explain");
        return;
    }
    // Normal is the result unless a case below raises it. That covers leaving chaos, leaving hard
    // in a world without chaos, and leaving hard while chaos is still closed, where the
    // explanation opens as well.
    int mode = 0;
    switch (m_current->GetMode()) {
    case 0:
        mode = 1;
        break;
    case 1:
        if (m_world <= data->GetChaosModeMaxWorld()) {
            if (data->IsChaosModeOpened(m_world))
                mode = 2;
            else
                OpenExplainPopup("chaosmode_explain");
        }
        break;
    default:
        break;
    }
    ModeOf(m_world) = mode;
    SoundManager::GetInstance()->PlaySound(kSoundClick);
    // The old view is destroyed before the new one is built, so its network popup is closed and
    // its share of the background given up first.
    m_current.reset();
    m_current = BuildView(m_world);
}

// The offset follows the finger but shows nothing before the first or past the last world;
// what it cannot show collects as over-drag.
void StageMapPanel::TouchMoved(VtPoint at)
{
    // A touch that began on the mode tab does not drag the row.
    if (m_tabPressed)
        return;
    const double now = Now();
    if (m_slide.IsActive()) {
        m_lastTouchX = at.x;
        m_lastSampleTime = now;
        return;
    }
    const double dx = at.x - m_lastTouchX;
    const double old = m_slide.GetX();
    double offset = old + dx;
    const int last = StageTable::GetInstance()->GetWorldCount() - 1;
    // Example in world 0: with the row at -10 and a move of 30 the sum is 20, which would show a
    // world before the first. The offset becomes 0 and the 20 goes to the over-drag below.
    if ((offset < 0 && m_world >= last) || (offset >= 0 && m_world == 0))
        offset = 0;
    // The row moves visibly again, so the hint at the edge runs back to 0.
    if (offset != 0 && m_edge.GetX() != 0)
        m_edge.Start(m_edge.GetX(), 0, 0, 0, kEdgeSeconds, Tween::kLinear);
    if (offset == 0) {
        m_edge.Stop();
        // In a middle world the offset is 0 only when old + dx is 0, so nothing is added there; at
        // an end each further move adds its distance.
        m_edge.SetCurrent(m_edge.GetX() + old + dx, 0);
    }
    m_slide.SetCurrent(offset, 0);
    // Speed is judged at most once per 0.05 seconds, by the length of the current move, since
    // m_lastTouchX follows each one. The sample time also tells TouchEnded how recent the verdict
    // is.
    if (now - m_lastSampleTime >= kSampleSeconds) {
        m_lastSampleTime = now;
        m_flick = std::fabs(at.x - m_lastTouchX) >= kFlickDistance;
    }
    m_lastTouchX = at.x;
    // The first visible movement sends the back button and tab out. Requiring them to be fully in
    // keeps later moves from restarting the tween.
    if (offset != 0 && !m_show.IsActive() && m_show.GetX() == 1.0f)
        MoveShow(0.0f);
}

void StageMapPanel::TouchEnded()
{
    if (m_tabPressed || m_slide.IsActive())
        return;
    const double x = m_slide.GetX();
    const double width = m_screen.width;
    // A flick counts only if the row has moved and the last sample is at most 0.1 seconds old, so
    // a finger that rests before lifting does not turn the page.
    const bool fast = m_flick && x != 0 && Now() - m_lastSampleTime <= kFlickSeconds;
    double target = 0;
    // On a 640 wide screen an offset of 330 goes on to 640 and -100 returns to 0, but -100 with a
    // flick goes on to -640.
    if (std::fabs(x) > width / 2 || fast)
        target = x < 0 ? -width : width;
    // m_world is not changed here; the flag marks the slide as one that is settling.
    m_settling = true;
    m_slide.Start(static_cast<float>(x), 0, static_cast<float>(target), 0, kSettleSeconds, kSineOut);
    MoveShow(1.0f);
    m_edge.Start(m_edge.GetX(), 0, 0, 0, kEdgeSeconds, Tween::kLinear);
}
