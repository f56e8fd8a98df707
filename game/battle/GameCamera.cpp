/*
 * Keeps the camera point, the zoom and the shake as three tweens that Update steps, and combines
 * them in GetDrawOffset into one translation. The camera point stays in unscaled world pixels; the
 * zoom is multiplied in only when the offset is computed. The screen rectangle read by SetWorld
 * and the map size set the limits of the view, so SetWorld has to come before the offsets mean
 * anything.
 */
#include "game/battle/GameCamera.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtRand.h"
#include "engine/scene/Box2dBodyData.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"

#include <algorithm>

namespace {

constexpr float kLead = 70.0f;
constexpr float kLeastZoom = 1.0f;
constexpr float kMostZoom = 2.0f;
// The tween runs this kind linearly.
constexpr int kShakeDecay = 5;
// Displacements are drawn in thousandths of a pixel.
constexpr int kSteps = 1000;

float ClampZoom(float zoom)
{
    if (zoom > kMostZoom)
        return kMostZoom;
    if (zoom < kLeastZoom)
        return kLeastZoom;
    return zoom;
}

// (0, amplitude] pixels in thousandths, 0 without an amplitude.
double RandomPart(int steps)
{
    return steps > 0 ? static_cast<double>(VtRand_Next() % steps + 1) / kSteps : 0.0;
}

} // namespace

bool GameCamera::s_shakeSign = false;

GameCamera* GameCamera::GetInstance()
{
    static GameCamera* instance = new GameCamera();
    return instance;
}

void GameCamera::Reset()
{
    *this = GameCamera();
    // A static member is not covered by the assignment above, so it is cleared by hand.
    s_shakeSign = false;
}

void GameCamera::SetWorld(int mapWidth, int mapHeight, float x, float y)
{
    m_screen = VtDevice_GetScreenRect();
    m_world.Set(0.0, 0.0, mapWidth, mapHeight);
    m_position.SetCurrent(x, y);
}

void GameCamera::SetTarget(Box2dBodyData* target, double /*panTime*/)
{
    m_target = target;
    if (!target)
        return;
    const VtPoint centre = target->GetPosition();
    // Starts from the present camera point, so a new target during a pan causes no jump. The end
    // is the centre as it is now; a target that moves meanwhile is caught up with by the follow in
    // Update, which waits for the pan to end and adds the lead.
    m_position.Start(m_position.GetX(), m_position.GetY(), static_cast<float>(centre.x), static_cast<float>(centre.y),
                     m_panDuration, Tween::kLinear);
}

void GameCamera::Update()
{
    m_position.Update();
    if (m_followMode == kFollowTarget && m_target && !m_position.IsActive()) {
        const VtPoint centre = m_target->GetPosition();
        m_position.SetCurrent(centre.x + kLead, centre.y);
    }
    m_shakeTween.Update();
    if (m_zoomState != kZoomIdle)
        UpdateZoom();
}

void GameCamera::UpdateZoom()
{
    m_zoomTween.Update();
    m_zoom = m_zoomTween.GetX();
    // Holding covers the way there and the stay. With duration 0.75 and hold 2 the return starts
    // 2.75 seconds after ZoomTo and the whole move takes about 3.5.
    if (m_zoomState == kZoomHolding) {
        if (!m_zoomTween.IsActive() && TimeManager::Now() >= m_zoomEnd) {
            m_zoomState = kZoomReturning;
            m_zoomTween.Start(m_zoomTween.GetX(), 0.0f, m_savedZoom, 0.0f, static_cast<float>(m_zoomDuration),
                              Tween::kEaseInOut);
        }
    } else if (!m_zoomTween.IsActive()) {
        m_zoomState = kZoomIdle;
    }
}

void GameCamera::GetDrawOffset(double* offsetX, double* offsetY, double* centreX, double* centreY)
{
    *centreX = 0.0;
    *centreY = 0.0;
    const float width = static_cast<float>(m_screen.width);
    const float height = static_cast<float>(m_screen.height);
    const float worldWidth = static_cast<float>(m_world.width) * m_zoom;
    const float worldHeight = static_cast<float>(m_world.height) * m_zoom;
    // The right edge is checked after the left, so a map narrower than the screen sits flush
    // right: screen 480, map 400 gives left -80. The last check on top puts a map that is too low
    // flush with the top instead.
    float left = m_position.GetX() * m_zoom - width / 2;
    float top = m_position.GetY() * m_zoom - height / 2;
    if (left < 0)
        left = 0;
    if (left + width > worldWidth)
        left = worldWidth - width;
    if (top < 0)
        top = 0;
    if (top + height > worldHeight)
        top = worldHeight - height;
    if (top < 0)
        top = 0;
    // Added after the limits, otherwise a shake at the map's edge would be cut off.
    const VtPoint shake = ShakeDisplacement();
    *offsetX = -left + shake.x;
    *offsetY = -top + shake.y;
}

// Draws new random numbers and flips the shared sign, so a second call in one frame gives another
// displacement.
VtPoint GameCamera::ShakeDisplacement()
{
    if (TimeManager::Now() > m_shakeEnd)
        return VtPoint{};
    // The cast comes before the multiplication, so the amplitude drops to whole pixels: 3.7
    // becomes 3000 steps, and below 1 there is no shake.
    const int stepsX = static_cast<int>(m_shakeTween.GetX()) * kSteps;
    const int stepsY = static_cast<int>(m_shakeTween.GetY()) * kSteps;
    if (m_shakeTween.IsActive()) {
        s_shakeSign = !s_shakeSign;
        const double dy = RandomPart(stepsY);
        return VtPoint{static_cast<double>(stepsX) / kSteps, s_shakeSign ? dy : -dy};
    }
    VtPoint displacement;
    if (stepsX > 0) {
        const double dx = RandomPart(stepsX);
        displacement.x = VtRand_Next() % 2 != 0 ? dx : -dx;
    }
    if (stepsY > 0) {
        const double dy = RandomPart(stepsY);
        displacement.y = VtRand_Next() % 2 != 0 ? dy : -dy;
    }
    return displacement;
}

float GameCamera::GetViewLeft() const
{
    const float width = static_cast<float>(m_screen.width);
    float left = m_position.GetX() - width / 2;
    if (left < 0)
        left = 0;
    if (left + width > static_cast<float>(m_world.width))
        left = static_cast<float>(m_world.width) - width;
    return left;
}

void GameCamera::SetZoom(float zoom)
{
    if (m_zoomState == kZoomIdle)
        m_zoom = ClampZoom(zoom);
}

void GameCamera::ZoomTo(float target, float duration, float hold)
{
    // A second start would save a zoom from the middle of the move as the one to return to.
    if (m_zoomState != kZoomIdle)
        return;
    m_zoomState = kZoomHolding;
    m_savedZoom = m_zoom;
    m_zoomDuration = duration;
    m_zoomEnd = TimeManager::Now() + duration + hold;
    m_zoomTween.Start(m_zoom, 0.0f, ClampZoom(target), 0.0f, duration, Tween::kEaseInOut);
}

void GameCamera::Shake(int amplitudeX, int amplitudeY, double duration, bool animated)
{
    // One stronger axis is enough to refuse: a running shake now at (5, 0) keeps out a new (4,
    // 10). The decayed values count, not the ones it started with.
    if (m_shakeTween.IsActive() && (m_shakeTween.GetX() > amplitudeX || m_shakeTween.GetY() > amplitudeY))
        return;
    m_shakeEnd = TimeManager::Now() + duration;
    if (animated) {
        m_shakeTween.Start(static_cast<float>(amplitudeX), static_cast<float>(amplitudeY), 0.0f, 0.0f,
                           static_cast<float>(duration), kShakeDecay);
        return;
    }
    // A stopped tween makes ShakeDisplacement take its constant branch, which lasts until
    // m_shakeEnd.
    m_shakeTween.Stop();
    m_shakeTween.SetCurrent(amplitudeX, amplitudeY);
}
